// SPDX-License-Identifier: GPL-3.0-or-later
// The real program on a real X server (Xvfb), driven with xdotool: real
// pointer events and the server's own double-click timing. What the screen
// shows is compared, pixel for pixel, with the board widget's own picture of
// the sheet that should result, rendered here on the offscreen platform.
#include "app_fixture.h"
#include "board/board_geometry.h"
#include "board/board_picture.h"
#include "board/doubtful_cells.h"
#include "board/mark_filter.h"
#include "doubtful_picture.h"
#include "sheet/guess.h"
#include "picture_reading.h"
#include "text/pencilmark_grid.h"
#include "pasted_forms.h"
#include "sheet_text.h"

#include "look_alike.h"
#include "screen_shot.h"

#include <QStyleHints>
#include <QTemporaryDir>

using namespace quendle;

namespace {

constexpr QSize SCREEN(1024, 800);

// Pixels only: a screenshot carries a colour space that a grab does not.
bool same_pixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

}  // namespace

// A failed wait ends the test function, as QVERIFY does.
#define EXPECT(call) \
    do { \
        call; \
        if (QTest::currentTestFailed()) \
            return; \
    } while (false)

class TestOnScreen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    // Starts the program anew, with these arguments and this language.
    void start(const QStringList &args, const QString &lang = QString());
    void cleanup();
    void cleanupTestCase();

    void starts_with_the_empty_board();
    void double_click_commits_the_slot_number();
    void single_clicks_set_and_remove_a_mark();
    void nine_copies_turn_the_button_red();
    void keys_undo_and_the_x_clipboard();
    void a_pencilmark_grid_through_the_x_clipboard();
    void every_form_pastes_through_the_x_clipboard();
    void a_huge_clipboard_is_refused_at_once();
    void exports_and_prints_from_the_menu();
    void opens_the_file_named_on_the_command_line();
    void a_photo_through_the_x_clipboard_and_the_command_line();
    void a_screenshot_with_marks_through_the_x_clipboard();
    void a_missing_file_warns_over_an_empty_sheet();
    void dialogs_speak_the_users_language();
    void a_mouse_user_sees_the_window_as_before();
    void keys_on_the_real_board();
    void a_reading_to_check_beside_the_board();
    void colours_from_the_mouse_and_the_keyboard();
    void links_from_the_mouse_and_the_keyboard();
    void a_guess_from_the_keys();
    void the_filter_of_marks_from_the_keys_and_the_buttons();

private:
    QImage screenshot();
    QImage board_on_screen(const QImage &shot) const;
    QRgb button_face_on_screen(const QImage &shot, int n) const;
    // Waits until the board on screen is exactly the picture of `sheet`.
    void expect_board(const Sheet &sheet, const char *what, MarkFilter filter = MarkFilter::Off);
    void expect_button(int n, QRgb face);
    void xdo(const QStringList &args) { run("xdotool", args, display_); }
    void click_board(QPoint at, int clicks = 1);
    void click_button(int n);
    // A shown window other than the main one (a dialog), waiting for it up
    // to wait_ms; empty when there is none.
    QString other_window(int wait_ms = WAIT_MS);
    // The clear question as the program shows it in a language.
    QImage question_box(const QString &lang);
    // Gives the window the keyboard (no window manager does it here) and types.
    void keys(const QString &keys);
    // The shown window of this name, waiting for it up to WAIT_MS (or for
    // none to be shown); empty when there is none.
    QString window_named(const QString &name, bool shown = true);
    // How many popup menus are up; whether, after the keys (or the xdotool
    // command), that many are.
    QList<QRect> menus_up();
    bool menus_up_after(const QStringList &keys, int menus);
    // Waits until the clipboard holds `expected`, and returns what it holds.
    QString clipboard_when(const QString &expected);

    QProcess xvfb_;
    QProcess quendle_;
    QString display_;
    QString window_;               // the main window's X id
    QPoint board_origin_;          // on the screen
    std::map<int, QRect> buttons_;  // relative to the board's origin; 0 is クリア
};

void TestOnScreen::initTestCase()
{
    for (const char *tool : {"Xvfb", "xdotool", "xwininfo", "import", "xclip"})
        if (QStandardPaths::findExecutable(tool).isEmpty())
            QFAIL(qPrintable(QString("%1 is not installed (scripts/setup --tests installs it)").arg(tool)));

    display_ = start_x_server(xvfb_, SCREEN);
    QVERIFY2(!display_.isEmpty(), "Xvfb did not start");

    // Where the number buttons stand relative to the board, from the same
    // window laid out here.
    AppFixture layout;
    const QPoint board = layout.app.canvas->mapTo(&layout.root, QPoint(0, 0));
    for (const auto &[n, button] : layout.app.num_buttons)
        buttons_[n] = QRect(button->mapTo(&layout.root, QPoint(0, 0)) - board, button->size());
    QPushButton *clear = layout.app.clear_button;
    buttons_[0] = QRect(clear->mapTo(&layout.root, QPoint(0, 0)) - board, clear->size());
}

void TestOnScreen::init()
{
    start({});
}

