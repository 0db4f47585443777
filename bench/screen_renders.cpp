// SPDX-License-Identifier: GPL-3.0-or-later
// How well the reader reads screenshots it never saw: puzzles drawn here
// as apps and sites draw them, each in a look of its own picked at random
// (fonts, sizes, colours and dark themes, line widths and dashes, tiles
// with gaps and no lines, highlights of the digit picked and of the
// cursor, text and buttons beside the board, a screen's scaling, saved as
// PNG or JPEG), and read as the program reads a pasted picture. Prints
// each picture that is not read exactly with its wrong cells, then how
// many were, and the wrong cells the reader did not name; with KEEP, saves
// those pictures there. With --small, the grids are 150 to 300 pixels a
// side, drawn so or drawn larger and made smaller as a thumbnail is, with
// candidate marks in some empty cells, and the marks are read too: a cell
// is right when its number and its marks are. With LOOK (one of
// tools/screen_looks.h's families, "rounded tiles", "shaded boxes", ...,
// or "looks" for all of them in turn), the puzzles are drawn in that
// family's looks instead. With --marks, a family's looks are drawn with
// candidate marks (in a few cells of boxes in two shades, faint; in most
// empty cells of the other families), and the marks are read too. With
// QUENDLE_CELL_FEATURES naming a file, each cell read is added to it with
// whether it was read wrong, for scripts/fit-doubt.
//   scripts/setup --bench && QT_QPA_PLATFORM=offscreen build-bench/bench/screen_renders [--small] [--marks] [COUNT] [SEED] [KEEP] [LOOK]
#include "cell_features.h"
#include "photo_reader.h"
#include "screen_looks.h"

#include <QBuffer>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using quendle::vision::GridReading;

struct Render {
    QImage picture;
    std::string truth;  // 81 characters, '.' for an empty cell
    std::array<std::uint16_t, 81> marks{};  // an empty cell's marks, bit n - 1 for mark n
    QString look;       // in words, for a picture read wrong
};

QColor grey(int level) { return QColor(level, level, level); }

// A puzzle drawn in a look picked with `random`; `small`: a grid of 150 to
// 300 pixels, with marks.
Render render(QRandomGenerator &random, bool small)
{
    const auto chance = [&](double p) { return random.generateDouble() < p; };
    const auto pick = [&](const QStringList &from) { return from.at(int(random.bounded(int(from.size())))); };
    Render r;
    // 24 to 40 digits of a filled grid, none repeated in a row, column or
    // box, as a puzzle shows them (the reader checks that its reading makes
    // sense so).
    r.truth = screen_looks::puzzle(random);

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
    // A small grid is drawn at its size, or larger and made smaller
    // after, as a thumbnail is (its lines and digits soft and faint).
    // (No draw of `random` unless small: the other renders of a seed stay
    // as they were.)
    const int small_cell = small ? 16 + int(random.bounded(18)) : 0;
    const double shrink = !small ? 1.0 : chance(0.4) ? 1.0 : 1.5 + random.generateDouble() * 2.5;
    const int cell_px = small ? int(small_cell * shrink + 0.5) : 26 + int(random.bounded(50));
    const bool with_marks = small && chance(0.6);
    const QColor mark_ink = with_marks && chance(0.5) ? grey(dark ? 170 : 90 + int(random.bounded(60))) : ink;
    QFont mark_font(QStringLiteral("DejaVu Sans"));
    if (with_marks)
        mark_font.setPixelSize(std::max(5, int(cell_px * (0.22 + random.generateDouble() * 0.08))));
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
        if (with_marks && r.truth[std::size_t(i)] == '.' && chance(0.6)) {
            // Candidate marks, each at its place in the cell's 3 x 3.
            p.setFont(mark_font);
            p.setPen(mark_ink);
            for (int n = 1; n <= 9; ++n)
                if (chance(0.35)) {
                    r.marks[std::size_t(i)] |= std::uint16_t(1u << (n - 1));
                    const QRectF place(at.x() + (n - 1) % 3 * cell_px / 3.0, at.y() + (n - 1) / 3 * cell_px / 3.0,
                                       cell_px / 3.0, cell_px / 3.0);
                    p.drawText(place, Qt::AlignCenter, QString::number(n));
                }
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
    if (shrink > 1) {
        image = image.scaled(image.size() / shrink, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        r.look += QStringLiteral("shrunk %1 ").arg(shrink, 0, 'f', 1);
    }
    if (small)
        r.look += QStringLiteral("%1px%2 ").arg(small_cell).arg(with_marks ? " marks" : "");
    // A screen scaled by 125 % or 150 %, smoothly.
    if (!small && chance(0.3))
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

// Marks as the sheet writes them: "389", "-" for none.
std::string marks_text(std::uint16_t marks)
{
    std::string text;
    for (int n = 1; n <= 9; ++n)
        if (marks & (1u << (n - 1)))
            text += char('0' + n);
    return text.empty() ? "-" : text;
}

}  // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    // --marks: a family's looks drawn with candidate marks, read too.
    bool small = false, with_marks = false;
    for (; argc > 1 && (std::string(argv[1]) == "--small" || std::string(argv[1]) == "--marks"); --argc, ++argv)
        (std::string(argv[1]) == "--small" ? small : with_marks) = true;
    const bool read_marks = small || with_marks;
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
    int numbers_exact = 0, numbers_unnamed = 0;  // with --small: the numbers alone
    for (int n = 0; n < count; ++n) {
        Render r;
        if (in_turn.empty())
            r = render(random, small);
        else {
            const screen_looks::Drawn drawn =
                screen_looks::draw(in_turn[std::size_t(n) % in_turn.size()], random, fonts, with_marks);
            r = {drawn.picture, drawn.truth, drawn.marks, drawn.look};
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
        int wrong = 0, untold = 0, numbers_wrong = 0, numbers_untold = 0;
        std::string cells;  // the wrong ones
        std::string wrong_cells(81, '0');
        for (std::size_t i = 0; i < 81; ++i) {
            const quendle::vision::CellReading &cell = reading.cells[i];
            const bool sure = cell.confidence >= quendle::vision::SURE
                              && (!read_marks || cell.marks_confidence >= quendle::vision::SURE);
            const char read = cell.digit ? char('0' + cell.digit) : '.';
            const bool marks_wrong = read_marks && !cell.digit && cell.marks != r.marks[i];
            if (read != r.truth[i])
                ++numbers_wrong, numbers_untold += cell.confidence >= quendle::vision::SURE;
            if (read != r.truth[i] || marks_wrong) {
                wrong_cells[i] = read != r.truth[i] ? '1' : 'm';
                ++wrong;
                untold += sure;
                cells += " r" + std::to_string(i / 9 + 1) + "c" + std::to_string(i % 9 + 1) + " " + read
                         + (marks_wrong ? " marks " + marks_text(cell.marks) + " for " + marks_text(r.marks[i])
                                        : " for " + std::string(1, r.truth[i]))
                         + (sure ? " unnamed," : ",");
            } else {
                doubted_right += !sure;
            }
        }
        quendle::vision::write_cell_features(
            reading, (small ? "small-render " : "render ") + std::to_string(n) + " " + qPrintable(r.look), wrong_cells);
        named += wrong - untold;
        unnamed += untold;
        numbers_exact += numbers_wrong == 0;
        numbers_unnamed += numbers_untold;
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
    if (small)
        std::printf("their numbers alone: %d exact (%.1f %%), wrong cells unnamed %d\n", numbers_exact,
                    100.0 * numbers_exact / count, numbers_unnamed);
    return 0;
}
