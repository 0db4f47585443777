// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes into the sheet file reader. It may refuse them, with a
// SheetFileError and nothing else; when it takes them, every value must be
// in range, and writing the sheet and reading it back must give the same
// sheet and the same bytes.
#include "files/sheet_file.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

using namespace quendle;

namespace {

void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_sheet_file: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    SheetGrids grids;
    std::string dropped;
    try {
        grids = read_sheet(std::string_view(reinterpret_cast<const char *>(data), size), &dropped);
    } catch (const SheetFileError &) {
        return 0;
    }
    check(dropped.empty() || grids.colours.empty(), "colours kept from a member that was dropped");
    for (int r = 0; r < SIZE; ++r)
        for (int c = 0; c < SIZE; ++c) {
            check(grids.board[r][c] >= 0 && grids.board[r][c] <= 9, "a number out of range");
            for (int mark : grids.candidates[r][c])
                check(mark >= 1 && mark <= 9, "a mark out of range");
            check(grids.colours.cells[r][c] >= 0 && grids.colours.cells[r][c] <= COLOURS, "a colour out of range");
            for (int n = 1; n <= SIZE; ++n)
                if (const int k = grids.colours.marks[r][c][n - 1])
                    check(k <= COLOURS && !grids.board[r][c] && grids.candidates[r][c].count(n),
                          "a colour on a mark that is not shown");
        }
    const std::string text = write_sheet(grids.board, grids.candidates, grids.colours);
    const SheetGrids again = read_sheet(text);
    check(again.board == grids.board, "the numbers changed on the way through a file");
    check(again.candidates == grids.candidates, "the marks changed on the way through a file");
    check(again.colours == grids.colours, "the colours changed on the way through a file");
    check(write_sheet(again.board, again.candidates, again.colours) == text, "the same sheet was written twice differently");
    return 0;
}
