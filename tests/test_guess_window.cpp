// SPDX-License-Identifier: GPL-3.0-or-later
// Guesses through the window: the menu and its keys, each start, drop and
// keep a step among the others, what a clear, a paste, a reading and a
// load do to them, their file, the copies, the window's title, and the
// inks on the window's board and in an export.
#include "app_fixture.h"
#include "board/guess_ink.h"
#include "guess_text.h"
#include "modal_answerer.h"
#include "sheet_steps.h"
#include "reader_loader.h"
#include "sheet/number_bar.h"

#include <QAccessible>
#include <QClipboard>
#include <QMenuBar>
#include <QUndoStack>

using namespace quendle;

namespace {

// A reading with a 1 in the top left cell, whatever the picture.
vision::GridReading one_in_the_corner(const vision::ImageView &)
{
    vision::GridReading reading;
    reading.cells[0] = {1, 1.0f};
    reading.corners = {{{0, 0}, {100, 0}, {100, 100}, {0, 100}}};
    return reading;
}

QColor ink_of(int level)
{
    return QColor(QString::fromUtf8(ink_colour(level).data(), qsizetype(ink_colour(level).size())));
}

// How many pixels of a cell of the board's look are of this colour, or
// near it (a small digit's edges are blended with the white).
int pixels_of(const QImage &look, int r, int c, QColor colour, int cell = CELL_SIZE)
{
    int count = 0;
    for (int y = r * cell; y < (r + 1) * cell; ++y)
        for (int x = c * cell; x < (c + 1) * cell; ++x) {
            const QColor p = look.pixelColor(x, y);
            count += std::abs(p.red() - colour.red()) + std::abs(p.green() - colour.green())
                         + std::abs(p.blue() - colour.blue())
                     < 40;
        }
    return count;
}

// The numbers whose buttons do not show what the sheet says.
QString wrong_buttons(const SudokuApp &app)
{
    QStringList wrong;
    for (const auto &[n, button] : app.num_buttons) {
        const auto look = number_button_look(app.sheet(), n);
        const bool right = look.background == PLAIN_FACE
                               ? button->styleSheet().isEmpty()
                               : button->styleSheet().contains(QLatin1StringView(look.background.data(), look.background.size()));
        if (!right)
            wrong << QString::number(n);
    }
    return wrong.join(',');
}

QString entries_enabled(const SudokuApp &app)
{
    return QString("%1%2%3").arg(app.start_guess_entry->isEnabled()).arg(app.drop_guess_entry->isEnabled())
        .arg(app.keep_guess_entry->isEnabled());
}

}  // namespace

class TestGuessWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { use_linked_reader(&one_in_the_corner); }
    void the_menu_and_its_keys();
    void steps_data();
    void steps();
    void saved_and_loaded_in_the_middle();
    void a_file_whose_guess_is_out_of_shape();
    void copies_carry_the_position_as_it_stands();
    void painted_in_the_window_and_an_export();
    void heard_by_the_screen_reader();
};

// At the end of the file menu; drop and keep only while a guess is open,
// start only while another can be; each by its key too; the title tells
// the guesses open, and the window keeps its size.
void TestGuessWindow::the_menu_and_its_keys()
{
    AppFixture f;
    QStringList entries;
    for (QAction *a : f.app.file_menu->actions())
        entries << a->text();
    QCOMPARE(entries.mid(entries.size() - 4).join(" | "), QString(" | 仮置きを始める | 仮置きを取り消す | 仮置きを確定する"));
    QCOMPARE(entries_enabled(f.app), QString("100"));
    QCOMPARE(f.root.windowTitle(), QString("Quendle"));
    const QSize size = f.root.size();
    f.start_with("(0,0)=5");
    f.key(Qt::CTRL | Qt::Key_K);
    QCOMPARE(entries_enabled(f.app), QString("111"));
    QCOMPARE(f.root.windowTitle(), QString("Quendle（仮置き中）"));
    f.double_click(AppFixture::slot(0, 1, 3));
    f.key(Qt::CTRL | Qt::Key_K);
    QCOMPARE(entries_enabled(f.app), QString("011"));
    QCOMPARE(f.root.windowTitle(), QString("Quendle（仮置き中・2 段目）"));
    f.key(Qt::CTRL | Qt::Key_K);  // no third
    QCOMPARE(guess_level(f.app.sheet()), 2);
    f.double_click(AppFixture::slot(0, 2, 4));
    QCOMPARE(inked_text(f.app.sheet()), QString("(0,0)=5 (0,1)=3' (0,2)=4'' | 2"));
    f.key(Qt::CTRL | Qt::SHIFT | Qt::Key_K);
    QCOMPARE(inked_text(f.app.sheet()), QString("(0,0)=5 (0,1)=3' | 1"));
    f.key(Qt::CTRL | Qt::ALT | Qt::Key_K);
    QCOMPARE(inked_text(f.app.sheet()), QString("(0,0)=5 (0,1)=3"));
    QCOMPARE(entries_enabled(f.app), QString("100"));
    QCOMPARE(f.root.windowTitle(), QString("Quendle"));
    f.key(Qt::CTRL | Qt::SHIFT | Qt::Key_K);  // nothing to drop
    f.key(Qt::CTRL | Qt::ALT | Qt::Key_K);
    QCOMPARE(inked_text(f.app.sheet()), QString("(0,0)=5 (0,1)=3"));
    QCOMPARE(f.root.size(), size);
    // Through the menu's entries, as a click on them does.
    f.app.start_guess_entry->trigger();
    f.click(AppFixture::slot(4, 4, 9));
    QCOMPARE(inked_text(f.app.sheet()), QString("(0,0)=5 (0,1)=3 (4,4){9'} | 1"));
    f.app.drop_guess_entry->trigger();
    QCOMPARE(inked_text(f.app.sheet()), QString("(0,0)=5 (0,1)=3"));
}

