// SPDX-License-Identifier: GPL-3.0-or-later
// A newspaper's puzzle filled in by hand: digits written in pen into a
// photo's empty cells, in a handwriting font, each a little moved, turned
// and of its own size, large enough that some touch the cell's lines, the
// ink darkening the paper under it. The digit network learns from such
// photos, and the tests read them with fonts it never saw.
#pragma once

#include "photo_reader.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QRandomGenerator>
#include <QTransform>

#include <array>

namespace quendle {

// `corners`: the grid's as the reader found them, in the photo's pixels. `numbers`: the photo's (0 for an empty cell), which
// gains those written. `share`: of the empty cells, how many get a digit.
// Null when the corners make no grid.
inline QImage written_in_pen(const QImage &photo, const std::array<vision::PicturePoint, 4> &corners,
                             std::array<int, 81> &numbers, const QString &family, const QColor &ink, quint32 seed,
                             double share = 0.6)
{
    QPolygonF in_photo;
    for (const vision::PicturePoint &p : corners)
        in_photo << QPointF(p.x, p.y);
    QTransform to_photo;
    const QPolygonF grid({QPointF(0, 0), QPointF(9, 0), QPointF(9, 9), QPointF(0, 9)});
    if (!QTransform::quadToQuad(grid, in_photo, to_photo))
        return {};
    QImage written = photo.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&written);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    QFont font(family);
    font.setPixelSize(100);
    painter.setFont(font);
    painter.setPen(ink);
    QRandomGenerator random(seed);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (numbers[i] != 0 || random.generateDouble() >= share)
            continue;
        const int digit = 1 + int(random.bounded(9));
        numbers[i] = digit;
        // In units of cells, the glyph 100 pixels high; a digit's ink about
        // three quarters of the cell's height, its middle within a tenth
        // of the cell's, leaning up to 8 degrees either way.
        QTransform in_cell;
        in_cell.translate(double(i % 9) + 0.5 + (random.generateDouble() - 0.5) * 0.2,
                          double(i / 9) + 0.5 + (random.generateDouble() - 0.5) * 0.2);
        in_cell.rotate((random.generateDouble() - 0.5) * 16);
        const double size = 0.0075 + random.generateDouble() * 0.002;
        in_cell.scale(size, size);
        painter.setTransform(in_cell * to_photo);
        painter.drawText(QRectF(-80, -80, 160, 160), Qt::AlignCenter, QString::number(digit));
    }
    return written;
}

}  // namespace quendle
