// SPDX-License-Identifier: GPL-3.0-or-later
// What Orca, the screen reader of Debian's desktop, says while a person
// plays from the keyboard: the real program under Xvfb with a window
// manager (Orca speaks only for the active window), Orca with speech turned
// off but every utterance written to its debug log, and real key presses.
// Runs inside with_accessibility_bus.sh.
#include "doubtful_picture.h"
#include "x_server.h"

#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

#include <sys/stat.h>

namespace {

constexpr QSize SCREEN(1280, 1024);

}  // namespace

class TestOrca : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void each_key_is_heard_once();
    void each_box_is_heard_whole_data();
    void each_box_is_heard_whole();
    void a_paste_off_the_board_says_nothing_of_the_cell();
    void a_cell_to_check_is_heard_as_such();
    void a_colour_chosen_from_the_keyboard_is_heard();
    void a_guess_is_heard_as_such();
    void a_row_column_and_box_are_heard();
    void a_link_drawn_with_keys_is_heard();

private:
    // What Orca has said so far, one utterance an entry; with echoes, also
    // its echo of each key ("3 ", "delete "), which ends in a space.
    QStringList said(bool echoes = false) const;
    // Waits until Orca has said `words` as utterance number `from` or later;
    // returns its number, or -1.
    int wait_to_hear(const QString &words, int from = 0);
    // A key as a hand plays it: the modifiers down, then the key, then up;
    // then, given its echo, a wait until Orca has echoed it.
    void press(const QString &key, const QString &echo);
    // Presses keys in turn; "type:TEXT" types TEXT (and waits until Orca
    // has taken in every key of it), "window:NAME" waits for a window of
    // that name to show.
    void keys(const QStringList &keys);
    // Waits until Orca has taken in every key pressed so far: until it has
    // handled the release of a key that nothing else presses.
    void wait_for_keys_taken_in();
    // Waits until Orca has said nothing, echoes included, for a second.
    void wait_until_quiet();

    QTemporaryDir work_;
    QProcess xvfb_;
    QProcess window_manager_;
    QProcess orca_;
    QProcess quendle_;
    QString display_;
    QString window_;
};

// Orca logs an utterance of several lines with each line after the first
// indented by its log's margin; such an utterance is read here whole.
namespace {

// An utterance as both Orcas say it: Orca 43 ends many with a full stop
// that Orca 48 leaves off ("Quendle frame." and "Quendle frame"), and
// names a button "push button" where Orca 48 says "button". Key echoes
// lose Orca 43's trailing space.
QString plain(QString words)
{
    if (words.endsWith(' '))
        return words.trimmed();
    if (words.endsWith('.'))
        words.chop(1);
    words.replace(" push button", " button");
    return words;
}

QStringList plain(const QStringList &utterances)
{
    QStringList words;
    for (const QString &u : utterances)
        words << plain(u);
    return words;
}

}  // namespace

