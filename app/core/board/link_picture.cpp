// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/link_picture.h"

#include "board/board_geometry.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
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

// Where the curve leaves the box it starts in (from t = 0 forward) or the
// box it ends in (from t = 1 back), found by halving: a gently bent curve
// crosses a box's edge once.
double leaves(const LinkStroke &s, const Box &box, bool from_start)
{
    double inside = from_start ? 0 : 1, outside = from_start ? 1 : 0;
    for (int i = 0; i < 16; ++i) {
        const double t = (inside + outside) / 2;
        const Pt p = at(s, t);
        (box.holds(p.x, p.y) ? inside : outside) = t;
    }
    return outside;
}

// The curve from where it leaves box a to where it enters box b, or
// nothing when the two boxes leave no room between them.
std::optional<LinkStroke> trimmed(const LinkStroke &s, const Box &a, const Box &b)
{
    const double t0 = leaves(s, a, true), t1 = leaves(s, b, false);
    if (t0 >= t1)
        return std::nullopt;
    return part(s, t0, t1);
}

// A digit's reach from its centre: a mark's, and a number's.
constexpr double MARK_HALF_WIDTH = 7, MARK_HALF_HEIGHT = 9;
constexpr double NUMBER_HALF_WIDTH = 16, NUMBER_HALF_HEIGHT = 21;

// The digits the board shows, looked up without a search: each cell's
// number, or its marks as bits.
struct Shown {
    std::array<std::uint16_t, SIZE * SIZE> marks{};
    std::array<std::uint8_t, SIZE * SIZE> number{};

    explicit Shown(const Sheet &sheet)
    {
        for (int r = 0; r < SIZE; ++r)
            for (int c = 0; c < SIZE; ++c) {
                number[std::size_t(r * SIZE + c)] = std::uint8_t(sheet.board[r][c]);
                if (!sheet.board[r][c])
                    for (int n : sheet.candidates[r][c])
                        marks[std::size_t(r * SIZE + c)] |= std::uint16_t(1u << n);
            }
    }

    // The digit under a point, numbered cell * 10 + mark (0 for a number), or -1.
    int digit_under(double x, double y) const
    {
        if (x < 0 || y < 0 || x >= BOARD_PIXELS || y >= BOARD_PIXELS)
            return -1;
        const int ix = int(x), iy = int(y);
        const int cell = iy / CELL_SIZE * SIZE + ix / CELL_SIZE;
        const int n = iy % CELL_SIZE / SLOT_SIZE * 3 + ix % CELL_SIZE / SLOT_SIZE + 1;
        if (number[std::size_t(cell)]) {
            const Point p = cell_centre(cell / SIZE, cell % SIZE);
            return std::abs(x - p.x) <= NUMBER_HALF_WIDTH && std::abs(y - p.y) <= NUMBER_HALF_HEIGHT ? cell * 10 : -1;
        }
        if (!(marks[std::size_t(cell)] & (1u << n)))
            return -1;
        const Point p = slot_centre(cell / SIZE, cell % SIZE, n);
        return std::abs(x - p.x) <= MARK_HALF_WIDTH && std::abs(y - p.y) <= MARK_HALF_HEIGHT ? cell * 10 + n : -1;
    }
};

// A curve that leaves the board, past its outer line, is worse than any.
constexpr int OFF_BOARD = SIZE * SIZE * 10;
constexpr double EDGE = 4;
// Samples along a curve closer together than a mark is wide.
constexpr double SAMPLE_STEP = 9;

// The digits the curve passes over outside the two end boxes, counting
// no further than `enough`.
int crossed(const LinkStroke &stroke, const Shown &shown, const Box &a, const Box &b, int enough)
{
    std::bitset<SIZE * SIZE * 10> seen;
    int count = 0;
    const int samples = std::max(8, int(std::hypot(stroke.x1 - stroke.x0, stroke.y1 - stroke.y0) / SAMPLE_STEP) + 1);
    for (int i = 0; i <= samples && count < enough; ++i) {
        const Pt p = at(stroke, double(i) / samples);
        if (p.x < EDGE || p.y < EDGE || p.x > BOARD_PIXELS - EDGE || p.y > BOARD_PIXELS - EDGE)
            return OFF_BOARD;
        if (a.holds(p.x, p.y) || b.holds(p.x, p.y))
            continue;
        const int digit = shown.digit_under(p.x, p.y);
        if (digit >= 0 && !seen.test(std::size_t(digit))) {
            seen.set(std::size_t(digit));
            ++count;
        }
    }
    return count;
}

}  // namespace

int digits_crossed(const LinkStroke &stroke, const Sheet &sheet, const Link &link)
{
    return crossed(stroke, Shown(sheet), end_box(link.from), end_box(link.to), OFF_BOARD);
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
    const Shown shown(sheet);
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
        int fewest = OFF_BOARD + 1;
        // Straight first, then bent a little more each time, either way;
        // never more than a third of its length, so that it stays gentle.
        for (int bend : {0, 12, -12, 24, -24}) {
            if (std::abs(bend) > MOST_BEND || std::abs(bend) * 3 > length)
                continue;
            // The curve's middle lies halfway between its ends and its pull.
            const LinkStroke curve{a.cx(), a.cy(), mx + 2 * bend * nx, my + 2 * bend * ny, b.cx(), b.cy(), !link.strong};
            const int count = crossed(curve, shown, a, b, fewest);
            if (count < fewest) {
                best = curve;
                fewest = count;
            }
            if (fewest == 0)
                break;
        }
        if (const auto stroke = best ? trimmed(*best, a, b) : std::nullopt)
            picture.push_back(*stroke);
    }
}

}  // namespace quendle
