// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/chain_notation.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

namespace quendle {

namespace {

// ---- Out ----------------------------------------------------------------

struct Walk {
    // Holds one node more than `strong` has links; walk_from gives at least two nodes, as it
    // starts from a whole link.
    std::vector<LinkEnd> nodes;
    std::vector<bool> strong;  // between nodes[i] and nodes[i + 1]
};

// The chain through the earliest link not yet written, carried on from
// both its ends along the earliest links not yet written.
Walk walk_from(const Links &links, std::vector<bool> &used, std::size_t first)
{
    used[first] = true;
    std::vector<LinkEnd> forward{links[first].from, links[first].to};
    std::vector<bool> forward_strong{links[first].strong};
    // Each link is marked used as it is taken, so the loop ends even where links form a ring; a
    // ring is written with its starting node again at the end.
    const auto extend = [&](std::vector<LinkEnd> &nodes, std::vector<bool> &kinds) {
        for (;;) {
            const LinkEnd &last = nodes.back();
            std::optional<std::size_t> next;
            // The search starts over from link 0 at each step, because the new last node may meet
            // a link drawn before the one just taken.
            for (std::size_t i = 0; i < links.size() && !next; ++i)
                if (!used[i] && (links[i].from == last || links[i].to == last))
                    next = i;
            if (!next)
                return;
            used[*next] = true;
            const Link &l = links[*next];
            // Links are followed either way round, so the node added is whichever end is not the
            // one already reached.
            nodes.push_back(l.from == last ? l.to : l.from);
            kinds.push_back(l.strong);
        }
    };
    extend(forward, forward_strong);
    // Runs after the forward walk and gets only the links that one left, so no link is taken
    // twice.
    std::vector<LinkEnd> backward{links[first].from};
    std::vector<bool> backward_strong;
    extend(backward, backward_strong);
    Walk walk;
    // `backward` runs outwards from the first link's start, so it is reversed; the start itself is
    // left out because `forward` holds it already. With forward A B C and backward A D the walk is
    // D A B C. All the backward links are kept, being one fewer than the backward nodes.
    walk.nodes.assign(backward.rbegin(), backward.rend() - 1);
    walk.strong.assign(backward_strong.rbegin(), backward_strong.rend());
    walk.nodes.insert(walk.nodes.end(), forward.begin(), forward.end());
    walk.strong.insert(walk.strong.end(), forward_strong.begin(), forward_strong.end());
    return walk;
}

// Writes neighbouring nodes in the same cells as one: 4 and 5 in r5c3, strongly linked and then
// weakly linked to 5 in r2c3, give "(4=5)r5c3-r2c3".
std::string written(const Walk &walk)
{
    std::string out;
    // No candidate has digit 0, so the first node gets its digit written, which chain() demands
    // when reading it back.
    int digit = 0;
    for (std::size_t i = 0; i < walk.nodes.size();) {
        // The nodes that follow in the same cells: a change of digit there.
        std::size_t j = i + 1;
        while (j < walk.nodes.size() && walk.nodes[j].cells == walk.nodes[i].cells)
            ++j;
        // Link i - 1 leads into the group from the node before it; the links inside the group go
        // within the brackets.
        if (i)
            out += walk.strong[i - 1] ? '=' : '-';
        if (j - i > 1) {
            out += '(';
            for (std::size_t k = i; k < j; ++k) {
                if (k > i)
                    out += walk.strong[k - 1] ? '=' : '-';
                out += std::to_string(walk.nodes[k].digit);
            }
            out += ')';
        } else if (walk.nodes[i].digit != digit) {
            out += "(" + std::to_string(walk.nodes[i].digit) + ")";
        }
        out += end_cells_name(walk.nodes[i]);
        // The last digit of a change is the one carried on, as chain() does when a node names
        // none.
        digit = walk.nodes[j - 1].digit;
        i = j;
    }
    return out;
}

// ---- In -----------------------------------------------------------------

struct Reader {
    std::string_view line;
    std::size_t at = 0;
    const Sheet &sheet;

    void skip_space()
    {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
            ++at;
    }
    bool done()
    {
        skip_space();
        return at >= line.size();
    }
    // Gives '\0' at the end of the line, so callers can compare without a bounds check and a
    // missing character fails like a wrong one.
    char peek() const { return at < line.size() ? line[at] : '\0'; }
    // 0 is left out, so it is refused as a digit, a row or a column.
    bool is_digit() const { return peek() >= '1' && peek() <= '9'; }

