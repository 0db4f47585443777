// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/spreadsheet_rows.h"

#include "text/cell_entry.h"
#include "text/puzzle_text.h"
#include "text/text_characters.h"

#include <vector>

namespace quendle {

namespace {

// The lines up to the last that is not blank; tabs alone are a row of
// empty fields.
std::vector<std::string_view> rows_of(std::string_view text)
{
    std::vector<std::string_view> lines = lines_of(text);
    // Eight tabs alone are blank to is_blank but stand for nine empty fields, so the search for a
    // tab keeps such a last row from being dropped.
    while (!lines.empty() && is_blank(lines.back()) && lines.back().find('\t') == std::string_view::npos)
        lines.pop_back();
    return lines;
}

std::string_view trimmed(std::string_view field)
{
    std::size_t start = 0;
    while (start < field.size()) {
        // next_character moves this trial position; start follows only after the character proves
        // to be white space, so the first other character stays in the field.
        std::size_t at = start;
        if (!is_space(next_character(field, at)))
            break;
        start = at;
    }
    field.remove_prefix(start);
    // Space and "\r" are single bytes that cannot be the tail of a longer UTF-8 character, so
    // cutting byte by byte from the end splits none.
    while (!field.empty() && (field.back() == ' ' || field.back() == '\r'))
        field.remove_suffix(1);
    return field;
}

}  // namespace

bool looks_like_spreadsheet_rows(std::string_view text)
{
    return text.find('\t') != std::string_view::npos && rows_of(text).size() == std::size_t(SIZE);
}

SheetGrids read_spreadsheet_rows(std::string_view text)
{
    const std::vector<std::string_view> rows = rows_of(text);
    if (rows.size() != std::size_t(SIZE))
        throw PuzzleTextError("行の数が 9 ではなく " + std::to_string(rows.size()) + " です");
    SheetGrids grids;
    for (int r = 0; r < SIZE; ++r) {
        std::string_view row = rows[std::size_t(r)];
        int c = 0;
        // The loop runs on past the ninth field without storing, so that the count is complete. It
        // ends with c at the last field's index: eight tabs leave c at 8, hence the c + 1 below.
        for (;; ++c) {
            const std::size_t tab = row.find('\t');
            // After the last tab, find returns npos and substr takes the rest of the row.
            const std::string_view field = trimmed(row.substr(0, tab));
            if (c < SIZE && !field.empty())
                read_cell_entry(field, r * SIZE + c, grids);
            if (tab == std::string_view::npos)
                break;
            row.remove_prefix(tab + 1);
        }
        if (c + 1 != SIZE)
            throw PuzzleTextError(std::to_string(r + 1) + " 行目の欄の数が 9 ではなく " + std::to_string(c + 1)
                                  + " です");
    }
    return grids;
}

}  // namespace quendle
