// SPDX-License-Identifier: GPL-3.0-or-later
// Guesses as plain rules: the ink of what a guess writes, a guess dropped
// or kept, one within another, each change taken back and made again, and
// a guess in the file and in words.
#include "board/board_picture.h"
#include "board/cell_words.h"
#include "board/guess_ink.h"
#include "board/guess_words.h"
#include "files/sheet_file.h"
#include "sheet/guess.h"
#include "sheet/sheet_change.h"
#include "guess_text.h"
#include "sheet_text.h"

#include <QtTest>

using namespace quendle;

namespace {

// One step: "m r c n" a mark toggled, "w r c n" a number written (over
// whatever stood there), "e r c" a number erased, "s" a guess started,
// "d" dropped, "k" kept, "x" a clear.
bool step(Sheet &sheet, const QString &what)
{
    // A missing number reads as 0, because value() gives an empty string past the end of the list.
    // The step's letter has no such guard: w[0] needs at least one word, so a blank step must not
    // be passed in.
    const QStringList w = what.split(' ', Qt::SkipEmptyParts);
    const auto at = [&](int i) { return w.value(i).toInt(); };
    if (w[0] == "m")
        sheet.toggle_mark(at(1), at(2), at(3));
    else if (w[0] == "w") {
        // Erasing first means commit meets a cell with no number in it, so "w 0 1 7" over a 3 ends
        // as a 7.
        sheet.erase(at(1), at(2));
        sheet.commit(at(1), at(2), at(3));
    } else if (w[0] == "e")
        sheet.erase(at(1), at(2));
    else if (w[0] == "s")
        return start_guess(sheet);
    else if (w[0] == "d")
        return drop_guess(sheet);
    else if (w[0] == "k")
        return keep_guess(sheet);
    else if (w[0] == "x")
        sheet.reset();
    else
        qFatal("unknown step %s", qPrintable(what));
    // Marks, numbers, erasures and clears count as done whatever they changed; only a start, drop
    // or keep can report a refusal. A caller that needs to know the sheet really changed has to
    // compare it before and after, as rules() does.
    return true;
}

}  // namespace

class TestGuess : public QObject {
    Q_OBJECT
private slots:
    void rules_data();
    void rules();
    void no_more_than_two_deep();
    void the_focus_and_colours();
    void painted_in_its_ink();
    void file_round_trip();
    void file_without_a_guess_is_as_before();
    void file_guess_dropped_data();
    void file_guess_dropped();
    void words_data();
    void words();
    void refusals_in_words();
};

