// SPDX-License-Identifier: GPL-3.0-or-later
// What a picture's reading leaves to check: the cells the reader was unsure
// of, flagged on the board until each is changed, reached with F8, and the
// picture beside the board. The reader here is a stand-in that gives the
// reading a test asks for, so that the rules are checked whatever the real
// reader makes of a picture.
#include "app_fixture.h"
#include "board/doubtful_cells.h"
#include "modal_answerer.h"
#include "picture_reading.h"
#include "reader_loader.h"
#include "reading_window.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QPainter>
#include <QUndoStack>

using namespace quendle;

namespace {

// The readings the stand-in gives: "5?" is a 5 the reader is unsure of,
// "0?" an empty cell it is unsure of, "0{2,6}~" an empty cell with marks
// 2 and 6 whose marks it is unsure of ("7~" a sure 7 over such marks);
// other cells are empty and sure.
vision::GridReading reading_of(const QMap<QString, QString> &cells)
{
    vision::GridReading reading;
    for (auto [at, what] : cells.asKeyValueRange()) {
        const int r = at.section(',', 0, 0).toInt(), c = at.section(',', 1).toInt();
        vision::CellReading &cell = reading.cells[std::size_t(r * 9 + c)];
        cell = {what.left(1).toInt(), what.endsWith('?') ? 0.2f : 0.9f};
        for (const QString &mark : what.section('{', 1).section('}', 0, 0).split(',', Qt::SkipEmptyParts))
            cell.marks |= std::uint16_t(1u << (mark.toInt() - 1));
        if (what.endsWith('~'))
            cell.marks_confidence = 0.2f;
    }
    // The picture's grid fills the drawn picture but for 20 pixels around it.
    reading.corners = {{{20, 20}, {380, 20}, {380, 380}, {20, 380}}};
    return reading;
}

const vision::GridReading READING_A = reading_of({{"0,0", "5"}, {"0,1", "3?"}, {"4,4", "0?"}, {"8,8", "9?"}});
const vision::GridReading READING_B = reading_of({{"2,2", "7?"}, {"6,6", "1"}});
// Doubts about marks alone, the first in the top left cell.
const vision::GridReading READING_C = reading_of({{"0,0", "0{2,6}~"}, {"3,3", "7~"}, {"8,0", "0{5}"}});
const vision::GridReading *next_reading = &READING_A;

vision::GridReading stand_in_reader(const vision::ImageView &)
{
    return *next_reading;
}

// The cells flagged, in the solvers' notation.
QString flagged(const DoubtfulCells &doubtful)
{
    QStringList cells;
    for (int i = 0; i < 81; ++i)
        if (doubtful.test(std::size_t(i)))
            cells << QStringLiteral("r%1c%2").arg(i / 9 + 1).arg(i % 9 + 1);
    return cells.join(' ');
}

// Any picture: the stand-in reads what it is told to. The grid is of
// this colour.
const QColor GRID_BLUE("#336699");
QString picture_file(const QTemporaryDir &dir, const QColor &grid = GRID_BLUE)
{
    const QString path = dir.filePath("puzzle-" + grid.name().mid(1) + ".png");
    if (!QFile::exists(path)) {
        QImage picture(400, 400, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.fillRect(20, 20, 360, 360, grid);
        painter.end();
        picture.save(path);
    }
    return path;
}

ReadingWindow *picture_window(const QMainWindow &root)
{
    return root.findChild<ReadingWindow *>();
}

// Reads the picture with the stand-in's reading; the box that names the
// cells to check is answered with the button named.
void read(AppFixture &f, const QTemporaryDir &dir, const vision::GridReading &reading, const QString &button = "OK",
          const QColor &grid = GRID_BLUE)
{
    next_reading = &reading;
    ModalAnswerer answerer({[button](QWidget *w) {
        for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
            if (b->text() == button)
                return b->click();
        qobject_cast<QDialog *>(w)->reject();
    }});
    QVERIFY(f.app.read_image_from(picture_file(dir, grid)));
}

// Counts the paint events a widget gets.
struct PaintCount : QObject {
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

}  // namespace

class TestReadingCheck : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { use_linked_reader(&stand_in_reader); }
    void the_cells_to_check_data();
    void the_cells_to_check();
    void flags_are_on_the_window_alone();
    void f8_visits_the_cells_to_check();
    void the_picture_beside_the_board();
    void a_sure_reading_marks_nothing();
    void a_cell_to_check_says_so();
    void doubtful_marks_are_to_check();
    void many_cells_to_check_are_counted_not_listed_data();
    void many_cells_to_check_are_counted_not_listed();
};

void TestReadingCheck::the_cells_to_check_data()
{
    // Steps, each "what => the cells flagged after it": "read A", "read
    // B" or "read C" a reading, "d r c n" a double click on slot n of cell
    // (r, c), "c r c n" a click there, "k r c" the cursor on the cell and
    // "k ctrl+n" or "k del" a key, "f n" a number button, "colour r c k"
    // the cell coloured k and "colour r c n k" its mark n, "paste",
    // "clear", "load", "u" undo and "r" redo.
    QTest::addColumn<QString>("steps");
    const QString all = "r1c2 r5c5 r9c9";
    QTest::newRow("a reading flags its doubtful cells, sure ones not") << "read A => " + all;
    QTest::newRow("writing a number") << "read A => " + all + "; d 4 4 5 => r1c2 r9c9";
    QTest::newRow("writing a number over a doubtful one") << "read A => " + all + "; d 8 8 1 => r1c2 r5c5";
    QTest::newRow("erasing a number") << "read A => " + all + "; c 0 1 1 => r5c5 r9c9";
    QTest::newRow("a mark, and the mark taken off again")
        << "read A => " + all + "; c 4 4 1 => r1c2 r9c9; c 4 4 1 => r1c2 r9c9";
    QTest::newRow("with the keyboard") << "read A => " + all + "; k 0 1 => " + all + "; k del => r5c5 r9c9; k 4 4 => r5c5 r9c9; k ctrl+2 => r9c9";
    QTest::newRow("a number confirmed by writing it again")
        << "read A => " + all + "; d 0 1 3 => r5c5 r9c9; k 8 8 => r5c5 r9c9; k ctrl+9 => r5c5";
    QTest::newRow("a colour leaves the flag") << "read A => " + all + "; colour 0 1 2 => " + all + "; colour 4 4 5 => " + all
                                              + "; u => " + all + "; colour 0 1 0 => " + all;
    QTest::newRow("doubts about marks alone, a number's or an empty cell's") << "read C => r1c1 r4c4";
    QTest::newRow("a colour on a mark in doubt leaves the flag")
        << "read C => r1c1 r4c4; colour 0 0 2 3 => r1c1 r4c4; colour 0 0 1 => r1c1 r4c4; c 0 0 2 => r4c4";
    QTest::newRow("a change elsewhere, and the focus") << "read A => " + all + "; c 3 3 1 => " + all + "; f 5 => " + all;
    QTest::newRow("a change undone brings its flag back, and redone takes it")
        << "read A => " + all + "; d 4 4 5 => r1c2 r9c9; u => " + all + "; r => r1c2 r9c9";
    QTest::newRow("the reading undone takes its flags, redone brings them")
        << "c 3 3 1 => ; read A => " + all + "; u => ; r => " + all;
    QTest::newRow("a paste") << "read A => " + all + "; paste => ; u => " + all;
    QTest::newRow("a clear") << "read A => " + all + "; clear => ; u => " + all;
    QTest::newRow("a load") << "read A => " + all + "; load => ; u => " + all;
    QTest::newRow("a new reading") << "read A => " + all + "; read B => r3c3; u => " + all;
    QTest::newRow("the same reading again, on the sheet it gave")
        << "read A => " + all + "; c 4 4 1 => r1c2 r9c9; c 4 4 1 => r1c2 r9c9; read A => " + all;
}

void TestReadingCheck::the_cells_to_check()
{
    QFETCH(QString, steps);
    AppFixture f;
    QTemporaryDir dir;
    QVERIFY(QTest::qWaitForWindowActive(&f.root));
    QGuiApplication::clipboard()->setText(QString(81, '.').replace(0, 1, "1"));
    const QString sheet_file = dir.filePath("other.sudoku");
    QVERIFY(write_sheet_file(sheet_file, sheet_from_text("(8,0)=4")));

    for (const QString &step : steps.split(';')) {
        const QString what = step.section("=>", 0, 0).trimmed();
        const QString expected = step.section("=>", 1).trimmed();
        const QStringList w = what.split(' ');
        const auto at = [&](int from) { return AppFixture::slot(w[from].toInt(), w[from + 1].toInt(), w.value(from + 2, "5").toInt()); };
        if (w[0] == "read") {
            read(f, dir, w[1] == "A" ? READING_A : w[1] == "B" ? READING_B : READING_C);
        } else if (w[0] == "d") {
            f.double_click(at(1));
        } else if (w[0] == "c") {
            f.click(at(1));
        } else if (w[0] == "k") {
            f.root.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&f.root));
            f.app.canvas->setFocus();
            if (w.size() == 3)
                f.app.canvas->set_cursor(Cell{w[1].toInt(), w[2].toInt()});
            else if (w[1] == "del")
                QTest::keyClick(f.app.canvas, Qt::Key_Delete);
            else
                QTest::keyClick(f.app.canvas, Qt::Key(Qt::Key_0 + w[1].right(1).toInt()), Qt::ControlModifier);
        } else if (w[0] == "f") {
            QTest::mouseClick(f.app.num_buttons.at(w[1].toInt()), Qt::LeftButton);
        } else if (w[0] == "colour" && w.size() == 4) {
            f.app.colour_cell(Cell{w[1].toInt(), w[2].toInt()}, w[3].toInt());
        } else if (w[0] == "colour") {
            f.app.colour_mark(Cell{w[1].toInt(), w[2].toInt()}, w[3].toInt(), w[4].toInt());
        } else if (w[0] == "paste") {
            f.key(Qt::CTRL | Qt::Key_V);
        } else if (w[0] == "clear") {
            ModalAnswerer answerer({ModalAnswerer::press(QMessageBox::Yes)});
            QTest::mouseClick(f.app.clear_button, Qt::LeftButton);
        } else if (w[0] == "load") {
            QVERIFY(f.app.load_from(sheet_file));
        } else if (w[0] == "u") {
            f.key(Qt::CTRL | Qt::Key_Z);
        } else if (w[0] == "r") {
            f.key(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
        } else {
            QFAIL(qPrintable("unknown step " + what));
        }
        const QString now = flagged(f.app.reading_check().doubtful);
        QVERIFY2(now == expected, qPrintable(QString("after \"%1\": \"%2\", expected \"%3\"").arg(what, now, expected)));
        // The board flags what the check holds, and the picture is there
        // to show while a reading is current.
        QCOMPARE(flagged(f.app.canvas->doubtful()), expected);
        const bool current = f.app.reading_check().picture != nullptr;
        QCOMPARE(f.app.show_picture_entry->isEnabled(), current);
        QCOMPARE(current, !expected.isEmpty());
    }
}