void TestGuessWindow::steps_data()
{
    // Steps "what => the sheet with its inks after it", from an ordinary 5
    // at (0,0) and marks 1 and 4 at (4,4): "c r c n" a click on mark slot
    // n, "d r c n" a double click there, "s", "drop", "keep", "u" undo,
    // "r" redo, "clear", "paste" (a 2 at (1,1)), "read" (a 1 at (0,0)),
    // "load" (a 1 at (8,8)).
    QTest::addColumn<QString>("steps");
    const QString start = "(0,0)=5 (4,4){1,4}";
    QTest::newRow("a start is a step")
        << "s => " + start + " | 1; u => " + start + "; r => " + start + " | 1";
    QTest::newRow("entries in the ink, each undone")
        << "s; d 0 1 3 => (0,0)=5 (0,1)=3' (4,4){1,4} | 1; c 4 4 9 => (0,0)=5 (0,1)=3' (4,4){1,4,9'} | 1; "
           "u => (0,0)=5 (0,1)=3' (4,4){1,4} | 1; u => " + start + " | 1; u => " + start + "; "
           "r => " + start + " | 1; r => (0,0)=5 (0,1)=3' (4,4){1,4} | 1";
    QTest::newRow("a number replaced by itself in a guess stays ordinary")
        << "s; d 0 0 5 => " + start + " | 1; d 0 0 6 => (0,0)=6' (4,4){1,4} | 1";
    QTest::newRow("dropped in one step, undone and redone")
        << "s; d 0 1 3; c 0 0 1; c 4 4 1 => (0,1)=3' (4,4){4} | 1; drop => " + start + "; "
           "u => (0,1)=3' (4,4){4} | 1; r => " + start;
    QTest::newRow("kept, undone")
        << "s; d 0 1 3 => (0,0)=5 (0,1)=3' (4,4){1,4} | 1; keep => (0,0)=5 (0,1)=3 (4,4){1,4}; "
           "u => (0,0)=5 (0,1)=3' (4,4){1,4} | 1; drop => " + start;
    QTest::newRow("nested, the inner first")
        << "s; d 0 1 3; s; d 0 2 4 => (0,0)=5 (0,1)=3' (0,2)=4'' (4,4){1,4} | 2; drop => (0,0)=5 (0,1)=3' (4,4){1,4} | 1; "
           "s; c 4 4 7 => (0,0)=5 (0,1)=3' (4,4){1,4,7''} | 2; keep => (0,0)=5 (0,1)=3' (4,4){1,4,7'} | 1; "
           "drop => " + start + "; u => (0,0)=5 (0,1)=3' (4,4){1,4,7'} | 1; u => (0,0)=5 (0,1)=3' (4,4){1,4,7''} | 2";
    QTest::newRow("a clear ends every guess")
        << "s; d 0 1 3; s => (0,0)=5 (0,1)=3' (4,4){1,4} | 2; clear => ; u => (0,0)=5 (0,1)=3' (4,4){1,4} | 2";
    QTest::newRow("a paste ends every guess") << "s; d 0 1 3; paste => (1,1)=2; u => (0,0)=5 (0,1)=3' (4,4){1,4} | 1";
    QTest::newRow("a picture read ends every guess") << "s; d 0 1 3; read => (0,0)=1; u => (0,0)=5 (0,1)=3' (4,4){1,4} | 1";
    QTest::newRow("a load ends every guess") << "s; d 0 1 3; load => (8,8)=1; u => (0,0)=5 (0,1)=3' (4,4){1,4} | 1";
}

