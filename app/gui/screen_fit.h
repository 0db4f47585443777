// SPDX-License-Identifier: GPL-3.0-or-later
// The size the window opens at: its natural size when that fits the
// screen's free area, else the largest size that does, with the board
// scaled down to match.
#pragma once

class QMainWindow;

namespace quendle {

void open_to_fit_screen(QMainWindow *root);

}  // namespace quendle
