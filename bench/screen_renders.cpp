// SPDX-License-Identifier: GPL-3.0-or-later
// How well the reader reads screenshots it never saw: puzzles drawn here
// as apps and sites draw them, each in a look of its own picked at random
// (fonts, sizes, colours and dark themes, line widths and dashes, tiles
// with gaps and no lines, highlights of the digit picked and of the
// cursor, text and buttons beside the board, a screen's scaling, saved as
// PNG or JPEG), and read as the program reads a pasted picture. Prints
// each picture that is not read exactly with its wrong cells, then how
// many were, and the wrong cells the reader did not name; with KEEP, saves
// those pictures there. With LOOK (one of tools/screen_looks.h's families,
// "rounded tiles", "shaded boxes", ..., or "looks" for all of them in turn),
// the puzzles are drawn in that family's looks instead.
//   scripts/setup --bench && QT_QPA_PLATFORM=offscreen build-bench/bench/screen_renders [COUNT] [SEED] [KEEP] [LOOK]
#include "photo_reader.h"
#include "screen_looks.h"

#include <QBuffer>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using quendle::vision::GridReading;

struct Render {
    QImage picture;
    std::string truth;  // 81 characters, '.' for an empty cell
    QString look;       // in words, for a picture read wrong
};

QColor grey(int level) { return QColor(level, level, level); }

