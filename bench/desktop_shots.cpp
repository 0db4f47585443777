// SPDX-License-Identifier: GPL-3.0-or-later
// Whole desktops' screenshots with a puzzle's page in a browser window
// (tools/desktop_shot.h), for bench/large_pictures.sh: VARIANTS of them,
// WIDTH x HEIGHT, the board's picture BOARD drawn BOARD_SIDE pixels a side,
// saved as PNG to OUT-0.png, OUT-1.png, ...
//   desktop_shots BOARD OUT WIDTH HEIGHT BOARD_SIDE [VARIANTS] [FIRST]
#include "desktop_shot.h"

#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <string>

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    if (argc < 6) {
        std::fprintf(stderr, "usage: desktop_shots BOARD OUT WIDTH HEIGHT BOARD_SIDE [VARIANTS] [FIRST]\n");
        return 2;
    }
    const QImage board(QString::fromLocal8Bit(argv[1]));
    if (board.isNull()) {
        std::fprintf(stderr, "desktop_shots: %s: not a picture\n", argv[1]);
        return 1;
    }
    const QSize size(std::stoi(argv[3]), std::stoi(argv[4]));
    const int side = std::stoi(argv[5]), variants = argc > 6 ? std::stoi(argv[6]) : 1;
    const int first = argc > 7 ? std::stoi(argv[7]) : 0;
    for (int v = first; v < first + variants; ++v)
        if (!quendle::desktop_shot(board, size, side, quint32(v)).save(QStringLiteral("%1-%2.png").arg(argv[2]).arg(v))) {
            std::fprintf(stderr, "desktop_shots: cannot write %s-%d.png\n", argv[2], v);
            return 1;
        }
    return 0;
}
