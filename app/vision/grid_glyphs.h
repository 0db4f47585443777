// SPDX-License-Identifier: GPL-3.0-or-later
// From a picture to its grid straightened: the reader's steps before it
// finds the cells' glyphs and tells digits apart, which training shares.
#pragma once

#include "cell_glyphs.h"
#include "grid_outline.h"
#include "photo_reader.h"

#include <array>

namespace quendle::vision {

// The picture's grid straightened, as it lies in the picture (which may be
// turned a quarter or half round), where its corners are in the picture's
// pixels, and whether a screen drew it (upright, its digits of one size);
// throws NoGridFound.
cv::Mat straight_grid(const ImageView &image, Corners *in_picture = nullptr, bool *drawn = nullptr);

// The picture's grid read as read_grid reads it, with a screen's lattice at
// `first_lattice` (in the picture's pixels, where not null) taken as the
// first the picture allows: where it is not the puzzle's, the reader finds
// that its reading makes no sense and reads the lattices beside it, then
// the picture's others, or refuses.
GridReading read_grid_from(const ImageView &image, const Corners *first_lattice);

// The grid turned by quarter turns clockwise (0 to 3).
cv::Mat turned(const cv::Mat &straight, int quarter_turns);

// What a straightened grid holds, turned the way its digits stand upright;
// the quarter turns clockwise that stood them upright. A grid a screen drew
// stands upright, its digits read at the size they are drawn; so does one
// known to be `upright`. With `only_turn` (0 to 3), only that many quarter
// turns are tried.
GridReading read_straight_grid(const cv::Mat &straight, const class DigitClassifier &classifier,
                               int *quarter_turns = nullptr, bool drawn = false, bool upright = false,
                               int only_turn = -1);

}  // namespace quendle::vision
