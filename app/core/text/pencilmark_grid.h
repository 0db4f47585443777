// SPDX-License-Identifier: GPL-3.0-or-later
// A position with its pencil marks, as solvers exchange it on forums and
// in solving programs: a 9 x 9 table of text, framed by box lines, in which
// each cell shows its number or the marks still open there.
//
//   .------------------.-----------
//   | 19    7     169  | 2     156
//   :------------------+-----------
//
// A cell with a single digit is a number: grids write a cell with one
// candidate left the same way. A lone mark is written in braces ("{3}").
#pragma once

#include "text/puzzle_text.h"
#include "sheet/sheet.h"

#include <string>
#include <string_view>

namespace quendle {

// The grid of a sheet: a number as its digit, marks in ascending order (a
// lone mark in braces), "." for an empty cell without marks; each column as
// wide as its longest entry; a line break after every line, the last one
// included.
std::string pencilmark_grid(const Board &board, const Candidates &candidates);

// Reads UTF-8 text: the frame (. - ' : + | *) is passed over and the rest,
// split at white space, must be 81 entries, row by row, each read as
// cell_entry.h says. Anything else throws PuzzleTextError.
SheetGrids read_pencilmark_grid(std::string_view text);

}  // namespace quendle
