// SPDX-License-Identifier: GPL-3.0-or-later
// The board at any size. Its geometry is kept in board units (a cell is
// CELL_SIZE = 72 of them); on the screen a cell is a whole number of pixels,
// a multiple of 3, so that cells and their nine slots fall on whole pixels.
// At 72 pixels a cell, a unit is a pixel and the board is drawn as it
// always was.
#pragma once

#include "board_geometry.h"

#include <algorithm>

namespace quendle {

constexpr int MIN_CELL_PIXELS = 36;
constexpr int BOARD_MARGIN = 30;  // pixels around the board, at every size

// The cell size of the largest board that fits in width x height pixels.
constexpr int cell_pixels_to_fit(int width, int height)
{
    const int cell = std::min(width, height) / SIZE / 3 * 3;
    return std::max(cell, MIN_CELL_PIXELS);
}

struct BoardScale {
    int cell = CELL_SIZE;  // pixels a cell

    constexpr int board_pixels() const { return cell * SIZE; }

    // A position in board units, in pixels. Cells and slots land on whole
    // pixels; a slot's centre may fall between two.
    constexpr double pixels(int units) const { return double(units) * cell / CELL_SIZE; }
    // A position that lands on a whole pixel (a cell's or a slot's edge).
    constexpr int whole_pixels(int units) const { return floor_div(units * cell, CELL_SIZE); }

    // The board unit under a pixel, floored: a pixel on the edge between two
    // slots (or cells) goes to the one whose drawn square holds it.
    constexpr int units(int pixel) const { return floor_div(pixel * CELL_SIZE, cell); }

    // A width in board units as whole pixels, rounded, never below one.
    constexpr int width(int units) const { return std::max(1, (units * cell + CELL_SIZE / 2) / CELL_SIZE); }

    // A font size in points, scaled with the cell.
    constexpr double points(int points) const { return double(points) * cell / CELL_SIZE; }

    friend constexpr bool operator==(const BoardScale &, const BoardScale &) = default;
};

}  // namespace quendle
