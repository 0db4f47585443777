// SPDX-License-Identifier: GPL-3.0-or-later
// The pencilmark grid: written from a sheet, read back, and read in the
// layouts that other programs and forums use.
#include "text/pencilmark_grid.h"
#include "text/puzzle_text.h"
#include "sheet_text.h"

#include <QtTest>

using namespace quendle;

// Pins down the pencilmark grid from both sides: the exact text the writer produces, and which
// texts the reader takes or refuses. Expected positions are built without the reader, from short
// sheet notation or a table of entries, so a fault in reading can't hide in the expectation.
// Positions are compared through their text form, which makes a mismatch readable in the test log.
// Table-driven checks fetch their rows from the slot of the same name ending in _data, and
// registering SheetGrids as a metatype lets whole positions travel in such a table.
Q_DECLARE_METATYPE(quendle::SheetGrids)

namespace {

// The grid from the README, as solvers pass it around: every column padded
// to the widest entry on the whole board.
const char *const FORUM_GRID = R"(.------------------.------------------.------------------.
| 19    7     169  | 2     156   3    | 459   8     49   |
| 3     4     5    | 7     9     8    | 1     2     6    |
| 2     169   8    | 16    4     156  | 3579  35    379  |
:------------------+------------------+------------------:
| 4     136   1367 | 5     1367  9    | 8     36    2    |
| 17    5     12367| 8     12367 4    | 367   9     37   |
| 8     369   23679| 36    2367  26   | 34567 3456  1    |
:------------------+------------------+------------------:
| 1579  139   13479| 13469 12356 1256 | 23469 346   8    |
| 159   8     1349 | 13469 12356 1256 | 23469 7     349  |
| 6     2     349  | 349   8     7    | 349   1     5    |
'------------------'------------------'------------------'
)";

// The same position, one row of entries a line.
const char *const FORUM_ENTRIES[] = {
    "19 7 169 2 156 3 459 8 49",
    "3 4 5 7 9 8 1 2 6",
    "2 169 8 16 4 156 3579 35 379",
    "4 136 1367 5 1367 9 8 36 2",
    "17 5 12367 8 12367 4 367 9 37",
    "8 369 23679 36 2367 26 34567 3456 1",
    "1579 139 13479 13469 12356 1256 23469 346 8",
    "159 8 1349 13469 12356 1256 23469 7 349",
    "6 2 349 349 8 7 349 1 5",
};

// Builds the expected position straight from the entries: one character becomes a number, anything
// longer a set of marks. In row 0, "19" gives {1,9} at (0,0) and "7" gives the number 7 at (0,1).
// A lone mark can therefore never come out of this table.
SheetGrids forum_position()
{
    SheetGrids grids;
    for (int r = 0; r < SIZE; ++r) {
        const QStringList entries = QString(FORUM_ENTRIES[r]).split(' ');
        for (int c = 0; c < SIZE; ++c) {
            if (entries[c].size() == 1)
                grids.board[r][c] = entries[c].toInt();
            else
                for (QChar d : entries[c])
                    grids.candidates[r][c].insert(d.digitValue());
        }
    }
    return grids;
}

QString text_of(const SheetGrids &grids)
{
    return sheet_text(grids.board, grids.candidates);
}

SheetGrids grids_of(const Sheet &sheet)
{
    return {sheet.board, sheet.candidates};
}

}  // namespace

// Qt Test finds the checks through these private slots, so a new check has to be declared here to
// run, and a data slot must keep its check's name plus _data.
class TestPencilmarkGrid : public QObject {
    Q_OBJECT
private slots:
    void written_as_the_layout_shows();
    void round_trip_data();
    void round_trip();
    void a_lone_mark_is_written_in_braces();
    void grids_that_circulate_data();
    void grids_that_circulate();
    void refused_data();
    void refused();
    void a_puzzle_line_is_not_taken_for_a_grid();
};

