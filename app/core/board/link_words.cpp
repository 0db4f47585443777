// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/link_words.h"

namespace quendle {

// Tries each mark of the cell against both ends of each link and appends a phrase for each match;
// a cell that shows a number gives an empty string.
std::string link_words(const Sheet &sheet, int r, int c)
{
    std::string words;
    if (sheet.board[r][c])
        return words;
    for (int n : sheet.candidates[r][c])
        for (const Link &link : sheet.links)
            for (const auto &[here, there] : {std::pair{&link.from, &link.to}, std::pair{&link.to, &link.from}}) {
                if (!end_holds(*here, r, c, n))
                    continue;
                words += "、" + std::to_string(n) + "は ";
                // Naming the cells on this side is left to groups: a lone cell is the one being
                // described.
                if (here->cells.size() > 1)
                    words += end_cells_name(*here) + " として ";
                words += end_cells_name(*there) + " の " + std::to_string(there->digit)
                         + (link.strong ? " と強いリンク" : " と弱いリンク");
            }
    return words;
}

}  // namespace quendle