// The flag sits in the cell's top right corner on the window's board, and
// nowhere on the exported picture, whose pixels are otherwise the window's.
void TestReadingCheck::flags_are_on_the_window_alone()
{
    AppFixture f;
    QTemporaryDir dir;
    read(f, dir, READING_A);
    const QImage window = look_of(f.app.canvas);
    const QColor flag(QLatin1StringView(DOUBT_COLOUR.data(), qsizetype(DOUBT_COLOUR.size())));
    // Inside the corner of r1c2 and r5c5, clear of the grid lines.
    QCOMPARE(window.pixelColor(2 * CELL_SIZE - 6, 6), flag);
    QCOMPARE(window.pixelColor(5 * CELL_SIZE - 6, 4 * CELL_SIZE + 6), flag);
    // Not on a sure cell, nor elsewhere in a flagged one.
    QCOMPARE(window.pixelColor(CELL_SIZE - 6, 6), QColor(Qt::white));
    QCOMPARE(window.pixelColor(CELL_SIZE + 6, CELL_SIZE - 6), QColor(Qt::white));

    const QString path = dir.filePath("board.png");
    QVERIFY(f.app.export_to(path, ExportFormat::Png));
    const QImage exported = QImage(path).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(exported.pixelColor(2 * CELL_SIZE - 6, 6), QColor(Qt::white));
    QCOMPARE(exported.pixelColor(5 * CELL_SIZE - 6, 4 * CELL_SIZE + 6), QColor(Qt::white));
    // Once each is seen to, the board is drawn as the sheet alone draws it.
    f.double_click(AppFixture::slot(0, 1, 3));
    f.double_click(AppFixture::slot(4, 4, 5));
    f.double_click(AppFixture::slot(8, 8, 9));
    QVERIFY(f.app.canvas->doubtful().none());
    QCOMPARE(look_of(f.app.canvas), picture_of(f.app.sheet()));
}

