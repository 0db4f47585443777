// SPDX-License-Identifier: GPL-3.0-or-later
// The .sudoku file: the exact bytes written, and what the reader takes or
// refuses.
#include "files/sheet_file.h"
#include "sheet_text.h"

#include <QtTest>

using namespace quendle;

namespace {

// Gives the one-line form that the expected texts are written in: "(0,0)=4 (0,0){1,2}" is the
// number 4 with the marks 1 and 2 in the same cell, rows and columns counted from 0, and an empty
// sheet gives "". Only the numbers and marks go in, so a test of colours has to compare those by
// itself.
QString grids_text(const SheetGrids &grids)
{
    return sheet_text(grids.board, grids.candidates);
}

// A valid file's text with one member replaced.
QByteArray file_with(const QByteArray &board, const QByteArray &cand)
{
    QByteArray text = "{";
    // A null array leaves its member out altogether, which is how the rows "no board" and "no
    // cand" are made. The values go in as raw JSON, unchecked, so a caller can pass a broken one.
    if (!board.isNull())
        text += "\"board\": " + board;
    // The separator stands only between two members, so that a text with one of them is still
    // valid JSON and is refused for the missing member, not for its syntax.
    if (!board.isNull() && !cand.isNull())
        text += ", ";
    if (!cand.isNull())
        text += "\"cand\": " + cand;
    return text + "}";
}

// Repeats one row, so a bad row given here is bad in all nine places; a count other than 9 makes a
// grid of the wrong height. The ", " must stay as the writer has it, since fresh_sheet_bytes
// compares byte for byte.
QByteArray rows(const QByteArray &row, int count = 9)
{
    QByteArrayList list;
    for (int i = 0; i < count; ++i)
        list << row;
    return "[" + list.join(", ") + "]";
}

const QByteArray ZERO_ROW = "[0, 0, 0, 0, 0, 0, 0, 0, 0]";
const QByteArray EMPTY_ROW = "[[], [], [], [], [], [], [], [], []]";
// Built from the rows above while the program starts. Constants in one source file are initialised
// in the order they are defined, so ZERO_ROW and EMPTY_ROW have to come before these two.
const QByteArray BOARD = rows(ZERO_ROW);
const QByteArray CAND = rows(EMPTY_ROW);

}  // namespace

// Qt Test runs each private slot as a test, except those ending in _data: such a slot fills a
// table first, and the slot of the same name then runs once for each row, fetching the columns by
// name. A column renamed in one must be renamed in the other.
class TestSheetFile : public QObject {
    Q_OBJECT
private slots:
    void fresh_sheet_bytes();
    void filled_sheet_bytes();
    void round_trip();
    void accepted_data();
    void accepted();
    void rejected_data();
    void rejected();
    void colours_bytes_and_round_trip();
    void colours_dropped_data();
    void colours_dropped();
};

void TestSheetFile::fresh_sheet_bytes()
{
    const std::string text = write_sheet(Board{}, Candidates{});
    QCOMPARE(QByteArray::fromStdString(text), file_with(BOARD, CAND));
    QVERIFY(!text.ends_with('\n'));
}

void TestSheetFile::filled_sheet_bytes()
{
    Board board{};
    Candidates candidates{};
    board[0][0] = 5;
    board[8][8] = 9;
    // Given out of order on purpose: the bytes expected below have [1, 4, 9], so marks are written
    // in ascending order.
    candidates[0][1] = {9, 1, 4};
    candidates[8][7] = {2};
    // Seven untouched rows between the changed first and last make up the nine.
    const QByteArray expected =
        "{\"board\": [[5, 0, 0, 0, 0, 0, 0, 0, 0], " + QByteArrayList(7, ZERO_ROW).join(", ")
        + ", [0, 0, 0, 0, 0, 0, 0, 0, 9]], \"cand\": [[[], [1, 4, 9], [], [], [], [], [], [], []], "
        + QByteArrayList(7, EMPTY_ROW).join(", ") + ", [[], [], [], [], [], [], [], [2], []]]}";
    QCOMPARE(QByteArray::fromStdString(write_sheet(board, candidates)), expected);
}

