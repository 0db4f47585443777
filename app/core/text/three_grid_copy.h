// SPDX-License-Identifier: GPL-3.0-or-later
// What a long-lived hand-solving program copies: three grids one after
// another, touching or with blank lines between, the givens, the current position and
// the pencilmark grid, framed with "*" at the corners:
//
//   *-----------*         *-----------*         *---------------- ...
//   |.2.|...|..1|   ...   |.2.|.4.|..1|   ...   | 1     4789  35 ...
//
// The last grid, with the marks, is the position the user wants.
#pragma once

#include "sheet/sheet.h"

#include <string_view>

namespace quendle {

// Three grids, the first or the second a puzzle of 81 cells: the form meant.
bool looks_like_three_grid_copy(std::string_view text);

// Reads the last grid as a pencilmark grid; anything else throws
// PuzzleTextError saying which grid is at fault and why.
SheetGrids read_three_grid_copy(std::string_view text);

}  // namespace quendle
