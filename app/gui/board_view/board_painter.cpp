// SPDX-License-Identifier: GPL-3.0-or-later
#include "board_view/board_painter.h"

#include "board/mark_filter.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <QPaintEngine>
#include <QPainterPath>

#include "board/link_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <variant>

namespace quendle {

namespace {

QColor colour(std::string_view name)
{
    return QColor(QLatin1StringView(name.data(), qsizetype(name.size())));
}

// A grid line as the device's own pixels fill it: on a screen scaled by 2,
// a line of the board's width 1 is two of them, which a line of half a
// board pixel's offset would not give. Or, for paper and files, the
// natural-size board's rows and columns scaled to the device.
QRectF line_on_device(const Line &l, const BoardScale &scale, qreal ratio, bool natural)
{
    if (natural) {
        const PixelRect r = line_pixels(l.x0, l.y0, l.x1, l.y1, l.width, BoardScale{});
        return QRectF(QPointF(scale.pixels(r.x0), scale.pixels(r.y0)), QPointF(scale.pixels(r.x1), scale.pixels(r.y1)));
    }
    const BoardScale device{qRound(scale.cell * ratio)};
    const PixelRect r = line_pixels(l.x0, l.y0, l.x1, l.y1, l.width, device);
    return QRectF(r.x0 / ratio, r.y0 / ratio, (r.x1 - r.x0) / ratio, (r.y1 - r.y0) / ratio);
}

constexpr int CURSOR_INSET = 3;  // from the cell's edge, clear of the box lines
constexpr int CURSOR_WIDTH = 3;

// An outline inside the cell, over its shading and under its digits.
void paint_cursor(QPainter &painter, const BoardLook &look)
{
    const BoardScale &s = look.scale;
    const Point corner = cell_corner(look.cursor->row, look.cursor->col);
    const QRect cell(s.whole_pixels(corner.x), s.whole_pixels(corner.y), s.cell, s.cell);
    const int inset = s.width(CURSOR_INSET);
    const int width = s.width(CURSOR_WIDTH);
    const QRect outer = cell.adjusted(inset, inset, -inset, -inset);
    const QRect inner = outer.adjusted(width, width, -width, -width);
    painter.fillRect(QRect(outer.topLeft(), QPoint(outer.right(), inner.top() - 1)), look.cursor_colour);
    painter.fillRect(QRect(QPoint(outer.left(), inner.bottom() + 1), outer.bottomRight()), look.cursor_colour);
    painter.fillRect(QRect(QPoint(outer.left(), inner.top()), QPoint(inner.left() - 1, inner.bottom())),
                     look.cursor_colour);
    painter.fillRect(QRect(QPoint(inner.right() + 1, inner.top()), QPoint(outer.right(), inner.bottom())),
                     look.cursor_colour);
}

// A cell to check carries a triangle in its top right corner, as a
// spreadsheet flags a cell with a note: unlike the focus's shading, which
// fills the cell, and the cursor, which rings it. Small enough to leave the
// mark in that corner (a 3) clear.
constexpr int FLAG_SIDE = 20;

void paint_doubtful(QPainter &painter, const BoardLook &look)
{
    const BoardScale &s = look.scale;
    const qreal side = s.pixels(FLAG_SIDE);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour(DOUBT_COLOUR));
    for (int i = 0; i < SIZE * SIZE; ++i) {
        if (!look.doubtful.test(std::size_t(i)))
            continue;
        const Point corner = cell_corner(i / SIZE, i % SIZE + 1);
        const qreal right = s.whole_pixels(corner.x);
        const qreal top = s.whole_pixels(corner.y);
        const QPointF flag[] = {{right - side, top}, {right, top}, {right, top + side}};
        painter.drawPolygon(flag, 3);
    }
    painter.restore();
}

// Device pixels a board pixel where the painter reaches an image's pixels
// (a window's, a PNG's) scaled by a whole number and moved by whole
// pixels: there a coloured mark's square and digit can be copied as one
// tile painted once. 0 elsewhere (paper, vector files).
int whole_pixel_ratio(QPainter &painter)
{
    const QPaintEngine *engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice()
        || engine->paintDevice()->devType() != QInternal::Image)
        return 0;
    const QTransform t = painter.deviceTransform();
    if (t.type() > QTransform::TxScale || t.m11() != t.m22() || t.m11() < 1 || t.m11() != std::floor(t.m11())
        || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()))
        return 0;
    return int(t.m11());
}

// A coloured mark's square, by its top left corner in board units and its fill.
using Square = std::tuple<int, int, std::string_view>;