    [[noreturn]] void fail_here(const std::string &why) const
    {
        const std::size_t from = at < line.size() ? at : line.size();
        std::string rest(line.substr(from, 12));
        throw ChainNotationError("「" + std::string(line) + "」の " + std::to_string(from + 1) + " 文字目"
                                 + (rest.empty() ? std::string("（行の終わり）") : "「" + rest + "」") + "：" + why);
    }

    // "(4=5)": digits and the links between them.
    void digit_list(std::vector<int> &digits, std::vector<bool> &strong)
    {
        // Callers have already seen the "(" here. On return `strong` has one entry fewer than
        // `digits`, and "()" is refused.
        ++at;  // (
        for (;;) {
            skip_space();
            if (!is_digit())
                fail_here("括弧の中には 1〜9 の数字を書きます");
            digits.push_back(peek() - '0');
            ++at;
            skip_space();
            if (peek() == ')') {
                ++at;
                return;
            }
            if (peek() != '=' && peek() != '-')
                fail_here("括弧の中の数字は「=」か「-」でつなぎます");
            strong.push_back(peek() == '=');
            ++at;
        }
    }

    std::vector<int> numbers()
    {
        std::vector<int> out;
        while (is_digit()) {
            out.push_back(peek() - '0');
            ++at;
        }
        return out;
    }

    // One node's text: its digits (one, or a change of digit in its
    // cells) and its cells; the links of a change of digit in `strong`.
    struct Node {
        std::vector<int> digits;
        std::vector<bool> strong;
        std::vector<int> cells;
        std::string text;
    };

    // Takes the digit as "(5)r5c4", "5r5c4" or "r5c4(5)". `digits` stays empty when none is
    // written, and chain() fills it in. Brackets after the cells must follow the column digits
    // directly, without a space.
    Node node()
    {
        skip_space();
        const std::size_t begin = at;
        Node n;
        if (peek() == '(') {
            digit_list(n.digits, n.strong);
        } else if (is_digit()) {
            n.digits.push_back(peek() - '0');
            ++at;
        }
        skip_space();
        if (peek() != 'r' && peek() != 'R')
            fail_here("ノードは r5c4 のように行と列で書きます");
        ++at;
        const std::vector<int> rows = numbers();
        if (rows.empty() || (peek() != 'c' && peek() != 'C'))
            fail_here("ノードは r5c4 のように行と列で書きます");
        ++at;
        const std::vector<int> cols = numbers();
        if (cols.empty())
            fail_here("ノードは r5c4 のように行と列で書きます");
        if (peek() == '(') {
            if (!n.digits.empty())
                fail_here("ノードの数字は前か後ろの一方に書きます");
            digit_list(n.digits, n.strong);
        }
        n.text = std::string(line.substr(begin, at - begin));
        // Every row is paired with every column, so r2c45 gives two cells and r12c45 four; whether
        // they make a valid end is left to is_end_shape below.
        for (int r : rows)
            for (int c : cols)
                n.cells.push_back(link_cell(r - 1, c - 1));
        // Puts the cells in one order whatever order was typed, so r2c54 equals r2c45, and drops
        // repeats, so r5c44 is the single cell r5c4.
        std::sort(n.cells.begin(), n.cells.end());
        n.cells.erase(std::unique(n.cells.begin(), n.cells.end()), n.cells.end());
        // Only the cells are judged here: the node's digit may still have to come from the node
        // before, so 1 is passed.
        if (!is_end_shape(LinkEnd{1, n.cells}))
            throw ChainNotationError("ノード「" + n.text
                                     + "」：グループは 1 つのボックスの中で同じ行か列に並ぶ 2〜3 マスです");
        return n;
    }

