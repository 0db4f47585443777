// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the window compared with pictures kept from before.
#pragma once

#include <QImage>

#include <cstdlib>

// The same to the eye: the same size, and each pixel's channels within
// `tolerance` of the kept picture's. Another Debian release's font
// rasteriser shades the edge pixels of a glyph a little differently (by
// less than 64 on the board's digits and the window's texts); a line, a
// digit or a colour out of place differs by far more.
inline bool look_alike(const QImage &seen, const QImage &kept, int tolerance = 64)
{
    if (seen.size() != kept.size())
        return false;
    for (int y = 0; y < seen.height(); ++y)
        for (int x = 0; x < seen.width(); ++x) {
            const QRgb a = seen.pixel(x, y);
            const QRgb b = kept.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) > tolerance || std::abs(qGreen(a) - qGreen(b)) > tolerance
                || std::abs(qBlue(a) - qBlue(b)) > tolerance)
                return false;
        }
    return true;
}
