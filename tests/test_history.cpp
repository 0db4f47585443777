// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo, copy and paste, driven through the window with real key
// presses and mouse sequences on the offscreen platform.
#include "app_fixture.h"
#include "error_boundary.h"
#include "modal_answerer.h"
#include "sheet/number_bar.h"
#include "text/pasted_text.h"
#include "sheet_text.h"

#include <QClipboard>
#include <QSignalSpy>
#include <QUndoStack>

using quendle::SudokuApp;

namespace {

// The sheet, and the focus number after " f" when there is one.
QString state_of(const SudokuApp &app)
{
    // Trimming matters when the sheet is empty but a focus is set: the text is then " f4", and the
    // expected states spell it "f4".
    QString text = sheet_text(app.sheet());
    if (app.sheet().focus_num)
        text += QStringLiteral(" f%1").arg(*app.sheet().focus_num);
    return text.trimmed();
}

// Whether each number button shows what the sheet says it should.
QString wrong_buttons(const SudokuApp &app)
{
    // Collects the numbers whose button disagrees with the sheet, joined by commas, so an empty
    // result means that every button is right and a failure message can name the wrong ones.
    QStringList wrong;
    for (const auto &[n, button] : app.num_buttons) {
        const auto look = quendle::number_button_look(app.sheet(), n);
        const QString sheet = button->styleSheet();
        // A plain button must carry no style sheet at all. Any other look must have both its
        // background and its caption colour in there, so a button with just one of them counts as
        // wrong.
        const bool right = look.background == quendle::PLAIN_FACE
                               ? sheet.isEmpty()
                               : sheet.contains(QLatin1StringView(look.background.data(), look.background.size()))
                                     && sheet.contains(QLatin1StringView(look.caption.data(), look.caption.size()));
        if (!right)
            wrong << QString::number(n);
    }
    return wrong.join(',');
}

// Row by row, so the character at r * 9 + c is cell (r,c): index 41 is the 3 at (4,5). A dot is an
// empty cell.
const QString PUZZLE = "53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79";
// The same numbers in the notation of sheet_text. Results are compared as text, so the cells have
// to stay in row order.
const QString PUZZLE_SHEET = "(0,0)=5 (0,1)=3 (0,4)=7 (1,0)=6 (1,3)=1 (1,4)=9 (1,5)=5 (2,1)=9 (2,2)=8 (2,7)=6 "
                             "(3,0)=8 (3,4)=6 (3,8)=3 (4,0)=4 (4,3)=8 (4,5)=3 (4,8)=1 (5,0)=7 (5,4)=2 (5,8)=6 "
                             "(6,1)=6 (6,6)=2 (6,7)=8 (7,3)=4 (7,4)=1 (7,5)=9 (7,8)=5 (8,4)=8 (8,7)=7 (8,8)=9";

}  // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data first fills the
// table for the slot of the same name, which then runs once per row.
class TestHistory : public QObject {
    Q_OBJECT
private slots:
    void steps_undone_and_redone_data();
    void steps_undone_and_redone();
    void a_new_change_drops_the_redo_steps();
    void undo_refreshes_like_the_change();
    void copy_puts_one_line_on_the_clipboard();
    void paste_layouts_data();
    void paste_layouts();
    void paste_refused_data();
    void paste_refused();
    void a_grid_copied_pastes_back_as_one_step();
};

