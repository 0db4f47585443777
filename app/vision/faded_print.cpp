// SPDX-License-Identifier: GPL-3.0-or-later
#include "faded_print.h"

namespace quendle::vision {

cv::Mat stretched_contrast(const cv::Mat &grey)
{
    // A photo's grain and a few specks of glare or deep ink at either end
    // are passed over: a hundredth of its pixels.
    constexpr double PASSED_OVER = 0.01;
    // A range at least this wide is a print's that has not faded; and a
    // print whose darkest ink is darker than this has not faded either (a
    // dim photo, or one in a shadow, whose ink is as dark as ever: of the
    // shared photos whose grid is found only so, the faded ones' darkest
    // hundredth is 97 or lighter, the shadowed ones' 46 or darker).
    constexpr int FULL_RANGE = 200, FADED_INK = 72;
    int counts[256] = {};
    int total = 0;
    for (int y = 0; y < grey.rows; y += 2)
        for (const unsigned char *p = grey.ptr<unsigned char>(y), *end = p + grey.cols; p < end; p += 2, ++total)
            counts[*p]++;
    int darkest = 0, lightest = 255;
    for (int seen = 0; darkest < 255 && (seen += counts[darkest]) < total * PASSED_OVER; ++darkest) {
    }
    for (int seen = 0; lightest > 0 && (seen += counts[lightest]) < total * PASSED_OVER; --lightest) {
    }
    if (lightest - darkest >= FULL_RANGE || lightest <= darkest || darkest < FADED_INK)
        return {};
    cv::Mat stretched;
    const double scale = 255.0 / (lightest - darkest);
    grey.convertTo(stretched, CV_8U, scale, -darkest * scale);
    return stretched;
}

}  // namespace quendle::vision
