// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid_outline.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace quendle::vision {

namespace {

// Corners in reading order, whatever order the contour gave them in.
Corners ordered(const std::vector<cv::Point> &quad)
{
    Corners c;
    auto sum = [](const cv::Point &p) { return p.x + p.y; };
    auto diff = [](const cv::Point &p) { return p.x - p.y; };
    c[0] = *std::min_element(quad.begin(), quad.end(), [&](auto a, auto b) { return sum(a) < sum(b); });
    c[2] = *std::max_element(quad.begin(), quad.end(), [&](auto a, auto b) { return sum(a) < sum(b); });
    c[1] = *std::max_element(quad.begin(), quad.end(), [&](auto a, auto b) { return diff(a) < diff(b); });
    c[3] = *std::min_element(quad.begin(), quad.end(), [&](auto a, auto b) { return diff(a) < diff(b); });
    return c;
}

double side(const cv::Point2f &a, const cv::Point2f &b) { return std::hypot(a.x - b.x, a.y - b.y); }

// A grid seen at an angle is still roughly square, and its corners distinct.
bool plausible(const Corners &c, double min_side)
{
    const double top = side(c[0], c[1]), right = side(c[1], c[2]);
    const double bottom = side(c[2], c[3]), left = side(c[3], c[0]);
    const double shortest = std::min({top, right, bottom, left});
    const double longest = std::max({top, right, bottom, left});
    return shortest >= min_side && longest <= 2.5 * shortest;
}

}  // namespace

std::vector<Corners> grid_outlines(const cv::Mat &gray, LinesAgainst against)
{
    constexpr std::size_t MOST_OUTLINES = 8;
    const int shorter = std::min(gray.cols, gray.rows);
    cv::Mat blurred, ink;
    cv::GaussianBlur(gray, blurred, cv::Size(5, 5), 0);
    // A neighbourhood of about a cell of a grid that fills the picture.
    const int block = std::max(3, (shorter / 30) | 1);
    if (against == LinesAgainst::Neighbourhood) {
        cv::adaptiveThreshold(blurred, ink, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY_INV, block, 7);
    } else {
        // The paper: the picture with every stroke narrower than the
        // neighbourhood closed over (lines, print, pen alike).
        constexpr int DARKER = 10;
        cv::Mat paper;
        cv::morphologyEx(blurred, paper, cv::MORPH_CLOSE,
                         cv::getStructuringElement(cv::MORPH_RECT, cv::Size(block, block)));
        cv::threshold(paper - blurred, ink, DARKER - 1, 255, cv::THRESH_BINARY);
    }
    // Thin or broken lines of a photo join up.
    cv::dilate(ink, ink, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)));

    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(ink, contours, cv::RETR_LIST, cv::CHAIN_APPROX_SIMPLE);
    const double min_area = 0.02 * gray.cols * gray.rows;
    std::vector<std::pair<double, Corners>> found;
    for (const auto &contour : contours) {
        const double area = cv::contourArea(contour);
        if (area < min_area)
            continue;
        std::vector<cv::Point> hull, quad;
        cv::convexHull(contour, hull);
        const double perimeter = cv::arcLength(hull, true);
        for (double eps = 0.01; eps <= 0.08 && quad.size() != 4; eps += 0.01)
            cv::approxPolyDP(hull, quad, eps * perimeter, true);
        if (quad.size() != 4)
            continue;
        const Corners corners = ordered(quad);
        // An outline of cells too small to read is not straightened to be
        // looked at (a busy picture has many).
        if (plausible(corners, std::max(shorter / 12.0, 9.0 * SMALLEST_CELL_PX)))
            found.push_back({cv::contourArea(quad), corners});
    }
    std::stable_sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    std::vector<Corners> outlines;
    for (const auto &candidate : found) {
        const Corners &corners = candidate.second;
        // The same outline is found on both sides of a thick line.
        const bool seen = std::any_of(outlines.begin(), outlines.end(), [&](const Corners &o) {
            for (int i = 0; i < 4; ++i)
                if (side(o[i], corners[i]) > shorter / 40.0)
                    return false;
            return true;
        });
        if (!seen)
            outlines.push_back(corners);
        // A grid is among a picture's few largest outlines (the fourth at
        // most in every photo and screenshot seen); a picture of many
        // is not read by straightening them all.
        if (outlines.size() == MOST_OUTLINES)
            break;
    }
    return outlines;
}

cv::Mat straighten(const cv::Mat &gray, const Corners &corners)
{
    const float s = float(GRID_PX);
    const cv::Point2f to[4] = {{0, 0}, {s, 0}, {s, s}, {0, s}};
    cv::Mat straight;
    // An upright grid (a screenshot's) is only scaled and moved: the same
    // pixels, without a perspective's division at each one.
    const bool upright = corners[0].y == corners[1].y && corners[2].y == corners[3].y && corners[0].x == corners[3].x
                         && corners[1].x == corners[2].x;
    if (upright)
        cv::warpAffine(gray, straight, cv::getAffineTransform(corners.data(), to), cv::Size(GRID_PX, GRID_PX),
                       cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    else
        cv::warpPerspective(gray, straight, cv::getPerspectiveTransform(corners.data(), to),
                            cv::Size(GRID_PX, GRID_PX), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    return straight;
}

bool has_nine_by_nine_lines(const cv::Mat &straight)
{
    cv::Mat ink;
    cv::adaptiveThreshold(straight, ink, 1, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY_INV, CELL_PX / 2 * 2 + 1, 4);
    cv::dilate(ink, ink, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)));
    // A line of curved paper bends: it is looked for in each third of the
    // grid apart, near where it would run on flat paper.
    constexpr int STRIPS = 3;
    const int strip = GRID_PX / STRIPS;
    // Each strip's share of ink along it, row by row (or column by column),
    // worked out once for every line looked for.
    std::array<std::array<cv::Mat, STRIPS>, 2> profiles;
    for (int rows = 0; rows < 2; ++rows)
        for (int k = 0; k < STRIPS; ++k) {
            const cv::Mat part = rows ? ink(cv::Rect(k * strip, 0, strip, GRID_PX)) : ink(cv::Rect(0, k * strip, GRID_PX, strip));
            cv::Mat &profile = profiles[std::size_t(rows)][std::size_t(k)];
            cv::reduce(part, profile, rows ? 1 : 0, cv::REDUCE_AVG, CV_32F);
            if (!rows)
                profile = profile.t();
        }
    auto line_everywhere = [&](bool rows, int at, int reach, float share) {
        for (const cv::Mat &profile : profiles[rows ? 1 : 0]) {
            float best = 0;
            for (int i = std::max(0, at - reach); i <= std::min(profile.rows - 1, at + reach); ++i)
                best = std::max(best, profile.at<float>(i));
            if (best < share)
                return false;
        }
        return true;
    };
    for (bool rows : {true, false}) {
        int lines = 0, between = 0;
        for (int i = 1; i <= 8; ++i) {
            // A line runs all the way across; the middle of a cell has only
            // its digit, whose strokes fill no more than its height (tall
            // handwritten 1s, 7s and 9s down a filled-in column fill over
            // half of it).
            lines += line_everywhere(rows, i * CELL_PX, CELL_PX / 5, 0.5f);
            between += line_everywhere(rows, i * CELL_PX - CELL_PX / 2, CELL_PX / 10, 0.8f);
        }
        if (lines < 7 || between > 1)
            return false;
    }
    return true;
}

}  // namespace quendle::vision
