// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/doubtful_cells.h"

namespace quendle {

// Works on the set of doubtful cells as bits numbered by cell_index: one function returns a copy
// without the cells a change touched, the other searches the set as a ring.
DoubtfulCells still_doubtful(const DoubtfulCells &doubtful, const SheetChange &change)
{
    DoubtfulCells left = doubtful;
    for (const CellChange &cell : change.cells)
        if (cell.before.number != cell.after.number || cell.before.marks != cell.after.marks)
            left.reset(std::size_t(cell_index(cell.row, cell.col)));
    return left;
}

std::optional<Cell> next_doubtful(const DoubtfulCells &doubtful, Cell from, bool forward)
{
    constexpr int CELLS = SIZE * SIZE;
    const int start = cell_index(from.row, from.col);
    for (int step = 1; step <= CELLS; ++step) {
        // Adding CELLS lifts a negative remainder: back from cell 0, -1 becomes 80. Step 81
        // returns to the start itself.
        const int i = ((start + (forward ? step : -step)) % CELLS + CELLS) % CELLS;
        if (doubtful.test(std::size_t(i)))
            return Cell{i / SIZE, i % SIZE};
    }
    return std::nullopt;
}

}  // namespace quendle
