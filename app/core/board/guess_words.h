// SPDX-License-Identifier: GPL-3.0-or-later
// Guesses in words: an entry of a guess, the state of the guesses for the
// window's title, and what starting, dropping or keeping one changed, for
// a screen reader.
#pragma once

#include "sheet/sheet.h"

#include <string>

namespace quendle {

// What follows an entry in the ink of guess `level` in its cell's name:
// "仮置き" for the outermost, "仮置き2" for the one within it.
std::string guess_entry_words(int level);

// The guesses open: "" for none, "仮置き中", "仮置き中・2 段目".
std::string guess_state_words(const Sheet &sheet);

enum class GuessMove { Start, Drop, Keep };

// What starting, dropping or keeping a guess did, from the sheet before it
// to the sheet after it: "仮置きを始めました", "2 段目の仮置きを始めました",
// "仮置きを取り消しました、3 マスを元に戻しました",
// "仮置きを確定しました、数字 2 個と候補 3 個を通常の書き込みにしました"
// (or "を 1 段目の仮置きにしました" within another guess), each ending
// with the guess still open, if any ("、1 段目の仮置き中").
std::string guess_change_words(GuessMove move, const Sheet &before, const Sheet &after);

// Why a start, drop or keep did nothing: "仮置きは 2 段目までです",
// "仮置きはしていません".
std::string guess_refusal_words(GuessMove move);

}  // namespace quendle
