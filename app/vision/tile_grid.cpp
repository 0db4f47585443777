// SPDX-License-Identifier: GPL-3.0-or-later
#include "tile_grid.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <vector>

namespace quendle::vision {

namespace {

struct Square {
    cv::Rect box;
    float x = 0, y = 0;  // its middle
};

// The middles' positions grouped where they lie within `near` of the one
// before: each group's mean and how many it holds. A screen draws its
// tiles in line to the pixel, where a photo's lie askew: a group whose
// middles spread wider than `exact` holds none.
std::vector<std::pair<float, int>> groups_of(std::vector<float> at, float near, float exact)
{
    std::sort(at.begin(), at.end());
    std::vector<std::pair<float, int>> groups;
    float sum = 0;
    int count = 0;
    std::size_t first = 0;
    const auto close = [&](std::size_t end) {
        groups.emplace_back(sum / count, at[end - 1] - at[first] <= exact ? count : 0);
        sum = 0;
        count = 0;
        first = end;
    };
    for (std::size_t i = 0; i < at.size(); ++i) {
        if (count && at[i] - at[i - 1] > near)
            close(i);
        sum += at[i];
        ++count;
    }
    if (count)
        close(at.size());
    return groups;
}

// Of the groups, the nine in a row at steps of a tile or a little more
// (the gap between boxes may be wider than between tiles) that hold the
// most squares: the first's index, or -1. Not nine of more in a row (a
// larger grid, graph paper): a group just beside them at such a step holds
// a third as many squares as theirs on average at most.
int nine_in_a_row(const std::vector<std::pair<float, int>> &groups, float tile)
{
    const auto even_step = [&](std::size_t a, std::size_t b) {
        const float step = groups[b].first - groups[a].first;
        return step >= 0.9f * tile && step <= 1.6f * tile;
    };
    int best = -1, most = 0;
    for (std::size_t first = 0; first + 9 <= groups.size(); ++first) {
        bool even = true;
        int held = 0;
        for (std::size_t k = first; k < first + 9; ++k) {
            held += groups[k].second;
            if (k > first)
                even = even && even_step(k - 1, k);
        }
        const auto alone = [&](std::size_t beside, std::size_t next) {
            return !even_step(std::min(beside, next), std::max(beside, next)) || 27 * groups[beside].second <= held;
        };
        even = even && (first == 0 || alone(first - 1, first))
               && (first + 9 == groups.size() || alone(first + 9, first + 8));
        if (even && held > most && std::all_of(groups.begin() + long(first), groups.begin() + long(first) + 9,
                                               [](const std::pair<float, int> &g) { return g.second > 0; })) {
            most = held;
            best = int(first);
        }
    }
    return best;
}

}  // namespace

std::optional<Corners> tile_grid(const cv::Mat &grey)
{
    // A Sobel step of this much (some 8 levels of grey between neighbours)
    // is an edge: the least a tile or a box's shade stands out by.
    constexpr int EDGE = 32;
    // A grid's cells fill at least this share of the picture's shorter side.
    constexpr double SMALLEST_GRID = 0.25;
    cv::Mat gx, gy, edges;
    cv::Sobel(grey, gx, CV_16S, 1, 0);
    cv::Sobel(grey, gy, CV_16S, 0, 1);
    cv::Mat magnitude = cv::abs(gx) + cv::abs(gy);
    cv::compare(magnitude, EDGE, edges, cv::CMP_LT);  // 255 where even
    cv::Mat labels, stats, centroids;
    const int count = cv::connectedComponentsWithStats(edges, labels, stats, centroids, 4, CV_32S);
    const int shorter = std::min(grey.cols, grey.rows);
    const int least = std::max(SMALLEST_CELL_PX, int(shorter * SMALLEST_GRID / 9)), most = shorter / 9;
    std::vector<Square> squares;
    for (int k = 1; k < count; ++k) {
        const cv::Rect box(stats.at<int>(k, cv::CC_STAT_LEFT), stats.at<int>(k, cv::CC_STAT_TOP),
                           stats.at<int>(k, cv::CC_STAT_WIDTH), stats.at<int>(k, cv::CC_STAT_HEIGHT));
        const int area = stats.at<int>(k, cv::CC_STAT_AREA);
        // A tile's even shade round its digit, whose edges cut a hole in it.
        if (box.width < least || box.width > most || box.height < 0.85 * box.width || box.height > 1.18 * box.width
            || area < 0.4 * box.area())
            continue;
        squares.push_back({box, box.x + box.width / 2.0f, box.y + box.height / 2.0f});
    }
    if (squares.size() < 40)
        return std::nullopt;
    // The tiles' size: the one most squares share (within a tenth).
    std::vector<int> of_width(std::size_t(most) + 2, 0);  // squares up to each width
    for (const Square &s : squares)
        ++of_width[std::size_t(s.box.width) + 1];
    for (std::size_t w = 1; w < of_width.size(); ++w)
        of_width[w] += of_width[w - 1];
    int tile = 0, sharing = 0;
    for (int w = least; w <= most; ++w) {
        const int within = std::max(2, w / 10);
        const int alike = of_width[std::size_t(std::min(most, w + within)) + 1]
                          - of_width[std::size_t(std::max(least, w - within))];
        if (alike > sharing) {
            sharing = alike;
            tile = w;
        }
    }
    std::vector<Square> tiles;
    for (const Square &s : squares)
        if (std::abs(s.box.width - tile) <= std::max(2, tile / 10) && std::abs(s.box.height - tile) <= std::max(3, tile / 7))
            tiles.push_back(s);
    std::vector<float> xs, ys;
    for (const Square &s : tiles) {
        xs.push_back(s.x);
        ys.push_back(s.y);
    }
    const float exact = std::max(2.0f, tile / 16.0f);
    const auto columns = groups_of(xs, tile / 3.0f, exact), rows = groups_of(ys, tile / 3.0f, exact);
    const int column = nine_in_a_row(columns, float(tile)), row = nine_in_a_row(rows, float(tile));
    if (column < 0 || row < 0)
        return std::nullopt;
    const float left = columns[std::size_t(column)].first, right = columns[std::size_t(column) + 8].first;
    const float top = rows[std::size_t(row)].first, bottom = rows[std::size_t(row) + 8].first;
    // Most of the 81 places hold a tile.
    int held = 0;
    for (const Square &s : tiles)
        held += s.x > left - tile / 2.0f && s.x < right + tile / 2.0f && s.y > top - tile / 2.0f
                && s.y < bottom + tile / 2.0f;
    if (held < 41)
        return std::nullopt;
    // From the first tiles' middles to the last's, and half a step past
    // them each way.
    const float half_x = (right - left) / 16, half_y = (bottom - top) / 16;
    return Corners{cv::Point2f(left - half_x, top - half_y), cv::Point2f(right + half_x, top - half_y),
                   cv::Point2f(right + half_x, bottom + half_y), cv::Point2f(left - half_x, bottom + half_y)};
}

}  // namespace quendle::vision
