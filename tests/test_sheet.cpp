// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet's placement rule, its changes, and what presses on the board do
// to it.
#include "board/board_geometry.h"
#include "board/board_input.h"
#include "board/board_keys.h"
#include "board/board_scale.h"
#include "board/cell_words.h"
#include "sheet/sheet.h"
#include "sheet/sheet_change.h"
#include "sheet_text.h"

#include <QtTest>

using namespace quendle;

namespace {

// Names each cell blocked for n as two digits, row then column, so (0,8) becomes "08". The names
// come in row order with single spaces between them. With nothing blocked the result is an empty
// string, which callers have to split with care.
QString blocked_cells(const Sheet &sheet, int n)
{
    QStringList cells;
    for (int r = 0; r < SIZE; ++r)
        for (int c = 0; c < SIZE; ++c)
            if (sheet.cannot_place(r, c, n))
                cells << QStringLiteral("%1%2").arg(r).arg(c);
    return cells.join(' ');
}

}  // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills a table, and the
// slot of the same name without that ending runs once for each row, so the two names must stay in
// step. The class has no fields: each test builds its own Sheet, usually from sheet_from_text,
// changes it through the sheet's methods or the press and key functions, and compares short texts.
// No test depends on what another left behind.
class TestSheet : public QObject {
    Q_OBJECT
private slots:
    void cannot_place_data();
    void cannot_place();
    void a_filled_cell_is_blocked_for_every_number();
    void count_includes_every_copy();
    void commit_leaves_the_peers_marks();
    void erase_keeps_the_marks_underneath();
    void toggle_focus_sets_moves_and_clears();
    void reset_empties_everything();
    void colours_kept_and_cleared_data();
    void colours_kept_and_cleared();
    void a_colour_is_a_change_of_its_cell();
    void colours_in_words();
    void hit_candidate_data();
    void hit_candidate();
    void cell_at_floors_off_the_board_data();
    void cell_at_floors_off_the_board();
    void presses_data();
    void presses();
    void keys_data();
    void keys();
    void cell_words_data();
    void cell_words();
    void cell_size_to_fit_data();
    void cell_size_to_fit();
    void pixels_to_slots_data();
    void pixels_to_slots();
    void scaled_widths_and_fonts();
};

void TestSheet::cannot_place_data()
{
    QTest::addColumn<QString>("cells");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("blocked");  // how many of the 81 cells are blocked for n
    QTest::addColumn<QString>("also");  // cells that must be among them ("" = none)
    QTest::addColumn<QString>("free");  // cells that must not be

    for (int n = 1; n <= 9; ++n)
        QTest::addRow("empty board, %d", n) << "" << n << 0 << "" << "00 44 88";
    // A single 7: the rest of its row, its column and its box, and itself.
    QTest::newRow("peers of a 7") << "(0,0)=7" << 7 << 21 << "00 08 80 11 22 12 21" << "13 31 33 88";
    // The 3 stands nowhere, so (0,0) is blocked only because it is filled. Its neighbours 01, 10
    // and 11 stay free for a 3.
    QTest::newRow("a 7 blocks other numbers only in its own cell")
        << "(0,0)=7" << 3 << 1 << "00" << "01 10 11";
    // 21 is the count for one number: 9 cells of its row, 8 more of its column and the 4 of its
    // box that lie in neither. The cells 33, 35, 53 and 55 are those last four here.
    QTest::newRow("box only") << "(4,4)=2" << 2 << 21 << "33 35 53 55" << "00 36 63 88";
    // Nine 5s, one in each row, column and box without a clash, leave no cell where another could
    // go, so the count is the whole board.
    QTest::newRow("in every row") << "(0,0)=5 (1,3)=5 (2,6)=5 (3,1)=5 (4,4)=5 (5,7)=5 (6,2)=5 (7,5)=5 (8,8)=5"
                                  << 5 << 81 << "" << "";
    // Cells that only the box can block: the number stands in the box's last
    // row or column, away from the cell's own row and column.
    QTest::newRow("box's last row and column") << "(2,2)=4" << 4 << 21 << "00 01 10 11" << "33 03 30";
    // The 4 stands in the last row and first column of the centre box. The cells listed share only
    // the box with it, so a scan that stopped short of the box's last row would miss them.
    QTest::newRow("box's last row") << "(5,3)=4" << 4 << 21 << "34 35 44 45" << "00 88";
    // (6,8) is in the top row and last column of its box, which tests the column end of the box
    // scan by itself.
    QTest::newRow("box's last column") << "(6,8)=4" << 4 << 21 << "76 77 86 87" << "00 55";
    QTest::newRow("bottom-right box") << "(8,8)=4" << 4 << 21 << "66 67 76 77" << "00 55";
    // Cells that both copies block are counted once: 9 in row 0, 8 more in each of columns 0 and
    // 1, then (1,2) and (2,2) from the box, which makes 27.
    QTest::newRow("clashing copies are fine") << "(0,0)=1 (0,1)=1" << 1 << 27 << "00 01 80 81 22" << "13 33 44";
}

