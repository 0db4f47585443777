// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/guess_words.h"

#include "sheet/guess.h"

namespace quendle {

namespace {

// Cells whose number or marks differ.
int cells_changed(const Sheet &a, const Sheet &b)
{
    int cells = 0;
    // The whole || gives 0 or 1 before it is added, so a cell that differs in its number and in
    // several marks still counts once. Colours are not compared.
    for (int r = 0; r < SIZE; ++r)
        for (int c = 0; c < SIZE; ++c)
            cells += a.board[r][c] != b.board[r][c] || a.candidates[r][c] != b.candidates[r][c];
    return cells;
}

// Empty at level 0 and otherwise starting with "、", so callers append it without a test of their
// own.
std::string still_open(const Sheet &after)
{
    const int level = guess_level(after);
    return level ? "、" + std::to_string(level) + " 段目の仮置き中" : "";
}

}  // namespace

// Expects a level of at least 1: ordinary ink, level 0, would come out as "仮置き0", so callers test
// for it first.
std::string guess_entry_words(int level)
{
    return level == 1 ? "仮置き" : "仮置き" + std::to_string(level);
}

std::string guess_state_words(const Sheet &sheet)
{
    const int level = guess_level(sheet);
    if (!level)
        return "";
    return level == 1 ? "仮置き中" : "仮置き中・" + std::to_string(level) + " 段目";
}

std::string guess_change_words(GuessMove move, const Sheet &before, const Sheet &after)
{
    const int to = guess_level(after);
    if (move == GuessMove::Start)
        return to == 1 ? "仮置きを始めました" : std::to_string(to) + " 段目の仮置きを始めました";
    if (move == GuessMove::Drop) {
        const int cells = cells_changed(before, after);
        return "仮置きを取り消しました、"
               + (cells ? std::to_string(cells) + " マスを元に戻しました" : std::string("変わったマスはありません"))
               + still_open(after);
    }
    // Counted on the sheet before the move, at its innermost level, because that is the guess
    // being kept. Keeping level 2 leaves `to` at 1, so the entries are reported as now belonging
    // to level 1.
    const InkCount kept = count_ink(before, guess_level(before));
    std::string words = "仮置きを確定しました、数字 " + std::to_string(kept.numbers) + " 個と候補 "
                        + std::to_string(kept.marks) + " 個を";
    words += to ? " " + std::to_string(to) + " 段目の仮置きにしました" : "通常の書き込みにしました";
    return words + still_open(after);
}

std::string guess_refusal_words(GuessMove move)
{
    return move == GuessMove::Start ? "仮置きは " + std::to_string(GUESS_LEVELS) + " 段目までです" : "仮置きはしていません";
}

}  // namespace quendle
