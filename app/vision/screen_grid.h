// SPDX-License-Identifier: GPL-3.0-or-later
// Where a screen drew the puzzle's grid. A screenshot's grid stands upright
// and exact: nine equal cells a side, bounded by lines of any colour,
// contrast, width or dash, light on dark as well as dark on light. It is
// found from that regularity, from the edges between any two shades, where
// a photo's grid is found from the outline of its dark ink.
#pragma once

#include "grid_outline.h"

#include <algorithm>
#include <optional>

namespace quendle::vision {

// The corners of the largest upright 9 x 9 grid in a grey picture, or
// nothing when it holds none. The picture is at most 65,535 pixels high
// and wide (the reader looks at 4,000 at most, or at a grid's surroundings).
std::optional<Corners> screen_grid(const cv::Mat &grey);

// A screen's grid in textured cells one of whose sides is hidden along a
// part of it (a cursor's tile or a glow over the outer line), the other
// whole: looked for only where no other grid was taken, as it may take a
// photo's upright grid for a screen's.
std::optional<Corners> screen_grid_with_a_broken_side(const cv::Mat &grey);

// A grid of tiles, looked for harder: the page between them breaks each
// line's edges for the gap's height, bridged here up to a 40th of the
// picture's side (which the search for a grid of lines does not, a text's
// or a button's edges then joining its sides), and a highlighted tile may
// stand apart from the page by its hue alone (`colourful`: how far each
// pixel's colour is from a grey, the picture's size, or empty). Only in a
// screenshot's flat colour (`flat_pixels`, the grey's flat_share).
std::optional<Corners> tiled_screen_grid(const cv::Mat &grey, const cv::Mat &colourful, double flat_pixels);

// How far each pixel's colour is from a grey: its channels' spread (empty
// for a grey picture).
cv::Mat colourfulness(const cv::Mat &colour);

// The share of a grey picture's pixels of just the shade of the one on
// their left: a screenshot's flat colour has most, a photo's grain few.
double flat_share(const cv::Mat &grey);
constexpr double FLAT_PICTURE = 0.7;
// A screenshot kept losslessly (a PNG) has more still.
constexpr double LOSSLESS_FLAT = 0.9;

// A shade's step from its background as the dark ink it makes on white:
// steps up to `noise` (a JPEG's noise, a gradient's step) none, each one
// past it `gain` levels darker.
constexpr int SHADE_NOISE = 10;
constexpr int SHADE_GAIN = 3;
inline unsigned char ink_of_step(int step, int noise = SHADE_NOISE, int gain = SHADE_GAIN)
{
    return static_cast<unsigned char>(255 - std::clamp((step - noise) * gain, 0, 255));
}

// The median shade of `total` pixels counted by shade.
int median_shade(const int (&counts)[256], int total);

// A straightened screenshot's grid as dark ink on white paper: each cell's
// own shade (a highlight, a cursor, a shaded box, a dark theme) made white,
// and whatever stands out from it, darker or lighter, made dark by as much.
// `colour`, the same grid straightened in colour (three or four channels;
// empty for a grey picture): on a cell of a strong colour, a digit of
// nearly its grey (grey on purple) stands out by its colour instead.
cv::Mat against_own_shade(const cv::Mat &straight, const cv::Mat &colour = {});

}  // namespace quendle::vision
