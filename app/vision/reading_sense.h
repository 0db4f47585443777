// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a reading makes sense as a picture of a Sudoku: its numbers
// repeat in a row, column or box only where a player wrote a wrong entry,
// a few times at most. A reading whose numbers repeat far more was read
// from a wrong lattice (shifted, a box too large or small, a keypad or a
// second grid taken for the puzzle's). This decides only whether the reader
// trusts what it read: the sheet itself takes any numbers.
#pragma once

#include "photo_reader.h"

#include <bitset>

namespace quendle::vision {

// How many numbers repeat in the reading's rows, columns and boxes: in each
// of the 27, every number past the first of its kind. With `sure_only`,
// only among the cells the reader is sure of.
int repeats(const GridReading &reading, bool sure_only = false);

// The cells whose number repeats in one of their rows, columns or boxes.
std::bitset<81> repeated_cells(const GridReading &reading);

// The most repeats a picture of a Sudoku shows: the true contents of the
// 330 shared screenshots, scans and photos the reader is shaped on (a
// solver's screenshot of its conflicts in red among them) have 6 at most,
// 9 in 10 of them none.
constexpr int MOST_REPEATS = 8;

// The reading's numbers repeat no more than a picture of a Sudoku's do.
inline bool makes_sense(const GridReading &reading)
{
    return repeats(reading) <= MOST_REPEATS;
}

// A reading whose numbers repeat too often among the cells the reader is
// doubtful of only: what it is sure of makes sense, and the user checks
// the rest.
inline bool sure_part_makes_sense(const GridReading &reading)
{
    return repeats(reading, true) <= MOST_REPEATS;
}

// The reading with the cells whose number repeats made doubtful, each
// being one of a wrong entry's, or a misread cell's, pair: all of them
// where the reader is sure of each, none where it doubts one already
// (which explains the repeat).
void doubt_repeats(GridReading &reading);

}  // namespace quendle::vision
