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
    cv::Mat grid;  // each cell against its own shade: ink dark, paper white
    cv::Mat grey;  // the same grid in the picture's own grey
    bool drawn = false;  // found as a screen draws a grid
    bool flat = false;   // of flat colour, as a screen draws it, not of a photo's grain
};

// The grid inside the corners (top left, top right, bottom right, bottom
// left as its digits stand upright, in the picture's own pixels),
// straightened at MARKS_CELL_PX a cell, dark ink on white: each cell
// against its own shade; `drawn` when a screen drew it, `flat` when it is
// of flat colour.
MarksGrid marks_grid(const ImageView &image, const Corners &corners, bool drawn, bool flat);

// Whether the grid inside the corners is of flat colour, as a screen draws
// it, not of a photo's grain.
bool flat_grid(const ImageView &image, const Corners &corners);

// The marks of each cell the reading left empty, from the grid straightened
// for them, whose cells were `picture_cell_px` wide in the picture. Where
// the marks stand at the places of a 3 x 3 layout, the place says which
// digit each is and the network only confirms it; elsewhere the network
// says. A cell whose marks the reader is not sure of has its marks'
// confidence under SURE. A photo's marks (a grid neither drawn nor of
// flat colour: its grain and smudges make pieces of ink of every size,
// and printed puzzles carry no marks) are read only where they stand at
// their places.
void read_marks(const MarksGrid &grid, double picture_cell_px, const DigitClassifier &classifier,
                GridReading &reading);

}  // namespace quendle::vision