void TestSheetFile::round_trip()
{
    Board board{};
    Candidates candidates{};
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            // The value is (c - r) modulo 10, so it repeats along diagonals: (0,1) and (1,2) are
            // both 1, in the same box. Neither writing nor reading may refuse a sheet that breaks
            // the rules of the puzzle.
            board[r][c] = (r * 9 + c) % 10;  // every value 0..9, clashes included
            // Three marks for each cell, whether or not it has a number: (0,0) gets 3, 6 and 9,
            // (0,1) gets 2, 5 and 8.
            for (int m = 1; m <= 9; ++m)
                if ((r + c + m) % 3 == 0)
                    candidates[r][c].insert(m);
        }
    const SheetGrids grids = read_sheet(write_sheet(board, candidates));
    QCOMPARE(grids.board, board);
    QCOMPARE(grids.candidates, candidates);
}

void TestSheetFile::accepted_data()
{
    QTest::addColumn<QByteArray>("text");
    // The sheet expected after reading, as grids_text writes it; "" stands for a sheet with no
    // numbers and no marks.
    QTest::addColumn<QString>("sheet");

    QTest::newRow("fresh") << file_with(BOARD, CAND) << "";
    QTest::newRow("members in the other order")
        << "{\"cand\": " + CAND + ", \"board\": " + BOARD + "}" << "";
    QTest::newRow("any JSON whitespace")
        << "\r\n\t {\"board\"\n:\t" + BOARD + " ,\r\n\"cand\" : " + CAND + "\n}\n" << "";
    // The unknown members hold a fraction, a null and an escape, which would be refused inside the
    // grids but do not matter here.
    QTest::newRow("extra members ignored")
        << "{\"version\": 2, \"board\": " + BOARD + ", \"note\": {\"a\": [1.5, null, \"\\u00e9\"]}, \"cand\": "
               + CAND + "}"
        << "";
    QTest::newRow("repeated marks give one mark")
        << file_with(BOARD, "[[[3, 3, 1, 3], [], [], [], [], [], [], [], []], " + QByteArrayList(8, EMPTY_ROW).join(", ") + "]")
        << "(0,0){1,3}";
    QTest::newRow("a number and marks in one cell")
        << file_with("[[4, 0, 0, 0, 0, 0, 0, 0, 0], " + QByteArrayList(8, ZERO_ROW).join(", ") + "]",
                     "[[[1, 2], [], [], [], [], [], [], [], []], " + QByteArrayList(8, EMPTY_ROW).join(", ") + "]")
        << "(0,0)=4 (0,0){1,2}";
    QTest::newRow("all nine marks, first and last cell")
        << file_with(BOARD, "[[[9, 8, 7, 6, 5, 4, 3, 2, 1], [], [], [], [], [], [], [], []], "
                                + QByteArrayList(7, EMPTY_ROW).join(", ")
                                + ", [[], [], [], [], [], [], [], [], [1, 2, 3, 4, 5, 6, 7, 8, 9]]]")
        << "(0,0){1,2,3,4,5,6,7,8,9} (8,8){1,2,3,4,5,6,7,8,9}";
    QTest::newRow("every value 1 to 9 on the board")
        << file_with("[[1, 2, 3, 4, 5, 6, 7, 8, 9], " + QByteArrayList(8, ZERO_ROW).join(", ") + "]", CAND)
        << "(0,0)=1 (0,1)=2 (0,2)=3 (0,3)=4 (0,4)=5 (0,5)=6 (0,6)=7 (0,7)=8 (0,8)=9";
    // A JSON parser may take -0 for a floating-point number, and "1.0" is refused below for being
    // one; this spelling of zero must still pass.
    QTest::newRow("negative zero is zero") << file_with(rows("[-0, 0, 0, 0, 0, 0, 0, 0, 0]"), CAND) << "";
}

void TestSheetFile::accepted()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, sheet);
    QCOMPARE(grids_text(read_sheet(text.toStdString())), sheet);
}

