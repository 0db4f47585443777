// SPDX-License-Identifier: GPL-3.0-or-later
// The kinds of file the board is exported to, as the export dialog offers
// them: PDF for printing or sending on, SVG for a page or a drawing
// program, PNG for a forum post or a message.
#pragma once

#include <string_view>

namespace quendle {

enum class ExportFormat { Pdf, Svg, Png };

struct ExportType {
    ExportFormat format;
    std::string_view filter;  // as the file dialog lists it
    std::string_view suffix;  // without the dot
};

constexpr ExportType EXPORT_TYPES[] = {
    {ExportFormat::Pdf, "PDF (*.pdf)", "pdf"},
    {ExportFormat::Svg, "SVG (*.svg)", "svg"},
    {ExportFormat::Png, "PNG (*.png)", "png"},
};

const ExportType &export_type(ExportFormat format);

// The format a file is written in: its name's own extension when that is
// one of these (whatever its case), else the type chosen in the dialog.
ExportFormat export_format(std::string_view file_name, ExportFormat chosen);

}  // namespace quendle
