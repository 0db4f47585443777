// SPDX-License-Identifier: GPL-3.0-or-later
// The board surface: paints the picture it was last given and reports
// left-button presses in board pixels. It holds no sheet state of its own.
// Reached with Tab (never by a click), it shows a cell cursor and forwards
// the keys that act on the board. It is drawn at the size it is given (a
// whole number of cells, each a multiple of 3 pixels); presses are reported
// in board units, whatever that size.
#pragma once

#include "board/board_geometry.h"
#include "board/board_keys.h"
#include "board_view/board_painter.h"
#include "board/board_picture.h"
#include "board/board_scale.h"
#include "board/doubtful_cells.h"

#include <QWidget>

#include <optional>

namespace quendle {

enum class LinkKey { Start, Strong, Weak };

class BoardView : public QWidget {
    Q_OBJECT
public:
    explicit BoardView(QWidget *parent = nullptr);

    void show_picture(Picture picture);
    const Picture &picture() const { return picture_; }

    const BoardScale &scale() const { return scale_; }
    QSize sizeHint() const override;

    // The sheet whose picture this is, for the screen reader's view of it.
    void describe(const Sheet *sheet) { described_ = sheet; }
    const Sheet *described_sheet() const { return described_; }

    // The cells a picture's reading left to check, marked until the next
    // picture; shown on the screen and to its reader, nowhere else.
    void set_doubtful(const DoubtfulCells &doubtful) { doubtful_ = doubtful; }
    const DoubtfulCells &doubtful() const { return doubtful_; }

    Cell cursor() const { return cursor_; }
    void set_cursor(Cell cell);

    // The cell under a widget position, and a cell's rectangle.
    std::optional<Cell> cell_under(QPoint at) const;
    QRect cell_rect(Cell cell) const;

signals:
    // Where a press fell, in board units (a cell is CELL_SIZE of them).
    void pressed(int x, int y);
    void double_pressed(int x, int y);
    void key_pressed(quendle::BoardKey key);
    // The colours' menu for a cell: from a right click, with the mark slot
    // under the pointer; from the keyboard (the Menu key, Shift+F10), for
    // the cursor's cell. `at` is where the menu opens, on the screen.
    void colour_menu_wanted(quendle::Cell cell, int slot, QPoint at, bool from_keyboard);
    // A drag with Shift (a strong link) or Ctrl (a weak one) from one mark
    // slot to another, in board units. A press with either let go where
    // it began is a plain press, reported on its release.
    void link_dragged(int x0, int y0, int x1, int y1, bool strong);
    // A link's keys on the cursor's cell: L, then a digit, starts a link
    // at that mark; = (strong) or - (weak), then a digit, ends it there.
    void link_key(quendle::LinkKey key, int digit);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool handle_link_key(const QKeyEvent *event);
    Picture picture_;
    BoardScale scale_;
    const Sheet *described_ = nullptr;
    DoubtfulCells doubtful_;
    Cell cursor_ = CURSOR_START;
    BoardPainter painter_;
    // Where a press with Shift or Ctrl fell, in board units, and which.
    std::optional<QPoint> link_drag_from_;
    bool link_drag_strong_ = false;
    // The link key pressed, waiting for its digit.
    std::optional<LinkKey> link_key_;
};

}  // namespace quendle
