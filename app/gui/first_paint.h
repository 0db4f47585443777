// SPDX-License-Identifier: GPL-3.0-or-later
// Work that waits for the window's first picture: a photo named on the
// command line may take a second to read, and the window should not stand
// blank for it.
#pragma once

#include <functional>

class QWidget;

namespace quendle {

// Runs `then` once, as soon as the shown window has been painted for the
// first time (or after a short bound, for a window that is never exposed,
// as on a hidden workspace).
void after_first_paint(QWidget *window, std::function<void()> then);

}  // namespace quendle
