// SPDX-License-Identifier: GPL-3.0-or-later
// A newspaper's puzzle filled in by hand: digits written in pen into a
// photo's empty cells, in a handwriting font, each a little moved, turned
// and of its own size, large enough that some touch the cell's lines, the
// ink darkening the paper under it. The digit network learns from such
// photos, and the tests read them with fonts it never saw. Also the forms
// of some digits as a pen writes them in some countries, which no font
// and few of the photos' hands have.
#pragma once

#include "photo_reader.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRandomGenerator>
#include <QTransform>

#include <array>
#include <vector>

namespace quendle {

// `corners`: the grid's as the reader found them, in the photo's pixels. `numbers`: the photo's (0 for an empty cell), which
// gains those written. `share`: of the empty cells, how many get a digit.
// `spread`: how much the digits' sizes differ, 1 as most people write, more
// for some written small and some large across the cell.
// Null when the corners make no grid.
inline QImage written_in_pen(const QImage &photo, const std::array<vision::PicturePoint, 4> &corners,
                             std::array<int, 81> &numbers, const QString &family, const QColor &ink, quint32 seed,
                             double share = 0.6, double spread = 1)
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
        const double size = 0.0085 + (random.generateDouble() - 0.5) * 0.002 * spread;
        in_cell.scale(size, size);
        painter.setTransform(in_cell * to_photo);
        painter.drawText(QRectF(-80, -80, 160, 160), Qt::AlignCenter, QString::number(digit));
    }
    return written;
}

// A digit as a pen writes it: strokes through points in a box a digit
// high (y from -0.5 at the top to 0.5 at the foot, x across it, 0 in the
// middle); a stroke of one point is a loop round it, `loop` wide and high.
struct PenForm {
    int digit;
    const char *name;
    std::vector<std::vector<QPointF>> strokes;
    QSizeF loop = {};
};

// The forms of 1, 4, 7 and 9 that differ by country.
inline const std::vector<PenForm> &national_forms()
{
    static const std::vector<PenForm> forms = {
        {7, "a 7 with a bar", {{{-0.3, -0.42}, {-0.28, -0.5}, {0.3, -0.5}, {-0.05, 0.5}}, {{-0.1, 0.0}, {0.3, 0.0}}}},
        {1, "a 1 with a flag and a foot", {{{-0.24, -0.28}, {0.02, -0.5}, {0.02, 0.5}}, {{-0.2, 0.5}, {0.24, 0.5}}}},
        {1, "a 1 with a long flag", {{{-0.3, -0.2}, {0.04, -0.5}, {0.04, 0.5}}}},
        {4, "an open 4", {{{0.02, -0.5}, {-0.32, 0.16}, {0.32, 0.16}}, {{0.16, -0.22}, {0.16, 0.5}}}},
        {9, "a 9 with a straight tail", {{{-0.02, -0.24}}, {{0.24, -0.3}, {0.24, 0.5}}}, {0.52, 0.52}},
    };
    return forms;
}

// Digits in those forms written into a photo's empty cells, as written_in_pen
// does in a font: `forms` names which (indices into national_forms()), each
// written a little differently: its points moved, leaning, of its own size
// and stroke width. With `solution`, a form is written only where its digit
// is the puzzle's, as a player writes it.
inline QImage written_forms_in_pen(const QImage &photo, const std::array<vision::PicturePoint, 4> &corners,
                                   std::array<int, 81> &numbers, const std::vector<int> &forms, const QColor &ink,
                                   quint32 seed, double share = 0.6, const std::array<int, 81> *solution = nullptr)
{
    QPolygonF in_photo;
    for (const vision::PicturePoint &p : corners)
        in_photo << QPointF(p.x, p.y);
    QTransform to_photo;
    const QPolygonF grid({QPointF(0, 0), QPointF(9, 0), QPointF(9, 9), QPointF(0, 9)});
    if (!QTransform::quadToQuad(grid, in_photo, to_photo) || forms.empty())
        return {};
    QImage written = photo.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&written);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    QRandomGenerator random(seed);
    const auto around = [&](double spread) { return (random.generateDouble() - 0.5) * 2 * spread; };
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (numbers[i] != 0 || random.generateDouble() >= share)
            continue;
        const PenForm &form = national_forms()[std::size_t(forms[random.bounded(int(forms.size()))])];
        if (solution && (*solution)[i] != form.digit)
            continue;
        numbers[i] = form.digit;
        // In units of cells: the digit 0.55 to 0.8 of the cell high, its
        // middle within a tenth of the cell's, leaning, turned a little.
        const double height = 0.55 + random.generateDouble() * 0.25;
        QTransform in_cell;
        in_cell.translate(double(i % 9) + 0.5 + around(0.1), double(i / 9) + 0.5 + around(0.1));
        in_cell.rotate(around(8));
        in_cell.shear(around(0.2), 0);
        in_cell.scale(height * (0.85 + random.generateDouble() * 0.3), height);
        QPainterPath path;
        for (const std::vector<QPointF> &stroke : form.strokes) {
            const auto moved = [&](QPointF p) { return p + QPointF(around(0.04), around(0.04)); };
            if (stroke.size() == 1) {
                const QPointF middle = moved(stroke[0]);
                const double w = form.loop.width() * (0.9 + random.generateDouble() * 0.2);
                path.addEllipse(middle, w / 2, form.loop.height() / 2);
                continue;
            }
            path.moveTo(moved(stroke[0]));
            for (std::size_t k = 1; k < stroke.size(); ++k)
                path.lineTo(moved(stroke[k]));
        }
        painter.setTransform(in_cell * to_photo);
        // A ballpoint's line, 0.05 to 0.1 of the digit's height.
        QPen pen(ink, 0.05 + random.generateDouble() * 0.05, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
    return written;
}

}  // namespace quendle
