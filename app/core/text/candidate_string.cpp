// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/candidate_string.h"

#include "text/puzzle_text.h"
#include "text/text_characters.h"

namespace quendle {

// Far more digits and dots than a puzzle has cells, and nothing else: in
// one run, or with white space between whole cells (or rows) of them. A
// line break, with any white space around it, may fall anywhere, as a mail
// program or a narrow column wraps a long line.
bool looks_like_candidate_string(std::string_view text)
{
    std::size_t digits = 0;
    std::size_t runs = 0;
    std::size_t run = 0;
    bool whole_cells = true;
    bool in_space = false;
    bool space_breaks_line = false;
    const auto end_run = [&] {
        if (run == 0)
            return;
        ++runs;
        whole_cells = whole_cells && run % SIZE == 0;
        run = 0;
    };
    const auto end_space = [&] {
        // White space within a line parts runs; a wrapped line joins them.
        if (in_space && !space_breaks_line)
            end_run();
        in_space = space_breaks_line = false;
    };
    for (std::size_t at = 0; at < text.size();) {
        const std::string_view ch = next_character(text, at);
        if (ch.size() == 1 && ((ch[0] >= '0' && ch[0] <= '9') || ch[0] == '.')) {
            end_space();
            ++digits;
            ++run;
        } else if (is_space(ch)) {
            in_space = true;
            space_breaks_line = space_breaks_line || ch == "\n" || ch == "\r";
        } else {
            return false;
        }
    }
    end_run();
    return digits >= CANDIDATE_STRING_LENGTH * 5 / 6 && (runs == 1 || whole_cells);
}

SheetGrids read_candidate_string(std::string_view text)
{
    SheetGrids grids;
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::string_view ch = next_character(text, at);
        if (is_space(ch))
            continue;
        const bool digit = ch.size() == 1 && ch[0] >= '0' && ch[0] <= '9';
        if (!digit && ch != ".")
            throw PuzzleTextError(shown(ch) + " は数字でも「.」でもありません（" + std::to_string(count + 1)
                                  + " 文字目）");
        const int cell = int(count / SIZE);
        const int place = int(count % SIZE) + 1;
        if (count < CANDIDATE_STRING_LENGTH && digit && ch[0] != '0') {
            if (ch[0] - '0' != place)
                throw PuzzleTextError(shown(ch) + " がマスの " + std::to_string(place) + " 文字目にあります"
                                      + cell_place(cell) + "。各マスの 9 文字の n 文字目は n か「0」か「.」です");
            grids.candidates[cell / SIZE][cell % SIZE].insert(place);
        }
        ++count;
    }
    if (count != CANDIDATE_STRING_LENGTH)
        throw PuzzleTextError("候補の文字が 729 ではなく " + std::to_string(count) + " 文字です");
    return grids;
}

}  // namespace quendle