void TestHistory::steps_undone_and_redone_data()
{
    // Steps, each "what => the state after it": "c x y" a click, "d x y" a
    // double click, "f n" a number button, "clear yes" / "clear no", "load
    // <sheet>", "paste" of PUZZLE, "u" Ctrl+Z, "r" Ctrl+Shift+Z, "y" Ctrl+Y.
    QTest::addColumn<QString>("start");
    // Steps are split at ";" and then at "=>", so neither may occur inside a state. Nothing after
    // the arrow means an empty sheet without a focus.
    QTest::addColumn<QString>("steps");

    QTest::newRow("a mark") << "" << "c 240 168 => (2,3){5}; u => ; r => (2,3){5}; u => ; y => (2,3){5}";
    // There are two steps but three undos and three redos: the extra one at each end must leave
    // the sheet as it is.
    QTest::newRow("two marks, one at a time")
        << "" << "c 240 168 => (2,3){5}; c 217 145 => (2,3){1,5}; u => (2,3){5}; u => ; u => ; r => (2,3){5}; r => (2,3){1,5}; r => (2,3){1,5}";
    // One undo has to reach the state before the first press, with no mark from the first click
    // left as a step of its own.
    QTest::newRow("a double click is one step")
        << "" << "d 240 168 => (2,3)=5; u => ; r => (2,3)=5";
    // The undo must bring back both marks, the 5 under the pointer included.
    QTest::newRow("a double click on a set mark")
        << "(2,3){5,9}" << "d 240 168 => (2,3)=5; u => (2,3){5,9}; r => (2,3)=5";
    // The new number takes mark 1 away along with the old 5, so the undo has to restore the two
    // together.
    QTest::newRow("a double click replacing a number")
        << "(2,3)=5 (2,3){1}" << "d 280 210 => (2,3)=9; u => (2,3)=5 (2,3){1}; r => (2,3)=9";
    // The undo after the double click removes the mark in (1,1), the step before it, which shows
    // that setting 5 over 5 recorded nothing.
    QTest::newRow("a number replaced by itself is no step")
        << "(2,3)=5" << "c 100 100 => (2,3)=5 (1,1){5}; d 240 168 => (2,3)=5 (1,1){5}; u => (2,3)=5";
    // The click lands where mark 1 sits, yet only the number goes: the marks beneath it come
    // through unchanged.
    QTest::newRow("an erase")
        << "(2,3)=5 (2,3){1,9}" << "c 217 145 => (2,3){1,9}; u => (2,3)=5 (2,3){1,9}; r => (2,3){1,9}";
    // The undo passes over the focus change and removes the mark, while the focus stays at 4
    // through undo and redo.
    QTest::newRow("the focus alone is no step")
        << "" << "c 240 168 => (2,3){5}; f 4 => (2,3){5} f4; u => f4; r => (2,3){5} f4";
    // Choosing a focus is no step, but clearing removes it, so the undo of a clear must bring f7
    // back too.
    QTest::newRow("clear answered yes, focus included")
        << "(0,0)=1 (4,4){2,3}" << "f 7 => (0,0)=1 (4,4){2,3} f7; clear yes => ; u => (0,0)=1 (4,4){2,3} f7; r => ; u => (0,0)=1 (4,4){2,3} f7";
    QTest::newRow("clear answered no is no step")
        << "" << "c 240 168 => (2,3){5}; clear no => (2,3){5}; u => ";
    QTest::newRow("a load keeps the focus")
        << "(0,0)=1" << "f 3 => (0,0)=1 f3; load (8,8)=9 (0,1){4} => (8,8)=9 (0,1){4} f3; u => (0,0)=1 f3; r => (8,8)=9 (0,1){4} f3";
    QTest::newRow("a paste empties the marks and keeps the focus")
        << "(0,0)=9 (4,4){1,2}" << "f 2 => (0,0)=9 (4,4){1,2} f2; paste => " + PUZZLE_SHEET + " f2; u => (0,0)=9 (4,4){1,2} f2; r => " + PUZZLE_SHEET + " f2";
    QTest::newRow("nothing to undo or redo") << "" << "u => ; r => ; y => ";
    QTest::newRow("off the board is no step") << "(0,0){1}" << "c -1 10 => (0,0){1}; d 10 -1 => (0,0){1}; u => (0,0){1}";
}

