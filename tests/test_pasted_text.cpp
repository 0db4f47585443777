// SPDX-License-Identifier: GPL-3.0-or-later
// Pasted text in every form the paste reads, each read to the exact sheet
// it stands for and written back as a pencilmark grid that reads the same;
// and texts that fit no form, each refused with the reason a user needs.
#include "text/pasted_text.h"
#include "text/pencilmark_grid.h"
#include "pasted_forms.h"
#include "sheet_text.h"

#include <QtTest>

using namespace quendle;

using pasted_forms::classic;

namespace {

// A position with numbers, marks, a lone mark and empty cells, in every
// corner of the board.
const QString POSITION = "(0,0)=1 (0,3)=2 (4,4)=5 (8,0)=9 (0,1){4,7,8,9} (0,2){3,5} (1,1){3} (8,8){6,9}";

QString grid(const std::function<QString(const pasted_forms::Entry &)> &cell, const QString &open,
             const QString &join, const QString &box, const QString &close, const QString &frame)
{
    return pasted_forms::grid(sheet_from_text(POSITION), cell, open, join, box, close, frame);
}

}  // namespace

class TestPastedText : public QObject {
    Q_OBJECT
private slots:
    void forms_read_data();
    void forms_read();
    void a_puzzle_with_its_frame_glued_is_a_puzzle();
    void refused_data();
    void refused();
    void three_blocks_without_a_puzzle_are_no_three_grid_copy();
    void too_long_is_refused_before_reading();
    void nothing_to_paste_data();
    void nothing_to_paste();
};

void TestPastedText::forms_read_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    for (const auto &[name, text] : pasted_forms::forms_of(POSITION))
        QTest::newRow(qPrintable(name)) << text
                                        << (name.startsWith("729") ? pasted_forms::as_marks_alone(POSITION) : POSITION);
    // The forms as they stand in the tests' own table.
    QVERIFY(pasted_forms::forms_of(POSITION)[7].second.startsWith("1\t4789\t35\t2\t\t\t\t\t\r\n\t{3}\t"));
    QVERIFY(pasted_forms::forms_of(POSITION)[2].second.contains("*-----------*\r\n*-----------*\r\n|1..|2..|"));
    QVERIFY(pasted_forms::forms_of(POSITION)[2].second.contains("*-----------*\r\n \r\n|-----"));
}

void TestPastedText::forms_read()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const SheetGrids read = read_pasted_text(text.toStdString());
    QCOMPARE(sheet_text(read.board, read.candidates), expected);
    // Written back as a pencilmark grid, it reads the same.
    const SheetGrids again = read_pasted_text(pencilmark_grid(read.board, read.candidates));
    QCOMPARE(sheet_text(again.board, again.candidates), expected);
}

// Printed with its frame glued to the digits, an 81-character puzzle could
// also pass for a pencilmark grid of entries such as "4..": it is read as
// the puzzle it is.
void TestPastedText::a_puzzle_with_its_frame_glued_is_a_puzzle()
{
    const QString puzzle = "4.....8.5.3..........7......2.....6.....8.4......1.......6.3.7.5..2.....1.4......";
    QString glued;
    for (int r = 0; r < SIZE; ++r) {
        if (r == 3 || r == 6)
            glued += "---+---+---\n";
        glued += puzzle.mid(r * 9, 3) + "|" + puzzle.mid(r * 9 + 3, 3) + "|" + puzzle.mid(r * 9 + 6, 3) + "\n";
    }
    QVERIFY(glued.startsWith("4..|...|8.5\n.3.|"));
    const SheetGrids read = read_pasted_text(glued.toStdString());
    QCOMPARE(QString::fromStdString(puzzle_line(read.board)), puzzle);
    QCOMPARE(sheet_text(read.board, read.candidates).count('{'), 0);
}

