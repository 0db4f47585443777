// SPDX-License-Identifier: GPL-3.0-or-later
// The .sudoku file: one line of JSON holding the numbers ("board") and the
// pencil marks ("cand"), and only when the sheet has colours, a third
// member for them ("colours": {"cells": [[row, col, colour], ...],
// "marks": [[row, col, mark, colour], ...]}, rows and columns from 0,
// colours 1 to 8). While a guess is open, one more member holds where each
// open guess started, outermost first, each in the shape of a whole file
// ("guess": [{"board": ..., "cand": ..., "colours": ...}, ...], its
// "colours" only when that position had any). Only when it has links, one
// more ("links": [{"kind": "strong" or "weak", "from": [mark, [row, col],
// ...], "to": ...}, ...], an end's cells one to three). Readers that know
// only the first two ignore them all. The focus number is not kept.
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

// The file's text for a sheet, byte for byte, marks in ascending order; a
// sheet without colours, an open guess or links is written exactly as
// before there were any.
std::string write_sheet(const Board &board, const Candidates &candidates, const Colouring &colours = {},
                        const GuessStarts &guesses = {}, const Links &links = {});

// Reads a whole file's bytes. Only strict JSON of the right shape is taken;
// anything else throws SheetFileError, so a caller stores nothing. A
// "colours" member that is not of its shape is dropped whole, and the
// numbers and marks still taken; `dropped` then says why, in words for the
// user (and is left empty otherwise). So is a "guess" member not of its
// shape, told in `guess_dropped`: the sheet is then taken with no guess
// open; and a "links" member, told in `links_dropped`.
SheetGrids read_sheet(std::string_view bytes, std::string *dropped = nullptr, std::string *guess_dropped = nullptr,
                      std::string *links_dropped = nullptr);

}  // namespace quendle
