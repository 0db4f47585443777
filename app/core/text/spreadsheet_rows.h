// SPDX-License-Identifier: GPL-3.0-or-later
// Nine rows copied from a spreadsheet: nine lines of nine fields split by
// tabs. An empty field is an empty cell; any other field is an entry as
// grids write it (cell_entry.h): one digit a number, several digits marks.
//
//   5<tab><tab>12<tab>...
//   <tab>3<tab><tab>...
#pragma once

#include "sheet/sheet.h"

#include <string_view>

namespace quendle {

// Tabs on nine lines: the form meant.
bool looks_like_spreadsheet_rows(std::string_view text);

// Reads the text (a last line break, or several, may follow the nine
// lines); anything else throws PuzzleTextError naming the row or the field.
SheetGrids read_spreadsheet_rows(std::string_view text);

}  // namespace quendle
