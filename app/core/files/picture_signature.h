// SPDX-License-Identifier: GPL-3.0-or-later
// Which kind of picture a file holds, from its first bytes: so that a
// picture whose format this machine has no reader for is told apart from a
// file that is no picture ("no reader for AVIF here", not "no picture").
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace quendle {

// The bytes read at the start of a file that picture_kind() needs.
constexpr std::size_t PICTURE_SIGNATURE_BYTES = 64;

// The usual name of the picture format the bytes start as ("AVIF", "HEIF",
// "JPEG XL", "JPEG 2000", "WebP", "TIFF"), or empty for none of those:
// the formats whose readers are plugins a machine may lack.
std::string_view picture_kind(std::span<const std::uint8_t> head);

}  // namespace quendle
