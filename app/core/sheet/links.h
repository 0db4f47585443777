// SPDX-License-Identifier: GPL-3.0-or-later
// Links between candidates, as a solver draws a chain: a strong link (one
// of the two must be true) or a weak one (they cannot both be). Each end
// is a mark in one cell, or a group: the same mark in two or three cells
// of one row or column within one box. Links that meet end to end make a
// chain. A link stands only between marks the sheet shows: a mark taken
// off takes its links with it.
#pragma once

#include <string>
#include <vector>

namespace quendle {

struct Sheet;

// One end of a link: mark `digit` in each of `cells` (row * 9 + column,
// ascending, one to three of them).
struct LinkEnd {
    int digit = 0;
    std::vector<int> cells;
    friend bool operator==(const LinkEnd &, const LinkEnd &) = default;
};

struct Link {
    LinkEnd from;
    LinkEnd to;
    bool strong = false;
    friend bool operator==(const Link &, const Link &) = default;
};

// In the order they were drawn.
using Links = std::vector<Link>;

constexpr int link_cell(int r, int c)
{
    return r * 9 + c;
}

// The end of mark n in the one cell (r, c).
LinkEnd mark_end(int r, int c, int n);

// Whether the end is of a link's shape: a digit 1 to 9 and one cell, or
// two or three cells in one row or one column within one box, ascending.
bool is_end_shape(const LinkEnd &end);

// Whether each cell of the end shows the end's mark (no number over it).
bool end_shown(const Sheet &sheet, const LinkEnd &end);

// Whether the end holds mark n of cell (r, c).
bool end_holds(const LinkEnd &end, int r, int c, int n);

// Whether two links join the same two ends, whichever way round.
bool same_ends(const Link &a, const Link &b);

// Why a link cannot be drawn on the sheet, in words for the user, or ""
// when it can: each end of its shape and shown, the two ends apart (no
// mark in both).
std::string link_refusal(const Sheet &sheet, const Link &link);

// Draws a link, in place of one between the same two ends; false, and
// nothing changes, when it cannot be drawn or is there already.
bool add_link(Sheet &sheet, const Link &link);

// Takes off the link between these two ends; false when there is none.
bool remove_link(Sheet &sheet, const Link &link);

// Takes off every link one of whose marks the sheet no longer shows.
void drop_unshown_links(Sheet &sheet);

// An end as the forums write a node, without its digit: "r5c4", "r2c45"
// (a group in a row), "r23c4" (in a column); rows and columns from 1.
std::string end_cells_name(const LinkEnd &end);

}  // namespace quendle