void TestHistory::steps_undone_and_redone()
{
    QFETCH(QString, start);
    QFETCH(QString, steps);

    AppFixture f;
    f.start_with(start);
    f.app.history->clear();  // the sheet as found, with nothing to undo
    // Shortcuts reach only the active window, so key presses sent before this could be lost.
    QVERIFY(QTest::qWaitForWindowActive(&f.root));
    // Set for every row, so that a "paste" step finds PUZZLE whatever an earlier row or test left
    // on the clipboard.
    QGuiApplication::clipboard()->setText(PUZZLE);

    for (const QString &step : steps.split(';')) {
        const QString what = step.section("=>", 0, 0).trimmed();
        const QString expected = step.section("=>", 1).trimmed();
        const QStringList w = what.split(' ');
        if (w[0] == "c" || w[0] == "d") {
            const QPoint at(w[1].toInt(), w[2].toInt());
            w[0] == "c" ? f.click(at) : f.double_click(at);
        } else if (w[0] == "f") {
            QTest::mouseClick(f.app.num_buttons.at(w[1].toInt()), Qt::LeftButton);
        } else if (w[0] == "clear") {
            // Has to exist before the click, because the question opens during the click and waits
            // there for its answer.
            ModalAnswerer answerer({ModalAnswerer::press(w[1] == "yes" ? QMessageBox::Yes : QMessageBox::No)});
            QTest::mouseClick(f.app.clear_button, Qt::LeftButton);
        } else if (w[0] == "load") {
            // The directory is deleted at the end of this branch, so the undo and redo that follow
            // a load must work without the file.
            QTemporaryDir dir;
            const QString path = dir.filePath("load.sudoku");
            // Skips the five characters of "load ". The sheet text has spaces of its own, so w[1]
            // would hold just its first cell.
            QVERIFY(write_sheet_file(path, sheet_from_text(what.mid(5))));
            ModalAnswerer answerer({ModalAnswerer::choose(path)});
            f.app.load_game();
        } else if (w[0] == "paste") {
            f.key(Qt::CTRL | Qt::Key_V);
        } else if (w[0] == "u") {
            f.key(Qt::CTRL | Qt::Key_Z);
        } else if (w[0] == "r") {
            f.key(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
        } else if (w[0] == "y") {
            f.key(Qt::CTRL | Qt::Key_Y);
        } else {
            QFAIL(qPrintable("unknown step " + what));
        }
        // State, buttons and drawn board are checked after every step, so a display left stale by
        // one step fails there and is not hidden by a later refresh.
        QVERIFY2(state_of(f.app) == expected,
                 qPrintable(QString("after \"%1\": \"%2\", expected \"%3\"").arg(what, state_of(f.app), expected)));
        QVERIFY2(wrong_buttons(f.app).isEmpty(), qPrintable("after " + what + ", buttons " + wrong_buttons(f.app)));
        QVERIFY2(look_of(f.app.canvas) == picture_of(f.app.sheet()), qPrintable("board after " + what));
    }
}

void TestHistory::a_new_change_drops_the_redo_steps()
{
    AppFixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.root));
    f.click(AppFixture::slot(0, 0, 1));
    f.click(AppFixture::slot(0, 0, 2));
    f.key(Qt::CTRL | Qt::Key_Z);
    // The history held marks 1 and 2 with 2 undone. Mark 3 takes the place of 2, giving {1,3}.
    f.click(AppFixture::slot(0, 0, 3));
    QCOMPARE(sheet_text(f.app.sheet()), QString("(0,0){1,3}"));
    f.key(Qt::CTRL | Qt::Key_Y);  // nothing left to redo: mark 2 stays gone
    QCOMPARE(sheet_text(f.app.sheet()), QString("(0,0){1,3}"));
    // Two undos, for mark 3 and mark 1, must empty the sheet.
    f.key(Qt::CTRL | Qt::Key_Z);
    f.key(Qt::CTRL | Qt::Key_Z);
    QCOMPARE(sheet_text(f.app.sheet()), QString());
}

