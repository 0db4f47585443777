// SPDX-License-Identifier: GPL-3.0-or-later
// A puzzle given by its candidates alone, as 729 characters: nine for each
// cell, row by row, the digit d in the d-th place when d is a candidate
// there and "0" or "." when it is not. Solvers pass on puzzles that start
// from marks alone this way; every cell gets marks, none a number.
//
//   123000789 000456000 ...     (white space between is passed over, and
//                                a line may be wrapped anywhere)
#pragma once

#include "sheet/sheet.h"

#include <cstddef>
#include <string_view>

namespace quendle {

constexpr std::size_t CANDIDATE_STRING_LENGTH = SIZE * SIZE * SIZE;  // 729

// Digits and dots alone, more of them than a puzzle has cells: the form meant.
bool looks_like_candidate_string(std::string_view text);

// Reads the text; anything else throws PuzzleTextError saying what was
// found and where.
SheetGrids read_candidate_string(std::string_view text);

}  // namespace quendle
