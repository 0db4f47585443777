// SPDX-License-Identifier: GPL-3.0-or-later
// The picture a reading came from, in a window of its own beside the main
// window: straightened to its grid as the reader saw it, with the cells
// still to check framed, so that it can be compared with the board cell by
// cell while the user works. Once the board is no longer the reading's
// (after a paste, a clear, a load, or the reading undone), its title says
// so; the next reading takes its place.
#pragma once

#include "reading_check.h"

#include <QWidget>

namespace quendle {

class ReadingWindow : public QWidget {
    Q_OBJECT
public:
    explicit ReadingWindow(QWidget *main_window);

    // The check the board now shows; one without a picture leaves the last
    // picture shown, as no longer the board's.
    void show_check(const ReadingCheck &check);
    bool matches_board() const { return matches_; }
    // Opens the window beside the main window, or raises it.
    void open();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QRect picture_rect() const;

    QWidget *main_window_;
    ReadingCheck shown_;
    bool matches_ = false;
};

}  // namespace quendle
