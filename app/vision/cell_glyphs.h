// SPDX-License-Identifier: GPL-3.0-or-later
// The mark in each cell of a straightened grid: a digit's glyph, scaled to
// a fixed square, or nothing where the cell is empty or holds only small
// candidate marks.
#pragma once

#include <opencv2/core.hpp>

#include <array>

namespace quendle::vision {

constexpr int GLYPH_PX = 28;

struct CellGlyph {
    cv::Mat glyph;        // GLYPH_PX square, ink white on black in grey levels; empty when no digit
    float sureness = 1;   // how sure the reader is that the cell is empty or holds a digit
};

std::array<CellGlyph, 81> cell_glyphs(const cv::Mat &straight);

// The glyph of the ink (white on black) inside box, centred in a GLYPH_PX
// square with its aspect kept.
cv::Mat glyph_of(const cv::Mat &ink, const cv::Rect &box);

}  // namespace quendle::vision
