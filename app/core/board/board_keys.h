// SPDX-License-Identifier: GPL-3.0-or-later
// What a key does on the board: the cell cursor's moves, and the changes of
// the cell under it, which take the same road as a press of the mouse.
#pragma once

#include "board/board_geometry.h"
#include "board/board_input.h"
#include "sheet/sheet.h"

namespace quendle {

// Where the cursor starts: the centre cell.
constexpr Cell CURSOR_START{4, 4};

// A key as the board understands it, whatever the keyboard layout.
struct BoardKey {
    enum class Name {
        Left, Right, Up, Down,
        Home,   // first cell of the row; with ctrl the top-left cell
        End,    // last cell of the row; with ctrl the bottom-right cell
        Digit,  // 1 to 9: a mark; with ctrl the number
        Erase,  // Delete, Backspace, 0
    };
    Name name;
    int digit = 0;
    bool ctrl = false;
    friend bool operator==(const BoardKey &, const BoardKey &) = default;
};

struct KeyResult {
    Cell cursor;                      // where the cursor is afterwards
    Refresh refresh = Refresh::None;  // what the sheet's change owes the window
};

// Moves the cursor or changes the sheet at it. A digit toggles mark n in an
// empty cell and does nothing on a number; ctrl and a digit writes n as a
// double click on slot n does, replacing a number; erasing takes the number
// away and lets its marks show again. The cursor stops at the board's edges.
KeyResult press_key(Sheet &sheet, Cell cursor, BoardKey key);

}  // namespace quendle
