// SPDX-License-Identifier: GPL-3.0-or-later
// The colours a solver paints chains with, each with the short name the
// menus and the screen reader use. Chosen so that every pair stays apart
// (by at least 25 in CIELAB) for normal vision and, simulated, for
// protanopia, deuteranopia and tritanopia, none comes near the focus's
// yellow or the board's white, and a black digit keeps a contrast of at
// least 5 : 1 on each. The first four are two pairs, for two chains.
#pragma once

#include "sheet/sheet.h"

#include <string_view>

namespace quendle {

struct PaletteColour {
    std::string_view name;
    std::string_view fill;  // #rrggbb
};

constexpr PaletteColour PALETTE[COLOURS] = {
    {"赤", "#f84040"}, {"青", "#5070ff"}, {"緑", "#60c078"},   {"橙", "#ffb848"},
    {"紫", "#a880d8"}, {"水色", "#48f0ff"}, {"桃", "#e06098"}, {"黄緑", "#d0ff98"},
};

// Colour k, 1 to COLOURS.
constexpr const PaletteColour &palette_colour(int k)
{
    return PALETTE[k - 1];
}

}  // namespace quendle