void TestGuess::rules_data()
{
    // Steps "what => the sheet after it", from an ordinary 5 at (0,0) and
    // marks 1 and 2 at (1,1).
    QTest::addColumn<QString>("steps");
    // In the expected text one prime is the ink of the first guess, two primes that of the second,
    // and "| 1" the number of guesses open; without a bar none is open.
    QTest::newRow("a start alone changes no ink") << "s => (0,0)=5 (1,1){1,2} | 1";
    QTest::newRow("a number and a mark written in a guess")
        << "s => (0,0)=5 (1,1){1,2} | 1; w 0 1 3 => (0,0)=5 (0,1)=3' (1,1){1,2} | 1; "
           "m 1 1 4 => (0,0)=5 (0,1)=3' (1,1){1,2,4'} | 1";
    // Ink depends on how the entry compares with the guess's starting point, not on having been
    // touched: mark 2 was there at the start, so setting it again gives a plain 2.
    QTest::newRow("a mark taken off and set again is ordinary")
        << "s => (0,0)=5 (1,1){1,2} | 1; m 1 1 2 => (0,0)=5 (1,1){1} | 1; m 1 1 2 => (0,0)=5 (1,1){1,2} | 1";
    // The same rule for numbers: 5 matches the starting point and stays plain, while 6 in the same
    // cell differs and gets the first ink.
    QTest::newRow("a number erased and written again as it stood is ordinary")
        << "s => (0,0)=5 (1,1){1,2} | 1; e 0 0 => (1,1){1,2} | 1; w 0 0 5 => (0,0)=5 (1,1){1,2} | 1; "
           "w 0 0 6 => (0,0)=6' (1,1){1,2} | 1";
    // Covers the four things a drop must reverse: a number added, a number erased, a mark taken
    // off and a mark added in an empty cell.
    QTest::newRow("dropped: the start put back whole")
        << "s => (0,0)=5 (1,1){1,2} | 1; w 0 1 3 => (0,0)=5 (0,1)=3' (1,1){1,2} | 1; e 0 0 => (0,1)=3' (1,1){1,2} | 1; "
           "m 1 1 1 => (0,1)=3' (1,1){2} | 1; m 4 4 9 => (0,1)=3' (1,1){2} (4,4){9'} | 1; d => (0,0)=5 (1,1){1,2}";
    QTest::newRow("kept: its entries ordinary")
        << "s => (0,0)=5 (1,1){1,2} | 1; w 0 1 3 => (0,0)=5 (0,1)=3' (1,1){1,2} | 1; m 4 4 9 => (0,0)=5 (0,1)=3' (1,1){1,2} (4,4){9'} | 1; "
           "k => (0,0)=5 (0,1)=3 (1,1){1,2} (4,4){9}";
    QTest::newRow("a number written on a guess's mark hides it, and dropping brings it back")
        << "s => (0,0)=5 (1,1){1,2} | 1; w 1 1 2 => (0,0)=5 (1,1)=2' | 1; d => (0,0)=5 (1,1){1,2}";
    // The 7 written over 3' takes the inner ink, and dropping the inner guess brings back 3' with
    // its outer ink, not a plain 3.
    QTest::newRow("nested: each guess in its ink, the inner dropped first")
        << "s => (0,0)=5 (1,1){1,2} | 1; w 0 1 3 => (0,0)=5 (0,1)=3' (1,1){1,2} | 1; s => (0,0)=5 (0,1)=3' (1,1){1,2} | 2; "
           "w 0 2 4 => (0,0)=5 (0,1)=3' (0,2)=4'' (1,1){1,2} | 2; w 0 1 7 => (0,0)=5 (0,1)=7'' (0,2)=4'' (1,1){1,2} | 2; "
           "m 1 1 9 => (0,0)=5 (0,1)=7'' (0,2)=4'' (1,1){1,2,9''} | 2; "
           "d => (0,0)=5 (0,1)=3' (1,1){1,2} | 1; d => (0,0)=5 (1,1){1,2}";
    // Keeping the inner guess moves its entries down one level only, 4'' to 4', so the later drop
    // of the outer guess removes the 4 along with the 3.
    QTest::newRow("nested: the inner kept into the outer, then the outer dropped")
        << "s => (0,0)=5 (1,1){1,2} | 1; w 0 1 3 => (0,0)=5 (0,1)=3' (1,1){1,2} | 1; s => (0,0)=5 (0,1)=3' (1,1){1,2} | 2; "
           "w 0 2 4 => (0,0)=5 (0,1)=3' (0,2)=4'' (1,1){1,2} | 2; k => (0,0)=5 (0,1)=3' (0,2)=4' (1,1){1,2} | 1; "
           "d => (0,0)=5 (1,1){1,2}";
    QTest::newRow("nested: both kept")
        << "s => (0,0)=5 (1,1){1,2} | 1; m 2 2 1 => (0,0)=5 (1,1){1,2} (2,2){1'} | 1; s => (0,0)=5 (1,1){1,2} (2,2){1'} | 2; "
           "m 2 2 2 => (0,0)=5 (1,1){1,2} (2,2){1',2''} | 2; k => (0,0)=5 (1,1){1,2} (2,2){1',2'} | 1; "
           "k => (0,0)=5 (1,1){1,2} (2,2){1,2}";
    // The inner guess erases both an outer entry and an ordinary number; its drop restores each in
    // the ink it had, with the outer guess still open.
    QTest::newRow("an inner guess's erase of an outer entry, dropped")
        << "s => (0,0)=5 (1,1){1,2} | 1; w 0 1 3 => (0,0)=5 (0,1)=3' (1,1){1,2} | 1; s => (0,0)=5 (0,1)=3' (1,1){1,2} | 2; "
           "e 0 1 => (0,0)=5 (1,1){1,2} | 2; e 0 0 => (1,1){1,2} | 2; d => (0,0)=5 (0,1)=3' (1,1){1,2} | 1";
    // The expected text is empty, yet the "=>" must stay: rules() reads the part after it for
    // every step.
    QTest::newRow("a clear ends every guess")
        << "s => (0,0)=5 (1,1){1,2} | 1; s => (0,0)=5 (1,1){1,2} | 2; w 0 1 3 => (0,0)=5 (0,1)=3'' (1,1){1,2} | 2; x => ";
}

