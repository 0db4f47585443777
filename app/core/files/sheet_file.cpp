// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/sheet_file.h"

#include "sheet/guess.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <utility>

namespace quendle {

namespace {

using nlohmann::json;

// Turns a sheet into the text of one JSON object and back. Writing appends straight to a string,
// while reading parses the whole text, takes the board and the marks first, and then checks
// colours and links against them. The readers report trouble by throwing SheetFileError. For the
// board or the marks it reaches the caller and no sheet is returned; for the colours, guesses or
// links read_sheet catches it, leaves that part empty and hands the message out through an
// optional string.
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
            // The callback gets only the cell's value and returns nothing, so it has to append to
            // the same string that was passed as `out`.
            write_cell(grid[r][c]);
        }
        out += ']';
    }
    out += ']';
}

// An integer from lo to hi; floats, booleans and strings are not numbers here.
std::optional<int> small_int(const json &value, int lo, int hi)
{
    // The parser stores integers without a minus sign as unsigned, so they come this way. The
    // upper bound is tested before the cast: 18446744073709551615 would turn into -1 as a signed
    // number, but is already refused for being above `hi`.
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
    // Checks the shape only, not what the cells hold. Callers rely on it to index value[r][c],
    // which does no bounds check of its own on a constant array.
    if (!value.is_array() || value.size() != SIZE)
        return false;
    for (const auto &row : value)
        if (!row.is_array() || row.size() != SIZE)
            return false;
    return true;
}

Board read_board(const json &value)
{
    // Built once up front, so a wrong shape and a wrong cell give the same message.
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
            // The marks go into a set, so their order and repeats do not matter: [7, 4, 4] reads
            // as 4 and 7. An empty array is a cell without marks.
            for (const auto &mark : marks) {
                const auto v = small_int(mark, 1, 9);
                if (!v)
                    throw bad;
                candidates[r][c].insert(*v);
            }
        }
    return candidates;
}

// The sheet's colours as its file's member: a list of entries for the
// cells, one for the marks, each entry a list of numbers.
void write_colours(std::string &out, const Colouring &colours)
{
    // `first` belongs to the caller and is reset between the two lists, so each starts without a
    // comma. Colour 3 on row 0, column 4 is written as [0, 4, 3], and the entry after it begins
    // with a comma.
    const auto entry = [&](bool &first, std::initializer_list<int> numbers) {
        out += first ? "[" : ", [";
        first = false;
        bool first_number = true;
        for (int n : numbers) {
            if (!first_number)
                out += ", ";
            first_number = false;
            out += std::to_string(n);
        }
        out += ']';
    };
    out += ", \"colours\": {\"cells\": [";
    bool first = true;
    for (int r = 0; r < SIZE; ++r)
        for (int c = 0; c < SIZE; ++c)
            if (const int k = colours.cells[r][c])
                entry(first, {r, c, k});
    out += "], \"marks\": [";
    first = true;
    // A mark's colour is kept at index n - 1, so mark 7 is looked up at 6 but written as 7. A
    // colour of 0 means none and gets no entry.
    for (int r = 0; r < SIZE; ++r)
        for (int c = 0; c < SIZE; ++c)
            for (int n = 1; n <= SIZE; ++n)
                if (const int k = colours.marks[r][c][n - 1])
                    entry(first, {r, c, n, k});
    out += "]}";
}

// An entry of the colours' lists: `count` integers, each in its range.
std::optional<std::array<int, 4>> colour_entry(const json &value, std::initializer_list<std::pair<int, int>> ranges)
{
    // The exact length keeps value[i] below within the array. The result has room for four
    // numbers, so callers may pass no more than four ranges; places beyond the ranges given stay
    // 0.
    if (!value.is_array() || value.size() != ranges.size())
        return std::nullopt;
    std::array<int, 4> numbers{};
    std::size_t i = 0;
    for (const auto &[lo, hi] : ranges) {
        const auto v = small_int(value[i], lo, hi);
        if (!v)
            return std::nullopt;
        numbers[i++] = *v;
    }
    return numbers;
}

