// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as pasted text, through both readers the paste tries: the
// 81-character puzzle and the pencilmark grid. Each may refuse the text,
// with a PuzzleTextError and nothing else; what they take must be in range,
// and a grid written from what was read must read back the same.
#include "pencilmark_grid.h"
#include "puzzle_text.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    try {
        const Board board = read_puzzle(text);
        for (const auto &row : board)
            for (int v : row)
                check(v >= 0 && v <= 9, "a puzzle number out of range");
        check(read_puzzle(puzzle_line(board)) == board, "a puzzle changed on the way through its line");
    } catch (const PuzzleTextError &) {
    }
    SheetGrids grids;
    try {
        grids = read_pencilmark_grid(text);
    } catch (const PuzzleTextError &) {
        return 0;
    }
    for (int r = 0; r < SIZE; ++r)
        for (int c = 0; c < SIZE; ++c) {
            check(grids.board[r][c] >= 0 && grids.board[r][c] <= 9, "a grid number out of range");
            check(grids.board[r][c] == 0 || grids.candidates[r][c].empty(), "a number with marks from a grid");
            check(grids.candidates[r][c].size() != 1, "a single mark from a grid");
            for (int mark : grids.candidates[r][c])
                check(mark >= 1 && mark <= 9, "a mark out of range");
        }
    const SheetGrids again = read_pencilmark_grid(pencilmark_grid(grids.board, grids.candidates));
    check(again.board == grids.board, "the numbers changed on the way through a grid");
    check(again.candidates == grids.candidates, "the marks changed on the way through a grid");
    return 0;
}
