// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/puzzle_text.h"

#include "text/text_characters.h"

namespace quendle {

namespace {

// Converts between a board and its text of 81 cells. read_puzzle drops whole frame lines first,
// then sorts each character left into space, frame or cell, and numbers the cells across line
// breaks, so it does not matter where the text is wrapped.
bool is_frame(std::string_view ch)
{
    return ch == "|" || ch == "-" || ch == "+";
}

}  // namespace

std::string puzzle_line(const Board &board)
{
    std::string line;
    line.reserve(SIZE * SIZE);
    for (const auto &row : board)
        for (int v : row)
            line += v == 0 ? '.' : char('0' + v);
    return line;
}

Board read_puzzle(std::string_view text)
{
    Board board{};
    int cells = 0;
    for (const std::string_view line : lines_of(text)) {
        // A frame line may have corners of its own ("*-----*").
        if (is_frame_line(line, "*-+|"))
            continue;
        for (std::size_t at = 0; at < line.size();) {
            const std::string_view ch = next_character(line, at);
            // "*" is not passed over here, so beside cells on the same line it is refused below.
            if (is_space(ch) || is_frame(ch))
                continue;
            const bool digit = ch.size() == 1 && ch[0] >= '0' && ch[0] <= '9';
            if (!digit && ch != ".")
                throw PuzzleTextError(shown(ch) + " は数字でも「.」でもありません" + cell_place(cells));
            // Cells past the 81st are counted but not stored, which keeps the index on the board
            // and lets the message give the full count.
            if (cells < SIZE * SIZE)
                board[cells / SIZE][cells % SIZE] = digit ? ch[0] - '0' : 0;
            ++cells;
        }
    }
    if (cells != SIZE * SIZE)
        throw PuzzleTextError("マスの数が 81 ではなく " + std::to_string(cells) + " です");
    return board;
}

}  // namespace quendle
