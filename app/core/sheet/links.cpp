// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/links.h"

#include "sheet/sheet.h"

#include <algorithm>

namespace quendle {

// Checks, adds and removes the links in sheet.links. add_link takes a link only when link_refusal
// returns an empty string, and same_ends decides whether it is already there, ignoring direction
// and strength, so adding never leaves two links between the same ends. Code that takes marks off
// the sheet calls drop_unshown_links afterwards, since the list does not follow the marks by
// itself.
LinkEnd mark_end(int r, int c, int n)
{
    return {n, {link_cell(r, c)}};
}

bool is_end_shape(const LinkEnd &end)
{
    const auto &cells = end.cells;
    // The empty test must come before cells[0] is read below.
    if (end.digit < 1 || end.digit > SIZE || cells.empty() || cells.size() > 3)
        return false;
    for (int cell : cells)
        if (cell < 0 || cell >= SIZE * SIZE)
            return false;
    // Strictly ascending cells give each group one spelling, so same_ends can compare the vectors
    // directly.
    if (!std::is_sorted(cells.begin(), cells.end()) || std::adjacent_find(cells.begin(), cells.end()) != cells.end())
        return false;
    const int r0 = cells[0] / SIZE, c0 = cells[0] % SIZE;
    bool one_row = true, one_col = true, one_box = true;
    for (int cell : cells) {
        const int r = cell / SIZE, c = cell % SIZE;
        one_row = one_row && r == r0;
        one_col = one_col && c == c0;
        one_box = one_box && r / 3 == r0 / 3 && c / 3 == c0 / 3;
    }
    // Cells 13 and 14 are (1, 4) and (1, 5), one row in one box, and pass; 11 and 12 share a row
    // too but lie in columns 2 and 3, across a box border, and fail.
    return one_box && (one_row || one_col);
}

bool end_shown(const Sheet &sheet, const LinkEnd &end)
{
    return std::all_of(end.cells.begin(), end.cells.end(), [&](int cell) {
        const int r = cell / SIZE, c = cell % SIZE;
        return sheet.board[r][c] == 0 && sheet.candidates[r][c].count(end.digit);
    });
}

bool end_holds(const LinkEnd &end, int r, int c, int n)
{
    return end.digit == n && std::find(end.cells.begin(), end.cells.end(), link_cell(r, c)) != end.cells.end();
}

bool same_ends(const Link &a, const Link &b)
{
    return (a.from == b.from && a.to == b.to) || (a.from == b.to && a.to == b.from);
}

std::string link_refusal(const Sheet &sheet, const Link &link)
{
    for (const LinkEnd *end : {&link.from, &link.to}) {
        // The shape is checked first because end_shown indexes the board with each cell, and a
        // cell of 81 would be outside it.
        if (!is_end_shape(*end))
            return "リンクの端は 1 マスの候補か、1 つのボックスの中で同じ行か列に並ぶ 2〜3 マスの同じ候補です";
        if (!end_shown(sheet, *end))
            return end_cells_name(*end) + " に候補 " + std::to_string(end->digit) + " がありません";
    }
    // Ends with different digits may share a cell, such as marks 2 and 5 of one cell; only the
    // same mark in both is refused.
    if (link.from.digit == link.to.digit)
        for (int cell : link.from.cells)
            if (std::find(link.to.cells.begin(), link.to.cells.end(), cell) != link.to.cells.end())
                return "リンクの両端に同じ候補があります";
    return {};
}

bool add_link(Sheet &sheet, const Link &link)
{
    if (!link_refusal(sheet, link).empty())
        return false;
    auto same = std::find_if(sheet.links.begin(), sheet.links.end(), [&](const Link &l) { return same_ends(l, link); });
    if (same == sheet.links.end()) {
        sheet.links.push_back(link);
        return true;
    }
    if (same->strong == link.strong)
        return false;
    // Only the strength is overwritten, so the link keeps its place in the list and its direction.
    same->strong = link.strong;
    return true;
}

bool remove_link(Sheet &sheet, const Link &link)
{
    return std::erase_if(sheet.links, [&](const Link &l) { return same_ends(l, link); }) > 0;
}

void drop_unshown_links(Sheet &sheet)
{
    std::erase_if(sheet.links,
                  [&](const Link &l) { return !end_shown(sheet, l.from) || !end_shown(sheet, l.to); });
}

std::string end_cells_name(const LinkEnd &end)
{
    if (end.cells.empty())
        return {};
    std::string rows, cols;
    // Each row and column is written once: cells 13 and 14 give rows "2" and columns "56", hence
    // "r2c56".
    for (int cell : end.cells) {
        const char r = char('1' + cell / SIZE), c = char('1' + cell % SIZE);
        if (rows.find(r) == std::string::npos)
            rows += r;
        if (cols.find(c) == std::string::npos)
            cols += c;
    }
    return "r" + rows + "c" + cols;
}

}  // namespace quendle
