// SPDX-License-Identifier: GPL-3.0-or-later
// A cell's links in words, for a screen reader.
#pragma once

#include "sheet/sheet.h"

#include <string>

namespace quendle {

// Each link of the cell's marks, mark by mark, each begun with "、":
// "、4は r1c7 の 4 と強いリンク", "、5は r2c45 の 5 と弱いリンク"; a link
// whose end here is a group says so ("、5は r2c45 として r5c5 の 5 と強いリンク").
std::string link_words(const Sheet &sheet, int r, int c);

}  // namespace quendle
