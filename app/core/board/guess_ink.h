// SPDX-License-Identifier: GPL-3.0-or-later
// The inks of open guesses, as a second and a third pen on paper: colours
// that nothing else on the board uses (not the focus's yellow, the
// palette, the cursor or the flag of a cell to check), a blue and a brown
// that stay apart from black and from each other for protanopia,
// deuteranopia and tritanopia alike, each with a contrast of more than
// 6 : 1 on the board's white (and 5.6 : 1 on the focus's yellow).
#pragma once

#include "board/board_picture.h"
#include "sheet/guess.h"

#include <string_view>

namespace quendle {

constexpr std::string_view GUESS_INKS[GUESS_LEVELS] = {"#0060c0", "#a04800"};

// The ink of level 0 (ordinary) to GUESS_LEVELS.
constexpr std::string_view ink_colour(int level)
{
    return level ? GUESS_INKS[level - 1] : INK_COLOUR;
}

}  // namespace quendle
