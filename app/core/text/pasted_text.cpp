// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/pasted_text.h"

#include "text/bracketed_grid.h"
#include "text/candidate_string.h"
#include "text/pencilmark_grid.h"
#include "text/spreadsheet_rows.h"
#include "text/text_characters.h"
#include "text/three_grid_copy.h"

namespace quendle {

namespace {

// Tries the readers in FORMS one after another on the whole text and returns the first result that
// comes without a PuzzleTextError. A form whose looks_like test fails is skipped and leaves no
// trace; one that was tried and refused leaves its name and reason, and if none succeeds these
// become the PastedTextError. Length and blankness are settled before any reader runs, and those
// refusals carry one reason with an empty form name, which joined writes without a prefix.
std::string joined(const std::vector<PastedTextError::Reading> &readings)
{
    std::string text;
    for (const auto &reading : readings)
        text += (text.empty() ? "" : "\n") + (reading.form.empty() ? "" : reading.form + "として読むと：")
                + reading.reason;
    return text;
}

SheetGrids as_puzzle(std::string_view text)
{
    return SheetGrids{read_puzzle(text), {}, {}};
}

// Keeps the first two forms open to whatever text arrives, so a text that no form accepts has at
// least their two reasons to show.
bool always(std::string_view)
{
    return true;
}

struct Form {
    const char *name;
    bool (*looks_like)(std::string_view);  // the text's shape points to this form
    SheetGrids (*read)(std::string_view);
};

// In the order they are tried.
constexpr Form FORMS[] = {
    {"81 マスの問題", always, as_puzzle},
    {"候補の表", always, read_pencilmark_grid},
    {"3 つの表の写し", looks_like_three_grid_copy, read_three_grid_copy},
    {"括弧書きの候補の表", looks_bracketed, read_bracketed_grid},
    {"表計算の 9 行", looks_like_spreadsheet_rows, read_spreadsheet_rows},
    {"729 文字の候補", looks_like_candidate_string, read_candidate_string},
};

}  // namespace

// The base class is initialised before the member, so joined reads the list before it is moved
// away.
PastedTextError::PastedTextError(std::vector<Reading> readings)
    : PuzzleTextError(joined(readings)), readings_(std::move(readings))
{
}

bool nothing_to_paste(std::string_view text)
{
    return is_blank(text);
}

std::string too_long_to_paste(std::size_t characters)
{
    return "クリップボードの文字は " + std::to_string(characters) + " 文字あり、問題や候補の表としては長すぎます（"
           + std::to_string(PASTED_TEXT_LIMIT) + " 文字まで）";
}

SheetGrids read_pasted_text(std::string_view text)
{
    // A text has no more characters than bytes, so the count is needed only past the limit in
    // bytes: 30,000 characters of three bytes are 90,000 bytes, over 65,536, yet they pass.
    if (text.size() > PASTED_TEXT_LIMIT) {
        // Characters, as the user counts them: bytes that do not continue one.
        std::size_t characters = 0;
        for (const char byte : text)
            characters += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
        if (characters > PASTED_TEXT_LIMIT)
            throw PastedTextError({{"", too_long_to_paste(characters)}});
    }
    if (nothing_to_paste(text))
        throw PastedTextError(std::vector<PastedTextError::Reading>{{"", NOTHING_TO_PASTE}});
    std::vector<PastedTextError::Reading> readings;
    for (const Form &form : FORMS) {
        if (!form.looks_like(text))
            continue;
        try {
            return form.read(text);
        } catch (const PuzzleTextError &e) {
            readings.push_back({form.name, e.what()});
        }
    }
    throw PastedTextError(std::move(readings));
}

}  // namespace quendle
