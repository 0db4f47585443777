// SPDX-License-Identifier: GPL-3.0-or-later
// The picture of the board as plain data: the items to paint, bottom first.
// The board widget paints exactly this list and nothing else.
#pragma once

#include "sheet/sheet.h"

#include <string_view>
#include <variant>
#include <vector>

namespace quendle {

struct FontSpec {
    std::string_view family;
    int points = 0;
    bool bold = false;
    friend bool operator==(const FontSpec &, const FontSpec &) = default;
};

constexpr FontSpec FONT_MAIN{"Arial", 42};  // committed numbers
constexpr FontSpec FONT_CAND{"Arial", 12};  // pencil marks

// A rectangle filled without outline, from (x0, y0) up to but not including (x1, y1).
struct FilledRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::string_view fill;
    friend bool operator==(const FilledRect &, const FilledRect &) = default;
};

// The digits the board shows, as text that lives as long as the program.
constexpr std::string_view DIGITS[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

// Text centred on (x, y). A coloured mark names the fill of its square
// (MARK_TILE_REACH - 1 around its centre), which an earlier item fills and
// nothing but the cursor and a cell's flag covers: a painter may then
// paint the square and the text as one.
struct TextItem {
    int x = 0, y = 0;
    std::string_view text;
    FontSpec font;
    std::string_view colour;
    std::string_view ground;
    friend bool operator==(const TextItem &, const TextItem &) = default;
};

// A straight line centred on its end points, with flat ends.
struct Line {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int width = 1;
    std::string_view colour;
    friend bool operator==(const Line &, const Line &) = default;
};

// A link between marks: a curve from `from` to `to`, pulled toward `bend`
// (a quadratic curve; straight when `bend` is their midpoint), with round
// ends, solid or dashed.
struct LinkStroke {
    double x0 = 0, y0 = 0, bx = 0, by = 0, x1 = 0, y1 = 0;
    bool dashed = false;
    friend bool operator==(const LinkStroke &, const LinkStroke &) = default;
};

// The outline, with rounded corners, around the marks of a group a link
// ends at: one pixel wide, on the outermost pixels from (x0, y0) up to but
// not including (x1, y1).
struct GroupFrame {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    friend bool operator==(const GroupFrame &, const GroupFrame &) = default;
};

using Item = std::variant<FilledRect, TextItem, Line, LinkStroke, GroupFrame>;
using Picture = std::vector<Item>;

constexpr std::string_view BOARD_BACKGROUND = "white";
constexpr std::string_view SHADE_COLOUR = "yellow";
constexpr std::string_view INK_COLOUR = "black";
// A coloured mark stands on a square of its colour, this far from the
// mark's centre each way less one pixel (in a slot of 24); on a cell of
// the same colour, the square has a frame of this colour one pixel wide,
// so that it shows. Squares are filled as whole pixels, as cheap as the
// shading, where discs would have to be blended in.
constexpr int MARK_TILE_REACH = 10;
constexpr std::string_view MARK_TILE_FRAME = "#404040";
// On a cell that is shaded for the focus and coloured, the colour stands
// this far inside the shading, so that both show.
constexpr int SHADED_COLOUR_INSET = 10;

// The whole board from the sheet: shading for the focus number and the
// cells' colours, numbers, marks (a coloured one on a square of its colour),
// the grid, and the links between marks on top of everything. The items live in one block, sized
// for the fullest board.
Picture redraw(const Sheet &sheet);

// The 20 grid lines, thick around each box.
void draw_grid(Picture &picture);

}  // namespace quendle
