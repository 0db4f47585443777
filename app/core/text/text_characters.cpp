// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/text_characters.h"

#include <cstdint>

namespace quendle {

// Splits UTF-8 text into characters and lines and sorts them into white space, frame and the rest.
// shown, is_blank and is_frame_line walk a text through next_character, which needs a position
// inside the text and moves it by at least one byte, so their loops end. The views handed back
// point into the caller's text and must not outlive it.
std::string_view next_character(std::string_view text, std::size_t &at)
{
    const auto lead = static_cast<std::uint8_t>(text[at]);
    // The first byte tells the length: 0x33 gives 1 and 0xE3 gives 3. A continuation byte with no
    // lead, 0x80 to 0xBF, falls through to the last 1.
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // A character cut off by the end of the text is taken as one byte, so nothing is read past the
    // end.
    if (at + length > text.size())
        length = 1;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<std::uint8_t>(text[at + i]) & 0xC0) != 0x80)
            length = 1;
    const std::string_view character = text.substr(at, length);
    at += length;
    return character;
}

bool is_space(std::string_view ch)
{
    static constexpr std::string_view spaces[] = {
        " ", "\t", "\n", "\v", "\f", "\r",
        "\u0085", "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005",
        "\u2006", "\u2007", "\u2008", "\u2009", "\u200A", "\u2028", "\u2029", "\u202F", "\u205F",
        "\u3000",
    };
    for (std::string_view space : spaces)
        if (ch == space)
            return true;
    return false;
}

std::string shown(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const std::string_view ch = next_character(text, at);
        if (ch.size() == 1 && (static_cast<std::uint8_t>(ch[0]) < 0x20 || ch[0] == 0x7F))
            return "制御文字";
        // A lone byte from 0x80 up means next_character found no whole character here; quoting it
        // would put broken UTF-8 into the message.
        if (ch.size() == 1 && static_cast<std::uint8_t>(ch[0]) >= 0x80)
            return "UTF-8 でない文字";
    }
    return "「" + std::string(text) + "」";
}

std::vector<std::string_view> lines_of(std::string_view text)
{
    std::vector<std::string_view> lines;
    // A final line break adds no empty line: "a\n" gives one line, "a\n\n" gives "a" and an empty
    // one.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

bool is_blank(std::string_view line)
{
    for (std::size_t at = 0; at < line.size();)
        if (!is_space(next_character(line, at)))
            return false;
    return true;
}

bool is_frame_line(std::string_view line, std::string_view frame)
{
    bool framed = false;
    for (std::size_t at = 0; at < line.size();) {
        const std::string_view ch = next_character(line, at);
        if (ch.size() == 1 && frame.find(ch[0]) != std::string_view::npos)
            framed = true;
        else if (!is_space(ch))
            return false;
    }
    return framed;
}

bool is_frame_run(std::string_view run)
{
    // ".---." is frame, while "..." fails the second test and "1.." the first.
    return run.find_first_not_of(".-':+|*") == std::string_view::npos
           && run.find_first_not_of('.') != std::string_view::npos;
}

std::string cell_place(int cell)
{
    if (cell < 0 || cell >= 81)
        return {};
    // Cell 22 is 22 / 9 + 1 = 3 and 22 % 9 + 1 = 5, row 3, column 5.
    return "（" + std::to_string(cell / 9 + 1) + " 行 " + std::to_string(cell % 9 + 1) + " 列）";
}

}  // namespace quendle