void TestReadingCheck::f8_visits_the_cells_to_check()
{
    AppFixture f;
    QTemporaryDir dir;
    // With nothing to check, F8 leaves the keyboard where it is.
    f.key(Qt::Key_F8);
    QVERIFY(!f.app.canvas->hasFocus());
    read(f, dir, READING_A);
    // From anywhere in the window, F8 goes to the first in reading order
    // and takes the keyboard to the board; then on, and round.
    const auto cursor = [&] { return QStringLiteral("r%1c%2").arg(f.app.canvas->cursor().row + 1).arg(f.app.canvas->cursor().col + 1); };
    QStringList visited;
    for (int i = 0; i < 4; ++i) {
        f.key(Qt::Key_F8);
        QVERIFY(f.app.canvas->hasFocus());
        visited << cursor();
    }
    QCOMPARE(visited.join(' '), QString("r1c2 r5c5 r9c9 r1c2"));
    f.key(Qt::SHIFT | Qt::Key_F8);
    QCOMPARE(cursor(), QString("r9c9"));
    f.key(Qt::SHIFT | Qt::Key_F8);
    QCOMPARE(cursor(), QString("r5c5"));
    // A cell seen to drops out of the round; the cursor moves from where it is.
    QTest::keyClick(f.app.canvas, Qt::Key_4, Qt::ControlModifier);
    f.key(Qt::Key_F8);
    QCOMPARE(cursor(), QString("r9c9"));
    f.key(Qt::Key_F8);
    QCOMPARE(cursor(), QString("r1c2"));
    f.key(Qt::Key_F8);
    QCOMPARE(cursor(), QString("r9c9"));

    // From the number bar, wherever the cursor was left: the first in
    // reading order, the top left cell itself when it is one; Shift+F8
    // the last.
    read(f, dir, READING_C);
    const auto from_the_number_bar = [&](QKeyCombination key) {
        f.root.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.root));
        f.app.canvas->set_cursor(Cell{2, 2});
        f.app.num_buttons.at(5)->setFocus();
        QVERIFY(!f.app.canvas->hasFocus());
        f.key(key);
        QVERIFY(f.app.canvas->hasFocus());
    };
    from_the_number_bar(Qt::Key_F8);
    QCOMPARE(cursor(), QString("r1c1"));
    from_the_number_bar(Qt::SHIFT | Qt::Key_F8);
    QCOMPARE(cursor(), QString("r4c4"));
}

