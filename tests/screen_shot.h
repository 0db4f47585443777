// SPDX-License-Identifier: GPL-3.0-or-later
// What the private X server shows, and the board found on it.
#pragma once

#include "x_server.h"

#include <QImage>

// The whole screen, pixel for pixel (raw RGB: far quicker than a
// compressed picture, and the size is known); null when it failed.
inline QImage screenshot(const QString &display, QSize screen)
{
    QProcess p;
    p.start("import", {"-display", display, "-window", "root", "-depth", "8", "rgb:-"});
    p.waitForFinished(WAIT_MS);
    const QByteArray raw = p.readAllStandardOutput();
    if (raw.size() != screen.width() * screen.height() * 3)
        return QImage();
    return QImage(reinterpret_cast<const uchar *>(raw.constData()), screen.width(), screen.height(),
                  screen.width() * 3, QImage::Format_RGB888)
        .convertToFormat(QImage::Format_RGB32);
}

// Whether a square of the screen is mostly not black, as a board (white
// cells with thin lines) is and a window not yet painted is not.
inline bool mostly_light(const QImage &shot, const QRect &square)
{
    int light = 0, seen = 0;
    for (int y = square.top(); y <= square.bottom(); y += 7)
        for (int x = square.left(); x <= square.right(); x += 7, ++seen)
            light += shot.pixel(x, y) != qRgb(0, 0, 0);
    return 2 * light > seen;
}

// The board on a screenshot: its top edge is the first row with a black
// run at least `shortest` pixels long, and that run is the board's width.
// Null when there is none. A black area (where a window is mapped but not
// yet painted) is no board.
inline QRect board_on(const QImage &shot, int shortest)
{
    for (int y = 0; y < shot.height(); ++y) {
        int run_start = 0;
        for (int x = 0; x <= shot.width(); ++x) {
            if (x < shot.width() && shot.pixel(x, y) == qRgb(0, 0, 0))
                continue;
            const QRect square(run_start, y, x - run_start, x - run_start);
            if (x - run_start >= shortest)
                return shot.rect().contains(square) && mostly_light(shot, square) ? square : QRect();
            run_start = x + 1;
        }
    }
    return QRect();
}
