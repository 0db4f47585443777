// SPDX-License-Identifier: GPL-3.0-or-later
// A PNG or MNG file is a run of chunks, each with its length first. A
// decoder takes that length on trust and sets aside as much memory before
// it reads the chunk: a few hundred broken bytes that claim a chunk of
// 2 GB took that much memory and seconds to refuse. A chunk can never be
// longer than what is left of the file, so such a file is known broken
// from its chunks' heads alone, before it is decoded.
#pragma once

#include <cstdint>
#include <span>

namespace quendle {

// Whether the bytes start as a PNG or an MNG file does.
bool has_chunk_signature(std::span<const std::uint8_t> file);

// Whether every chunk of the file, from its signature to its last chunk
// (or to the end of the bytes), ends within the bytes: false for a chunk
// that claims more than is left, which a cut-off file's last chunk does too.
bool chunks_fit(std::span<const std::uint8_t> file);

}  // namespace quendle
