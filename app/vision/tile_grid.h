// SPDX-License-Identifier: GPL-3.0-or-later
// A grid drawn as tiles rather than lines: an app's rounded tiles with the
// page between them (wider between its boxes than within), or cells whose
// boxes alternate in shade with barely a line between them. Its cells are
// found one by one, as the regions of even shade that the picture's edges
// enclose, nine rows and nine columns of squares of one size.
#pragma once

#include "grid_outline.h"

#include <optional>

namespace quendle::vision {

// The corners of the 9 x 9 arrangement of like squares in a grey picture
// that holds the most of them, or nothing where there is none.
std::optional<Corners> tile_grid(const cv::Mat &grey);

}  // namespace quendle::vision
