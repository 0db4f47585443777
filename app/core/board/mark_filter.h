// SPDX-License-Identifier: GPL-3.0-or-later
// The filter of marks, a way of looking at the board that the sheet knows
// nothing of (it is not saved, undone or copied): the marks of the focus
// number brought forward in every cell and the others faded, or the cells
// that hold exactly two marks lit and their marks brought forward. Off, the
// picture is the board's own, item for item.
#pragma once

#include "board/board_picture.h"
#include "sheet/sheet.h"

#include <optional>
#include <string_view>

namespace quendle {

enum class MarkFilter {
    Off,
    FocusMarks,  // the focus number's marks; nothing while there is none
    TwoMarks,    // the cells of exactly two marks
};

// A mark brought forward: larger and bold, in the ink it had.
constexpr FontSpec FONT_CAND_STRONG{"Arial", 14, true};
// A black mark that recedes; marks in another ink keep it.
constexpr std::string_view FADED_INK = "#a8a8a8";
// A cell of two marks that has no shading or colour of its own; one that
// has keeps it, and shows by its marks.
constexpr std::string_view LIT_CELL = "#d4e6ff";

// The menu entries' words, for the menu and the screen reader.
std::string_view mark_filter_name(MarkFilter filter);

// The digit the filter shows: the focus number while it shows one digit's marks.
std::optional<int> filter_digit(MarkFilter filter, const Sheet &sheet);

enum class MarkStress { Plain, Strong, Faded };

// How mark n of cell (r, c) shows under the filter; a mark of a cell that
// shows its number is never painted, and the filter leaves it plain.
MarkStress mark_stress(MarkFilter filter, const Sheet &sheet, int r, int c, int n);

// Whether the cell is one of two marks, under the filter that lights them.
bool lit_cell(MarkFilter filter, const Sheet &sheet, int r, int c);

// The board's picture as the filter shows it: the marks' fonts and inks
// changed, and the lit cells filled beneath everything.
void filter_marks(Picture &picture, const Sheet &sheet, MarkFilter filter);

// The board's picture with the filter: what the window, paper and files show.
Picture filtered_picture(const Sheet &sheet, MarkFilter filter);

}  // namespace quendle
