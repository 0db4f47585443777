// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet: what the user has written (numbers and pencil marks) and the
// focus number. It knows one rule, whether a number may go in a cell.
#pragma once

#include <array>
#include <optional>
#include <set>

namespace quendle {

constexpr int SIZE = 9;  // rows, columns and numbers

using Board = std::array<std::array<int, SIZE>, SIZE>;                // 0 = empty, 1..9
using Candidates = std::array<std::array<std::set<int>, SIZE>, SIZE>;  // marks 1..9

// The numbers and marks without the focus number: what a file or a pasted
// grid carries.
struct SheetGrids {
    Board board{};
    Candidates candidates{};
};

struct Sheet {
    Board board{};
    Candidates candidates{};
    std::optional<int> focus_num;

    // How many of the 81 cells hold n; marks do not count.
    int count(int n) const;

    // True when n may not go in (r, c): the cell is filled (with any number),
    // or n already stands in its row, column or box.
    bool cannot_place(int r, int c, int n) const;

    void toggle_mark(int r, int c, int n);
    // Erasing keeps the marks underneath, so they show again.
    void erase(int r, int c);
    // Committing empties the cell's own marks and nobody else's.
    void commit(int r, int c, int n);
    void toggle_focus(int n);
    void reset();
};

}  // namespace quendle