// The frame's length follows from the widths. The first box has columns of 1, 3 and 1 characters,
// plus a leading space and two separators, which makes 8 dashes; the middle one, with 9, 1 and 1,
// makes 14. The braces of {4} count towards its width.
void TestPencilmarkGrid::written_as_the_layout_shows()
{
    // Each column as wide as its own longest entry, the frame around boxes.
    Sheet sheet = sheet_from_text("(0,0)=5 (4,4)=7 (8,8)=9 (0,1){1,2,3} (1,1){4} (3,3){1,2,3,4,5,6,7,8,9}");
    // Each entry is padded to its column's width and followed by a space;
    // the last of a box meets the frame instead, as in the forum's grids.
    const std::string expected =
        ".--------.--------------.------.\n"
        "| 5 123 .| .         . .| . . .|\n"
        "| . {4} .| .         . .| . . .|\n"
        "| . .   .| .         . .| . . .|\n"
        ":--------+--------------+------:\n"
        "| . .   .| 123456789 . .| . . .|\n"
        "| . .   .| .         7 .| . . .|\n"
        "| . .   .| .         . .| . . .|\n"
        ":--------+--------------+------:\n"
        "| . .   .| .         . .| . . .|\n"
        "| . .   .| .         . .| . . .|\n"
        "| . .   .| .         . .| . . 9|\n"
        "'--------'--------------'------'\n";
    QCOMPARE(QString::fromStdString(pencilmark_grid(sheet.board, sheet.candidates)), QString::fromStdString(expected));
}

void TestPencilmarkGrid::round_trip_data()
{
    QTest::addColumn<SheetGrids>("grids");

    QTest::newRow("empty") << SheetGrids{};
    SheetGrids full;
    const std::string solved = "123456789456789123789123456214365897365897214897214365531642978642978531978531642";
    full.board = read_puzzle(solved);
    QTest::newRow("full") << full;
    SheetGrids all_marks;
    for (auto &row : all_marks.candidates)
        for (auto &marks : row)
            marks = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // The widest board there can be without braces: nine characters in each column.
    QTest::newRow("all nine marks in every cell") << all_marks;
    QTest::newRow("a forum position") << forum_position();
    SheetGrids mixed = forum_position();
    mixed.board[0][0] = 0;
    // (0,0) held {1,9} and (8,8) the number 5. Clearing the first leaves neither number nor marks,
    // and the second changes from a number to marks, so its number must go back to 0.
    mixed.candidates[0][0].clear();  // an empty cell without marks among marked ones
    mixed.candidates[8][8] = {2, 8};
    mixed.board[8][8] = 0;
    QTest::newRow("empty cells, numbers and marks") << mixed;
}

void TestPencilmarkGrid::round_trip()
{
    QFETCH(SheetGrids, grids);
    const std::string grid = pencilmark_grid(grids.board, grids.candidates);
    QCOMPARE(text_of(read_pencilmark_grid(grid)), text_of(grids));
}

// A lone mark is written in braces, so that it reads back as a mark; a
// lone digit, as grids write a cell with one candidate left, is a number.
void TestPencilmarkGrid::a_lone_mark_is_written_in_braces()
{
    const Sheet sheet = sheet_from_text("(0,0)=6 (2,3){6} (4,4){1,9}");
    const std::string grid = pencilmark_grid(sheet.board, sheet.candidates);
    // Column 0 is one character wide and column 3 is three, because of the braces, so neither
    // entry gets padding that would upset these searches.
    QVERIFY2(grid.find("| 6 ") != std::string::npos && grid.find(" {6} ") != std::string::npos, grid.c_str());
    QCOMPARE(text_of(read_pencilmark_grid(grid)), QString("(0,0)=6 (2,3){6} (4,4){1,9}"));
    // Three entries and 78 dots make 81 cells. The empty braces take up a cell without marking it,
    // which is why the bare 3 lands at (0,2) and not (0,1).
    QCOMPARE(text_of(read_pencilmark_grid("{3} {} 3 " + QString(". ").repeated(78).toStdString())),
             QString("(0,2)=3 (0,0){3}"));
}

