// SPDX-License-Identifier: GPL-3.0-or-later
#include "cell_words.h"

namespace quendle {

// Puts a cell, its place and the focus number into words without changing the sheet.
// cell_description adds what focus_words returns, which speaks only of a refusal;
// focus_number_words builds its own phrase, since it also says when the number can go there.
std::string cell_name(const Sheet &sheet, int r, int c)
{
    if (const int n = sheet.board[r][c])
        return std::to_string(n);
    const auto &marks = sheet.candidates[r][c];
    if (marks.empty())
        return "空き";
    std::string name = "候補";
    for (int m : marks)
        name += ' ' + std::to_string(m);
    return name;
}

std::string focus_words(const Sheet &sheet, int r, int c)
{
    // The focus must be tested before it is dereferenced. Empty words mean no focus or no refusal.
    if (!sheet.focus_num || !sheet.cannot_place(r, c, *sheet.focus_num))
        return {};
    return std::to_string(*sheet.focus_num) + "は置けない";
}

std::string cell_description(const Sheet &sheet, int r, int c)
{
    std::string words = std::to_string(r + 1) + "行" + std::to_string(c + 1) + "列";
    const std::string focus = focus_words(sheet, r, c);
    // The separator is added only with words to follow, so none is left trailing.
    if (!focus.empty())
        words += "、" + focus;
    return words;
}

std::string focus_number_words(const Sheet &sheet, const Cell *cursor)
{
    if (!sheet.focus_num)
        return "注目なし";
    const std::string n = std::to_string(*sheet.focus_num);
    std::string words = n + "に注目";
    if (cursor)
        words += "、" + n + (sheet.cannot_place(cursor->row, cursor->col, *sheet.focus_num) ? "は置けない" : "は置ける");
    return words;
}

}  // namespace quendle
