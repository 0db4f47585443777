// SPDX-License-Identifier: GPL-3.0-or-later
// The links between marks in the board's picture: each from the edge of
// one mark's square (or of the frame around a group's marks) to the
// other's, straight where that passes clear of the digits on its way, or
// else bent gently to the side that passes over the fewest.
#pragma once

#include "board/board_picture.h"

namespace quendle {

// Both links' ink: dark red, apart from the grid's black and the digits'.
constexpr std::string_view LINK_COLOUR = "#c01818";
constexpr int LINK_WIDTH = 2;       // board units
constexpr int GROUP_FRAME_REACH = 10;  // from a group's marks' centres to its frame
// The most a link is bent: its middle this far to the side at most.
constexpr int MOST_BEND = 24;

// The frames of the groups, then the links, in the order drawn.
void draw_links(Picture &picture, const Sheet &sheet);

// How many of the digits on the board (other than the link's own marks) the
// stroke passes over; more than there are digits when it leaves the board.
int digits_crossed(const LinkStroke &stroke, const Sheet &sheet, const Link &link);

}  // namespace quendle