void TestOnScreen::start(const QStringList &args, const QString &lang)
{
    cleanup();
    QProcessEnvironment env = program_environment(display_);
    if (!lang.isEmpty()) {
        for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
            env.remove(name);
        env.insert("LANG", lang);
    }
    // QUENDLE_PROGRAM runs another build, as when the window pictures in
    // tests/window/ are made (see a_mouse_user_sees_the_window_as_before).
    window_ = start_program(quendle_, env, args, qEnvironmentVariable("QUENDLE_PROGRAM", QUENDLE_BINARY));
    QVERIFY2(!window_.isEmpty(), "the window did not show");
    QElapsedTimer timer;
    timer.start();
    // The board inside the new window (not one a window just killed still
    // shows), where two screenshots in a row find it: a window may be moved
    // once it is mapped.
    board_origin_ = QPoint(-1, -1);
    QRect last;
    while (board_origin_.x() < 0 && timer.elapsed() < WAIT_MS) {
        const QRect where = window_on_screen(window_, display_);
        QRect board = where.isEmpty() ? QRect() : board_on(screenshot().copy(where), BOARD_PIXELS - 2);
        if (!board.isNull())
            board.translate(where.topLeft());
        if (!board.isNull() && board == last)
            board_origin_ = board.topLeft();
        last = board;
    }
    QVERIFY2(board_origin_.x() >= 0, "no board on the screen");
}

void TestOnScreen::cleanup()
{
    quendle_.kill();
    quendle_.waitForFinished();
}

void TestOnScreen::cleanupTestCase()
{
    xvfb_.terminate();
    xvfb_.waitForFinished();
}

QImage TestOnScreen::screenshot()
{
    return ::screenshot(display_, SCREEN);
}

QImage TestOnScreen::board_on_screen(const QImage &shot) const
{
    return shot.copy(QRect(board_origin_, QSize(BOARD_PIXELS, BOARD_PIXELS)));
}

QRgb TestOnScreen::button_face_on_screen(const QImage &shot, int n) const
{
    const QRect b = buttons_.at(n).translated(board_origin_);
    return shot.pixel(b.left() + 4, b.center().y());
}

void TestOnScreen::expect_board(const Sheet &sheet, const char *what, MarkFilter filter)
{
    BoardView view;
    view.show_picture(filtered_picture(sheet, filter));
    const QImage expected = filter == MarkFilter::Off ? picture_of(sheet) : look_of(&view);

    QElapsedTimer timer;
    timer.start();
    QImage seen;
    do {
        seen = board_on_screen(screenshot());
        if (same_pixels(seen, expected))
            return;
    } while (timer.elapsed() < WAIT_MS);
    const QString dir = QDir::temp().filePath("quendle-on-screen");
    QDir().mkpath(dir);
    seen.save(dir + "/seen.png");
    expected.save(dir + "/expected.png");
    QFAIL(qPrintable(QString("%1: the board on screen is not %2 (pictures in %3)")
                         .arg(what, sheet_text(sheet), dir)));
}

void TestOnScreen::expect_button(int n, QRgb face)
{
    QElapsedTimer timer;
    timer.start();
    QRgb seen = 0;
    do {
        const QImage shot = screenshot();
        seen = button_face_on_screen(shot, n);
        if (seen == face) {
            // A red button has a white caption.
            if (face == qRgb(255, 0, 0)) {
                const QImage button = shot.copy(buttons_.at(n).translated(board_origin_));
                int white = 0;
                for (int y = 0; y < button.height(); ++y)
                    for (int x = 0; x < button.width(); ++x)
                        white += button.pixel(x, y) == qRgb(255, 255, 255);
                QVERIFY2(white > 10, "the red button's caption is not white");
            }
            return;
        }
    } while (timer.elapsed() < WAIT_MS);
    QFAIL(qPrintable(QString("button %1 shows #%2, not #%3").arg(n).arg(seen & 0xffffff, 6, 16, QChar('0'))
                         .arg(face & 0xffffff, 6, 16, QChar('0'))));
}

void TestOnScreen::click_board(QPoint at, int clicks)
{
    const QPoint p = board_origin_ + at;
    xdo({"mousemove", "--sync", QString::number(p.x()), QString::number(p.y()),
         "click", "--repeat", QString::number(clicks), "--delay", "60", "1"});
}

void TestOnScreen::click_button(int n)
{
    const QPoint p = board_origin_ + buttons_.at(n).center();
    xdo({"mousemove", "--sync", QString::number(p.x()), QString::number(p.y()), "click", "1"});
}

QString TestOnScreen::other_window(int wait_ms)
{
    QElapsedTimer timer;
    timer.start();
    do {
        for (const QString &id : run("xdotool", {"search", "--onlyvisible", "--name", "."}, display_).split('\n'))
            if (!id.isEmpty() && id != window_)
                return id;
        if (wait_ms)
            QTest::qWait(50);
    } while (timer.elapsed() < wait_ms);
    return QString();
}

void TestOnScreen::keys(const QString &keys)
{
    xdo({"windowfocus", "--sync", window_});
    xdo(QStringList({"key", "--clearmodifiers"}) + keys.split(' '));
}

void TestOnScreen::starts_with_the_empty_board()
{
    EXPECT(expect_board(Sheet{}, "at start"));
    const QImage shot = screenshot();
    for (int n = 1; n <= 9; ++n) {
        const QRgb face = button_face_on_screen(shot, n);
        QVERIFY(face != qRgb(255, 0, 0) && face != qRgb(255, 255, 0));
    }
}

