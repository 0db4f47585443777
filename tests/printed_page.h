// SPDX-License-Identifier: GPL-3.0-or-later
// Printed pages photographed badly, made from a newspaper photo. A photo
// laid on a page beside another square, as a page
// photographed with what is printed round its puzzle: yesterday's solution
// printed small, or a crossword; the paper grainy as a photo's, and a
// hand's shadow across it all, its edge sharp.
#pragma once

#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QRandomGenerator>
#include <QTransform>

namespace quendle::test {

enum class BesideThePuzzle { Solution, Crossword };

// A square of 9 x 9 cells `side` pixels across, drawn at `at`: a filled
// Sudoku's digits (a solution printed small), or a crossword's black cells
// and letters.
inline void draw_square_beside(QPainter &painter, QPointF at, qreal side, BesideThePuzzle what)
{
    const qreal cell = side / 9;
    QRandomGenerator random(7);
    QFont font("DejaVu Sans");
    font.setPixelSize(int(cell * 0.7));
    painter.setFont(font);
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            const QRectF box(at.x() + c * cell, at.y() + r * cell, cell, cell);
            painter.fillRect(box, Qt::white);
            if (what == BesideThePuzzle::Solution) {
                painter.setPen(Qt::black);
                painter.drawText(box, Qt::AlignCenter, QString::number((r * 3 + r / 3 + c) % 9 + 1));
            } else if (random.bounded(100) < 18) {
                painter.fillRect(box, Qt::black);
            } else if (random.bounded(100) < 75) {
                painter.setPen(Qt::black);
                painter.drawText(box, Qt::AlignCenter, QString(QChar("AEIRSTNOLUDCMPGB"[random.bounded(16)])));
            }
        }
    for (int i = 0; i <= 9; ++i) {
        painter.setPen(QPen(Qt::black, what == BesideThePuzzle::Solution && i % 3 == 0 ? 2 : 1));
        painter.drawLine(QPointF(at.x() + i * cell, at.y()), QPointF(at.x() + i * cell, at.y() + side));
        painter.drawLine(QPointF(at.x(), at.y() + i * cell), QPointF(at.x() + side, at.y() + i * cell));
    }
}

// The photo on a page with `margin` of paper round it and a strip beside
// it holding the square (`side` across, at the strip's foot for a small
// solution, in its middle for a crossword), grain over it all, and a
// shadow over the page's lower part at `light` of the light.
inline QImage page_beside(const QImage &photo, BesideThePuzzle what, int margin, int side, int strip, int light)
{
    QImage page(photo.width() + 2 * margin + strip, photo.height() + 2 * margin, QImage::Format_RGB32);
    page.fill(QColor(200, 200, 192));
    QPainter painter(&page);
    painter.drawImage(margin, margin, photo);
    // The square printed on the same page, photographed with it: a little
    // turned.
    QImage square(side + 2, side + 2, QImage::Format_RGB32);
    square.fill(QColor(200, 200, 192));
    {
        QPainter on_square(&square);
        draw_square_beside(on_square, QPointF(1, 1), side, what);
    }
    square = square.transformed(QTransform().rotate(1.5), Qt::SmoothTransformation);
    const qreal x = photo.width() + 2 * margin + (strip - square.width()) / 2.0;
    const qreal y = what == BesideThePuzzle::Solution ? page.height() - margin / 2.0 - square.height()
                                                      : (page.height() - square.height()) / 2.0;
    painter.drawImage(QPointF(x, y), square);
    painter.end();
    QRandomGenerator grain(11);
    for (int row = 0; row < page.height(); ++row) {
        auto *pixel = reinterpret_cast<QRgb *>(page.scanLine(row));
        for (int col = 0; col < page.width(); ++col) {
            const int d = int(grain.bounded(21)) - 10;
            pixel[col] = qRgb(qBound(0, qRed(pixel[col]) + d, 255), qBound(0, qGreen(pixel[col]) + d, 255),
                              qBound(0, qBlue(pixel[col]) + d, 255));
        }
    }
    QPainter shadow(&page);
    shadow.setCompositionMode(QPainter::CompositionMode_Multiply);
    shadow.setRenderHint(QPainter::Antialiasing);
    shadow.setPen(Qt::NoPen);
    shadow.setBrush(QColor(light, light, light));
    const qreal w = page.width(), h = page.height();
    shadow.drawPolygon(QPolygonF({QPointF(0, h * 0.4), QPointF(w, h * 0.6), QPointF(w, h), QPointF(0, h)}));
    return page;
}

}  // namespace quendle::test

namespace quendle::test {

// The photo as a faded print: its grey squeezed between `ink` (of 1, the
// shade its black becomes) and nearly white, on yellowed paper.
inline QImage faded(const QImage &photo, double ink)
{
    QImage out = photo.convertToFormat(QImage::Format_RGB32);
    const QColor paper(243, 226, 176);
    for (int row = 0; row < out.height(); ++row) {
        auto *pixel = reinterpret_cast<QRgb *>(out.scanLine(row));
        for (int col = 0; col < out.width(); ++col) {
            const double grey = qGray(pixel[col]) / 255.0;
            const double level = ink + grey * (0.97 - ink);
            pixel[col] = qRgb(int(level * paper.red()), int(level * paper.green()), int(level * paper.blue()));
        }
    }
    return out;
}

}  // namespace quendle::test