    // Alternates nodes and link signs up to the end of the line. A node with several digits
    // becomes several ends in the same cells, so "(4=5)r5c3-r2c3" gives two links: 4 to 5 in r5c3,
    // strong, then 5 in r5c3 to 5 in r2c3, weak.
    Links chain()
    {
        Links links;
        std::optional<LinkEnd> last;
        std::string last_text;
        bool strong = false;
        for (;;) {
            Node n = node();
            if (n.digits.empty()) {
                if (!last)
                    throw ChainNotationError("ノード「" + n.text + "」：最初のノードには (5)" + n.text
                                             + " のように候補の数字を書きます");
                n.digits.push_back(last->digit);
            }
            for (std::size_t i = 0; i < n.digits.size(); ++i) {
                const LinkEnd end{n.digits[i], n.cells};
                // Checked before the link, so a missing candidate is reported by its cell and
                // digit instead of as a refused link.
                if (!end_shown(sheet, end))
                    throw ChainNotationError("ノード「" + n.text + "」：" + end_cells_name(end) + " に候補 "
                                             + std::to_string(end.digit) + " がありません");
                if (last) {
                    // The first digit is joined to the previous node by the sign read between
                    // them, the later ones by the signs inside the brackets.
                    const Link link{*last, end, i == 0 ? strong : n.strong[i - 1]};
                    if (const std::string why = link_refusal(sheet, link); !why.empty())
                        throw ChainNotationError("「" + last_text + "」と「" + n.text + "」の間：" + why);
                    links.push_back(link);
                }
                last = end;
                last_text = n.text;
            }
            if (done())
                break;
            if (peek() != '=' && peek() != '-')
                fail_here("ノードの間は「=」（強いリンク）か「-」（弱いリンク）です");
            strong = peek() == '=';
            ++at;
        }
        // A lone node such as "(5)r5c4" reads without fault but joins nothing; "(4=5)r5c3" alone
        // does pass, as it holds a link.
        if (links.empty())
            throw ChainNotationError("「" + std::string(line) + "」：リンクがありません");
        return links;
    }
};

bool has_cell_name(std::string_view text)
{
    // The shortest name, "r5c4", takes four characters, hence the bound; several row digits, as in
    // "r12c3", are stepped over before the "c" is looked for.
    for (std::size_t i = 0; i + 3 < text.size(); ++i)
        if ((text[i] == 'r' || text[i] == 'R') && text[i + 1] >= '1' && text[i + 1] <= '9') {
            std::size_t j = i + 1;
            while (j < text.size() && text[j] >= '1' && text[j] <= '9')
                ++j;
            if (j + 1 < text.size() && (text[j] == 'c' || text[j] == 'C') && text[j + 1] >= '1' && text[j + 1] <= '9')
                return true;
        }
    return false;
}

std::string_view trimmed(std::string_view s)
{
    // The cast matters: std::isspace is undefined for negative values, which bytes of UTF-8 text
    // can be where char is signed.
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

}  // namespace

std::string chain_lines(const Links &links)
{
    std::string out;
    // Shared by all the walks, so each link is written exactly once, and each walk starts at the
    // earliest link still unwritten.
    std::vector<bool> used(links.size(), false);
    for (std::size_t i = 0; i < links.size(); ++i)
        if (!used[i])
            out += written(walk_from(links, used, i)) + '\n';
    return out;
}

bool looks_like_chain(std::string_view text)
{
    return has_cell_name(text);
}

Links read_chains(std::string_view text, const Sheet &sheet)
{
    Links links;
    while (!text.empty()) {
        // Without a line feed find gives npos, which min turns into the rest of the text; the min
        // below likewise keeps remove_prefix within the text after the last line.
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        // The conclusion, and a name before the chain.
        if (const std::size_t so = line.find("=>"); so != std::string_view::npos)
            line = line.substr(0, so);
        // The part before a colon is dropped only if it names no cell: "AIC: (5)r5c4=r5c3" loses
        // "AIC", but a colon after a cell stays and the reader refuses it.
        if (const std::size_t colon = line.find(':'); colon != std::string_view::npos && !has_cell_name(line.substr(0, colon)))
            line = line.substr(colon + 1);
        // Also takes off the "\r" of a "\r\n" line break. A line that held only a name or a
        // conclusion is empty by now and is skipped.
        line = trimmed(line);
        if (line.empty())
            continue;
        Reader reader{line, 0, sheet};
        // An error in any line leaves the function at once, so the caller gets the links of all
        // the lines or none. Each link is checked against `sheet` as given, not against links read
        // from earlier lines.
        const Links chain = reader.chain();
        links.insert(links.end(), chain.begin(), chain.end());
    }
    // Reached when every line was blank or held only a name or a conclusion.
    if (links.empty())
        throw ChainNotationError("チェーンがありません");
    return links;
}

}  // namespace quendle
