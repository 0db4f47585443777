// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/house_words.h"

#include <array>
#include <string_view>
#include <vector>

namespace quendle {

namespace {

// Boxes in reading order; house_name computes its index to match, so the order here must not
// change.
constexpr std::array<std::string_view, SIZE> BOX_PLACES = {
    "左上", "上", "右上", "左", "中央", "右", "左下", "下", "右下",
};

// The house's nine cells, in reading order.
std::vector<Cell> cells_of(House house, Cell cell)
{
    std::vector<Cell> cells;
    for (int i = 0; i < SIZE; ++i) {
        switch (house) {
        case House::Row: cells.push_back({cell.row, i}); break;
        case House::Column: cells.push_back({i, cell.col}); break;
        // Dividing by 3 and multiplying back finds the box's top-left cell, and i / 3 and i % 3
        // step through it row by row. For cell (4, 7) the corner is (3, 6), and i = 5 gives (4,
        // 8).
        case House::Box: cells.push_back({cell.row / 3 * 3 + i / 3, cell.col / 3 * 3 + i % 3}); break;
        }
    }
    return cells;
}

// A cell as the house names it: the column in a row, the row in a
// column, both in a box.
std::string place_in(House house, Cell cell)
{
    // A box breaks out of the switch to the full form below, since neither a row nor a column
    // alone would place a cell in it.
    switch (house) {
    case House::Row: return std::to_string(cell.col + 1) + "列";
    case House::Column: return std::to_string(cell.row + 1) + "行";
    case House::Box: break;
    }
    return std::to_string(cell.row + 1) + "行" + std::to_string(cell.col + 1) + "列";
}

// "2列と8列"
std::string joined(const std::vector<std::string> &parts)
{
    std::string words;
    // An empty `words` marks the first part, which takes no "と" before it; this relies on the
    // parts themselves not being empty.
    for (const std::string &part : parts)
        words += (words.empty() ? "" : "と") + part;
    return words;
}

}  // namespace

std::string house_name(House house, Cell cell)
{
    switch (house) {
    case House::Row: return std::to_string(cell.row + 1) + "行";
    case House::Column: return std::to_string(cell.col + 1) + "列";
    case House::Box: break;
    }
    // Box index from the cell: (4, 7) gives 4 / 3 * 3 + 7 / 3 = 5, which is "右".
    return std::string(BOX_PLACES[std::size_t(cell.row / 3 * 3 + cell.col / 3)]) + "のブロック";
}

std::string house_words(const Sheet &sheet, House house, Cell cursor, std::optional<int> n)
{
    std::string words = house_name(house, cursor) + "：";
    // Returns before anything below reads *n, which needs a value.
    if (!n)
        return words + "注目する数字なし";
    std::vector<std::string> stands, marked;
    for (const Cell cell : cells_of(house, cursor)) {
        // Marks count only where the value is 0, so those stored under another number are not
        // reported as places for n.
        const int value = sheet.board[cell.row][cell.col];
        if (value == *n)
            stands.push_back(place_in(house, cell));
        else if (value == 0 && sheet.candidates[cell.row][cell.col].count(*n))
            marked.push_back(place_in(house, cell));
    }
    const std::string digit = std::to_string(*n);
    words += digit + "は" + (stands.empty() ? "なし" : joined(stands));
    // Three outcomes: marks are listed if there are any; with none, their absence is said only
    // when the digit does not stand either; a digit that stands without marks adds nothing.
    if (!marked.empty())
        words += "、候補" + digit + "は" + joined(marked);
    else if (stands.empty())
        words += "、候補" + digit + "なし";
    return words;
}

std::string two_mark_cells_words(const Sheet &sheet, Cell cursor)
{
    std::vector<std::string> pairs;
    for (const Cell cell : cells_of(House::Box, cursor)) {
        const auto &marks = sheet.candidates[cell.row][cell.col];
        // Exactly two marks also means that begin and rbegin below are valid and name the two
        // different marks.
        if (sheet.board[cell.row][cell.col] != 0 || marks.size() != 2)
            continue;
        pairs.push_back(place_in(House::Box, cell) + "に" + std::to_string(*marks.begin()) + "と"
                        + std::to_string(*marks.rbegin()));
    }
    std::string words = house_name(House::Box, cursor) + "：候補が二つのマスは";
    if (pairs.empty())
        return words + "なし";
    // The index tells the first pair, which follows "は" directly, from later ones, which need "、"
    // before them.
    for (std::size_t i = 0; i < pairs.size(); ++i)
        words += (i ? "、" : "") + pairs[i];
    return words;
}

}  // namespace quendle
