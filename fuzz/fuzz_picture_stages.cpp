// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes through the reader's stages that take outside bytes,
// without the digit network. Bytes that decode as a picture file (its size
// checked from its header first, against a bound for small pictures) have
// their grid found and straightened and its cells cut into glyphs. Other
// bytes are the grey pixels of a small picture, its width in the first
// byte: below 128, the picture's grid is found and straightened; from 128
// on, the picture, laid at the top left of a blank straightened grid, is
// cut into glyphs as if it were one, so that cutting a few cells is
// searched on any pixels and without a warp first. Quick enough to search
// these stages widely: the whole reader, network included, has its own
// target. Many changed bytes of a picture file decode to the same pixels
// (a JPEG's changed bytes often fall where its decoder does not look):
// those pixels, once read, are not read again, since the stages after
// decoding depend on nothing else.
#include "grid_glyphs.h"
#include "picture_reading.h"

#include <QBuffer>
#include <QHash>

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Small pictures are the quick ones to search; a header that claims a
// larger one is refused before decoding, which the whole reader's target
// checks at the program's own bound.
constexpr qint64 LARGEST_PIXELS = 240 * 240;

void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_picture_stages: %s\n", what);
    std::abort();
}

// Whether these decoded pixels were read before in this run. The stages
// after decoding are a pure function of them, so a second reading can
// reach nothing the first did not. A table of the pixels' hashes, one per
// slot: a picture whose slot another has taken since is read again.
bool read_before(const QImage &picture)
{
    static std::vector<std::size_t> read(std::size_t(1) << 20);
    std::size_t hash = qHash(picture.size()) ^ std::size_t(picture.format());
    for (int y = 0; y < picture.height(); ++y)
        hash = qHashBits(picture.constScanLine(y), std::size_t(picture.width()) * std::size_t(picture.depth() / 8), hash);
    std::size_t &slot = read[hash & (read.size() - 1)];
    if (slot == hash)
        return true;
    slot = hash;
    return false;
}

// Bytes from this first byte on are cut as a straightened grid.
constexpr std::uint8_t CUT_AS_GRID = 128;

// The bytes as rows of grey pixels, 8 to 135 wide.
QImage grey_pixels(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return {};
    const int width = 8 + (data[0] & (CUT_AS_GRID - 1));
    const int height = int((size - 1) / std::size_t(width));
    if (height < 1)
        return {};
    QImage image(data + 1, width, height, width, QImage::Format_Grayscale8);
    return image.copy();  // its own rows, aligned as QImage keeps them
}

// The cells of a straightened grid cut as the grid lies (the reader cuts
// it turned each way round too, which is the same code on the same pixels).
void cut_cells(const cv::Mat &straight, const quendle::vision::DigitSizes &sizes = {})
{
    using namespace quendle::vision;
    if (!(sizes.doubt >= 0 && sizes.doubt <= sizes.digit && sizes.digit <= 1))
        fail("a digit's sizes are out of order");
    for (const CellGlyph &cell : cell_glyphs(straight, sizes)) {
        if (!cell.glyph.empty()
            && (cell.glyph.rows != GLYPH_PX || cell.glyph.cols != GLYPH_PX || cell.glyph.type() != CV_8UC1))
            fail("a cell's glyph is not a grey square of the glyph's size");
        if (!(cell.sureness >= 0 && cell.sureness <= 1))
            fail("a cell's sureness is out of range");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quendle::vision;
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QString why_not;
    QImage image = quendle::decode_picture(buffer, &why_not, LARGEST_PIXELS);
    const bool decoded = !image.isNull();
    if (!decoded) {
        if (why_not.isEmpty())
            fail("a picture refused without a reason");
        image = grey_pixels(data, size);
        if (image.isNull())
            return 0;
        if (data[0] >= CUT_AS_GRID) {
            const cv::Mat pixels(image.height(), image.width(), CV_8UC1, image.bits(), std::size_t(image.bytesPerLine()));
            cv::Mat straight(GRID_PX, GRID_PX, CV_8UC1, cv::Scalar(255));
            const cv::Rect laid(0, 0, std::min(pixels.cols, GRID_PX), std::min(pixels.rows, GRID_PX));
            pixels(laid).copyTo(straight(laid));
            cut_cells(straight);
            return 0;
        }
    }
    // As the program gives it to the reader.
    const QImage readable = quendle::readable_image(image);
    if (decoded && read_before(readable))
        return 0;
    Corners corners;
    cv::Mat straight;
    bool drawn = false;
    try {
        straight = straight_grid(quendle::view_of_image(readable), &corners, &drawn);
    } catch (const NoGridFound &refused) {
        if (!*refused.what())
            fail("no grid, without a reason");
        return 0;
    }
    if (straight.rows != GRID_PX || straight.cols != GRID_PX || straight.type() != CV_8UC1)
        fail("the straightened grid is not a grey square of the grid's size");
    for (const cv::Point2f &p : corners)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            fail("a corner of the grid is not a number");
    if (decoded)
        cut_cells(straight, drawn ? drawn_digit_sizes(straight) : DigitSizes{});
    return 0;
}
