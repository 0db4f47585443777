// SPDX-License-Identifier: GPL-3.0-or-later
// A row, a column or a box in words, for a screen reader: where a number
// stands in it and where it is marked, and which of a box's cells hold
// two marks. What a sighted solver takes in at a glance from the filter.
#pragma once

#include "board/board_geometry.h"
#include "sheet/sheet.h"

#include <optional>
#include <string>

namespace quendle {

enum class House { Row, Column, Box };

// The house's own name: "3行", "5列", or the box by its place on the board
// ("左上のブロック", "中央のブロック", "右下のブロック").
std::string house_name(House house, Cell cell);

// Where digit n stands in the cursor's row, column or box and where it is
// marked, in empty cells: "3行：7は5列、候補7は2列と8列". A number that
// stands and has no marks left is said alone ("3行：7は5列"); one that does
// not stand says so ("3行：7はなし、候補7は2列"), and no marks too
// ("3行：7はなし、候補7なし"). Cells of a box are named in full
// ("中央のブロック：7は4行5列"). Without a digit: "3行：注目する数字なし".
std::string house_words(const Sheet &sheet, House house, Cell cursor, std::optional<int> n);

// The cells of the cursor's box that hold exactly two marks, and their
// marks: "中央のブロック：候補が二つのマスは4行4列に2と7、6行5列に3と9",
// or "中央のブロック：候補が二つのマスはなし".
std::string two_mark_cells_words(const Sheet &sheet, Cell cursor);

}  // namespace quendle
