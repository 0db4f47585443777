// SPDX-License-Identifier: GPL-3.0-or-later
// Colours for chains through the window: the menu a right click or the
// keyboard opens, each colouring one step to undo, what a paste, a
// reading, a clear or a load does to them, their file, and how the window
// paints them.
#include "app_fixture.h"
#include "board/colour_palette.h"
#include "board_view/board_painter.h"
#include "modal_answerer.h"
#include "sheet_steps.h"
#include "reader_loader.h"

#include <QAccessible>
#include <QClipboard>
#include <QMenu>
#include <QPainter>
#include <QUndoStack>

using namespace quendle;

namespace {

// A menu's entries as text, a submenu's after its title ("マスの色: 赤 青
// … | 色なし*"), a checked entry with a star, a disabled one in brackets.
QString entries_of(const QMenu *menu)
{
    QStringList entries;
    for (QAction *a : menu->actions()) {
        QString text = a->isSeparator() ? "|" : a->text();
        if (a->isChecked())
            text += '*';
        if (!a->isEnabled())
            text = "[" + text + "]";
        if (a->menu())
            text += ": " + entries_of(a->menu());
        entries << text;
    }
    return entries.join(' ');
}

// The entry of this text in the menu, or in the submenu of this title.
QAction *entry(const QMenu *menu, const QString &text, const QString &submenu = QString())
{
    for (QAction *a : menu->actions()) {
        if (!submenu.isEmpty() && a->menu() && a->text() == submenu)
            return entry(a->menu(), text);
        if (submenu.isEmpty() && a->text() == text)
            return a;
    }
    return nullptr;
}

const QString PALETTE_ENTRIES = "赤 青 緑 橙 紫 水色 桃 黄緑 |";

// A reading with a 1 in the top left cell, whatever the picture.
vision::GridReading one_in_the_corner(const vision::ImageView &)
{
    vision::GridReading reading;
    reading.cells[0] = {1, 1.0f};
    reading.corners = {{{0, 0}, {100, 0}, {100, 100}, {0, 100}}};
    return reading;
}

QColor fill_of(int k)
{
    return QColor(QString::fromUtf8(palette_colour(k).fill.data()));
}

}  // namespace

class TestColours : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { use_linked_reader(&one_in_the_corner); }
    void the_menu_of_a_right_click();
    void the_menu_from_the_keyboard();
    void what_a_change_keeps_or_clears_data();
    void what_a_change_keeps_or_clears();
    void painted_on_the_window();
    void coloured_marks_copied_as_tiles_data();
    void coloured_marks_copied_as_tiles();
    void kept_in_the_file();
    void a_file_whose_colours_are_out_of_shape();
    void heard_by_the_screen_reader();
};

// On a mark's square, that mark's colours first, then the cell's; the
// colour set is checked; the wipe is there once there is a colour.
void TestColours::the_menu_of_a_right_click()
{
    AppFixture f;
    f.start_with("(2,2)=8 (4,4){1,4}");
    std::unique_ptr<QMenu> menu = f.app.colour_menu(Cell{4, 4}, 4, false);
    QCOMPARE(entries_of(menu.get()), "候補 4 の色: " + PALETTE_ENTRIES + " 色なし* マスの色: " + PALETTE_ENTRIES
                                         + " 色なし* | [すべての色を消す] | 候補 4 からリンクを始める [すべてのリンクを消す]");
    // Each entry is one step, and the menu opened again shows it.
    const int steps = f.app.history->count();
    entry(menu.get(), "青", "候補 4 の色")->trigger();
    entry(menu.get(), "赤", "マスの色")->trigger();
    QCOMPARE(colours_text(f.app.sheet().colours), QString("(4,4)#1 (4,4)4#2"));
    QCOMPARE(f.app.history->count(), steps + 2);
    menu = f.app.colour_menu(Cell{4, 4}, 4, false);
    QVERIFY(entry(menu.get(), "青", "候補 4 の色")->isChecked());
    QVERIFY(entry(menu.get(), "赤", "マスの色")->isChecked());
    QVERIFY(entry(menu.get(), "すべての色を消す")->isEnabled());
    // An empty square, a number: the cell's colours alone.
    QCOMPARE(entries_of(f.app.colour_menu(Cell{4, 4}, 5, false).get()),
             "マスの色: 赤* 青 緑 橙 紫 水色 桃 黄緑 | 色なし | すべての色を消す | [すべてのリンクを消す]");
    QCOMPARE(entries_of(f.app.colour_menu(Cell{2, 2}, 5, false).get()),
             "マスの色: " + PALETTE_ENTRIES + " 色なし* | すべての色を消す | [すべてのリンクを消す]");
    entry(menu.get(), "色なし", "候補 4 の色")->trigger();
    QCOMPARE(colours_text(f.app.sheet().colours), QString("(4,4)#1"));
    f.app.undo();
    QCOMPARE(colours_text(f.app.sheet().colours), QString("(4,4)#1 (4,4)4#2"));
    f.app.redo();
    QCOMPARE(colours_text(f.app.sheet().colours), QString("(4,4)#1"));
}