void TestHistory::undo_refreshes_like_the_change()
{
    // Nine fives turn button 5 red; undoing the ninth turns it back at once.
    AppFixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.root));
    // The fives run down the diagonal, three to a box, so it is their count that turns the button
    // red and not a valid position.
    for (int r = 0; r < 9; ++r)
        f.double_click(AppFixture::slot(r, r, 5));
    QVERIFY(f.app.num_buttons.at(5)->styleSheet().contains("red"));
    // Created after the nine double clicks, so it counts the redraws of the undo and redo alone:
    // one each, hence 1 and then 2 below.
    QSignalSpy redrawn(&f.app, &SudokuApp::redrawn);
    f.key(Qt::CTRL | Qt::Key_Z);
    QCOMPARE(redrawn.size(), 1);
    QCOMPARE(f.app.sheet().count(5), 8);
    QVERIFY(f.app.num_buttons.at(5)->styleSheet().isEmpty());
    f.key(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    QVERIFY(f.app.num_buttons.at(5)->styleSheet().contains("red"));
    QCOMPARE(redrawn.size(), 2);
    QVERIFY(look_of(f.app.canvas) == picture_of(f.app.sheet()));
}

void TestHistory::copy_puts_one_line_on_the_clipboard()
{
    AppFixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.root));
    f.start_with("(0,0)=5 (0,8)=1 (8,0)=9 (8,8)=4 (4,4){1,2,3}");
    // Emptied first, so that text from an earlier test cannot pass for the copy.
    QGuiApplication::clipboard()->clear();
    f.key(Qt::CTRL | Qt::Key_C);
    // 9 + 63 + 9 = 81 characters. Cell (4,4) has marks but no number, so it falls among the 63
    // dots.
    const QString expected = "5.......1" + QString(63, '.') + "9.......4";
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    // What was copied pastes back to the same numbers, without marks.
    f.key(Qt::CTRL | Qt::Key_V);
    QCOMPARE(sheet_text(f.app.sheet()), QString("(0,0)=5 (0,8)=1 (8,0)=9 (8,8)=4"));
}

void TestHistory::paste_layouts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sheet");

    QString nine_lines;
    // Zeros for empty cells and CRLF line ends, both unlike the plain one-line form.
    for (int r = 0; r < 9; ++r)
        nine_lines += PUZZLE.mid(r * 9, 9).replace('.', '0') + "\r\n";
    QString framed;
    for (int r = 0; r < 9; ++r) {
        // A border goes above rows 0, 3 and 6, and the last one is added after the loop. Row 0
        // becomes "| 5 3 . | . 7 . | . . . |".
        if (r % 3 == 0)
            framed += "+-------+-------+-------+\n";
        framed += "|";
        for (int b = 0; b < 3; ++b) {
            for (int c = 0; c < 3; ++c)
                framed += " " + PUZZLE.mid(r * 9 + b * 3 + c, 1);
            framed += " |";
        }
        framed += "\n";
    }
    framed += "+-------+-------+-------+\n";
    QString spaced;
    for (QChar ch : PUZZLE)
        spaced += ch + QString(" ");

    QTest::newRow("one line") << PUZZLE << PUZZLE_SHEET;
    QTest::newRow("one line with zeros and a line feed") << QString(PUZZLE).replace('.', '0') + "\n" << PUZZLE_SHEET;
    QTest::newRow("nine lines") << nine_lines << PUZZLE_SHEET;
    QTest::newRow("framed grid") << framed << PUZZLE_SHEET;
    QTest::newRow("spaced, with no-break and ideographic spaces")
        << "\u00A0" + spaced + "\u3000\t" << PUZZLE_SHEET;
    // 74 + 1 + 6 = 81, and index 74 is 8 * 9 + 2, the cell (8,2).
    QTest::newRow("one number")
        << QString(74, '.') + "1" + QString(6, '.') << "(8,2)=1";
    QTest::newRow("all filled")
        << "123456789456789123789123456214365897365897214897214365531642978642978531978531642"
        << QString();  // checked by count below
    // A pencilmark grid brings its marks; one digit is a number.
    QTest::newRow("pencilmark grid")
        << ".-----.-----.-----.\n| 5 12 . | . . . | . . . |\n" + QString("| . . . | . . . | . . . |\n").repeated(7)
               + "| . . . | . . . | . . 789 |\n'-----'-----'-----'\n"
        << "(0,0)=5 (0,1){1,2} (8,8){7,8,9}";
}