// The exact count and the sample cells work together. The samples show that the right cells are
// blocked, and the count catches a wrong one that neither list names.
void TestSheet::cannot_place()
{
    QFETCH(QString, cells);
    QFETCH(int, n);
    QFETCH(int, blocked);
    QFETCH(QString, also);
    QFETCH(QString, free);

    const Sheet sheet = sheet_from_text(cells);
    // Splitting an empty string gives one empty part, so without SkipEmptyParts an empty board
    // would count 1 blocked cell instead of 0.
    const QStringList all = blocked_cells(sheet, n).split(' ', Qt::SkipEmptyParts);
    QCOMPARE(all.size(), blocked);
    // The cell's name is passed as the failure message, because the row's name alone would not
    // tell which of the samples failed.
    for (const QString &cell : also.split(' ', Qt::SkipEmptyParts))
        QVERIFY2(all.contains(cell), qPrintable(cell));
    for (const QString &cell : free.split(' ', Qt::SkipEmptyParts))
        QVERIFY2(!all.contains(cell), qPrintable(cell));
}

// A filled cell refuses a number before any peer matters, its own 4 included. To replace a number,
// code has to go through something other than this rule.
void TestSheet::a_filled_cell_is_blocked_for_every_number()
{
    const Sheet sheet = sheet_from_text("(3,5)=4");
    for (int n = 1; n <= 9; ++n)
        QVERIFY(sheet.cannot_place(3, 5, n));
    // (8,0) shares no row, column or box with (3,5), so the 4 there has no effect on it.
    QVERIFY(!sheet.cannot_place(8, 0, 4));
}

// The count is of what is written, not of what the rules allow: two full rows of 3 give 18, though
// a proper sheet has at most nine.
void TestSheet::count_includes_every_copy()
{
    Sheet sheet;
    QCOMPARE(sheet.count(3), 0);
    for (int c = 0; c < SIZE; ++c) {
        sheet.board[0][c] = 3;
        sheet.board[1][c] = 3;
    }
    // A mark is not a written number. If marks were counted, the total below would be 19.
    sheet.candidates[5][5] = {3};
    QCOMPARE(sheet.count(3), 18);
    QCOMPARE(sheet.count(4), 0);
}

// Writing a 6 empties the marks of its own cell, {1,6}, but leaves the 6 marked in the same row
// (0,8), column (8,0) and box (1,1). Tidying the peers is left to the user.
void TestSheet::commit_leaves_the_peers_marks()
{
    Sheet sheet;
    sheet.candidates[0][0] = {1, 6};
    sheet.candidates[0][8] = {6};
    sheet.candidates[8][0] = {6};
    sheet.candidates[1][1] = {6, 9};
    sheet.commit(0, 0, 6);
    // Comparing the whole sheet as text also shows that no other cell changed, which checks on
    // single cells would not.
    QCOMPARE(sheet_text(sheet), QString("(0,0)=6 (0,8){6} (1,1){6,9} (8,0){6}"));
}

void TestSheet::erase_keeps_the_marks_underneath()
{
    Sheet sheet;
    // The number is set directly in the board, because commit would empty the marks and the test
    // needs both in one cell.
    sheet.board[4][4] = 2;
    sheet.candidates[4][4] = {1, 3};  // as a loaded file may have it
    sheet.erase(4, 4);
    QCOMPARE(sheet_text(sheet), QString("(4,4){1,3}"));
}

// The focus is one optional number. A different number replaces it, 4 then 7, and the same number
// again, 7 then 7, leaves it without a value rather than at 0.
void TestSheet::toggle_focus_sets_moves_and_clears()
{
    Sheet sheet;
    sheet.toggle_focus(4);
    QCOMPARE(sheet.focus_num, std::optional<int>(4));
    sheet.toggle_focus(7);
    QCOMPARE(sheet.focus_num, std::optional<int>(7));
    sheet.toggle_focus(7);
    QVERIFY(!sheet.focus_num);
}

void TestSheet::reset_empties_everything()
{
    Sheet sheet = sheet_from_text("(1,1)=1 (8,8)=9");
    sheet.candidates[2][2] = {4};
    // The focus is not part of the text that sheet_text gives, so it is set and checked apart from
    // the cells.
    sheet.focus_num = 3;
    sheet.reset();
    QCOMPARE(sheet_text(sheet), QString());
    QVERIFY(!sheet.focus_num);
}

