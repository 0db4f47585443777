// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/sheet_file.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>

namespace quendle {

namespace {

using nlohmann::json;

template<typename Cells, typename WriteCell>
void write_grid(std::string &out, const Cells &grid, WriteCell write_cell)
{
    out += '[';
    for (int r = 0; r < SIZE; ++r) {
        if (r)
            out += ", ";
        out += '[';
        for (int c = 0; c < SIZE; ++c) {
            if (c)
                out += ", ";
            write_cell(grid[r][c]);
        }
        out += ']';
    }
    out += ']';
}

// An integer from lo to hi; floats, booleans and strings are not numbers here.
std::optional<int> small_int(const json &value, int lo, int hi)
{
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(hi) && static_cast<std::int64_t>(v) >= lo)
            return static_cast<int>(v);
    } else if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v >= lo && v <= hi)
            return static_cast<int>(v);
    }
    return std::nullopt;
}

bool is_rows_of_nine(const json &value)
{
    if (!value.is_array() || value.size() != SIZE)
        return false;
    for (const auto &row : value)
        if (!row.is_array() || row.size() != SIZE)
            return false;
    return true;
}

Board read_board(const json &value)
{
    const SheetFileError bad("\"board\" が 0〜9 の整数の 9×9 の表ではありません");
    if (!is_rows_of_nine(value))
        throw bad;
    Board board{};
    for (int r = 0; r < SIZE; ++r)
        for (int c = 0; c < SIZE; ++c) {
            const auto v = small_int(value[r][c], 0, 9);
            if (!v)
                throw bad;
            board[r][c] = *v;
        }
    return board;
}

Candidates read_candidates(const json &value)
{
    const SheetFileError bad("\"cand\" が 1〜9 の整数の配列の 9×9 の表ではありません");
    if (!is_rows_of_nine(value))
        throw bad;
    Candidates candidates{};
    for (int r = 0; r < SIZE; ++r)
        for (int c = 0; c < SIZE; ++c) {
            const json &marks = value[r][c];
            if (!marks.is_array())
                throw bad;
            for (const auto &mark : marks) {
                const auto v = small_int(mark, 1, 9);
                if (!v)
                    throw bad;
                candidates[r][c].insert(*v);
            }
        }
    return candidates;
}

}  // namespace

std::string write_sheet(const Board &board, const Candidates &candidates)
{
    std::string out = "{\"board\": ";
    write_grid(out, board, [&](int v) { out += std::to_string(v); });
    out += ", \"cand\": ";
    write_grid(out, candidates, [&](const std::set<int> &marks) {
        out += '[';
        bool first = true;
        for (int mark : marks) {
            if (!first)
                out += ", ";
            first = false;
            out += std::to_string(mark);
        }
        out += ']';
    });
    out += '}';
    return out;
}

SheetGrids read_sheet(std::string_view bytes)
{
    // The JSON parser would skip a byte-order mark; a sheet file never has one.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        throw SheetFileError("JSON として読めません（先頭に BOM があります）");
    // Strict RFC 8259: no comments, no trailing text, UTF-8 only.
    const json doc = json::parse(bytes.begin(), bytes.end(), nullptr, false, false);
    if (doc.is_discarded())
        throw SheetFileError("JSON として読めません");
    if (!doc.is_object())
        throw SheetFileError("JSON のオブジェクトではありません");
    const auto board = doc.find("board");
    if (board == doc.end())
        throw SheetFileError("\"board\" がありません");
    const auto cand = doc.find("cand");
    if (cand == doc.end())
        throw SheetFileError("\"cand\" がありません");
    // Both grids are built in full before the caller stores either.
    return SheetGrids{read_board(*board), read_candidates(*cand)};
}

}  // namespace quendle