// The picture opens beside the window from the box's second button and
// from the file menu, straightened, with the cells to check framed; it
// follows the board's check, and says so once the board is no longer the
// reading's.
void TestReadingCheck::the_picture_beside_the_board()
{
    AppFixture f;
    QTemporaryDir dir;
    QVERIFY(!f.app.show_picture_entry->isEnabled());
    const auto in_file_menu = [&] {
        for (QAction *action : f.app.file_menu->actions())
            if (action == f.app.show_picture_entry)
                return action->text();
        return QString();
    };
    QCOMPARE(in_file_menu(), QString("読み取った画像を表示"));

    read(f, dir, READING_A, "画像と見比べる");
    ReadingWindow *window = picture_window(f.root);
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->windowTitle(), QString("読み取った画像"));
    QVERIFY(!window->isModal());

    // The picture's grid fills the straightened square but for its margin:
    // its blue shows at a cell's middle, a framed cell's edge is the flag's
    // colour, and the white around the grid is left around it.
    const QImage look = look_of(window);
    const qreal scale = qreal(look.width()) / (9 * STRAIGHT_CELL + 2 * STRAIGHT_MARGIN);
    const auto at = [&](qreal x, qreal y) { return look.pixelColor(QPointF(x * scale, y * scale).toPoint()); };
    const QColor blue("#336699");
    const QColor flag(QLatin1StringView(DOUBT_COLOUR.data(), qsizetype(DOUBT_COLOUR.size())));
    QCOMPARE(at(STRAIGHT_MARGIN + STRAIGHT_CELL / 2, STRAIGHT_MARGIN + STRAIGHT_CELL / 2), blue);
    QCOMPARE(at(STRAIGHT_MARGIN / 3, STRAIGHT_MARGIN / 3), QColor(Qt::white));
    // Just inside a cell's top or left edge.
    constexpr qreal EDGE = STRAIGHT_MARGIN + 2;
    QCOMPARE(at(EDGE + STRAIGHT_CELL * 1.5 - 2, EDGE), flag);                   // r1c2's top
    QCOMPARE(at(EDGE + STRAIGHT_CELL * 4, EDGE + STRAIGHT_CELL * 4.5 - 2), flag);  // r5c5's left
    QCOMPARE(at(EDGE + STRAIGHT_CELL * 0.5 - 2, EDGE), blue);                   // r1c1 is sure

    // A cell seen to loses its frame with its flag, on the window as it
    // stands open.
    PaintCount painted;
    window->installEventFilter(&painted);
    f.double_click(AppFixture::slot(0, 1, 3));
    QTRY_VERIFY(painted.paints > 0);
    window->removeEventFilter(&painted);
    QCOMPARE(look_of(window).pixelColor(QPointF((EDGE + STRAIGHT_CELL * 1.5 - 2) * scale, EDGE * scale).toPoint()), blue);

    // Escape closes it; the file menu opens it again.
    QTest::keyClick(window, Qt::Key_Escape);
    QVERIFY(!window->isVisible());
    f.app.show_picture_entry->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(picture_window(f.root), window);

    // A paste ends the reading: the window says so and the entry is off;
    // undone, the reading is the board's again.
    QGuiApplication::clipboard()->setText(QString(81, '.').replace(0, 1, "1"));
    f.app.paste_puzzle();
    QCOMPARE(window->windowTitle(), QString("読み取った画像（今の盤とは合いません）"));
    QVERIFY(!f.app.show_picture_entry->isEnabled());
    f.app.undo();
    QCOMPARE(window->windowTitle(), QString("読み取った画像"));

    // The next reading, of another picture, takes its place in the same
    // window.
    const QColor red("#aa3322");
    read(f, dir, READING_B, "OK", red);
    QCOMPARE(picture_window(f.root), window);
    QCOMPARE(window->windowTitle(), QString("読み取った画像"));
    const QImage next = look_of(window);
    QCOMPARE(next.pixelColor(QPointF((EDGE + STRAIGHT_CELL * 2) * scale, (EDGE + STRAIGHT_CELL * 2.5) * scale).toPoint()), flag);
    QCOMPARE(next.pixelColor(QPointF((STRAIGHT_MARGIN + STRAIGHT_CELL / 2) * scale, (STRAIGHT_MARGIN + STRAIGHT_CELL / 2) * scale).toPoint()), red);
}

