// SPDX-License-Identifier: GPL-3.0-or-later
#include "first_paint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <memory>

namespace quendle {

namespace {

// A window is painted while its expose event is handled; work posted from
// the expose event runs once that painting is done.
class ExposeWatch : public QObject {
public:
    explicit ExposeWatch(std::function<void()> on_expose) : on_expose_(std::move(on_expose)) {}
    void set_on_expose(std::function<void()> on_expose) { on_expose_ = std::move(on_expose); }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && on_expose_)
            on_expose_();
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
    // Once it has fired, the watch goes: later exposes are no concern of it.
    auto *watch = new ExposeWatch(nullptr);
    watch->set_on_expose([handle, run, watch] {
        if (!handle->isExposed())
            return;
        run();
        watch->deleteLater();
    });
    watch->setParent(handle);
    handle->installEventFilter(watch);
    QTimer::singleShot(LONGEST_WAIT_MS, window, run);
}

}  // namespace quendle
