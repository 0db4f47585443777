// SPDX-License-Identifier: GPL-3.0-or-later
#include "reading_sense.h"

#include <algorithm>
#include <array>

namespace quendle::vision {

namespace {

// The 27 rows, columns and boxes, each as its nine cells.
using Units = std::array<std::array<int, 9>, 27>;

// Units 0 to 8 are the rows, 9 to 17 the columns and 18 to 26 the boxes; cells are numbered row by
// row from 0 to 80.
constexpr Units units()
{
    Units all{};
    for (int u = 0; u < 9; ++u)
        for (int i = 0; i < 9; ++i) {
            all[std::size_t(u)][std::size_t(i)] = u * 9 + i;
            all[std::size_t(9 + u)][std::size_t(i)] = i * 9 + u;
            // For u = 4 and i = 5 the row is 3 + 1 and the column 3 + 2, so the cell is 4 * 9 + 5
            // = 41.
            all[std::size_t(18 + u)][std::size_t(i)] = (u / 3 * 3 + i / 3) * 9 + u % 3 * 3 + i % 3;
        }
    return all;
}

constexpr Units UNITS = units();

// A digit of 0 is an empty cell and never counts.
bool counted(const CellReading &cell, bool sure_only)
{
    return cell.digit && (!sure_only || cell.confidence >= SURE);
}

}  // namespace

// Three equal digits in a row add 2. A pair sharing both a row and a box adds 1 for each, so 2.
// Digits must lie in 0 to 9, as they index `seen`.
int repeats(const GridReading &reading, bool sure_only)
{
    int total = 0;
    for (const auto &unit : UNITS) {
        int seen[10] = {};
        for (int i : unit)
            if (const CellReading &cell = reading.cells[std::size_t(i)]; counted(cell, sure_only))
                total += seen[cell.digit]++ > 0;
    }
    return total;
}

// Each unit is tallied in full before cells are marked, since the first of a pair shows as
// repeated only once the second is met.
std::bitset<81> repeated_cells(const GridReading &reading)
{
    std::bitset<81> cells;
    for (const auto &unit : UNITS) {
        int seen[10] = {};
        for (int i : unit)
            seen[reading.cells[std::size_t(i)].digit]++;
        for (int i : unit)
            if (const int digit = reading.cells[std::size_t(i)].digit; digit && seen[digit] > 1)
                cells.set(std::size_t(i));
    }
    return cells;
}

void doubt_repeats(GridReading &reading)
{
    // A number repeated where the reader already doubts one of its cells
    // is explained by that cell; repeated among sure cells only, each of
    // them may be the wrong one.
    std::bitset<81> doubted;
    for (const auto &unit : UNITS)
        for (int digit = 1; digit <= 9; ++digit) {
            int seen = 0;
            bool explained = false;
            for (int i : unit)
                if (const CellReading &cell = reading.cells[std::size_t(i)]; cell.digit == digit) {
                    ++seen;
                    explained = explained || cell.confidence < SURE;
                }
            if (seen > 1 && !explained)
                for (int i : unit)
                    if (reading.cells[std::size_t(i)].digit == digit)
                        doubted.set(std::size_t(i));
        }
    // Confidences are lowered only after every unit is judged: lowered earlier, a cell doubted for
    // its row would pass as the explanation of a repeat in its column or box.
    for (std::size_t i = 0; i < 81; ++i)
        if (doubted.test(i))
            reading.cells[i].confidence = std::min(reading.cells[i].confidence, SURE / 2);
}

}  // namespace quendle::vision
