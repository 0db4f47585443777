// SPDX-License-Identifier: GPL-3.0-or-later
// Commands and handlers stop at their first error: the error is written to
// standard error and the window carries on with the next event. Qt does not
// let exceptions cross its event loop, so each command runs inside guarded(),
// and GuardedApplication::notify is the last net for anything else.
#pragma once

#include <QApplication>

#include <exception>
#include <string_view>

namespace quendle {

void report_error(std::string_view where, std::string_view what);

template<typename F>
void guarded(std::string_view where, F &&command) noexcept
{
    try {
        command();
    } catch (const std::exception &e) {
        report_error(where, e.what());
    } catch (...) {
        report_error(where, "unknown error");
    }
}

class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override;
};

}  // namespace quendle