Square square_of(const TextItem &t)
{
    return {t.y - MARK_TILE_REACH + 1, t.x - MARK_TILE_REACH + 1, t.ground};
}

// A link's curve and a group's frame, smooth, in the links' ink. Dashes
// are counted in the pen's widths.
void paint_link_item(QPainter &painter, const Item &item, const BoardScale &s)
{
    const auto px = [&](double units) { return units * s.cell / CELL_SIZE; };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const QColor ink = colour(LINK_COLOUR);
    if (const auto *k = std::get_if<LinkStroke>(&item)) {
        QPen pen(ink, px(LINK_WIDTH), Qt::SolidLine, k->dashed ? Qt::FlatCap : Qt::RoundCap);
        if (k->dashed)
            pen.setDashPattern({3, 2});
        painter.setPen(pen);
        QPainterPath path(QPointF(px(k->x0), px(k->y0)));
        path.quadTo(QPointF(px(k->bx), px(k->by)), QPointF(px(k->x1), px(k->y1)));
        painter.drawPath(path);
    } else if (const auto *g = std::get_if<GroupFrame>(&item)) {
        const qreal width = std::max(1.0, std::round(px(1)));
        painter.setPen(QPen(ink, width));
        const qreal round = px(5);
        const qreal in = width / 2;
        painter.drawRoundedRect(QRectF(QPointF(std::round(px(g->x0)) + in, std::round(px(g->y0)) + in),
                                       QPointF(std::round(px(g->x1)) - in, std::round(px(g->y1)) - in)),
                                round, round);
    }
    painter.restore();
}

}  // namespace

qreal screen_dpi()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

qreal font_scale_for(const QPaintDevice *device)
{
    return screen_dpi() / device->logicalDpiY();
}

void BoardPainter::keep_for(QPainter &painter, const BoardLook &look)
{
    // A window keeps its device when it moves to a screen of another
    // ratio (or learns its screen's ratio once shown, as on Wayland): its
    // digits are then laid out again, hinted for the new pixels.
    const qreal ratio = painter.device()->devicePixelRatioF();
    if (painter.device() != device_ || ratio != ratio_ || look.scale != scale_ || look.font_scale != font_scale_) {
        texts_.clear();
        digits_.fill(nullptr);
        tiles_.clear();
        link_layers_ = {};
        device_ = painter.device();
        ratio_ = ratio;
        scale_ = look.scale;
        font_scale_ = look.font_scale;
    }
}

const BoardPainter::LaidOutText &BoardPainter::laid_out(const TextItem &item, QPainter &painter,
                                                        const BoardLook &look)
{
    const std::size_t face = item.font == FONT_MAIN ? 0 : item.font == FONT_CAND ? 1 : item.font == FONT_CAND_STRONG ? 2 : 3;
    const bool digit = item.text.size() == 1 && item.text[0] >= '0' && item.text[0] <= '9' && face < 3;
    const std::size_t slot = digit ? face * 10 + std::size_t(item.text[0] - '0') : 0;
    if (digit && digits_[slot])
        return *digits_[slot];
    auto it = texts_.find(std::make_tuple(item.font.family, item.font.points, item.font.bold, item.text));
    if (it == texts_.end()) {
        QFont font(QString::fromUtf8(item.font.family.data(), qsizetype(item.font.family.size())));
        font.setPointSizeF(look.scale.points(item.font.points) * look.font_scale);
        font.setBold(item.font.bold);
        font = QFont(font, painter.device());
        LaidOutText laid{QStaticText(QString::fromUtf8(item.text.data(), qsizetype(item.text.size()))), font, {}};
        laid.text.setTextFormat(Qt::PlainText);
        laid.text.prepare(QTransform(), laid.font);
        const QFontMetricsF metrics(laid.font, painter.device());
        laid.line = QSizeF(metrics.horizontalAdvance(laid.text.text()), metrics.ascent() + metrics.descent());
        it = texts_.emplace(std::make_tuple(std::string(item.font.family), item.font.points, item.font.bold,
                                            std::string(item.text)),
                            std::move(laid)).first;
    }
    if (digit)
        digits_[slot] = &it->second;
    return it->second;
}

