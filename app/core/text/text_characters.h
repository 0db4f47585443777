// SPDX-License-Identifier: GPL-3.0-or-later
// Characters of pasted text, as the puzzle and grid readers see them:
// UTF-8 read one character at a time, white space as a web page or a word
// processor writes it, and a character named for the user in a message.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quendle {

// The next UTF-8 character of `text` from `at`, or the single byte when the
// bytes are not UTF-8; `at` moves past it.
std::string_view next_character(std::string_view text, std::size_t &at);

// ASCII and Unicode white space (no-break and ideographic spaces among them).
bool is_space(std::string_view ch);

// A character or a run of them as a message shows it: quoted, or named
// when it cannot be shown.
std::string shown(std::string_view text);

// The lines of a text, each without its line break ("\n" or "\r\n").
std::vector<std::string_view> lines_of(std::string_view text);

// A line of nothing but white space.
bool is_blank(std::string_view line);

// A line of nothing but white space and the characters of `frame`, with
// at least one of them: a line of a grid's frame.
bool is_frame_line(std::string_view line, std::string_view frame);

// A run of a grid's text (between white space and "|") that is its frame:
// made of . - ' : + | * alone, but not of dots alone, which are empty cells.
bool is_frame_run(std::string_view run);

// Where a cell (0 to 80, row by row) is, as a message says it: "（3 行 5 列）";
// nothing for a cell past the board's last.
std::string cell_place(int cell);

}  // namespace quendle
