// SPDX-License-Identifier: GPL-3.0-or-later
#include "board_view/board_frame.h"

#include "board/board_scale.h"
#include "board_view/board_view.h"

namespace quendle {

namespace {

QSize with_margins(int cell)
{
    const int side = cell * SIZE + 2 * BOARD_MARGIN;
    return QSize(side, side);
}

}  // namespace

BoardFrame::BoardFrame(BoardView *board, QWidget *parent)
    : QWidget(parent)
    , board_(board)
{
    board_->setParent(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize BoardFrame::sizeHint() const
{
    return with_margins(CELL_SIZE);
}

QSize BoardFrame::minimumSizeHint() const
{
    return with_margins(MIN_CELL_PIXELS);
}

// Every step of a resize lays the board out anew; the board repaints in
// full at its new size.
void BoardFrame::resizeEvent(QResizeEvent *)
{
    const int cell = cell_pixels_to_fit(width() - 2 * BOARD_MARGIN, height() - 2 * BOARD_MARGIN);
    const int side = cell * SIZE;
    board_->setGeometry((width() - side) / 2, (height() - side) / 2, side, side);
}

}  // namespace quendle
