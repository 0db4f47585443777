// SPDX-License-Identifier: GPL-3.0-or-later
// Screenshots in looks that apps draw and plain screenshots do not: rounded
// tiles with gaps and no lines, boxes in alternating shades, textured or
// gradient cells in a decorative frame, one digit drawn glowing on a white
// tile, a keypad of big digits below the grid, and print's bold digits
// saved as a heavy JPEG; and two phone games' themes: a bamboo frame
// whose poles run on past the grid round textured cells of digits nearly
// their height, and a wood theme whose every cell of one digit is a white
// glowing tile with a white digit, a cursor's tile over the outer line.
// Each family is drawn in many looks picked at random, for the reader's
// benchmark of renders and its tests alike.
#pragma once

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QStringList>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace screen_looks {

enum class Family { RoundedTiles, ShadedBoxes, Textured, Glowing, KeypadBelow, HeavyJpeg, Bamboo, WoodGame };

inline const std::vector<std::pair<Family, QString>> &families()
{
    static const std::vector<std::pair<Family, QString>> all{
        {Family::RoundedTiles, "rounded tiles"}, {Family::ShadedBoxes, "shaded boxes"},
        {Family::Textured, "textured"},          {Family::Glowing, "glowing"},
        {Family::KeypadBelow, "keypad below"},   {Family::HeavyJpeg, "heavy jpeg"},
        {Family::Bamboo, "bamboo"},              {Family::WoodGame, "wood game"}};
    return all;
}

struct Drawn {
    QImage picture;
    std::string truth;  // 81 characters, '.' for an empty cell
    QString look;       // in words
    // Each cell's candidate marks drawn, bit n - 1 for mark n.
    std::array<std::uint16_t, 81> marks{};
};

// 24 to 40 digits of a filled grid, none repeated in a row, column or box,
// as a puzzle shows them: a pattern's rows and columns shuffled within
// their bands, its bands and digits shuffled too.
inline std::string puzzle(QRandomGenerator &random)
{
    const auto shuffled = [&](int n) {
        std::vector<int> order(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            order[std::size_t(i)] = i;
        for (int i = n - 1; i > 0; --i)
            std::swap(order[std::size_t(i)], order[std::size_t(random.bounded(i + 1))]);
        return order;
    };
    const auto lines = [&] {
        std::vector<int> line;
        for (int band : shuffled(3))
            for (int within : shuffled(3))
                line.push_back(band * 3 + within);
        return line;
    };
    const std::vector<int> rows = lines(), columns = lines(), digits = shuffled(9);
    std::string truth(81, '.');
    for (int n = 24 + int(random.bounded(17)); n > 0; --n) {
        const int i = int(random.bounded(81));
        const int r0 = rows[std::size_t(i / 9)], c0 = columns[std::size_t(i % 9)];
        truth[std::size_t(i)] = char('0' + digits[std::size_t((r0 % 3 * 3 + r0 / 3 + c0) % 9)] + 1);
    }
    return truth;
}

inline QColor grey(int level) { return QColor(level, level, level); }

inline QImage as_jpeg(const QImage &image, int quality)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "jpeg", quality);
    return QImage::fromData(jpeg, "jpeg").convertToFormat(QImage::Format_RGB32);
}

// Grain and blotches over a rectangle, as a textured theme's paper or wood.
inline void texture(QPainter &p, const QRect &area, const QColor &base, int strength, QRandomGenerator &random)
{
    p.fillRect(area, base);
    if (strength == 0)
        return;
    p.save();
    p.setClipRect(area);
    p.setPen(Qt::NoPen);
    for (int k = area.width() * area.height() / 400; k > 0; --k) {
        const int shift = int(random.bounded(2 * strength + 1)) - strength;
        QColor c = base;
        c.setRgb(std::clamp(c.red() + shift, 0, 255), std::clamp(c.green() + shift, 0, 255),
                 std::clamp(c.blue() + shift, 0, 255), 70);
        p.setBrush(c);
        const int w = 2 + int(random.bounded(30)), h = 1 + int(random.bounded(6));
        p.drawEllipse(area.x() + int(random.bounded(area.width())), area.y() + int(random.bounded(area.height())), w, h);
    }
    p.restore();
}

