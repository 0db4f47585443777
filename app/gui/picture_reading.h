// SPDX-License-Identifier: GPL-3.0-or-later
// A puzzle read from a picture: a file, or an image on the clipboard. The
// picture is decoded here, after its size is checked from its header, and
// handed to the reader as pixels.
#pragma once

#include "board/doubtful_cells.h"
#include "sheet/sheet.h"
#include "photo_reader.h"

#include <QImage>
#include <QString>

class QIODevice;
class QMimeData;

namespace quendle {

// Far above any phone's photo; a picture said to be larger is refused
// before it is decoded.
constexpr qint64 LARGEST_PICTURE_PIXELS = 100'000'000;

// The picture as the reader saw it: its grid straightened to a square of
// cells of this side, with this much of the picture around it.
constexpr int STRAIGHT_CELL = 60;
constexpr int STRAIGHT_MARGIN = STRAIGHT_CELL / 3;

struct PictureReading {
    bool read = false;
    vision::GridReading reading;
    QImage picture;   // the picture read, as the reader was given it
    QString why_not;  // when nothing was read
};

// The picture's grid straightened into the corners the reader found, in
// the picture's colours, with a margin around it (for the user to compare
// with the board); null when nothing was read.
QImage straightened_grid(const PictureReading &reading);

// A phone's photo is far larger than the reader needs: a JPEG is decoded
// at a half, a quarter or an eighth of its size, which JPEG gives without
// decoding it whole, down to no less than this side.
constexpr int JPEG_DECODED_SIDE = 2000;
QSize jpeg_decoded_size(QSize size);

// The picture in the device, decoded once its header's size is checked
// (no more pixels than `largest_pixels`); null, with the reason why, when
// it is no picture, too large or broken.
QImage decode_picture(QIODevice &device, QString *why_not, qint64 largest_pixels = LARGEST_PICTURE_PIXELS);
// An image of that size and format for a decoder to write into, in large
// pages when it is large (null when it is small: the decoder makes its own).
QImage room_for(QSize size, QImage::Format format);
// The image in a format the reader takes as it is: 32-bit pixels as they
// were decoded (no copy of a large screenshot), any other kind as RGB888.
QImage readable_image(const QImage &image);
// The reader's view of an image readable_image() gave (valid while the
// image lives).
vision::ImageView view_of_image(const QImage &image);

PictureReading read_picture(QIODevice &device);
PictureReading read_picture_file(const QString &path);
PictureReading read_picture_image(const QImage &image);
// The image a clipboard offers, in the first of its encoded forms that
// decodes, else as Qt decoded it.
PictureReading read_clipboard_picture(const QMimeData &data);
bool offers_picture(const QMimeData &data);

// Whether the file's first bytes are those of a picture Qt can decode.
bool is_picture_file(const QString &path);

// The position read: its numbers, and the marks of its empty cells.
SheetGrids position_of(const vision::GridReading &reading);

// Which doubts count: about the numbers alone (the 81 characters of a
// puzzle), or about the marks as well (the whole position).
enum class Doubts { Numbers, NumbersAndMarks };

// The cells the reader was unsure of.
DoubtfulCells doubtful_cells(const vision::GridReading &reading, Doubts doubts = Doubts::NumbersAndMarks);

// The doubtful cells, in the window's words ("3行5列、7行1列") and in the
// solvers' notation ("r3c5 r7c1").
QString doubtful_places(const vision::GridReading &reading);
QString doubtful_cells_notation(const vision::GridReading &reading, Doubts doubts = Doubts::NumbersAndMarks);

// What the box after a reading says of its doubtful cells (empty for
// none): each one by name where they are few; where they are many, how
// many, and that they are flagged on the board and reached with F8.
QString doubt_notice(const vision::GridReading &reading);

}  // namespace quendle
