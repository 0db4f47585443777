// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as pasted text, through the paste's own reader and
// through each form's reader on its own: the 81-character puzzle, the
// pencilmark grid, the three-grid copy, the grid with marks in brackets,
// rows from a spreadsheet and the 729 characters of candidates. Each may
// refuse the text, with a PuzzleTextError and nothing else; what one takes
// must be in range, and written back as a pencilmark grid it must read
// back the same.
#include "text/bracketed_grid.h"
#include "text/candidate_string.h"
#include "text/pasted_text.h"
#include "text/pencilmark_grid.h"
#include "text/puzzle_text.h"
#include "text/spreadsheet_rows.h"
#include "text/three_grid_copy.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

using namespace quendle;

namespace {

void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_pasted_text: %s\n", what);
        std::abort();
    }
}

void check_grids(const SheetGrids &grids)
{
    for (int r = 0; r < SIZE; ++r)
        for (int c = 0; c < SIZE; ++c) {
            check(grids.board[r][c] >= 0 && grids.board[r][c] <= 9, "a number out of range");
            check(grids.board[r][c] == 0 || grids.candidates[r][c].empty(), "a number with marks");
            for (int mark : grids.candidates[r][c])
                check(mark >= 1 && mark <= 9, "a mark out of range");
        }
    const SheetGrids again = read_pencilmark_grid(pencilmark_grid(grids.board, grids.candidates));
    check(again.board == grids.board, "the numbers changed on the way through a grid");
    check(again.candidates == grids.candidates, "the marks changed on the way through a grid");
}

// Reads the text with one reader; what it takes is checked.
void read_with(SheetGrids (*read)(std::string_view), std::string_view text)
{
    SheetGrids grids;
    try {
        grids = read(text);
    } catch (const PuzzleTextError &) {
        return;
    }
    check_grids(grids);
}

SheetGrids as_puzzle(std::string_view text)
{
    const Board board = read_puzzle(text);
    check(read_puzzle(puzzle_line(board)) == board, "a puzzle changed on the way through its line");
    return {board, {}};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    for (auto read : {read_pasted_text, as_puzzle, read_pencilmark_grid, read_three_grid_copy, read_bracketed_grid,
                      read_spreadsheet_rows, read_candidate_string})
        read_with(read, text);
    return 0;
}
