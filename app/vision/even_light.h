// SPDX-License-Identifier: GPL-3.0-or-later
// A photo's light made even over its straightened grid: a shadow across the
// page (a hand's, a phone's, the fold of the paper) leaves its digits as
// dark against the paper round them as in the light, and makes no ink of
// its own edge.
#pragma once

#include <opencv2/core.hpp>

namespace quendle::vision {

// Each pixel of a straightened grid's grey as a share of the paper's level
// round it, 255 for the paper itself.
cv::Mat evened_light(const cv::Mat &straight);

}  // namespace quendle::vision
