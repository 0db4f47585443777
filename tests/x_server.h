// SPDX-License-Identifier: GPL-3.0-or-later
// A private X server (Xvfb) for tests of the real program, and the small
// tools they drive it with.
#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QSize>
#include <QtTest>

#include <csignal>
#include <sys/prctl.h>

constexpr int WAIT_MS = 30000;  // the longest a loaded machine may take to show a change

// The environment of this process with the display given.
inline QProcessEnvironment display_environment(const QString &display)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    return env;
}

// Runs a program against the display and returns what it printed.
inline QString run(const QString &program, const QStringList &args, const QString &display)
{
    QProcess p;
    p.setProcessEnvironment(display_environment(display));
    p.start(program, args);
    if (!p.waitForFinished(WAIT_MS) || p.exitCode() != 0)
        qWarning() << program << args << "failed:" << p.readAllStandardError();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// The X server and the program end with the test, even when it crashes.
inline void end_with_this_process(QProcess &process)
{
    process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

// Starts Xvfb on a display it picks itself; returns the display's name
// (":N"), or nothing when it did not start. It never resets: an X server
// resets when its last client leaves, and turns away whoever connects
// meanwhile, as the next program or xdotool does when a test has just
// ended the last one (seen once in a few hundred connections, more often
// on a loaded machine).
inline QString start_x_server(QProcess &xvfb, QSize screen)
{
    end_with_this_process(xvfb);
    xvfb.start("Xvfb", {"-displayfd", "1", "-screen", "0",
                        QString("%1x%2x24").arg(screen.width()).arg(screen.height()), "-dpi", "96", "-nolisten",
                        "tcp", "-noreset"});
    if (!xvfb.waitForStarted())
        return QString();
    QElapsedTimer timer;
    timer.start();
    while (!xvfb.canReadLine() && timer.elapsed() < WAIT_MS)
        xvfb.waitForReadyRead(100);
    const QString number = QString::fromLatin1(xvfb.readLine()).trimmed();
    return number.isEmpty() ? QString() : ":" + number;
}

// The environment the real program runs in on that display.
inline QProcessEnvironment program_environment(const QString &display)
{
    QProcessEnvironment env = display_environment(display);
    env.insert("QT_QPA_PLATFORM", "xcb");
    for (const char *name : {"QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION"})
        env.remove(name);
    return env;
}

// Starts the program in this environment and waits for its window to be
// mapped; returns the window's X id, or nothing when it did not show.
inline QString start_program(QProcess &program, const QProcessEnvironment &env, const QStringList &args = {},
                             const QString &binary = QUENDLE_BINARY)
{
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    end_with_this_process(program);
    program.start(binary, args);
    if (!program.waitForStarted())
        return QString();
    return run("xdotool", {"search", "--sync", "--onlyvisible", "--name", "^Quendle$"}, env.value("DISPLAY"));
}

// Starts a window manager (openbox) on the display: it frames windows and
// makes one of them the active window, as a desktop does.
inline bool start_window_manager(QProcess &window_manager, const QString &display)
{
    window_manager.setProcessEnvironment(display_environment(display));
    window_manager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    end_with_this_process(window_manager);
    window_manager.start("openbox", {});
    if (!window_manager.waitForStarted())
        return false;
    // Up once it has named itself on the root window; a window shown before
    // that would go unmanaged. One that ended, or stalled, before that is
    // started again, once.
    QElapsedTimer timer;
    timer.start();
    bool again = false;
    while (!run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}, display).contains("window id")) {
        if (timer.elapsed() > WAIT_MS)
            return false;
        if (!again && (window_manager.state() == QProcess::NotRunning || timer.elapsed() > WAIT_MS / 3)) {
            qWarning("openbox is not up after %lld ms (%s); starting it again", qint64(timer.elapsed()),
                     window_manager.state() == QProcess::NotRunning ? "it ended" : "still running");
            window_manager.kill();
            window_manager.waitForFinished();
            window_manager.start("openbox", {});
            window_manager.waitForStarted();
            again = true;
        }
        QTest::qWait(50);
    }
    return true;
}

// A window's place and size on the screen, inside any frame around it
// (xdotool counts a window manager's frame twice).
inline QRect window_on_screen(const QString &window, const QString &display)
{
    QMap<QString, int> g;
    for (const QString &line : run("xwininfo", {"-id", window}, display).split('\n'))
        g[line.section(':', 0, 0).trimmed()] = line.section(':', 1).trimmed().toInt();
    return QRect(g["Absolute upper-left X"], g["Absolute upper-left Y"], g["Width"], g["Height"]);
}

// What the display's clipboard holds as the given type (its default text
// type when none), byte for byte.
inline QByteArray clipboard_bytes(const QString &type, const QString &display)
{
    QProcess p;
    p.setProcessEnvironment(display_environment(display));
    QStringList args{"-selection", "clipboard", "-out"};
    if (!type.isEmpty())
        args << "-t" << type;
    p.start("xclip", args);
    if (!p.waitForFinished(WAIT_MS) || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

// Offers bytes on the display's clipboard, as a program the user copied
// from does; xclip stays behind as the clipboard's owner. xclip's first
// process leaves before the one it leaves behind owns the clipboard, so
// the offer is done only once the clipboard gives these bytes back: a
// paste straight after it might otherwise get what was offered before.
// With `fed`, xclip reads the bytes from its input; else it reads them
// from the file its arguments name.
inline bool offer_bytes_on_clipboard(const QStringList &args, bool fed, const QByteArray &bytes,
                                     const QString &type, const QString &display)
{
    QProcess owner;
    owner.setProcessEnvironment(display_environment(display));
    owner.start("xclip", args);
    if (fed) {
        owner.write(bytes);
        owner.closeWriteChannel();
    }
    if (!owner.waitForFinished(WAIT_MS) || owner.exitCode() != 0)
        return false;
    QElapsedTimer timer;
    timer.start();
    while (clipboard_bytes(type, display) != bytes)
        if (timer.elapsed() > WAIT_MS)
            return false;
    return true;
}

// Offers a file's bytes on the X clipboard as the given type (image/png).
inline bool offer_file_on_clipboard(const QString &path, const QString &type, const QString &display)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return offer_bytes_on_clipboard({"-selection", "clipboard", "-t", type, "-in", path}, false, file.readAll(), type,
                                    display);
}

// Offers text on the X clipboard, as a program the user copied it from does.
inline bool offer_on_clipboard(const QString &text, const QString &display)
{
    return offer_bytes_on_clipboard({"-selection", "clipboard", "-in"}, true, text.toUtf8(), QString(), display);
}
