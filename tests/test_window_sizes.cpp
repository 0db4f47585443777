// SPDX-License-Identifier: GPL-3.0-or-later
// The real program on screens of other sizes (Xvfb), driven with xdotool:
// on a small laptop's screen the whole window and board are on the screen
// and usable; on a large one the board grows and shrinks with the window,
// and clicks still land in the slot under the pointer. What the presses did
// is read back through the clipboard.
#include "board_geometry.h"
#include "board_scale.h"
#include "screen_shot.h"

#include <QGuiApplication>
#include <QStyleHints>

using namespace quendle;

class TestWindowSizes : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void fits_a_small_laptop_screen();
    void grows_and_shrinks_on_a_large_screen();

private:
    // A screen of this size with the program on it, its board found.
    void start(QSize screen);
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
    QProcess quendle_;
    QString display_;
    QString window_;
    QSize screen_;
    QRect board_;
};

void TestWindowSizes::start(QSize screen)
{
    for (const char *tool : {"Xvfb", "xdotool", "import", "xclip"})
        if (QStandardPaths::findExecutable(tool).isEmpty())
            QFAIL(qPrintable(QString("%1 is not installed (scripts/setup --tests installs it)").arg(tool)));
    screen_ = screen;
    display_ = start_x_server(xvfb_, screen);
    QVERIFY2(!display_.isEmpty(), "Xvfb did not start");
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
    QMap<QString, int> g;
    for (const QString &line : run("xdotool", {"getwindowgeometry", "--shell", window_}, display_).split('\n'))
        g[line.section('=', 0, 0)] = line.section('=', 1).toInt();
    return QRect(g["X"], g["Y"], g["WIDTH"], g["HEIGHT"]);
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
    QCOMPARE(row(0), QString("| . . .| . . .| . . 3|"));
    QCOMPARE(row(4), QString("| . . .| . . .| . 6 .|"));
    QCOMPARE(row(6), QString("| . . 7| . . .| . . .|"));
    QCOMPARE(row(8), QString("| . . .| . . .| . . 9|"));
}

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);  // for the platform's double-click time
    TestWindowSizes test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_window_sizes.moc"
