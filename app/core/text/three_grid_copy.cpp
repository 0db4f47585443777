// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/three_grid_copy.h"

#include "text/pencilmark_grid.h"
#include "text/puzzle_text.h"
#include "text/text_characters.h"

#include <vector>

namespace quendle {

namespace {

// A line of a grid's frame that rules across it ("*-----*", "---+---+---",
// "|------+------|"): frame characters with at least one dash. A row of
// empty cells ("|...|...|...|") has none.
bool is_rule(std::string_view line)
{
    return line.find('-') != std::string_view::npos && is_frame_line(line, ".-':+|*");
}

// The grids of the text, each as one piece of it. A grid ends at a blank
// line, or at the rule that closes it: the first rule after its ninth row.
// So grids may touch, or stand apart by lines of white space.
std::vector<std::string_view> grids_of(std::string_view text)
{
    std::vector<std::string_view> grids;
    const char *start = nullptr;
    const char *end = nullptr;
    int rows = 0;
    const auto close = [&] {
        if (start)
            grids.emplace_back(start, std::size_t(end - start));
        start = nullptr;
        rows = 0;
    };
    for (const std::string_view line : lines_of(text)) {
        if (is_blank(line)) {
            close();
            continue;
        }
        if (!start)
            start = line.data();
        end = line.data() + line.size();
        if (!is_rule(line))
            ++rows;
        else if (rows >= SIZE)
            close();
    }
    close();
    return grids;
}

bool is_puzzle(std::string_view grid)
{
    try {
        read_puzzle(grid);
        return true;
    } catch (const PuzzleTextError &) {
        return false;
    }
}

}  // namespace

bool looks_like_three_grid_copy(std::string_view text)
{
    const std::vector<std::string_view> grids = grids_of(text);
    // One of the first two a puzzle, so that a fault in the other is told.
    return grids.size() == 3 && (is_puzzle(grids[0]) || is_puzzle(grids[1]));
}

SheetGrids read_three_grid_copy(std::string_view text)
{
    const std::vector<std::string_view> grids = grids_of(text);
    if (grids.size() != 3)
        throw PuzzleTextError("表が 3 つではなく " + std::to_string(grids.size()) + " つです");
    for (int i = 0; i < 2; ++i)
        try {
            read_puzzle(grids[std::size_t(i)]);
        } catch (const PuzzleTextError &e) {
            throw PuzzleTextError(std::to_string(i + 1) + " つ目の表：" + e.what());
        }
    try {
        return read_pencilmark_grid(grids[2]);
    } catch (const PuzzleTextError &e) {
        throw PuzzleTextError(std::string("3 つ目の表（候補の表）：") + e.what());
    }
}

}  // namespace quendle
