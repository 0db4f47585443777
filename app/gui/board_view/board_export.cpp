// SPDX-License-Identifier: GPL-3.0-or-later
#include "board_view/board_export.h"

#include "board_view/board_painter.h"

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSvgGenerator>

namespace quendle {

namespace {

// Renders a picture through BoardPainter to PNG, SVG or PDF bytes in memory, or to a printer. PNG
// and SVG use the default board scale, while PDF and print share paint_on_page, which fits the
// board to the device. The looks passed here hold no cursor and no flagged cells, so neither
// appears in the output.
const QString CREATOR = QStringLiteral("Quendle");

// The board centred on the device's paintable area, as large as fits.
bool paint_on_page(QPaintDevice &device, const Picture &picture)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const BoardOnPage place = board_on_page(device.width(), device.height());
    painter.translate(place.x, place.y);
    // Qt sizes point fonts by the device's resolution; the font scale cancels that, so digits grow
    // with place.scale alone. With a 96 dpi screen and a 1200 dpi page it is 96 / 1200 = 0.08.
    BoardPainter().paint(painter, picture, BoardLook{place.scale, font_scale_for(&device), true, std::nullopt, {}, {}});
    return painter.end();
}

QByteArray png(const Picture &picture)
{
    // The pixels start uninitialised; BoardPainter covers each cell with either its shading or the
    // background.
    QImage image(BOARD_PIXELS, BOARD_PIXELS, QImage::Format_RGB32);
    QPainter painter(&image);
    BoardPainter().paint(painter, picture, BoardLook{BoardScale{}, font_scale_for(&image), true, std::nullopt, {}, {}});
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return {};
    return bytes;
}

QByteArray svg(const Picture &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(BOARD_PIXELS, BOARD_PIXELS));
    generator.setViewBox(QRect(0, 0, BOARD_PIXELS, BOARD_PIXELS));
    // At the screen's resolution, the board's natural size is its size.
    generator.setResolution(qRound(screen_dpi()));
    generator.setTitle(EXPORT_TITLE);
    generator.setDescription(CREATOR);
    QPainter painter;
    if (!painter.begin(&generator))
        return {};
    BoardPainter().paint(painter, picture, BoardLook{BoardScale{}, font_scale_for(&generator), true, std::nullopt, {}, {}});
    // The generator opens the buffer itself and writes the document when painting ends, so the
    // bytes are complete only after this call.
    if (!painter.end())
        return {};
    return bytes;
}

// One A4 page with margins, at the writer's own resolution.
void set_up_pdf(QPdfWriter &writer)
{
    writer.setTitle(EXPORT_TITLE);
    writer.setCreator(CREATOR);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
}

QByteArray pdf(const Picture &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return {};
    QPdfWriter writer(&buffer);
    // Must precede painting: the margins decide the width and height the board is fitted to.
    set_up_pdf(writer);
    if (!paint_on_page(writer, picture))
        return {};
    buffer.close();
    return bytes;
}

}  // namespace

QByteArray board_file(const Picture &picture, ExportFormat format)
{
    switch (format) {
    case ExportFormat::Pdf: return pdf(picture);
    case ExportFormat::Svg: return svg(picture);
    case ExportFormat::Png: return png(picture);
    }
    return {};
}

QRectF board_on_pdf_page()
{
    // Never opened or painted on: the writer serves only for its page measures, set up as in pdf()
    // so that both place the board alike.
    QBuffer nowhere;
    QPdfWriter writer(&nowhere);
    set_up_pdf(writer);
    const BoardOnPage place = board_on_page(writer.width(), writer.height());
    // Points per device pixel: at 1200 dpi, 72 / 1200 = 0.06.
    const qreal point = 72.0 / writer.resolution();
    const QRectF paintable = writer.pageLayout().paintRect(QPageLayout::Point);
    return QRectF(paintable.topLeft() + QPointF(place.x, place.y) * point,
                  QSizeF(place.scale.board_pixels(), place.scale.board_pixels()) * point);
}

bool print_board(QPrinter &printer, const Picture &picture)
{
    printer.setDocName(EXPORT_TITLE);
    printer.setCreator(CREATOR);
    return paint_on_page(printer, picture);
}

}  // namespace quendle
