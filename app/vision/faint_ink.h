// SPDX-License-Identifier: GPL-3.0-or-later
// Ink a few shades off its cell (an app's light blue marks on a box of
// alternating shade, barely apart from it in grey), stretched until it
// stands out as a mark's core does.
#pragma once

#include <opencv2/core.hpp>

namespace quendle::vision {

// The levels of a cell of a screen's grid in grey (`grey_cell`, square),
// ink dark on white: each pixel by how far it stands from the cell's shade,
// stretched so that the faint ink the cell holds, away from its edges,
// reaches full contrast. False where nothing in it stands out from the
// cell's shade by more than a JPEG's or a grain's noise.
bool faint_ink_stretched(const cv::Mat &grey_cell, cv::Mat &level);

}  // namespace quendle::vision