// Each row's steps, each checked; then every change taken back, one at a
// time, and made again, through the starts, entries, drops and keeps.
void TestGuess::rules()
{
    QFETCH(QString, steps);
    Sheet sheet;
    sheet.board[0][0] = 5;
    sheet.candidates[1][1] = {1, 2};
    // Holds one more entry than changes: states[i] is the text before changes[i] and states[i + 1]
    // the text after it. Both loops below rely on this offset.
    QStringList states{inked_text(sheet)};
    std::vector<SheetChange> changes;
    for (const QString &one : steps.split(';')) {
        const QStringList parts = one.split("=>");
        // A full copy, since the change is worked out from the two whole sheets once the step is
        // done.
        const Sheet before = sheet;
        QVERIFY2(step(sheet, parts[0].trimmed()), qPrintable(one));
        QCOMPARE(inked_text(sheet), parts[1].trimmed());
        changes.push_back(SheetChange::between(before, sheet));
        // A bare start alters no number, mark or ink, but must still give a change that is not
        // empty, or it could not be undone as a step.
        QVERIFY2(!changes.back().empty(), qPrintable(one));
        states << inked_text(sheet);
    }
    // The index is unsigned, so it is tested before it is lowered: three changes are reverted as
    // 2, 1, 0 and the loop ends without wrapping round.
    for (std::size_t i = changes.size(); i-- > 0;) {
        changes[i].revert(sheet);
        QCOMPARE(inked_text(sheet), states[qsizetype(i)]);
    }
    // Starts from the sheet the reverts left, so it also shows that taking everything back leaves
    // a state the changes can be applied to again.
    for (std::size_t i = 0; i < changes.size(); ++i) {
        changes[i].apply(sheet);
        QCOMPARE(inked_text(sheet), states[qsizetype(i + 1)]);
    }
}

void TestGuess::no_more_than_two_deep()
{
    Sheet sheet;
    QVERIFY(!drop_guess(sheet));
    QVERIFY(!keep_guess(sheet));
    QVERIFY(start_guess(sheet));
    QVERIFY(start_guess(sheet));
    // Copied before the refused third start, to show that a refusal leaves both starting points as
    // they were and does not merely return false.
    const GuessStarts two = sheet.guesses;
    QVERIFY(!start_guess(sheet));
    QVERIFY(sheet.guesses == two);
}

// Dropping keeps the focus number and puts the colours back as they stood;
// the focus's shading and the number buttons count numbers of every ink.
void TestGuess::the_focus_and_colours()
{
    Sheet sheet;
    sheet.candidates[3][3] = {7};
    sheet.colour_cell(0, 0, 2);
    sheet.colour_mark(3, 3, 7, 1);
    QVERIFY(start_guess(sheet));
    // Chosen after the start, so a drop that restored the focus too would lose the 4.
    sheet.toggle_focus(4);
    sheet.commit(0, 4, 4);
    sheet.colour_cell(0, 0, 0);
    sheet.colour_cell(0, 4, 3);
    sheet.commit(3, 3, 4);
    QCOMPARE(sheet.count(4), 2);
    // Each check depends on a different guessed 4: (0,8) shares row 0 with the one at (0,4), and
    // (5,3) shares column 3 and the box with the one at (3,3).
    QVERIFY(sheet.cannot_place(0, 8, 4));
    QVERIFY(sheet.cannot_place(5, 3, 4));
    QVERIFY(drop_guess(sheet));
    QCOMPARE(sheet.focus_num, std::optional<int>(4));
    QCOMPARE(sheet_text(sheet), QString("(3,3){7}"));
    QCOMPARE(colours_text(sheet.colours), QString("(0,0)#2 (3,3)7#1"));
    QCOMPARE(sheet.count(4), 0);
}

