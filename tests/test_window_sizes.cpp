// SPDX-License-Identifier: GPL-3.0-or-later
// The real program on screens of other sizes (Xvfb), driven with xdotool:
// on a small laptop's screen the whole window and board are on the screen
// and usable; on a large one the board grows and shrinks with the window,
// and clicks still land in the slot under the pointer. What the presses did
// is read back through the clipboard.
#include "board/board_geometry.h"
#include "board/board_scale.h"
#include "screen_shot.h"

#include <QGuiApplication>
#include <QStyleHints>

using namespace quendle;

class TestWindowSizes : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void fits_a_small_laptop_screen();
    void fits_a_small_laptop_screen_once_framed();
    void grows_and_shrinks_on_a_large_screen();

private:
    // A screen of this size with the program on it, its board found; the
    // window framed by a window manager if asked.
    void start(QSize screen, bool framed = false);
    // Waits until the board on screen has cells of `cell` pixels.
    void expect_cell(int cell);
    // The window on the screen, and the board found in it (the screen
    // around the window is black, as the board's lines are).
    QRect window_rect();
    QRect find_board();
    // The centre of slot n of cell (r, c), on the screen.
    QPoint slot(int r, int c, int n) const;
    void click(QPoint at, int clicks = 1);
    // What the board holds, copied to the clipboard with `keys`.
    QString copied(const QString &keys);

    QProcess xvfb_;
    QProcess window_manager_;
    QProcess quendle_;
    QString display_;
    QString window_;
    QSize screen_;
    QRect board_;
};

void TestWindowSizes::start(QSize screen, bool framed)
{
    for (const char *tool : {"Xvfb", "xdotool", "xwininfo", "xprop", "import", "xclip", "openbox"})
        if (QStandardPaths::findExecutable(tool).isEmpty())
            QFAIL(qPrintable(QString("%1 is not installed (scripts/setup --tests installs it)").arg(tool)));
    screen_ = screen;
    display_ = start_x_server(xvfb_, screen);
    QVERIFY2(!display_.isEmpty(), "Xvfb did not start");
    if (framed)
        QVERIFY2(start_window_manager(window_manager_, display_), "openbox did not start");
    window_ = start_program(quendle_, program_environment(display_));
    QVERIFY2(!window_.isEmpty(), "the window did not show");
    QElapsedTimer timer;
    timer.start();
    do
        board_ = find_board();
    while (board_.isNull() && timer.elapsed() < WAIT_MS);
    QVERIFY2(!board_.isNull(), "no board on the screen");
}

QRect TestWindowSizes::window_rect()
{
    return window_on_screen(window_, display_);
}

QRect TestWindowSizes::find_board()
{
    const QRect window = window_rect();
    const QRect board = board_on(screenshot(display_, screen_).copy(window), MIN_CELL_PIXELS * SIZE);
    return board.isNull() ? board : board.translated(window.topLeft());
}

void TestWindowSizes::cleanup()
{
    quendle_.kill();
    quendle_.waitForFinished();
    window_manager_.kill();
    window_manager_.waitForFinished();
    xvfb_.terminate();
    xvfb_.waitForFinished();
}

void TestWindowSizes::expect_cell(int cell)
{
    QElapsedTimer timer;
    timer.start();
    do
        board_ = find_board();
    while (board_.width() != cell * SIZE && timer.elapsed() < WAIT_MS);
    QCOMPARE(board_.width(), cell * SIZE);
}

QPoint TestWindowSizes::slot(int r, int c, int n) const
{
    const Point p = slot_centre(r, c, n);
    const BoardScale scale{board_.width() / SIZE};
    return board_.topLeft() + QPoint(int(scale.pixels(p.x)), int(scale.pixels(p.y)));
}

void TestWindowSizes::click(QPoint at, int clicks)
{
    run("xdotool", {"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()), "click", "--repeat",
                    QString::number(clicks), "--delay", "60", "1"},
        display_);
    // Single clicks kept apart, so that two of them are never one double click.
    if (clicks == 1)
        QTest::qWait(2 * QGuiApplication::styleHints()->mouseDoubleClickInterval());
}

