// SPDX-License-Identifier: GPL-3.0-or-later
// A grid whose marks stand in braces or parentheses and whose numbers
// stand bare, as some forums and solving programs write it:
//
//   {12} 5 {378} ...          (12)5(378)...
//
// Braces and parentheses always hold marks, even one ("{3}" is the mark
// 3); a bare digit is a number, "." or "0" an empty cell, and entries may
// touch. White space and the frame (- + | : ' * and runs of them) are
// passed over.
#pragma once

#include "sheet/sheet.h"

#include <string_view>

namespace quendle {

// A brace or parenthesis opens on a mark: the form meant.
bool looks_bracketed(std::string_view text);

// Reads UTF-8 text of 81 cells, row by row; anything else throws
// PuzzleTextError saying what was found and where.
SheetGrids read_bracketed_grid(std::string_view text);

}  // namespace quendle