// Shift+F10 on the board opens the menu of the cursor's cell, with each of
// its marks; it opens only while the board holds the keyboard.
void TestColours::the_menu_from_the_keyboard()
{
    AppFixture f;
    f.start_with("(2,2)=8 (2,2){1,3} (4,4){2,9}");
    QVERIFY(QTest::qWaitForWindowActive(&f.root));
    QString seen;
    const auto look_at_the_menu = [&] {
        QTimer::singleShot(0, [&] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                seen = entries_of(menu);
                menu->close();
            }
        });
    };
    look_at_the_menu();
    QTest::keyClick(f.app.canvas, Qt::Key_F10, Qt::ShiftModifier);
    QCOMPARE(seen, QString());
    f.app.canvas->setFocus();
    look_at_the_menu();
    QTest::keyClick(f.app.canvas, Qt::Key_F10, Qt::ShiftModifier);
    QCOMPARE(seen, "マスの色: " + PALETTE_ENTRIES + " 色なし* 候補 2 の色: " + PALETTE_ENTRIES + " 色なし* 候補 9 の色: "
                       + PALETTE_ENTRIES + " 色なし* | [すべての色を消す] | 候補 2 のリンク: 候補 2 からリンクを始める"
                       " 候補 9 のリンク: 候補 9 からリンクを始める [すべてのリンクを消す]");
    // A number hides the marks under it: the cell's colours alone.
    seen.clear();
    f.root.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.root));
    f.app.canvas->setFocus();
    f.app.canvas->set_cursor(Cell{2, 2});
    look_at_the_menu();
    QTest::keyClick(f.app.canvas, Qt::Key_F10, Qt::ShiftModifier);
    QCOMPARE(seen, "マスの色: " + PALETTE_ENTRIES + " 色なし* | [すべての色を消す] | [すべてのリンクを消す]");
}

void TestColours::what_a_change_keeps_or_clears_data()
{
    // Steps, each "what => the colours after it": "cell r c k", "mark r c n
    // k", "d r c n" a double click, "c r c n" a click, "paste", "read",
    // "clear", "load", "wipe" (the file menu's entry), "u" and "r".
    QTest::addColumn<QString>("steps");
    const QString both = "(4,4)#1 (4,4)4#2";
    QTest::newRow("each colouring a step") << "cell 4 4 1 => (4,4)#1; mark 4 4 4 2 => " + both + "; u => (4,4)#1; u => ; r => (4,4)#1";
    QTest::newRow("a number written keeps the cell's, not the marks'") << "cell 4 4 1; mark 4 4 4 2 => " + both + "; d 4 4 7 => (4,4)#1; u => " + both;
    QTest::newRow("a number erased keeps the cell's") << "cell 0 0 3; d 0 0 5 => (0,0)#3; c 0 0 5 => (0,0)#3";
    QTest::newRow("a coloured mark clicked off") << "cell 4 4 1; mark 4 4 4 2 => " + both + "; c 4 4 4 => (4,4)#1; c 4 4 4 => (4,4)#1; u => (4,4)#1; u => " + both;
    QTest::newRow("a paste: a new position has none") << "cell 4 4 1; mark 4 4 4 2 => " + both + "; paste => ; u => " + both;
    QTest::newRow("a picture read has none") << "cell 4 4 1 => (4,4)#1; read => ; u => (4,4)#1";
    QTest::newRow("a clear") << "cell 4 4 1 => (4,4)#1; clear => ; u => (4,4)#1";
    QTest::newRow("a load brings the file's") << "cell 0 0 5 => (0,0)#5; load => (8,8)#2; u => (0,0)#5";
    QTest::newRow("wiped in one step") << "cell 4 4 1; mark 4 4 4 2; cell 0 0 6 => (0,0)#6 " + both + "; wipe => ; u => (0,0)#6 " + both;
}

