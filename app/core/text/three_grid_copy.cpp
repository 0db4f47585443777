// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/three_grid_copy.h"

#include "text/pencilmark_grid.h"
#include "text/puzzle_text.h"
#include "text/text_characters.h"

#include <vector>

namespace quendle {

namespace {

// The runs of lines that are not blank, each as one piece of the text.
std::vector<std::string_view> blocks_of(std::string_view text)
{
    std::vector<std::string_view> blocks;
    const char *start = nullptr;
    const char *end = nullptr;
    for (const std::string_view line : lines_of(text)) {
        if (is_blank(line)) {
            if (start)
                blocks.emplace_back(start, std::size_t(end - start));
            start = nullptr;
            continue;
        }
        if (!start)
            start = line.data();
        end = line.data() + line.size();
    }
    if (start)
        blocks.emplace_back(start, std::size_t(end - start));
    return blocks;
}

bool is_puzzle(std::string_view block)
{
    try {
        read_puzzle(block);
        return true;
    } catch (const PuzzleTextError &) {
        return false;
    }
}

}  // namespace

bool looks_like_three_grid_copy(std::string_view text)
{
    const std::vector<std::string_view> blocks = blocks_of(text);
    return blocks.size() == 3 && is_puzzle(blocks[0]) && is_puzzle(blocks[1]);
}

SheetGrids read_three_grid_copy(std::string_view text)
{
    const std::vector<std::string_view> blocks = blocks_of(text);
    if (blocks.size() != 3)
        throw PuzzleTextError("空行で分かれた表が 3 つではなく " + std::to_string(blocks.size()) + " つです");
    for (int i = 0; i < 2; ++i)
        try {
            read_puzzle(blocks[std::size_t(i)]);
        } catch (const PuzzleTextError &e) {
            throw PuzzleTextError(std::to_string(i + 1) + " つ目の表：" + e.what());
        }
    try {
        return read_pencilmark_grid(blocks[2]);
    } catch (const PuzzleTextError &e) {
        throw PuzzleTextError(std::string("3 つ目の表（候補の表）：") + e.what());
    }
}

}  // namespace quendle