// The picture draws each entry in its guess's ink, and nothing else changes.
void TestGuess::painted_in_its_ink()
{
    Sheet sheet;
    sheet.board[0][0] = 5;
    sheet.candidates[1][1] = {1};
    const Picture plain = redraw(sheet);
    QVERIFY(start_guess(sheet));
    // Starting a guess must not alter the picture by itself; only entries made afterwards may.
    QVERIFY(redraw(sheet) == plain);
    sheet.commit(0, 1, 3);
    sheet.toggle_mark(1, 1, 2);
    QVERIFY(start_guess(sheet));
    sheet.commit(0, 2, 4);
    // A colour on a mark must leave its ink alone: the 2 is still expected in the first guess's
    // ink below.
    sheet.colour_mark(1, 1, 2, 5);
    QStringList inks;
    for (const Item &item : redraw(sheet))
        if (const auto *t = std::get_if<TextItem>(&item))
            inks << QString::fromUtf8(t->text.data(), qsizetype(t->text.size())) + ":"
                        + QString::fromUtf8(t->colour.data(), qsizetype(t->colour.size()));
    // An ink at a time: the painter changes its pen once for each.
    QCOMPARE(inks.join(' '), QString("5:black 1:black 3:#0060c0 2:#0060c0 4:#a04800"));
    QVERIFY(ink_colour(1) != ink_colour(2) && ink_colour(1) != INK_COLOUR);
}

// Saved in the middle of two guesses and read back: the position, the
// starting points and so every ink exactly; the bytes of a starting point
// are those of a whole sheet file.
void TestGuess::file_round_trip()
{
    Sheet sheet;
    sheet.board[0][0] = 5;
    sheet.candidates[1][1] = {1, 2};
    sheet.colour_cell(2, 2, 3);
    QVERIFY(start_guess(sheet));
    // Taken before the first entry, while the grids still equal the first starting point, so these
    // bytes can be looked for word for word in the saved list.
    const std::string first_start = write_sheet(sheet.board, sheet.candidates, sheet.colours);
    sheet.commit(0, 1, 3);
    QVERIFY(start_guess(sheet));
    sheet.toggle_mark(1, 1, 9);
    sheet.erase(0, 0);
    const std::string bytes = write_sheet(sheet.board, sheet.candidates, sheet.colours, sheet.guesses);
    QVERIFY(bytes.find(", \"guess\": [" + first_start + ", {\"board\": ") != std::string::npos);
    QCOMPARE(bytes.back(), '}');
    // Filled beforehand, so that finding them empty proves read_sheet cleared them and did not
    // just leave them alone.
    std::string dropped = "x", guess_dropped = "x";
    const SheetGrids grids = read_sheet(bytes, &dropped, &guess_dropped);
    QCOMPARE(dropped, std::string());
    QCOMPARE(guess_dropped, std::string());
    Sheet back;
    back.board = grids.board;
    back.candidates = grids.candidates;
    back.colours = grids.colours;
    back.guesses = grids.guesses;
    QVERIFY(same_guesses(back.guesses, sheet.guesses));
    QCOMPARE(inked_text(back), inked_text(sheet));
    // The erased 5 is absent, and 3' and 9'' keep separate inks, which needs both starting points
    // to come back in their order.
    QCOMPARE(inked_text(back), QString("(0,1)=3' (1,1){1,2,9''} | 2"));
    QCOMPARE(write_sheet(back.board, back.candidates, back.colours, back.guesses), bytes);
    // A reader that knows only the grids takes the position as it stands.
    const SheetGrids grids_alone = read_sheet(bytes);
    QCOMPARE(sheet_text(grids_alone.board, grids_alone.candidates), QString("(0,1)=3 (1,1){1,2,9}"));
}

