// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen_fit.h"

#include "board_scale.h"

#include <QMainWindow>
#include <QScreen>

namespace quendle {

void open_to_fit_screen(QMainWindow *root)
{
    const QSize natural = root->sizeHint();
    // Until a window manager has framed the window its frame is unknown
    // (and there may be none): only what is known counts.
    const QSize frame = root->frameGeometry().size() - root->geometry().size();
    const QRect free = root->screen()->availableGeometry();
    if (natural.width() + frame.width() <= free.width() && natural.height() + frame.height() <= free.height()) {
        // Explicitly: a window that may shrink would otherwise open smaller.
        root->resize(natural);
        return;
    }
    // Everything but the board and its margins keeps its size.
    const int board_at_rest = CELL_SIZE * SIZE + 2 * BOARD_MARGIN;
    const int chrome = natural.height() - board_at_rest;
    const int cell = cell_pixels_to_fit(free.width() - frame.width() - 2 * BOARD_MARGIN,
                                        free.height() - frame.height() - chrome - 2 * BOARD_MARGIN);
    const int board = cell * SIZE + 2 * BOARD_MARGIN;
    root->resize(std::max(board, root->minimumSizeHint().width()), chrome + board);
}

}  // namespace quendle