void TestSheetFile::rejected_data()
{
    // Each text is meant to be wrong in one way, so that the reason shows which check refused it:
    // "JSON" for bad syntax, the word for an object when the top level is something else, or the
    // name of the member at fault.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("reason");  // a part of the message shown to the user

    const QByteArray good = file_with(BOARD, CAND);
    QTest::newRow("empty file") << QByteArray() << "JSON";
    QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + good << "BOM";
    QTest::newRow("trailing garbage") << good + "x" << "JSON";
    QTest::newRow("two documents") << good + good << "JSON";
    QTest::newRow("comment") << "// sheet\n" + good << "JSON";
    QTest::newRow("NaN") << "{\"x\": NaN, \"board\": " + BOARD + ", \"cand\": " + CAND + "}" << "JSON";
    // The \t is a real tab byte by the time it is in the text, and JSON allows one inside a string
    // only as an escape.
    QTest::newRow("control character in a string")
        << "{\"x\": \"a\tb\", \"board\": " + BOARD + ", \"cand\": " + CAND + "}" << "JSON";
    QTest::newRow("bytes that are not UTF-8")
        << "{\"x\": \"\xff\xfe\", \"board\": " + BOARD + ", \"cand\": " + CAND + "}" << "JSON";
    QTest::newRow("Latin-1 outside strings") << "\xe9" + good << "JSON";
    // replace() changes the array in place, so it works on a copy and leaves `good` as it is.
    QTest::newRow("single quotes") << QByteArray(good).replace('"', '\'') << "JSON";
    QTest::newRow("not an object") << "[" + BOARD + ", " + CAND + "]" << "オブジェクト";
    QTest::newRow("no board") << file_with(QByteArray(), CAND) << "\"board\" がありません";
    QTest::newRow("no cand") << file_with(BOARD, QByteArray()) << "\"cand\" がありません";
    QTest::newRow("board of 8 rows") << file_with(rows(ZERO_ROW, 8), CAND) << "\"board\"";
    QTest::newRow("board of 10 rows") << file_with(rows(ZERO_ROW, 10), CAND) << "\"board\"";
    QTest::newRow("board row of 10") << file_with(rows("[0, 0, 0, 0, 0, 0, 0, 0, 0, 0]"), CAND) << "\"board\"";
    QTest::newRow("board value 10") << file_with(rows("[10, 0, 0, 0, 0, 0, 0, 0, 0]"), CAND) << "\"board\"";
    QTest::newRow("board value -1") << file_with(rows("[-1, 0, 0, 0, 0, 0, 0, 0, 0]"), CAND) << "\"board\"";
    // This is 2^64 + 1, which would become an acceptable 1 if it were cut to 64 bits.
    QTest::newRow("board value huge")
        << file_with(rows("[18446744073709551617, 0, 0, 0, 0, 0, 0, 0, 0]"), CAND) << "\"board\"";
    // The largest unsigned 64-bit number, which turns into -1 when converted to a signed one.
    QTest::newRow("board value 2^64-1")
        << file_with(rows("[18446744073709551615, 0, 0, 0, 0, 0, 0, 0, 0]"), CAND) << "\"board\"";
    // Equal to 1 in value, but the spelling counts: a number with a fraction or an exponent is
    // refused even when it is whole.
    QTest::newRow("board float") << file_with(rows("[1.0, 0, 0, 0, 0, 0, 0, 0, 0]"), CAND) << "\"board\"";
    QTest::newRow("board exponent") << file_with(rows("[1e0, 0, 0, 0, 0, 0, 0, 0, 0]"), CAND) << "\"board\"";
    QTest::newRow("board string") << file_with(rows("[\"1\", 0, 0, 0, 0, 0, 0, 0, 0]"), CAND) << "\"board\"";
    QTest::newRow("board boolean") << file_with(rows("[true, 0, 0, 0, 0, 0, 0, 0, 0]"), CAND) << "\"board\"";
    QTest::newRow("board null") << file_with("null", CAND) << "\"board\"";
    QTest::newRow("board row is an object") << file_with(rows("{}"), CAND) << "\"board\"";
    QTest::newRow("cand of 8 rows") << file_with(BOARD, rows(EMPTY_ROW, 8)) << "\"cand\"";
    QTest::newRow("cand cell not an array")
        << file_with(BOARD, rows("[0, [], [], [], [], [], [], [], []]")) << "\"cand\"";
    // On the board 0 means an empty cell, but a mark has to be 1 to 9.
    QTest::newRow("cand mark 0") << file_with(BOARD, rows("[[0], [], [], [], [], [], [], [], []]")) << "\"cand\"";
    QTest::newRow("cand mark 10") << file_with(BOARD, rows("[[10], [], [], [], [], [], [], [], []]")) << "\"cand\"";
    QTest::newRow("cand mark float") << file_with(BOARD, rows("[[2.5], [], [], [], [], [], [], [], []]")) << "\"cand\"";
    QTest::newRow("cand mark null") << file_with(BOARD, rows("[[null], [], [], [], [], [], [], [], []]")) << "\"cand\"";
    // The brackets balance, so this is valid JSON and the reason is the missing object, not the
    // syntax. The reader has to get through 100000 levels without running out of stack.
    QTest::newRow("deep nesting") << QByteArray(100000, '[') + QByteArray(100000, ']') << "オブジェクト";
}