// What each change of the sheet does to its colours. The start: cell (0,0)
// red with marks 1 and 4, mark 4 blue; cell (1,1) green with a 5.
void TestSheet::colours_kept_and_cleared_data()
{
    // A change is a list of steps parted by semicolons: a word, then its numbers. The colour text
    // writes (0,0)#1 for colour 1 on a cell and (0,0)4#2 for colour 2 on its mark 4. Cells are
    // counted from 0.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("colours");
    const QString start = "(0,0)#1 (0,0)4#2 (1,1)#3";
    QTest::newRow("nothing") << "" << start;
    QTest::newRow("another mark set") << "toggle 0 0 7" << start;
    QTest::newRow("an uncoloured mark taken off") << "toggle 0 0 1" << start;
    QTest::newRow("a coloured mark taken off takes its colour") << "toggle 0 0 4" << "(0,0)#1 (1,1)#3";
    // The colour goes when the mark goes, so the mark comes back plain. Without this row, a colour
    // that was merely hidden while its mark was off would go unnoticed.
    QTest::newRow("and set again, it has none") << "toggle 0 0 4; toggle 0 0 4" << "(0,0)#1 (1,1)#3";
    // commit empties the marks of (0,0), and the blue on mark 4 goes with them. The red belongs to
    // the cell and stays.
    QTest::newRow("a number written keeps the cell's, not the marks'") << "commit 0 0 9" << "(0,0)#1 (1,1)#3";
    QTest::newRow("a number erased keeps the cell's") << "erase 1 1" << start;
    // Colour 0 means no colour: it takes the blue off mark 4, while colour 5 simply takes the
    // place of the cell's 1.
    QTest::newRow("a colour replaced, and taken off") << "cell 0 0 5; mark 0 0 4 0" << "(0,0)#5 (1,1)#3";
    // Cell (0,0) holds marks 1 and 4 only, so colouring mark 2 changes nothing instead of leaving
    // a colour with no mark to show it.
    QTest::newRow("a mark that is not there takes none") << "mark 0 0 2 6" << start;
    // Mark 5 does exist in (1,1), but the number 5 covers it. Being in the set of marks is
    // therefore not enough to take a colour.
    QTest::newRow("a mark under a number takes none") << "mark 1 1 5 6" << start;
    QTest::newRow("the focus keeps them") << "focus 4" << start;
    QTest::newRow("a clear takes them all") << "reset" << "";
}

void TestSheet::colours_kept_and_cleared()
{
    QFETCH(QString, change);
    QFETCH(QString, colours);
    // Cell (1,1) gets both a number and a mark 5. Without the covered mark, the step that colours
    // it would only repeat the case of a mark that is not there.
    Sheet s = sheet_from_text("(1,1)=5 (0,0){1,4} (1,1){5}");
    s.colour_cell(0, 0, 1);
    s.colour_mark(0, 0, 4, 2);
    s.colour_cell(1, 1, 3);
    // Skipping empty parts lets the row with no change run no steps at all and compare the
    // starting colours as they are.
    for (const QString &step : change.split(';', Qt::SkipEmptyParts)) {
        // The trim matters because steps are parted by "; ". The space left in front would make
        // the first word empty and end the test as an unknown step.
        const QStringList w = step.trimmed().split(' ');
        // Reads the i-th word of the step as a number. Word 0 is the step's name, so its numbers
        // start at 1.
        const auto n = [&](int i) { return w[i].toInt(); };
        // A word that matches no branch fails the test at the end of the chain, so a mistyped step
        // cannot pass as one that changed nothing.
        if (w[0] == "toggle")
            s.toggle_mark(n(1), n(2), n(3));
        else if (w[0] == "commit")
            s.commit(n(1), n(2), n(3));
        else if (w[0] == "erase")
            s.erase(n(1), n(2));
        else if (w[0] == "cell")
            s.colour_cell(n(1), n(2), n(3));
        else if (w[0] == "mark")
            s.colour_mark(n(1), n(2), n(3), n(4));
        else if (w[0] == "focus")
            s.toggle_focus(n(1));
        else if (w[0] == "reset")
            s.reset();
        else
            QFAIL(qPrintable("unknown step " + step));
    }
    QCOMPARE(colours_text(s.colours), colours);
}