// The colours of a sheet whose numbers and marks are read, or why not.
Colouring read_colours(const json &value, const Board &board, const Candidates &candidates)
{
    if (!value.is_object())
        throw SheetFileError("\"colours\" がオブジェクトではありません");
    Colouring colours;
    // Either list may be missing, which reads as no colours of that sort.
    if (const auto cells = value.find("cells"); cells != value.end()) {
        const SheetFileError bad("\"colours\" の \"cells\" が [行, 列, 色] の並びではありません（行と列は 0〜8、色は 1〜8、1 マスに 1 つ）");
        if (!cells->is_array())
            throw bad;
        for (const auto &item : *cells) {
            const auto e = colour_entry(item, {{0, 8}, {0, 8}, {1, COLOURS}});
            // A colour already stored is not 0, so a second entry for the same cell is refused
            // even when it repeats the same colour.
            if (!e || colours.cells[(*e)[0]][(*e)[1]])
                throw bad;
            colours.cells[(*e)[0]][(*e)[1]] = (*e)[2];
        }
    }
    if (const auto marks = value.find("marks"); marks != value.end()) {
        const SheetFileError bad("\"colours\" の \"marks\" が [行, 列, 候補, 色] の並びではありません（候補は数字のない"
                                 "マスにあるもの、色は 1〜8、1 つの候補に 1 つ）");
        if (!marks->is_array())
            throw bad;
        for (const auto &item : *marks) {
            const auto e = colour_entry(item, {{0, 8}, {0, 8}, {1, 9}, {1, COLOURS}});
            if (!e)
                throw bad;
            const auto [r, c, n, k] = *e;
            // A mark's colour needs a cell without a number, that mark among its candidates, and
            // no earlier entry for it. For [0, 4, 7, 2], mark 7 must stand in row 0, column 4, and
            // colour 2 is then stored at index 6. Cell colours above have no such tie to the
            // board.
            if (board[r][c] || !candidates[r][c].count(n) || colours.marks[r][c][n - 1])
                throw bad;
            colours.marks[r][c][n - 1] = k;
        }
    }
    return colours;
}

// An end of a link in the file: its mark, then each cell as [row, col].
void write_link_end(std::string &out, const LinkEnd &end)
{
    // Digit 5 in cells 12 and 13 is written as [5, [1, 3], [1, 4]], as 12 is 1 * 9 + 3.
    out += '[' + std::to_string(end.digit);
    for (int cell : end.cells)
        out += ", [" + std::to_string(cell / SIZE) + ", " + std::to_string(cell % SIZE) + ']';
    out += ']';
}

// The links as their file's member: {"kind": "strong" or "weak", "from":
// end, "to": end} each, in the order they were drawn.
void write_links(std::string &out, const Links &links)
{
    out += ", \"links\": [";
    bool first = true;
    for (const Link &link : links) {
        out += first ? "" : ", ";
        first = false;
        out += link.strong ? "{\"kind\": \"strong\", \"from\": " : "{\"kind\": \"weak\", \"from\": ";
        write_link_end(out, link.from);
        out += ", \"to\": ";
        write_link_end(out, link.to);
        out += '}';
    }
    out += ']';
}

std::optional<LinkEnd> read_link_end(const json &value)
{
    // A digit and one to three cells make two to four elements. Only the form and the ranges are
    // checked here; whether the end suits the sheet is left to read_links.
    if (!value.is_array() || value.size() < 2 || value.size() > 4)
        return std::nullopt;
    const auto digit = small_int(value[0], 1, 9);
    if (!digit)
        return std::nullopt;
    LinkEnd end{*digit, {}};
    for (std::size_t i = 1; i < value.size(); ++i) {
        const auto cell = colour_entry(value[i], {{0, 8}, {0, 8}});
        if (!cell)
            return std::nullopt;
        end.cells.push_back(link_cell((*cell)[0], (*cell)[1]));
    }
    return end;
}

// The links of a sheet whose numbers and marks are read, or why not.
Links read_links(const json &value, const Board &board, const Candidates &candidates)
{
    const SheetFileError bad("\"links\" が {\"kind\": \"strong\" か \"weak\", \"from\": [候補, [行, 列], …], \"to\": …} "
                             "の並びではありません（行と列は 0〜8、端は数字のないマスにある候補か、1 つのボックスの中で"
                             "同じ行か列に並ぶ 2〜3 マスの同じ候補、同じ両端のリンクは 1 つ）");
    if (!value.is_array())
        throw bad;
    // A scratch sheet for link_refusal to judge against. It also gathers the accepted links, so
    // each new entry is compared with those before it.
    Sheet sheet;
    sheet.board = board;
    sheet.candidates = candidates;
    for (const auto &item : value) {
        if (!item.is_object())
            throw bad;
        const auto kind = item.find("kind");
        const auto from = item.find("from");
        const auto to = item.find("to");
        if (kind == item.end() || from == item.end() || to == item.end() || !kind->is_string())
            throw bad;
        const std::string k = kind->get<std::string>();
        const auto a = read_link_end(*from);
        const auto b = read_link_end(*to);
        if ((k != "strong" && k != "weak") || !a || !b)
            throw bad;
        const Link link{*a, *b, k == "strong"};
        if (!link_refusal(sheet, link).empty()
            || std::any_of(sheet.links.begin(), sheet.links.end(), [&](const Link &l) { return same_ends(l, link); }))
            throw bad;
        // Added only after passing both tests. One bad entry throws away the whole list, including
        // the links gathered so far.
        sheet.links.push_back(link);
    }
    return sheet.links;
}

