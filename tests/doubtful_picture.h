// SPDX-License-Identifier: GPL-3.0-or-later
// A drawn grid with no digit, where two cells (row 3, column 5 and row 7,
// column 1) hold a stroke almost a digit's height: whatever network is
// built in, the reader cannot say whether they are empty, and names them
// both as doubtful.
#pragma once

#include <QImage>
#include <QPainter>

inline QImage doubtful_picture()
{
    QImage picture(460, 460, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    constexpr int CELL = 48, AT = 14;
    for (int i = 0; i <= 9; ++i) {
        painter.setPen(QPen(Qt::black, i % 3 == 0 ? 4 : 1));
        painter.drawLine(AT + i * CELL, AT, AT + i * CELL, AT + 9 * CELL);
        painter.drawLine(AT, AT + i * CELL, AT + 9 * CELL, AT + i * CELL);
    }
    for (const QPoint cell : {QPoint(4, 2), QPoint(0, 6)})
        painter.fillRect(AT + cell.x() * CELL + 22, AT + cell.y() * CELL + 17, 4, 14, Qt::black);
    return picture;
}
