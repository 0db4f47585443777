// SPDX-License-Identifier: GPL-3.0-or-later
// The longest part of building the window is Qt's list of every font on
// the system, which the first text to be measured waits for (the number
// bar's captions). The list is made on a thread of its own while the menu
// bar and the style are set up, so that the captions find it ready. (Qt's
// font database may be used from any thread; the fonts themselves are
// still loaded where they are used, so memory stays as it was.)
#pragma once

#include <memory>

class QThread;

namespace quendle {

class FontsAhead {
public:
    // Starts the list; the application must exist.
    FontsAhead();
    // Waits for it to be made.
    ~FontsAhead();
    FontsAhead(const FontsAhead &) = delete;
    FontsAhead &operator=(const FontsAhead &) = delete;

private:
    std::unique_ptr<QThread> thread_;
};

}  // namespace quendle