QStringList TestOrca::said(bool echoes) const
{
    QFile log(work_.filePath("orca.out"));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression start("SPEECH OUTPUT: '(.*)$");
    // Then the voice: a dictionary, or None when Orca has no voice for it.
    static const QRegularExpression end("\\A(.*)' ?(\\{[^\\n]*\\}|None)\\z", QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression event(
        "EVENT MANAGER: Dequeued object:[\\w:-]+ for .* \\(-?\\d+, -?\\d+, (.*)\\) priority: \\d+, counter: \\d+$");
    static const QRegularExpression message("BRAILLE: Display message: '(.*)' \\(flashTime: \\d+\\)$");
    static const QString margin(18, ' ');
    QStringList words;
    QString utterance;
    bool open = false;
    // A key's echo: Orca 43 ends it with a space, Orca 48 logs that it
    // presents a keyboard event just before it.
    bool echo = false;
    bool presenting_key = false;
    QString event_words;
    for (const QString &line : QString::fromUtf8(log.readAll()).split('\n')) {
        if (!open) {
            if (line.contains("DEFAULT: Presenting keyboard event"))
                presenting_key = true;
            // Orca 48 logs no speech for a message while speech is off, only
            // the same words flashed on braille. The program's messages are
            // the words its events carry (an announcement, an object's new
            // description); Orca's own ("undo" after ctrl+z) are not.
            if (const auto m = event.match(line); m.hasMatch())
                event_words = m.captured(1);
            if (const auto m = message.match(line); m.hasMatch()) {
                if (m.captured(1) == event_words)
                    words << plain(m.captured(1));
                continue;
            }
            const auto m = start.match(line);
            if (!m.hasMatch())
                continue;
            utterance = m.captured(1);
            open = true;
            echo = presenting_key;
            presenting_key = false;
        } else {
            utterance += '\n' + (line.startsWith(margin) ? line.mid(margin.size()) : line);
        }
        if (const auto m = end.match(utterance); m.hasMatch()) {
            open = false;
            echo = echo || m.captured(1).endsWith(' ');
            if (echoes || !echo)
                words << plain(m.captured(1));
        }
    }
    return words;
}

int TestOrca::wait_to_hear(const QString &words, int from)
{
    QElapsedTimer timer;
    timer.start();
    do {
        const QStringList heard = said();
        for (int i = from; i < heard.size(); ++i)
            if (heard[i] == plain(words))
                return i;
        QTest::qWait(50);
    } while (timer.elapsed() < WAIT_MS);
    qWarning() << "Orca said, from" << from << ":" << said();
    return -1;
}

void TestOrca::press(const QString &key, const QString &echo)
{
    const int before = said(true).size();
    QStringList mods = key.split('+');
    const QString last = mods.takeLast();
    if (mods.isEmpty()) {
        run("xdotool", {"key", last}, display_);
    } else {
        // With a screen reader listening, a key press is held until it has
        // seen it: a digit pressed on the very heels of Alt can outrun it,
        // and the lone Alt would then open the menu bar. A hand leaves a
        // moment between the two.
        run("xdotool", {"keydown", mods.join('+')}, display_);
        QTest::qWait(120);
        run("xdotool", {"key", last}, display_);
        run("xdotool", {"keyup", mods.join('+')}, display_);
    }
    if (echo.isEmpty())
        return;
    QElapsedTimer timer;
    timer.start();
    while (!said(true).mid(before).contains(plain(echo)) && timer.elapsed() < WAIT_MS)
        QTest::qWait(50);
    QVERIFY2(said(true).mid(before).contains(plain(echo)), qPrintable("Orca did not echo " + key));
}

void TestOrca::initTestCase()
{
    for (const char *tool : {"Xvfb", "xdotool", "xprop", "xclip", "orca", "openbox"})
        if (QStandardPaths::findExecutable(tool).isEmpty())
            QFAIL(qPrintable(QString("%1 is not installed (scripts/setup --tests installs it)").arg(tool)));
    QVERIFY2(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"), "run inside with_accessibility_bus.sh");
    display_ = start_x_server(xvfb_, SCREEN);
    QVERIFY2(!display_.isEmpty(), "Xvfb did not start");
    const QProcessEnvironment env = program_environment(display_);

    QVERIFY(start_window_manager(window_manager_, display_));

    // Without a sound device the speech server would stall Orca; with speech
    // off, Orca still writes each utterance to its debug log.
    orca_.setProcessEnvironment(env);
    end_with_this_process(orca_);
    // Debian's own Python, which has Orca's modules (the PATH may hold another).
    orca_.start("/usr/bin/python3", {QString(QUENDLE_TESTS_DIR) + "/orca_logging_each_line.py", "-d", "speech", "--debug-file",
                            work_.filePath("orca.out"), "-u", work_.filePath("prefs")});
    QVERIFY(orca_.waitForStarted());
    QElapsedTimer timer;
    timer.start();
    QFile log(work_.filePath("orca.out"));
    while (timer.elapsed() < WAIT_MS) {
        if (log.open(QIODevice::ReadOnly)) {
            // Orca 43 and Orca 48 say it in their own words.
            const QByteArray text = log.readAll();
            if (text.contains("ORCA: ATSPI registry initialized.") || text.contains("ORCA: Starting Atspi main event loop"))
                break;
            log.close();
        }
        QTest::qWait(50);
    }
    QVERIFY2(timer.elapsed() < WAIT_MS, "Orca did not start");

    QProcessEnvironment program_env = env;
    program_env.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    window_ = start_program(quendle_, program_env);
    QVERIFY2(!window_.isEmpty(), "the window did not show");
    // The window manager has made it the active window, and Orca knows it.
    QVERIFY(wait_to_hear("Quendle frame.") >= 0);
}

void TestOrca::cleanupTestCase()
{
    // Orca's whole log, to read when something was not heard.
    const QString kept = QDir::temp().filePath("quendle-orca.out");
    QFile::remove(kept);
    QFile::copy(work_.filePath("orca.out"), kept);
    for (QProcess *p : {&quendle_, &orca_, &window_manager_, &xvfb_}) {
        p->terminate();
        if (!p->waitForFinished(5000)) {
            p->kill();
            p->waitForFinished();
        }
    }
}

void TestOrca::each_key_is_heard_once()
{
    for (int i = 0; i < 11; ++i)
        run("xdotool", {"key", "Tab"}, display_);
    QVERIFY(wait_to_hear("5行5列.") >= 0);
    // Orca reads the cursor's whole row (Orca 48 with each cell's place),
    // ending at the cursor's place (Orca 43) or the row's end (Orca 48).
    wait_until_quiet();
    const int centre = int(said().size()) - 1;

    // Each key and what Orca says after it: the cell's new state once, and
    // for a key that changes nothing (3 on a number) no more than its echo.
    struct Step {
        QString key;
        QString echo;
        QStringList words;
    };
    const QList<Step> steps = {
        {"3", "", {"候補 3."}},
        {"ctrl+7", "", {"7."}},
        {"Delete", "", {"空き."}},
        {"ctrl+z", "", {"7."}},
        {"3", "3 ", {}},
        {"Right", "", {"空き.", "5行6列."}},
        {"Left", "", {"7.", "5行5列."}},
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        // Orca 48 reads the focused cell's new description itself, before
        // the program's announcement.
        {"alt+5", "", {"5行5列、5は置けない.", "5に注目."}},
        {"alt+5", "", {"5行5列.", "注目なし."}},
#else
        {"alt+5", "", {"5に注目、5は置けない."}},
        {"alt+5", "", {"注目なし."}},
#endif
    };
    QStringList expected;
    for (const Step &step : steps) {
        press(step.key, step.echo);
        if (QTest::currentTestFailed())
            return;
        expected += step.words;
        if (!step.words.isEmpty())
            QVERIFY2(wait_to_hear(step.words.last(), centre + expected.size()) >= 0, qPrintable("after " + step.key));
    }
    QCOMPARE(said().mid(centre + 1).join(" | "), plain(expected).join(" | "));
}

void TestOrca::keys(const QStringList &keys)
{
    for (const QString &key : keys) {
        if (key.startsWith("type:")) {
            run("xdotool", {"type", "--delay", "30", key.mid(5)}, display_);
            wait_for_keys_taken_in();
        } else if (key.startsWith("clipboard:"))
            QVERIFY(offer_on_clipboard(key.mid(10), display_));
        else if (key.startsWith("window:"))
            run("xdotool", {"search", "--sync", "--onlyvisible", "--name", key.mid(7)}, display_);
        else
            press(key, "");
    }
}

// Orca takes keys in as they come, ahead of the window events it has
// queued. On a busy machine it can fall seconds behind a fast typist; a key
// it takes in after a file dialog's window has gone, and before it has
// handled the window that follows, makes it take that window (a message
// box) for the one it already had, and it then reads only the box's
// button. So before the key that closes a dialog, Orca has every key typed.
void TestOrca::wait_for_keys_taken_in()
{
    // Both Orcas log each key event they have handled, with the key's
    // code: the right Control is 105 on this server (Orca 43 names it by
    // the text Qt gives it, "Control_L").
    static const QRegularExpression handled("\\^{5} PROCESS \\S*KEY_RELEASED_EVENT: 'Control_[LR]' \\(105\\)");
    const auto count = [&] {
        QFile log(work_.filePath("orca.out"));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()).count(handled) : 0;
    };
    const qsizetype before = count();
    run("xdotool", {"key", "Control_R"}, display_);
    QElapsedTimer timer;
    timer.start();
    while (count() == before && timer.elapsed() < WAIT_MS)
        QTest::qWait(50);
    QVERIFY2(count() > before, "Orca did not take in the keys typed");
}

void TestOrca::wait_until_quiet()
{
    QElapsedTimer timer, quiet;
    timer.start();
    quiet.start();
    for (qsizetype size = -1; quiet.elapsed() < 1000 && timer.elapsed() < WAIT_MS; QTest::qWait(50)) {
        const qsizetype now = said(true).size();
        if (now != size)
            quiet.restart();
        size = now;
    }
}

// Each message box the program shows: the keys that open it (the last one
// opens it), and all that Orca says from that key until the box's focused
// button, in order.
void TestOrca::each_box_is_heard_whole_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("heard");
    QTest::addColumn<QString>("close");

    const QString folder = work_.path();
    QFile bad(work_.filePath("no cand.sudoku"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write(R"({"board": [[0,0,0,0,0,0,0,0,0]]})");
    bad.close();
    QCOMPARE(mkfifo(QFile::encodeName(work_.filePath("pipe.sudoku")).constData(), 0600), 0);
    const QString file_dialog_to = "type:" + folder + "/";

    QTest::newRow("help") << QStringList{"F1"}
                          << QStringList{"alert 操作方法.",
                                         "・クリック：候補ON/OFF、確定数字の削除\n"
                                         "・ダブルクリック：数字を確定\n"
                                         "・上の数字ボタン：置けないマスを表示.",
                                         "OK push button."}
                          << "Return";
    QTest::newRow("paste: nothing to paste")
        << QStringList{"ctrl+v"}
        << QStringList{"alert 貼り付けエラー.", "クリップボードに貼り付けられる文字がありません。", "OK push button."}
        << "Return";
    QTest::newRow("paste refused")
        << QStringList{"clipboard:1 2", "ctrl+v"}
        << QStringList{"alert 貼り付けエラー.",
                       "クリップボードの文字を問題として貼り付けられませんでした。\n\n"
                       "81 マスの問題として読むと：マスの数が 81 ではなく 2 です\n"
                       "候補の表として読むと：項目の数が 81 ではなく 2 です\n\n"
                       "貼り付けられるのは、81 マスを上の行から順に数字と「.」（空きマス）で書いた問題、"
                       "各マスの数字または候補を枠線で区切った候補の表（3 つの表の写しなら最後の表）、"
                       "候補を括弧に入れた表、表計算の 9 行 9 列、729 文字の候補の並びです。",
                       "OK push button."}
        << "Return";
    QTest::newRow("load: a file that is no sheet")
        << QStringList{"ctrl+o", "window:^Open$", file_dialog_to + "no cand.sudoku", "Return"}
        << QStringList{"alert 読み込みエラー.",
                       "ファイルを読み込めませんでした。\n\nファイル：no cand.sudoku\nフォルダ：" + folder
                           + "\n理由：\"cand\" がありません.",
                       "OK push button."}
        << "Return";
    QTest::newRow("load: a named pipe")
        << QStringList{"ctrl+o", "window:^Open$", file_dialog_to + "pipe.sudoku", "Return"}
        << QStringList{"alert 読み込みエラー.",
                       "ファイルを読み込めませんでした。\n\nファイル：pipe.sudoku\nフォルダ：" + folder
                           + "\n理由：通常のファイルではありません（名前付きパイプです）",
                       "OK push button."}
        << "Return";
    // The reader has doubts about two cells of this picture.
    const QImage picture = doubtful_picture();
    QVERIFY(picture.save(work_.filePath("doubtful.png")));
    QTest::newRow("read image: cells to check")
        << QStringList{"ctrl+shift+o", "window:^Open$", file_dialog_to + "doubtful.png", "Return"}
        << QStringList{"alert 読み取りの確認.",
                       "次のマスは読み取りに自信がありません。\n画像と見比べてください。\n\n3行5列、7行1列.",
                       "OK push button."}
        << "Return";
    QTest::newRow("save: replace a file")
        << QStringList{"ctrl+s", "window:^Save As$", file_dialog_to + "pipe.sudoku", "Return"}
        << QStringList{"alert Save As.", "pipe.sudoku already exists.\nDo you want to replace it?",
                       "No push button."}
        << "";  // answered by the next row
    QTest::newRow("save: not a file")
        << QStringList{"y"}
        << QStringList{"alert 保存エラー.",
                       "ファイルを保存できませんでした。\n\nファイル：pipe.sudoku\nフォルダ：" + folder
                           + "\n理由：通常のファイルではありません（名前付きパイプです）",
                       "OK push button."}
        << "Return";
    QTest::newRow("clear question") << QStringList{"shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab",
                                                   "shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab",
                                                   "space"}
                                    << QStringList{"alert 確認.", "クリアしますか？", "Yes push button."} << "Escape";
}

void TestOrca::each_box_is_heard_whole()
{
    QFETCH(QStringList, keys);
    QFETCH(QStringList, heard);
    QFETCH(QString, close);

    const QString opening = keys.takeLast();
    this->keys(keys);
    // What Orca says of the box, not the end of what it said before.
    wait_until_quiet();
    const int from = said().size();
    // The box is closed whatever is heard, so that the next row starts
    // with the window.
    const auto close_box = qScopeGuard([&] {
        if (!close.isEmpty())
            press(close, "");
        wait_until_quiet();
    });
    press(opening, "");
    QVERIFY(wait_to_hear(heard.last(), from) >= 0);
    // A file dialog that closes first gives the keyboard back to the board,
    // which Orca 48 reads before the box, or now and then while it reads
    // the box, and then reads the box again from its title. What is said
    // of the box is its last reading, from its title on; an earlier one
    // counts only when the board broke into it.
    const QStringList all = said().mid(from);
    const QStringList box_words = plain(heard);
    const int end = all.indexOf(box_words.last());
    const int start = all.lastIndexOf(box_words.first(), end);
    QVERIFY2(start >= 0 && end >= 0, qPrintable("heard: " + all.join(" | ")));
    if (const int first = all.indexOf(box_words.first()); first < start) {
        const QStringList between = all.mid(first, start - first);
        QVERIFY2(std::any_of(between.begin(), between.end(), [&](const QString &w) { return !box_words.contains(w); }),
                 qPrintable("the box was read twice: " + all.join(" | ")));
    }
    QVERIFY2(all.mid(start, end - start + 1) == box_words, qPrintable("heard: " + all.join(" | ")));
    // Nothing of the box is said again.
    QTest::qWait(500);
    const QStringList later = said().mid(from + end + 1);
    for (const QString &words : box_words)
        QVERIFY2(!later.contains(words), qPrintable("said again: " + words));
}

// With a button holding the keyboard (クリア, after the clear question), a
// paste that empties the cursor's cell says nothing of it; Tab back to the
// board then finds the cell empty.
void TestOrca::a_paste_off_the_board_says_nothing_of_the_cell()
{
    QVERIFY(offer_on_clipboard(QString(81, '.'), display_));
    wait_until_quiet();
    int from = said().size();
    press("ctrl+v", "");
    wait_until_quiet();
    QCOMPARE(said().mid(from).join(" | "), QString());

    from = said().size();
    for (int i = 0; i < 10; ++i)
        run("xdotool", {"key", "Tab"}, display_);
    const int centre = wait_to_hear("5行5列.", from);
    QVERIFY(centre > from);
    QCOMPARE(said()[centre - 1], plain("空き."));
}

// A picture read with two cells to check (rows 3 and 7), the cursor
// between them on the centre cell: F8 takes the keyboard to the one after
// it, which Orca names as to be checked, then round to the first; a mark
// set there is heard without it.
void TestOrca::a_cell_to_check_is_heard_as_such()
{
    const QString path = work_.filePath("doubtful.png");
    QVERIFY(doubtful_picture().save(path));
    QVERIFY(offer_file_on_clipboard(path, "image/png", display_));
    wait_until_quiet();
    int from = said().size();
    press("ctrl+v", "");
    QVERIFY(wait_to_hear("OK push button.", from) >= 0);
    press("Return", "");
    wait_until_quiet();

    for (const QString &place : {"7行1列.", "3行5列."}) {
        from = said().size();
        press("F8", "");
        const int cell = wait_to_hear("空き、要確認.", from);
        QVERIFY2(cell >= 0, qPrintable("before " + place));
        QVERIFY(wait_to_hear(place, cell) >= 0);
        wait_until_quiet();
    }
    from = said().size();
    press("5", "");
    QVERIFY(wait_to_hear("候補 5.", from) >= 0);
    wait_until_quiet();
    QVERIFY2(!said().mid(from).join(" | ").contains("要確認"), qPrintable(said().mid(from).join(" | ")));
}

// Shift+F10 on the cursor's cell (row 3, column 5, with mark 5 after the
// test before): the menu's entries are heard as the arrows reach them, and
// the colour chosen as the cell's new state.
void TestOrca::a_colour_chosen_from_the_keyboard_is_heard()
{
    wait_until_quiet();
    int from = said().size();
    press("shift+F10", "");
    wait_until_quiet();
    press("Down", "");
    QVERIFY(wait_to_hear("マスの色.", from) >= 0);
    from = said().size();
    press("Right", "");
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Orca 48 says a checkable entry's state.
    QVERIFY(wait_to_hear("赤 not checked.", from) >= 0);
#else
    QVERIFY(wait_to_hear("赤.", from) >= 0);
#endif
    from = said().size();
    press("Return", "");
    QVERIFY(wait_to_hear("候補 5、赤.", from) >= 0);
}

// On the same cell, red with mark 5: a guess started, a number written in
// it heard as the guess's, the guess dropped, heard as the change it made,
// then a guess kept.
void TestOrca::a_guess_is_heard_as_such()
{
    wait_until_quiet();
    const QList<QPair<QString, QString>> steps = {
        {"ctrl+k", "仮置きを始めました."},
        {"ctrl+3", "3、仮置き、赤."},
        {"ctrl+shift+k", "仮置きを取り消しました、1 マスを元に戻しました."},
        {"ctrl+k", "仮置きを始めました."},
        {"ctrl+4", "4、仮置き、赤."},
        {"ctrl+alt+k", "仮置きを確定しました、数字 1 個と候補 0 個を通常の書き込みにしました."},
    };
    for (const auto &[key, words] : steps) {
        const int from = said().size();
        press(key, "");
        QVERIFY2(wait_to_hear(words, from) >= 0, qPrintable("after " + key));
        wait_until_quiet();
    }
}

// On a position with a 7 in row 3, column 7, the cursor on row 3, column
// 5 and the focus number 7: R, C and B are heard saying where 7 stands and
// is marked, before and after a mark 7 is set, P the box's cells of two
// marks, and F7 the filter of marks turned on.
void TestOrca::a_row_column_and_box_are_heard()
{
    QVERIFY(offer_on_clipboard(QString(24, '.') + "7" + QString(56, '.'), display_));
    press("ctrl+v", "");
    wait_until_quiet();
    int from = said().size();
    press("alt+7", "");
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QVERIFY(wait_to_hear("7に注目.", from) >= 0);
#else
    QVERIFY(wait_to_hear("7に注目、7は置けない.", from) >= 0);
#endif
    wait_until_quiet();
    const QList<std::pair<QString, QString>> steps = {
        {"r", "3行：7は7列."},
        {"7", "候補 7."},
        {"r", "3行：7は7列、候補7は5列."},
        {"c", "5列：7はなし、候補7は3行."},
        {"b", "上のブロック：7はなし、候補7は3行5列."},
        {"2", "候補 2 7."},
        {"p", "上のブロック：候補が二つのマスは3行5列に2と7."},
        {"F7", "候補の強調：注目する数字."},
    };
    for (const auto &[key, words] : steps) {
        from = said().size();
        press(key, "");
        QVERIFY2(wait_to_hear(words, from) >= 0, qPrintable("after " + key));
        wait_until_quiet();
    }
}

// On an empty position, the cursor on row 3, column 5: L and a digit
// start a link at its mark, which Orca says; = and a digit on the cell to
// its right end it, heard as that cell's new state.
void TestOrca::a_link_drawn_with_keys_is_heard()
{
    QVERIFY(offer_on_clipboard(QString(81, '.'), display_));
    press("ctrl+v", "");
    wait_until_quiet();
    const QList<std::pair<QString, QString>> steps = {
        {"5", "候補 5."},
        {"l 5", "r3c5 の 5 からリンク."},
        {"Right", "3行6列."},
        {"5", "候補 5."},
        {"equal 5", "候補 5、5は r3c5 の 5 と強いリンク."},
    };
    for (const auto &[keys, words] : steps) {
        const int from = said().size();
        for (const QString &key : keys.split(' '))
            press(key, "");
        QVERIFY2(wait_to_hear(words, from) >= 0, qPrintable("after " + keys));
        wait_until_quiet();
    }
}

QTEST_GUILESS_MAIN(TestOrca)
#include "test_orca.moc"
