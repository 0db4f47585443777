// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen_fit.h"

#include "board/board_scale.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

namespace quendle {

QSize window_size_for_cell(const QMainWindow *root, int cell)
{
    const int chrome = root->sizeHint().height() - (CELL_SIZE * SIZE + 2 * BOARD_MARGIN);
    const int board = cell * SIZE + 2 * BOARD_MARGIN;
    return QSize(std::max(board, root->minimumSizeHint().width()), chrome + board);
}

namespace {

// A Wayland compositor tells a client nothing of its panels: the free area
// is the whole output. Leave room for the panels of the common desktops
// there (GNOME's top bar and weston's are 32 pixels, Plasma's 44 and more,
// a dock at the side much the same).
constexpr int UNTOLD_PANELS = 64;

QRect free_area(const QWidget *root)
{
    const QScreen *screen = root->screen();
    QRect free = screen->availableGeometry();
    if (QGuiApplication::platformName().startsWith("wayland") && free == screen->geometry())
        free.adjust(0, 0, -UNTOLD_PANELS, -UNTOLD_PANELS);
    return free;
}

// The largest size up to the natural one that fits the screen's free area
// with this frame around it.
QSize fitting_size(QMainWindow *root, QSize frame)
{
    const QSize natural = root->sizeHint();
    const QRect free = free_area(root);
    if (natural.width() + frame.width() <= free.width() && natural.height() + frame.height() <= free.height())
        return natural;
    // Everything but the board and its margins keeps its size.
    const int chrome = natural.height() - (CELL_SIZE * SIZE + 2 * BOARD_MARGIN);
    return window_size_for_cell(root, cell_pixels_to_fit(free.width() - frame.width() - 2 * BOARD_MARGIN,
                                                         free.height() - frame.height() - chrome - 2 * BOARD_MARGIN));
}

QSize frame_of(const QMainWindow *root)
{
    return root->frameGeometry().size() - root->geometry().size();
}

// Once a window manager has framed the window, its frame is known: if the
// window and its frame do not fit the screen then, the window shrinks to fit.
class FitOnceFramed : public QObject {
public:
    explicit FitOnceFramed(QMainWindow *root)
        : QObject(root), root_(root)
    {
        root->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Move && event->type() != QEvent::Resize)
            return false;
        // Known once it is not nothing: a frame may be a title bar alone.
        const QSize frame = frame_of(root_);
        if (frame.isNull())
            return false;
        root_->removeEventFilter(this);
        const QRect free = free_area(root_);
        if (root_->height() + frame.height() > free.height() || root_->width() + frame.width() > free.width())
            root_->resize(fitting_size(root_, frame));
        deleteLater();
        return false;
    }

private:
    QMainWindow *root_;
};

}  // namespace

void open_to_fit_screen(QMainWindow *root)
{
    // Until a window manager has framed the window its frame is unknown
    // (and there may be none): what is known counts now, the rest once known.
    // Resized explicitly: a window that may shrink would otherwise open at
    // two thirds of the screen.
    root->resize(fitting_size(root, frame_of(root)));
    new FitOnceFramed(root);
}

}  // namespace quendle
