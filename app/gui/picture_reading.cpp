// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture_reading.h"

#include "files/picture_chunks.h"
#include "files/picture_signature.h"
#include "memory/large_pages.h"
#include "memory/reused_memory.h"
#include "reader_loader.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QMimeData>
#include <QPainter>
#include <QPolygonF>
#include <QStringList>
#include <QSysInfo>
#include <QTransform>

#include <algorithm>
#include <cstdlib>

namespace quendle {

namespace {

// The encoded forms a clipboard may offer, the lossless first.
const char *const PICTURE_TYPES[] = {"image/png", "image/bmp", "image/webp", "image/jpeg"};

std::span<const std::uint8_t> bytes_of(const QByteArray &bytes)
{
    return {reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size())};
}

PictureReading refused(const QString &why)
{
    PictureReading r;
    r.why_not = why;
    return r;
}

}  // namespace

namespace {

// Qt's 32-bit pixels, 0xAARRGGBB, whose bytes a little-endian machine keeps
// blue first; the alpha is not read, as a conversion to RGB888 drops it.
bool is_bgrx(const QImage &image)
{
    return QSysInfo::ByteOrder == QSysInfo::LittleEndian
           && (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32);
}

}  // namespace

QImage room_for(QSize size, QImage::Format format)
{
    if (!size.isValid() || format == QImage::Format_Invalid)
        return {};
    const QImage line(size.width(), 1, format);
    const std::size_t bytes = std::size_t(line.bytesPerLine()) * std::size_t(size.height());
    if (line.isNull() || bytes < LARGE_BUFFER_BYTES)
        return {};
    void *memory = allocate_large(bytes);
    if (!memory)
        return {};
    QImage image(static_cast<uchar *>(memory), size.width(), size.height(), line.bytesPerLine(), format, std::free,
                 memory);
    return image;
}

QImage readable_image(const QImage &image)
{
    return is_bgrx(image) ? image : image.convertToFormat(QImage::Format_RGB888);
}

vision::ImageView view_of_image(const QImage &image)
{
    return {image.width(), image.height(), image.bytesPerLine(),
            is_bgrx(image) ? vision::PixelFormat::Bgrx8888 : vision::PixelFormat::Rgb888, image.constBits()};
}

PictureReading read_picture_image(const QImage &image)
{
    if (image.isNull())
        return refused(QStringLiteral("画像を読めません"));
    const ReusedMemory reused;
    const QImage readable = readable_image(image);
    try {
        PictureReading r;
        r.reading = read_grid_with_module(view_of_image(readable));
        r.picture = readable;
        r.read = true;
        return r;
    } catch (const vision::NoGridFound &e) {
        return refused(QString::fromUtf8(e.what()));
    } catch (const ReaderMissing &e) {
        return refused(QString::fromUtf8(e.what()));
    }
}

QImage straightened_grid(const PictureReading &read)
{
    if (!read.read)
        return {};
    const QImage &image = read.picture;
    const vision::GridReading &reading = read.reading;
    constexpr int GRID = 9 * STRAIGHT_CELL;
    constexpr int SIDE = GRID + 2 * STRAIGHT_MARGIN;
    QPolygonF corners;
    for (const vision::PicturePoint &p : reading.corners)
        corners << QPointF(p.x, p.y);
    const QPolygonF square{QPointF(STRAIGHT_MARGIN, STRAIGHT_MARGIN), QPointF(STRAIGHT_MARGIN + GRID, STRAIGHT_MARGIN),
                           QPointF(STRAIGHT_MARGIN + GRID, STRAIGHT_MARGIN + GRID),
                           QPointF(STRAIGHT_MARGIN, STRAIGHT_MARGIN + GRID)};
    QTransform to_square;
    if (!QTransform::quadToQuad(corners, square, to_square))
        return {};
    QImage out(SIDE, SIDE, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setTransform(to_square);
    // Only the grid and what lies just around it: far from the grid, a
    // steep photo's perspective would throw the rest of the picture past
    // the horizon.
    const QRectF grid = corners.boundingRect();
    const qreal around = std::max(grid.width(), grid.height()) / 8;
    const QRect near = grid.adjusted(-around, -around, around, around).toAlignedRect() & image.rect();
    painter.drawImage(near.topLeft(), image, near);
    return out;
}


QSize jpeg_decoded_size(QSize size)
{
    int part = 1;
    while (part < 8 && std::max(size.width(), size.height()) / (2 * part) >= JPEG_DECODED_SIDE)
        part *= 2;
    return QSize(size.width() / part, size.height() / part);
}

QImage decode_picture(QIODevice &device, QString *why_not, qint64 largest_pixels)
{
    QImageReader reader(&device);
    reader.setAutoTransform(true);  // a phone's photo as it was held
    if (!reader.canRead()) {
        const std::string_view kind = picture_kind(bytes_of(device.peek(PICTURE_SIGNATURE_BYTES)));
        *why_not = kind.empty() ? QStringLiteral("画像ではないか、読めない形式です")
                                : QStringLiteral("この形式（%1）の画像を読む部品が入っていません")
                                      .arg(QLatin1StringView(kind.data(), qsizetype(kind.size())));
        return {};
    }
    // A chunk that claims more than the file holds would have its length
    // set aside in memory before the decoder finds the file cut short.
    if (!device.isSequential() && has_chunk_signature(bytes_of(device.peek(8)))
        && !chunks_fit(bytes_of(device.peek(device.size() - device.pos())))) {
        *why_not = QStringLiteral("画像が壊れているか、途中で切れています");
        return {};
    }
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > largest_pixels) {
        *why_not = QStringLiteral("画像が大きすぎます（%1 × %2 ピクセル）").arg(size.width()).arg(size.height());
        return {};
    }
    // Any picture within the bound is decoded, past Qt's own default limit
    // (a 48-megapixel photo is no broken file).
    reader.setAllocationLimit(int(largest_pixels * 4 / (1024 * 1024)) + 1);
    // The stored size, before the photo is turned as it was held: the
    // reader scales what it decodes, then turns it.
    if (size.isValid() && reader.format() == "jpeg" && jpeg_decoded_size(size) != size)
        reader.setScaledSize(jpeg_decoded_size(size));
    // A decoder may report success and give no picture (an MNG whose
    // chunks are out of order does): that is a broken file too.
    QImage image = room_for(reader.scaledSize().isValid() ? reader.scaledSize() : size, reader.imageFormat());
    if (!reader.read(&image) || image.isNull()) {
        *why_not = QStringLiteral("画像が壊れているか、途中で切れています");
        return {};
    }
    return image;
}

