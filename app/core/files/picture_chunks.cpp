// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/picture_chunks.h"

#include <algorithm>
#include <array>

namespace quendle {

namespace {

// Recognises a PNG or MNG by its first eight bytes and steps from chunk to chunk by their lengths.
// chunks_fit skips the signature unread, so its answer only has meaning for bytes that
// has_chunk_signature accepts.
constexpr std::size_t SIGNATURE = 8;
constexpr std::array<std::uint8_t, SIGNATURE> PNG = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::array<std::uint8_t, SIGNATURE> MNG = {0x8a, 'M', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// A chunk's length and type before its data, its checksum after.
constexpr std::uint64_t HEAD = 8, TAIL = 4;

std::uint32_t big_endian(const std::uint8_t *p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
}

}  // namespace

bool has_chunk_signature(std::span<const std::uint8_t> file)
{
    // The size is tested first, because each comparison reads eight bytes.
    return file.size() >= SIGNATURE
           && (std::equal(PNG.begin(), PNG.end(), file.begin()) || std::equal(MNG.begin(), MNG.end(), file.begin()));
}

bool chunks_fit(std::span<const std::uint8_t> file)
{
    std::uint64_t at = SIGNATURE;
    while (at + HEAD <= file.size()) {
        const std::uint8_t *head = file.data() + at;
        // Summed in 64 bits, so that the largest 32-bit length cannot wrap round and seem to fit.
        // An empty chunk at 8 ends at 20.
        const std::uint64_t end = at + HEAD + big_endian(head) + TAIL;
        if (end > file.size())
            return false;
        const std::uint32_t type = big_endian(head + 4);
        if (type == big_endian(reinterpret_cast<const std::uint8_t *>("IEND"))
            || type == big_endian(reinterpret_cast<const std::uint8_t *>("MEND")))
            return true;
        at = end;
    }
    // Fewer than eight bytes are left, too few for another head, and they are not counted as a
    // misfit.
    return true;
}

}  // namespace quendle
