// SPDX-License-Identifier: GPL-3.0-or-later
#include "even_light.h"

#include "grid_outline.h"

#include <opencv2/imgproc.hpp>

namespace quendle::vision {

cv::Mat evened_light(const cv::Mat &straight)
{
    // The paper: every stroke narrower than half a cell closed over (lines,
    // print and pen; a blurred bold digit's crossing, which a quarter cell
    // left standing, taken for paper and whitened, turned 8s into 6s). A
    // closing keeps a shadow's edge where it is, sharp or soft, where a blur
    // would spread it into a band of ink along it.
    const int across = CELL_PX / 2 + 1;
    cv::Mat paper;
    cv::morphologyEx(straight, paper, cv::MORPH_CLOSE, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(across, across)),
                     cv::Point(-1, -1), 1, cv::BORDER_REPLICATE);
    cv::Mat evened;
    cv::divide(straight, paper, evened, 255.0);
    return evened;
}

}  // namespace quendle::vision