const QImage &BoardPainter::tile(const TextItem &item, const LaidOutText &laid, QRect square, QPointF at,
                                 int ratio, QPainter &painter)
{
    // In the device's own format and resolution, the digit on its square
    // with the calls that would paint it in place, so that it blends the same.
    const QImage::Format format = static_cast<const QImage *>(painter.paintEngine()->paintDevice())->format();
    const TileKey key{item.text, item.font.points, item.font.bold, item.colour, item.ground, at.x() - square.x(),
                      at.y() - square.y(), square.width(), square.height(), format};
    auto it = tiles_.find(key);
    if (it != tiles_.end())
        return it->second;
    QImage image(square.size() * ratio, format);
    image.setDevicePixelRatio(ratio);
    image.setDotsPerMeterX(qRound(painter.device()->logicalDpiX() / 0.0254));
    image.setDotsPerMeterY(qRound(painter.device()->logicalDpiY() / 0.0254));
    QPainter on(&image);
    on.fillRect(QRect(QPoint(0, 0), square.size()), colour(item.ground));
    on.setFont(laid.font);
    on.setPen(colour(item.colour));
    on.drawStaticText(QPointF(std::get<5>(key), std::get<6>(key)), laid.text);
    on.end();
    return tiles_.emplace(key, std::move(image)).first->second;
}

void BoardPainter::paint(QPainter &painter, const Picture &picture, const BoardLook &look)
{
    keep_for(painter, look);
    const BoardScale &s = look.scale;
    // Device pixels a board pixel: 2 on a screen scaled by 2, whatever the
    // device (a widget may be drawn into an image of another ratio).
    const qreal ratio = painter.deviceTransform().m11();
    // The coloured marks copied as tiles, each in a cell that neither the
    // cursor nor a flag lies on between its square and its digit.
    const int tile_ratio = tiles_enabled_ ? whole_pixel_ratio(painter) : 0;
    std::vector<Square> tiled;
    if (tile_ratio) {
        for (const Item &item : picture)
            if (const auto *t = std::get_if<TextItem>(&item); t && !t->ground.empty())
                if (const auto cell = cell_at(t->x, t->y);
                    cell && cell != look.cursor && !look.doubtful.test(std::size_t(cell->row * SIZE + cell->col)))
                    tiled.push_back(square_of(*t));
        std::sort(tiled.begin(), tiled.end());
    }
    const auto is_tiled = [&](const Square &square) { return std::binary_search(tiled.begin(), tiled.end(), square); };
    constexpr int SQUARE = 2 * MARK_TILE_REACH - 2;
    // White where no shading or colour fills a whole cell: a board in colour
    // is not filled twice. Each row's uncovered cells are filled as runs.
    std::array<std::array<bool, SIZE>, SIZE> filled{};
    for (const Item &item : picture)
        if (const auto *r = std::get_if<FilledRect>(&item))
            if (r->x1 - r->x0 == CELL_SIZE && r->y1 - r->y0 == CELL_SIZE && r->x0 % CELL_SIZE == 0
                && r->y0 % CELL_SIZE == 0)
                if (const auto cell = cell_at(r->x0, r->y0))
                    filled[std::size_t(cell->row)][std::size_t(cell->col)] = true;
    const QColor background = colour(BOARD_BACKGROUND);
    for (int row = 0; row < SIZE; ++row)
        for (int col = 0; col < SIZE;) {
            if (filled[std::size_t(row)][std::size_t(col)]) {
                ++col;
                continue;
            }
            const int from = col;
            while (col < SIZE && !filled[std::size_t(row)][std::size_t(col)])
                ++col;
            const Point a = cell_corner(row, from), b = cell_corner(row + 1, col);
            painter.fillRect(QRect(QPoint(s.whole_pixels(a.x), s.whole_pixels(a.y)),
                                   QPoint(s.whole_pixels(b.x) - 1, s.whole_pixels(b.y) - 1)),
                             background);
        }
    // Shading lies in its own cell, under that cell's digits alone. The
    // rectangles of one colour that follow each other are filled at once.
    std::vector<QRect> run;
    std::string_view run_fill;
    const auto fill_run = [&] {
        if (run.empty())
            return;
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour(run_fill));
        painter.drawRects(run.data(), int(run.size()));
        run.clear();
    };
    for (const Item &item : picture)
        if (const auto *r = std::get_if<FilledRect>(&item)) {
            // A tiled mark's square is painted with its digit.
            if (!tiled.empty() && r->x1 - r->x0 == SQUARE && r->y1 - r->y0 == SQUARE
                && is_tiled(Square{r->y0, r->x0, r->fill}))
                continue;
            if (r->fill != run_fill)
                fill_run();
            run_fill = r->fill;
            run.push_back(QRect(QPoint(s.whole_pixels(r->x0), s.whole_pixels(r->y0)),
                                QPoint(s.whole_pixels(r->x1) - 1, s.whole_pixels(r->y1) - 1)));
        }
    fill_run();
    painter.setBrush(Qt::NoBrush);
    if (look.cursor)
        paint_cursor(painter, look);
    if (look.doubtful.any())
        paint_doubtful(painter, look);
    // Each digit and line with the pen and font of the one before it where
    // they are the same: most items are digits in black.
    std::string_view pen;
    std::optional<FontSpec> font;
    std::vector<const Item *> links;
    for (const Item &item : picture) {
        if (const auto *t = std::get_if<TextItem>(&item)) {
            const LaidOutText &laid = laid_out(*t, painter, look);
            // Centred on the point both ways, as a line of text in its font.
            const QPointF at(s.pixels(t->x) - laid.line.width() / 2, s.pixels(t->y) - laid.line.height() / 2);
            if (!tiled.empty() && !t->ground.empty() && is_tiled(square_of(*t))) {
                const auto [y0, x0, fill] = square_of(*t);
                const QRect square(QPoint(s.whole_pixels(x0), s.whole_pixels(y0)),
                                   QPoint(s.whole_pixels(x0 + SQUARE) - 1, s.whole_pixels(y0 + SQUARE) - 1));
                painter.drawImage(square.topLeft(), tile(*t, laid, square, at, tile_ratio, painter));
                continue;
            }
            if (font != t->font) {
                painter.setFont(laid.font);
                font = t->font;
            }
            if (pen != t->colour) {
                painter.setPen(colour(t->colour));
                pen = t->colour;
            }
            painter.drawStaticText(at, laid.text);
        } else if (const auto *l = std::get_if<Line>(&item)) {
            painter.fillRect(line_on_device(*l, s, ratio, look.natural_lines), colour(l->colour));
        } else if (std::holds_alternative<LinkStroke>(item) || std::holds_alternative<GroupFrame>(item)) {
            links.push_back(&item);
        }
    }
    if (!links.empty())
        paint_links(painter, links, look, tiles_enabled_ ? whole_pixel_ratio(painter) : 0);
}

