// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/pencilmark_grid.h"

#include "text/cell_entry.h"
#include "text/text_characters.h"

#include <algorithm>
#include <array>

namespace quendle {

namespace {

std::string entry_of(const Board &board, const Candidates &candidates, int r, int c)
{
    if (board[r][c] != 0)
        return std::string(1, char('0' + board[r][c]));
    if (candidates[r][c].empty())
        return ".";
    std::string marks;
    for (int m : candidates[r][c])  // a std::set walks in ascending order
        marks += char('0' + m);
    // A lone digit would read back as a number.
    return marks.size() == 1 ? "{" + marks + "}" : marks;
}

// A frame line: `ends` at the left and right, `joins` between the boxes,
// as long as the rows it runs along.
std::string frame_line(const std::array<int, SIZE> &widths, char ends, char joins)
{
    std::string line(1, ends);
    for (int box = 0; box < 3; ++box) {
        // "| " before the box's first entry, a space after each entry but the last.
        const int width = 1 + widths[box * 3] + widths[box * 3 + 1] + widths[box * 3 + 2] + 2;
        line += std::string(std::size_t(width), '-');
        line += box < 2 ? joins : ends;
    }
    return line + '\n';
}

}  // namespace

std::string pencilmark_grid(const Board &board, const Candidates &candidates)
{
    std::array<std::array<std::string, SIZE>, SIZE> entries;
    std::array<int, SIZE> widths{};
    for (int r = 0; r < SIZE; ++r)
        for (int c = 0; c < SIZE; ++c) {
            entries[r][c] = entry_of(board, candidates, r, c);
            widths[c] = std::max(widths[c], int(entries[r][c].size()));
        }

    std::string grid = frame_line(widths, '.', '.');
    for (int r = 0; r < SIZE; ++r) {
        if (r == 3 || r == 6)
            grid += frame_line(widths, ':', '+');
        for (int c = 0; c < SIZE; ++c) {
            grid += c % 3 == 0 ? "| " : " ";
            grid += entries[r][c];
            grid += std::string(std::size_t(widths[c]) - entries[r][c].size(), ' ');
        }
        grid += "|\n";
    }
    return grid + frame_line(widths, '\'', '\'');
}

SheetGrids read_pencilmark_grid(std::string_view text)
{
    SheetGrids grids;
    int cells = 0;
    std::string run;
    const auto end_run = [&] {
        if (!run.empty() && !is_frame_run(run)) {
            if (cells < SIZE * SIZE)
                read_cell_entry(run, cells, grids);
            ++cells;
        }
        run.clear();
    };
    for (std::size_t at = 0; at < text.size();) {
        const std::string_view ch = next_character(text, at);
        if (is_space(ch) || ch == "|")
            end_run();
        else
            run += ch;
    }
    end_run();
    if (cells != SIZE * SIZE)
        throw PuzzleTextError("項目の数が 81 ではなく " + std::to_string(cells) + " です");
    return grids;
}

}  // namespace quendle
