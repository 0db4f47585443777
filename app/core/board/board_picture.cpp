// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/board_picture.h"

#include "board/board_geometry.h"
#include "board/colour_palette.h"

namespace quendle {

namespace {

// A shading, a colour and nine marks on discs in every cell, and the grid.
constexpr std::size_t MOST_ITEMS = SIZE * SIZE * (2 + 2 * SIZE) + 2 * (SIZE + 1);

}  // namespace

Picture redraw(const Sheet &sheet)
{
    Picture picture;
    picture.reserve(MOST_ITEMS);
    for (int r = 0; r < SIZE; ++r) {
        for (int c = 0; c < SIZE; ++c) {
            const Point corner = cell_corner(r, c);
            const bool shaded = sheet.focus_num && sheet.cannot_place(r, c, *sheet.focus_num);
            if (shaded)
                picture.push_back(FilledRect{corner.x, corner.y, corner.x + CELL_SIZE,
                                             corner.y + CELL_SIZE, SHADE_COLOUR});
            if (const int k = sheet.colours.cells[r][c]) {
                const int inset = shaded ? SHADED_COLOUR_INSET : 0;
                picture.push_back(FilledRect{corner.x + inset, corner.y + inset, corner.x + CELL_SIZE - inset,
                                             corner.y + CELL_SIZE - inset, palette_colour(k).fill});
            }
            if (const int n = sheet.board[r][c]) {
                const Point p = cell_centre(r, c);
                picture.push_back(TextItem{p.x, p.y, DIGITS[n], FONT_MAIN, INK_COLOUR});
            } else {
                for (int mark : sheet.candidates[r][c]) {
                    const Point p = slot_centre(r, c, mark);
                    if (const int k = sheet.colours.marks[r][c][mark - 1])
                        picture.push_back(Disc{p.x, p.y, DISC_RADIUS, palette_colour(k).fill, DISC_RING});
                    picture.push_back(TextItem{p.x, p.y, DIGITS[mark], FONT_CAND, INK_COLOUR});
                }
            }
        }
    }
    draw_grid(picture);
    return picture;
}

void draw_grid(Picture &picture)
{
    for (int i = 0; i <= SIZE; ++i) {
        const int width = i % 3 == 0 ? 5 : 1;
        const int at = i * CELL_SIZE;
        picture.push_back(Line{0, at, BOARD_PIXELS, at, width, INK_COLOUR});
        picture.push_back(Line{at, 0, at, BOARD_PIXELS, width, INK_COLOUR});
    }
}

}  // namespace quendle
