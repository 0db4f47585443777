// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/bracketed_grid.h"

#include "text/cell_entry.h"
#include "text/puzzle_text.h"
#include "text/text_characters.h"

namespace quendle {

namespace {

// Reads the cells of one run, which may touch: "(12)5(378)" is three.
void read_run(std::string_view run, SheetGrids &grids, int &cells)
{
    for (std::size_t at = 0; at < run.size();) {
        const std::size_t start = at;
        const std::string_view ch = next_character(run, at);
        if (ch == "{" || ch == "(") {
            const char close = ch == "{" ? '}' : ')';
            // The closing sign has to match the opening one, so "(12}" counts as unclosed. The
            // search stays within the run, so a group cannot contain white space or "|".
            const std::size_t end = run.find(close, at);
            if (end == std::string_view::npos)
                throw PuzzleTextError(shown(run.substr(start)) + " の括弧が閉じていません" + cell_place(cells));
            const std::string_view group = run.substr(start, end + 1 - start);
            const std::set<int> marks = read_marks(run.substr(at, end - at), group, cells);
            // Entries past the 81st are still read and counted but not stored: the index would
            // leave the grid, and the final message needs the true total. Entry 40, counted from
            // 0, lands in row 4, column 4.
            if (cells < SIZE * SIZE)
                grids.candidates[cells / SIZE][cells % SIZE] = marks;
            at = end + 1;
        } else if (ch == "." || ch == "0") {
        } else if (ch.size() == 1 && ch[0] >= '1' && ch[0] <= '9') {
            if (cells < SIZE * SIZE)
                grids.board[cells / SIZE][cells % SIZE] = ch[0] - '0';
        } else {
            throw PuzzleTextError(shown(ch) + " は数字でも「.」でも括弧でもありません（「" + std::string(run)
                                  + "」の中）" + cell_place(cells));
        }
        // Reached by each accepted entry, empty cells included, so position alone decides the
        // cell; "(12)5(378)" adds three.
        ++cells;
    }
}

}  // namespace

// A brace or parenthesis that opens on a mark, or on nothing.
bool looks_bracketed(std::string_view text)
{
    // A bracket that does not qualify is passed over and the search goes on, so "(see) {12}" is
    // still recognised by its brace.
    for (std::size_t at = text.find_first_of("{("); at != std::string_view::npos;
         at = text.find_first_of("{(", at + 1))
        if (at + 1 < text.size() && std::string_view("123456789})").find(text[at + 1]) != std::string_view::npos)
            return true;
    return false;
}

SheetGrids read_bracketed_grid(std::string_view text)
{
    SheetGrids grids;
    int cells = 0;
    std::size_t run_start = 0;
    // Neighbouring separators give empty runs, which are skipped. A run made up of frame signs is
    // dropped whole and does not count as a cell.
    const auto end_run = [&](std::size_t end) {
        const std::string_view run = text.substr(run_start, end - run_start);
        if (!run.empty() && !is_frame_run(run))
            read_run(run, grids, cells);
    };
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = at;
        const std::string_view ch = next_character(text, at);
        // "|" parts runs just as white space does, so "5|3" is two cells. The next run starts at
        // `at`, past the whole separator, which may be longer than one byte.
        if (is_space(ch) || ch == "|") {
            end_run(start);
            run_start = at;
        }
    }
    // The last run has no separator after it and would otherwise be lost.
    end_run(text.size());
    if (cells != SIZE * SIZE)
        throw PuzzleTextError("マスの数が 81 ではなく " + std::to_string(cells) + " です");
    return grids;
}

}  // namespace quendle
