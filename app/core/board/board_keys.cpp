// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/board_keys.h"

#include <algorithm>

namespace quendle {

namespace {

// Turns a key into either a new cursor or a change of the sheet at the cursor, never both. A
// result built from a cursor alone keeps Refresh::None.
Cell moved(Cell cursor, int rows, int cols)
{
    // Clamped, not wrapped: Right from column 8 asks for 9 and stays at 8.
    return {std::clamp(cursor.row + rows, 0, SIZE - 1), std::clamp(cursor.col + cols, 0, SIZE - 1)};
}

}  // namespace

KeyResult press_key(Sheet &sheet, Cell cursor, BoardKey key)
{
    using Name = BoardKey::Name;
    const int r = cursor.row;
    const int c = cursor.col;
    switch (key.name) {
    case Name::Left: return {moved(cursor, 0, -1)};
    case Name::Right: return {moved(cursor, 0, 1)};
    case Name::Up: return {moved(cursor, -1, 0)};
    case Name::Down: return {moved(cursor, 1, 0)};
    case Name::Home: return {key.ctrl ? Cell{0, 0} : Cell{r, 0}};
    case Name::End: return {key.ctrl ? Cell{SIZE - 1, SIZE - 1} : Cell{r, SIZE - 1}};
    case Name::Digit:
        // Also stops digit 0, the default of a BoardKey, before it reaches the sheet.
        if (key.digit < 1 || key.digit > SIZE)
            return {cursor};
        // Ctrl is tested before the filled cell, so that a number can be replaced while a plain
        // digit leaves it alone.
        if (key.ctrl) {
            sheet.commit(r, c, key.digit);
            return {cursor, Refresh::FinishMove};
        }
        if (sheet.board[r][c] != 0)
            return {cursor};
        sheet.toggle_mark(r, c, key.digit);
        return {cursor, Refresh::Redraw};
    case Name::Erase:
        if (sheet.board[r][c] == 0)
            return {cursor};
        sheet.erase(r, c);
        return {cursor, Refresh::FinishMove};
    }
    return {cursor};
}

}  // namespace quendle