void TestOnScreen::double_click_commits_the_slot_number()
{
    click_board(AppFixture::slot(2, 3, 5), 2);
    EXPECT(expect_board(sheet_from_text("(2,3)=5"), "after a double click on slot 5"));
    // And on a filled cell the double click puts the slot's number instead.
    click_board(AppFixture::slot(2, 3, 9), 2);
    EXPECT(expect_board(sheet_from_text("(2,3)=9"), "after a double click on slot 9"));
}

void TestOnScreen::single_clicks_set_and_remove_a_mark()
{
    // Two clicks further apart than the double-click time.
    const int apart = 2 * QGuiApplication::styleHints()->mouseDoubleClickInterval();
    QElapsedTimer since;
    click_board(AppFixture::slot(4, 4, 7));
    since.start();
    EXPECT(expect_board(sheet_from_text("(4,4){7}"), "after one click"));
    QTest::qWait(qMax(0, apart - int(since.elapsed())));
    click_board(AppFixture::slot(4, 4, 7));
    since.start();
    EXPECT(expect_board(Sheet{}, "after a second click"));
    QTest::qWait(qMax(0, apart - int(since.elapsed())));
    click_board(AppFixture::slot(4, 4, 1));
    EXPECT(expect_board(sheet_from_text("(4,4){1}"), "after a click on slot 1"));
}

void TestOnScreen::nine_copies_turn_the_button_red()
{
    QStringList cells;
    for (int r = 0; r < 9; ++r) {
        const int c = (r * 3 + r / 3) % 9;  // one 5 in every row, column and box
        cells << QString("(%1,%2)=5").arg(r).arg(c);
        click_board(AppFixture::slot(r, c, 5), 2);
        std::sort(cells.begin(), cells.end());
        EXPECT(expect_board(sheet_from_text(cells.join(' ')), "while putting fives"));
        if (r < 8)
            EXPECT(expect_button(5, button_face_on_screen(screenshot(), 4)));  // still plain
    }
    EXPECT(expect_button(5, qRgb(255, 0, 0)));

    // Focus on 5: it stays red, and every cell is shaded.
    click_button(5);
    Sheet sheet = sheet_from_text(cells.join(' '));
    sheet.focus_num = 5;
    EXPECT(expect_board(sheet, "with the focus on 5"));
    EXPECT(expect_button(5, qRgb(255, 0, 0)));

    // Erase one: yellow, the focus, and the freed cell is no longer shaded.
    click_board(AppFixture::slot(0, 0, 1));
    sheet.board[0][0] = 0;
    EXPECT(expect_board(sheet, "after erasing a 5"));
    EXPECT(expect_button(5, qRgb(255, 255, 0)));
}

void TestOnScreen::keys_undo_and_the_x_clipboard()
{
    const QString puzzle = "53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79";
    QVERIFY(offer_on_clipboard(puzzle, display_));

    Sheet sheet;
    for (int i = 0; i < 81; ++i)
        sheet.board[i / 9][i % 9] = puzzle[i] == '.' ? 0 : puzzle[i].digitValue();
    keys("ctrl+v");
    EXPECT(expect_board(sheet, "after pasting"));
    EXPECT(expect_button(6, button_face_on_screen(screenshot(), 1)));  // counts: nothing red

    click_board(AppFixture::slot(0, 2, 4), 2);
    Sheet after = sheet;
    after.board[0][2] = 4;
    EXPECT(expect_board(after, "after a double click"));
    keys("ctrl+z");
    EXPECT(expect_board(sheet, "after undoing the double click"));
    keys("ctrl+shift+z");
    EXPECT(expect_board(after, "after redoing it"));

    // Copied, the board reaches another program as one line.
    keys("ctrl+c");
    const QString expected = QString(puzzle).replace(2, 1, "4");
    QCOMPARE(clipboard_when(expected), expected);
}

void TestOnScreen::a_pencilmark_grid_through_the_x_clipboard()
{
    const QString grid = ".-----------.-------.-----.\n"
                         "| 19  7 169 | 2 . . | . . . |\n"
                         + QString("| .   . .   | . . . | . . . |\n").repeated(7)
                         + "| 2   . .   | . . . | . . 4789 |\n"
                           "'-----------'-------'-----'\n";
    QVERIFY(offer_on_clipboard(grid, display_));
    keys("ctrl+v");
    const Sheet sheet = sheet_from_text("(0,1)=7 (0,3)=2 (8,0)=2 (0,0){1,9} (0,2){1,6,9} (8,8){4,7,8,9}");
    EXPECT(expect_board(sheet, "after pasting a grid"));

    // Copied back as a grid in the program's own layout, marks and all
    // (xclip drops the last line feed).
    keys("ctrl+shift+c");
    const QString expected = QString::fromStdString(pencilmark_grid(sheet.board, sheet.candidates)).chopped(1);
    QCOMPARE(clipboard_when(expected), expected);
}

void TestOnScreen::every_form_pastes_through_the_x_clipboard()
{
    const QString position = "(0,0)=1 (0,3)=2 (4,4)=5 (8,0)=9 (0,1){4,7,8,9} (1,1){3} (8,8){6,9}";
    for (const auto &[name, text] : pasted_forms::forms_of(position)) {
        // From an empty board, so that the copy below shows this paste.
        QVERIFY(offer_on_clipboard(QString(81, '.'), display_));
        keys("ctrl+v");
        EXPECT(expect_board(Sheet{}, "before a paste"));
        QVERIFY(offer_on_clipboard(text, display_));
        keys("ctrl+v ctrl+shift+c");
        const Sheet sheet = sheet_from_text(name.startsWith("729") ? pasted_forms::as_marks_alone(position) : position);
        const QString expected = QString::fromStdString(pencilmark_grid(sheet.board, sheet.candidates)).chopped(1);
        QVERIFY2(clipboard_when(expected) == expected, qPrintable(name));
    }
}

