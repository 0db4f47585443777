// SPDX-License-Identifier: GPL-3.0-or-later
// The size the window opens at: its natural size when that fits the
// screen's free area, else the largest size that does, with the board
// scaled down to match.
#pragma once

#include <QSize>

class QMainWindow;

namespace quendle {

void open_to_fit_screen(QMainWindow *root);

// The window's size with the board at cells of `cell` pixels: everything
// but the board and its margins keeps its natural size.
QSize window_size_for_cell(const QMainWindow *root, int cell);

}  // namespace quendle
