// SPDX-License-Identifier: GPL-3.0-or-later
// Where things are on the board, in pixels from its top-left corner.
// Every division here floors, so a position left of or above the board
// lands in column or row -1, never in 0.
#pragma once

#include "sheet/sheet.h"

#include <optional>

namespace quendle {

constexpr int CELL_SIZE = 72;
constexpr int BOARD_PIXELS = SIZE * CELL_SIZE;  // 648
constexpr int SLOT_SIZE = CELL_SIZE / 3;        // 24: a cell holds 3 x 3 mark slots
constexpr int SLOT_CENTRE = 12;                 // from a slot's corner to its centre

constexpr int floor_div(int a, int b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

constexpr int floor_mod(int a, int b)
{
    return a - floor_div(a, b) * b;
}

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point &, const Point &) = default;
};

struct Cell {
    int row = 0;
    int col = 0;
    friend bool operator==(const Cell &, const Cell &) = default;
};

// The cell under a pixel, or nothing when the pixel is off the board.
constexpr std::optional<Cell> cell_at(int x, int y)
{
    const Cell cell{floor_div(y, CELL_SIZE), floor_div(x, CELL_SIZE)};
    if (cell.row < 0 || cell.row >= SIZE || cell.col < 0 || cell.col >= SIZE)
        return std::nullopt;
    return cell;
}

// The mark slot (1 to 9, row by row) under a pixel of the board.
constexpr int hit_candidate(int x, int y)
{
    return floor_div(floor_mod(y, CELL_SIZE), SLOT_SIZE) * 3
           + floor_div(floor_mod(x, CELL_SIZE), SLOT_SIZE) + 1;
}

constexpr Point cell_corner(int r, int c)
{
    return {c * CELL_SIZE, r * CELL_SIZE};
}

constexpr Point cell_centre(int r, int c)
{
    const Point p = cell_corner(r, c);
    return {p.x + CELL_SIZE / 2, p.y + CELL_SIZE / 2};
}

// Mark n is drawn in the middle of slot n, exactly where a click sets it.
constexpr Point slot_centre(int r, int c, int n)
{
    const Point p = cell_corner(r, c);
    return {p.x + (n - 1) % 3 * SLOT_SIZE + SLOT_CENTRE, p.y + (n - 1) / 3 * SLOT_SIZE + SLOT_CENTRE};
}

}  // namespace quendle