// The open guesses' starting points, outermost first, each in the shape
// of a whole sheet file; any other shape, or more than can be open, is
// refused whole.
GuessStarts read_guesses(const json &value)
{
    const SheetFileError bad("\"guess\" が仮置きの始まりの局面（\"board\" と \"cand\" を持つオブジェクト）の並び（"
                             + std::to_string(GUESS_LEVELS) + " 個まで）ではありません");
    if (!value.is_array() || value.size() > std::size_t(GUESS_LEVELS))
        throw bad;
    GuessStarts starts;
    for (const auto &item : value) {
        if (!item.is_object())
            throw bad;
        const auto board = item.find("board");
        const auto cand = item.find("cand");
        if (board == item.end() || cand == item.end())
            throw bad;
        GuessStart start;
        // Only the board, marks and colours of a guess are read; other members are ignored. Unlike
        // in read_sheet, bad colours are not dropped alone here: the error goes on and refuses all
        // the guesses.
        try {
            start.board = read_board(*board);
            start.candidates = read_candidates(*cand);
            if (const auto colours = item.find("colours"); colours != item.end())
                start.colours = read_colours(*colours, start.board, start.candidates);
        } catch (const SheetFileError &e) {
            // The prefix tells a fault in a guess's board or marks from the same fault in the main
            // sheet, whose message is otherwise identical.
            throw SheetFileError(std::string("\"guess\" の局面の ") + e.what());
        }
        // Shared as const, so a starting point can't be altered through this list once it is
        // stored.
        starts.push_back(std::make_shared<const GuessStart>(std::move(start)));
    }
    return starts;
}

}  // namespace

std::string write_sheet(const Board &board, const Candidates &candidates, const Colouring &colours,
                        const GuessStarts &guesses, const Links &links)
{
    std::string out = "{\"board\": ";
    write_grid(out, board, [&](int v) { out += std::to_string(v); });
    out += ", \"cand\": ";
    // A set is walked in ascending order, so equal marks give equal text however they were
    // entered.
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
    // Colours, guesses and links are written only when there are some, so a plain sheet holds just
    // "board" and "cand".
    if (!colours.empty())
        write_colours(out, colours);
    if (!guesses.empty()) {
        out += ", \"guess\": [";
        for (std::size_t i = 0; i < guesses.size(); ++i) {
            if (i)
                out += ", ";
            // Each guess is written by this same function, given only its board, marks and
            // colours, which are the members read_guesses looks for.
            out += write_sheet(guesses[i]->board, guesses[i]->candidates, guesses[i]->colours);
        }
        out += ']';
    }
    if (!links.empty())
        write_links(out, links);
    out += '}';
    return out;
}

SheetGrids read_sheet(std::string_view bytes, std::string *dropped, std::string *guess_dropped,
                      std::string *links_dropped)
{
    // The JSON parser would skip a byte-order mark; a sheet file never has one.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        throw SheetFileError("JSON として読めません（先頭に BOM があります）");
    // Strict RFC 8259: no comments, no trailing text, UTF-8 only.
    const json doc = json::parse(bytes.begin(), bytes.end(), nullptr, false, false);
    // Exceptions are turned off in the parse call, so malformed text comes back as a discarded
    // value and has to be caught here before `doc` is used.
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
    SheetGrids grids{read_board(*board), read_candidates(*cand), {}};
    // Reached only once both grids are read: if either throws, the caller's three message strings
    // keep what they held. From here on, an empty string means that its part was absent or read in
    // full.
    if (dropped)
        dropped->clear();
    // The assignment happens only when read_colours returns, so a throw halfway leaves no partial
    // colours in the result. The guesses and links below work the same way, and a fault in one
    // doesn't stop the others from being read.
    if (const auto colours = doc.find("colours"); colours != doc.end()) {
        try {
            grids.colours = read_colours(*colours, grids.board, grids.candidates);
        } catch (const SheetFileError &e) {
            if (dropped)
                *dropped = e.what();
        }
    }
    if (guess_dropped)
        guess_dropped->clear();
    if (const auto guess = doc.find("guess"); guess != doc.end()) {
        try {
            grids.guesses = read_guesses(*guess);
        } catch (const SheetFileError &e) {
            if (guess_dropped)
                *guess_dropped = e.what();
        }
    }
    if (links_dropped)
        links_dropped->clear();
    if (const auto links = doc.find("links"); links != doc.end()) {
        try {
            grids.links = read_links(*links, grids.board, grids.candidates);
        } catch (const SheetFileError &e) {
            // A caller that passes no string still gets the sheet without its links, but isn't
            // told that they were dropped.
            if (links_dropped)
                *links_dropped = e.what();
        }
    }
    return grids;
}

}  // namespace quendle