// 50 MB on the clipboard, pasted by mistake: refused with its own message,
// the sheet as it was.
void TestOnScreen::a_huge_clipboard_is_refused_at_once()
{
    QVERIFY(offer_on_clipboard(QString(81, '.'), display_));
    keys("ctrl+v");
    EXPECT(expect_board(Sheet{}, "before the paste"));
    QVERIFY(offer_on_clipboard(QString(50 * 1024 * 1024, '7'), display_));
    QElapsedTimer timer;
    timer.start();
    keys("ctrl+v");
    const QString box = other_window();
    QVERIFY2(!box.isEmpty(), "no warning box");
    qInfo() << "50 MB on the X clipboard: the refusal showed after" << timer.elapsed() << "ms";
    QCOMPARE(run("xdotool", {"getwindowname", box}, display_), QString("貼り付けエラー"));
    xdo({"windowfocus", "--sync", box});
    xdo({"key", "Return"});
    timer.restart();
    while (!other_window(0).isEmpty() && timer.elapsed() < WAIT_MS)
        QTest::qWait(50);
    EXPECT(expect_board(Sheet{}, "after the refusal"));
}

// F10 and the arrows reach 書き出し and 印刷; the export writes the file
// named in its dialog, and the print dialog opens and closes.
void TestOnScreen::exports_and_prints_from_the_menu()
{
    QTemporaryDir dir;
    keys("F10 Down Down Down Down Down Return");
    QString dialog = other_window();
    QVERIFY2(!dialog.isEmpty(), "no export dialog");
    xdo({"windowfocus", "--sync", dialog});
    xdo({"type", "--delay", "20", dir.filePath("position")});
    xdo({"key", "Return"});
    QElapsedTimer timer;
    timer.start();
    while (!QFile::exists(dir.filePath("position.pdf")) && timer.elapsed() < WAIT_MS)
        QTest::qWait(50);
    QFile pdf(dir.filePath("position.pdf"));
    QVERIFY2(pdf.open(QIODevice::ReadOnly), "no PDF written");
    QVERIFY(pdf.read(5) == "%PDF-");
    while (!other_window(0).isEmpty() && timer.elapsed() < WAIT_MS)
        QTest::qWait(50);

    keys("F10 Down Down Down Down Return");
    dialog = other_window();
    QVERIFY2(!dialog.isEmpty(), "no print dialog");
    xdo({"windowfocus", "--sync", dialog});
    xdo({"key", "Escape"});
    timer.restart();
    while (!other_window(0).isEmpty() && timer.elapsed() < WAIT_MS)
        QTest::qWait(50);
    QVERIFY(other_window(0).isEmpty());
    QVERIFY(quendle_.state() == QProcess::Running);
}

QString TestOnScreen::clipboard_when(const QString &expected)
{
    QElapsedTimer timer;
    timer.start();
    QString copied;
    do {
        copied = run("xclip", {"-selection", "clipboard", "-out"}, display_);
    } while (copied != expected && timer.elapsed() < WAIT_MS);
    return copied;
}

void TestOnScreen::opens_the_file_named_on_the_command_line()
{
    const Sheet sheet = sheet_from_text("(0,0)=1 (4,4)=5 (8,8)=9 (0,8){2,3} (8,0){7}");
    QTemporaryDir dir;
    const QString path = dir.filePath("名前 with spaces.sudoku");
    QVERIFY(write_sheet_file(path, sheet));
    EXPECT(start({path}));
    EXPECT(expect_board(sheet, "started with a sheet file"));
    // Opened with nothing to undo before it.
    keys("ctrl+z");
    click_board(AppFixture::slot(4, 4, 1));
    Sheet after = sheet;
    after.board[4][4] = 0;
    EXPECT(expect_board(after, "after erasing the 5"));
}

// A photo's puzzle, from an image on the X clipboard and from a picture
// named on the command line; a picture without a grid warns and changes
// nothing. (A photo the reader is sure of: a doubtful cell's box is
// heard in test_orca.)
void TestOnScreen::a_photo_through_the_x_clipboard_and_the_command_line()
{
    const QString photo = QStringLiteral(QUENDLE_TEST_PHOTOS "/image1000.jpg");
    QFile dat(QString(photo).replace(".jpg", ".dat"));
    QVERIFY(dat.open(QIODevice::ReadOnly));
    Sheet sheet;
    const QStringList numbers = QString::fromLatin1(dat.readAll()).split('\n').mid(2).join(' ').split(' ', Qt::SkipEmptyParts);
    QCOMPARE(numbers.size(), 81);
    QString truth;
    for (int i = 0; i < 81; ++i) {
        sheet.board[i / 9][i % 9] = numbers[i].toInt();
        truth += numbers[i] == "0" ? QChar('.') : numbers[i].at(0);
    }
    QTemporaryDir dir;
    const QString png = dir.filePath("photo.png");
    QVERIFY(QImage(photo).save(png));
    QVERIFY(offer_file_on_clipboard(png, "image/png", display_));
    keys("ctrl+v");
    EXPECT(expect_board(sheet, "after pasting a photo"));
    keys("ctrl+c");
    QCOMPARE(clipboard_when(truth), truth);
    keys("ctrl+z");
    EXPECT(expect_board(Sheet{}, "after undoing the photo"));

    // A picture without a grid: a warning, and the board as it was.
    QImage blank(400, 300, QImage::Format_RGB32);
    blank.fill(Qt::white);
    QVERIFY(blank.save(png));
    QVERIFY(offer_file_on_clipboard(png, "image/png", display_));
    keys("ctrl+v");
    const QString box = other_window();
    QVERIFY2(!box.isEmpty(), "no warning box");
    QCOMPARE(run("xdotool", {"getwindowname", box}, display_), QString("画像読み込みエラー"));
    xdo({"windowfocus", "--sync", box});
    xdo({"key", "Return"});
    EXPECT(expect_board(Sheet{}, "after a picture without a grid"));

    EXPECT(start({photo}));
    EXPECT(expect_board(sheet, "started with a photo"));
}

