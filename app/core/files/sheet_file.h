// SPDX-License-Identifier: GPL-3.0-or-later
// The .sudoku file: one line of JSON holding the numbers ("board") and the
// pencil marks ("cand"). The focus number is not kept.
#pragma once

#include "sheet/sheet.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quendle {

// A sheet file is about 2 KB; anything this large is not one.
constexpr std::size_t MAX_SHEET_FILE_BYTES = 1024 * 1024;

// Why a file was not taken, in words for the user.
class SheetFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file's text for a sheet, byte for byte, marks in ascending order.
std::string write_sheet(const Board &board, const Candidates &candidates);

// Reads a whole file's bytes. Only strict JSON of the right shape is taken;
// anything else throws SheetFileError, so a caller stores nothing.
SheetGrids read_sheet(std::string_view bytes);

}  // namespace quendle