// A colour is kept, undone and redone with its cell, like its number.
void TestSheet::a_colour_is_a_change_of_its_cell()
{
    // The change is built from two whole sheets, before and after, and then played on a third.
    // That way the test sees what the change itself carries, not what the colour calls did to
    // their own sheet.
    Sheet before = sheet_from_text("(0,0){1,4}");
    Sheet after = before;
    after.colour_cell(0, 0, 2);
    after.colour_mark(0, 0, 4, 7);
    const SheetChange change = SheetChange::between(before, after);
    // Two colours were set, one on the cell and one on its mark 4, but both lie in (0,0), so the
    // change holds one entry.
    QCOMPARE(change.cells.size(), size_t(1));
    // Only colours differ between the two sheets, and the change must be able to tell that apart
    // from a move.
    QVERIFY(!change.moves_numbers_or_focus());
    Sheet s = before;
    change.apply(s);
    QCOMPARE(colours_text(s.colours), QString("(0,0)#2 (0,0)4#7"));
    // Reverting on the sheet that has just had the change applied must bring back its state from
    // before, which had no colours.
    change.revert(s);
    QVERIFY(s.colours.empty());
}

// The colour names come after what the cell shows, the cell's first, then
// each coloured mark's in order; a number's cell says only its own.
void TestSheet::colours_in_words()
{
    // The mark 2 under the 5 must stay out of the words: a filled cell is named by its number
    // only.
    Sheet s = sheet_from_text("(0,0)=5 (0,0){2} (1,1){1,4,9}");
    s.colour_cell(0, 0, 1);
    QCOMPARE(QString::fromStdString(cell_name(s, 0, 0)), QString("5、赤"));
    s.colour_mark(1, 1, 4, 2);
    QCOMPARE(QString::fromStdString(cell_name(s, 1, 1)), QString("候補 1 4 9、4は青"));
    // Mark 9 is coloured before the cell itself, yet the words below put the cell's red first. The
    // order spoken does not follow the order in which colours were set.
    s.colour_mark(1, 1, 9, 3);
    s.colour_cell(1, 1, 1);
    // The last argument marks the cell as one to check, and its words come after all the colours.
    QCOMPARE(QString::fromStdString(cell_name(s, 1, 1, true)), QString("候補 1 4 9、赤、4は青、9は緑、要確認"));
    // Colours belong to the name only. The description still gives just the place, counted from 1,
    // so (1,1) is row 2, column 2.
    QCOMPARE(QString::fromStdString(cell_description(s, 1, 1)), QString("2行2列"));
}

// A cell is 72 units wide and a slot 24, with slots numbered from 1 along the rows. The slot is 3
// times its row plus its column plus 1, both taken inside the cell. The edges are tested from both
// sides, 23|24 and 47|48.
void TestSheet::hit_candidate_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("slot");
    QTest::newRow("top left") << 0 << 0 << 1;
    QTest::newRow("top right") << 71 << 0 << 3;
    QTest::newRow("bottom left") << 0 << 71 << 7;
    QTest::newRow("bottom right") << 71 << 71 << 9;
    QTest::newRow("last pixel of slot 1") << 23 << 23 << 1;
    QTest::newRow("first pixel of slot 5") << 24 << 24 << 5;
    QTest::newRow("last pixel of slot 5") << 47 << 47 << 5;
    QTest::newRow("first pixel of slot 9") << 48 << 48 << 9;
    // x is 102, or 30 into the second column, and y is 194, or 50 into the third row. Slot column
    // 30 / 24 = 1 and slot row 50 / 24 = 2 give 2 * 3 + 1 + 1 = 8.
    QTest::newRow("other cell") << 72 + 30 << 144 + 50 << 8;
    QTest::newRow("last cell") << 647 << 647 << 9;
}

void TestSheet::hit_candidate()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, slot);
    // The namespace is spelled out because this test has the same name as the function it tests,
    // and inside the class the member would be found first.
    QCOMPARE(quendle::hit_candidate(x, y), slot);
    // Where mark n is drawn, a press selects n.
    const auto cell = cell_at(x, y);
    QVERIFY(cell);
    // The trip back: the centre of the slot, found from cell and number, must lead to that same
    // slot and cell again. This holds drawing and pressing to one layout.
    const Point centre = slot_centre(cell->row, cell->col, slot);
    QCOMPARE(quendle::hit_candidate(centre.x, centre.y), slot);
    QCOMPARE(cell_at(centre.x, centre.y), cell);
}

// The board is 9 * 72 = 648 units each way, so 647 is the last position on it and 648 the first
// one off.
void TestSheet::cell_at_floors_off_the_board_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("on_board");
    QTest::newRow("origin") << 0 << 0 << true;
    QTest::newRow("last pixel") << 647 << 647 << true;
    QTest::newRow("x = -1") << -1 << 10 << false;
    QTest::newRow("y = -1") << 10 << -1 << false;
    QTest::newRow("x = 648") << 648 << 10 << false;
    QTest::newRow("y = 648") << 10 << 648 << false;
    QTest::newRow("far left") << -200 << 10 << false;
}

