// SPDX-License-Identifier: GPL-3.0-or-later
// A puzzle as text, the way puzzle sites and solving programs pass it on:
// 81 cells row by row, a digit for a number and "." (or "0") for an empty
// cell. Reading also takes a printed grid: whitespace, line breaks and the
// frame characters "|", "-" and "+" are passed over, and so are lines of
// the frame alone, with "*" at their corners.
#pragma once

#include "sheet/sheet.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace quendle {

// Why a text is not a puzzle, in words for the user.
class PuzzleTextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One line of 81 characters; marks are not part of it.
std::string puzzle_line(const Board &board);

// Reads UTF-8 text; anything but 81 cells throws PuzzleTextError.
Board read_puzzle(std::string_view text);

}  // namespace quendle
