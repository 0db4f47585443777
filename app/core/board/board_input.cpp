// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/board_input.h"

#include "board/board_geometry.h"

namespace quendle {

// Turns a pixel into a cell and a mark slot, changes the sheet there and returns the refresh owed.
Refresh press_at(Sheet &sheet, int x, int y)
{
    const auto cell = cell_at(x, y);
    if (!cell)
        return Refresh::None;
    if (sheet.board[cell->row][cell->col] != 0) {
        sheet.erase(cell->row, cell->col);
        return Refresh::FinishMove;
    }
    // Pixel (100, 30) lies in row 0, column 1, 28 across and 30 down: slot 1 * 3 + 1 + 1 = 5.
    sheet.toggle_mark(cell->row, cell->col, hit_candidate(x, y));
    return Refresh::Redraw;
}

Refresh double_press_at(Sheet &sheet, int x, int y)
{
    const auto cell = cell_at(x, y);
    if (!cell || sheet.board[cell->row][cell->col] != 0)
        return Refresh::None;
    sheet.commit(cell->row, cell->col, hit_candidate(x, y));
    return Refresh::FinishMove;
}

}  // namespace quendle
