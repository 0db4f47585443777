// SPDX-License-Identifier: GPL-3.0-or-later
// The caller's picture as OpenCV sees it, without a copy, and parts of it
// in grey: the one place that knows each pixel format's layout.
#pragma once

#include "photo_reader.h"

#include <opencv2/core.hpp>

namespace quendle::vision {

// The picture's pixels in place, one channel or three or four a pixel.
cv::Mat view_of(const ImageView &image);

// A part of the picture in grey: the caller's own pixels when they are grey
// already, a copy otherwise.
cv::Mat grey_part_of(const ImageView &image, const cv::Rect &part);

// The whole picture in grey at half its width and height (each pixel the
// mean of two by two, an odd last row or column left out), made in one pass
// over the picture: just what its grey made smaller by cv::INTER_AREA would
// be, without the grey at full size (a large picture's grey is many
// megabytes of fresh memory, slow to come by).
cv::Mat grey_half_of(const ImageView &image);

}  // namespace quendle::vision
