// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture_view.h"

#include <opencv2/imgproc.hpp>

namespace quendle::vision {

// Wraps the caller's pixels in a matrix header without copying them, and cuts a part out of that
// header as grey. What comes back may still point into the caller's picture, so it is good only
// while those pixels live.
cv::Mat view_of(const ImageView &image)
{
    const int type = image.format == PixelFormat::Gray8    ? CV_8UC1
                     : image.format == PixelFormat::Rgb888 ? CV_8UC3
                                                           : CV_8UC4;
    return cv::Mat(image.height, image.width, type, const_cast<unsigned char *>(image.pixels),
                   std::size_t(image.bytes_per_line));
}

cv::Mat grey_part_of(const ImageView &image, const cv::Rect &part)
{
    const cv::Mat view = view_of(image)(part);
    cv::Mat grey;
    switch (image.format) {
    case PixelFormat::Gray8:
        return view;
    case PixelFormat::Rgb888:
        cv::cvtColor(view, grey, cv::COLOR_RGB2GRAY);
        break;
    case PixelFormat::Rgba8888:
        cv::cvtColor(view, grey, cv::COLOR_RGBA2GRAY);
        break;
    case PixelFormat::Bgrx8888:
        // The byte that is not read sits where BGRA keeps its alpha, which the conversion to grey
        // ignores.
        cv::cvtColor(view, grey, cv::COLOR_BGRA2GRAY);
        break;
    }
    return grey;
}

}  // namespace quendle::vision
