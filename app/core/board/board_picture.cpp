// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/board_picture.h"

#include "board/board_geometry.h"
#include "board/colour_palette.h"
#include "board/link_picture.h"
#include "board/guess_ink.h"

#include <array>
#include <vector>

namespace quendle {

namespace {

// A shading in four sides around a colour and nine marks on framed squares
// in every cell, and the grid.
constexpr std::size_t MOST_ITEMS = SIZE * SIZE * (5 + 3 * SIZE) + 2 * (SIZE + 1);

}  // namespace

// Bottom first, a layer at a time: the shading and the cells' colours,
// the frames of coloured marks and their colours (the colours one after
// another, so that the painter fills each colour's squares at once), the
// digits, then the grid. Nothing of one cell reaches into another, so
// within a layer the order of the cells does not matter.
Picture redraw(const Sheet &sheet)
{
    Picture picture;
    picture.reserve(MOST_ITEMS);
    // The shading first, then the cells' colours a colour at a time, so
    // that the painter fills each colour's cells at once.
    std::array<std::vector<FilledRect>, COLOURS + 1> cells;
    for (int r = 0; r < SIZE; ++r)
        for (int c = 0; c < SIZE; ++c) {
            const Point corner = cell_corner(r, c);
            const bool shaded = sheet.focus_num && sheet.cannot_place(r, c, *sheet.focus_num);
            const int k = sheet.colours.cells[r][c];
            const int x0 = corner.x, y0 = corner.y, x1 = x0 + CELL_SIZE, y1 = y0 + CELL_SIZE;
            if (shaded && k) {
                // The shading rings the colour: four sides around it.
                constexpr int IN = SHADED_COLOUR_INSET;
                picture.push_back(FilledRect{x0, y0, x1, y0 + IN, SHADE_COLOUR});
                picture.push_back(FilledRect{x0, y1 - IN, x1, y1, SHADE_COLOUR});
                picture.push_back(FilledRect{x0, y0 + IN, x0 + IN, y1 - IN, SHADE_COLOUR});
                picture.push_back(FilledRect{x1 - IN, y0 + IN, x1, y1 - IN, SHADE_COLOUR});
                cells[std::size_t(k)].push_back(FilledRect{x0 + IN, y0 + IN, x1 - IN, y1 - IN, palette_colour(k).fill});
            } else if (k) {
                cells[std::size_t(k)].push_back(FilledRect{x0, y0, x1, y1, palette_colour(k).fill});
            } else if (shaded) {
                picture.push_back(FilledRect{x0, y0, x1, y1, SHADE_COLOUR});
            }
        }
    for (const auto &colour : cells)
        picture.insert(picture.end(), colour.begin(), colour.end());
    // The coloured marks' squares, a colour at a time; one of its cell's own
    // colour stands in a frame, where it would not show otherwise.
    if (!sheet.colours.empty()) {
        constexpr int R = MARK_TILE_REACH;
        std::array<std::vector<Point>, COLOURS + 1> tiles;
        for (int r = 0; r < SIZE; ++r)
            for (int c = 0; c < SIZE; ++c) {
                if (sheet.board[r][c])
                    continue;
                for (int mark : sheet.candidates[r][c])
                    if (const int k = sheet.colours.marks[r][c][mark - 1]) {
                        const Point p = slot_centre(r, c, mark);
                        tiles[std::size_t(k)].push_back(p);
                        if (k == sheet.colours.cells[r][c])
                            picture.push_back(FilledRect{p.x - R, p.y - R, p.x + R, p.y + R, MARK_TILE_FRAME});
                    }
            }
        for (int k = 1; k <= COLOURS; ++k)
            for (const Point &p : tiles[std::size_t(k)])
                picture.push_back(FilledRect{p.x - R + 1, p.y - R + 1, p.x + R - 1, p.y + R - 1, palette_colour(k).fill});
    }
    // What an open guess wrote is in its own ink, and comes after the
    // ordinary digits an ink at a time, so that the painter changes its pen
    // once for each ink rather than from one digit to the next.
    const bool guessing = !sheet.guesses.empty();
    std::array<std::vector<TextItem>, GUESS_LEVELS> inked;
    const auto add = [&](const TextItem &item, int level) {
        if (level)
            inked[std::size_t(level - 1)].push_back(item);
        else
            picture.push_back(item);
    };
    for (int r = 0; r < SIZE; ++r)
        for (int c = 0; c < SIZE; ++c) {
            if (const int n = sheet.board[r][c]) {
                const Point p = cell_centre(r, c);
                const int level = guessing ? number_ink(sheet, r, c) : 0;
                add(TextItem{p.x, p.y, DIGITS[n], FONT_MAIN, ink_colour(level), {}}, level);
            } else {
                for (int mark : sheet.candidates[r][c]) {
                    const Point p = slot_centre(r, c, mark);
                    const int k = sheet.colours.marks[r][c][mark - 1];
                    const int level = guessing ? mark_ink(sheet, r, c, mark) : 0;
                    add(TextItem{p.x, p.y, DIGITS[mark], FONT_CAND, ink_colour(level), k ? palette_colour(k).fill : ""},
                        level);
                }
            }
        }
    for (const auto &items : inked)
        picture.insert(picture.end(), items.begin(), items.end());
    draw_grid(picture);
    draw_links(picture, sheet);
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
