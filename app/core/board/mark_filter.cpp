// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/mark_filter.h"

#include "board/board_geometry.h"

#include <array>

namespace quendle {

// Restyles a finished picture of the board according to a filter, reading the sheet but never
// changing it. The picture is drawn by redraw first, then filter_marks walks its items, works out
// a mark's cell and digit from its position and text, and asks mark_stress how it should look. The
// same lit_cell test decides which cells are filled and which marks turn strong, so the two agree.
std::string_view mark_filter_name(MarkFilter filter)
{
    switch (filter) {
    case MarkFilter::FocusMarks: return "候補の強調：注目する数字";
    case MarkFilter::TwoMarks: return "候補の強調：候補が二つのマス";
    case MarkFilter::Off: break;
    }
    return "候補の強調：なし";
}

std::optional<int> filter_digit(MarkFilter filter, const Sheet &sheet)
{
    return filter == MarkFilter::FocusMarks ? sheet.focus_num : std::nullopt;
}

bool lit_cell(MarkFilter filter, const Sheet &sheet, int r, int c)
{
    return filter == MarkFilter::TwoMarks && sheet.board[r][c] == 0 && sheet.candidates[r][c].size() == 2;
}

MarkStress mark_stress(MarkFilter filter, const Sheet &sheet, int r, int c, int n)
{
    if (sheet.board[r][c] != 0 || !sheet.candidates[r][c].count(n))
        return MarkStress::Plain;
    switch (filter) {
    case MarkFilter::Off: return MarkStress::Plain;
    case MarkFilter::FocusMarks:
        if (!sheet.focus_num)
            return MarkStress::Plain;
        return n == *sheet.focus_num ? MarkStress::Strong : MarkStress::Faded;
    case MarkFilter::TwoMarks: return lit_cell(filter, sheet, r, c) ? MarkStress::Strong : MarkStress::Faded;
    }
    return MarkStress::Plain;
}

void filter_marks(Picture &picture, const Sheet &sheet, MarkFilter filter)
{
    if (filter == MarkFilter::Off || (filter == MarkFilter::FocusMarks && !sheet.focus_num))
        return;
    // Which cells have a rectangle of their own that fills them whole (the
    // shading, a colour) or in part (the shading ringing a colour).
    std::array<std::array<bool, SIZE>, SIZE> filled{};
    for (Item &item : picture) {
        if (const auto *rect = std::get_if<FilledRect>(&item)) {
            // The rectangle's top left corner picks the cell, and only a width above half a cell
            // counts as filling it: with cells of 72 units, 36 is too narrow and 37 is enough.
            if (const auto cell = cell_at(rect->x0, rect->y0); cell && rect->x1 - rect->x0 > CELL_SIZE / 2)
                filled[std::size_t(cell->row)][std::size_t(cell->col)] = true;
        } else if (auto *text = std::get_if<TextItem>(&item); text && text->font == FONT_CAND && text->text.size() == 1) {
            const auto cell = cell_at(text->x, text->y);
            // The text "7" gives 7; a character that is no digit from 1 to 9 falls outside the
            // range below and its item is left alone.
            const int n = text->text[0] - '0';
            if (!cell || n < 1 || n > SIZE)
                continue;
            switch (mark_stress(filter, sheet, cell->row, cell->col, n)) {
            case MarkStress::Plain: break;
            case MarkStress::Strong: text->font = FONT_CAND_STRONG; break;
            case MarkStress::Faded:
                if (text->colour == INK_COLOUR)
                    text->colour = FADED_INK;
                break;
            }
        }
    }
    if (filter != MarkFilter::TwoMarks)
        return;
    // The lit cells beneath everything: nothing else fills them.
    Picture lit;
    // This has to follow the walk over the whole picture, since only then is `filled` complete.
    for (int r = 0; r < SIZE; ++r)
        for (int c = 0; c < SIZE; ++c)
            if (lit_cell(filter, sheet, r, c) && !filled[std::size_t(r)][std::size_t(c)]) {
                const Point corner = cell_corner(r, c);
                lit.push_back(FilledRect{corner.x, corner.y, corner.x + CELL_SIZE, corner.y + CELL_SIZE, LIT_CELL});
            }
    // Items at the front are painted first, so the new fills go there to lie under the grid,
    // numbers and marks.
    picture.insert(picture.begin(), lit.begin(), lit.end());
}

Picture filtered_picture(const Sheet &sheet, MarkFilter filter)
{
    Picture picture = redraw(sheet);
    filter_marks(picture, sheet, filter);
    return picture;
}

}  // namespace quendle
