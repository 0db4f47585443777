// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a Sudoku puzzle from a picture: a photo of a printed page or a
// screenshot. Pixels in, 81 readings out, each with how sure the reader is.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace quendle::vision {

// Bgrx8888: blue, green, red and a byte that is not read, as a 32-bit
// 0xffRRGGBB pixel lies in a little-endian machine's memory.
enum class PixelFormat { Gray8, Rgb888, Rgba8888, Bgrx8888 };

// A decoded picture in memory, rows top to bottom, owned by the caller.
struct ImageView {
    int width = 0;
    int height = 0;
    std::ptrdiff_t bytes_per_line = 0;
    PixelFormat format = PixelFormat::Gray8;
    const unsigned char *pixels = nullptr;
};

struct CellReading {
    int digit = 0;            // 1 to 9, or 0 for an empty cell
    float confidence = 1.0f;  // from 0 to 1
    // An empty cell's candidate marks, bit n - 1 for mark n, and how sure
    // the reader is of them, from 0 to 1.
    std::uint16_t marks = 0;
    float marks_confidence = 1.0f;
};

struct PicturePoint {
    float x = 0;
    float y = 0;
};

struct GridReading {
    std::array<CellReading, 81> cells{};  // row by row
    // Where the grid lies in the picture, in its pixels: the grid's top
    // left, top right, bottom right and bottom left corners as its digits
    // stand upright (a photo of a turned page has them turned too).
    std::array<PicturePoint, 4> corners{};
};

// A reading below this confidence is doubtful: it is the reader's best, and
// the user is told to check it.
constexpr float SURE = 0.5f;

// No 9 x 9 grid in the picture; what() says why, in Japanese.
class NoGridFound : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

GridReading read_grid(const ImageView &image);

// The reading as 81 characters, a digit or '.' for each cell, row by row.
inline std::string reading_text(const GridReading &reading)
{
    std::string text;
    for (const CellReading &cell : reading.cells)
        text += cell.digit ? char('0' + cell.digit) : '.';
    return text;
}

}  // namespace quendle::vision
