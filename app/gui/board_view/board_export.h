// SPDX-License-Identifier: GPL-3.0-or-later
// The board on paper and in files, drawn by the board's own painter: a PNG
// of exactly the pixels the window shows at its natural size, an SVG of
// that size in vectors, and a PDF page or a printed page with the board
// centred at the largest size that fits, at the device's resolution.
#pragma once

#include "board/board_picture.h"
#include "files/export_format.h"

#include <QByteArray>
#include <QRectF>
#include <QString>

class QPrinter;

namespace quendle {

// The title a PDF or SVG carries in its properties.
inline const QString EXPORT_TITLE = QStringLiteral("Quendle の盤面");

// The file's bytes, or nothing when Qt could not draw it.
QByteArray board_file(const Picture &picture, ExportFormat format);

// Where the board stands on the PDF's page, in points from its top-left
// corner.
QRectF board_on_pdf_page();

// Paints the board on the printer's page; false when the printer could not
// be drawn on.
bool print_board(QPrinter &printer, const Picture &picture);

}  // namespace quendle