// A screenshot of an app with candidate marks in most empty cells, pasted
// from the X clipboard: the whole position goes on the board, which copies
// it back as its pencilmark grid; one undo takes it all away.
void TestOnScreen::a_screenshot_with_marks_through_the_x_clipboard()
{
    const QString shot = QStringLiteral(QUENDLE_TEST_PHOTOS "/16_privacyfriendly_candidates_yellow.png");
    QFile pm(QString(shot).replace(".png", ".pm"));
    QVERIFY(pm.open(QIODevice::ReadOnly));
    const SheetGrids truth = read_pencilmark_grid(pm.readAll().toStdString());
    Sheet sheet;
    sheet.board = truth.board;
    sheet.candidates = truth.candidates;
    QVERIFY(offer_file_on_clipboard(shot, "image/png", display_));
    keys("ctrl+v");
    EXPECT(expect_board(sheet, "after pasting a screenshot with marks"));
    keys("ctrl+shift+c");
    const QString expected = QString::fromStdString(pencilmark_grid(sheet.board, sheet.candidates)).chopped(1);
    QCOMPARE(clipboard_when(expected), expected);
    keys("ctrl+z");
    EXPECT(expect_board(Sheet{}, "after undoing the screenshot"));
}

void TestOnScreen::a_missing_file_warns_over_an_empty_sheet()
{
    EXPECT(start({"/nonexistent/sheet.sudoku"}));
    const QString box = other_window();
    QVERIFY2(!box.isEmpty(), "no warning box");
    QCOMPARE(run("xdotool", {"getwindowname", box}, display_), QString("読み込みエラー"));
    xdo({"windowfocus", "--sync", box});
    xdo({"key", "Return"});
    QElapsedTimer timer;
    timer.start();
    while (!other_window(0).isEmpty() && timer.elapsed() < WAIT_MS)
        QTest::qWait(50);
    QVERIFY(quendle_.state() == QProcess::Running);
    EXPECT(expect_board(Sheet{}, "after the warning"));
    click_board(AppFixture::slot(0, 0, 1));
    EXPECT(expect_board(sheet_from_text("(0,0){1}"), "after the warning"));
}

QImage TestOnScreen::question_box(const QString &lang)
{
    start({}, lang);
    if (QTest::currentTestFailed())
        return QImage();
    click_button(0);
    const QString box = other_window();
    if (box.isEmpty() || run("xdotool", {"getwindowname", box}, display_) != "確認")
        return QImage();
    QMap<QString, int> geometry;
    for (const QString &line : run("xdotool", {"getwindowgeometry", "--shell", box}, display_).split('\n'))
        geometry[line.section('=', 0, 0)] = line.section('=', 1).toInt();
    const QRect where(geometry["X"], geometry["Y"], geometry["WIDTH"], geometry["HEIGHT"]);
    // Painted once two screenshots in a row agree.
    QImage last;
    QImage seen = screenshot().copy(where);
    QElapsedTimer timer;
    timer.start();
    do {
        last = seen;
        QTest::qWait(50);
        seen = screenshot().copy(where);
    } while ((!same_pixels(seen, last) || seen.pixel(where.width() / 2, where.height() - 3) == qRgb(0, 0, 0))
             && timer.elapsed() < WAIT_MS);
    return seen;
}

void TestOnScreen::dialogs_speak_the_users_language()
{
    // Qt's own captions (checked word for word offscreen) change with the
    // language; the program's own title and question do not.
    const QImage english = question_box("C.UTF-8");
    QVERIFY2(!english.isNull(), "no question box in English");
    const QImage japanese = question_box("ja_JP.UTF-8");
    QVERIFY2(!japanese.isNull(), "no question box in Japanese");
    const QString dir = QDir::temp().filePath("quendle-on-screen");
    QDir().mkpath(dir);
    english.save(dir + "/question-en.png");
    japanese.save(dir + "/question-ja.png");
    QVERIFY2(!same_pixels(english, japanese),
             qPrintable("the question box did not change with the language (pictures in " + dir + ")"));
}

