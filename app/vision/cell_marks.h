// SPDX-License-Identifier: GPL-3.0-or-later
// The candidate marks in the empty cells of a grid a screen drew: small
// digits, most often each at its own place of a 3 x 3 layout (1 top left,
// 9 bottom right), sometimes in a row or in the cell's corners. They are
// read from the picture itself, at a size where a mark is as large as a
// digit is in the grid the numbers are read from.
#pragma once

#include "grid_outline.h"
#include "photo_reader.h"

namespace quendle::vision {

class DigitClassifier;

// Side of a cell in the grid straightened for its marks.
constexpr int MARKS_CELL_PX = 108;

// A mark less tall than this in the picture itself cannot be told apart
// from another (a thumbnail's): its cell is left to the user.
constexpr int SMALLEST_MARK_PX = 5;

struct MarksGrid {
    cv::Mat grid;
    bool flat = false;  // flat colour, as a screen draws it, not a photo's grain
};

// The grid inside the corners (top left, top right, bottom right, bottom
// left as its digits stand upright, in the picture's own pixels),
// straightened at MARKS_CELL_PX a cell, dark ink on white: each cell
// against its own shade.
MarksGrid marks_grid(const ImageView &image, const Corners &corners);

// The marks of each cell the reading left empty, from the grid straightened
// for them, whose cells were `picture_cell_px` wide in the picture. Where
// the marks stand at the places of a 3 x 3 layout, the place says which
// digit each is and the network only confirms it; elsewhere the network
// says. A cell whose marks the reader is not sure of has its marks'
// confidence under SURE. With `placed_only` (a photo's grid, whose grain
// and smudges make pieces of ink of every size), marks are read only where
// they stand at their places of a 3 x 3 layout.
void read_marks(const cv::Mat &grid, double picture_cell_px, bool placed_only, const DigitClassifier &classifier,
                GridReading &reading);

}  // namespace quendle::vision
