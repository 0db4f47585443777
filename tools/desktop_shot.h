// SPDX-License-Identifier: GPL-3.0-or-later
// A whole desktop's screenshot, as Print Screen takes it, with a puzzle's
// page in a browser window on it: a wallpaper (a gradient, flat, or a
// photo's grain), a task bar with its buttons and the time, icons with
// their names, other windows (a text editor, a terminal, a file list) and
// the browser with its tabs, tool bar and address, the page's heading,
// links and text, and the board (a picture of it, given) among them. Each
// variant a look of its own: the screen's scaling, a light or dark browser,
// where the windows stand and how large the board is drawn. The reader's
// tests and its benchmark of large pictures read such desktops.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPoint>
#include <QRandomGenerator>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace quendle {

// The desktop of `size` with `board` drawn on the page at `board_side`
// pixels (the board's own picture made larger or smaller), in look
// `variant` (any number: the same one gives the same picture). Where the
// board went, in the desktop's pixels, in `board_at` when not null.
inline QImage desktop_shot(const QImage &board, QSize size, int board_side, quint32 variant,
                           QRect *board_at = nullptr)
{
    QRandomGenerator random(variant * 7919u + 17u);
    const auto chance = [&](double p) { return random.generateDouble() < p; };
    const auto between = [&](int from, int to) { return from + int(random.bounded(std::max(1, to - from + 1))); };
    // The screen's scaling: a 4K or 8K screen's user interface drawn at
    // 100 to 300 %.
    const double ui = size.width() >= 7000 ? (chance(0.5) ? 2.0 : chance(0.5) ? 1.0 : 3.0)
                      : size.width() >= 3000 ? (chance(0.5) ? 1.5 : chance(0.5) ? 1.0 : 2.0)
                                             : 1.0;
    const auto px = [&](double at_100) { return int(at_100 * ui + 0.5); };
    const bool dark_browser = chance(0.35);
    QImage screen(size, QImage::Format_RGB32);
    QPainter p(&screen);
    const auto font = [&](double pixels, bool bold = false) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(std::max(6, px(pixels)));
        f.setBold(bold);
        p.setFont(f);
    };

    // The wallpaper.
    const int wallpaper = int(random.bounded(3));
    if (wallpaper == 0) {
        QLinearGradient g(0, 0, size.width(), size.height());
        g.setColorAt(0, QColor::fromHsv(between(180, 260), between(80, 200), between(120, 200)));
        g.setColorAt(1, QColor::fromHsv(between(180, 300), between(80, 200), between(30, 90)));
        p.fillRect(screen.rect(), g);
    } else if (wallpaper == 1) {
        p.fillRect(screen.rect(), QColor::fromHsv(between(0, 359), between(30, 120), between(60, 160)));
    } else {
        // A photo: hills and sky, with a sensor's grain.
        QLinearGradient sky(0, 0, 0, size.height());
        sky.setColorAt(0, QColor(96, 140, 196));
        sky.setColorAt(0.55, QColor(200, 190, 170));
        sky.setColorAt(1, QColor(60, 90, 50));
        p.fillRect(screen.rect(), sky);
        p.setPen(Qt::NoPen);
        for (int hill = 0; hill < 4; ++hill) {
            p.setBrush(QColor::fromHsv(between(80, 130), between(60, 160), between(50, 120)));
            const int w = between(size.width() / 3, size.width());
            p.drawEllipse(QPoint(between(0, size.width()), size.height() * 3 / 4 + between(0, size.height() / 4)),
                          w / 2, w / 6);
        }
        p.end();
        // Grain on every fourth row and column's pixels, enough to make
        // it a photo's.
        for (int y = 0; y < size.height(); ++y) {
            QRgb *row = reinterpret_cast<QRgb *>(screen.scanLine(y));
            for (int x = int(random.bounded(3)); x < size.width(); x += 1 + int(random.bounded(3))) {
                const int d = int(random.bounded(13)) - 6;
                const QRgb c = row[x];
                row[x] = qRgb(std::clamp(qRed(c) + d, 0, 255), std::clamp(qGreen(c) + d, 0, 255),
                              std::clamp(qBlue(c) + d, 0, 255));
            }
        }
        p.begin(&screen);
    }

    // Icons down the left with their names.
    const int bar = px(chance(0.5) ? 40 : 48);
    const bool bar_on_top = chance(0.3);
    font(11);
    const QStringList names{"Home", "Trash", "Documents", "photos-2026", "notes.txt", "Budget 2027.ods",
                            "Downloads", "sudoku-solutions.pdf"};
    for (int k = 0; k < int(names.size()); ++k) {
        const QRect icon(px(24), (bar_on_top ? bar : 0) + px(20) + k * px(90), px(48), px(48));
        p.fillRect(icon, QColor::fromHsv(between(0, 359), 150, 220));
        p.fillRect(icon.adjusted(px(8), px(8), -px(8), -px(30)), QColor(255, 255, 255, 200));
        p.setPen(Qt::white);
        p.drawText(QRect(0, icon.bottom() + px(4), px(96), px(20)), Qt::AlignHCenter, names.at(k));
    }

    // A window: its frame, title bar and body; the body's rectangle.
    const auto window = [&](QRect at, const QString &title, QColor body, bool dark) {
        p.fillRect(at.adjusted(-px(1), -px(1), px(1), px(1)), QColor(0, 0, 0, 90));
        const QRect title_bar(at.x(), at.y(), at.width(), px(32));
        p.fillRect(title_bar, dark ? QColor(50, 52, 56) : QColor(230, 230, 232));
        p.setPen(dark ? QColor(220, 220, 220) : QColor(40, 40, 40));
        font(12, true);
        p.drawText(title_bar, Qt::AlignCenter, title);
        for (int b = 0; b < 3; ++b)  // close, maximise, minimise
            p.drawText(QRect(at.right() - px(30) * (b + 1), at.y(), px(30), px(32)), Qt::AlignCenter,
                       QStringLiteral("×□–").mid(b, 1));
        const QRect inside(at.x(), at.y() + px(32), at.width(), at.height() - px(32));
        p.fillRect(inside, body);
        return inside;
    };
    const QRect desk(0, bar_on_top ? bar : 0, size.width(), size.height() - bar);
    // Other windows behind the browser.
    const int others = between(1, 3);
    for (int k = 0; k < others; ++k) {
        const QSize s(px(between(500, 900)), px(between(350, 700)));
        const QRect at(QPoint(between(desk.x() + px(120), std::max(desk.x() + px(120), desk.right() - s.width())),
                              between(desk.y() + px(10), std::max(desk.y() + px(10), desk.bottom() - s.height()))),
                       s);
        const int kind = int(random.bounded(4));
        if (kind == 0) {  // a terminal
            const QRect in = window(at, QStringLiteral("user@desk: ~/src"), QColor(30, 30, 30), true);
            font(12);
            p.setPen(QColor(200, 220, 200));
            for (int line = 0; line * px(18) < in.height() - px(20); ++line)
                p.drawText(in.x() + px(8), in.y() + px(18) * (line + 1),
                           QStringLiteral("$ make -j4 && ./run --level %1 --seed 2027%2 > out-%3.log")
                               .arg(line % 9 + 1).arg(line * 37 % 1000).arg(line));
        } else if (kind == 1) {  // a text editor
            const QRect in = window(at, QStringLiteral("notes.txt — Editor"), QColor(252, 252, 250), false);
            font(13);
            p.setPen(QColor(30, 30, 30));
            for (int line = 0; line * px(20) < in.height() - px(24); ++line)
                p.drawText(in.x() + px(50), in.y() + px(20) * (line + 1),
                           QStringLiteral("Line %1: buy 3 apples, 12 eggs; call 555-0199 at 4:30").arg(line + 1));
            p.fillRect(in.x(), in.y(), px(40), in.height(), QColor(238, 238, 238));
        } else if (kind == 2) {  // a spreadsheet: a lattice of cells with numbers
            const QRect in = window(at, QStringLiteral("Budget 2027.ods"), QColor(255, 255, 255), false);
            font(11);
            const int w = px(72), h = px(22);
            for (int row = 0; row * h < in.height(); ++row)
                for (int column = 0; column * w < in.width(); ++column) {
                    const QRect cell(in.x() + column * w, in.y() + row * h, w, h);
                    p.setPen(QColor(210, 210, 210));
                    p.drawRect(cell & in);
                    p.setPen(QColor(20, 20, 20));
                    if (row && column)
                        p.drawText(cell.adjusted(0, 0, -px(4), 0), Qt::AlignVCenter | Qt::AlignRight,
                                   QString::number((row * 37 + column * 11) % 97 * 13));
                }
        } else {  // a file list
            const QRect in = window(at, QStringLiteral("Documents"), QColor(255, 255, 255), false);
            font(12);
            for (int line = 0; line * px(26) < in.height() - px(30); ++line) {
                const QRect row(in.x(), in.y() + px(26) * line, in.width(), px(26));
                if (line % 2)
                    p.fillRect(row, QColor(244, 246, 250));
                p.setPen(QColor(40, 40, 40));
                p.drawText(row.adjusted(px(36), 0, 0, 0), Qt::AlignVCenter,
                           QStringLiteral("report-%1.pdf     %2 kB     2026-12-%3").arg(line).arg(line * 91 % 900 + 12)
                               .arg(line % 28 + 1, 2, 10, QChar('0')));
                p.fillRect(QRect(row.x() + px(10), row.y() + px(6), px(16), px(14)), QColor(90, 140, 220));
            }
        }
    }

    // The browser, maximised or a window of its own size.
    const bool maximised = chance(0.3);
    // Large enough for the board and the page round it.
    const QSize browser_size(std::min(desk.width(), std::max(px(between(1100, 1600)), board_side + px(200))),
                             std::min(desk.height(), std::max(px(between(800, 1100)), board_side + px(300))));
    const QRect browser = maximised ? desk
                                    : QRect(QPoint(between(desk.x() + px(110), std::max(desk.x() + px(110),
                                                                                   desk.right() - browser_size.width())),
                                                   between(desk.y(), std::max(desk.y(), desk.bottom() - browser_size.height()))),
                                            browser_size);
    const QColor chrome = dark_browser ? QColor(53, 54, 58) : QColor(222, 225, 230);
    const QColor tab = dark_browser ? QColor(32, 33, 36) : QColor(255, 255, 255);
    const QColor chrome_text = dark_browser ? QColor(232, 234, 237) : QColor(32, 33, 36);
    p.fillRect(browser, chrome);
    // The tabs.
    font(12);
    const QStringList tabs{"Mail (3)", "Daily Sudoku #412 — Hard", "Weather: 12°C", "News", "Recipes — 30 minute"};
    const int current = 1;
    for (int k = 0; k < int(tabs.size()); ++k) {
        const QRect t(browser.x() + px(8) + k * px(210), browser.y() + px(6), px(204), px(34));
        if (t.right() > browser.right() - px(100))
            break;
        if (k == current)
            p.fillRect(t, tab);
        p.setPen(chrome_text);
        p.fillRect(QRect(t.x() + px(10), t.y() + px(10), px(14), px(14)), QColor::fromHsv(k * 70, 160, 200));
        p.drawText(t.adjusted(px(32), 0, -px(8), 0), Qt::AlignVCenter, tabs.at(k));
    }
    // The tool bar: back, forward, reload, the address, the menu.
    const QRect tools(browser.x(), browser.y() + px(40), browser.width(), px(44));
    p.fillRect(tools, tab);
    font(16);
    p.setPen(chrome_text);
    for (int b = 0; b < 3; ++b)
        p.drawText(QRect(tools.x() + px(8) + b * px(36), tools.y(), px(36), tools.height()), Qt::AlignCenter,
                   QStringLiteral("←→⟳").mid(b, 1));
    const QRect address(tools.x() + px(130), tools.y() + px(7), tools.width() - px(220), px(30));
    p.fillRect(address, dark_browser ? QColor(40, 41, 44) : QColor(241, 243, 244));
    font(13);
    p.drawText(address.adjusted(px(14), 0, 0, 0), Qt::AlignVCenter,
               QStringLiteral("https://puzzles.example.org/sudoku/daily/2026-12-18?level=3"));
    p.drawText(QRect(tools.right() - px(80), tools.y(), px(70), tools.height()), Qt::AlignCenter, QStringLiteral("☆ ⋮"));
    // The bookmarks.
    const QRect marks(browser.x(), tools.bottom() + 1, browser.width(), px(28));
    p.fillRect(marks, tab);
    font(11);
    p.drawText(marks.adjusted(px(12), 0, 0, 0), Qt::AlignVCenter,
               QStringLiteral("Bank    Maps    Calendar    Videos    Wiki    Shop    Translate"));
    // The page.
    const QRect page(browser.x(), marks.bottom() + 1, browser.width(), browser.bottom() - marks.bottom());
    const bool dark_page = dark_browser && chance(0.5);
    const QColor page_colour = dark_page ? QColor(24, 26, 30) : QColor::fromHsv(between(0, 359), between(0, 20), between(245, 255));
    const QColor page_text = dark_page ? QColor(220, 220, 220) : QColor(30, 30, 30);
    p.fillRect(page, page_colour);
    const QRect heading(page.x(), page.y(), page.width(), px(56));
    p.fillRect(heading, QColor::fromHsv(between(0, 359), between(100, 200), between(90, 180)));
    font(22, true);
    p.setPen(Qt::white);
    p.drawText(heading.adjusted(px(24), 0, 0, 0), Qt::AlignVCenter, QStringLiteral("Puzzles Daily"));
    font(14);
    p.drawText(heading.adjusted(0, 0, -px(24), 0), Qt::AlignVCenter | Qt::AlignRight,
               QStringLiteral("Sudoku   Crosswords   Killer   Archive   Sign in"));
    p.setPen(page_text);
    font(18, true);
    const int margin = px(between(24, 80));
    p.drawText(page.x() + margin, heading.bottom() + px(40), QStringLiteral("Daily Sudoku 2026-12-18   Level 3   Time 03:21"));
    // The board, then text beside or below it.
    const int top = heading.bottom() + px(60);
    const QRect board_rect(page.x() + margin, top, board_side, board_side);
    p.drawImage(board_rect, board.scaled(board_side, board_side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    font(14);
    const int text_x = board_rect.right() + px(40);
    for (int line = 0; line < 30; ++line) {
        const int y = top + px(22) * (line + 1);
        if (y > std::min(page.bottom() - px(10), board_rect.bottom()))
            break;
        if (text_x < page.right() - px(300))
            p.drawText(text_x, y, QStringLiteral("Fill the grid so that every row, column and box holds 1 to 9. %1")
                                      .arg(line % 3 ? QString() : QStringLiteral("Solved by 4,21%1 players.").arg(line)));
    }
    font(13);
    for (int line = 0; line < 6; ++line) {
        const int y = board_rect.bottom() + px(30) + line * px(20);
        if (y > page.bottom() - px(10))
            break;
        p.drawText(page.x() + margin, y, QStringLiteral("Yesterday's puzzle #41%1: 2 hints, 7 minutes 12 seconds").arg(line));
    }

    // The task bar, over everything.
    const QRect task_bar(0, bar_on_top ? 0 : size.height() - bar, size.width(), bar);
    const bool light_bar = chance(0.5);
    p.fillRect(task_bar, light_bar ? QColor(238, 238, 240) : QColor(32, 32, 36));
    for (int k = 0; k < 9; ++k)
        p.fillRect(QRect(px(12) + k * px(48), task_bar.y() + px(6), bar - px(12), bar - px(12)),
                   QColor::fromHsv(k * 40, 140, 210));
    font(13);
    p.setPen(light_bar ? QColor(30, 30, 30) : Qt::white);
    p.drawText(task_bar.adjusted(0, 0, -px(16), 0), Qt::AlignVCenter | Qt::AlignRight,
               QStringLiteral("ENG   🔊   12:34   2026-12-18"));
    p.end();
    if (board_at)
        *board_at = board_rect;
    return screen;
}

}  // namespace quendle