PictureReading read_picture(QIODevice &device)
{
    QString why_not;
    const QImage image = decode_picture(device, &why_not);
    return image.isNull() ? refused(why_not) : read_picture_image(image);
}

PictureReading read_picture_file(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(file.errorString());
    return read_picture(file);
}

bool offers_picture(const QMimeData &data)
{
    if (data.hasImage())
        return true;
    for (const char *type : PICTURE_TYPES)
        if (data.hasFormat(QString::fromLatin1(type)))
            return true;
    return false;
}

PictureReading read_clipboard_picture(const QMimeData &data)
{
    for (const char *type : PICTURE_TYPES) {
        QByteArray bytes = data.data(QString::fromLatin1(type));
        if (bytes.isEmpty())
            continue;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        return read_picture(buffer);
    }
    return read_picture_image(qvariant_cast<QImage>(data.imageData()));
}

bool is_picture_file(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A picture in a format with no reader here is still a picture, to be
    // refused as one, not opened as a sheet.
    return !QImageReader::imageFormat(&file).isEmpty()
           || !picture_kind(bytes_of(file.peek(PICTURE_SIGNATURE_BYTES))).empty();
}

SheetGrids position_of(const vision::GridReading &reading)
{
    SheetGrids grids;
    for (int i = 0; i < SIZE * SIZE; ++i) {
        const vision::CellReading &cell = reading.cells[std::size_t(i)];
        grids.board[i / SIZE][i % SIZE] = cell.digit;
        if (!cell.digit)
            for (int n = 1; n <= SIZE; ++n)
                if (cell.marks & (1u << (n - 1)))
                    grids.candidates[i / SIZE][i % SIZE].insert(n);
    }
    return grids;
}

DoubtfulCells doubtful_cells(const vision::GridReading &reading, Doubts doubts)
{
    DoubtfulCells doubtful;
    for (std::size_t i = 0; i < doubtful.size(); ++i)
        doubtful.set(i, reading.cells[i].confidence < vision::SURE
                            || (doubts == Doubts::NumbersAndMarks && reading.cells[i].marks_confidence < vision::SURE));
    return doubtful;
}

namespace {

// The doubtful cells, each named by `name` (row and column from 1), joined.
template <typename Name>
QString doubtful_names(const vision::GridReading &reading, Doubts doubts, Name name, const QString &between)
{
    const DoubtfulCells doubtful = doubtful_cells(reading, doubts);
    QStringList cells;
    for (int i = 0; i < 81; ++i)
        if (doubtful.test(std::size_t(i)))
            cells << name(i / 9 + 1, i % 9 + 1);
    return cells.join(between);
}

}  // namespace

QString doubtful_places(const vision::GridReading &reading)
{
    return doubtful_names(
        reading, Doubts::NumbersAndMarks, [](int row, int col) { return QStringLiteral("%1行%2列").arg(row).arg(col); },
        QStringLiteral("、"));
}

QString doubtful_cells_notation(const vision::GridReading &reading, Doubts doubts)
{
    return doubtful_names(
        reading, doubts, [](int row, int col) { return QStringLiteral("r%1c%2").arg(row).arg(col); },
        QStringLiteral(" "));
}

QString doubt_notice(const vision::GridReading &reading)
{
    const std::size_t doubtful = doubtful_cells(reading).count();
    if (doubtful == 0)
        return {};
    // Two lines before the cells: Orca 48, when it takes the box for the
    // window it already had (as when the box opens while a file dialog
    // closes), reads only a text of three or more parts between spaces or
    // line breaks.
    if (doubtful <= MOST_NAMED_DOUBTS)
        return QStringLiteral("次のマスは読み取りに自信がありません。\n画像と見比べてください。\n\n") + doubtful_places(reading);
    return QStringLiteral("%1 マスの読み取りに自信がありません。\n盤の上で印を付けてあります。\n"
                          "F8 で印のあるマスへ順に移り、画像と見比べてください。")
        .arg(doubtful);
}

}  // namespace quendle
