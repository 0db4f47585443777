// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/cell_words.h"

#include "board/colour_palette.h"
#include "board/link_words.h"
#include "board/guess_words.h"
#include "sheet/guess.h"

namespace quendle {

namespace {

// Whether n can go in cell (r, c): "5は置ける", "5は置けない".
std::string placement_words(const Sheet &sheet, int n, int r, int c)
{
    return std::to_string(n) + (sheet.cannot_place(r, c, n) ? "は置けない" : "は置ける");
}

// What an open guess wrote in the cell: "、仮置き" after its number, or
// "、4は仮置き" for each of its marks.
std::string guess_words_of(const Sheet &sheet, int r, int c)
{
    // Marks can stay stored under a number, so a filled cell answers for its number's ink alone
    // and returns before the loop over marks.
    if (sheet.board[r][c]) {
        const int level = number_ink(sheet, r, c);
        return level ? "、" + guess_entry_words(level) : "";
    }
    std::string words;
    for (int m : sheet.candidates[r][c])
        if (const int level = mark_ink(sheet, r, c, m))
            words += "、" + std::to_string(m) + "は" + guess_entry_words(level);
    return words;
}

}  // namespace

// Each optional piece added here brings its own leading "、", so an absent one leaves no stray
// separator. Marks 1 4 9 with colours.marks[r][c][3] == 2, and no guess, link or doubt, give "候補 1
// 4 9、4は青".
std::string cell_name(const Sheet &sheet, int r, int c, bool doubtful)
{
    std::string name;
    if (const int n = sheet.board[r][c]) {
        // `marks` stays in scope for the else below, which lists it.
        name = std::to_string(n);
    } else if (const auto &marks = sheet.candidates[r][c]; marks.empty()) {
        name = "空き";
    } else {
        name = "候補";
        for (int m : marks)
            name += ' ' + std::to_string(m);
    }
    if (!sheet.guesses.empty())
        name += guess_words_of(sheet, r, c);
    // Colour 0 means none and must not reach palette_colour, which reads entry k - 1.
    if (const int k = sheet.colours.cells[r][c])
        name += "、" + std::string(palette_colour(k).name);
    // Marks stored under a number are left out here as well, since the name has not listed them.
    if (!sheet.board[r][c])
        for (int m : sheet.candidates[r][c])
            if (const int k = sheet.colours.marks[r][c][m - 1])
                name += "、" + std::to_string(m) + "は" + std::string(palette_colour(k).name);
    name += link_words(sheet, r, c);
    return doubtful ? name + "、要確認" : name;
}

std::string cell_description(const Sheet &sheet, int r, int c)
{
    std::string words = std::to_string(r + 1) + "行" + std::to_string(c + 1) + "列";
    // Tested before the call, so placement_words can only answer "は置けない" here; a number that fits
    // adds nothing.
    if (sheet.focus_num && sheet.cannot_place(r, c, *sheet.focus_num))
        words += "、" + placement_words(sheet, *sheet.focus_num, r, c);
    return words;
}

std::string focus_number_words(const Sheet &sheet, const Cell *cursor)
{
    if (!sheet.focus_num)
        return "注目なし";
    std::string words = std::to_string(*sheet.focus_num) + "に注目";
    // Unlike cell_description, this answers both ways, can or cannot; a null cursor leaves the
    // answer out.
    if (cursor)
        words += "、" + placement_words(sheet, *sheet.focus_num, cursor->row, cursor->col);
    return words;
}

}  // namespace quendle