void TestSheet::cell_at_floors_off_the_board()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, on_board);
    QCOMPARE(cell_at(x, y).has_value(), on_board);
    // Plain integer division in C++ rounds towards zero and would put -1 in cell 0, on the board.
    // Rounding down gives cell -1, and the remainder is then 71, within 0 to 71.
    QCOMPARE(floor_div(-1, CELL_SIZE), -1);
    QCOMPARE(floor_mod(-1, CELL_SIZE), 71);
}

// Points are in units of 72 to a cell. (240,168) is 24 into column 3 and 24 into row 2, so it
// falls on slot 5 of cell (2,3).
void TestSheet::presses_data()
{
    // Each step: "p x y" a press, "d x y" the second press of a double click.
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("refreshes");  // n none, r redraw, f finish_move

    QTest::newRow("press toggles a mark on") << "" << "p 40 40" << "(0,0){5}" << "r";
    QTest::newRow("second press toggles it off") << "" << "p 40 40;p 40 40" << "" << "rr";
    // A double click arrives as a press and then a second press. The press has already set mark 5
    // when the second one writes the number, so the refreshes are a redraw and then a finished
    // move.
    QTest::newRow("double click on an empty slot")
        << "" << "p 240 168;d 240 168" << "(2,3)=5" << "rf";
    // The presses set the mark, take it off and set it again before the double click writes the
    // number.
    QTest::newRow("double click where the mark was set")
        << "" << "p 240 168;p 240 168;p 240 168;d 240 168" << "(2,3)=5" << "rrrf";
    // (220,150) is 4 and 6 into the cell, slot 1, so marks 1 and 5 are both there before the
    // number empties them.
    QTest::newRow("double click clears the other marks too")
        << "" << "p 220 150;p 240 168;d 240 168" << "(2,3)=5" << "rrf";
    // The first press erases the 5 and the second then finds an empty cell and writes the 9 of
    // slot 9. Each counts as a finished move, hence "ff".
    QTest::newRow("double click on a filled cell replaces its number")
        << "(2,3)=5" << "p 280 210;d 280 210" << "(2,3)=9" << "ff";
    // The point is in slot 1 while the number is 5: on a filled cell the slot makes no difference
    // to a press.
    QTest::newRow("press on a filled cell erases it anywhere")
        << "(2,3)=5" << "p 217 145" << "" << "f";
    // The second press of a double click leaves a filled cell alone. If it erased or replaced
    // here, a number could change without the first press that normally clears the cell.
    QTest::newRow("second press alone on a filled cell does nothing")
        << "(2,3)=5" << "d 240 168" << "(2,3)=5" << "n";
    QTest::newRow("off the board")
        << "(0,0)=1" << "p -1 10;d -1 10;p 10 -1;p 648 10;d 10 648;p 700 700" << "(0,0)=1" << "nnnnnn";
    QTest::newRow("clashes are accepted")
        << "(0,0)=1" << "p 82 10;d 82 10" << "(0,0)=1 (0,1)=1" << "rf";
}

// Each step's refresh is noted as one letter, so a row checks both the final sheet and what each
// press asked of the caller. A right sheet with a missing redraw would still fail.
void TestSheet::presses()
{
    QFETCH(QString, start);
    QFETCH(QString, steps);
    QFETCH(QString, result);
    QFETCH(QString, refreshes);

    Sheet sheet = sheet_from_text(start);
    QString seen;
    for (const QString &step : steps.split(';')) {
        const QStringList words = step.split(' ');
        const int x = words[1].toInt();
        const int y = words[2].toInt();
        const Refresh refresh = words[0] == "p" ? press_at(sheet, x, y) : double_press_at(sheet, x, y);
        seen += refresh == Refresh::None ? 'n' : refresh == Refresh::Redraw ? 'r' : 'f';
    }
    QCOMPARE(sheet_text(sheet), result);
    QCOMPARE(seen, refreshes);
}