QString TestWindowSizes::copied(const QString &keys)
{
    run("xclip", {"-selection", "clipboard", "-in", "/dev/null"}, display_);
    run("xdotool", {"windowfocus", "--sync", window_}, display_);
    run("xdotool", {"key", "--clearmodifiers", keys}, display_);
    QElapsedTimer timer;
    timer.start();
    QString text;
    do
        text = run("xclip", {"-selection", "clipboard", "-out"}, display_);
    while (text.isEmpty() && timer.elapsed() < WAIT_MS);
    return text;
}

void TestWindowSizes::fits_a_small_laptop_screen()
{
    start(QSize(1366, 768));
    if (QTest::currentTestFailed())
        return;
    const QRect window = window_rect();
    QVERIFY2(QRect(0, 0, 1366, 768).contains(window),
             qPrintable(QString("%1x%2 at %3,%4").arg(window.width()).arg(window.height()).arg(window.x()).arg(window.y())));
    QVERIFY(board_.bottom() < 768 && board_.right() < 1366);
    QVERIFY2(board_.width() < BOARD_PIXELS, "the board was not scaled down");
    QCOMPARE(board_.width() % (3 * SIZE), 0);
    // The bottom-right cell is there to use.
    click(slot(8, 8, 5), 2);
    QCOMPARE(copied("ctrl+c"), QString(80, '.') + "5");
}

// Without a window manager the window's frame is unknown at start; once one
// has framed it with a title bar, the window must still fit, frame and all.
void TestWindowSizes::fits_a_small_laptop_screen_once_framed()
{
    start(QSize(1366, 768), true);
    if (QTest::currentTestFailed())
        return;
    // The window manager's frame puts the window below its title bar.
    QElapsedTimer timer;
    timer.start();
    QRect window = window_rect();
    while ((window.top() <= 0 || window.bottom() >= 768) && timer.elapsed() < WAIT_MS) {
        QTest::qWait(50);
        window = window_rect();
    }
    QVERIFY2(window.top() > 0, "the window was not framed");
    QVERIFY2(window.bottom() < 768,
             qPrintable(QString("%1x%2 at %3,%4").arg(window.width()).arg(window.height()).arg(window.x()).arg(window.y())));
    expect_cell(board_.width() / SIZE);
    QVERIFY(board_.bottom() < 768);
    click(slot(8, 8, 5), 2);
    QCOMPARE(copied("ctrl+c"), QString(80, '.') + "5");
}

void TestWindowSizes::grows_and_shrinks_on_a_large_screen()
{
    start(QSize(2560, 1440));
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(board_.width(), BOARD_PIXELS);  // it fits: the natural size
    const int chrome = board_.top() - window_rect().top();  // the menu bar, the number bar, the margin

    // Grown: cells as large as the space allows.
    run("xdotool", {"windowsize", "--sync", window_, "1500", "1400"}, display_);
    const int large = cell_pixels_to_fit(1500 - 2 * BOARD_MARGIN, 1400 - chrome - BOARD_MARGIN);
    expect_cell(large);
    click(slot(0, 0, 1));
    click(slot(8, 8, 9), 2);
    click(slot(4, 7, 6));

    // Shrunk below the natural size.
    run("xdotool", {"windowsize", "--sync", window_, "560", "600"}, display_);
    const int small = cell_pixels_to_fit(560 - 2 * BOARD_MARGIN, 600 - chrome - BOARD_MARGIN);
    QVERIFY(small < CELL_SIZE);
    expect_cell(small);
    click(slot(0, 0, 1));  // off again
    click(slot(0, 8, 3), 2);
    click(slot(6, 2, 7));

    const QStringList grid = copied("ctrl+shift+c").split('\n');
    QCOMPARE(grid.size(), 13);
    const auto row = [&](int r) { return grid[1 + r + r / 3].simplified(); };
    // A lone mark is written in braces, and its column is as wide.
    QCOMPARE(row(0), QString("| . . . | . . .| . . 3|"));
    QCOMPARE(row(4), QString("| . . . | . . .| . {6} .|"));
    QCOMPARE(row(6), QString("| . . {7}| . . .| . . .|"));
    QCOMPARE(row(8), QString("| . . . | . . .| . . 9|"));
}

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);  // for the platform's double-click time
    TestWindowSizes test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_window_sizes.moc"