void TestPastedText::refused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");

    const QString edge = "*-----------*\n";
    const QString givens = edge + QString("|...|...|...|\n").repeated(9) + edge;
    QString broken = grid(classic, "| ", " ", " | ", " |", "|------+------+------|");
    broken.replace("| 1 4789", "| 1 47a9");
    QString middle = givens;
    middle.replace(edge + "|...", edge + "|.x.");
    QTest::newRow("three grids touching, the middle broken")
        << givens + middle + " \n" + grid(classic, "| ", " ", " | ", " |", "|------+------+------|")
        << "3 つの表の写しとして読むと：2 つ目の表：「x」 は数字でも「.」でもありません（1 行 2 列）";
    QTest::newRow("three grids, the last broken")
        << givens + "\n" + givens + "\n" + broken << "3 つの表の写しとして読むと：3 つ目の表（候補の表）：「47a9」 は 1 から 9 の数字だけの項目ではありません（1 行 2 列）";
    QTest::newRow("braces never closed")
        << "{12 5 " + QString(". ").repeated(79) << "括弧書きの候補の表として読むと：「{12」 の括弧が閉じていません（1 行 1 列）";
    QTest::newRow("728 characters") << QString("123456789").repeated(80) + "12345678"
                                    << "729 文字の候補として読むと：候補の文字が 729 ではなく 728 文字です";
    QTest::newRow("a digit out of its place in 729")
        << QString("123456789").repeated(40) + "923456789" + QString("123456789").repeated(40)
        << "「9」 がマスの 1 文字目にあります（5 行 5 列）";
    QString marked = grid(classic, "| ", " ", " | ", " |", "|------+------+------|");
    marked.replace(" 35 ", " *35 ");
    QTest::newRow("a forum's marker") << marked
                                      << "候補の表として読むと：「*35」 は 1 から 9 の数字だけの項目ではありません（1 行 3 列）";
    QTest::newRow("a spreadsheet row of ten fields")
        << QString("1\t\t\t\t\t\t\t\t\n").repeated(4) + "1\t\t\t\t\t\t\t\t\t\n" + QString("\t\t\t\t\t\t\t\t\n").repeated(4)
        << "表計算の 9 行として読むと：5 行目の欄の数が 9 ではなく 10 です";
    QTest::newRow("a spreadsheet row of eight fields")
        << QString("1\t\t\t\t\t\t\t\t\n").repeated(4) + "1\t\t\t\t\t\t\t\n" + QString("\t\t\t\t\t\t\t\t\n").repeated(4)
        << "表計算の 9 行として読むと：5 行目の欄の数が 9 ではなく 8 です";
    QTest::newRow("marks in braces, 82 entries")
        << "{12} " + QString(". ").repeated(81) << "括弧書きの候補の表として読むと：マスの数が 81 ではなく 82 です";
    QTest::newRow("a letter in a puzzle") << "12x" + QString(78, '.')
                                          << "81 マスの問題として読むと：「x」 は数字でも「.」でもありません（1 行 3 列）";
}

void TestPastedText::refused()
{
    QFETCH(QString, text);
    QFETCH(QString, reason);
    try {
        read_pasted_text(text.toStdString());
        QFAIL("the text was taken");
    } catch (const PastedTextError &e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(reason), e.what());
    }
}

// Three blocks of text, neither of the first two a puzzle, are no copy of
// a solving program's three grids: the refusal names only the forms the
// text could be, and not that one's complaint about its first grid.
void TestPastedText::three_blocks_without_a_puzzle_are_no_three_grid_copy()
{
    const QString edge = "*-----------*\n";
    const QString notes = edge + QString("|abc|def|ghi|\n").repeated(9) + edge;
    const QString text = notes + "\n" + notes + "\n" + grid(classic, "| ", " ", " | ", " |", "|------+------+------|");
    try {
        read_pasted_text(text.toStdString());
        QFAIL("the text was taken");
    } catch (const PastedTextError &e) {
        QStringList forms;
        for (const PastedTextError::Reading &reading : e.readings())
            forms << QString::fromStdString(reading.form);
        QCOMPARE(forms.mid(0, 2), (QStringList{"81 マスの問題", "候補の表"}));
        QVERIFY2(!forms.contains("3 つの表の写し"), qPrintable(forms.join(", ")));
        QVERIFY2(!QString::fromUtf8(e.what()).contains("3 つの表"), e.what());
    }
}

void TestPastedText::too_long_is_refused_before_reading()
{
    // A valid puzzle, and then more than any grid could hold.
    const std::string text = std::string(81, '.') + std::string(PASTED_TEXT_LIMIT, ' ');
    try {
        read_pasted_text(text);
        QFAIL("the text was taken");
    } catch (const PastedTextError &e) {
        QCOMPARE(QString::fromUtf8(e.what()), QString::fromStdString(too_long_to_paste(text.size())));
    }
    // At the limit, it is read.
    QVERIFY(read_pasted_text(text.substr(0, PASTED_TEXT_LIMIT)).board == Board{});
}

// An empty clipboard, or one of white space alone, is told so, and nothing
// of the forms.
void TestPastedText::nothing_to_paste_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("white space and line breaks") << " \t\r\n\u3000\u00A0\n";
}

void TestPastedText::nothing_to_paste()
{
    QFETCH(QString, text);
    QVERIFY(quendle::nothing_to_paste(text.toStdString()));
    try {
        read_pasted_text(text.toStdString());
        QFAIL("the text was taken");
    } catch (const PastedTextError &e) {
        QCOMPARE(QString::fromUtf8(e.what()), QString::fromUtf8(NOTHING_TO_PASTE));
    }
    QVERIFY(!quendle::nothing_to_paste(" . "));
}

QTEST_APPLESS_MAIN(TestPastedText)
#include "test_pasted_text.moc"