// A puzzle drawn in a look picked with `random`.
Render render(QRandomGenerator &random)
{
    const auto chance = [&](double p) { return random.generateDouble() < p; };
    const auto pick = [&](const QStringList &from) { return from.at(int(random.bounded(int(from.size())))); };
    Render r;
    // 24 to 40 digits of a filled grid, none repeated in a row, column or
    // box, as a puzzle shows them (the reader checks that its reading makes
    // sense so): a pattern's rows and columns shuffled within their bands,
    // its bands and digits shuffled too.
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
    const auto filled = [&](int row, int column) {
        const int r0 = rows[std::size_t(row)], c0 = columns[std::size_t(column)];
        return digits[std::size_t((r0 % 3 * 3 + r0 / 3 + c0) % 9)] + 1;
    };
    r.truth = std::string(81, '.');
    for (int n = 24 + int(random.bounded(17)); n > 0; --n) {
        const int i = int(random.bounded(81));
        r.truth[std::size_t(i)] = char('0' + filled(i / 9, i % 9));
    }

    const bool dark = chance(0.25), tiles = chance(0.15), dashed = !tiles && chance(0.1);
    // Tiles stand out from the page between them, as an app draws them to be seen.
    const QColor page = dark ? grey(18 + int(random.bounded(30)))
                             : grey(tiles ? 195 + int(random.bounded(30)) : 235 + int(random.bounded(21)));
    const QColor cell = dark ? page.lighter(tiles ? 150 + int(random.bounded(60)) : 110 + int(random.bounded(40)))
                             : Qt::white;
    const QColor ink = dark ? grey(200 + int(random.bounded(56)))
                            : QColor::fromHsv(int(random.bounded(360)), int(random.bounded(200)), int(random.bounded(120)));
    const QColor entry = chance(0.5) ? ink : QColor::fromHsv(210 + int(random.bounded(40)), 180, dark ? 240 : 170);
    const QColor line = dark ? grey(70 + int(random.bounded(60))) : grey(150 + int(random.bounded(80)));
    const QColor box_line = dark ? grey(150 + int(random.bounded(80))) : grey(int(random.bounded(90)));
    const int cell_px = 26 + int(random.bounded(50));
    const int line_width = chance(0.8) ? 1 : 2, box_width = line_width + 1 + int(random.bounded(3));
    const int gap = tiles ? 2 + int(random.bounded(4)) : 0;
    const QString family = pick({"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono", "Liberation Sans",
                                 "Liberation Serif", "Liberation Mono", "Noto Sans CJK JP"});
    QFont font(family);
    font.setPixelSize(int(cell_px * (0.5 + random.generateDouble() * 0.25)));
    font.setBold(chance(0.3));
    font.setItalic(chance(0.1));
    const QColor highlight = chance(0.4) ? QColor::fromHsv(int(random.bounded(360)), 60 + int(random.bounded(80)),
                                                           dark ? 90 : 235)
                                         : QColor();
    const char same = char('1' + random.bounded(9));
    const int cursor = chance(0.4) ? int(random.bounded(81)) : -1;
    const QColor cursor_colour = QColor::fromHsv(int(random.bounded(360)), 120, dark ? 120 : 250);
    const bool beside = chance(0.3);
    r.look = QStringLiteral("%1 %2px %3%4%5%6%7")
                 .arg(family)
                 .arg(cell_px)
                 .arg(dark ? "dark " : "", tiles ? "tiles " : "", dashed ? "dashed " : "",
                      highlight.isValid() ? "highlight " : "", beside ? "beside " : "");

    const int side = 9 * cell_px, left = 40 + int(random.bounded(60)), top = 60 + int(random.bounded(60));
    QImage image(left + side + (beside ? 360 : 40 + int(random.bounded(60))), top + side + 60 + int(random.bounded(80)),
                 QImage::Format_RGB32);
    image.fill(page);
    QPainter p(&image);
    if (!tiles)
        p.fillRect(left, top, side, side, cell);
    for (int i = 0; i < 81; ++i) {
        const QRect at(left + i % 9 * cell_px, top + i / 9 * cell_px, cell_px, cell_px);
        QColor fill = tiles ? cell : QColor();
        if (highlight.isValid() && r.truth[std::size_t(i)] == same)
            fill = highlight;
        if (i == cursor && r.truth[std::size_t(i)] == '.')
            fill = cursor_colour;
        if (fill.isValid()) {
            const int g = (gap + 1) / 2;
            p.fillRect(tiles ? at.adjusted(g, g, -g, -g) : at, fill);
        }
        if (r.truth[std::size_t(i)] != '.') {
            p.setFont(font);
            p.setPen(i % 3 ? ink : entry);
            p.drawText(at, Qt::AlignCenter, QString(QChar(r.truth[std::size_t(i)])));
        }
    }
    if (!tiles)
        for (int i = 0; i <= 9; ++i) {
            const bool box = i % 3 == 0;
            const int w = box ? box_width : line_width;
            QPen pen(box ? box_line : line, w, dashed && !box ? Qt::DashLine : Qt::SolidLine, Qt::FlatCap);
            p.setPen(pen);
            const double at = (i * cell_px) + (w % 2 ? 0.5 : 0.0);
            p.drawLine(QPointF(left + at, top - box_width / 2.0), QPointF(left + at, top + side + box_width / 2.0));
            p.drawLine(QPointF(left - box_width / 2.0, top + at), QPointF(left + side + box_width / 2.0, top + at));
        }
    QFont text(family);
    text.setPixelSize(18);
    p.setFont(text);
    p.setPen(dark ? grey(200) : grey(40));
    p.drawText(QPoint(left, top - 24), QStringLiteral("Puzzle 4127   Hard   Time 07:3%1").arg(random.bounded(10)));
    if (beside) {
        // A keypad of big digits and a button.
        QFont keys(family);
        keys.setPixelSize(40);
        p.setFont(keys);
        for (int k = 0; k < 9; ++k) {
            const QRect key(left + side + 40 + k % 3 * 100, top + 40 + k / 3 * 100, 90, 90);
            p.fillRect(key, dark ? grey(60) : grey(225));
            p.drawText(key, Qt::AlignCenter, QString::number(k + 1));
        }
    }
    p.end();
    // A screen scaled by 125 % or 150 %, smoothly.
    if (chance(0.3))
        image = image.scaled(image.size() * (chance(0.5) ? 1.25 : 1.5), Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
    // Saved as a screenshot tool saves it, or as JPEG.
    if (chance(0.3)) {
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        const int quality = 70 + int(random.bounded(26));
        image.save(&buffer, "jpeg", quality);
        image = QImage::fromData(jpeg, "jpeg");
        r.look += QStringLiteral("JPEG %1").arg(quality);
    }
    r.picture = image.convertToFormat(QImage::Format_RGB32);
    return r;
}

}  // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    const int count = argc > 1 ? std::stoi(argv[1]) : 300;
    QRandomGenerator random(argc > 2 ? quint32(std::stoul(argv[2])) : 20261218u);
    const QString keep = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    const auto kept = [&](int n, const Render &r) {
        if (!keep.isEmpty())
            r.picture.save(QStringLiteral("%1/render-%2.png").arg(keep).arg(n));
    };
    const QString look = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString();
    std::vector<screen_looks::Family> in_turn;
    for (const auto &[family, name] : screen_looks::families())
        if (look == name || look == "looks")
            in_turn.push_back(family);
    if (!look.isEmpty() && in_turn.empty()) {
        std::fprintf(stderr, "no such look: %s\n", qPrintable(look));
        return 2;
    }
    const QStringList fonts{"DejaVu Sans", "DejaVu Serif", "Liberation Sans", "Liberation Serif", "Noto Sans CJK JP",
                            "C059", "P052", "URW Bookman", "URW Gothic", "Nimbus Sans"};
    int exact = 0, refused = 0, named = 0, unnamed = 0, doubted_right = 0;
    for (int n = 0; n < count; ++n) {
        Render r;
        if (in_turn.empty())
            r = render(random);
        else {
            const screen_looks::Drawn drawn =
                screen_looks::draw(in_turn[std::size_t(n) % in_turn.size()], random, fonts);
            r = {drawn.picture, drawn.truth, drawn.look};
        }
        const quendle::vision::ImageView view{r.picture.width(), r.picture.height(), r.picture.bytesPerLine(),
                                              quendle::vision::PixelFormat::Bgrx8888, r.picture.constBits()};
        GridReading reading;
        try {
            reading = quendle::vision::read_grid(view);
        } catch (const quendle::vision::NoGridFound &e) {
            ++refused;
            std::printf("%3d %s: refused (%s)\n", n, qPrintable(r.look), e.what());
            kept(n, r);
            continue;
        }
        int wrong = 0, untold = 0;
        std::string cells;  // the wrong ones
        for (std::size_t i = 0; i < 81; ++i) {
            const bool sure = reading.cells[i].confidence >= quendle::vision::SURE;
            const char read = reading.cells[i].digit ? char('0' + reading.cells[i].digit) : '.';
            if (read != r.truth[i]) {
                ++wrong;
                untold += sure;
                cells += " r" + std::to_string(i / 9 + 1) + "c" + std::to_string(i % 9 + 1) + " " + read + " for "
                         + r.truth[i] + (sure ? " unnamed," : ",");
            } else {
                doubted_right += !sure;
            }
        }
        named += wrong - untold;
        unnamed += untold;
        if (wrong == 0)
            ++exact;
        else {
            std::printf("%3d %s: %d wrong, %d of them unnamed (%s)\n", n, qPrintable(r.look), wrong, untold,
                        cells.substr(1, cells.size() - 2).c_str());
            kept(n, r);
        }
    }
    std::printf("%d renders: %d exact (%.1f %%), %d refused; wrong cells named doubtful %d, unnamed %d; right cells "
                "named doubtful %d\n",
                count, exact, 100.0 * exact / count, refused, named, unnamed, doubted_right);
    return 0;
}