// A phone game's theme (Family::Bamboo or Family::WoodGame), in a look
// picked with `random`, with a few cells of small red marks.
inline Drawn draw_theme(Family family, QRandomGenerator &random, const QStringList &fonts)
{
    const auto chance = [&](double p) { return random.generateDouble() < p; };
    const auto between = [&](int low, int high) { return low + int(random.bounded(high - low + 1)); };
    const bool bamboo = family == Family::Bamboo;
    Drawn d;
    d.truth = puzzle(random);
    const QString font_family = fonts.at(int(random.bounded(int(fonts.size()))));
    const int cell = between(30, 56), side = 9 * cell;
    // Digits nearly as tall as their cells, as a small phone's game draws them.
    QFont font(font_family);
    font.setPixelSize(int(cell * (bamboo ? 0.8 + random.generateDouble() * 0.3 : 0.75 + random.generateDouble() * 0.25)));
    font.setBold(chance(0.4));
    const int pole = bamboo ? between(4, 8) : 0;       // a bamboo pole's width
    const int overhang = bamboo ? between(8, 30) : 0;  // how far the poles run past the grid
    const int rim = bamboo ? 0 : between(3, 10);       // a wood theme's light rim round the grid
    const int left = between(8, 40) + overhang + rim, top = between(50, 90) + overhang + rim;
    const int keypad = int(cell * (1.0 + random.generateDouble() * 0.4));
    QImage image(left + side + overhang + rim + between(8, 40), top + side + overhang + rim + keypad + between(30, 70),
                 QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The page: dark leaves or dark wood, grained.
    const QColor page = bamboo ? QColor::fromHsv(between(90, 140), between(120, 220), between(40, 120))
                               : QColor::fromHsv(between(10, 30), between(120, 200), between(40, 110));
    texture(p, image.rect(), page, 50, random);
    p.translate(left, top);
    const QRect grid(0, 0, side, side);
    if (rim)
        p.fillRect(grid.adjusted(-rim, -rim, rim, rim), QColor::fromHsv(between(30, 45), between(30, 80), between(200, 240)));
    // Beige or pale green paper, grained, or a gradient across it.
    const QColor paper = bamboo ? QColor::fromHsv(between(45, 75), between(25, 60), between(210, 235))
                                : QColor::fromHsv(between(30, 45), between(25, 60), between(215, 240));
    if (chance(0.6)) {
        texture(p, grid, paper, between(10, 30), random);
    } else {
        QLinearGradient g(0, 0, side, side);
        g.setColorAt(0, paper.lighter(106));
        g.setColorAt(1, paper.darker(110));
        p.fillRect(grid, g);
    }
    const QColor line = QColor::fromHsv(between(25, 40), between(60, 140), between(140, 190));
    const QColor box_line = bamboo ? QColor::fromHsv(between(20, 35), between(100, 180), between(110, 160))
                                   : QColor::fromHsv(between(10, 25), between(150, 220), between(50, 100));
    const int box_width = bamboo ? between(1, 2) : between(3, 5);
    for (int k = 1; k < 9; ++k) {
        const bool box = k % 3 == 0;
        const int w = box ? box_width : 1;
        p.setPen(QPen(box ? box_line : line, w, Qt::SolidLine, Qt::FlatCap));
        const double at = k * cell + (w % 2 ? 0.5 : 0.0);
        p.drawLine(QPointF(at, 0), QPointF(at, side));
        p.drawLine(QPointF(0, at), QPointF(side, at));
    }
    if (bamboo) {
        // Poles along the outer lines, running on past the grid; a short
        // stub of a pole out of each inner line at the top and the left.
        const QColor cane = QColor::fromHsv(between(30, 45), between(110, 190), between(170, 230));
        const auto pole_at = [&](QRectF r) {
            QLinearGradient g(r.topLeft(), r.width() < r.height() ? r.topRight() : r.bottomLeft());
            g.setColorAt(0, cane.darker(150));
            g.setColorAt(0.4, cane.lighter(115));
            g.setColorAt(1, cane.darker(140));
            p.fillRect(r, g);
            // Its nodes, darker bands across it.
            const bool upright = r.width() < r.height();
            for (double at = between(10, 40); at < (upright ? r.height() : r.width()); at += between(40, 90))
                p.fillRect(upright ? QRectF(r.x(), r.y() + at, r.width(), 2) : QRectF(r.x() + at, r.y(), 2, r.height()),
                           cane.darker(170));
        };
        const double half = pole / 2.0;
        for (const int k : {0, 9}) {
            pole_at(QRectF(k * cell - half, -overhang, pole, side + 2 * overhang));
            pole_at(QRectF(-overhang, k * cell - half, side + 2 * overhang, pole));
        }
        for (int k = 1; k < 9; ++k) {
            pole_at(QRectF(k * cell - half / 2, -overhang, std::max(2.0, half), overhang - half));
            pole_at(QRectF(-overhang, k * cell - half / 2, overhang - half, std::max(2.0, half)));
        }
    } else {
        p.setPen(QPen(box_line, box_width, Qt::SolidLine, Qt::SquareCap));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(grid).adjusted(box_width / 2.0, box_width / 2.0, -box_width / 2.0, -box_width / 2.0));
    }
    const QColor ink = QColor::fromHsv(between(0, 30), between(40, 160), between(20, 70));
    const QColor entry = QColor::fromHsv(between(0, 12), between(170, 230), between(140, 200));
    // The wood theme's glowing digit, and its cursor: a dark red tile in a
    // white frame over a cell of an outer column, hiding the outer line.
    const char glowing = char('1' + random.bounded(9));
    int cursor = -1;
    if (!bamboo) {
        std::vector<int> outer;
        for (int i = 0; i < 81; ++i)
            if ((i % 9 == 0 || i % 9 == 8) && d.truth[std::size_t(i)] != '.' && d.truth[std::size_t(i)] != glowing)
                outer.push_back(i);
        if (!outer.empty())
            cursor = outer[std::size_t(random.bounded(int(outer.size())))];
    }
    p.setFont(font);
    for (int i = 0; i < 81; ++i) {
        const char digit = d.truth[std::size_t(i)];
        if (digit == '.')
            continue;
        const QRect at(i % 9 * cell, i / 9 * cell, cell, cell);
        QColor pen = (i * 7) % 3 ? ink : entry;
        if (!bamboo && digit == glowing) {
            // A pale rose tile, lighter at its edge, and the digit white
            // with a halo of light round it.
            const QRectF tile = QRectF(at).adjusted(1.5, 1.5, -1.5, -1.5);
            const QColor rose = QColor::fromHsv(between(0, 20), between(20, 60), between(205, 235));
            QRadialGradient glow(tile.center(), cell * 0.75);
            glow.setColorAt(0, rose);
            glow.setColorAt(0.7, rose.lighter(104));
            glow.setColorAt(1, QColor(255, 250, 248));
            p.setPen(Qt::NoPen);
            p.setBrush(glow);
            p.drawRoundedRect(tile, 4, 4);
            p.setPen(QColor(255, 255, 255, 70));
            for (const QPoint by : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)})
                p.drawText(at.translated(by), Qt::AlignCenter, QString(QChar(digit)));
            pen = QColor(255, 255, 255);
        } else if (i == cursor) {
            const QRectF tile = QRectF(at).adjusted(-2, -2, 2, 2);
            p.setPen(QPen(Qt::white, 2));
            p.setBrush(QColor::fromHsv(between(0, 10), between(180, 230), between(110, 160)));
            p.drawRoundedRect(tile, 3, 3);
            pen = Qt::white;
        }
        p.setPen(pen);
        p.drawText(at, Qt::AlignCenter, QString(QChar(digit)));
    }
    // A few cells of small red marks.
    QFont small(font_family);
    small.setPixelSize(std::max(8, cell / 4));
    p.setFont(small);
    p.setPen(entry);
    for (int i = 0, cells = 0; i < 81 && cells < 3; ++i) {
        if (d.truth[std::size_t(i)] != '.' || !chance(0.15))
            continue;
        ++cells;
        const QRect at(i % 9 * cell, i / 9 * cell, cell, cell);
        for (int m = 0; m < 9; ++m)
            if (chance(0.3)) {
                d.marks[std::size_t(i)] |= std::uint16_t(1u << m);
                const QRect place(at.x() + m % 3 * cell / 3, at.y() + m / 3 * cell / 3, cell / 3, cell / 3);
                p.drawText(place, Qt::AlignCenter, QString::number(m + 1));
            }
    }
    // Nine keys of big digits below, on the theme's own tiles.
    QFont keys(font_family);
    keys.setPixelSize(int(keypad * 0.75));
    p.setFont(keys);
    const int key_step = side / 9;
    for (int k = 0; k < 9; ++k) {
        const QRect at(k * key_step + 2, side + overhang + rim + 12, key_step - 4, keypad);
        p.setPen(Qt::NoPen);
        p.setBrush(bamboo ? paper : QColor::fromHsv(between(0, 10), 200, 120));
        p.drawRoundedRect(at, 4, 4);
        p.setPen(bamboo ? entry : QColor(255, 235, 225));
        p.drawText(at, Qt::AlignCenter, QString::number(k + 1));
    }
    p.end();
    d.look = QStringLiteral("%1 %2px %3").arg(font_family).arg(cell).arg(bamboo ? "bamboo" : "wood game");
    // A phone's screenshot passed on as a lossy WebP or JPEG.
    if (const int quality = chance(0.6) ? between(55, 90) : 0) {
        d.picture = as_jpeg(image, quality);
        d.look += QStringLiteral(" JPEG %1").arg(quality);
    } else {
        d.picture = image;
    }
    return d;
}

