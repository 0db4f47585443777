// SPDX-License-Identifier: GPL-3.0-or-later
// A faded print, photographed or scanned: its ink a grey not far from its
// yellowed paper, its lines too faint against their neighbourhood for the
// grid's outline to be found. Stretched to the full range of grey, as a
// print that has not faded shows it, its outline is looked for again. A
// dim photo or one in a shadow, whose ink is as dark as ever, is not one.
#pragma once

#include <opencv2/core.hpp>

namespace quendle::vision {

// The picture's grey stretched so that its darkest and lightest hundredth
// become black and white; empty where the picture already spans nearly all
// of the range (nothing to gain) or its darkest ink is dark (no faded print).
cv::Mat stretched_contrast(const cv::Mat &grey);

}  // namespace quendle::vision
