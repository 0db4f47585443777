// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/export_format.h"

#include <algorithm>
#include <cctype>

namespace quendle {

// Searches the export table by format or by a file name's extension, falling back on the first
// entry or on the dialog's choice.
const ExportType &export_type(ExportFormat format)
{
    for (const ExportType &type : EXPORT_TYPES)
        if (type.format == format)
            return type;
    return EXPORT_TYPES[0];
}

ExportFormat export_format(std::string_view file_name, ExportFormat chosen)
{
    const std::size_t dot = file_name.rfind('.');
    const std::size_t slash = file_name.rfind('/');
    // A dot before the last slash belongs to a folder: "a.b/board" has no extension.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return chosen;
    const std::string_view extension = file_name.substr(dot + 1);
    // Only the name's letters are lowered, so the table's suffixes must be lower case.
    for (const ExportType &type : EXPORT_TYPES)
        if (std::equal(extension.begin(), extension.end(), type.suffix.begin(), type.suffix.end(),
                       [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; }))
            return type.format;
    return chosen;
}

}  // namespace quendle
