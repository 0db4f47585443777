// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture_signature.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace quendle {

namespace {

bool starts_with(std::span<const std::uint8_t> bytes, std::string_view start, std::size_t at = 0)
{
    return bytes.size() >= at + start.size() && std::memcmp(bytes.data() + at, start.data(), start.size()) == 0;
}

bool is_one_of(std::string_view brand, std::initializer_list<std::string_view> brands)
{
    return std::find(brands.begin(), brands.end(), brand) != brands.end();
}

// An ISO media file (HEIF, AVIF) opens with its "ftyp" box: its size, the
// major brand, a minor version, then the brands it is compatible with, four
// letters each. An AVIF also names HEIF's still-image brand "mif1", so a
// brand of AVIF anywhere in the list decides first.
std::string_view iso_media_kind(std::span<const std::uint8_t> head)
{
    if (!starts_with(head, "ftyp", 4))
        return {};
    const std::size_t box = std::size_t(head[0]) << 24 | std::size_t(head[1]) << 16 | std::size_t(head[2]) << 8 | head[3];
    std::vector<std::string_view> brands;
    for (std::size_t at = 8; at + 4 <= std::min(box, head.size()); at += 4)
        if (at != 12)
            brands.emplace_back(reinterpret_cast<const char *>(head.data() + at), 4);
    for (const std::string_view brand : brands)
        if (is_one_of(brand, {"avif", "avis"}))
            return "AVIF";
    for (const std::string_view brand : brands)
        if (is_one_of(brand, {"heic", "heix", "hevc", "hevx", "heim", "heis", "mif1", "msf1"}))
            return "HEIF";
    return {};
}

}  // namespace

std::string_view picture_kind(std::span<const std::uint8_t> head)
{
    using namespace std::string_view_literals;
    if (const std::string_view kind = iso_media_kind(head); !kind.empty())
        return kind;
    if (starts_with(head, "\xff\x0a"sv) || starts_with(head, "\0\0\0\x0cJXL \r\n\x87\n"sv))
        return "JPEG XL";
    if (starts_with(head, "\0\0\0\x0cjP  \r\n\x87\n"sv) || starts_with(head, "\xff\x4f\xff\x51"sv))
        return "JPEG 2000";
    if (starts_with(head, "RIFF") && starts_with(head, "WEBP", 8))
        return "WebP";
    if (starts_with(head, "II*\0"sv) || starts_with(head, "MM\0*"sv))
        return "TIFF";
    return {};
}

}  // namespace quendle
