// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as a picture file or an image on the clipboard: decoded
// by Qt after the size check of its header, then read by the photo reader.
// Either a reading of 81 cells, each in range, or a reason why not.
#include "picture_reading.h"
#include "reader_loader.h"

#include <QBuffer>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    quendle::use_linked_reader(&quendle::vision::read_grid);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const quendle::PictureReading picture = quendle::read_picture(buffer);
    if (!picture.read) {
        if (picture.why_not.isEmpty()) {
            std::fprintf(stderr, "fuzz_picture: refused without a reason\n");
            std::abort();
        }
        return 0;
    }
    for (const auto &cell : picture.reading.cells)
        if (cell.digit < 0 || cell.digit > 9 || !(cell.confidence >= 0 && cell.confidence <= 1)) {
            std::fprintf(stderr, "fuzz_picture: a cell out of range\n");
            std::abort();
        }
    return 0;
}
