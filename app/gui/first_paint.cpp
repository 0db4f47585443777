// SPDX-License-Identifier: GPL-3.0-or-later
#include "first_paint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <utility>

namespace quendle {

namespace {

// A window is painted while its expose event is handled; work posted from
// the expose event runs once that painting is done. Once it has fired, the
// watch goes: later exposes are no concern of it.
class ExposeWatch : public QObject {
public:
    ExposeWatch(QWindow *window, std::function<void()> on_expose) : QObject(window), on_expose_(std::move(on_expose))
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && on_expose_ && static_cast<QWindow *>(watched)->isExposed()) {
            std::exchange(on_expose_, nullptr)();
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> on_expose_;
};

constexpr int LONGEST_WAIT_MS = 2000;

}  // namespace

void after_first_paint(QWidget *window, std::function<void()> then)
{
    auto once = std::make_shared<std::function<void()>>(std::move(then));
    auto run = [window, once] {
        QTimer::singleShot(0, window, [once] {
            if (*once)
                std::exchange(*once, nullptr)();
        });
    };
    QWindow *handle = window->windowHandle();
    if (!handle || handle->isExposed()) {
        run();
        return;
    }
    new ExposeWatch(handle, run);
    QTimer::singleShot(LONGEST_WAIT_MS, window, run);
}

}  // namespace quendle