void TestColours::what_a_change_keeps_or_clears()
{
    QFETCH(QString, steps);
    AppFixture f;
    QTemporaryDir dir;
    f.start_with("(4,4){1,4}");
    f.app.history->clear();
    const QString picture = ready_for_shared_steps(dir);
    QVERIFY2(!picture.isEmpty(), "the picture for the read step was not saved");
    const QString coloured = dir.filePath("coloured.sudoku");
    {
        Sheet sheet = sheet_from_text("(8,8)=1");
        sheet.colour_cell(8, 8, 2);
        QFile file(coloured);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(write_sheet(sheet.board, sheet.candidates, sheet.colours)));
    }
    for (const QString &step : steps.split(';')) {
        const QString what = step.section("=>", 0, 0).trimmed();
        const QStringList w = what.split(' ');
        const auto n = [&](int i) { return w[i].toInt(); };
        if (run_shared_step(f, w, picture, coloured)) {
            if (QTest::currentTestFailed())
                return;
        } else if (w[0] == "cell") {
            f.app.colour_cell(Cell{n(1), n(2)}, n(3));
        } else if (w[0] == "mark") {
            f.app.colour_mark(Cell{n(1), n(2)}, n(3), n(4));
        } else if (w[0] == "wipe") {
            QVERIFY(f.app.clear_colours_entry->isEnabled());
            f.app.clear_colours_entry->trigger();
        } else {
            QFAIL(qPrintable("unknown step " + what));
        }
        if (!step.contains("=>"))
            continue;
        const QString expected = step.section("=>", 1).trimmed();
        const QString now = colours_text(f.app.sheet().colours);
        QVERIFY2(now == expected, qPrintable(QString("after \"%1\": \"%2\", expected \"%3\"").arg(what, now, expected)));
        QCOMPARE(f.app.clear_colours_entry->isEnabled(), !expected.isEmpty());
        // The window shows the sheet, colours and all.
        QVERIFY2(look_of(f.app.canvas) == picture_of(f.app.sheet()), qPrintable("board after " + what));
    }
}

// A cell's colour behind its contents; within the focus's shading where
// both apply; a mark's colour on a disc around that mark alone.
void TestColours::painted_on_the_window()
{
    AppFixture f;
    f.start_with("(0,8)=5 (4,4){4,6}");
    f.app.colour_cell(Cell{4, 4}, 1);
    f.app.colour_mark(Cell{4, 4}, 4, 2);
    f.app.colour_cell(Cell{0, 2}, 3);
    f.app.select_focus_number(5);
    const QImage look = look_of(f.app.canvas);
    const auto at = [&](int r, int c, int x, int y) { return look.pixelColor(c * CELL_SIZE + x, r * CELL_SIZE + y); };
    QCOMPARE(at(4, 4, 36, 60), fill_of(1));            // the cell, below its marks
    QCOMPARE(at(4, 4, 12 - 7, 36), fill_of(2));        // mark 4's disc, beside its digit
    QCOMPARE(at(4, 4, 60 - 7, 36), fill_of(1));        // mark 6 has none
    QCOMPARE(at(0, 2, 4, 36), QColor(Qt::yellow));     // shaded for 5 around,
    QCOMPARE(at(0, 2, 36, 36), fill_of(3));            // coloured inside
    QCOMPARE(at(0, 3, 36, 36), QColor(Qt::yellow));    // shaded alone
    QCOMPARE(at(5, 5, 36, 36), QColor(Qt::white));
}