// The whole window, at start and after a few clicks, against pictures of
// it taken from the program before it had keys, a cursor or a screen
// reader's view: a mouse user must see no difference (on any release:
// pixels to the eye, see look_alike.h). To take them again
// from a build: QUENDLE_PROGRAM=that/quendle QUENDLE_WINDOW_PICTURES=tests/window
// build/tests/test_on_screen a_mouse_user_sees_the_window_as_before
void TestOnScreen::a_mouse_user_sees_the_window_as_before()
{
    const QString taking = qEnvironmentVariable("QUENDLE_WINDOW_PICTURES");
    const auto expect_window = [&](const QString &name) {
        xdo({"mousemove", "--sync", QString::number(SCREEN.width() - 1), QString::number(SCREEN.height() - 1)});
        QMap<QString, int> geometry;
        for (const QString &line : run("xdotool", {"getwindowgeometry", "--shell", window_}, display_).split('\n'))
            geometry[line.section('=', 0, 0)] = line.section('=', 1).toInt();
        const QRect where(geometry["X"], geometry["Y"], geometry["WIDTH"], geometry["HEIGHT"]);
        if (!taking.isEmpty()) {
            QVERIFY(screenshot().copy(where).save(taking + "/" + name));
            return;
        }
        const QImage expected = QImage(QString(QUENDLE_SOURCE_DIR) + "/tests/window/" + name)
                                    .convertToFormat(QImage::Format_RGB32);
        QVERIFY2(!expected.isNull(), qPrintable(name));
        QCOMPARE(where.size(), expected.size());
        QElapsedTimer timer;
        timer.start();
        QImage seen;
        do {
            seen = screenshot().copy(where);
        } while (!look_alike(seen, expected) && timer.elapsed() < WAIT_MS);
        if (!look_alike(seen, expected)) {
            const QString dir = QDir::temp().filePath("quendle-on-screen");
            QDir().mkpath(dir);
            seen.save(dir + "/seen-" + name);
            QFAIL(qPrintable(QString("the window is not as before (%1 in %2)").arg(name, dir)));
        }
    };
    EXPECT(expect_board(Sheet{}, "at start"));
    EXPECT(expect_window("start.png"));
    click_board(AppFixture::slot(2, 3, 5), 2);
    click_board(AppFixture::slot(6, 6, 7));
    click_button(3);
    Sheet sheet = sheet_from_text("(2,3)=5 (6,6){7}");
    sheet.focus_num = 3;
    EXPECT(expect_board(sheet, "after the clicks"));
    EXPECT(expect_window("after-clicks.png"));
    // Keys a mouse user may press change nothing on the board.
    keys("3");
    keys("Delete");
    keys("Right");
    EXPECT(expect_window("after-clicks.png"));
}

// Tab to the board, type, then Tab away: the board on screen is the
// sheet the keys made, with no cursor left behind.
void TestOnScreen::keys_on_the_real_board()
{
    keys("Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab");
    keys("3 7 Right ctrl+5 Down KP_9 ctrl+End ctrl+1 Delete ctrl+2 alt+5 shift+Tab");
    Sheet sheet = sheet_from_text("(4,5)=5 (8,8)=2 (4,4){3,7} (5,5){9}");
    sheet.focus_num = 5;
    EXPECT(expect_board(sheet, "after keys, the board left"));
}

QString TestOnScreen::window_named(const QString &name, bool shown)
{
    QElapsedTimer timer;
    timer.start();
    QString found;
    do {
        // Every shown window, by its name (a search by a Japanese name
        // fails in the C locale).
        found.clear();
        for (const QString &id : run("xdotool", {"search", "--onlyvisible", "--name", "."}, display_).split('\n'))
            if (!id.isEmpty() && run("xdotool", {"getwindowname", id}, display_) == name)
                found = id;
        if (found.isEmpty() != shown)
            return found;
        QTest::qWait(50);
    } while (timer.elapsed() < WAIT_MS);
    return found;
}