// A puzzle of the family, in a look picked with `random`; `fonts` are the
// families its digits are drawn in. With `marks`, boxes of alternating
// shade get candidate marks in a few empty cells of the lighter boxes, in
// a light blue a few shades off their box in grey; the other families get
// them in most empty cells.
inline Drawn draw(Family family, QRandomGenerator &random, const QStringList &fonts, bool marks = false)
{
    if (family == Family::Bamboo || family == Family::WoodGame)
        return draw_theme(family, random, fonts);
    const auto chance = [&](double p) { return random.generateDouble() < p; };
    const auto between = [&](int low, int high) { return low + int(random.bounded(high - low + 1)); };
    Drawn d;
    d.truth = puzzle(random);
    const QString font_family = fonts.at(int(random.bounded(int(fonts.size()))));
    const int cell = between(30, 64);
    const bool dark = family == Family::ShadedBoxes ? chance(0.6) : family == Family::RoundedTiles && chance(0.4);
    QFont font(font_family);
    font.setPixelSize(int(cell * (0.5 + random.generateDouble() * 0.22)));
    font.setBold(family == Family::HeavyJpeg || chance(0.3));
    // Where the cells lie, and what lies between them.
    const int gap = family == Family::RoundedTiles ? between(2, 6) : family == Family::ShadedBoxes && chance(0.5) ? between(1, 3) : 0;
    const int box_gap = family == Family::RoundedTiles ? gap + between(2, 8) : gap;
    const int step = cell + gap, side = 9 * cell + 6 * gap + 2 * box_gap;
    const auto cell_at = [&](int i) {
        const int r = i / 9, c = i % 9;
        return QRect(c * step + (c / 3) * (box_gap - gap), r * step + (r / 3) * (box_gap - gap), cell, cell);
    };
    const int frame = family == Family::Textured ? between(10, 24) : 0;
    const int left = between(20, 60) + frame, top = between(60, 110) + frame;
    const int keypad = family == Family::KeypadBelow ? int(cell * (1.0 + random.generateDouble() * 0.6)) : 0;
    QImage image(left + side + frame + between(20, 60), top + side + frame + between(40, 80) + (keypad ? keypad + 40 : 0),
                 QImage::Format_RGB32);
    const QColor page = dark ? grey(between(25, 70)) : grey(between(200, 250));
    image.fill(page);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(left, top);
    const QRect grid(0, 0, side, side);

    QColor ink = dark ? grey(between(210, 255)) : QColor::fromHsv(between(0, 359), between(0, 150), between(0, 90));
    QColor entry = dark ? QColor::fromHsv(between(195, 215), 140, 240) : QColor::fromHsv(chance(0.5) ? 0 : 220, 200, 170);
    QColor line = dark ? grey(between(70, 110)) : grey(between(120, 200));
    QColor box_line = dark ? grey(between(130, 200)) : grey(between(0, 90));
    bool lines = family != Family::RoundedTiles && gap == 0;
    QColor lighter_box;
    // An empty cell's shade, which marks are drawn to stand out from.
    QColor empty_cell = dark ? grey(40) : Qt::white;
    QString look = QStringLiteral("%1 %2px").arg(font_family).arg(cell);
    switch (family) {
    case Family::RoundedTiles: {
        // Tiles of one colour (or two: givens' and empty ones'), rounded,
        // with the page between them.
        const QColor tile = dark ? page.lighter(between(140, 220)) : (chance(0.5) ? Qt::white : grey(between(225, 245)));
        empty_cell = tile;
        const QColor given_tile = chance(0.4) ? (dark ? tile.lighter(115) : QColor::fromHsv(between(0, 359), 30, 240)) : tile;
        const double radius = cell * (0.1 + random.generateDouble() * 0.25);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 81; ++i) {
            p.setBrush(d.truth[std::size_t(i)] == '.' ? tile : given_tile);
            p.drawRoundedRect(cell_at(i), radius, radius);
        }
        look += QStringLiteral(" gap %1/%2 radius %3").arg(gap).arg(box_gap).arg(int(radius));
        break;
    }
    case Family::ShadedBoxes: {
        // Boxes in two shades, alternating; a highlight of the digit
        // picked, in a strong colour.
        const QColor a = dark ? grey(between(30, 55)) : Qt::white;
        QColor b = dark ? a.lighter(between(150, 210)) : grey(between(205, 235));
        if (chance(0.5))
            b = QColor::fromHsv(between(190, 230), dark ? 60 : 25, b.value());
        lighter_box = b;
        const char same = char('1' + random.bounded(9));
        const QColor picked = QColor::fromHsv(between(140, 170), 200, dark ? 160 : 200);
        // A frame round the grid, of the lines' shade or lighter.
        const int rim = chance(0.5) ? between(3, 7) : 0;
        if (rim)
            p.fillRect(grid.adjusted(-rim, -rim, rim, rim), dark ? grey(between(80, 120)) : grey(between(120, 180)));
        p.fillRect(grid, dark ? grey(between(60, 90)) : grey(between(150, 200)));
        for (int i = 0; i < 81; ++i) {
            const int box = i / 27 * 3 + i % 9 / 3;
            p.fillRect(cell_at(i), d.truth[std::size_t(i)] == same ? picked : box % 2 ? b : a);
        }
        if (gap)
            lines = false;
        else {
            line = box_line = dark ? grey(between(15, 35)) : grey(between(150, 200));
        }
        look += QStringLiteral(" %1boxes gap %2%3").arg(dark ? "dark " : "").arg(gap).arg(rim ? " framed" : "");
        break;
    }
    case Family::Textured: {
        // Wood or bamboo round the grid, posts standing out of it, beige
        // cells with grain, brown lines.
        const QColor wood = QColor::fromHsv(between(20, 40), between(120, 200), between(90, 170));
        const QRect outside = grid.adjusted(-frame, -frame, frame, frame);
        texture(p, outside, wood, 40, random);
        for (int k = 0; k <= 9; ++k) {
            const int at = k * cell;
            p.fillRect(QRect(at - 2, -frame - 4, 5, frame + 8), wood.darker(150));
            p.fillRect(QRect(-frame - 4, at - 2, frame + 8, 5), wood.darker(150));
        }
        const QColor paper = QColor::fromHsv(between(30, 50), between(20, 60), between(215, 240));
        empty_cell = paper;
        if (chance(0.5)) {
            texture(p, grid, paper, between(8, 30), random);
        } else {
            QLinearGradient g(0, 0, side, side);
            g.setColorAt(0, paper.lighter(108));
            g.setColorAt(1, paper.darker(112));
            p.fillRect(grid, g);
        }
        line = QColor::fromHsv(30, 120, between(120, 180));
        box_line = QColor::fromHsv(25, 180, between(60, 110));
        look += " textured";
        break;
    }
    case Family::Glowing: {
        const QColor wood = QColor::fromHsv(between(25, 40), between(60, 120), between(200, 235));
        empty_cell = wood;
        texture(p, grid, wood, 20, random);
        line = QColor::fromHsv(25, 140, between(110, 160));
        box_line = QColor::fromHsv(20, 180, between(40, 90));
        look += " glowing";
        break;
    }
    case Family::KeypadBelow:
    case Family::HeavyJpeg:
        p.fillRect(grid, Qt::white);
        break;
    }
    if (lines) {
        for (int k = 0; k <= 9; ++k) {
            const bool box = k % 3 == 0;
            const int w = box ? between(2, 4) : 1;
            p.setPen(QPen(box ? box_line : line, w, Qt::SolidLine, Qt::FlatCap));
            const double at = k * cell + (w % 2 ? 0.5 : 0.0);
            p.drawLine(QPointF(at, -w / 2.0), QPointF(at, side + w / 2.0));
            p.drawLine(QPointF(-w / 2.0, at), QPointF(side + w / 2.0, at));
        }
    }
    // The digits: one of them glowing on a white tile in its every cell.
    const char glowing = char('1' + random.bounded(9));
    p.setFont(font);
    for (int i = 0; i < 81; ++i) {
        const char digit = d.truth[std::size_t(i)];
        if (digit == '.')
            continue;
        const QRect at = cell_at(i);
        if (family == Family::Glowing && digit == glowing) {
            const QRectF tile = QRectF(at).adjusted(cell * 0.08, cell * 0.08, -cell * 0.08, -cell * 0.08);
            QRadialGradient glow(tile.center(), cell * 0.62);
            glow.setColorAt(0, Qt::white);
            glow.setColorAt(0.7, QColor(255, 250, 235));
            glow.setColorAt(1, QColor(255, 240, 210, 0));
            p.setPen(Qt::NoPen);
            p.setBrush(glow);
            p.drawRoundedRect(tile.adjusted(-3, -3, 3, 3), 6, 6);
            p.setBrush(QColor(255, 253, 248));
            p.drawRoundedRect(tile, 5, 5);
        }
        p.setPen((i * 7) % 3 ? ink : entry);
        p.drawText(at, Qt::AlignCenter, QString(QChar(digit)));
    }
    // Each mark of cell i drawn, with the given chance, at its place of the
    // cell's 3 x 3 in the painter's font and pen, and noted in the truth.
    const auto draw_marks_in = [&](int i, double share) {
        const QRect at = cell_at(i);
        for (int m = 0; m < 9; ++m)
            if (chance(share)) {
                d.marks[std::size_t(i)] |= std::uint16_t(1u << m);
                const QRect place(at.x() + m % 3 * cell / 3, at.y() + m / 3 * cell / 3, cell / 3, cell / 3);
                p.drawText(place, Qt::AlignCenter, QString::number(m + 1));
            }
    };
    if (marks && family == Family::ShadedBoxes) {
        QFont small(font_family);
        small.setPixelSize(std::max(9, cell / 4));
        p.setFont(small);
        // Lighter than a dark box, darker than a light one.
        const int grey_of_box = qGray(lighter_box.rgb());
        QColor blue = QColor::fromHsv(205, 170, dark ? 120 : 255);
        for (int v = dark ? 120 : 255; v >= 60 && v <= 255 && std::abs(qGray(blue.rgb()) - grey_of_box) < 35;
             v += dark ? 5 : -5)
            blue = QColor::fromHsv(205, 170, v);
        p.setPen(blue);
        for (int i = 0, cells = 0; i < 81 && cells < 4; ++i) {
            const int box = i / 27 * 3 + i % 9 / 3;
            if (d.truth[std::size_t(i)] != '.' || box % 2 == 0 || !chance(0.3))
                continue;
            ++cells;
            draw_marks_in(i, 0.4);
        }
        look += " marks";
    } else if (marks) {
        // Candidate marks in most empty cells, as a puzzle half solved
        // shows them: each at its place of the cell's 3 x 3, in grey, in
        // the entries' colour or in the digits' ink, a fifth to a quarter
        // of the cell high.
        QFont small(font_family);
        small.setPixelSize(std::max(9, int(cell * (0.2 + random.generateDouble() * 0.08))));
        small.setBold(chance(0.2));
        p.setFont(small);
        const double pick = random.generateDouble();
        QColor mark_ink = pick < 0.4 ? grey(dark ? between(150, 190) : between(80, 130)) : pick < 0.7 ? entry : ink;
        // Drawn to be seen: some 70 shades off the cell in grey at least.
        if (std::abs(qGray(mark_ink.rgb()) - qGray(empty_cell.rgb())) < 70)
            mark_ink = qGray(empty_cell.rgb()) < 128 ? grey(235) : grey(40);
        p.setPen(mark_ink);
        for (int i = 0; i < 81; ++i) {
            if (d.truth[std::size_t(i)] != '.' || !chance(0.7))
                continue;
            draw_marks_in(i, 0.45);
        }
        look += " marks";
    }
    if (keypad) {
        // Nine big keys, each with its count small beside its digit.
        QFont keys(font_family);
        keys.setPixelSize(int(keypad * 0.7));
        QFont count(font_family);
        count.setPixelSize(std::max(8, keypad / 5));
        const int key_step = side / 9;
        const QColor key = dark ? grey(90) : QColor::fromHsv(between(0, 359), between(60, 200), between(150, 230));
        for (int k = 0; k < 9; ++k) {
            const QRect at(k * key_step + 1, side + 30, key_step - 4, keypad);
            p.setPen(Qt::NoPen);
            p.setBrush(key);
            p.drawRoundedRect(at, 5, 5);
            p.setPen(Qt::white);
            p.setFont(keys);
            p.drawText(at, Qt::AlignCenter, QString::number(k + 1));
            p.setFont(count);
            p.drawText(at.adjusted(0, 2, -2, 0), Qt::AlignRight | Qt::AlignTop, QString::number(between(1, 9)));
        }
        look += " keypad";
    }
    QFont text(font_family);
    text.setPixelSize(18);
    p.setFont(text);
    p.setPen(dark ? grey(200) : grey(40));
    p.drawText(QPoint(0, -24 - frame), QStringLiteral("Level 12   Time 03:4%1").arg(random.bounded(10)));
    p.end();
    const int quality = family == Family::HeavyJpeg ? between(35, 60)
                        : chance(family == Family::ShadedBoxes ? 0.5 : 0.3) ? between(60, 90)
                                                                            : 0;
    d.picture = quality ? as_jpeg(image, quality) : image;
    if (quality)
        look += QStringLiteral(" JPEG %1").arg(quality);
    // A lossy WebP's grain over flat colour: a level or two off here and there.
    if (family == Family::ShadedBoxes && !quality && chance(0.5)) {
        for (int y = 0; y < d.picture.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(d.picture.scanLine(y));
            for (int x = 0; x < d.picture.width(); ++x) {
                const int shift = int(random.bounded(5)) - 2;
                const QRgb c = line[x];
                line[x] = qRgb(std::clamp(qRed(c) + shift, 0, 255), std::clamp(qGreen(c) + shift, 0, 255),
                               std::clamp(qBlue(c) + shift, 0, 255));
            }
        }
        look += " grain";
    }
    d.look = look;
    return d;
}

}  // namespace screen_looks
