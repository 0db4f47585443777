// SPDX-License-Identifier: GPL-3.0-or-later
// Chains as the forums write them (Eureka notation), out and in: nodes
// joined by "=" (a strong link) and "-" (a weak one), a node a candidate
// in a cell or a group of cells: "(5)r5c4=r5c3-r2c3=r2c45". A node's digit
// is written in brackets before its cells where it differs from the node
// before; a node without one has the digit of the node before. A change of
// digit within one cell is written with both digits and the link between
// them: "(4=5)r5c3" (read also as "r5c3(4=5)"). A conclusion after "=>" and
// a name before ":" ("AIC: ...") are passed over when reading.
#pragma once

#include "sheet/sheet.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace quendle {

// Why a text was not taken as a chain, in words for the user, naming the
// node and what is wrong with it.
class ChainNotationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The chains the links make, one a line, each line ending in a line feed;
// "" without links. Links that meet end to end are written as one chain,
// in the order they were drawn where a node has more than two.
std::string chain_lines(const Links &links);

// Whether a pasted text is meant as a chain rather than a grid: it names a
// cell as the forums do ("r5c4").
bool looks_like_chain(std::string_view text);

// The links of each chain in the text (one a line), to be drawn on the
// sheet as it stands. Throws ChainNotationError when a line is no chain,
// or a node names a candidate that its cell does not show as a mark.
Links read_chains(std::string_view text, const Sheet &sheet);

}  // namespace quendle