// A picture whose reading leaves two cells to check: they stay flagged on
// the board, the box's second button opens the picture beside the window
// with those cells framed, Escape closes it, and the file menu opens it
// again.
void TestOnScreen::a_reading_to_check_beside_the_board()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("doubtful.png");
    QVERIFY(doubtful_picture().save(path));
    QVERIFY(offer_file_on_clipboard(path, "image/png", display_));
    keys("ctrl+v");
    const QString box = window_named("読み取りの確認");
    QVERIFY2(!box.isEmpty(), "no box naming the cells to check");
    xdo({"windowfocus", "--sync", box});
    xdo({"key", "Tab", "space"});
    QString picture = window_named("読み取った画像");
    QVERIFY2(!picture.isEmpty(), "the picture did not open from the box");

    // Beside the main window, not over it, and square.
    const QRect main = window_on_screen(window_, display_);
    QRect beside = window_on_screen(picture, display_);
    QVERIFY2(beside.left() > main.right(), qPrintable(QString("the picture is at x %1, the window ends at %2")
                                                          .arg(beside.left()).arg(main.right())));
    QCOMPARE(beside.width(), beside.height());

    const QColor flag(QLatin1StringView(DOUBT_COLOUR.data(), qsizetype(DOUBT_COLOUR.size())));
    // How many of a rectangle's pixels are the flag's colour.
    const auto flagged = [&](const QImage &shot, const QRect &r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += QColor(shot.pixel(x, y)) == flag;
        return n;
    };
    // The board flags the two cells in their top right corners, and no other.
    const auto corner = [&](int r, int c) {
        return QRect(board_origin_ + QPoint((c + 1) * CELL_SIZE - 12, r * CELL_SIZE + 3), QSize(8, 6));
    };
    // The picture frames them: a band just inside each cell's left edge.
    const auto left_edge = [&](int r, int c) {
        const qreal scale = qreal(beside.width()) / (9 * STRAIGHT_CELL + 2 * STRAIGHT_MARGIN);
        const QPointF at = QPointF(beside.topLeft()) + QPointF(STRAIGHT_MARGIN + c * STRAIGHT_CELL, STRAIGHT_MARGIN + r * STRAIGHT_CELL) * scale;
        return QRectF(at + QPointF(0, STRAIGHT_CELL * scale / 3), QSizeF(STRAIGHT_CELL * scale / 6, STRAIGHT_CELL * scale / 3)).toRect();
    };
    QElapsedTimer timer;
    timer.start();
    QImage shot;
    do {
        shot = screenshot();
    } while ((flagged(shot, corner(2, 4)) == 0 || flagged(shot, left_edge(6, 0)) == 0) && timer.elapsed() < WAIT_MS);
    for (const QPoint cell : {QPoint(4, 2), QPoint(0, 6)}) {
        QVERIFY2(flagged(shot, corner(cell.y(), cell.x())) > 20, "a cell to check is not flagged on the board");
        QVERIFY2(flagged(shot, left_edge(cell.y(), cell.x())) > 10, "a cell to check is not framed on the picture");
    }
    QCOMPARE(flagged(shot, corner(4, 4)), 0);
    QCOMPARE(flagged(shot, left_edge(4, 4)), 0);

    // Escape closes it; the file menu's fourth entry opens it again.
    xdo({"windowfocus", "--sync", picture});
    xdo({"key", "Escape"});
    QVERIFY2(window_named("読み取った画像", false).isEmpty(), "Escape did not close the picture");
    keys("F10 Down Down Down Down Return");
    picture = window_named("読み取った画像");
    QVERIFY2(!picture.isEmpty(), "the picture did not open from the file menu");
    QCOMPARE(window_on_screen(picture, display_), beside);
}

QList<QRect> TestOnScreen::menus_up()
{
    // A popup menu is a window of the program's class with no title.
    QList<QRect> up;
    for (const QString &id : run("xdotool", {"search", "--onlyvisible", "--class", "quendle"}, display_).split('\n'))
        if (!id.isEmpty() && id != window_ && run("xdotool", {"getwindowname", id}, display_) == "quendle")
            up << window_on_screen(id, display_);
    return up;
}

bool TestOnScreen::menus_up_after(const QStringList &keys, int menus)
{
    // A key pressed in the moment a menu maps, before it holds the
    // keyboard, is lost: the keys go again until the menus are up.
    QElapsedTimer timer;
    timer.start();
    do {
        if (!keys.isEmpty())
            xdo(QStringList{"key"} + keys);
        QElapsedTimer round;
        round.start();
        while (round.elapsed() < 2000) {
            if (menus_up().size() == menus)
                return true;
            QTest::qWait(50);
        }
    } while (!keys.isEmpty() && timer.elapsed() < WAIT_MS);
    return menus_up().size() == menus;
}

// A right click on a mark opens its colours first; Shift+F10 on the board
// opens the cursor's cell's, and so does the Menu key; the board shows
// each colour chosen.
void TestOnScreen::colours_from_the_mouse_and_the_keyboard()
{
    click_board(AppFixture::slot(4, 4, 1));
    click_board(AppFixture::slot(4, 4, 4));
    Sheet sheet = sheet_from_text("(4,4){1,4}");
    EXPECT(expect_board(sheet, "after two marks"));

    // With the mouse alone: the first entry (候補 4 の色), then the first
    // entry of the colours it opens (赤).
    const auto click_first_entry = [&](const QRect &menu) {
        xdo({"mousemove", "--sync", QString::number(menu.center().x()), QString::number(menu.top() + 12), "click", "1"});
    };
    const QPoint mark = board_origin_ + AppFixture::slot(4, 4, 4);
    xdo({"mousemove", "--sync", QString::number(mark.x()), QString::number(mark.y()), "click", "3"});
    QVERIFY2(menus_up_after({}, 1), "no menu on a right click");
    const QRect menu = menus_up().value(0);
    click_first_entry(menu);
    QVERIFY2(menus_up_after({}, 2), "no colours of mark 4");
    QRect colours;
    for (const QRect &up : menus_up())
        if (up != menu)
            colours = up;
    QVERIFY(colours.left() >= menu.right() - 5);
    click_first_entry(colours);
    QVERIFY2(menus_up_after({}, 0), "the menu stayed");
    sheet.colour_mark(4, 4, 4, 1);
    EXPECT(expect_board(sheet, "after a right click on mark 4"));

    keys(QString("Tab ").repeated(11).trimmed());  // the board, its cursor on (4, 4)
    xdo({"windowfocus", "--sync", window_});
    QVERIFY2(menus_up_after({"shift+F10"}, 1), "no menu on Shift+F10");
    QVERIFY2(menus_up_after({"Down", "Right"}, 2), "no colours of the cell");  // マスの色, its first colour ready
    QVERIFY2(menus_up_after({"Down", "Return"}, 0), "the menu stayed");
    sheet.colour_cell(4, 4, 2);
    // Compared with the board as drawn without the keyboard's cursor.
    keys("shift+Tab");
    EXPECT(expect_board(sheet, "after Shift+F10"));

    keys("Tab");
    QVERIFY2(menus_up_after({"Menu"}, 1), "no menu on the Menu key");
    QVERIFY2(menus_up_after({"Escape"}, 0), "Escape left the menu");
    QCOMPARE(quendle_.state(), QProcess::Running);
}

