// SPDX-License-Identifier: GPL-3.0-or-later
// What a press of the left button does to the sheet, and which refresh the
// window owes afterwards.
#pragma once

#include "sheet/sheet.h"

namespace quendle {

enum class Refresh {
    None,        // nothing changed: not even a repaint
    Redraw,      // only marks changed
    FinishMove,  // a number changed: recolour the number bar, then repaint
};

// A single press: erases a filled cell, or toggles the mark under the
// pointer in an empty one.
Refresh press_at(Sheet &sheet, int x, int y);

// The second press of a double click (the first came through press_at):
// commits the number of the slot under the pointer in an empty cell.
Refresh double_press_at(Sheet &sheet, int x, int y);

}  // namespace quendle