// A coloured mark's square and digit are copied as one tile where the
// painter reaches an image's pixels: the board must come out exactly as
// when each square is filled and each digit drawn, at every size, pixel
// ratio and format, moved by whole pixels, with the cursor and flags on
// some of the coloured cells.
void TestColours::coloured_marks_copied_as_tiles_data()
{
    QTest::addColumn<int>("cell");
    QTest::addColumn<int>("ratio");
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<QPoint>("offset");
    // The ratio the same image was painted at before (a window moved to a
    // screen of another scale keeps its painter).
    QTest::addColumn<int>("ratio_before");
    QTest::newRow("natural size") << CELL_SIZE << 1 << QImage::Format_RGB32 << QPoint() << 1;
    QTest::newRow("smallest cells, moved") << MIN_CELL_PIXELS << 1 << QImage::Format_RGB32 << QPoint(30, 31) << 1;
    QTest::newRow("cells of 117, with alpha") << 117 << 1 << QImage::Format_ARGB32_Premultiplied << QPoint(7, 0) << 1;
    QTest::newRow("cells of 216") << 216 << 1 << QImage::Format_RGB32 << QPoint() << 1;
    QTest::newRow("ratio 2") << CELL_SIZE << 2 << QImage::Format_RGB32 << QPoint(30, 30) << 2;
    QTest::newRow("ratio 2, cells of 39") << 39 << 2 << QImage::Format_ARGB32_Premultiplied << QPoint(1, 2) << 2;
    QTest::newRow("ratio 2, painted at 1 before") << CELL_SIZE << 2 << QImage::Format_RGB32 << QPoint() << 1;
    QTest::newRow("ratio 1, painted at 2 before") << CELL_SIZE << 1 << QImage::Format_RGB32 << QPoint() << 2;
}

void TestColours::coloured_marks_copied_as_tiles()
{
    QFETCH(int, cell);
    QFETCH(int, ratio);
    QFETCH(QImage::Format, format);
    QFETCH(QPoint, offset);
    QFETCH(int, ratio_before);
    // Every mark coloured, each colour on cells of every colour (framed on
    // its own), a number, and the focus's shading around some colours.
    Sheet sheet;
    for (int r = 0; r < SIZE; ++r)
        for (int c = 0; c < SIZE; ++c) {
            sheet.candidates[r][c] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
            sheet.colour_cell(r, c, (r + 2 * c) % (COLOURS + 1));
            for (int n = 1; n <= SIZE; ++n)
                sheet.colour_mark(r, c, n, (r + c + n) % (COLOURS + 1));
        }
    sheet.board[0][0] = 5;
    sheet.focus_num = 5;
    BoardLook look{BoardScale{cell}, 1.0, false, Cell{4, 4}, QColor("#3584e4"), {}};
    look.doubtful.set(4 * SIZE + 5);
    look.doubtful.set(8 * SIZE + 8);
    const Picture picture = redraw(sheet);
    const auto painted = [&](bool tiles, int before) {
        QImage image;
        BoardPainter board;
        board.set_tiles(tiles);
        for (const int at : {before, ratio}) {
            image = QImage((BoardScale{cell}.board_pixels() + 2 * offset.x()) * at,
                           (BoardScale{cell}.board_pixels() + 2 * offset.y()) * at, format);
            image.setDevicePixelRatio(at);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.translate(offset);
            board.paint(painter, picture, look);
            board.paint(painter, picture, look);  // and again, from the tiles kept
        }
        return image;
    };
    const QImage tiled = painted(true, ratio_before), drawn = painted(false, ratio);
    QVERIFY(!tiled.isNull());
    if (tiled != drawn) {
        for (int y = 0; y < tiled.height(); ++y)
            for (int x = 0; x < tiled.width(); ++x)
                if (tiled.pixel(x, y) != drawn.pixel(x, y))
                    QFAIL(qPrintable(QString("first differing pixel (%1, %2): %3 tiled, %4 drawn")
                                         .arg(x).arg(y).arg(tiled.pixel(x, y), 8, 16).arg(drawn.pixel(x, y), 8, 16)));
    }
}

