// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/sheet.h"

namespace quendle {

// Answers whether a number fits and edits the sheet's grids in place. Rows and columns count from
// 0 but numbers from 1, so a mark's colour sits at n - 1. commit writes its number unchecked, so a
// caller that wants the rule kept asks cannot_place first.
int Sheet::count(int n) const
{
    int k = 0;
    for (const auto &row : board)
        for (int v : row)
            k += v == n;
    return k;
}

bool Sheet::cannot_place(int r, int c, int n) const
{
    if (board[r][c] != 0)
        return true;
    for (int i = 0; i < SIZE; ++i)
        if (board[r][i] == n || board[i][c] == n)
            return true;
    // Integer division finds the box's first row: row 7 gives 6, so rows 6 to 8 are searched.
    const int r0 = r / 3 * 3;
    const int c0 = c / 3 * 3;
    for (int i = r0; i < r0 + 3; ++i)
        for (int j = c0; j < c0 + 3; ++j)
            if (board[i][j] == n)
                return true;
    return false;
}

void Sheet::toggle_mark(int r, int c, int n)
{
    auto &marks = candidates[r][c];
    // erase returns how many marks it removed, so 1 means the mark was there and this toggle took
    // it off.
    if (marks.erase(n)) {
        colours.marks[r][c][n - 1] = 0;
        drop_unshown_links(*this);
    } else
        marks.insert(n);
}

void Sheet::erase(int r, int c)
{
    board[r][c] = 0;
}

void Sheet::commit(int r, int c, int n)
{
    board[r][c] = n;
    candidates[r][c].clear();
    colours.marks[r][c] = {};
    // Has to follow the writes above, because it judges links by the board and marks as they now
    // stand.
    drop_unshown_links(*this);
}

void Sheet::toggle_focus(int n)
{
    if (focus_num == n)
        focus_num.reset();
    else
        focus_num = n;
}

void Sheet::reset()
{
    board = Board{};
    candidates = Candidates{};
    focus_num.reset();
    colours = Colouring{};
    links.clear();
    guesses.clear();
}

void Sheet::colour_cell(int r, int c, int k)
{
    colours.cells[r][c] = k;
}

void Sheet::colour_mark(int r, int c, int n, int k)
{
    if (board[r][c] == 0 && candidates[r][c].count(n))
        colours.marks[r][c][n - 1] = k;
}

}  // namespace quendle
