// SPDX-License-Identifier: GPL-3.0-or-later
#include "faint_ink.h"

#include "screen_grid.h"

#include <algorithm>
#include <cstdlib>

namespace quendle::vision {

bool faint_ink_stretched(const cv::Mat &grey_cell, cv::Mat &level)
{
    // Ink standing out less than this is noise; more than a mark's core
    // step, it is read without stretching.
    constexpr int LEAST_STEP = 22;
    // Of the inside, the share of pixels the faint ink's strongest step is
    // taken at (a few pixels of a mark's stroke, not one noisy pixel).
    constexpr double STRONGEST_SHARE = 0.004;
    const int c = std::min(grey_cell.cols, grey_cell.rows);
    const int in = std::max(2, c / 10);
    if (c - 2 * in < 4)
        return false;
    int counts[256] = {};
    for (int y = in; y < c - in; ++y)
        for (const uchar *p = grey_cell.ptr<uchar>(y) + in, *end = grey_cell.ptr<uchar>(y) + c - in; p < end; ++p)
            ++counts[*p];
    const int inside = (c - 2 * in) * (c - 2 * in);
    const int shade = median_shade(counts, inside);
    int steps[256] = {};
    for (int v = 0; v < 256; ++v)
        steps[std::abs(v - shade)] += counts[v];
    int strongest = 255, above = 0;
    for (; strongest > 0; --strongest) {
        above += steps[strongest];
        if (above >= std::max(3, int(STRONGEST_SHARE * inside)))
            break;
    }
    if (strongest < LEAST_STEP)
        return false;
    // Noise under a third of the strongest step, the rest stretched.
    const int noise = strongest / 3;
    const int gain = std::max(1, 255 / std::max(1, strongest - noise));
    cv::Mat table(1, 256, CV_8U);
    for (int v = 0; v < 256; ++v)
        table.at<uchar>(v) = ink_of_step(std::abs(v - shade), noise, gain);
    cv::LUT(grey_cell, table, level);
    return true;
}

}  // namespace quendle::vision