void TestSheet::keys_data()
{
    // Keys from the centre cell: L R U D arrows, H and E Home and End, "^"
    // before a key holds Ctrl, 1 to 9 digits, x an erase (Delete, Backspace, 0).
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("cursor");     // row and column afterwards
    QTest::addColumn<QString>("refreshes");  // n none, r redraw, f finish_move

    // From (4,4): left to column 3, up twice to row 2, right three times to column 6, down to row
    // 3. Moving the cursor asks for no refresh.
    QTest::newRow("arrows") << "" << "L U U R R R D" << "" << "3,6" << "nnnnnnn";
    // Four steps are enough to reach each edge from the centre. The extra ones show that the
    // cursor stays there and does not wrap round.
    QTest::newRow("arrows stop at the edges")
        << "" << "L L L L L L L U U U U U U" << "" << "0,0" << "nnnnnnnnnnnnn";
    QTest::newRow("right and down edges") << "" << "R R R R R D D D D D" << "" << "8,8" << "nnnnnnnnnn";
    QTest::newRow("Ctrl with an arrow moves one cell too") << "" << "^L ^D" << "" << "5,3" << "nn";
    // Up goes to row 3, and Home and End then change only the column, first to 0 and then to 8.
    QTest::newRow("Home and End stay in the row") << "" << "U H E" << "" << "3,8" << "nnn";
    QTest::newRow("Ctrl+Home and Ctrl+End") << "" << "^H ^E ^H" << "" << "0,0" << "nnn";
    QTest::newRow("digit toggles a mark in an empty cell") << "" << "3 7 3" << "(4,4){7}" << "4,4" << "rrr";
    QTest::newRow("digit on a number does nothing") << "(4,4)=5" << "3" << "(4,4)=5" << "4,4" << "n";
    QTest::newRow("Ctrl+digit writes the number and empties the marks")
        << "(4,4){1,2} (4,5){7}" << "^7" << "(4,4)=7 (4,5){7}" << "4,4" << "f";
    QTest::newRow("Ctrl+digit replaces a number") << "(4,4)=5" << "^9" << "(4,4)=9" << "4,4" << "f";
    // Erase takes off the number only, so the marks that lay under it are the cell's content
    // again. This is why the result shows {1,2} and not an empty cell.
    QTest::newRow("erase lets the marks show again")
        << "(4,4)=5 (4,4){1,2}" << "x" << "(4,4){1,2}" << "4,4" << "f";
    QTest::newRow("erase in an empty cell does nothing") << "(4,4){1}" << "x" << "(4,4){1}" << "4,4" << "n";
    // Writing does not move the cursor, so 2 and 5 become marks in the same cell (0,1). In the
    // last cell, 9 is written and erased, and the cell is then empty enough for 4 to be a mark.
    QTest::newRow("a walk writing as it goes")
        << "" << "^H ^1 R 2 5 ^E ^9 x 4" << "(0,0)=1 (0,1){2,5} (8,8){4}" << "8,8" << "nfnrrnffr";
}

void TestSheet::keys()
{
    QFETCH(QString, start);
    QFETCH(QString, keys);
    QFETCH(QString, result);
    QFETCH(QString, cursor);
    QFETCH(QString, refreshes);

    using Name = BoardKey::Name;
    // One letter for each key that is not a digit. Digits are told apart by their character and
    // need no entry here.
    const QMap<QChar, Name> names = {{'L', Name::Left}, {'R', Name::Right}, {'U', Name::Up}, {'D', Name::Down},
                                     {'H', Name::Home}, {'E', Name::End}, {'x', Name::Erase}};
    Sheet sheet = sheet_from_text(start);
    Cell at = CURSOR_START;
    QString seen;
    // The key is a copy, because the Ctrl sign is cut off it below while the list is being walked.
    for (QString key : keys.split(' ')) {
        const bool ctrl = key.startsWith('^');
        key.remove('^');
        // The sign has to be gone by now: the first character decides between digit and named key,
        // and the whole of what is left is read as the number.
        const BoardKey pressed = key[0].isDigit() ? BoardKey{Name::Digit, key.toInt(), ctrl}
                                                  : BoardKey{names.value(key[0]), 0, ctrl};
        const KeyResult r = press_key(sheet, at, pressed);
        // press_key changes the sheet in place but hands the cursor back, so it must be carried
        // over to the next key. Otherwise each key would start from the centre again.
        at = r.cursor;
        seen += r.refresh == Refresh::None ? 'n' : r.refresh == Refresh::Redraw ? 'r' : 'f';
    }
    QCOMPARE(sheet_text(sheet), result);
    QCOMPARE(QString("%1,%2").arg(at.row).arg(at.col), cursor);
    QCOMPARE(seen, refreshes);
}

