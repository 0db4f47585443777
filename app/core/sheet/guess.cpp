// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/guess.h"

#include <algorithm>

namespace quendle {

// Keeps sheet.guesses as a stack of starting points whose last entry belongs to the innermost
// guess. A guess's level is its index plus one, so an entry's ink is found by comparing the sheet
// with the point at level - 1. start_guess pushes a copy of the position, drop_guess pops the last
// one and writes it back, and keep_guess only pops, leaving the grids as they are.
int guess_level(const Sheet &sheet)
{
    return int(sheet.guesses.size());
}

int number_ink(const Sheet &sheet, int r, int c)
{
    const int n = sheet.board[r][c];
    if (!n)
        return 0;
    // Searches from the innermost guess out. With two open, a 5 missing from guesses[1] is level 2
    // at once; one found there but missing from guesses[0] is level 1.
    for (int level = guess_level(sheet); level > 0; --level)
        if (sheet.guesses[std::size_t(level - 1)]->board[r][c] != n)
            return level;
    return 0;
}

int mark_ink(const Sheet &sheet, int r, int c, int n)
{
    if (!sheet.candidates[r][c].count(n))
        return 0;
    for (int level = guess_level(sheet); level > 0; --level)
        if (!sheet.guesses[std::size_t(level - 1)]->candidates[r][c].count(n))
            return level;
    return 0;
}

bool start_guess(Sheet &sheet)
{
    if (guess_level(sheet) >= GUESS_LEVELS)
        return false;
    sheet.guesses.push_back(std::make_shared<const GuessStart>(GuessStart{sheet.board, sheet.candidates, sheet.colours}));
    return true;
}

bool drop_guess(Sheet &sheet)
{
    if (sheet.guesses.empty())
        return false;
    // This copy of the pointer keeps the starting point alive once pop_back has removed the list's
    // own.
    const std::shared_ptr<const GuessStart> start = sheet.guesses.back();
    sheet.guesses.pop_back();
    sheet.board = start->board;
    sheet.candidates = start->candidates;
    sheet.colours = start->colours;
    // The links of marks the guess wrote go with them.
    drop_unshown_links(sheet);
    return true;
}

bool keep_guess(Sheet &sheet)
{
    if (sheet.guesses.empty())
        return false;
    sheet.guesses.pop_back();
    return true;
}

bool same_guesses(const GuessStarts &a, const GuessStarts &b)
{
    // Lists of different lengths are unequal. Entries sharing one pointer match without comparing
    // grids, and a null matches only a null.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto &x, const auto &y) { return x == y || (x && y && *x == *y); });
}

InkCount count_ink(const Sheet &sheet, int level)
{
    InkCount count;
    for (int r = 0; r < SIZE; ++r)
        for (int c = 0; c < SIZE; ++c) {
            // Marks kept under a number are out of sight, so a filled cell counts for its number
            // alone.
            if (sheet.board[r][c]) {
                count.numbers += number_ink(sheet, r, c) == level;
                continue;
            }
            for (int n : sheet.candidates[r][c])
                count.marks += mark_ink(sheet, r, c, n) == level;
        }
    return count;
}

}  // namespace quendle