void TestHistory::paste_layouts()
{
    QFETCH(QString, text);
    QFETCH(QString, sheet);

    AppFixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.root));
    // Marks that no expected sheet contains, so a paste that failed to empty them would show.
    f.start_with("(4,4){1,2}");
    QGuiApplication::clipboard()->setText(text);
    f.key(Qt::CTRL | Qt::Key_V);
    // An empty expected sheet stands for the fully filled grid: each number must then occur nine
    // times and its button show it.
    if (sheet.isEmpty()) {
        for (int n = 1; n <= 9; ++n)
            QCOMPARE(f.app.sheet().count(n), 9);
        QVERIFY(wrong_buttons(f.app).isEmpty());
        QVERIFY(f.app.num_buttons.at(1)->styleSheet().contains("red"));
    } else {
        QCOMPARE(sheet_text(f.app.sheet()), sheet);
    }
    QVERIFY(look_of(f.app.canvas) == picture_of(f.app.sheet()));
}

void TestHistory::paste_refused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");

    // Nothing to paste is told so alone, with no list of forms.
    QTest::newRow("empty") << QString() << QString::fromUtf8(quendle::NOTHING_TO_PASTE);
    QTest::newRow("white space alone") << " \n\t \n" << QString::fromUtf8(quendle::NOTHING_TO_PASTE);
    QTest::newRow("80 cells") << PUZZLE.left(80) << "81 ではなく 80";
    QTest::newRow("82 cells") << PUZZLE + "1" << "81 ではなく 82";
    // 2 * 81 = 162: the line feed between the puzzles is not counted as a cell.
    QTest::newRow("two puzzles") << PUZZLE + "\n" + PUZZLE << "81 ではなく 162";
    QTest::newRow("a letter") << QString(PUZZLE).replace(2, 1, "x") << "「x」";
    QTest::newRow("an asterisk for empty") << QString(PUZZLE).replace('.', '*') << "「*」";
    QTest::newRow("full-width digit") << QString(PUZZLE).replace(0, 1, "５") << "「５」";
    QTest::newRow("a sheet file") << R"({"board": [[0]], "cand": []})" << "「{」";
    QTest::newRow("a control character") << QString(PUZZLE).replace(5, 1, QChar(0x07)) << "制御文字";
    // With the two entries put before them, 79 dots make 81, so the count is right and only the
    // bad entry can be the reason for refusal.
    const QString dots = QString(". ").repeated(79);
    QTest::newRow("a grid with a repeated digit") << "12 1223 " + dots << "「1223」 には同じ数字が 2 回あります";
    // 156 characters are 78 dots with their spaces, and 2 + 78 = 80 entries.
    QTest::newRow("a grid of 80 entries") << "12 13 " + dots.left(156) << "項目の数が 81 ではなく 80";
    // The ten digits also repeat 1, but the message must speak of the length.
    QTest::newRow("a grid cell of ten digits") << "12 1234567891 " + dots << "9 桁を超えています";
}