// Rows and columns go in counted from 0 and come out in the words counted from 1. The name tells
// what the cell holds and whether to check it; the description tells where it is and whether the
// focus number is blocked there.
void TestSheet::cell_words_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<int>("focus");  // 0 for none
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("doubtful");  // a picture's reading left it to check

    QTest::newRow("empty") << "" << 0 << 0 << 0 << "空き" << "1行1列" << false;
    QTest::newRow("marks ascending") << "(2,4){9,1,4}" << 0 << 2 << 4 << "候補 1 4 9" << "3行5列" << false;
    QTest::newRow("one mark") << "(8,8){6}" << 0 << 8 << 8 << "候補 6" << "9行9列" << false;
    QTest::newRow("a number over marks") << "(4,4)=5 (4,4){1,2}" << 0 << 4 << 4 << "5" << "5行5列" << false;
    // The 5 at (2,0) is in the same row as (2,4), so the description adds that a 5 cannot go
    // there.
    QTest::newRow("the focus cannot go there") << "(2,0)=5" << 5 << 2 << 4 << "空き" << "3行5列、5は置けない" << false;
    // The focus is 7 and no 7 is on the board. The cell is blocked because it is filled, the same
    // rule as in cannot_place.
    QTest::newRow("a number cell is blocked for the focus") << "(2,0)=5" << 7 << 2 << 0 << "5" << "3行1列、7は置けない" << false;
    QTest::newRow("the focus can go there") << "(2,0)=5" << 5 << 4 << 4 << "空き" << "5行5列" << false;
    QTest::newRow("a number to check") << "(4,4)=5" << 0 << 4 << 4 << "5、要確認" << "5行5列" << true;
    // An empty board blocks no 3, so the description stays at the place alone although a focus is
    // set.
    QTest::newRow("an empty cell to check") << "" << 3 << 0 << 0 << "空き、要確認" << "1行1列" << true;
    QTest::newRow("marks to check, and the focus")
        << "(2,4){9,1} (2,0)=5" << 5 << 2 << 4 << "候補 1 9、要確認" << "3行5列、5は置けない" << true;
}

void TestSheet::cell_words()
{
    QFETCH(QString, sheet);
    QFETCH(int, focus);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(bool, doubtful);

    Sheet s = sheet_from_text(sheet);
    // With 0 the focus is left without a value. Storing 0 itself would be a focus on a number that
    // does not exist.
    if (focus)
        s.focus_num = focus;
    QCOMPARE(QString::fromStdString(cell_name(s, row, col, doubtful)), name);
    QCOMPARE(QString::fromStdString(cell_description(s, row, col)), description);
}

// The cell is a ninth of the shorter side, rounded down to a multiple of 3 so that its three slots
// are whole pixels, and at least 36. For 647 by 700 that is 71, then 69.
void TestSheet::cell_size_to_fit_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("cell");

    QTest::newRow("the natural board") << 648 << 648 << 72;
    QTest::newRow("one pixel short") << 647 << 700 << 69;
    QTest::newRow("the narrower side counts") << 2000 << 972 << 108;
    QTest::newRow("down to a multiple of 3") << 1000 << 1000 << 111;
    // 50 / 9 gives 5, and the lower limit lifts it to 36. The board is then larger than the space
    // it was given.
    QTest::newRow("never below 36") << 100 << 50 << 36;
    QTest::newRow("no upper limit") << 4000 << 4000 << 444;
}

void TestSheet::cell_size_to_fit()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, cell);
    QCOMPARE(cell_pixels_to_fit(width, height), cell);
}