void TestSheetFile::rejected()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, reason);
    try {
        read_sheet(std::string_view(text.constData(), size_t(text.size())));
        // Reached only when read_sheet returned normally. Only SheetFileError counts as a refusal;
        // an exception of another type is not caught here.
        QFAIL("the file was taken");
    } catch (const SheetFileError &e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(reason), e.what());
    }
}

// Colours only when there are some, after "cand", read back exactly; a
// sheet whose colours are all gone is written as one that never had any.
void TestSheetFile::colours_bytes_and_round_trip()
{
    Board board{};
    Candidates candidates{};
    Colouring colours;
    board[0][0] = 5;
    candidates[1][2] = {4, 7};
    colours.cells[0][0] = 1;
    colours.cells[8][8] = 8;
    colours.marks[1][2][3] = 2;  // mark 4
    const std::string text = write_sheet(board, candidates, colours);
    // Entries are [row, column, colour] and [row, column, mark, colour]. Rows and columns count
    // from 0 but the mark is the number itself, so marks[1][2][3] = 2 is written as [1, 2, 4, 2].
    QVERIFY(text.ends_with(", \"colours\": {\"cells\": [[0, 0, 1], [8, 8, 8]], \"marks\": [[1, 2, 4, 2]]}}"));
    // With the last member cut off and the closing brace put back, the rest must equal the file
    // without colours.
    QCOMPARE(text.substr(0, text.find(", \"colours\"")) + "}", write_sheet(board, candidates));
    // Starts as something other than empty, so that the check below shows the reader cleared it.
    std::string dropped = "unset";
    const SheetGrids grids = read_sheet(text, &dropped);
    QCOMPARE(grids.board, board);
    QCOMPARE(grids.candidates, candidates);
    QVERIFY(grids.colours == colours);
    QCOMPARE(dropped, std::string());

    // Every cell and every mark coloured, each colour used.
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            // The numbers go because a colour on a mark under a number is refused when read, and
            // (0,0) still held a 5.
            board[r][c] = 0;
            candidates[r][c] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
            // The remainder plus 1 stays within 1 to COLOURS and never gives 0, which is not a
            // colour in the file.
            colours.cells[r][c] = (r + c) % COLOURS + 1;
            for (int n = 0; n < 9; ++n)
                colours.marks[r][c][n] = (r + c + n) % COLOURS + 1;
        }
    QVERIFY(read_sheet(write_sheet(board, candidates, colours)).colours == colours);
    QCOMPARE(write_sheet(board, candidates, Colouring{}), write_sheet(board, candidates));

    // Colours on marks alone, no cell coloured.
    Colouring on_marks;
    on_marks.marks[1][2][3] = 2;
    on_marks.marks[8][8][8] = 8;
    const std::string marks_text = write_sheet(board, candidates, on_marks);
    // With no cell coloured, "cells" is still written, as an empty list.
    QVERIFY(marks_text.ends_with(", \"colours\": {\"cells\": [], \"marks\": [[1, 2, 4, 2], [8, 8, 9, 8]]}}"));
    QVERIFY(read_sheet(marks_text, &dropped).colours == on_marks);
    QCOMPARE(dropped, std::string());
}