// A drag from mark to mark with Shift held draws a strong link, with Ctrl
// a weak one; keys draw one too (L and a digit, then = and a digit).
void TestOnScreen::links_from_the_mouse_and_the_keyboard()
{
    click_board(AppFixture::slot(0, 4, 1));
    click_board(AppFixture::slot(4, 4, 1));
    click_board(AppFixture::slot(4, 6, 1));
    Sheet sheet = sheet_from_text("(0,4){1} (4,4){1} (4,6){1}");
    EXPECT(expect_board(sheet, "after three marks"));
    const auto drag = [&](QPoint from, QPoint to, const QString &modifier) {
        const QPoint a = board_origin_ + from, b = board_origin_ + to;
        xdo({"keydown", modifier});
        xdo({"mousemove", "--sync", QString::number(a.x()), QString::number(a.y()), "mousedown", "1"});
        xdo({"mousemove", "--sync", QString::number((a.x() + b.x()) / 2), QString::number((a.y() + b.y()) / 2)});
        xdo({"mousemove", "--sync", QString::number(b.x()), QString::number(b.y()), "mouseup", "1"});
        xdo({"keyup", modifier});
    };
    drag(AppFixture::slot(4, 4, 1), AppFixture::slot(4, 6, 1), "shift");
    add_link(sheet, Link{mark_end(4, 4, 1), mark_end(4, 6, 1), true});
    EXPECT(expect_board(sheet, "after a drag with Shift"));
    drag(AppFixture::slot(0, 4, 1), AppFixture::slot(4, 4, 1), "ctrl");
    add_link(sheet, Link{mark_end(0, 4, 1), mark_end(4, 4, 1), false});
    EXPECT(expect_board(sheet, "after a drag with Ctrl"));

    keys(QString("Tab ").repeated(11).trimmed());  // the board, its cursor on (4, 4)
    keys("l 1 Right Right Up Up Up Up minus 1");
    add_link(sheet, Link{mark_end(4, 4, 1), mark_end(0, 6, 1), false});  // no mark there: nothing
    sheet.links.pop_back();
    keys("Left Left equal 1");  // the weak link between (4, 4) and (0, 4) made strong
    add_link(sheet, Link{mark_end(4, 4, 1), mark_end(0, 4, 1), true});
    keys("shift+Tab");
    EXPECT(expect_board(sheet, "after the keys"));
    QCOMPARE(quendle_.state(), QProcess::Running);
}

// A guess started, dropped and kept by its keys, what it wrote on the
// board in its ink and its state in the window's title.
void TestOnScreen::a_guess_from_the_keys()
{
    const auto title_is = [&](const QString &title) {
        QElapsedTimer timer;
        timer.start();
        while (run("xdotool", {"getwindowname", window_}, display_) != title && timer.elapsed() < WAIT_MS)
            QTest::qWait(50);
        return run("xdotool", {"getwindowname", window_}, display_) == title;
    };
    click_board(AppFixture::slot(0, 0, 5), 2);
    Sheet sheet = sheet_from_text("(0,0)=5");
    EXPECT(expect_board(sheet, "before the guess"));
    keys("ctrl+k");
    QVERIFY(title_is("Quendle（仮置き中）"));
    click_board(AppFixture::slot(0, 1, 3), 2);
    QVERIFY(start_guess(sheet));
    sheet.commit(0, 1, 3);
    EXPECT(expect_board(sheet, "a 3 in the guess's ink"));
    keys("ctrl+shift+k");
    QVERIFY(title_is("Quendle"));
    EXPECT(expect_board(sheet_from_text("(0,0)=5"), "after the drop"));
    keys("ctrl+k");
    click_board(AppFixture::slot(4, 4, 9));
    keys("ctrl+alt+k");
    QVERIFY(title_is("Quendle"));
    EXPECT(expect_board(sheet_from_text("(0,0)=5 (4,4){9}"), "after the keep"));
}

// F7 under a real X server turns the filter of marks on, then to the cells
// of two marks, then off; the number bar's buttons move its digit.
void TestOnScreen::the_filter_of_marks_from_the_keys_and_the_buttons()
{
    Sheet sheet = sheet_from_text("(0,0)=5 (0,1){4,7} (0,2){1,4,9} (4,4){4} (8,8){3,6}");
    QTemporaryDir dir;
    const QString path = dir.filePath("marks.sudoku");
    QVERIFY(write_sheet_file(path, sheet));
    EXPECT(start({path}));
    EXPECT(expect_board(sheet, "started with marks"));
    keys("F7");
    click_button(4);
    sheet.focus_num = 4;
    EXPECT(expect_board(sheet, "after F7 and the button 4", MarkFilter::FocusMarks));
    click_button(7);
    sheet.focus_num = 7;
    EXPECT(expect_board(sheet, "after the button 7", MarkFilter::FocusMarks));
    keys("F7");
    EXPECT(expect_board(sheet, "after F7 again", MarkFilter::TwoMarks));
    keys("F7");
    EXPECT(expect_board(sheet, "after F7 a third time", MarkFilter::Off));
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TestOnScreen test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_on_screen.moc"