void TestSheet::pixels_to_slots_data()
{
    // A pixel of the board at a cell size, and the cell and mark slot it
    // must give: slots are cell / 3 pixels, the first pixel of a slot is its
    // own and the pixel before it is the previous slot's.
    QTest::addColumn<int>("cell_pixels");
    // Slot 0 stands for a point off the board. For those rows the test stops before it compares
    // row and column.
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("slot");

    QTest::newRow("72: slot centre") << 72 << 36 << 36 << 0 << 0 << 5;
    QTest::newRow("72: last pixel of slot 1") << 72 << 23 << 23 << 0 << 0 << 1;
    QTest::newRow("72: first pixel of slot 5") << 72 << 24 << 24 << 0 << 0 << 5;
    QTest::newRow("72: last pixel of the board") << 72 << 647 << 647 << 8 << 8 << 9;
    QTest::newRow("36: slot 9 of the first cell") << 36 << 35 << 35 << 0 << 0 << 9;
    QTest::newRow("36: cell edge") << 36 << 36 << 0 << 0 << 1 << 1;
    QTest::newRow("36: slot edge 11|12") << 36 << 11 << 12 << 0 << 0 << 4;
    QTest::newRow("36: last pixel of the board") << 36 << 323 << 323 << 8 << 8 << 9;
    // The point is 40 and 24 pixels into the cell, with slots of 16. Slot column 2 and slot row 1
    // give 1 * 3 + 2 + 1 = 6.
    QTest::newRow("48: slot centre of 6 in (2,3)") << 48 << 3 * 48 + 40 << 2 * 48 + 24 << 2 << 3 << 6;
    QTest::newRow("48: slot edges 15|16 and 31|32") << 48 << 15 << 32 << 0 << 0 << 7;
    QTest::newRow("69: slot edges 22|23") << 69 << 22 << 23 << 0 << 0 << 4;
    QTest::newRow("69: slot edges 45|46") << 69 << 46 << 45 << 0 << 0 << 6;
    // One pixel apart across a cell edge: x = 68 is the last of column 0, in slot column 2, while
    // y = 69 is the first of row 1, in slot row 0. That makes slot 3.
    QTest::newRow("69: cell edge 68|69") << 69 << 68 << 69 << 1 << 0 << 3;
    QTest::newRow("69: last pixel of the board") << 69 << 620 << 620 << 8 << 8 << 9;
    QTest::newRow("108: slot centre of 8 in (8,8)") << 108 << 8 * 108 + 54 << 8 * 108 + 90 << 8 << 8 << 8;
    QTest::newRow("108: slot edge 35|36") << 108 << 35 << 36 << 0 << 0 << 4;
    // y = 47 is 23.5 units here and must stay in the first slot row. Rounding it up to 24 would
    // give slot 6 instead of 3.
    QTest::newRow("144: slot edges 47|48 and 95|96") << 144 << 96 << 47 << 0 << 0 << 3;
    QTest::newRow("144: last pixel of the board") << 144 << 1295 << 1295 << 8 << 8 << 9;
    QTest::newRow("144: first pixel past the board") << 144 << 1296 << 10 << 0 << 9 << 0;
    // At this size -1 is half a unit left of the board. It must not be cut to 0, which would be a
    // press on the first column.
    QTest::newRow("144: left of the board") << 144 << -1 << 10 << 0 << -1 << 0;
}

void TestSheet::pixels_to_slots()
{
    QFETCH(int, cell_pixels);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(int, slot);

    // Pixels are turned into units first, and the same cell_at and hit_candidate then serve at any
    // cell size. Only the scale knows about pixels.
    const BoardScale scale{cell_pixels};
    const int ux = scale.units(x);
    const int uy = scale.units(y);
    const auto cell = cell_at(ux, uy);
    if (slot == 0) {  // off the board
        QVERIFY(!cell);
        return;
    }
    // The cell is optional, and this check ends the test before the lines below read from it.
    QVERIFY(cell);
    QCOMPARE(cell->row, row);
    QCOMPARE(cell->col, col);
    QCOMPARE(quendle::hit_candidate(ux, uy), slot);
    // And the slot's drawn square, in pixels, holds the pixel.
    const Point corner = cell_corner(row, col);
    // Slot minus 1 splits into column (% 3) and row (/ 3). For slot 6 of (2,3) at 48, x is 216 + 2
    // * 24 = 264 units, or pixel 176, and the point at 184 lies within 176 to 191.
    const int slot_x = scale.whole_pixels(corner.x + (slot - 1) % 3 * SLOT_SIZE);
    const int slot_y = scale.whole_pixels(corner.y + (slot - 1) / 3 * SLOT_SIZE);
    QVERIFY(x >= slot_x && x < slot_x + cell_pixels / 3);
    QVERIFY(y >= slot_y && y < slot_y + cell_pixels / 3);
}

void TestSheet::scaled_widths_and_fonts()
{
    // At 72 a unit is a pixel: everything as it always was.
    const BoardScale natural;
    QCOMPARE(natural.width(5), 5);
    QCOMPARE(natural.width(1), 1);
    QCOMPARE(natural.points(42), 42.0);
    QCOMPARE(natural.pixels(12), 12.0);
    // Smaller, the thin lines stay a pixel wide; larger, all grow.
    const BoardScale small{36};
    // Half a unit would round away or blur, so a line is held at one pixel at least.
    QCOMPARE(small.width(1), 1);
    // 5 units at half size are 2.5 and come out as 3: widths are whole pixels, while the font
    // sizes below stay exact.
    QCOMPARE(small.width(5), 3);
    QCOMPARE(small.points(12), 6.0);
    // 216 is three times 72, so the factor here is 3 throughout.
    const BoardScale large{216};
    QCOMPARE(large.width(1), 3);
    QCOMPARE(large.width(5), 15);
    QCOMPARE(large.points(42), 126.0);
    QCOMPARE(large.pixels(12), 36.0);
}

QTEST_APPLESS_MAIN(TestSheet)
#include "test_sheet.moc"
