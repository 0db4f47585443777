// SPDX-License-Identifier: GPL-3.0-or-later
// Where the puzzle's grid is in a picture: its four corners, and the grid
// straightened into a square of 9 x 9 cells.
#pragma once

#include <opencv2/core.hpp>

#include <array>
#include <vector>

namespace quendle::vision {

using Corners = std::array<cv::Point2f, 4>;  // top left, top right, bottom right, bottom left

// Side of a cell in the straightened grid, in pixels.
constexpr int CELL_PX = 40;
constexpr int GRID_PX = 9 * CELL_PX;

// Cells narrower than this, in pixels of the picture as it is read, hold
// digits too small to tell apart: no grid of smaller cells is looked for.
constexpr int SMALLEST_CELL_PX = 10;

// How a grid's lines are told from the paper: darker than their
// neighbourhood's mean; or darker than the paper itself, which heavy ink
// close by does not darken (a puzzle filled in by hand, whose pen strokes
// would hide a faint line's every stretch near them).
enum class LinesAgainst { Neighbourhood, Paper };

// The four-cornered outlines in a grey picture that may be a grid, the
// largest first and no more than eight. Ink is dark on light.
std::vector<Corners> grid_outlines(const cv::Mat &gray, LinesAgainst against = LinesAgainst::Neighbourhood);

// The grid inside the corners, straightened to GRID_PX square.
cv::Mat straighten(const cv::Mat &gray, const Corners &corners);

// Whether a straightened grid has the lines of 9 x 9 cells: a line at every
// ninth of its side, and not a grid of 4 x 4 or 16 x 16 cells.
bool has_nine_by_nine_lines(const cv::Mat &straight);

}  // namespace quendle::vision