// A "colours" member out of shape is dropped whole, with words that say
// so; the numbers and marks are taken as they are.
void TestSheetFile::colours_dropped_data()
{
    QTest::addColumn<QByteArray>("colours");
    QTest::addColumn<QString>("why");
    // The start of the message that blames each list; colours_dropped compares only the start, so
    // more words may follow.
    const QString cells = "\"colours\" の \"cells\" が";
    const QString marks = "\"colours\" の \"marks\" が";
    QTest::newRow("not an object") << QByteArray("[[0, 0, 1]]") << "\"colours\" がオブジェクトではありません";
    QTest::newRow("cells not a list") << QByteArray("{\"cells\": 3}") << cells;
    QTest::newRow("a colour past the palette") << QByteArray("{\"cells\": [[0, 1, 9]]}") << cells;
    QTest::newRow("colour 0") << QByteArray("{\"cells\": [[0, 1, 0]]}") << cells;
    QTest::newRow("a row off the board") << QByteArray("{\"cells\": [[9, 1, 2]]}") << cells;
    // Refused for naming the cell twice, so neither colour wins over the other.
    QTest::newRow("a cell twice") << QByteArray("{\"cells\": [[0, 1, 2], [0, 1, 3]]}") << cells;
    QTest::newRow("an entry too short") << QByteArray("{\"cells\": [[0, 1]]}") << cells;
    QTest::newRow("a colour as text") << QByteArray("{\"cells\": [[0, 1, \"赤\"]]}") << cells;
    // There is no "cells" here, yet the blame expected is on "marks": leaving one list out is not
    // itself an error.
    QTest::newRow("a mark's colour past the palette") << QByteArray("{\"marks\": [[1, 2, 4, 9]]}") << marks;
    QTest::newRow("a mark's colour 0") << QByteArray("{\"marks\": [[1, 2, 4, 0]]}") << marks;
    // The cell (1,2) has the marks 4 and 7 in the sheet that colours_dropped builds, so 5 is not
    // there to colour.
    QTest::newRow("a mark not in the cell") << QByteArray("{\"marks\": [[1, 2, 5, 1]]}") << marks;
    // Mark 3 is in (0,0), but the 5 on the board covers it.
    QTest::newRow("a mark under a number") << QByteArray("{\"marks\": [[0, 0, 3, 1]]}") << marks;
    QTest::newRow("marks not a list") << QByteArray("{\"cells\": [], \"marks\": {}}") << marks;
}

void TestSheetFile::colours_dropped()
{
    QFETCH(QByteArray, colours);
    QFETCH(QString, why);
    // (0,0)=5 over marks {3}; (1,2) marks {4, 7}.
    const QByteArray board = "[[5, 0, 0, 0, 0, 0, 0, 0, 0], " + QByteArrayList(8, ZERO_ROW).join(", ") + "]";
    const QByteArray cand = "[[[3], [], [], [], [], [], [], [], []], [[], [], [4, 7], [], [], [], [], [], []], "
                            + QByteArrayList(7, EMPTY_ROW).join(", ") + "]";
    const QByteArray text = "{\"board\": " + board + ", \"cand\": " + cand + ", \"colours\": " + colours + "}";
    std::string dropped;
    const SheetGrids grids = read_sheet(std::string_view(text.constData(), size_t(text.size())), &dropped);
    QCOMPARE(grids_text(grids), QString("(0,0)=5 (0,0){3} (1,2){4,7}"));
    // One bad entry costs all the colours, while the comparison above shows the numbers and marks
    // intact.
    QVERIFY(grids.colours.empty());
    QVERIFY2(QString::fromStdString(dropped).startsWith(why), dropped.c_str());
}

// Runs the tests without an application object, as nothing here needs an event loop or a screen.
QTEST_APPLESS_MAIN(TestSheetFile)
#include "test_sheet_file.moc"
