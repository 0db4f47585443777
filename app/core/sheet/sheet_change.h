// SPDX-License-Identifier: GPL-3.0-or-later
// One change of the sheet as the user sees it, kept so that it can be taken
// back and made again: the cells it changed (numbers, marks and colours),
// before and after, and the focus
// number when the change moved it (a clear does; nothing else does), and
// the links when it changed them.
#pragma once

#include "sheet/sheet.h"

#include <optional>
#include <vector>

namespace quendle {

struct CellState {
    int number = 0;
    std::set<int> marks;
    int colour = 0;
    std::array<int, SIZE> mark_colours{};  // of mark n at n - 1
    friend bool operator==(const CellState &, const CellState &) = default;
};

struct CellChange {
    int row = 0;
    int col = 0;
    CellState before;
    CellState after;
};

struct FocusChange {
    std::optional<int> before;
    std::optional<int> after;
};

struct LinksChange {
    Links before;
    Links after;
};

// The open guesses' starting points, when the change started, dropped,
// kept or ended a guess.
struct GuessesChange {
    GuessStarts before;
    GuessStarts after;
};

struct SheetChange {
    std::vector<CellChange> cells;  // row by row
    std::optional<FocusChange> focus;
    std::optional<LinksChange> links;
    std::optional<GuessesChange> guesses;

    // What turned `before` into `after`.
    static SheetChange between(const Sheet &before, const Sheet &after);

    bool empty() const { return cells.empty() && !focus && !links && !guesses; }
    // Whether the number buttons' colours may differ afterwards.
    bool moves_numbers_or_focus() const;

    void apply(Sheet &sheet) const;   // makes the change
    void revert(Sheet &sheet) const;  // takes it back

    // Folds a change made right after this one into it, so that both are
    // taken back together; cells that end as they began drop out.
    void absorb(const SheetChange &later);
};

}  // namespace quendle
