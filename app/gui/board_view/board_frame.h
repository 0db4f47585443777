// SPDX-License-Identifier: GPL-3.0-or-later
// The space below the number bar, holding the board: the board takes the
// largest size that fits with its margins (cells a multiple of 3 pixels,
// never below 36), square and centred. At the window's natural size that
// is the board at 72 pixels a cell.
#pragma once

#include <QWidget>

namespace quendle {

class BoardView;

class BoardFrame : public QWidget {
public:
    explicit BoardFrame(BoardView *board, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    BoardView *board_;
};

}  // namespace quendle
