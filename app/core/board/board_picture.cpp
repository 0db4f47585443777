// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/board_picture.h"

#include "board/board_geometry.h"
#include "board/colour_palette.h"

namespace quendle {

namespace {

// A shading, a colour and nine marks on framed squares in every cell, and
// the grid.
constexpr std::size_t MOST_ITEMS = SIZE * SIZE * (2 + 3 * SIZE) + 2 * (SIZE + 1);

}  // namespace

// Bottom first, a layer at a time: the shading and the cells' colours,
// the frames of coloured marks and their colours (one colour after
// another, so that the painter fills each colour's squares at once), the
// digits, then the grid. Nothing of one cell reaches into another, so
// within a layer the order of the cells does not matter.
Picture redraw(const Sheet &sheet)
{
    Picture picture;
    picture.reserve(MOST_ITEMS);
    for (int r = 0; r < SIZE; ++r)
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
        }
    // The coloured marks' squares: each framed, then filled with its colour.
    constexpr int R = MARK_TILE_REACH;
    for (int k = 0; k <= COLOURS; ++k)
        for (int r = 0; r < SIZE; ++r)
            for (int c = 0; c < SIZE; ++c) {
                if (sheet.board[r][c])
                    continue;
                for (int mark : sheet.candidates[r][c]) {
                    const int colour = sheet.colours.marks[r][c][mark - 1];
                    if (!colour || (k && colour != k))
                        continue;
                    const Point p = slot_centre(r, c, mark);
                    if (k == 0)
                        picture.push_back(FilledRect{p.x - R, p.y - R, p.x + R, p.y + R, MARK_TILE_FRAME});
                    else
                        picture.push_back(FilledRect{p.x - R + 1, p.y - R + 1, p.x + R - 1, p.y + R - 1,
                                                     palette_colour(k).fill});
                }
            }
    for (int r = 0; r < SIZE; ++r)
        for (int c = 0; c < SIZE; ++c) {
            if (const int n = sheet.board[r][c]) {
                const Point p = cell_centre(r, c);
                picture.push_back(TextItem{p.x, p.y, DIGITS[n], FONT_MAIN, INK_COLOUR});
            } else {
                for (int mark : sheet.candidates[r][c]) {
                    const Point p = slot_centre(r, c, mark);
                    picture.push_back(TextItem{p.x, p.y, DIGITS[mark], FONT_CAND, INK_COLOUR});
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