void TestGuess::file_without_a_guess_is_as_before()
{
    Sheet sheet;
    sheet.board[4][4] = 8;
    sheet.candidates[0][0] = {3};
    const std::string plain = write_sheet(sheet.board, sheet.candidates, sheet.colours);
    // A guess started and then kept leaves no starting point behind, so the file must match one
    // from a sheet that never had a guess, without a "guess" key.
    QVERIFY(start_guess(sheet));
    QVERIFY(keep_guess(sheet));
    QCOMPARE(write_sheet(sheet.board, sheet.candidates, sheet.colours, sheet.guesses), plain);
    QVERIFY(plain.find("guess") == std::string::npos);
    std::string guess_dropped = "x";
    QVERIFY(read_sheet(plain, nullptr, &guess_dropped).guesses.empty());
    QCOMPARE(guess_dropped, std::string());
}

void TestGuess::file_guess_dropped_data()
{
    QTest::addColumn<QByteArray>("guess");
    QTest::addColumn<QString>("why");
    Sheet start;
    start.board[0][0] = 1;
    // A valid sheet file with a 1 at (0,0), which the rows below use whole or damage in one place,
    // so that each fails for a single reason.
    const QByteArray good = QByteArray::fromStdString(write_sheet(start.board, start.candidates));
    QTest::newRow("not a list") << QByteArray("{}") << "\"guess\" が";
    QTest::newRow("three deep") << "[" + good + ", " + good + ", " + good + "]" << "2 個まで";
    QTest::newRow("a start not an object") << QByteArray("[1]") << "\"guess\" が";
    // The opening {"board": takes 10 characters, so the cut from 10 up to the "cand" key is the
    // board's value alone, put back into an object with nothing else in it.
    QTest::newRow("a start without cand") << QByteArray("[{\"board\": ") + good.mid(10, good.indexOf(", \"cand\"") - 10) + "}]"
                                          << "\"guess\" が";
    // Copied first because replace() changes the array in place and the next row needs good
    // intact. The 1 becomes 10, past the largest number a cell can hold.
    QTest::newRow("a start's board out of range") << QByteArray(good).replace("[1, 0", "[10, 0").prepend("[").append("]")
                                                  << "\"guess\" の局面の \"board\"";
    QTest::newRow("a start's colours out of shape")
        << QByteArray(good).replace("]]}", "]], \"colours\": 3}").prepend("[").append("]") << "\"colours\"";
}

// A guess that is not of its shape is dropped, with why; the position as it
// stands is still taken, with no guess open.
void TestGuess::file_guess_dropped()
{
    QFETCH(QByteArray, guess);
    QFETCH(QString, why);
    Sheet sheet;
    sheet.board[2][2] = 6;
    std::string bytes = write_sheet(sheet.board, sheet.candidates);
    // Goes in just before the closing brace, the last byte, so the file stays one object with an
    // added key.
    bytes.insert(bytes.size() - 1, ", \"guess\": " + guess.toStdString());
    std::string guess_dropped;
    const SheetGrids grids = read_sheet(bytes, nullptr, &guess_dropped);
    QVERIFY2(QString::fromStdString(guess_dropped).contains(why), guess_dropped.c_str());
    QVERIFY(grids.guesses.empty());
    QCOMPARE(sheet_text(grids.board, grids.candidates), QString("(2,2)=6"));
}