void TestPencilmarkGrid::grids_that_circulate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    const QString forum = text_of(forum_position());
    QTest::newRow("dots, colons and quotes") << QString(FORUM_GRID) << forum;

    QString plus_minus;
    QString bare;
    QString uneven;
    // Three layouts are made from one table, so they must all read to the same position.
    for (int r = 0; r < SIZE; ++r) {
        if (r % 3 == 0)
            plus_minus += "+-----------------+-----------------+-----------------+\r\n";
        const QStringList e = QString(FORUM_ENTRIES[r]).split(' ');
        plus_minus += "| " + e.mid(0, 3).join("  ") + " | " + e.mid(3, 3).join("  ") + " | " + e.mid(6, 3).join("  ")
                      + " |\r\n";
        bare += e.join('\t') + "\n";
        // Widths grow from 1 to 9 along the row, but leftJustified doesn't cut longer text, so
        // "19" in column 0 sticks out. The bar also touches the entry after it, as in "|19".
        for (int c = 0; c < SIZE; ++c)
            uneven += (c % 3 == 0 ? " |" : " ") + e[c].leftJustified(c + 1, ' ');
        uneven += "|\n";
        if (r == 2 || r == 5)
            uneven += "---+---+---\n";
    }
    plus_minus += "+-----------------+-----------------+-----------------+\r\n";
    QTest::newRow("+ and - only, Windows line ends") << plus_minus << forum;
    QTest::newRow("no frame, tabs") << bare << forum;
    QTest::newRow("columns of uneven width") << uneven << forum;
    QTest::newRow("zeros for empty cells, no-break spaces")
        << QString("0\u00A0").repeated(80) + "5" << "(8,8)=5";
    // The bars must separate without counting as entries: 12 and 80 dots fill the board exactly.
    QTest::newRow("frame glued to an entry") << "|12|" + QString(". ").repeated(80) << "(0,0){1,2}";
}

void TestPencilmarkGrid::grids_that_circulate()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text_of(read_pencilmark_grid(text.toStdString())), expected);
}

void TestPencilmarkGrid::refused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");

    // Each dot takes two characters with its space, so left(158) below keeps 79 cells and left(40)
    // keeps 20. Most of the bad entries are thus set among exactly 80 good ones, and the count
    // can't be the reason for the refusal.
    const QString dots = QString(". ").repeated(80);
    QTest::newRow("80 entries") << dots << "81 ではなく 80";
    QTest::newRow("82 entries") << dots + "1 2" << "81 ではなく 82";
    QTest::newRow("nothing") << QString() << "81 ではなく 0";
    QTest::newRow("a repeated digit") << "12 1223 " + dots.left(158) << "「1223」 には同じ数字が 2 回あります（1 行 2 列）";
    QTest::newRow("a letter") << "1a9 " + dots << "「1a9」 は 1 から 9 の数字だけの項目ではありません（1 行 1 列）";
    // Twenty cells come first, so the bad entry is the 21st: row 3, column 3, counted from 1. It
    // also repeats the digit 1, so this row requires the length to be reported rather than the
    // repetition.
    QTest::newRow("ten digits") << dots.left(40) + "1234567891 " + dots.left(120)
                                << "「1234567891」 は 9 桁を超えています（3 行 3 列）";
    QTest::newRow("a zero among marks") << "10 " + dots << "「10」";
    QTest::newRow("two dots") << ".. " + dots << "「..」";
    QTest::newRow("full-width digits") << "１２ " + dots << "「１２」";
    QTest::newRow("a control character") << "1\a2 " + dots << "制御文字";
}

void TestPencilmarkGrid::refused()
{
    QFETCH(QString, text);
    QFETCH(QString, reason);
    try {
        read_pencilmark_grid(text.toStdString());
        // Reached only if the reader threw nothing. An exception of another type isn't caught here
        // and fails the test as well.
        QFAIL("the text was taken");
    } catch (const PuzzleTextError &e) {
        // The row's reason need only occur somewhere in the message, so the wording around it is
        // free to change.
        QVERIFY2(QString::fromUtf8(e.what()).contains(reason), e.what());
    }
}

// 81 characters in one run are one entry of a grid, not 81 cells.
void TestPencilmarkGrid::a_puzzle_line_is_not_taken_for_a_grid()
{
    const std::string line(81, '.');
    // With no white space or frame to split it, the run can't be cut into cells, and the reader
    // must throw rather than return an empty board.
    QVERIFY_THROWS_EXCEPTION(PuzzleTextError, read_pencilmark_grid(line));
}

// Runs the checks without creating an application object. The moc output is included after it
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_APPLESS_MAIN(TestPencilmarkGrid)
#include "test_pencilmark_grid.moc"
