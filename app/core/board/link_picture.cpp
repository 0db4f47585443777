// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/link_picture.h"

#include "board/board_geometry.h"

#include <algorithm>
#include <array>
#include <optional>
#include <cmath>
#include <vector>

namespace quendle {

namespace {

struct Box {
    double x0, y0, x1, y1;
    bool holds(double x, double y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
    double cx() const { return (x0 + x1) / 2; }
    double cy() const { return (y0 + y1) / 2; }
};

// Around the end's marks: a mark's square, or a group's frame.
Box end_box(const LinkEnd &end)
{
    Box box{1e9, 1e9, -1e9, -1e9};
    for (int cell : end.cells) {
        const Point p = slot_centre(cell / SIZE, cell % SIZE, end.digit);
        box.x0 = std::min(box.x0, double(p.x - GROUP_FRAME_REACH));
        box.y0 = std::min(box.y0, double(p.y - GROUP_FRAME_REACH));
        box.x1 = std::max(box.x1, double(p.x + GROUP_FRAME_REACH));
        box.y1 = std::max(box.y1, double(p.y + GROUP_FRAME_REACH));
    }
    return box;
}

struct Pt {
    double x, y;
};

Pt at(const LinkStroke &s, double t)
{
    const double u = 1 - t;
    return {u * u * s.x0 + 2 * u * t * s.bx + t * t * s.x1, u * u * s.y0 + 2 * u * t * s.by + t * t * s.y1};
}

// The part of the curve between t0 and t1, as a curve of its own.
LinkStroke part(const LinkStroke &s, double t0, double t1)
{
    const Pt a = at(s, t0), b = at(s, t1);
    const double w0 = (1 - t0) * (1 - t1), w1 = (1 - t0) * t1 + t0 * (1 - t1), w2 = t0 * t1;
    return {a.x, a.y, w0 * s.x0 + w1 * s.bx + w2 * s.x1, w0 * s.y0 + w1 * s.by + w2 * s.y1, b.x, b.y, s.dashed};
}

constexpr int STEPS = 256;

// The curve from its first point leaving box a to its last entering box b,
// or nothing when the two boxes leave no room between them.
std::optional<LinkStroke> trimmed(const LinkStroke &s, const Box &a, const Box &b)
{
    int i0 = 0;
    while (i0 < STEPS && a.holds(at(s, double(i0) / STEPS).x, at(s, double(i0) / STEPS).y))
        ++i0;
    int i1 = STEPS;
    while (i1 > 0 && b.holds(at(s, double(i1) / STEPS).x, at(s, double(i1) / STEPS).y))
        --i1;
    if (i0 >= i1)
        return std::nullopt;
    return part(s, double(i0) / STEPS, double(i1) / STEPS);
}

// A digit's reach from its centre: a mark's, and a number's.
constexpr double MARK_HALF_WIDTH = 7, MARK_HALF_HEIGHT = 9;
constexpr double NUMBER_HALF_WIDTH = 16, NUMBER_HALF_HEIGHT = 21;

// The digit the point lies on, as its cell and mark (0 for a number), or none.
std::optional<std::array<int, 3>> digit_under(const Sheet &sheet, double x, double y)
{
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    const auto cell = cell_at(ix, iy);
    if (!cell)
        return std::nullopt;
    const int r = cell->row, c = cell->col;
    if (sheet.board[r][c]) {
        const Point p = cell_centre(r, c);
        if (std::abs(x - p.x) <= NUMBER_HALF_WIDTH && std::abs(y - p.y) <= NUMBER_HALF_HEIGHT)
            return std::array<int, 3>{r, c, 0};
        return std::nullopt;
    }
    const int n = hit_candidate(ix, iy);
    if (!sheet.candidates[r][c].count(n))
        return std::nullopt;
    const Point p = slot_centre(r, c, n);
    if (std::abs(x - p.x) <= MARK_HALF_WIDTH && std::abs(y - p.y) <= MARK_HALF_HEIGHT)
        return std::array<int, 3>{r, c, n};
    return std::nullopt;
}

}  // namespace

int digits_crossed(const LinkStroke &stroke, const Sheet &sheet, const Link &link)
{
    std::vector<std::array<int, 3>> crossed;
    constexpr int SAMPLES = 48;
    // A curve that leaves the board, past its outer line, is worse than any.
    constexpr double EDGE = 4;
    int off_board = 0;
    for (int i = 0; i <= SAMPLES; ++i) {
        const Pt p = at(stroke, double(i) / SAMPLES);
        if (p.x < EDGE || p.y < EDGE || p.x > BOARD_PIXELS - EDGE || p.y > BOARD_PIXELS - EDGE)
            off_board = SIZE * SIZE * SIZE;
        const auto digit = digit_under(sheet, p.x, p.y);
        if (!digit)
            continue;
        const auto [r, c, n] = *digit;
        if (n && (end_holds(link.from, r, c, n) || end_holds(link.to, r, c, n)))
            continue;
        if (std::find(crossed.begin(), crossed.end(), *digit) == crossed.end())
            crossed.push_back(*digit);
    }
    return int(crossed.size()) + off_board;
}

void draw_links(Picture &picture, const Sheet &sheet)
{
    if (sheet.links.empty())
        return;
    std::vector<LinkEnd> groups;
    for (const Link &link : sheet.links)
        for (const LinkEnd *end : {&link.from, &link.to})
            if (end->cells.size() > 1 && std::find(groups.begin(), groups.end(), *end) == groups.end())
                groups.push_back(*end);
    for (const LinkEnd &group : groups) {
        const Box box = end_box(group);
        // Just inside the reach, where a link ends: clear of a box's line
        // beside a mark in the slot next to it.
        picture.push_back(GroupFrame{int(box.x0) + 1, int(box.y0) + 1, int(box.x1), int(box.y1)});
    }
    for (const Link &link : sheet.links) {
        const Box a = end_box(link.from), b = end_box(link.to);
        const double dx = b.cx() - a.cx(), dy = b.cy() - a.cy();
        const double length = std::hypot(dx, dy);
        if (length == 0)
            continue;
        // To the side: a unit vector across the line.
        const double nx = -dy / length, ny = dx / length;
        const double mx = (a.cx() + b.cx()) / 2, my = (a.cy() + b.cy()) / 2;
        std::optional<LinkStroke> best;
        int fewest = 0;
        // Straight first, then bent a little more each time, either way;
        // never more than a third of its length, so that it stays gentle.
        for (int bend : {0, 8, -8, 16, -16, 24, -24}) {
            if (std::abs(bend) > MOST_BEND || std::abs(bend) * 3 > length)
                continue;
            // The curve's middle lies halfway between its ends and its pull.
            const double bx = mx + 2 * bend * nx, by = my + 2 * bend * ny;
            const auto stroke = trimmed(LinkStroke{a.cx(), a.cy(), bx, by, b.cx(), b.cy(), !link.strong}, a, b);
            if (!stroke)
                break;
            const int crossed = digits_crossed(*stroke, sheet, link);
            if (!best || crossed < fewest) {
                best = stroke;
                fewest = crossed;
            }
            if (fewest == 0)
                break;
        }
        if (best)
            picture.push_back(*best);
    }
}

}  // namespace quendle