// A reading the reader is sure of: no box, no flag; the picture can still
// be shown from the menu.
void TestReadingCheck::a_sure_reading_marks_nothing()
{
    AppFixture f;
    QTemporaryDir dir;
    const vision::GridReading sure = reading_of({{"0,0", "5"}, {"3,3", "0"}});
    next_reading = &sure;
    ModalAnswerer answerer({ModalAnswerer::cancel()});
    QVERIFY(f.app.read_image_from(picture_file(dir)));
    QVERIFY(answerer.seen().isEmpty());
    QVERIFY(f.app.canvas->doubtful().none());
    QCOMPARE(look_of(f.app.canvas), picture_of(f.app.sheet()));
    QVERIFY(f.app.show_picture_entry->isEnabled());
    f.app.show_picture_entry->trigger();
    QVERIFY(picture_window(f.root) && QTest::qWaitForWindowExposed(picture_window(f.root)));
}

// The board's table tells the screen reader which cells are to be checked,
// and tells it again when a cell is seen to.
void TestReadingCheck::a_cell_to_check_says_so()
{
    AppFixture f;
    QTemporaryDir dir;
    QAccessibleTableInterface *table = QAccessible::queryAccessibleInterface(f.app.canvas)->tableInterface();
    const auto name = [&](int r, int c) { return table->cellAt(r, c)->text(QAccessible::Name); };
    read(f, dir, READING_A);
    QCOMPARE(name(0, 0), QString("5"));
    QCOMPARE(name(0, 1), QString("3、要確認"));
    QCOMPARE(name(4, 4), QString("空き、要確認"));
    f.click(AppFixture::slot(4, 4, 7));
    QCOMPARE(name(4, 4), QString("候補 7"));
    f.key(Qt::CTRL | Qt::Key_Z);
    QCOMPARE(name(4, 4), QString("空き、要確認"));
}

