// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet: what the user has written (numbers and pencil marks) and the
// focus number. It knows one rule, whether a number may go in a cell.
#pragma once

#include "sheet/links.h"

#include <array>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace quendle {

constexpr int SIZE = 9;  // rows, columns and numbers

using Board = std::array<std::array<int, SIZE>, SIZE>;                // 0 = empty, 1..9
using Candidates = std::array<std::array<std::set<int>, SIZE>, SIZE>;  // marks 1..9

// How many colours a solver has to follow chains with; a colour is 1 to
// COLOURS, 0 is none.
constexpr int COLOURS = 8;

// The colours on the cells and on single marks. A cell's colour lies
// behind its number or marks; a mark's colour is that mark's alone.
struct Colouring {
    std::array<std::array<int, SIZE>, SIZE> cells{};
    // marks[r][c][n - 1]: the colour of mark n in cell (r, c)
    std::array<std::array<std::array<int, SIZE>, SIZE>, SIZE> marks{};

    bool empty() const { return *this == Colouring{}; }
    friend bool operator==(const Colouring &, const Colouring &) = default;
};

// Where each open guess started, the outermost first (sheet/guess.h).
struct GuessStart;
using GuessStarts = std::vector<std::shared_ptr<const GuessStart>>;

// The numbers and marks without the focus number: what a file or a pasted
// grid carries (a file may carry colours and open guesses too; a pasted
// grid has neither).
struct SheetGrids {
    Board board{};
    Candidates candidates{};
    Colouring colours{};
    Links links{};
    GuessStarts guesses{};
};

struct Sheet {
    Board board{};
    Candidates candidates{};
    std::optional<int> focus_num;
    Colouring colours;
    // Links between marks, for chains.
    Links links;
    // The open guesses' starting points; an entry that differs from one is
    // in that guess's ink (sheet/guess.h).
    GuessStarts guesses;

    // How many of the 81 cells hold n; marks do not count.
    int count(int n) const;

    // True when n may not go in (r, c): the cell is filled (with any number),
    // or n already stands in its row, column or box.
    bool cannot_place(int r, int c, int n) const;

    // A mark taken off takes its colour and its links with it.
    void toggle_mark(int r, int c, int n);
    // Erasing keeps the marks underneath, so they show again, and the
    // cell's colour.
    void erase(int r, int c);
    // Committing empties the cell's own marks (and their colours) and
    // nobody else's, and their links; the cell keeps its colour.
    void commit(int r, int c, int n);
    void toggle_focus(int n);
    // Everything goes, colours, links and guesses too.
    void reset();

    // Colour k (0 for none) on a cell, or on mark n of a cell that shows
    // its marks and has that one; a mark that is not there takes none.
    void colour_cell(int r, int c, int k);
    void colour_mark(int r, int c, int n, int k);
};

}  // namespace quendle
