// SPDX-License-Identifier: GPL-3.0-or-later
// One cell's entry in a grid of text, as the grids that circulate write it:
// "." or "0" an empty cell, one digit a number, two to nine different
// digits the cell's marks, and digits in braces marks even when there is
// only one ("{3}" is the mark 3, not the number 3).
#pragma once

#include "sheet/sheet.h"

#include <set>
#include <string_view>

namespace quendle {

// Puts what `entry` means into cell `cell` (0 to 80, row by row) of
// `grids`; anything else throws PuzzleTextError naming the entry and the
// cell.
void read_cell_entry(std::string_view entry, int cell, SheetGrids &grids);

// Digits that are one cell's marks: each 1 to 9, none twice, at most nine;
// `entry` is what a refusal shows.
std::set<int> read_marks(std::string_view digits, std::string_view entry, int cell);

}  // namespace quendle
