// SPDX-License-Identifier: GPL-3.0-or-later
// Pasted text, in every form the paste reads, tried in one order: the
// 81-character puzzle first (so whatever pasted as one still does), then
// the pencilmark grid, the three-grid copy, the grid with marks in
// brackets, rows from a spreadsheet and the 729-character candidates. A
// form is taken only when the whole text fits it.
#pragma once

#include "text/puzzle_text.h"
#include "sheet/sheet.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quendle {

// Characters: longer than any grid could be, a text is refused before any
// reader sees it.
constexpr std::size_t PASTED_TEXT_LIMIT = 64 * 1024;

// Why a text was refused: for each form it was read as, the form's name
// and the reason. what() joins them a line each.
class PastedTextError : public PuzzleTextError {
public:
    struct Reading {
        std::string form;
        std::string reason;
    };
    explicit PastedTextError(std::vector<Reading> readings);
    const std::vector<Reading> &readings() const { return readings_; }

private:
    std::vector<Reading> readings_;
};

// What an empty clipboard, or one of white space alone, is told.
constexpr const char *NOTHING_TO_PASTE = "クリップボードに貼り付けられる文字がありません。";

// Nothing but white space, line breaks among it: nothing to read.
bool nothing_to_paste(std::string_view text);

// Why a text of more than PASTED_TEXT_LIMIT characters is refused.
std::string too_long_to_paste(std::size_t characters);

// The numbers and marks the text gives (a puzzle gives no marks), or a
// PastedTextError with the reasons of the puzzle, the grid, and each other
// form that the text's shape points to; for a text with nothing to paste,
// NOTHING_TO_PASTE alone.
SheetGrids read_pasted_text(std::string_view text);

}  // namespace quendle