// Each step's sheet and inks, the entries' enabled state and the title,
// the number buttons and the board the window shows.
void TestGuessWindow::steps()
{
    QFETCH(QString, steps);
    AppFixture f;
    QTemporaryDir dir;
    f.start_with("(0,0)=5 (4,4){1,4}");
    f.app.history->clear();
    const QString picture = ready_for_shared_steps(dir);
    QVERIFY2(!picture.isEmpty(), "the picture for the read step was not saved");
    const QString other = dir.filePath("other.sudoku");
    QVERIFY(write_sheet_file(other, sheet_from_text("(8,8)=1")));
    for (const QString &step : steps.split(';')) {
        const QString what = step.section("=>", 0, 0).trimmed();
        const QStringList w = what.split(' ');
        const auto n = [&](int i) { return w[i].toInt(); };
        if (run_shared_step(f, w, picture, other)) {
            if (QTest::currentTestFailed())
                return;
        } else if (w[0] == "s") {
            f.app.start_guess();
        } else if (w[0] == "drop") {
            f.app.drop_guess();
        } else if (w[0] == "keep") {
            f.app.keep_guess();
        } else {
            QFAIL(qPrintable("unknown step " + what));
        }
        if (!step.contains("=>"))
            continue;
        const QString expected = step.section("=>", 1).trimmed();
        const QString now = inked_text(f.app.sheet());
        QVERIFY2(now == expected, qPrintable(QString("after \"%1\": \"%2\", expected \"%3\"").arg(what, now, expected)));
        const bool open = guess_level(f.app.sheet()) > 0;
        QCOMPARE(f.app.drop_guess_entry->isEnabled(), open);
        QCOMPARE(f.app.keep_guess_entry->isEnabled(), open);
        QCOMPARE(f.root.windowTitle() != "Quendle", open);
        QCOMPARE(wrong_buttons(f.app), QString());
        QVERIFY2(look_of(f.app.canvas) == picture_of(f.app.sheet()), qPrintable("board after " + what));
    }
}

// A sheet saved in the middle of two guesses loads with both, to be
// dropped or kept as before; one saved with none is as it always was.
void TestGuessWindow::saved_and_loaded_in_the_middle()
{
    AppFixture f;
    QTemporaryDir dir;
    f.start_with("(0,0)=5");
    const QString plain = dir.filePath("plain.sudoku");
    QVERIFY(f.app.save_to(plain));
    QFile file(plain);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray::fromStdString(write_sheet(f.app.sheet().board, f.app.sheet().candidates)));
    f.app.start_guess();
    f.double_click(AppFixture::slot(0, 1, 3));
    f.app.start_guess();
    f.click(AppFixture::slot(2, 2, 8));
    const QString middle = dir.filePath("middle.sudoku");
    QVERIFY(f.app.save_to(middle));
    const QString saved = inked_text(f.app.sheet());
    QCOMPARE(saved, QString("(0,0)=5 (0,1)=3' (2,2){8''} | 2"));
    ModalAnswerer answerer({ModalAnswerer::press(QMessageBox::Yes)});
    f.app.clear_all();
    QVERIFY(f.app.load_from(middle));
    QCOMPARE(inked_text(f.app.sheet()), saved);
    QCOMPARE(f.root.windowTitle(), QString("Quendle（仮置き中・2 段目）"));
    QVERIFY(look_of(f.app.canvas) == picture_of(f.app.sheet()));
    f.app.drop_guess();
    QCOMPARE(inked_text(f.app.sheet()), QString("(0,0)=5 (0,1)=3' | 1"));
    f.app.drop_guess();
    QCOMPARE(inked_text(f.app.sheet()), QString("(0,0)=5"));
    // A load of the plain file over an open guess ends it.
    f.app.undo();
    QVERIFY(f.app.load_from(plain));
    QCOMPARE(inked_text(f.app.sheet()), QString("(0,0)=5"));
}

// The position loads as it stands, with no guess open; the user is told
// the guess did not, and why.
void TestGuessWindow::a_file_whose_guess_is_out_of_shape()
{
    AppFixture f;
    QTemporaryDir dir;
    const QString path = dir.filePath("odd.sudoku");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const Sheet sheet = sheet_from_text("(0,0)=5 (4,4){4,6}");
    std::string text = write_sheet(sheet.board, sheet.candidates);
    text.insert(text.size() - 1, ", \"guess\": [{\"board\": 7, \"cand\": []}]");
    file.write(QByteArray::fromStdString(text));
    file.close();
    f.app.start_guess();
    ModalAnswerer answerer({ModalAnswerer::press(QMessageBox::Ok)});
    QVERIFY(f.app.load_from(path));
    QCOMPARE(inked_text(f.app.sheet()), QString("(0,0)=5 (4,4){4,6}"));
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen()[0].title, QString("読み込みの注意"));
    QVERIFY2(answerer.seen()[0].text.startsWith("数字と候補は読み込みましたが、仮置きは読み込めませんでした"),
             qPrintable(answerer.seen()[0].text));
    QVERIFY2(answerer.seen()[0].text.contains("理由：\"guess\" の局面の \"board\""), qPrintable(answerer.seen()[0].text));
}

