// SPDX-License-Identifier: GPL-3.0-or-later
// The mark in each cell of a straightened grid: a digit's glyph, scaled to
// a fixed square, or nothing where the cell is empty or holds only small
// candidate marks.
#pragma once

#include <opencv2/core.hpp>

#include <array>
#include <vector>

namespace quendle::vision {

constexpr int GLYPH_PX = 28;

struct CellGlyph {
    cv::Mat glyph;        // GLYPH_PX square, ink white on black in grey levels; empty when no digit
    float sureness = 1;   // how sure the reader is that the cell is empty or holds a digit
    // The glyph is ink too small, flat or far from the middle to be taken
    // for a digit by its size alone (a digit written small or flat, or
    // dust, a stain, a line's remains): the network, which learnt empty
    // cells' ink beside digits, says whether it is a digit.
    bool proposed = false;
    // Its pieces together stand a digit's height in the cell's middle
    // though none is a digit (a digit worn or broken into pieces): a cell
    // never surely empty, whatever the network says of its pieces.
    bool broken = false;
    // The whole cell inside its lines, GLYPH_PX square, ink white on black
    // in grey levels: where the glyph's ink lies in the cell and how large
    // it is, beside what else is there, which the network weighs in
    // telling a digit from dust or a line's remains. Empty when no digit,
    // and in a screen's grid.
    cv::Mat cell;
    // The digit read again with its cell's top left corner cut off, more
    // each time: what touches it there may be a killer puzzle's cage sum
    // (against a 1's flag), to be read without. Empty for most digits.
    std::vector<cv::Mat> cut;
    // Drawn sharp, the digit is a round, solid blob: a bold digit whose
    // holes closed (a JPEG's, or a bold serif's small ones), or a mark on
    // an app's disc, which the network's reading tells apart.
    bool blob = false;
};

// How tall a digit is, as a share of the cell: at least `digit`; ink from
// `doubt` up that is no digit leaves a doubt about an empty cell. A photo
// of print's digits stand at least 0.35 of the cell high, its candidate
// marks, three to a row, well under 0.27.
struct DigitSizes {
    double digit = 0.35;
    double doubt = 0.27;
    // Drawn by a screen, its digits sharp: no digit is a round, solid blob
    // (a highlight's disc with a mark on it), as a photo's blurred bold
    // digit may be.
    bool sharp = false;
};

// The cells' glyphs, a digit being a piece of the sizes' height.
std::array<CellGlyph, 81> cell_glyphs(const cv::Mat &straight, const DigitSizes &sizes = {});

// The sizes of the digits in a grid a screen drew: they are all of one
// size, which an app may make smaller than print's, and its candidate marks
// smaller again. Where marks and digits are too close in height to tell
// apart, a photo's sizes, with a doubt about every cell whose ink comes
// near a digit's height.
DigitSizes drawn_digit_sizes(const cv::Mat &straight);

// The glyph of the ink (white on black) inside box, centred in a GLYPH_PX
// square with its aspect kept.
cv::Mat glyph_of(const cv::Mat &ink, const cv::Rect &box);

// A cell's grey levels (dark ink on light paper) as its whole view for
// the network: GLYPH_PX square, ink white on black, the paper 0 and the
// darkest ink 255.
cv::Mat cell_view(const cv::Mat &grey_cell);

}  // namespace quendle::vision
