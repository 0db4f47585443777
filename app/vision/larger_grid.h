// SPDX-License-Identifier: GPL-3.0-or-later
// A printed page may show more than one grid: yesterday's solution printed
// small beside the puzzle, the next puzzle half in the frame. The puzzle is
// the larger; a shadow's edge across it may hide its outline from the first
// way of looking for outlines, so that a smaller grid beside it is found
// first. Where the grid taken leaves room for one clearly larger, the
// picture's other outlines are looked at for it, and a larger grid that
// reads as a puzzle is taken instead.
#pragma once

namespace quendle::vision {

// How much larger, in area, a grid must be to be another than the one taken
// (the same grid's outline found again, on the other side of a thick line
// or of a shadow's edge, is within a few per cent of it); a solution
// printed beside a puzzle has a quarter of its area or less.
constexpr double CLEARLY_LARGER = 1.8;

// Whether a grid of `area` may be the page's puzzle where one of `taken`
// was taken first.
inline bool clearly_larger(double area, double taken) { return area >= CLEARLY_LARGER * taken; }

// Whether the picture has room for a grid clearly larger than one of
// `taken`: the grid taken fills less of it than that.
inline bool room_for_larger(double taken, double picture_area) { return CLEARLY_LARGER * taken <= picture_area; }

}  // namespace quendle::vision
