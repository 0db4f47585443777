// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture_view.h"

#include <opencv2/imgproc.hpp>

namespace quendle::vision {

// Turns a caller's picture into OpenCV matrices: a view of it in its own format, a grey copy of
// one part, or the whole in grey at half size. The view borrows the caller's pixels, so they must
// outlive it and it must not be written to. The grey part builds on that view, while the half-size
// picture reads the raw rows itself and owns its result.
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
    // The part must lie wholly inside the picture, or OpenCV throws.
    const cv::Mat view = view_of(image)(part);
    cv::Mat grey;
    switch (image.format) {
    case PixelFormat::Gray8:
        // Already grey, so nothing is copied: this result still shares the caller's pixels, unlike
        // the converted ones below.
        return view;
    case PixelFormat::Rgb888:
        cv::cvtColor(view, grey, cv::COLOR_RGB2GRAY);
        break;
    case PixelFormat::Rgba8888:
        cv::cvtColor(view, grey, cv::COLOR_RGBA2GRAY);
        break;
    case PixelFormat::Bgrx8888:
        cv::cvtColor(view, grey, cv::COLOR_BGRA2GRAY);
        break;
    }
    return grey;
}

namespace {

// A pixel's grey as cv::cvtColor makes it: weights and rounding alike.
inline int grey_of_pixel(int red, int green, int blue)
{
    // The weights add up to 32768, which the shift divides out, so white stays 255; adding 1 << 14
    // rounds to nearest.
    return (blue * 3735 + green * 19235 + red * 9798 + (1 << 14)) >> 15;
}

// The grey halves of rows 2y and 2y + 1 of a picture of `N` bytes a pixel,
// red at byte R, green at 1 and blue at 2 - R (one channel: grey).
template <int N, int R>
void grey_half_row(const uchar *top, const uchar *bottom, uchar *out, int width)
{
    const auto grey = [](const uchar *p) { return N == 1 ? int(p[0]) : grey_of_pixel(p[R], p[1], p[2 - R]); };
    for (int x = 0; x < width; ++x, top += 2 * N, bottom += 2 * N)
        out[x] = uchar((grey(top) + grey(top + N) + grey(bottom) + grey(bottom + N) + 2) >> 2);
}

}  // namespace

cv::Mat grey_half_of(const ImageView &image)
{
    // Halving rounds down, so an odd last row or column is dropped: 5 x 5 pixels give 2 x 2.
    cv::Mat half(image.height / 2, image.width / 2, CV_8U);
    for (int y = 0; y < half.rows; ++y) {
        const uchar *top = image.pixels + 2 * y * image.bytes_per_line;
        const uchar *bottom = top + image.bytes_per_line;
        uchar *out = half.ptr<uchar>(y);
        switch (image.format) {
        case PixelFormat::Gray8:
            grey_half_row<1, 0>(top, bottom, out, half.cols);
            break;
        case PixelFormat::Rgb888:
            grey_half_row<3, 0>(top, bottom, out, half.cols);
            break;
        case PixelFormat::Rgba8888:
            grey_half_row<4, 0>(top, bottom, out, half.cols);
            break;
        case PixelFormat::Bgrx8888:
            // Red is at byte 2 here, which puts blue at 2 - 2 = 0.
            grey_half_row<4, 2>(top, bottom, out, half.cols);
            break;
        }
    }
    return half;
}

}  // namespace quendle::vision
