// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/cell_entry.h"

#include "text/puzzle_text.h"
#include "text/text_characters.h"

namespace quendle {

// Turns the text of one cell into either a number on the board or a set of marks. read_cell_entry
// takes off the braces, if there are any, and has read_marks check the digits before it stores
// them, so a refused entry leaves the grids as they were.
std::set<int> read_marks(std::string_view digits, std::string_view entry, int cell)
{
    const auto refused = [&](const char *why) { return PuzzleTextError(shown(entry) + why + cell_place(cell)); };
    for (char ch : digits)
        if (ch < '1' || ch > '9')
            throw refused(" は 1 から 9 の数字だけの項目ではありません");
    // Ten digits from 1 to 9 must repeat one, so this test comes before the duplicate test to let
    // the length be the reason given.
    if (digits.size() > std::size_t(SIZE))
        throw refused(" は 9 桁を超えています");
    std::set<int> marks;
    for (char ch : digits)
        if (!marks.insert(ch - '0').second)
            throw refused(" には同じ数字が 2 回あります");
    return marks;
}

void read_cell_entry(std::string_view entry, int cell, SheetGrids &grids)
{
    const int r = cell / SIZE;
    const int c = cell % SIZE;
    if (entry == "." || entry == "0")
        return;
    if (entry.size() >= 2 && entry.front() == '{' && entry.back() == '}') {
        grids.candidates[r][c] = read_marks(entry.substr(1, entry.size() - 2), entry, cell);
        return;
    }
    // "7" gives a set of one and becomes a number; "127" stays a set of marks.
    std::set<int> digits = read_marks(entry, entry, cell);
    if (digits.size() == 1)
        grids.board[r][c] = *digits.begin();
    else
        grids.candidates[r][c] = std::move(digits);
}

}  // namespace quendle