void TestHistory::paste_refused()
{
    QFETCH(QString, text);
    QFETCH(QString, reason);

    AppFixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.root));
    f.start_with("(0,0)=3 (4,4){1,2}");
    f.app.select_focus_number(3);
    // Taken after the sheet and focus are set, so any difference at the end comes from the refused
    // paste.
    const QImage before = look_of(&f.root);
    const int steps = f.app.history->count();
    QGuiApplication::clipboard()->setText(text);
    ModalAnswerer answerer({ModalAnswerer::press(QMessageBox::Ok)});
    f.key(Qt::CTRL | Qt::Key_V);
    // Exactly one message: a second one, or none, is a failure too.
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen()[0].title, QString("貼り付けエラー"));
    QVERIFY2(answerer.seen()[0].text.contains(reason), qPrintable(answerer.seen()[0].text));
    if (reason == QString::fromUtf8(quendle::NOTHING_TO_PASTE))
        QCOMPARE(answerer.seen()[0].text, reason);
    QCOMPARE(state_of(f.app), QString("(0,0)=3 (4,4){1,2} f3"));
    // count() includes steps that were undone, so it would reveal a step pushed and then taken
    // back.
    QCOMPARE(f.app.history->count(), steps);
    QVERIFY(look_of(&f.root) == before);
}

void TestHistory::a_grid_copied_pastes_back_as_one_step()
{
    AppFixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.root));
    const QString position = "(0,0)=5 (4,4)=7 (0,1){1,2,3} (8,8){1,2,3,4,5,6,7,8,9}";
    f.start_with(position);
    f.app.select_focus_number(7);
    f.key(Qt::CTRL | Qt::SHIFT | Qt::Key_C);
    const QString grid = QGuiApplication::clipboard()->text();
    // Marks are written as digits run together: {1,2,3} in (0,1) gives "123", and the nine marks
    // of (8,8) end the last row, right before the bottom border.
    QVERIFY2(grid.startsWith(".---") && grid.contains("| 5 123 .|") && grid.contains(" 123456789|\n'"),
             qPrintable(grid));
    QVERIFY2(!grid.contains("f7") && grid.endsWith("'\n"), qPrintable(grid));
    // Ctrl+C still copies the 81 characters.
    f.key(Qt::CTRL | Qt::Key_C);
    // 4 + 36 = 40 = 4 * 9 + 4 puts the 7 at (4,4), and 40 more dots make 81.
    QCOMPARE(QGuiApplication::clipboard()->text(), "5..." + QString(36, '.') + "7" + QString(40, '.'));

    ModalAnswerer answerer({ModalAnswerer::press(QMessageBox::Yes)});
    QTest::mouseClick(f.app.clear_button, Qt::LeftButton);
    QCOMPARE(state_of(f.app), QString());
    // A focus other than the 7 in force when the grid was copied, so that f4 after the paste shows
    // the focus was kept and not brought in by the grid.
    f.app.select_focus_number(4);
    // Ctrl+C has replaced the grid on the clipboard, so it is put back.
    QGuiApplication::clipboard()->setText(grid);
    // index() is the number of steps now applied. Numbers and marks arrive together, so the paste
    // must raise it by one, and a single undo below must leave the cleared sheet.
    const int steps = f.app.history->index();
    f.key(Qt::CTRL | Qt::Key_V);
    QCOMPARE(state_of(f.app), position + " f4");
    QCOMPARE(f.app.history->index(), steps + 1);
    QVERIFY(wrong_buttons(f.app).isEmpty());
    QVERIFY(look_of(f.app.canvas) == picture_of(f.app.sheet()));
    f.key(Qt::CTRL | Qt::Key_Z);
    QCOMPARE(state_of(f.app), QString("f4"));
}

int main(int argc, char *argv[])
{
    // Written out in place of QTEST_MAIN because the tests run under this application class. It
    // must exist before any window is made.
    quendle::GuardedApplication app(argc, argv);
    TestHistory test;
    // qExec returns zero only when no test failed, which makes it the exit status of the program.
    return QTest::qExec(&test, argc, argv);
}

#include "test_history.moc"
