// SPDX-License-Identifier: GPL-3.0-or-later
// A guess (仮置き): at a dead end the position as it stands is kept as the
// point the guess starts from, and whatever is written after it is in the
// guess's ink. Dropping the guess puts that position back whole, in one
// step; keeping it makes its numbers and marks those of the guess around
// it, or ordinary ones. A guess may be made within a guess, GUESS_LEVELS
// deep, each in its own ink; they are dropped or kept from the innermost
// out.
//
// The ink is not stored but read from the starting points: a number or a
// mark is in the ink of the innermost guess whose starting point did not
// have it, so the ink shows exactly what dropping would take away (a
// number erased and written again as it stood is ordinary again).
#pragma once

#include "sheet/sheet.h"

namespace quendle {

constexpr int GUESS_LEVELS = 2;

// A starting point: the numbers, marks and colours as they stood. The
// focus number is not part of it.
struct GuessStart {
    Board board{};
    Candidates candidates{};
    Colouring colours{};
    friend bool operator==(const GuessStart &, const GuessStart &) = default;
};

// How many guesses are open, one within another: 0 to GUESS_LEVELS.
int guess_level(const Sheet &sheet);

// The ink of the number in (r, c), and of mark n there: 0 for an ordinary
// one (or none), else the level of the guess that wrote it, 1 for the
// outermost.
int number_ink(const Sheet &sheet, int r, int c);
int mark_ink(const Sheet &sheet, int r, int c, int n);

// A guess started: the position as it stands kept. Not beyond
// GUESS_LEVELS (false, nothing changed).
bool start_guess(Sheet &sheet);
// The innermost guess dropped: its starting point's numbers, marks and
// colours put back, the focus number kept. False without a guess.
bool drop_guess(Sheet &sheet);
// The innermost guess kept: its starting point forgotten, so that what it
// wrote is in the ink of the guess around it. False without a guess.
bool keep_guess(Sheet &sheet);

// Whether two lists of starting points hold the same positions.
bool same_guesses(const GuessStarts &a, const GuessStarts &b);

// How many numbers and marks in sight are in the ink of `level`.
struct InkCount {
    int numbers = 0;
    int marks = 0;
    friend bool operator==(const InkCount &, const InkCount &) = default;
};
InkCount count_ink(const Sheet &sheet, int level);

}  // namespace quendle