// Saved and loaded back with every colour; a sheet without colours is
// saved as it always was.
void TestColours::kept_in_the_file()
{
    AppFixture f;
    QTemporaryDir dir;
    f.start_with("(0,0)=5 (4,4){4,6}");
    const QString plain = dir.filePath("plain.sudoku");
    QVERIFY(f.app.save_to(plain));
    QFile file(plain);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains("colours"));
    f.app.colour_cell(Cell{0, 0}, 8);
    f.app.colour_mark(Cell{4, 4}, 6, 5);
    const QString coloured = dir.filePath("coloured.sudoku");
    QVERIFY(f.app.save_to(coloured));
    f.app.clear_colours();
    QVERIFY(f.app.load_from(coloured));
    QCOMPARE(colours_text(f.app.sheet().colours), QString("(0,0)#8 (4,4)6#5"));
    QCOMPARE(sheet_text(f.app.sheet()), QString("(0,0)=5 (4,4){4,6}"));
    // Colours on marks alone are kept too.
    f.app.colour_cell(Cell{0, 0}, 0);
    const QString on_marks = dir.filePath("on-marks.sudoku");
    QVERIFY(f.app.save_to(on_marks));
    f.app.clear_colours();
    QVERIFY(f.app.load_from(on_marks));
    QCOMPARE(colours_text(f.app.sheet().colours), QString("(4,4)6#5"));
}

// The numbers and marks load; the user is told the colours did not, and why.
void TestColours::a_file_whose_colours_are_out_of_shape()
{
    AppFixture f;
    QTemporaryDir dir;
    f.start_with("(1,1)=3");
    f.app.colour_cell(Cell{1, 1}, 2);
    const QString path = dir.filePath("odd.sudoku");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const Sheet sheet = sheet_from_text("(0,0)=5 (4,4){4,6}");
    std::string text = write_sheet(sheet.board, sheet.candidates);
    text.insert(text.size() - 1, ", \"colours\": {\"cells\": [[0, 0, 12]]}");
    file.write(QByteArray::fromStdString(text));
    file.close();
    ModalAnswerer answerer({ModalAnswerer::press(QMessageBox::Ok)});
    QVERIFY(f.app.load_from(path));
    QCOMPARE(sheet_text(f.app.sheet()), QString("(0,0)=5 (4,4){4,6}"));
    QVERIFY(f.app.sheet().colours.empty());
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen()[0].title, QString("読み込みの注意"));
    QVERIFY2(answerer.seen()[0].text.startsWith("数字と候補は読み込みましたが、色は読み込めませんでした。"),
             qPrintable(answerer.seen()[0].text));
    QVERIFY2(answerer.seen()[0].text.contains("理由：\"colours\" の \"cells\" が"), qPrintable(answerer.seen()[0].text));
}

// A cell's words carry its colours, and change with them.
void TestColours::heard_by_the_screen_reader()
{
    AppFixture f;
    f.start_with("(0,0)=5 (4,4){1,4,9}");
    QAccessibleTableInterface *table = QAccessible::queryAccessibleInterface(f.app.canvas)->tableInterface();
    const auto name = [&](int r, int c) { return table->cellAt(r, c)->text(QAccessible::Name); };
    f.app.colour_mark(Cell{4, 4}, 4, 2);
    QCOMPARE(name(4, 4), QString("候補 1 4 9、4は青"));
    f.app.colour_cell(Cell{0, 0}, 1);
    QCOMPARE(name(0, 0), QString("5、赤"));
    f.app.undo();
    QCOMPARE(name(0, 0), QString("5"));
}

QTEST_MAIN(TestColours)
#include "test_colours.moc"