void TestGuess::words_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("cells");  // (0,1), (1,1) and (0,2) in words
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("said");   // what the last start, drop or keep said
    QTest::newRow("started") << "s" << "空き|候補 1 2|空き" << "仮置き中" << "仮置きを始めました";
    QTest::newRow("a number and a mark") << "s; w 0 1 5; m 1 1 4" << "5、仮置き|候補 1 2 4、4は仮置き|空き"
                                         << "仮置き中" << "仮置きを始めました";
    QTest::newRow("within another") << "s; w 0 1 5; s; w 0 2 7" << "5、仮置き|候補 1 2|7、仮置き2"
                                    << "仮置き中・2 段目" << "2 段目の仮置きを始めました";
    // The count is of cells that differ from the starting point: (0,1) and (1,1), hence 2.
    QTest::newRow("dropped") << "s; w 0 1 5; m 1 1 1; d" << "空き|候補 1 2|空き" << ""
                             << "仮置きを取り消しました、2 マスを元に戻しました";
    QTest::newRow("dropped with nothing written") << "s; d" << "空き|候補 1 2|空き" << ""
                                                  << "仮置きを取り消しました、変わったマスはありません";
    QTest::newRow("the inner dropped") << "s; w 0 1 5; s; w 0 2 7; d" << "5、仮置き|候補 1 2|空き" << "仮置き中"
                                       << "仮置きを取り消しました、1 マスを元に戻しました、1 段目の仮置き中";
    // One number and the marks 4 and 3 were added since the start; marks 1 and 2 were there
    // already and are not counted.
    QTest::newRow("kept") << "s; w 0 1 5; m 1 1 4; m 1 1 3; k" << "5|候補 1 2 3 4|空き" << ""
                          << "仮置きを確定しました、数字 1 個と候補 2 個を通常の書き込みにしました";
    // Only the inner guess's 7 is counted. The 5 belongs to the outer guess, which stays open and
    // is named at the end of the message.
    QTest::newRow("the inner kept") << "s; w 0 1 5; s; w 0 2 7; k" << "5、仮置き|候補 1 2|7、仮置き" << "仮置き中"
                                    << "仮置きを確定しました、数字 1 個と候補 0 個を 1 段目の仮置きにしました、1 段目の仮置き中";
}

void TestGuess::words()
{
    QFETCH(QString, steps);
    QFETCH(QString, cells);
    QFETCH(QString, state);
    QFETCH(QString, said);
    Sheet sheet;
    sheet.candidates[1][1] = {1, 2};
    std::string last;
    for (const QString &one : steps.split(';')) {
        // The words for a drop or keep count what changed, so they need the sheet from just before
        // this step as well as the one after it.
        const Sheet before = sheet;
        QVERIFY(step(sheet, one.trimmed()));
        const QString w = one.trimmed();
        if (w == "s" || w == "d" || w == "k")
            last = guess_change_words(w == "s" ? GuessMove::Start : w == "d" ? GuessMove::Drop : GuessMove::Keep, before,
                                      sheet);
    }
    QCOMPARE(QString::fromStdString(cell_name(sheet, 0, 1)) + "|" + QString::fromStdString(cell_name(sheet, 1, 1)) + "|"
                 + QString::fromStdString(cell_name(sheet, 0, 2)),
             cells);
    QCOMPARE(QString::fromStdString(guess_state_words(sheet)), state);
    QCOMPARE(QString::fromStdString(last), said);
}

// What a start beyond two levels, and a drop or keep with none, say.
void TestGuess::refusals_in_words()
{
    Sheet sheet;
    QVERIFY(!drop_guess(sheet));
    QCOMPARE(QString::fromStdString(guess_refusal_words(GuessMove::Drop)), QString("仮置きはしていません"));
    QCOMPARE(QString::fromStdString(guess_refusal_words(GuessMove::Keep)), QString("仮置きはしていません"));
    // The refusal depends on the move alone: no sheet is passed, so the caller asks for it only
    // after the move has returned false.
    QCOMPARE(QString::fromStdString(guess_refusal_words(GuessMove::Start)), QString("仮置きは 2 段目までです"));
}

// No application object is created, so tests added here must not need widgets or an event loop.
QTEST_APPLESS_MAIN(TestGuess)
#include "test_guess.moc"
