// SPDX-License-Identifier: GPL-3.0-or-later
// How each number button looks: red once its number stands nine or more
// times (even while it is the focus), yellow for the focus number, the
// platform's plain button face otherwise.
#pragma once

#include "sheet/sheet.h"

#include <string_view>

namespace quendle {

constexpr std::string_view PLAIN_FACE = "SystemButtonFace";

struct ButtonLook {
    std::string_view background;
    std::string_view caption;
    friend bool operator==(const ButtonLook &, const ButtonLook &) = default;
};

inline ButtonLook number_button_look(const Sheet &sheet, int n)
{
    if (sheet.count(n) >= 9)
        return {"red", "white"};
    if (sheet.focus_num == n)
        return {"yellow", "black"};
    return {PLAIN_FACE, "black"};
}

}  // namespace quendle
