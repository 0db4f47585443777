// SPDX-License-Identifier: GPL-3.0-or-later
// The board at any size. Its geometry is kept in board units (a cell is
// CELL_SIZE = 72 of them); on the screen a cell is a whole number of pixels,
// a multiple of 3, so that cells and their nine slots fall on whole pixels.
// At 72 pixels a cell, a unit is a pixel and the board is drawn as it
// always was.
#pragma once

#include "board/board_geometry.h"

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

// A rectangle of whole pixels, from (x0, y0) up to but not including (x1, y1).
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    friend constexpr bool operator==(const PixelRect &, const PixelRect &) = default;
};

// The pixels a grid line of the board covers at this scale, kept on the
// board: the pixels a screen fills for a line of that width (the line's
// coordinate and w / 2 before it, w in all), so that every device, screen
// or paper or vector file, draws the same rows and columns.
constexpr PixelRect line_pixels(int x0, int y0, int x1, int y1, int width_units, const BoardScale &scale)
{
    const int w = scale.width(width_units);
    const int board = scale.board_pixels();
    const int ax = scale.whole_pixels(x0), ay = scale.whole_pixels(y0);
    const int bx = scale.whole_pixels(x1), by = scale.whole_pixels(y1);
    PixelRect r = ay == by ? PixelRect{std::min(ax, bx), ay - w / 2, std::max(ax, bx), ay - w / 2 + w}
                           : PixelRect{ax - w / 2, std::min(ay, by), ax - w / 2 + w, std::max(ay, by)};
    r.x0 = std::clamp(r.x0, 0, board);
    r.x1 = std::clamp(r.x1, 0, board);
    r.y0 = std::clamp(r.y0, 0, board);
    r.y1 = std::clamp(r.y1, 0, board);
    return r;
}

// Where the board goes on a page (or any area) of width x height pixels:
// the largest board that fits, its cells a multiple of 3 pixels, centred.
struct BoardOnPage {
    BoardScale scale;
    int x = 0;
    int y = 0;
};

constexpr BoardOnPage board_on_page(int width, int height)
{
    const int cell = std::max(3, std::min(width, height) / SIZE / 3 * 3);
    const BoardScale scale{cell};
    return {scale, (width - scale.board_pixels()) / 2, (height - scale.board_pixels()) / 2};
}

}  // namespace quendle
