// SPDX-License-Identifier: GPL-3.0-or-later
// Characters of pasted text, as the puzzle and grid readers see them:
// UTF-8 read one character at a time, white space as a web page or a word
// processor writes it, and a character named for the user in a message.
#pragma once

#include <string>
#include <string_view>

namespace quendle {

// The next UTF-8 character of `text` from `at`, or the single byte when the
// bytes are not UTF-8; `at` moves past it.
std::string_view next_character(std::string_view text, std::size_t &at);

// ASCII and Unicode white space (no-break and ideographic spaces among them).
bool is_space(std::string_view ch);

// A character or a run of them as a message shows it: quoted, or named
// when it cannot be shown.
std::string shown(std::string_view text);

}  // namespace quendle
