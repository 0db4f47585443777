// SPDX-License-Identifier: GPL-3.0-or-later
// The cells a picture's reader was unsure of. They stay marked on the board
// after the reading, each until the user changes that cell, so that they
// can be checked against the picture; the marks are the window's, not the
// sheet's: nothing saves, prints, exports or copies them.
#pragma once

#include "board/board_geometry.h"
#include "sheet/sheet_change.h"

#include <bitset>
#include <optional>
#include <string_view>

namespace quendle {

// Row by row: cell (r, c) is bit r * 9 + c.
using DoubtfulCells = std::bitset<SIZE * SIZE>;

// What marks a doubtful cell, on the board and on the picture beside it: a
// deep pink, like nothing else on the board (the focus's yellow, the
// cursor's blue, black ink), told apart from both with any colour vision.
constexpr std::string_view DOUBT_COLOUR = "#d81b60";

constexpr int cell_index(int r, int c)
{
    return r * SIZE + c;
}

// The box after a reading names each doubtful cell while they are this
// many at most; more, and it says how many, the board's flags and F8
// leading to each (a list of dozens of places nobody checks one by one).
constexpr std::size_t MOST_NAMED_DOUBTS = 6;

// The marks left after a change of the sheet: a cell whose number or marks
// the change touched has been seen to, and loses its mark (a colour alone
// does not see to it).
DoubtfulCells still_doubtful(const DoubtfulCells &doubtful, const SheetChange &change);

// The next doubtful cell after `from` in reading order (or the one before
// it), coming round from the end to the start; nothing when none is left.
std::optional<Cell> next_doubtful(const DoubtfulCells &doubtful, Cell from, bool forward = true);

}  // namespace quendle
