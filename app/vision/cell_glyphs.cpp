// SPDX-License-Identifier: GPL-3.0-or-later
#include "cell_glyphs.h"

#include "grid_outline.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace quendle::vision {

namespace {

// A digit stands at least this share of the cell high; candidate marks,
// three to a row, stand well under it.
constexpr double DIGIT_HEIGHT = 0.35;
constexpr double MARK_HEIGHT = 0.27;

}  // namespace

cv::Mat glyph_of(const cv::Mat &ink, const cv::Rect &box)
{
    const cv::Mat part = ink(box);
    const int inner = GLYPH_PX - 8;
    const double scale = double(inner) / std::max(box.width, box.height);
    const int w = std::max(1, int(box.width * scale + 0.5)), h = std::max(1, int(box.height * scale + 0.5));
    cv::Mat scaled;
    cv::resize(part, scaled, cv::Size(w, h), 0, 0, cv::INTER_AREA);
    cv::Mat glyph = cv::Mat::zeros(GLYPH_PX, GLYPH_PX, CV_8U);
    scaled.copyTo(glyph(cv::Rect((GLYPH_PX - w) / 2, (GLYPH_PX - h) / 2, w, h)));
    return glyph;
}

std::array<CellGlyph, 81> cell_glyphs(const cv::Mat &straight)
{
    cv::Mat ink;
    cv::adaptiveThreshold(straight, ink, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY_INV, CELL_PX / 2 * 2 + 1, 9);
    std::array<CellGlyph, 81> glyphs;
    const int c = CELL_PX;
    // Inside the cell's lines, which may lean a little on a photo.
    const int margin = c / 8;
    for (int i = 0; i < 81; ++i) {
        const cv::Rect inside((i % 9) * c + margin, (i / 9) * c + margin, c - 2 * margin, c - 2 * margin);
        cv::Mat labels, stats, centroids;
        const cv::Mat cell = ink(inside);
        const int n = cv::connectedComponentsWithStats(cell, labels, stats, centroids, 8, CV_32S);
        cv::Rect digit;
        int digit_area = 0;
        double tallest_other = 0;
        for (int k = 1; k < n; ++k) {
            const int x = stats.at<int>(k, cv::CC_STAT_LEFT), y = stats.at<int>(k, cv::CC_STAT_TOP);
            const int w = stats.at<int>(k, cv::CC_STAT_WIDTH), h = stats.at<int>(k, cv::CC_STAT_HEIGHT);
            const int area = stats.at<int>(k, cv::CC_STAT_AREA);
            const double cx = x + w / 2.0, cy = y + h / 2.0;
            // A remnant of a line runs along an edge, thin and long.
            const bool along_edge = (w <= 4 && (x == 0 || x + w == cell.cols)) || (h <= 4 && (y == 0 || y + h == cell.rows))
                                    || w >= cell.cols - 1 || (h >= cell.rows - 1 && w <= 4);
            const bool central = cx > cell.cols * 0.2 && cx < cell.cols * 0.8 && cy > cell.rows * 0.2 && cy < cell.rows * 0.8;
            if (!along_edge && central && h >= DIGIT_HEIGHT * c && area > digit_area) {
                digit = cv::Rect(x, y, w, h);
                digit_area = area;
            } else if (!along_edge) {
                tallest_other = std::max(tallest_other, double(h) / c);
            }
        }
        if (digit_area == 0) {
            // Ink almost a digit's height leaves a doubt about an empty cell.
            glyphs[i].sureness = tallest_other > MARK_HEIGHT && tallest_other < DIGIT_HEIGHT ? 0.3f : 1.0f;
            continue;
        }
        // Parts of a broken stroke close by belong to the digit too.
        for (int k = 1; k < n; ++k) {
            const cv::Rect part(stats.at<int>(k, cv::CC_STAT_LEFT), stats.at<int>(k, cv::CC_STAT_TOP),
                                stats.at<int>(k, cv::CC_STAT_WIDTH), stats.at<int>(k, cv::CC_STAT_HEIGHT));
            const cv::Rect grown(digit.x - 2, digit.y - 2, digit.width + 4, digit.height + 4);
            if ((part & grown).area() > 0 && part.height < cell.rows - 1 && part.width < cell.cols - 1)
                digit |= part;
        }
        cv::Mat only = cv::Mat::zeros(cell.size(), CV_8U);
        for (int k = 1; k < n; ++k) {
            const cv::Rect part(stats.at<int>(k, cv::CC_STAT_LEFT), stats.at<int>(k, cv::CC_STAT_TOP),
                                stats.at<int>(k, cv::CC_STAT_WIDTH), stats.at<int>(k, cv::CC_STAT_HEIGHT));
            if ((part & digit) == part)
                only.setTo(255, labels == k);
        }
        glyphs[i].glyph = glyph_of(only, digit);
    }
    return glyphs;
}

}  // namespace quendle::vision