void TestGuessWindow::copies_carry_the_position_as_it_stands()
{
    AppFixture f;
    f.start_with("(0,0)=5 (0,1)=6");
    f.app.start_guess();
    f.click(AppFixture::slot(0, 1, 1));  // the 6 erased
    f.double_click(AppFixture::slot(0, 2, 3));
    f.app.copy_puzzle();
    QCOMPARE(QGuiApplication::clipboard()->text(), "5.3" + QString(78, '.'));
    f.app.copy_grid();
    const QString grid = QGuiApplication::clipboard()->text();
    f.app.drop_guess();
    f.app.copy_grid();
    QVERIFY(QGuiApplication::clipboard()->text() != grid);
    QGuiApplication::clipboard()->setText(grid);
    f.app.paste_puzzle();
    QCOMPARE(inked_text(f.app.sheet()), QString("(0,0)=5 (0,2)=3"));
}

// A guess's numbers and marks in its ink, on the window's board and in the
// PNG file exported from it; everything else as it was.
void TestGuessWindow::painted_in_the_window_and_an_export()
{
    AppFixture f;
    QTemporaryDir dir;
    f.start_with("(0,0)=5 (4,4){1}");
    const QImage before = look_of(f.app.canvas);
    f.app.start_guess();
    QVERIFY(look_of(f.app.canvas) == before);
    f.double_click(AppFixture::slot(0, 1, 3));
    f.click(AppFixture::slot(4, 4, 9));
    f.app.start_guess();
    f.double_click(AppFixture::slot(8, 8, 7));
    f.app.select_focus_number(3);
    const QImage look = look_of(f.app.canvas);
    QVERIFY(look == picture_of(f.app.sheet()));
    const QColor ordinary(Qt::black), first = ink_of(1), second = ink_of(2);
    QVERIFY(pixels_of(look, 0, 0, ordinary) > 50);
    QCOMPARE(pixels_of(look, 0, 0, first) + pixels_of(look, 0, 0, second), 0);
    QVERIFY(pixels_of(look, 0, 1, first) > 50);
    QCOMPARE(pixels_of(look, 0, 1, second), 0);
    QVERIFY(pixels_of(look, 8, 8, second) > 50);
    QCOMPARE(pixels_of(look, 8, 8, first), 0);
    QVERIFY(pixels_of(look, 4, 4, first) > 5);  // mark 9
    // The focus's shading counts the guess's 3 as any other.
    QCOMPARE(look.pixelColor(8 * CELL_SIZE + 36, 36), QColor(Qt::yellow));            // its row
    QCOMPARE(look.pixelColor(2 * CELL_SIZE + 36, CELL_SIZE + 36), QColor(Qt::yellow));  // its box
    QCOMPARE(look.pixelColor(8 * CELL_SIZE + 36, CELL_SIZE + 36), QColor(Qt::white));
    const QString png = dir.filePath("board.png");
    QVERIFY(f.app.export_to(png, ExportFormat::Png));
    QVERIFY(QImage(png).convertToFormat(QImage::Format_RGB32) == look);
    // A vector file carries both inks as the digits' colours.
    const QString svg = dir.filePath("board.svg");
    QVERIFY(f.app.export_to(svg, ExportFormat::Svg));
    QFile file(svg);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.contains("#0060c0") && text.contains("#a04800"));
    // Once kept, everything in black again, exports too.
    f.app.keep_guess();
    f.app.keep_guess();
    QVERIFY(f.app.export_to(svg, ExportFormat::Svg));
    QFile again(svg);
    QVERIFY(again.open(QIODevice::ReadOnly));
    const QByteArray plain = again.readAll();
    QVERIFY(!plain.contains("#0060c0") && !plain.contains("#a04800"));
}

// A cell's words tell what a guess wrote there.
void TestGuessWindow::heard_by_the_screen_reader()
{
    AppFixture f;
    f.start_with("(0,0)=5 (4,4){1}");
    QAccessibleTableInterface *table = QAccessible::queryAccessibleInterface(f.app.canvas)->tableInterface();
    const auto name = [&](int r, int c) { return table->cellAt(r, c)->text(QAccessible::Name); };
    f.app.start_guess();
    f.double_click(AppFixture::slot(0, 1, 3));
    f.click(AppFixture::slot(4, 4, 9));
    QCOMPARE(name(0, 0), QString("5"));
    QCOMPARE(name(0, 1), QString("3、仮置き"));
    QCOMPARE(name(4, 4), QString("候補 1 9、9は仮置き"));
    f.app.keep_guess();
    QCOMPARE(name(0, 1), QString("3"));
}

QTEST_MAIN(TestGuessWindow)
#include "test_guess_window.moc"
