// SPDX-License-Identifier: GPL-3.0-or-later
// The one routine that paints the board's picture, on any QPainter at any
// size: the window, the printer and every exported file use it, so that
// they all show the same board. Lines and shading are whole-pixel
// rectangles, the same rows and columns on every device; digits are laid
// out once for a device and size and kept.
#pragma once

#include "board/board_geometry.h"
#include "board/board_picture.h"
#include "board/board_scale.h"
#include "board/doubtful_cells.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QStaticText>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

class QPainter;
class QPaintDevice;

namespace quendle {

struct BoardLook {
    BoardScale scale;
    // Font sizes are resolved at each device's resolution; this brings
    // them back to the screen's, so that digits keep the board's
    // proportions on paper and in files (1 on the screen).
    qreal font_scale = 1.0;
    // Grid lines where the board at its natural size has them, scaled
    // (paper and files, which are compared with it), rather than on the
    // nearest whole pixels of the device (the screen, where they stay sharp).
    bool natural_lines = false;
    // The keyboard's cell cursor, outlined in its colour, or none.
    std::optional<Cell> cursor;
    QColor cursor_colour;
    // The cells a reading left to check, flagged in their corner (the
    // window's alone: paper and files have none).
    DoubtfulCells doubtful;
};

// The screen's resolution, the board's own: what its font sizes mean.
qreal screen_dpi();

// The screen's resolution over the device's: the font scale for it.
qreal font_scale_for(const QPaintDevice *device);

class BoardPainter {
public:
    // Paints the picture on the square from the painter's origin, as large
    // as the look's scale makes the board: white, the shading and the
    // cells' colours, the cursor, the flags of cells to check, the digits
    // (each once), then the grid.
    void paint(QPainter &painter, const Picture &picture, const BoardLook &look);

    // Whether a coloured mark on an image is copied from a tile painted
    // once (the default), or its square filled and its digit drawn each
    // time, as on paper: the same pixels either way.
    void set_tiles(bool on) { tiles_enabled_ = on; }

private:
    struct LaidOutText {
        QStaticText text;
        QFont font;
        QSizeF line;  // the text's advance by the line's height, without leading
    };
    const LaidOutText &laid_out(const TextItem &item, QPainter &painter, const BoardLook &look);
    // Forgets what was laid out for another device, pixel ratio or scale.
    void keep_for(QPainter &painter, const BoardLook &look);
    // A coloured mark's square with its digit at `at`, in device pixels.
    const QImage &tile(const TextItem &item, const LaidOutText &laid, QRect square, QPointF at, int ratio,
                       QPainter &painter);

    // Keyed by font family, size, boldness and text, for the device, its pixel ratio,
    // the scale and the font scale they were laid out for; looked up
    // without a copy.
    std::map<std::tuple<std::string, int, bool, std::string>, LaidOutText, std::less<>> texts_;
    // The board's own texts, a digit in the numbers' or the marks' font (or
    // the font of marks the filter brings forward), found without a search:
    // nearly every text painted is one of them.
    std::array<const LaidOutText *, 3 * 10> digits_{};
    // The coloured marks' tiles: text, size, boldness, colour, fill, the text's place
    // in the tile, the tile's size and the device's pixel format.
    using TileKey = std::tuple<std::string_view, int, bool, std::string_view, std::string_view, qreal, qreal, int, int,
                               QImage::Format>;
    std::map<TileKey, QImage> tiles_;
    bool tiles_enabled_ = true;
    // The links and group frames, painted once on a layer of their own for
    // an image of this pixel ratio and format: most repaints draw the same
    // links again. The layer before is kept too, so that a mark set and
    // taken off again, which may bend a link that passes over it, or a step
    // undone and redone, finds its layer painted.
    void paint_links(QPainter &painter, const std::vector<const Item *> &items, const BoardLook &look, int ratio);
    struct LinkLayer {
        Picture items;
        QImage image;
        QPoint at;  // its top left corner, in device pixels
    };
    std::array<LinkLayer, 2> link_layers_;  // the last drawn first
    QImage::Format layers_for_ = QImage::Format_Invalid;
    int layers_ratio_ = 0;
    const QPaintDevice *device_ = nullptr;
    qreal ratio_ = 0;
    BoardScale scale_;
    qreal font_scale_ = 0;
};

}  // namespace quendle