void BoardPainter::paint_links(QPainter &painter, const std::vector<const Item *> &items, const BoardLook &look,
                               int ratio)
{
    const BoardScale &s = look.scale;
    if (!ratio) {
        for (const Item *item : items)
            paint_link_item(painter, *item, s);
        return;
    }
    const QImage::Format format = static_cast<const QImage *>(painter.paintEngine()->paintDevice())->format();
    if (format != layers_for_ || ratio != layers_ratio_) {
        link_layers_ = {};
        layers_for_ = format;
        layers_ratio_ = ratio;
    }
    const auto holds = [&](const LinkLayer &layer) {
        return !layer.image.isNull() && layer.items.size() == items.size()
               && std::equal(items.begin(), items.end(), layer.items.begin(),
                             [](const Item *a, const Item &b) { return *a == b; });
    };
    if (!holds(link_layers_[0])) {
        std::swap(link_layers_[0], link_layers_[1]);
        if (!holds(link_layers_[0])) {
            LinkLayer &layer = link_layers_[0];
            // Around every point of the curves and frames, and the pen's reach.
            double x0 = BOARD_PIXELS, y0 = BOARD_PIXELS, x1 = 0, y1 = 0;
            const auto reach = [&](double x, double y) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            };
            layer.items.clear();
            for (const Item *item : items) {
                layer.items.push_back(*item);
                if (const auto *k = std::get_if<LinkStroke>(item)) {
                    reach(k->x0, k->y0), reach(k->bx, k->by), reach(k->x1, k->y1);
                } else if (const auto *g = std::get_if<GroupFrame>(item)) {
                    reach(g->x0, g->y0), reach(g->x1, g->y1);
                }
            }
            const int margin = 2 * LINK_WIDTH + 1;
            const auto device = [&](double units) { return units * s.cell / CELL_SIZE * ratio; };
            layer.at = QPoint(int(std::floor(device(x0 - margin))), int(std::floor(device(y0 - margin))));
            const QPoint end(int(std::ceil(device(x1 + margin))), int(std::ceil(device(y1 + margin))));
            layer.image = QImage(QSize(end.x() - layer.at.x(), end.y() - layer.at.y()), QImage::Format_ARGB32_Premultiplied);
            layer.image.fill(Qt::transparent);
            layer.image.setDevicePixelRatio(ratio);
            layer.image.setDotsPerMeterX(qRound(painter.device()->logicalDpiX() / 0.0254));
            layer.image.setDotsPerMeterY(qRound(painter.device()->logicalDpiY() / 0.0254));
            QPainter on(&layer.image);
            on.translate(-QPointF(layer.at) / ratio);
            for (const Item *item : items)
                paint_link_item(on, *item, s);
        }
    }
    painter.drawImage(QPointF(link_layers_[0].at) / ratio, link_layers_[0].image);
}

}  // namespace quendle
