// SPDX-License-Identifier: GPL-3.0-or-later
// The real program as a Wayland client, in weston (its desktop shell with
// the 32-pixel panel at the top), on screens of a small laptop and a large
// monitor, and on one scaled by 2. weston's x11 backend runs in an Xvfb of
// its own, so that xdotool on that Xvfb moves, clicks and types into the
// client, and a screenshot of it shows what the client drew. The clipboard
// is reached with wl-copy and wl-paste.
#include "board/board_geometry.h"
#include "board/board_picture.h"
#include "board/board_scale.h"
#include "board_view/board_painter.h"
#include "look_alike.h"
#include "screen_shot.h"
#include "sheet_text.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QStyleHints>
#include <QTemporaryDir>

using namespace quendle;

namespace {

const QString PUZZLE = "53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79";

}  // namespace

class TestWayland : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void fits_and_works_data();
    void fits_and_works();

private:
    // weston on an output of `screen` pixels (before scaling), the program
    // in it, its board found on the screen.
    void start(QSize screen, int scale);
    QImage shot() { return screenshot(display_, outer_); }
    QRect find_board() { return board_on(shot(), MIN_CELL_PIXELS * SIZE * scale_); }
    // Where the window ends below and right of the board: the first pixel
    // past the window's own background, along the board's middle.
    QPoint window_end(const QImage &shot) const;
    // The centre of slot n of cell (r, c), on the outer screen.
    QPoint slot(int r, int c, int n) const;
    void keys(const QString &keys);
    // Clicks at a point, on a whole pixel of weston's (scaled) output:
    // the pointer is where xdotool put it, which --sync could not see
    // when weston moves it to the pixel it takes it to be.
    void click(QPoint at, int clicks = 1);
    QProcessEnvironment wayland_environment() const;
    // The clipboard, read with wl-paste. wl-paste takes the keyboard from
    // the window to read it, so it is given back with a click on the
    // window's margin below the board, where a click does nothing.
    QString paste();
    // What the board holds, copied with `keys`.
    QString copied(const QString &keys);
    bool offer(const QString &text);

    QProcess xvfb_;
    QProcess weston_;
    QProcess quendle_;
    QTemporaryDir runtime_;
    QString display_;
    QSize outer_;
    int scale_ = 1;
    QRect board_;
};

