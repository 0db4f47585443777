// SPDX-License-Identifier: GPL-3.0-or-later
// What the reader knows of each cell it read, written for the script that
// measures how likely a cell is to be read wrong (scripts/fit-doubt): with
// QUENDLE_CELL_FEATURES naming a file, `quendle --read-image` and the
// screen renders' bench add to it one line a cell. Header only: the
// program, which loads the reader as a module, writes it too.
#pragma once

#include "photo_reader.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace quendle::vision {

// Appends the reading's 81 cells to the file QUENDLE_CELL_FEATURES names,
// if it names one: tab-separated, the picture's name, the cell (0 to 80),
// the digit read (0 for none), its confidence, the marks' confidence, how
// many marks, whether its number repeats in a row, column or box, the
// cell's side in the picture's pixels, and, where `wrong` holds 81
// characters, whether the cell's number was read wrong ('1'), its marks
// only ('m'), or the cell right ('0'), else "-".
inline void write_cell_features(const GridReading &reading, const std::string &picture,
                                const std::string &wrong = {})
{
    const char *to = std::getenv("QUENDLE_CELL_FEATURES");
    if (!to || !*to)
        return;
    std::FILE *file = std::fopen(to, "a");
    if (!file)
        return;
    const PicturePoint a = reading.corners[0], b = reading.corners[1];
    const double cell_px = std::hypot(double(b.x - a.x), double(b.y - a.y)) / 9;
    for (int i = 0; i < 81; ++i) {
        const CellReading &cell = reading.cells[std::size_t(i)];
        bool repeated = false;
        for (int j = 0; j < 81 && cell.digit; ++j) {
            const bool row = i / 9 == j / 9, column = i % 9 == j % 9;
            const bool box = i / 27 == j / 27 && i % 9 / 3 == j % 9 / 3;
            repeated = repeated || (j != i && (row || column || box) && reading.cells[std::size_t(j)].digit == cell.digit);
        }
        std::fprintf(file, "%s\t%d\t%d\t%.5f\t%.5f\t%d\t%d\t%.2f\t%c\n", picture.c_str(), i, cell.digit,
                     double(cell.confidence), double(cell.marks_confidence), std::popcount(cell.marks), int(repeated),
                     cell_px, wrong.size() == 81 ? wrong[std::size_t(i)] : '-');
    }
    std::fclose(file);
}

}  // namespace quendle::vision
