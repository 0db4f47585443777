// SPDX-License-Identifier: GPL-3.0-or-later
#include "error_boundary.h"

#include <cstdio>

namespace quendle {

// Errors become one flushed line on standard error, and event delivery runs inside guarded().
void report_error(std::string_view where, std::string_view what)
{
    // Explicit lengths are needed because a string_view may lack a terminating null.
    std::fprintf(stderr, "quendle: %.*s: %.*s\n", int(where.size()), where.data(),
                 int(what.size()), what.data());
    std::fflush(stderr);
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    // Stays false if the handler throws.
    bool handled = false;
    guarded(receiver ? receiver->metaObject()->className() : "event",
            [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

}  // namespace quendle