QProcessEnvironment TestWayland::wayland_environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime_.path());
    env.insert("WAYLAND_DISPLAY", "quendle-test");
    for (const char *name : {"DISPLAY", "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "XDG_CURRENT_DESKTOP",
                             "DESKTOP_SESSION", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"})
        env.remove(name);
    return env;
}

void TestWayland::start(QSize screen, int scale)
{
    for (const char *tool : {"Xvfb", "xdotool", "import", "weston", "wl-copy", "wl-paste"})
        if (QStandardPaths::findExecutable(tool).isEmpty())
            QFAIL(qPrintable(QString("%1 is not installed (scripts/setup --tests installs it)").arg(tool)));
    QVERIFY(runtime_.isValid());
    QVERIFY(QFile::setPermissions(runtime_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    scale_ = scale;
    outer_ = screen * scale;
    display_ = start_x_server(xvfb_, outer_);
    QVERIFY2(!display_.isEmpty(), "Xvfb did not start");

    QProcessEnvironment env = wayland_environment();
    env.insert("DISPLAY", display_);
    weston_.setProcessEnvironment(env);
    end_with_this_process(weston_);
    weston_.start("weston", {"--backend=x11-backend.so", "--shell=desktop-shell.so", "--socket=quendle-test",
                             QString("--width=%1").arg(screen.width()), QString("--height=%1").arg(screen.height()),
                             QString("--scale=%1").arg(scale), "--idle-time=0", "--log=" + runtime_.filePath("weston.log")});
    QVERIFY2(weston_.waitForStarted(), "weston did not start");
    // Up once its socket is there and its panel is drawn on the outer screen.
    QElapsedTimer timer;
    timer.start();
    const QString socket = runtime_.filePath("quendle-test");
    while (!QFile::exists(socket) && timer.elapsed() < WAIT_MS)
        QTest::qWait(50);
    QVERIFY2(QFile::exists(socket), "weston's socket did not show");
    // The desktop drawn: the screen no longer black, which the board's
    // lines would be taken for.
    const QPoint desktop(outer_.width() / 2, outer_.height() - 1);
    QImage screen_now;
    while ((screen_now = shot()).isNull() || screen_now.pixel(desktop) == qRgb(0, 0, 0)) {
        if (timer.elapsed() > WAIT_MS)
            QFAIL("weston did not draw its desktop");
        QTest::qWait(50);
    }

    QProcessEnvironment program = wayland_environment();
    program.insert("QT_QPA_PLATFORM", "wayland");
    quendle_.setProcessEnvironment(program);
    quendle_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    end_with_this_process(quendle_);
    quendle_.start(QUENDLE_BINARY, {});
    QVERIFY2(quendle_.waitForStarted(), "the program did not start");
    // Found, and the same on the next look: the window is drawn whole, not
    // still opening or growing.
    QRect before;
    do {
        before = board_;
        board_ = find_board();
    } while ((board_.isNull() || board_ != before) && timer.elapsed() < 2 * WAIT_MS
             && quendle_.state() == QProcess::Running);
    QVERIFY2(!board_.isNull() && board_ == before, "no board on the screen");
}

void TestWayland::cleanup()
{
    for (QProcess *p : {&quendle_, &weston_}) {
        p->terminate();
        if (!p->waitForFinished(5000)) {
            p->kill();
            p->waitForFinished();
        }
    }
    xvfb_.terminate();
    xvfb_.waitForFinished();
}

QPoint TestWayland::window_end(const QImage &shot) const
{
    const QPoint below(board_.center().x(), board_.bottom() + 3);
    const QRgb background = shot.pixel(below);
    QPoint end(board_.right() + 3, below.y());
    while (end.x() < shot.width() && shot.pixel(end.x(), board_.center().y()) == background)
        end.rx()++;
    int y = below.y();
    while (y < shot.height() && shot.pixel(below.x(), y) == background)
        ++y;
    return QPoint(end.x(), y);
}

QPoint TestWayland::slot(int r, int c, int n) const
{
    const Point p = slot_centre(r, c, n);
    const BoardScale scale{board_.width() / SIZE};
    return board_.topLeft() + QPoint(int(scale.pixels(p.x)), int(scale.pixels(p.y)));
}

void TestWayland::keys(const QString &keys)
{
    run("xdotool", QStringList{"key", "--delay", "40"} + keys.split(' '), display_);
}

void TestWayland::click(QPoint at, int clicks)
{
    at = at / scale_ * scale_;
    // weston's x11 backend moves its pointer by the X pointer's steps from
    // where it last saw it, and keeps it on its output, so that its
    // pointer may be off by some way (at the top left, over the panel's
    // launcher, once the program's window had opened: the click opened two
    // terminals, which took the keyboard). Pushed to the top left corner
    // and then to the bottom right, both pointers are in that corner and
    // go on together from there. The pointer is there before the click: a
    // click sent with the move may land where the pointer was. Not with
    // mousemove's --sync, which waits for the pointer to move and so waits
    // for ever when it is there already.
    const QString x = QString::number(at.x()), y = QString::number(at.y());
    run("xdotool", {"mousemove", "0", "0"}, display_);
    run("xdotool", {"mousemove", QString::number(outer_.width() - 1), QString::number(outer_.height() - 1)}, display_);
    run("xdotool", {"mousemove", x, y}, display_);
    QElapsedTimer timer;
    timer.start();
    while (!run("xdotool", {"getmouselocation"}, display_).startsWith(QString("x:%1 y:%2 ").arg(x, y))
           && timer.elapsed() < WAIT_MS)
        QTest::qWait(10);
    run("xdotool", {"click", "--repeat", QString::number(clicks), "--delay", "60", "1"}, display_);
}

bool TestWayland::offer(const QString &text)
{
    // wl-copy returns once the text is offered, and serves it from the
    // background, as the program the user copied from does, until weston
    // ends. It too takes the keyboard to offer it.
    QProcess copy;
    copy.setProcessEnvironment(wayland_environment());
    copy.start("wl-copy", {"--type", "text/plain;charset=utf-8"});
    copy.write(text.toUtf8());
    copy.closeWriteChannel();
    if (!copy.waitForFinished(WAIT_MS) || copy.exitCode() != 0)
        return false;
    return paste() == text;
}

QString TestWayland::paste()
{
    QProcess paste;
    paste.setProcessEnvironment(wayland_environment());
    paste.start("wl-paste", {"--no-newline"});
    paste.waitForFinished(WAIT_MS);
    click(QPoint(board_.center().x(), board_.bottom() + BOARD_MARGIN * scale_ / 2));
    return QString::fromUtf8(paste.readAllStandardOutput());
}

QString TestWayland::copied(const QString &keys)
{
    // Asked again until the program's copy has replaced what was there
    // (empty while the program is taking the clipboard over). The keys are
    // pressed again each time: weston drops keys that come while no window
    // has its keyboard, as it may in the moment wl-paste gives it back.
    const QString before = paste();
    QString text;
    QElapsedTimer timer;
    timer.start();
    do {
        this->keys(keys);
        text = paste();
    } while ((text == before || text.isEmpty()) && timer.elapsed() < WAIT_MS);
    return text;
}

void TestWayland::fits_and_works_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("scale");
    QTest::newRow("1366 x 768 with the panel") << QSize(1366, 768) << 1;
    QTest::newRow("1920 x 1080") << QSize(1920, 1080) << 1;
    QTest::newRow("1366 x 768 scaled by 2") << QSize(1366, 768) << 2;
}

void TestWayland::fits_and_works()
{
    QFETCH(QSize, screen);
    QFETCH(int, scale);
    start(screen, scale);
    if (QTest::currentTestFailed())
        return;

    // The whole window on the screen, title bar and all: below the panel
    // weston keeps at the top, and ending above the screen's bottom edge.
    const QImage first = shot();
    const QPoint end = window_end(first);
    QVERIFY2(end.y() < outer_.height() && end.x() < outer_.width(),
             qPrintable(QString("the window runs off the screen: the board at %1,%2, %3 wide")
                            .arg(board_.x()).arg(board_.y()).arg(board_.width())));
    QVERIFY(board_.top() > 32 * scale);
    const int cell = board_.width() / SIZE;
    QCOMPARE(board_.width() % (3 * SIZE * scale), 0);  // whole device pixels for each slot
    if (screen.height() >= 1080)
        QCOMPARE(cell, CELL_SIZE * scale);  // room for the natural size

    // A double click in the bottom-right cell's slot writes that number.
    // weston 14 loses a double click that comes in the first moments after
    // the window opens (it reaches the program as two single clicks, which
    // set the mark and take it away): the double click is made again until
    // the number is there.
    QString written;
    QElapsedTimer timer;
    timer.start();
    do {
        click(slot(8, 8, 5), 2);
        written = copied("ctrl+c");
    } while (written != QString(80, '.') + "5" && timer.elapsed() < WAIT_MS);
    QCOMPARE(written, QString(80, '.') + "5");

    // Keys on the board: Tab through クリア and the number buttons to it.
    keys("Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab ctrl+Home 3 Right ctrl+7");
    QCOMPARE(copied("ctrl+c"), "." + QString("7") + QString(78, '.') + "5");
    const QString grid = copied("ctrl+shift+c");
    QVERIFY2(grid.split('\n').value(1).simplified().startsWith("| {3} 7 ."), qPrintable(grid));

    // A puzzle from another program's copy pastes, and the board shows it
    // exactly as the program paints it anywhere else (the keyboard taken
    // off the board, so that no cursor is drawn).
    QVERIFY2(offer(PUZZLE), "wl-copy did not offer the puzzle");
    keys("ctrl+v shift+Tab");
    QString back;
    timer.restart();
    do {
        keys("ctrl+c");
        back = paste();
    } while (back != PUZZLE && timer.elapsed() < WAIT_MS);
    QCOMPARE(back, PUZZLE);

    Sheet sheet;
    for (int i = 0; i < SIZE * SIZE; ++i)
        sheet.board[i / SIZE][i % SIZE] = PUZZLE[i] == '.' ? 0 : PUZZLE[i].digitValue();
    QImage expected(QSize(cell, cell) * SIZE, QImage::Format_RGB32);
    expected.setDevicePixelRatio(scale);
    {
        QPainter painter(&expected);
        BoardPainter board_painter;
        board_painter.paint(painter, redraw(sheet), BoardLook{BoardScale{cell / scale}});
    }
    expected.setDevicePixelRatio(1);
    // To the eye: the font engine may hint a glyph's edge for the screen's
    // ratio (2 in weston, 1 in this test's own), never a line.
    QImage seen;
    timer.restart();
    do
        seen = shot().copy(QRect(board_.topLeft(), expected.size()));
    while (!look_alike(seen, expected) && timer.elapsed() < WAIT_MS);
    if (!look_alike(seen, expected)) {
        const QString name = QString("seen-wayland-%1x%2-%3.png").arg(screen.width()).arg(screen.height()).arg(scale);
        seen.save(QDir::temp().filePath(name));
        expected.save(QDir::temp().filePath("expected-" + name));
        QFAIL(qPrintable("the board is not as the program paints it: " + QDir::temp().filePath(name)));
    }
}

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);  // fonts, for the board painted to compare with
    TestWayland test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_wayland.moc"
