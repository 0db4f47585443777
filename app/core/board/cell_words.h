// SPDX-License-Identifier: GPL-3.0-or-later
// A cell in words, for a screen reader: what it shows, and where it is.
#pragma once

#include "board/board_geometry.h"
#include "sheet/sheet.h"

#include <string>

namespace quendle {

// Its number ("5"); for an empty cell its marks ("候補 1 4 9"), or "空き";
// then its colour and its marks' colours ("5、赤", "候補 1 4 9、4は青"),
// then its marks' links ("候補 4 6、4は r1c7 の 4 と強いリンク").
// What an open guess wrote follows what the cell shows ("5、仮置き",
// "候補 1 4 9、4は仮置き"). A cell a picture's reading left to check says
// so last ("5、要確認").
std::string cell_name(const Sheet &sheet, int r, int c, bool doubtful = false);

// Its place ("3行5列", counted from 1), and while a focus number is set
// that cannot go there, that too ("3行5列、5は置けない").
std::string cell_description(const Sheet &sheet, int r, int c);

// The focus number as it stands: "5に注目", or "注目なし"; with the
// cursor's cell, whether the number can go there ("5に注目、5は置けない",
// "5に注目、5は置ける").
std::string focus_number_words(const Sheet &sheet, const Cell *cursor = nullptr);

}  // namespace quendle
