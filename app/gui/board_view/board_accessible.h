// SPDX-License-Identifier: GPL-3.0-or-later
// The board as a screen reader sees it: a table of 9 x 9 cells, each named
// for what it shows and described by its place, the cursor's cell being the
// focused one. The cells are made once, with the board's interface, and
// live as long as it does.
#pragma once

#include <string>

namespace quendle {

class BoardView;

// Lets Qt build the board's interface; call before any board is made or
// named, since Qt picks a widget's interface the first time it is asked.
void install_board_accessibility();

// The cells whose content or shading changed since the board was last
// shown tell the screen reader so.
void tell_sheet_shown(BoardView *view);

// The screen reader says what the focus number is now and, while the
// keyboard is on the board, whether it can go in the cursor's cell.
void tell_focus_number(BoardView *view);

// The screen reader says these words once.
void tell_words(BoardView *view, const std::string &words);

// The cursor's cell becomes the focus of the screen reader.
void tell_cursor_focused(BoardView *view);

}  // namespace quendle