// A cell whose marks alone the reader is unsure of, a number over them or
// none, is named in the box after the reading, flagged, and said to be
// checked.
void TestReadingCheck::doubtful_marks_are_to_check()
{
    AppFixture f;
    QTemporaryDir dir;
    next_reading = &READING_C;
    ModalAnswerer answerer({ModalAnswerer::press(QMessageBox::Ok)});
    QVERIFY(f.app.read_image_from(picture_file(dir)));
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen()[0].title, QString("読み取りの確認"));
    QVERIFY2(answerer.seen()[0].text.endsWith("\n\n1行1列、4行4列"), qPrintable(answerer.seen()[0].text));
    QCOMPARE(flagged(f.app.canvas->doubtful()), QString("r1c1 r4c4"));
    QCOMPARE(sheet_text(f.app.sheet()), QString("(3,3)=7 (0,0){2,6} (8,0){5}"));
    QAccessibleTableInterface *table = QAccessible::queryAccessibleInterface(f.app.canvas)->tableInterface();
    QCOMPARE(table->cellAt(0, 0)->text(QAccessible::Name), QString("候補 2 6、要確認"));
    QCOMPARE(table->cellAt(3, 3)->text(QAccessible::Name), QString("7、要確認"));
    QCOMPARE(table->cellAt(8, 0)->text(QAccessible::Name), QString("候補 5"));
}

// The box after a reading names a few cells to check one by one; many, it
// counts, saying they are flagged on the board and reached with F8, which
// goes to each of them.
void TestReadingCheck::many_cells_to_check_are_counted_not_listed_data()
{
    QTest::addColumn<int>("doubtful");
    QTest::newRow("six, named") << 6;
    QTest::newRow("forty, counted") << 40;
}

void TestReadingCheck::many_cells_to_check_are_counted_not_listed()
{
    QFETCH(int, doubtful);
    QMap<QString, QString> cells;
    for (int i = 0; i < doubtful; ++i) {
        const int at = i * 2;  // every other cell
        cells[QStringLiteral("%1,%2").arg(at / 9).arg(at % 9)] = QStringLiteral("%1?").arg(1 + at % 9);
    }
    const vision::GridReading reading = reading_of(cells);
    next_reading = &reading;
    AppFixture f;
    QTemporaryDir dir;
    QString said;
    {
        ModalAnswerer answerer({[&](QWidget *w) {
            if (auto *box = qobject_cast<QMessageBox *>(w))
                said = box->text();
            qobject_cast<QDialog *>(w)->reject();
        }});
        QVERIFY(f.app.read_image_from(picture_file(dir)));
    }
    if (doubtful <= 6) {
        QVERIFY2(said.startsWith(QStringLiteral("次のマスは読み取りに自信がありません。")), qPrintable(said));
        QCOMPARE(said.count(QStringLiteral("列")), doubtful);
    } else {
        QCOMPARE(said, QStringLiteral("%1 マスの読み取りに自信がありません。\n盤の上で印を付けてあります。\n"
                                      "F8 で印のあるマスへ順に移り、画像と見比べてください。")
                           .arg(doubtful));
    }
    // F8 reaches every one of them, in reading order, and comes round.
    QStringList visited;
    f.root.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.root));
    f.app.canvas->setFocus();
    f.app.canvas->set_cursor(Cell{8, 8});
    for (int i = 0; i < doubtful; ++i) {
        f.key(Qt::Key_F8);
        const Cell at = f.app.canvas->cursor();
        visited << QStringLiteral("r%1c%2").arg(at.row + 1).arg(at.col + 1);
    }
    QCOMPARE(visited.join(' '), flagged(f.app.reading_check().doubtful));
    QCOMPARE(visited.size(), doubtful);
    next_reading = &READING_A;
}

QTEST_MAIN(TestReadingCheck)
#include "test_reading_check.moc"
