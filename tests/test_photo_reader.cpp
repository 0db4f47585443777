// SPDX-License-Identifier: GPL-3.0-or-later
// A puzzle read from a picture: newspaper photos with their true numbers,
// the board's own PNG export at three sizes, dark and with candidate marks,
// grids drawn in other fonts, sizes and colours as other programs show them,
// the pictures refused before or after decoding, the reading put on the
// board as one step to undo, and the command line's --read-image.
#include "app_fixture.h"
#include "cell_features.h"
#include "cell_glyphs.h"
#include "doubtful_picture.h"
#include "even_light.h"
#include "grid_glyphs.h"
#include "grid_outline.h"
#include "reading_sense.h"
#include "screen_grid.h"
#include "files/export_format.h"
#include "files/picture_chunks.h"
#include "files/picture_signature.h"
#include "memory/large_pages.h"
#include "picture_reading.h"
#include "text/pencilmark_grid.h"
#include "reader_loader.h"
#include "desktop_shot.h"
#include "pen_writing.h"
#include "printed_page.h"
#include "picture_view.h"

#include <QBuffer>
#include <QProcessEnvironment>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QRegularExpression>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUndoStack>

#include <opencv2/imgproc.hpp>

#include <bit>
#include <cmath>

using namespace quendle;

namespace {

const QString PHOTOS = QStringLiteral(QUENDLE_TEST_PHOTOS);

// A photo's true numbers from the .dat beside it: two lines about the
// photo, then nine rows of nine numbers, 0 for an empty cell.
QString truth_of(const QString &dat)
{
    QFile file(dat);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromLatin1(file.readAll()).split('\n');
    QString text;
    for (const QString &line : lines.mid(2))
        for (const QString &n : line.split(' ', Qt::SkipEmptyParts))
            text += n == "0" ? QChar('.') : n.at(0);
    return text;
}

// The puzzle solved, each empty cell tried with each number in turn: the
// test's own, for a player's right entries (the program never solves).
bool solve(std::array<int, 81> &grid, int from = 0)
{
    while (from < 81 && grid[std::size_t(from)])
        ++from;
    if (from == 81)
        return true;
    const int row = from / 9, col = from % 9;
    for (int n = 1; n <= 9; ++n) {
        bool free = true;
        for (int k = 0; k < 9 && free; ++k)
            free = grid[std::size_t(row * 9 + k)] != n && grid[std::size_t(k * 9 + col)] != n
                   && grid[std::size_t((row / 3 * 3 + k / 3) * 9 + col / 3 * 3 + k % 3)] != n;
        if (!free)
            continue;
        grid[std::size_t(from)] = n;
        if (solve(grid, from + 1))
            return true;
    }
    grid[std::size_t(from)] = 0;
    return false;
}

// The photo with a player's entries written in pen in six of ten empty
// cells, each the puzzle's own number there (a player's right entries), in
// the hand written_in_pen writes with; `numbers` becomes what the photo
// shows.
QImage solved_in_pen(const QImage &photo, const std::array<vision::PicturePoint, 4> &corners,
                     std::array<int, 81> &numbers, const QString &family, const QColor &ink, quint32 seed)
{
    std::array<int, 81> solution = numbers;
    if (!solve(solution))
        return {};
    return written_in_pen(photo, corners, numbers, family, ink, seed, 0.6, 1, &solution);
}

// The first cell read wrong that the reader was sure of, in words; empty
// when the reader named every wrong cell as doubtful.
QString wrong_and_sure(const vision::GridReading &reading, const QString &truth)
{
    const QString read = QString::fromStdString(vision::reading_text(reading));
    for (int i = 0; i < 81; ++i)
        if (read[i] != truth[i] && reading.cells[i].confidence >= vision::SURE)
            return QString("r%1c%2 read %3 for %4, and sure of it").arg(i / 9 + 1).arg(i % 9 + 1).arg(read[i]).arg(truth[i]);
    return {};
}

// A screenshot's whole position from the .pm beside it: nine lines of nine
// entries, as a pencilmark grid without its frame.
Sheet position_in(const QString &pm)
{
    QFile file(pm);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const SheetGrids grids = read_pencilmark_grid(file.readAll().toStdString());
    Sheet sheet;
    sheet.board = grids.board;
    sheet.candidates = grids.candidates;
    return sheet;
}

QString numbers_of(const Sheet &sheet)
{
    QString text;
    for (int r = 0; r < SIZE; ++r)
        for (int c = 0; c < SIZE; ++c)
            text += sheet.board[r][c] ? QChar('0' + sheet.board[r][c]) : QChar('.');
    return text;
}

// A PNG whose header claims a picture of width x height, and no pixels:
// a picture that would take gigabytes once decoded.
QByteArray png_header(quint32 width, quint32 height)
{
    auto crc = [](const QByteArray &bytes) {
        quint32 c = 0xffffffffu;
        for (unsigned char b : bytes) {
            c ^= b;
            for (int k = 0; k < 8; ++k)
                c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
        }
        return c ^ 0xffffffffu;
    };
    auto be = [](quint32 v) {
        QByteArray bytes;
        for (int shift : {24, 16, 8, 0})
            bytes.append(char((v >> shift) & 0xff));
        return bytes;
    };
    QByteArray ihdr = "IHDR" + be(width) + be(height) + QByteArray("\x08\x02\x00\x00\x00", 5);
    // The header ends where the pixels would begin.
    const QByteArray idat = "IDAT";
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + be(13) + ihdr + be(crc(ihdr)) + be(0) + idat + be(crc(idat));
}

// A picture of an empty grid of n x n cells, as a puzzle of another size.
QImage grid_of(int n)
{
    QImage image(600, 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    for (int i = 0; i <= n; ++i) {
        p.setPen(QPen(Qt::black, i % int(std::sqrt(n)) == 0 ? 4 : 1));
        const int at = 20 + i * 560 / n;
        p.drawLine(20, at, 580, at);
        p.drawLine(at, 20, at, 580);
    }
    return image;
}

// A text chunk, before the file's end, whose length claims 2 GB: the
// decoder set that much aside, and took seconds, before it found the file
// short (found by fuzzing).
QByteArray with_long_text_chunk(QByteArray png)
{
    return png.insert(png.size() - 12, QByteArray::fromHex("7fff0000") + "tEXt" + "date:modify");
}

QByteArray png_of(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

const QString PUZZLE =
    "..3.2.6..9..3.5..1..18.64....81.29..7.......8..67.82....26.95..8..2.3..9..5.1.3..";

// PUZZLE's numbers, and in each empty cell the digits that can still go
// there as its marks: a solver's full sheet, from one mark to six a cell;
// and one cell of a single mark, one of all nine.
Sheet full_sheet()
{
    Sheet sheet;
    for (int i = 0; i < 81; ++i)
        if (PUZZLE[i] != '.')
            sheet.board[i / 9][i % 9] = PUZZLE[i].digitValue();
    for (int r = 0; r < SIZE; ++r)
        for (int c = 0; c < SIZE; ++c)
            if (!sheet.board[r][c])
                for (int n = 1; n <= SIZE; ++n)
                    if (!sheet.cannot_place(r, c, n))
                        sheet.candidates[r][c].insert(n);
    sheet.candidates[0][0] = {7};
    sheet.candidates[8][8] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    return sheet;
}

// The first cell of the reading that is not the truth's, in words (only
// among the cells the reader was sure of, if `sure_only`); empty when
// there is none.
QString position_difference(const vision::GridReading &reading, const Sheet &truth, bool sure_only = false)
{
    const SheetGrids read = position_of(reading);
    const auto cell_text = [](int r, int c, int number, const std::set<int> &marks) {
        Board one{};
        Candidates its_marks{};
        one[r][c] = number;
        its_marks[r][c] = marks;
        return sheet_text(one, its_marks);
    };
    for (int i = 0; i < 81; ++i) {
        const int r = i / 9, c = i % 9;
        const vision::CellReading &cell = reading.cells[std::size_t(i)];
        const bool sure = cell.confidence >= vision::SURE && cell.marks_confidence >= vision::SURE;
        if ((sure || !sure_only) && (read.board[r][c] != truth.board[r][c] || read.candidates[r][c] != truth.candidates[r][c]))
            return QString("r%1c%2 read as %3 for %4%5")
                .arg(r + 1).arg(c + 1)
                .arg(cell_text(r, c, read.board[r][c], read.candidates[r][c]),
                     cell_text(r, c, truth.board[r][c], truth.candidates[r][c]), sure ? ", and sure of it" : "");
    }
    return {};
}

// PUZZLE as another program or site might show it: cells of `cell` pixels,
// thin lines and thicker box lines, the digits in `font`.
QImage screenshot_of(const QFont &font, int cell, QColor ink, QColor paper)
{
    const int margin = cell / 2, side = 9 * cell;
    QImage image(side + 2 * margin, side + 2 * margin, QImage::Format_RGB32);
    image.fill(paper);
    QPainter p(&image);
    p.setPen(ink);
    p.setFont(font);
    for (int i = 0; i < 81; ++i)
        if (PUZZLE[i] != '.')
            p.drawText(QRect(margin + i % 9 * cell, margin + i / 9 * cell, cell, cell), Qt::AlignCenter, PUZZLE.mid(i, 1));
    for (int i = 0; i <= 9; ++i) {
        p.fillRect(margin + i * cell - (i % 3 ? 0 : 1), margin - 1, i % 3 ? 1 : 3, side + 3, ink);
        p.fillRect(margin - 1, margin + i * cell - (i % 3 ? 0 : 1), side + 3, i % 3 ? 1 : 3, ink);
    }
    return image;
}

// How a puzzle app or site draws its board.
struct ScreenLook {
    QColor page, cell, line, box_line, ink;
    int line_width = 1, box_width = 2;
    int cell_px = 44;
    double digit_size = 0.6;  // the digits' font size, a share of the cell
    double mark_size = 0;     // candidate marks 1, 5 and 9 in each empty cell at this size (0: none)
    bool full_marks = false;  // full_sheet()'s marks instead
    bool in_a_row = false;    // the marks written as one text at the cell's foot, not each at its place
    QColor mark_ink;          // invalid: the ink
    QColor mark_disc;         // the marks 5 on discs of this colour, as the digit picked (invalid: none)
    double mark_disc_radius = 1 / 7.0;  // a share of the cell
    QColor frame;             // a frame of this colour inside the second cell, as the one picked (invalid: none)
    double place_spacing = 1 / 3.0;  // the marks' places this far apart, a share of the cell
    bool corner_note = false;  // with the marks in a row, the least of them again as a note in the top left corner
    QColor row_highlight;     // the marks in a row on a highlight of this colour (invalid: none)
    QColor lone_mark_disc;    // each empty cell's mark 5 alone, on a large disc of this colour (invalid: none)
    QColor same_digit;   // the cells of the digit `same`, highlighted (invalid: none)
    QColor same_digit_ink;  // and its digits drawn in this colour (invalid: the ink)
    QChar same = '5';
    QColor cursor;       // an empty cell's fill, as a cursor (invalid: none)
    int cursor_cell = 1;  // which cell it fills
    bool beside = false; // a keypad of big digits and a line of text beside the board
    // Where the picture cuts the grid's outer line in half, as a phone's
    // screenshot that the grid fills: its sides (held upright), or its left
    // side and its foot (held sideways).
    enum class Cut { None, Sides, LeftAndFoot } cut = Cut::None;
    double corner_radius = 0;  // the board's corners rounded, a share of a cell (0: square)
    double cage_sums = 0;      // a killer puzzle's sum of two figures in each digit's top left corner, at this size
    QString family = "DejaVu Sans";  // the digits' font
    int tile_gap = 0;  // each cell a tile of its own, this much of the page between them, no lines (0: lines)
    int jpeg_quality = 0;  // saved as a JPEG of this quality (0: as drawn)
    // The marks 3 at their places broken across a row of the cell's colour
    // this share of the mark's size below their middle, their feet apart,
    // and the marks 7 as far above it, their bars apart, as a JPEG breaks
    // a light stroke (0: whole).
    double broken_marks = 0;
    // With the marks at their places, cell `unlike_cell`'s mark
    // `unlike_mark` drawn at its place as `unlike_digit` (-1: none).
    int unlike_cell = -1, unlike_mark = 0;
    QChar unlike_digit;
};

// A screenshot of an app's board, its digits in the look's font, drawn as the
// look says.
QImage app_screenshot(const ScreenLook &look)
{
    const int cell = look.cell_px, side = 9 * cell, left = 60, top = 80;
    QImage image(look.beside ? 1100 : side + 2 * left, side + 2 * top, QImage::Format_RGB32);
    image.fill(look.page);
    QPainter p(&image);
    if (!look.tile_gap)
        p.fillRect(left, top, side, side, look.cell);
    QFont font(look.family);
    font.setPixelSize(int(cell * look.digit_size));
    QFont mark_font = font;
    mark_font.setPixelSize(std::max(1, int(cell * look.mark_size)));
    for (int i = 0; i < 81; ++i) {
        const QRect at(left + i % 9 * cell, top + i / 9 * cell, cell, cell);
        const int half_gap = look.tile_gap / 2;
        const QRect tile = at.adjusted(half_gap, half_gap, half_gap - look.tile_gap, half_gap - look.tile_gap);
        if (look.tile_gap)
            p.fillRect(tile, look.cell);
        if (look.same_digit.isValid() && PUZZLE[i] == look.same)
            p.fillRect(look.tile_gap ? tile : at, look.same_digit);
        if (look.cursor.isValid() && i == look.cursor_cell)
            p.fillRect(look.tile_gap ? tile : at, look.cursor);
        if (look.frame.isValid() && i == 1) {
            const int width = cell / 7;
            p.fillRect(at, look.frame);
            p.fillRect(at.adjusted(width, width, -width, -width), look.cell);
        }
        const bool highlighted = look.same_digit.isValid() && PUZZLE[i] == look.same;
        p.setPen(highlighted && look.same_digit_ink.isValid() ? look.same_digit_ink : look.ink);
        p.setFont(font);
        if (PUZZLE[i] != '.') {
            p.drawText(at, Qt::AlignCenter, PUZZLE.mid(i, 1));
            if (look.cage_sums > 0) {
                QFont sum_font = font;
                sum_font.setPixelSize(int(cell * look.cage_sums));
                p.setFont(sum_font);
                p.drawText(at.adjusted(cell / 16, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, QString::number(11 + i % 29));
            }
        } else if (look.mark_size > 0) {
            p.setFont(mark_font);
            if (look.mark_ink.isValid())
                p.setPen(look.mark_ink);
            const std::set<int> marks =
                look.full_marks ? full_sheet().candidates[i / 9][i % 9] : std::set<int>{1, 5, 9};
            QString row;
            for (int d : marks)
                row += QString::number(d);
            if (look.lone_mark_disc.isValid()) {
                p.save();
                p.setRenderHint(QPainter::Antialiasing);
                p.setPen(Qt::NoPen);
                p.setBrush(look.lone_mark_disc);
                p.drawEllipse(QRectF(at).center(), cell * 0.22, cell * 0.22);
                p.restore();
                p.drawText(at, Qt::AlignCenter, "5");
            } else if (look.in_a_row && look.row_highlight.isValid()) {
                // Centred on a rounded highlight nearly of a digit's height.
                const QRect text = QFontMetrics(mark_font).boundingRect(row);
                const QRect behind(at.center().x() - text.width() / 2 - 4, at.center().y() - int(cell * 0.22),
                                   text.width() + 8, int(cell * 0.44));
                p.save();
                p.setRenderHint(QPainter::Antialiasing);
                p.setPen(Qt::NoPen);
                p.setBrush(look.row_highlight);
                p.drawRoundedRect(behind, 6, 6);
                p.restore();
                p.drawText(behind, Qt::AlignCenter, row);
            } else if (look.in_a_row) {
                const QRect text = at.adjusted(cell / 12, 0, 0, -cell / 12);
                const int five = int(row.indexOf('5'));
                if (look.mark_disc.isValid() && five >= 0) {
                    // Behind the 5, over the marks beside it.
                    const QFontMetricsF metrics(mark_font);
                    const QPointF centre(text.left() + metrics.horizontalAdvance(row.left(five))
                                             + metrics.horizontalAdvance(QStringLiteral("5")) / 2,
                                         text.bottom() + 1 - metrics.descent() - metrics.ascent() / 2.6);
                    p.save();
                    p.setRenderHint(QPainter::Antialiasing);
                    p.setPen(Qt::NoPen);
                    p.setBrush(look.mark_disc);
                    p.drawEllipse(centre, cell * look.mark_disc_radius, cell * look.mark_disc_radius);
                    p.restore();
                }
                p.drawText(text, Qt::AlignLeft | Qt::AlignBottom, row);
                if (look.corner_note)
                    p.drawText(at.adjusted(cell / 12, cell / 24, 0, 0), Qt::AlignLeft | Qt::AlignTop, row.left(1));
            } else {  // each mark at its place of a 3 x 3 layout, 1 top left
                for (int d : marks) {
                    const double step = cell * look.place_spacing;
                    const QRectF place(at.center().x() + ((d - 1) % 3 - 1) * step - cell / 6.0,
                                       at.center().y() + ((d - 1) / 3 - 1) * step - cell / 6.0, cell / 3.0,
                                       cell / 3.0);
                    if (d == 5 && look.mark_disc.isValid()) {
                        p.save();
                        p.setRenderHint(QPainter::Antialiasing);
                        p.setPen(Qt::NoPen);
                        p.setBrush(look.mark_disc);
                        p.drawEllipse(QRectF(place).center(), cell * look.mark_disc_radius,
                                      cell * look.mark_disc_radius);
                        p.restore();
                    }
                    p.drawText(place, Qt::AlignCenter,
                               i == look.unlike_cell && d == look.unlike_mark ? QString(look.unlike_digit) : QString::number(d));
                    if (look.broken_marks > 0 && (d == 3 || d == 7))
                        p.fillRect(QRectF(place.left(),
                                          place.center().y() + (d == 3 ? 1 : -1) * look.broken_marks * mark_font.pixelSize(),
                                          place.width(), 1),
                                   look.cell);
                }
            }
        }
    }
    for (int i = 0; i <= 9 && !look.tile_gap; ++i) {
        const bool box = i % 3 == 0;
        const int w = box ? look.box_width : look.line_width;
        const QColor colour = box ? look.box_line : look.line;
        p.fillRect(left + i * cell - w / 2, top - look.box_width / 2, w, side + look.box_width, colour);
        p.fillRect(left - look.box_width / 2, top + i * cell - w / 2, side + look.box_width, w, colour);
    }
    if (look.corner_radius > 0) {
        // The page's colour outside the rounded corners, and the board's
        // outer line round them.
        const QRectF board(left, top, side, side);
        const double r = cell * look.corner_radius;
        QPainterPath beyond, inside;
        beyond.addRect(board.adjusted(-look.box_width, -look.box_width, look.box_width, look.box_width));
        inside.addRoundedRect(board, r, r);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(beyond.subtracted(inside), look.page);
        p.setPen(QPen(look.box_line, look.box_width));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(board, r, r);
        p.setRenderHint(QPainter::Antialiasing, false);
    }
    if (look.beside) {
        // A keypad of 3 x 3 big digits, and a timer with numbers.
        const int key = 90, kx = left + side + 80, ky = top + 60;
        font.setPixelSize(50);
        p.setFont(font);
        p.setPen(look.box_line);
        for (int k = 0; k < 9; ++k) {
            const QRect at(kx + k % 3 * key, ky + k / 3 * key, key - 6, key - 6);
            p.drawRect(at);
            p.drawText(at, Qt::AlignCenter, QString::number(k + 1));
        }
        font.setPixelSize(24);
        p.setFont(font);
        p.drawText(QPoint(left, top - 30), "Level 3   12:45   Mistakes 0/3");
    }
    p.end();
    if (look.cut == ScreenLook::Cut::Sides)
        return image.copy(left, 0, side, image.height());
    if (look.cut == ScreenLook::Cut::LeftAndFoot)
        return image.copy(left, 0, image.width() - left, top + side);
    return image;
}

}  // namespace

Q_DECLARE_METATYPE(ScreenLook)

class TestPhotoReader : public QObject {
    Q_OBJECT
private slots:
    // In this process the reader is the one linked in; the program itself
    // loads it as its module (the command line's tests below).
    void initTestCase() { use_linked_reader(&vision::read_grid); }
    void a_photo_reads_as_its_true_numbers_data();
    void a_photo_reads_as_its_true_numbers();
    void a_reading_from_a_wrong_lattice_is_read_again_or_refused_data();
    void a_reading_from_a_wrong_lattice_is_read_again_or_refused();
    void a_shared_picture_is_read_without_a_sure_wrong_cell_data();
    void a_shared_picture_is_read_without_a_sure_wrong_cell();
    void a_shared_screenshots_marks_read_with_few_doubts_data();
    void a_shared_screenshots_marks_read_with_few_doubts();
    void a_photo_written_on_in_pen_reads_data();
    void a_photo_written_on_in_pen_reads();
    void a_photo_filled_in_by_hand_reads_data();
    void a_photo_filled_in_by_hand_reads();
    void handwriting_of_other_hands_reads_exactly_data();
    void handwriting_of_other_hands_reads_exactly();
    void a_puzzle_begun_in_pen_reads();
    void a_digits_national_form_reads_data();
    void a_digits_national_form_reads();
    void a_cells_small_ink_is_a_digit_or_none_data();
    void a_cells_small_ink_is_a_digit_or_none();
    void a_photo_in_a_shadow_reads_data();
    void a_photo_in_a_shadow_reads();
    void a_puzzle_beside_another_square_reads_data();
    void a_puzzle_beside_another_square_reads();
    void a_digit_worn_into_pieces_is_doubtful_data();
    void a_digit_worn_into_pieces_is_doubtful();
    void a_faded_print_reads_data();
    void a_faded_print_reads();
    void a_dark_photo_reads_as_the_light_one_data();
    void a_dark_photo_reads_as_the_light_one();
    void the_boards_own_picture_reads_back_data();
    void the_boards_own_picture_reads_back();
    void the_boards_own_position_reads_back_data();
    void the_boards_own_position_reads_back();
    void a_thumbnails_marks_are_left_to_the_user_data();
    void a_thumbnails_marks_are_left_to_the_user();
    void ink_almost_a_digits_height_is_no_mark();
    void a_large_phone_photo_reads_data();
    void a_large_phone_photo_reads();
    void a_large_picture_decodes_as_qt_decodes_it_data();
    void a_large_picture_decodes_as_qt_decodes_it();
    void a_pictures_grey_at_half_its_side_data();
    void a_pictures_grey_at_half_its_side();
    void a_whole_desktops_screenshot_reads_data();
    void a_whole_desktops_screenshot_reads();
    void a_thumbnail_reads_data();
    void a_thumbnail_reads();
    void a_screenshot_in_another_font_reads_back_data();
    void a_screenshot_in_another_font_reads_back();
    void a_screen_drawn_board_reads_data();
    void a_screen_drawn_board_reads();
    void a_screens_grid_is_found_to_its_lines_data();
    void a_screens_grid_is_found_to_its_lines();
    void a_screens_marks_read_data();
    void a_screens_marks_read();
    void a_mark_unlike_its_places_digit_is_doubtful_data();
    void a_mark_unlike_its_places_digit_is_doubtful();
    void the_evened_light_keeps_a_bold_stroke_dark_data();
    void the_evened_light_keeps_a_bold_stroke_dark();
    void a_picture_without_a_puzzle_is_refused_data();
    void a_picture_without_a_puzzle_is_refused();
    void a_chunk_past_the_files_end_is_found_data();
    void a_chunk_past_the_files_end_is_found();
    void a_pictures_kind_is_named_from_its_first_bytes_data();
    void a_pictures_kind_is_named_from_its_first_bytes();
    void a_picture_in_a_plugins_format_data();
    void a_picture_in_a_plugins_format();
    void an_outline_too_small_to_read_is_not_tried_data();
    void an_outline_too_small_to_read_is_not_tried();
    void a_digit_joined_from_a_broken_stroke_is_doubtful_data();
    void a_digit_joined_from_a_broken_stroke_is_doubtful();
    void a_repeated_number_is_doubted_where_it_is_least_sure_data();
    void a_repeated_number_is_doubted_where_it_is_least_sure();
    void text_beside_an_image_is_pasted_when_it_is_a_puzzle_data();
    void text_beside_an_image_is_pasted_when_it_is_a_puzzle();
    void a_reading_is_one_step_on_the_board();
    void a_refused_picture_changes_nothing();
    void the_command_line_prints_the_reading();
    void the_command_line_writes_each_cells_features();
    void a_screenshots_marks_go_on_the_board();

private:
    // Saves `image` as a JPEG named `name`, reads it back as the program
    // does, and checks that it reads as the numbers of the photo at `path`
    // (its .dat), with no wrong cell left unnamed.
    void reads_as_its_photo(const QImage &image, const QString &name, const QString &path, int named_wrong = 0);
    QImage exported_board(AppFixture &f, double scale);
    PictureReading read_as(const QImage &image, const QByteArray &format);
    QTemporaryDir dir_;
};

// The board's PNG export as the fixture's window shows it, at `scale` of
// its size; a null image when it could not be exported.
QImage TestPhotoReader::exported_board(AppFixture &f, double scale)
{
    const QString path = dir_.filePath("board.png");
    if (!f.app.export_to(path, ExportFormat::Png))
        return {};
    const QImage image(path);
    if (scale == 1.0 || image.isNull())
        return image;
    return image.scaled(image.size() * scale, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// The picture read as it is, or (a `format` given) from a file it is saved
// to in that format, at quality 80.
PictureReading TestPhotoReader::read_as(const QImage &image, const QByteArray &format)
{
    if (format.isEmpty())
        return read_picture_image(image);
    const QString file = dir_.filePath("picture." + format);
    if (!image.save(file, format.constData(), 80)) {
        PictureReading r;
        r.why_not = "Qt cannot write " + format + " here";
        return r;
    }
    return read_picture_file(file);
}

void TestPhotoReader::a_photo_reads_as_its_true_numbers_data()
{
    QTest::addColumn<QString>("photo");
    // Newspaper photos, and screenshots of apps.
    const QStringList photos = QDir(PHOTOS).entryList({"*.jpg", "*.png"}, QDir::Files, QDir::Name);
    QVERIFY(!photos.isEmpty());
    for (const QString &photo : photos)
        QTest::newRow(qPrintable(photo)) << QDir(PHOTOS).filePath(photo);
}

// Every cell right; or, where one is not, the reader said it was unsure.
// Where a screenshot shows marks, its whole position is read; where a
// picture shows none, no mark is read but in doubt.
void TestPhotoReader::a_photo_reads_as_its_true_numbers()
{
    QFETCH(QString, photo);
    const QString stem = photo.left(photo.lastIndexOf('.'));
    const QString truth = truth_of(stem + ".dat");
    QCOMPARE(truth.size(), 81);
    const PictureReading picture = read_picture_file(photo);
    QVERIFY2(picture.read, qPrintable(picture.why_not));
    const QString read = QString::fromStdString(vision::reading_text(picture.reading));
    const QString untold = wrong_and_sure(picture.reading, truth);
    QVERIFY2(untold.isEmpty(), qPrintable(untold));
    QCOMPARE(read, truth);
    if (QFile::exists(stem + ".pm")) {
        const QString wrong = position_difference(picture.reading, position_in(stem + ".pm"));
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    } else {
        // A picture that shows no marks gets none the reader is sure of
        // (the remnants of lines met at a cell's corner were read as a 7).
        Sheet numbers;
        for (int i = 0; i < 81; ++i)
            numbers.board[i / 9][i % 9] = truth[i] == '.' ? 0 : truth[i].digitValue();
        const QString untold_mark = position_difference(picture.reading, numbers, true);
        QVERIFY2(untold_mark.isEmpty(), qPrintable(untold_mark));
    }
}

// A lattice taken where the puzzle's is not (as a search for the grid may
// take one): the reading's numbers repeat far more than a player's wrong
// entries make them, and the reader reads the picture again from the
// lattices beside it and its others, or refuses. The light look's grid is
// at (60, 80), its cells 44 pixels.
void TestPhotoReader::a_reading_from_a_wrong_lattice_is_read_again_or_refused_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QRectF>("lattice");
    QTest::addColumn<QString>("right");  // what a reading must be, or empty: refused
    const QColor white(255, 255, 255);
    const ScreenLook light{.page = white, .cell = white, .line = QColor(200, 200, 200), .box_line = QColor(60, 60, 60),
                           .ink = QColor(30, 30, 30)};
    const QImage board = app_screenshot(light);
    const double cell = light.cell_px, side = 9 * cell;
    const QRectF grid(60, 80, side, side);
    QTest::newRow("shifted by a third of a cell") << board << grid.translated(cell / 3, cell / 3) << PUZZLE;
    QTest::newRow("a box too small") << board << QRectF(60, 80, 6 * cell, 6 * cell) << PUZZLE;
    ScreenLook with_keypad = light;
    with_keypad.beside = true;
    // Its keypad of 3 x 3 keys of 90 pixels, 80 pixels right of the grid.
    QTest::newRow("a keypad of big digits") << app_screenshot(with_keypad) << QRectF(60 + side + 80, 140, 270, 270)
                                            << PUZZLE;
    // Beside the grid, another whose first three columns are the middle
    // three of the first's again.
    QImage two(board.width() + int(side) + 60, board.height(), QImage::Format_RGB32);
    two.fill(white);
    {
        QPainter p(&two);
        p.drawImage(0, 0, board);
        const int x = board.width();
        p.drawImage(x, 78, board.copy(60 + int(3 * cell), 78, int(3 * cell), int(side) + 4));
        p.drawImage(x + int(3 * cell), 78, board.copy(60 + int(3 * cell), 78, int(6 * cell) + 2, int(side) + 4));
    }
    QTest::newRow("a second grid beside the first") << two << QRectF(board.width(), 80, side, side) << PUZZLE;
    // The third column's numbers in the first two too: six rows of nine
    // repeat a number twice, and no lattice reads a puzzle.
    QImage repeating = board.copy();
    {
        QPainter p(&repeating);
        const QImage third = board.copy(60 + int(2 * cell) + 3, 80, int(cell) - 6, int(side));
        p.drawImage(60 + 3, 80, third);
        p.drawImage(60 + int(cell) + 3, 80, third);
    }
    QTest::newRow("numbers repeating in most rows") << repeating << grid << QString();
}

void TestPhotoReader::a_reading_from_a_wrong_lattice_is_read_again_or_refused()
{
    QFETCH(QImage, picture);
    QFETCH(QRectF, lattice);
    QFETCH(QString, right);
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const vision::Corners corners{cv::Point2f(float(lattice.left()), float(lattice.top())),
                                  cv::Point2f(float(lattice.right()), float(lattice.top())),
                                  cv::Point2f(float(lattice.right()), float(lattice.bottom())),
                                  cv::Point2f(float(lattice.left()), float(lattice.bottom()))};
    try {
        const vision::GridReading reading = vision::read_grid_from(view_of_image(rgb), &corners);
        QVERIFY2(!right.isEmpty(), qPrintable("read as " + QString::fromStdString(vision::reading_text(reading))));
        QCOMPARE(QString::fromStdString(vision::reading_text(reading)), right);
    } catch (const vision::NoGridFound &e) {
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("盤は見つかりましたが、数字を読み取れません"));
    }
}

// Shared pictures that allow it (tests/photos/shared/README.md names their
// sources): each read with every wrong cell named doubtful. The newspaper
// photo filled in by hand was read with three wrong cells it was sure of,
// whose numbers repeat in their rows, columns or boxes.
void TestPhotoReader::a_shared_picture_is_read_without_a_sure_wrong_cell_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<int>("most_wrong");  // cells read wrong at most, each named doubtful
    for (const char *name : {"image1_filled_in.jpg", "real25_black_app_dark.png", "rend06_page_two_grids.png",
                             "rend19_app_with_keypad.png"})
        QTest::newRow(name) << QDir(PHOTOS).filePath(QStringLiteral("shared/") + name)
                            << (QString(name).contains("filled_in") ? 12 : 0);
}

void TestPhotoReader::a_shared_picture_is_read_without_a_sure_wrong_cell()
{
    QFETCH(QString, picture);
    QFETCH(int, most_wrong);
    const QString truth = truth_of(picture.left(picture.lastIndexOf('.')) + ".dat");
    QCOMPARE(truth.size(), 81);
    const PictureReading read = read_picture_file(picture);
    QVERIFY2(read.read, qPrintable(read.why_not));
    const QString text = QString::fromStdString(vision::reading_text(read.reading));
    QStringList wrong, sure;
    for (int i = 0; i < 81; ++i)
        if (text[i] != truth[i]) {
            const QString cell = QString("r%1c%2 %3 for %4").arg(i / 9 + 1).arg(i % 9 + 1).arg(text[i]).arg(truth[i]);
            wrong << cell;
            if (read.reading.cells[std::size_t(i)].confidence >= vision::SURE)
                sure << cell;
        }
    QVERIFY2(sure.isEmpty(), qPrintable("sure of " + sure.join("; ")));
    QVERIFY2(wrong.size() <= most_wrong, qPrintable(wrong.join("; ")));
}

void TestPhotoReader::a_shared_screenshots_marks_read_with_few_doubts_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<int>("most_doubtful");  // cells named doubtful at most
    QTest::addColumn<bool>("whole");         // or only every wrong cell named
    // A JPEG's marks nearly as tall as its digits, which leave the numbers'
    // reader in doubt about their cells until they are read as marks (one
    // mark 1 the network read as a 7 stayed doubtful: it looks like the
    // picture's other 1s).
    QTest::newRow("a dark JPEG's tall marks")
        << QDir(PHOTOS).filePath("shared/06_opensudoku_dark_landscape_candidates.jpg") << 0 << true;
    // Tiny marks whose 1s, their flags long, the network reads as 7s: 13
    // cells were named, though each 1 looks like the picture's other 1s
    // far more than like its 7s.
    QTest::newRow("tiny marks, their 1s like 7s")
        << QDir(PHOTOS).filePath("17_privacyfriendly_landscape_tiny_marks.png") << 0 << true;
    // A killer sudoku: the cages' dashed lines inside the cells, small
    // dashes in a JPEG, left 14 empty cells named. Left named: the 5 and 6
    // on a disc in two cells, and three 1s whose cage sums touch them.
    QTest::newRow("a killer sudoku's dashed cages")
        << QDir(PHOTOS).filePath("shared/15_libresudoku_killer_pink.jpg") << 5 << false;
}

// A screenshot's position, its numbers and marks (the .pm beside it: a
// cell's marks joined, a lone mark in braces), read whole (or, where the
// row says so, each wrong cell named), with few cells named doubtful.
void TestPhotoReader::a_shared_screenshots_marks_read_with_few_doubts()
{
    QFETCH(QString, picture);
    QFETCH(int, most_doubtful);
    QFETCH(bool, whole);
    const QString base = picture.left(picture.lastIndexOf('.'));
    const QString numbers = truth_of(base + ".dat");
    QCOMPARE(numbers.size(), 81);
    QFile pm(base + ".pm");
    QVERIFY(pm.open(QIODevice::ReadOnly));
    const QStringList entries = QString::fromUtf8(pm.readAll()).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    QCOMPARE(entries.size(), 81);
    Sheet truth;
    for (int i = 0; i < 81; ++i) {
        if (numbers[i] != '.')
            truth.board[i / 9][i % 9] = numbers[i].digitValue();
        else if (entries[i] != ".")
            for (const QChar mark : entries[i])
                if (mark.isDigit())
                    truth.candidates[i / 9][i % 9].insert(mark.digitValue());
    }
    const PictureReading read = read_picture_file(picture);
    QVERIFY2(read.read, qPrintable(read.why_not));
    const QString wrong = position_difference(read.reading, truth, !whole);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    const QString doubtful = doubtful_places(read.reading);
    QVERIFY2(doubtful.isEmpty() || doubtful.count(u'、') + 1 <= most_doubtful, qPrintable(doubtful));
}

// A newspaper's puzzle filled in by hand, in pen, photographed: the grid
// is found though heavy strokes touch its faint lines, and the written
// digits read as numbers beside the printed ones, in handwriting the
// digit network never learnt (it learns from other fonts' hands). Nine
// written digits in ten right at the least, and no more than one cell
// wrong that is not named (a hand's 7 may be another's 1).
void TestPhotoReader::a_photo_written_on_in_pen_reads_data()
{
    QTest::addColumn<QString>("photo");
    QTest::addColumn<QString>("hand");
    QTest::addColumn<QColor>("ink");
    const QStringList photos = QDir(PHOTOS).entryList({"image*.jpg"}, QDir::Files, QDir::Name);
    QVERIFY(!photos.isEmpty());
    const QColor blue(25, 45, 150), black(35, 35, 40);
    for (const QString &photo : photos)
        for (const QString &hand : {QStringLiteral("Humor Sans"), QStringLiteral("Rufscript")})
            QTest::newRow(qPrintable(photo + ", " + hand)) << QDir(PHOTOS).filePath(photo) << hand
                                                             << (hand.startsWith('H') ? blue : black);
}

void TestPhotoReader::a_photo_written_on_in_pen_reads()
{
    QFETCH(QString, photo);
    QFETCH(QString, hand);
    QFETCH(QColor, ink);
    QVERIFY2(QFontInfo(QFont(hand)).family() == hand, qPrintable(hand + " is not installed (scripts/setup --tests)"));
    const QString printed_truth = truth_of(photo.left(photo.lastIndexOf('.')) + ".dat");
    std::array<int, 81> numbers{};
    for (int i = 0; i < 81; ++i)
        numbers[std::size_t(i)] = printed_truth[i] == '.' ? 0 : printed_truth[i].digitValue();
    const PictureReading printed = read_picture_file(photo);
    QVERIFY2(printed.read, qPrintable(printed.why_not));
    const QImage written = solved_in_pen(printed.picture, printed.reading.corners, numbers, hand, ink, 7);
    QVERIFY(!written.isNull());
    QString truth;
    int by_hand = 0;
    for (int i = 0; i < 81; ++i) {
        truth += numbers[std::size_t(i)] ? QChar('0' + numbers[std::size_t(i)]) : QChar('.');
        by_hand += truth[i] != printed_truth[i];
    }
    const QString file = dir_.filePath("written.jpg");
    QVERIFY(written.save(file, "jpeg", 85));
    const PictureReading pen = read_picture_file(file);
    QVERIFY2(pen.read, qPrintable(pen.why_not));
    const QString read = QString::fromStdString(vision::reading_text(pen.reading));
    QStringList wrong;
    int unnamed = 0;
    for (int i = 0; i < 81; ++i)
        if (read[i] != truth[i]) {
            const bool sure = pen.reading.cells[std::size_t(i)].confidence >= vision::SURE;
            unnamed += sure;
            wrong << QString("r%1c%2 %3 for %4%5").arg(i / 9 + 1).arg(i % 9 + 1).arg(read[i]).arg(truth[i])
                         .arg(sure ? ", unnamed" : "");
        }
    QVERIFY(by_hand >= 20);
    QVERIFY2(wrong.size() <= by_hand / 10 && unnamed <= 1, qPrintable(wrong.join("; ")));
}

// The cells read wrong, in words ("r1c2 7 for 1, unnamed"), and how many
// of them the reader did not name doubtful.
static QStringList wrong_cells(const vision::GridReading &reading, const QString &truth, int &unnamed)
{
    const QString read = QString::fromStdString(vision::reading_text(reading));
    QStringList wrong;
    unnamed = 0;
    for (int i = 0; i < 81; ++i)
        if (read[i] != truth[i]) {
            const bool sure = reading.cells[std::size_t(i)].confidence >= vision::SURE;
            unnamed += sure;
            wrong << QString("r%1c%2 %3 for %4%5").arg(i / 9 + 1).arg(i % 9 + 1).arg(read[i]).arg(truth[i])
                         .arg(sure ? ", unnamed" : "");
        }
    return wrong;
}

void TestPhotoReader::a_photo_filled_in_by_hand_reads_data()
{
    QTest::addColumn<QString>("photo");
    const QStringList photos = QDir(PHOTOS + "/pen").entryList({"image*.jpg"}, QDir::Files, QDir::Name);
    QVERIFY(!photos.isEmpty());
    for (const QString &photo : photos)
        QTest::newRow(qPrintable(photo)) << photo;
}

// A newspaper's photo with every empty cell filled in by people's hands
// (pen/, the printed photo of the same name beside it says which cells
// were empty), read from its file: the written digits read as numbers
// beside the printed ones; a cell read wrong is named doubtful, three of
// the 81 at the most (a digit written small or flat is left to the user).
void TestPhotoReader::a_photo_filled_in_by_hand_reads()
{
    QFETCH(QString, photo);
    const QString stem = photo.left(photo.lastIndexOf('.'));
    const QString truth = truth_of(PHOTOS + "/pen/" + stem + ".dat"), printed = truth_of(PHOTOS + "/" + stem + ".dat");
    QCOMPARE(truth.size(), 81);
    QCOMPARE(printed.size(), 81);
    QVERIFY(!truth.contains('.'));
    const PictureReading picture = read_picture_file(PHOTOS + "/pen/" + photo);
    QVERIFY2(picture.read, qPrintable(picture.why_not));
    int unnamed = 0;
    const QStringList wrong = wrong_cells(picture.reading, truth, unnamed);
    QVERIFY2(wrong.size() <= 3 && unnamed == 0, qPrintable(wrong.join("; ")));
    QVERIFY(printed.count('.') >= 40);
}

void TestPhotoReader::handwriting_of_other_hands_reads_exactly_data()
{
    QTest::addColumn<QString>("photo");
    // A written 3 once read as a 7 (r9c4), and a right 4 named doubtful.
    QTest::newRow("a 3 read as a 7") << "image134.jpg";
    // A written 9 once read as a 4 (r2c9).
    QTest::newRow("a 9 read as a 4") << "image156.jpg";
}

// A photo filled in by people's hands (pen/) whose handwriting the reader
// once misread: it reads with every cell right, and sure of each.
void TestPhotoReader::handwriting_of_other_hands_reads_exactly()
{
    QFETCH(QString, photo);
    const QString stem = photo.left(photo.lastIndexOf('.'));
    const QString truth = truth_of(PHOTOS + "/pen/" + stem + ".dat");
    QCOMPARE(truth.size(), 81);
    const PictureReading picture = read_picture_file(PHOTOS + "/pen/" + photo);
    QVERIFY2(picture.read, qPrintable(picture.why_not));
    int unnamed = 0;
    const QStringList wrong = wrong_cells(picture.reading, truth, unnamed);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("; ")));
    QCOMPARE(doubtful_places(picture.reading), QString());
}

// A printed puzzle begun in pen: some of its empty cells written in by
// hand (taken from the same photo filled in by people's hands), the rest
// still empty. Each cell reads as what it is: printed, written or empty.
void TestPhotoReader::a_puzzle_begun_in_pen_reads()
{
    const QString stem = "image150";
    const QString printed_truth = truth_of(PHOTOS + "/" + stem + ".dat"), pen_truth = truth_of(PHOTOS + "/pen/" + stem + ".dat");
    QCOMPARE(printed_truth.size(), 81);
    QCOMPARE(pen_truth.size(), 81);
    const PictureReading printed = read_picture_file(PHOTOS + "/" + stem + ".jpg");
    QVERIFY2(printed.read, qPrintable(printed.why_not));
    QImage page = QImage(PHOTOS + "/" + stem + ".jpg").convertToFormat(QImage::Format_RGB32);
    const QImage pen = QImage(PHOTOS + "/pen/" + stem + ".jpg").convertToFormat(QImage::Format_RGB32);
    QCOMPARE(pen.size(), page.size());
    // Every other empty cell, in reading order, as the pen wrote it.
    QPolygonF in_photo;
    for (const vision::PicturePoint &p : printed.reading.corners)
        in_photo << QPointF(p.x, p.y);
    QTransform to_photo;
    QVERIFY(QTransform::quadToQuad(QPolygonF({QPointF(0, 0), QPointF(9, 0), QPointF(9, 9), QPointF(0, 9)}), in_photo, to_photo));
    QString truth = printed_truth;
    int written = 0;
    {
        QPainter painter(&page);
        for (int i = 0, blank = 0; i < 81; ++i) {
            if (printed_truth[i] != '.' || blank++ % 2)
                continue;
            QPainterPath cell;
            cell.addPolygon(to_photo.map(QPolygonF(QRectF(i % 9, i / 9, 1, 1))));
            painter.setClipPath(cell);
            painter.drawImage(0, 0, pen);
            truth[i] = pen_truth[i];
            ++written;
        }
    }
    const int empty = int(truth.count(QChar('.')));
    QVERIFY(written >= 20 && empty >= 20);
    const QString file = dir_.filePath("begun.jpg");
    QVERIFY(page.save(file, "jpeg", 90));
    const PictureReading begun = read_picture_file(file);
    QVERIFY2(begun.read, qPrintable(begun.why_not));
    int unnamed = 0;
    const QStringList wrong = wrong_cells(begun.reading, truth, unnamed);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("; ")));
}

void TestPhotoReader::a_digits_national_form_reads_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QColor>("ink");
    const std::vector<PenForm> &forms = national_forms();
    const QColor inks[] = {QColor(25, 45, 150), QColor(35, 35, 40), QColor(185, 30, 35)};
    for (std::size_t f = 0; f < forms.size(); ++f)
        QTest::newRow(forms[f].name) << int(f) << inks[f % 3];
}

// A digit in the form some countries write it (a 7 with a bar through it,
// a 1 with a flag and a foot, an open 4, a 9 with a straight tail), in pen
// in a printed photo's empty cells where the puzzle has that digit: each
// reads as its digit, or is named doubtful, one at the most.
void TestPhotoReader::a_digits_national_form_reads()
{
    QFETCH(int, form);
    QFETCH(QColor, ink);
    const QString photo = PHOTOS + "/image1000.jpg";
    const QString printed_truth = truth_of(PHOTOS + "/image1000.dat");
    std::array<int, 81> numbers{};
    for (int i = 0; i < 81; ++i)
        numbers[std::size_t(i)] = printed_truth[i] == '.' ? 0 : printed_truth[i].digitValue();
    std::array<int, 81> solution = numbers;
    QVERIFY(solve(solution));
    const PictureReading printed = read_picture_file(photo);
    QVERIFY2(printed.read, qPrintable(printed.why_not));
    const QImage written = written_forms_in_pen(printed.picture, printed.reading.corners, numbers, {form}, ink,
                                                quint32(11 + form), 1, &solution);
    QVERIFY(!written.isNull());
    QString truth;
    int by_hand = 0;
    for (int i = 0; i < 81; ++i) {
        truth += numbers[std::size_t(i)] ? QChar('0' + numbers[std::size_t(i)]) : QChar('.');
        by_hand += truth[i] != printed_truth[i];
    }
    QVERIFY(by_hand >= 4);
    const QString file = dir_.filePath("forms.jpg");
    QVERIFY(written.save(file, "jpeg", 85));
    const PictureReading pen = read_picture_file(file);
    QVERIFY2(pen.read, qPrintable(pen.why_not));
    int unnamed = 0;
    const QStringList wrong = wrong_cells(pen.reading, truth, unnamed);
    QVERIFY2(wrong.size() <= 1 && unnamed == 0, qPrintable(wrong.join("; ")));
}

void TestPhotoReader::a_cells_small_ink_is_a_digit_or_none_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("digit");
    QTest::newRow("a blot of ink") << "blot" << false;
    QTest::newRow("a corner of a line's remains") << "corner" << false;
    QTest::newRow("a digit written small") << "small" << true;
    QTest::newRow("a digit written flat") << "flat" << true;
}

// Ink in a printed photo's empty cells, in pen, too small or flat to be a
// digit by its size alone: a blot or the remains of a line read as an
// empty cell, and the reader is sure of it; a digit written small (a
// quarter of the cell high) or flat (wider than tall) reads as its digit.
// The rest of the puzzle reads as printed.
void TestPhotoReader::a_cells_small_ink_is_a_digit_or_none()
{
    QFETCH(QString, what);
    QFETCH(bool, digit);
    const QString hand = "Humor Sans";
    QVERIFY2(QFontInfo(QFont(hand)).family() == hand, qPrintable(hand + " is not installed (scripts/setup --tests)"));
    const QString stem = "image150";
    const QString printed_truth = truth_of(PHOTOS + "/" + stem + ".dat");
    std::array<int, 81> solution{};
    for (int i = 0; i < 81; ++i)
        solution[std::size_t(i)] = printed_truth[i] == '.' ? 0 : printed_truth[i].digitValue();
    QVERIFY(solve(solution));
    const PictureReading printed = read_picture_file(PHOTOS + "/" + stem + ".jpg");
    QVERIFY2(printed.read, qPrintable(printed.why_not));
    QPolygonF in_photo;
    for (const vision::PicturePoint &p : printed.reading.corners)
        in_photo << QPointF(p.x, p.y);
    QTransform to_photo;
    QVERIFY(QTransform::quadToQuad(QPolygonF({QPointF(0, 0), QPointF(9, 0), QPointF(9, 9), QPointF(0, 9)}), in_photo, to_photo));
    QImage page = printed.picture.convertToFormat(QImage::Format_RGB32);
    QString truth = printed_truth;
    std::vector<int> drawn;
    {
        QPainter painter(&page);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
        const QColor ink(25, 45, 150);
        QFont font(hand);
        font.setPixelSize(100);
        painter.setFont(font);
        // Every fifth empty cell, in reading order, six of them: each cell
        // in units of cells, its middle at 0.
        for (int i = 0, blank = 0; i < 81 && drawn.size() < 6; ++i) {
            if (printed_truth[i] != '.' || blank++ % 5)
                continue;
            drawn.push_back(i);
            const QTransform in_cell = QTransform::fromTranslate(i % 9 + 0.5, i / 9 + 0.5) * to_photo;
            if (what == "blot") {
                painter.setTransform(in_cell);
                painter.setPen(Qt::NoPen);
                painter.setBrush(ink);
                painter.drawEllipse(QPointF(0.02, -0.03), 0.15, 0.13);
            } else if (what == "corner") {
                painter.setTransform(in_cell);
                painter.setPen(QPen(ink, 0.04, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
                painter.setBrush(Qt::NoBrush);
                painter.drawPolyline(QPolygonF({QPointF(-0.33, -0.05), QPointF(-0.33, -0.33), QPointF(-0.05, -0.33)}));
            } else {
                // A digit's ink is some 0.7 of the font's 100 pixels high:
                // a quarter of the cell, or 0.3 of it and half as wide again.
                const bool flat = what == "flat";
                const double high = (flat ? 0.3 : 0.25) / 70;
                painter.setTransform(QTransform::fromScale(high * (flat ? 1.8 : 1), high)
                                     * QTransform::fromTranslate(-0.1, -0.08) * in_cell);
                painter.setPen(ink);
                painter.drawText(QRectF(-80, -80, 160, 160), Qt::AlignCenter,
                                 QString::number(solution[std::size_t(i)]));
                truth[i] = QChar('0' + solution[std::size_t(i)]);
            }
        }
    }
    QCOMPARE(int(drawn.size()), 6);
    const QString file = dir_.filePath("small.jpg");
    QVERIFY(page.save(file, "jpeg", 90));
    const PictureReading read = read_picture_file(file);
    QVERIFY2(read.read, qPrintable(read.why_not));
    // A written digit reads as its digit; of the cells with ink that is no
    // digit, one at the most is named doubtful (read as a digit or not),
    // the rest read as empty, and the reader is sure of them.
    QStringList wrong, doubtful;
    const QString numbers = QString::fromStdString(vision::reading_text(read.reading));
    for (int i = 0; i < 81; ++i) {
        const vision::CellReading &cell = read.reading.cells[std::size_t(i)];
        const bool inked = std::find(drawn.begin(), drawn.end(), i) != drawn.end();
        const QString where = QString("r%1c%2 %3 for %4").arg(i / 9 + 1).arg(i % 9 + 1).arg(numbers[i]).arg(truth[i]);
        if (inked && !digit && cell.confidence < vision::SURE)
            doubtful << where;
        else if (numbers[i] != truth[i] || (inked && !digit && cell.digit))
            wrong << where;
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("; ")));
    QVERIFY2(doubtful.size() <= 1, qPrintable(doubtful.join("; ") + " named doubtful"));
}

void TestPhotoReader::a_photo_in_a_shadow_reads_data()
{
    QTest::addColumn<QString>("photo");
    QTest::addColumn<bool>("sharp");
    QTest::newRow("a hand's shadow across the grid") << "image1.jpg" << true;
    QTest::newRow("a hand's shadow over another page") << "image1000.jpg" << true;
    QTest::newRow("light falling off to one side") << "image150.jpg" << false;
}

// A shadow over part of the page, its edge sharp across the digits or the
// light fading to one side, leaves the photo's numbers as they were.
void TestPhotoReader::a_photo_in_a_shadow_reads()
{
    QFETCH(QString, photo);
    QFETCH(bool, sharp);
    const QString path = QDir(PHOTOS).filePath(photo);
    QImage image = QImage(path).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!image.isNull());
    {
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
        const qreal w = image.width(), h = image.height();
        if (sharp) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(140, 140, 140));
            painter.drawPolygon(QPolygonF({QPointF(0, h * 0.4), QPointF(w, h * 0.6), QPointF(w, h), QPointF(0, h)}));
        } else {
            QLinearGradient fading(w, 0, 0, 0);
            fading.setColorAt(0, Qt::white);
            fading.setColorAt(1, QColor(102, 102, 102));
            painter.fillRect(image.rect(), fading);
        }
    }
    reads_as_its_photo(image, "shadow.jpg", path);
}

void TestPhotoReader::a_puzzle_beside_another_square_reads_data()
{
    QTest::addColumn<QString>("photo");
    QTest::addColumn<int>("beside");
    QTest::addColumn<int>("side");   // the square's, in pixels
    QTest::addColumn<int>("light");  // the shadow's share of the light, of 255
    const int solution = int(test::BesideThePuzzle::Solution), crossword = int(test::BesideThePuzzle::Crossword);
    QTest::newRow("a solution printed small, a shadow's edge across both") << "image1.jpg" << solution << 202 << 140;
    QTest::newRow("a solution printed small, a deep shadow") << "image150.jpg" << solution << 202 << 110;
    QTest::newRow("a crossword larger than the puzzle, passed over") << "image1.jpg" << crossword << 620 << 140;
    QTest::newRow("a crossword in the light, passed over") << "image150.jpg" << crossword << 620 << 255;
}

// A page photographed with another square printed beside its puzzle
// (yesterday's solution printed small, or a crossword), a shadow across
// the page: the puzzle is read, not the other square, whichever is found
// first.
void TestPhotoReader::a_puzzle_beside_another_square_reads()
{
    QFETCH(QString, photo);
    QFETCH(int, beside);
    QFETCH(int, side);
    QFETCH(int, light);
    const QString path = QDir(PHOTOS).filePath(photo);
    const QImage image = QImage(path).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!image.isNull());
    const bool small = beside == int(test::BesideThePuzzle::Solution);
    const QImage page = test::page_beside(image, test::BesideThePuzzle(beside), small ? 60 : 100, side,
                                          small ? 480 : 700, light);
    // A digit at the shadow's edge may be misread, if it is named doubtful.
    reads_as_its_photo(page, "beside.jpg", path, 1);
}

void TestPhotoReader::a_digit_worn_into_pieces_is_doubtful_data()
{
    QTest::addColumn<QString>("photo");
    QTest::addColumn<int>("cell");  // row by row
    QTest::newRow("a 7, black on white") << "image1.jpg" << 3;
    QTest::newRow("an 8, black on white") << "image1.jpg" << 7;
    QTest::newRow("a 7, red on grey") << "image150.jpg" << 1;
    QTest::newRow("a 9, red on grey") << "image150.jpg" << 4;
    QTest::newRow("an empty cell, the same bands over it") << "image1.jpg" << 0;
}

// A printed digit whose ink is worn away in bands across it (an old page,
// a thin stroke that a heavy JPEG's blocks broke), in pieces none of which
// is a digit's height, in the photo's straightened grid: its cell is no
// digit, but a doubt, never surely empty. An empty cell stays sure.
void TestPhotoReader::a_digit_worn_into_pieces_is_doubtful()
{
    QFETCH(QString, photo);
    QFETCH(int, cell);
    const QString path = QDir(PHOTOS).filePath(photo);
    const bool digit = truth_of(path.left(path.lastIndexOf('.')) + ".dat")[cell] != '.';
    const QImage image = QImage(path).convertToFormat(QImage::Format_RGB888);
    QVERIFY(!image.isNull());
    cv::Mat straight = vision::straight_grid(view_of_image(image));
    const int c = vision::CELL_PX;
    // Three rows of paper in every five, across the cell inside its lines.
    for (int y = (cell / 9) * c + 4; y < (cell / 9 + 1) * c - 4; y += 5)
        straight(cv::Rect((cell % 9) * c + 5, y, c - 10, 3)).setTo(255);
    const vision::CellGlyph worn = vision::cell_glyphs(straight)[std::size_t(cell)];
    // Its pieces may be handed to the network, as a digit or none; either
    // way the cell is left to the user.
    QVERIFY2(worn.glyph.empty() || worn.proposed, "the worn digit was found whole");
    QCOMPARE(worn.broken, digit);
    QCOMPARE(worn.sureness >= vision::SURE, !digit);
}

void TestPhotoReader::a_faded_print_reads_data()
{
    QTest::addColumn<QString>("photo");
    QTest::addColumn<double>("ink");  // the shade black fades to, of 1
    QTest::newRow("faded to 55 %") << "image1.jpg" << 0.55;
    QTest::newRow("faded to 60 %") << "image1.jpg" << 0.6;
}

// A faded print on yellowed paper, its lines too faint for its grid's
// outline to be found as it is, reads as the photo did.
void TestPhotoReader::a_faded_print_reads()
{
    QFETCH(QString, photo);
    QFETCH(double, ink);
    const QString path = QDir(PHOTOS).filePath(photo);
    const QImage image(path);
    QVERIFY(!image.isNull());
    reads_as_its_photo(test::faded(image, ink), "faded.jpg", path);
}

void TestPhotoReader::a_dark_photo_reads_as_the_light_one_data()
{
    QTest::addColumn<QString>("photo");
    QTest::addColumn<int>("page");  // the dark page's grey, the print's the photo's paper
    const QStringList photos = QDir(PHOTOS).entryList({"image*.jpg"}, QDir::Files, QDir::Name);
    QVERIFY(!photos.isEmpty());
    for (const QString &photo : photos) {
        QTest::newRow(qPrintable(photo + ", a negative")) << photo << 0;
        QTest::newRow(qPrintable(photo + ", light print on a dark grey page")) << photo << 70;
    }
}

// Light print on a dark page, or a photo's negative: turned over before
// its grid is looked for, it reads as the photo itself does.
void TestPhotoReader::a_dark_photo_reads_as_the_light_one()
{
    QFETCH(QString, photo);
    QFETCH(int, page);
    const QString path = QDir(PHOTOS).filePath(photo);
    QImage image = QImage(path).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!image.isNull());
    image.invertPixels();
    if (page > 0) {
        // The negative's dark paper lifted to the page's grey, its print kept.
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_Lighten);
        painter.fillRect(image.rect(), QColor(page, page, page));
    }
    reads_as_its_photo(image, "dark.jpg", path);
}

void TestPhotoReader::the_boards_own_picture_reads_back_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("marks");
    // Saved in this format and read from the file; else read as it is.
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("as exported") << 1.0 << false << false << QByteArray();
    QTest::newRow("half the size") << 0.5 << false << false << QByteArray();
    QTest::newRow("twice the size") << 2.0 << false << false << QByteArray();
    QTest::newRow("dark, as a dark theme shows it") << 1.0 << true << false << QByteArray();
    QTest::newRow("with candidate marks") << 1.0 << false << true << QByteArray();
    // What a browser's "save image" writes on most puzzle sites.
    QTest::newRow("a WebP file") << 1.0 << false << false << QByteArray("webp");
    QTest::newRow("a JPEG file") << 1.0 << false << false << QByteArray("jpg");
}

void TestPhotoReader::the_boards_own_picture_reads_back()
{
    QFETCH(double, scale);
    QFETCH(bool, dark);
    QFETCH(bool, marks);
    QFETCH(QByteArray, format);
    AppFixture f;
    Sheet sheet;
    for (int i = 0; i < 81; ++i)
        if (PUZZLE[i] != '.')
            sheet.board[i / 9][i % 9] = PUZZLE[i].digitValue();
    if (marks)
        for (int i = 0; i < 81; ++i)
            if (PUZZLE[i] == '.')
                sheet.candidates[i / 9][i % 9] = {1, 4, 5, 9};
    f.start_with(sheet_text(sheet));
    QImage image = exported_board(f, scale);
    QVERIFY(!image.isNull());
    if (dark)
        image.invertPixels();
    const PictureReading picture = read_as(image, format);
    QVERIFY2(picture.read, qPrintable(picture.why_not));
    const QString read = QString::fromStdString(vision::reading_text(picture.reading));
    // Every number is found as a digit, and no empty or marked cell is.
    for (int i = 0; i < 81; ++i)
        QVERIFY2((read[i] == '.') == (PUZZLE[i] == '.'), qPrintable(QString("r%1c%2: %3").arg(i / 9 + 1).arg(i % 9 + 1).arg(read[i])));
    // Each digit read right, and none doubtful.
    QCOMPARE(read, PUZZLE);
    QCOMPARE(doubtful_places(picture.reading), QString());
}

// The board's PNG export of a full sheet, every empty cell with its marks,
// reads back as exactly the same position, number for number and mark for
// mark, with none doubtful: as exported, at half and twice its size, as a
// JPEG, with and without the focus's shading.
void TestPhotoReader::the_boards_own_position_reads_back_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("focus");  // 0: none
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("as exported") << 1.0 << 0 << QByteArray();
    QTest::newRow("half the size") << 0.5 << 0 << QByteArray();
    QTest::newRow("twice the size") << 2.0 << 0 << QByteArray();
    QTest::newRow("a JPEG of quality 80") << 1.0 << 0 << QByteArray("jpg");
    QTest::newRow("with the focus on 5") << 1.0 << 5 << QByteArray();
    QTest::newRow("with the focus on 1, half the size") << 0.5 << 1 << QByteArray();
    QTest::newRow("with the focus on 7, a JPEG") << 1.0 << 7 << QByteArray("jpg");
}

void TestPhotoReader::the_boards_own_position_reads_back()
{
    QFETCH(double, scale);
    QFETCH(int, focus);
    QFETCH(QByteArray, format);
    AppFixture f;
    const Sheet sheet = full_sheet();
    f.start_with(sheet_text(sheet));
    if (focus)
        f.app.select_focus_number(focus);
    const QImage image = exported_board(f, scale);
    QVERIFY(!image.isNull());
    const PictureReading picture = read_as(image, format);
    QVERIFY2(picture.read, qPrintable(picture.why_not));
    const QString wrong = position_difference(picture.reading, sheet);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    QCOMPARE(doubtful_places(picture.reading), QString());
}

// A thumbnail's marks, a few pixels high, are not guessed: its numbers read
// as they would without the marks; each cell whose marks are too small to
// read is left to the user, and so is each cell read wrong.
void TestPhotoReader::a_thumbnails_marks_are_left_to_the_user_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("all_doubtful");  // every cell with marks named
    QTest::newRow("200 pixels wide, marks under 4 pixels high") << 200 << true;
    QTest::newRow("250 pixels wide") << 250 << false;
    QTest::newRow("290 pixels wide") << 290 << false;
}

void TestPhotoReader::a_thumbnails_marks_are_left_to_the_user()
{
    QFETCH(int, width);
    QFETCH(bool, all_doubtful);
    AppFixture f;
    const Sheet sheet = full_sheet();
    f.start_with(sheet_text(sheet));
    const QString path = dir_.filePath("thumbnail.png");
    QVERIFY(f.app.export_to(path, ExportFormat::Png));
    const QImage thumbnail = QImage(path).scaledToWidth(width, Qt::SmoothTransformation);
    const PictureReading picture = read_picture_image(thumbnail);
    QVERIFY2(picture.read, qPrintable(picture.why_not));
    QCOMPARE(QString::fromStdString(vision::reading_text(picture.reading)), PUZZLE);
    const QString untold = position_difference(picture.reading, sheet, true);
    QVERIFY2(untold.isEmpty(), qPrintable(untold));
    if (all_doubtful) {
        const DoubtfulCells doubtful = doubtful_cells(picture.reading);
        for (int i = 0; i < 81; ++i)
            if (PUZZLE[i] == '.')
                QVERIFY2(doubtful.test(std::size_t(i)), qPrintable(QString("r%1c%2").arg(i / 9 + 1).arg(i % 9 + 1)));
    }
}

// A stroke almost a digit's height in an empty cell may be a digit or
// nothing: it is named doubtful, and taken for no mark either (the
// suites on the real program hear these cells as "空き、要確認").
void TestPhotoReader::ink_almost_a_digits_height_is_no_mark()
{
    const PictureReading picture = read_picture_image(doubtful_picture());
    QVERIFY2(picture.read, qPrintable(picture.why_not));
    QCOMPARE(doubtful_cells_notation(picture.reading), QString("r3c5 r7c1"));
    QCOMPARE(position_difference(picture.reading, Sheet{}), QString());
}

// A 48-megapixel phone's photo (8000 x 6000), the board in its middle:
// past Qt's own limit on what it decodes, and decoded at a quarter of its
// side; also as a phone stores a photo held upright, turned, with the EXIF
// orientation saying so.
void TestPhotoReader::a_large_phone_photo_reads_data()
{
    QTest::addColumn<bool>("turned");
    QTest::newRow("held level") << false;
    QTest::newRow("held upright, stored turned") << true;
}

void TestPhotoReader::a_large_phone_photo_reads()
{
    QFETCH(bool, turned);
    QCOMPARE(jpeg_decoded_size(QSize(8000, 6000)), QSize(2000, 1500));
    QCOMPARE(jpeg_decoded_size(QSize(4032, 3024)), QSize(2016, 1512));
    QCOMPARE(jpeg_decoded_size(QSize(3000, 2000)), QSize(3000, 2000));
    AppFixture f;
    Sheet sheet;
    for (int i = 0; i < 81; ++i)
        if (PUZZLE[i] != '.')
            sheet.board[i / 9][i % 9] = PUZZLE[i].digitValue();
    f.start_with(sheet_text(sheet));
    const QString board = dir_.filePath("board.png");
    QVERIFY(f.app.export_to(board, ExportFormat::Png));
    QImage photo(8000, 6000, QImage::Format_RGB32);
    photo.fill(QColor(235, 232, 225));  // newsprint
    {
        QPainter painter(&photo);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(2500, 1500, 3000, 3000), QImage(board));
    }
    const QString file = dir_.filePath("photo.jpg");
    QImageWriter writer(file, "jpeg");
    writer.setQuality(85);
    if (turned) {
        // Stored turned a quarter anticlockwise; shown turned back.
        photo = photo.transformed(QTransform().rotate(-90));
        writer.setTransformation(QImageIOHandler::TransformationRotate90);
    }
    QVERIFY2(writer.write(photo), qPrintable(writer.errorString()));
    photo = QImage();
    const PictureReading picture = read_picture_file(file);
    QVERIFY2(picture.read, qPrintable(picture.why_not));
    QCOMPARE(QString::fromStdString(vision::reading_text(picture.reading)), PUZZLE);
    // The picture kept is the decoded one, held as the photo was, which the
    // grid's corners are found in.
    QCOMPARE(picture.picture.size(), QSize(2000, 1500));
}

// A large picture is decoded into memory the program sets aside for it
// (in large pages): every kind of pixel a decoder gives comes out as Qt's
// own decoding gives it, its rows, its colour table and its size.
void TestPhotoReader::a_large_picture_decodes_as_qt_decodes_it_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QSize>("size");
    QTest::newRow("colour PNG") << QImage::Format_RGB32 << QByteArray("png") << QSize(2403, 1201);
    QTest::newRow("PNG with alpha") << QImage::Format_ARGB32 << QByteArray("png") << QSize(2403, 1201);
    QTest::newRow("grey PNG, an odd width") << QImage::Format_Grayscale8 << QByteArray("png") << QSize(4001, 1203);
    QTest::newRow("PNG of a palette") << QImage::Format_Indexed8 << QByteArray("png") << QSize(4603, 1001);
    QTest::newRow("JPEG at its own size") << QImage::Format_RGB32 << QByteArray("jpeg") << QSize(3000, 1500);
    QTest::newRow("small PNG") << QImage::Format_RGB32 << QByteArray("png") << QSize(300, 200);
}

void TestPhotoReader::a_large_picture_decodes_as_qt_decodes_it()
{
    QFETCH(QImage::Format, format);
    QFETCH(QByteArray, kind);
    QFETCH(QSize, size);
    QImage picture(size, QImage::Format_ARGB32);
    {
        QPainter painter(&picture);
        QLinearGradient shade(0, 0, size.width(), size.height());
        shade.setColorAt(0, QColor(250, 40, 10, 255));
        shade.setColorAt(1, QColor(10, 90, 240, 90));
        painter.fillRect(picture.rect(), shade);
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 60));
        painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("3 1 4 1 5 9 2 6"));
    }
    picture = format == QImage::Format_Indexed8 ? picture.convertToFormat(format, Qt::ThresholdDither)
                                                : picture.convertToFormat(format);
    const QString file = dir_.filePath(QStringLiteral("large.") + QString::fromLatin1(kind));
    QVERIFY(picture.save(file, kind.constData()));
    QFile device(file);
    QVERIFY(device.open(QIODevice::ReadOnly));
    QString why_not;
    const QImage decoded = decode_picture(device, &why_not);
    QVERIFY2(!decoded.isNull(), qPrintable(why_not));
    const QImage by_qt(file);
    QCOMPARE(decoded.format(), by_qt.format());
    QVERIFY(decoded == by_qt);
    // Memory set aside for a large picture only, laid out as Qt lays out its own.
    const QImage room = room_for(by_qt.size(), by_qt.format());
    QCOMPARE(room.isNull(), qsizetype(by_qt.sizeInBytes()) < qsizetype(LARGE_BUFFER_BYTES));
    if (!room.isNull()) {
        QCOMPARE(room.size(), by_qt.size());
        QCOMPARE(room.bytesPerLine(), by_qt.bytesPerLine());
    }
}

// A large picture's grey at half its side, made in one pass: just what the
// grey at full size made smaller would be, to the level (the search for a
// small grid finds it to the pixel in either), in each layout of pixels.
void TestPhotoReader::a_pictures_grey_at_half_its_side_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("channels");
    QTest::newRow("grey") << int(vision::PixelFormat::Gray8) << 1;
    QTest::newRow("RGB") << int(vision::PixelFormat::Rgb888) << 3;
    QTest::newRow("RGBA") << int(vision::PixelFormat::Rgba8888) << 4;
    QTest::newRow("Qt's 32-bit pixels, blue first") << int(vision::PixelFormat::Bgrx8888) << 4;
}

void TestPhotoReader::a_pictures_grey_at_half_its_side()
{
    QFETCH(int, format);
    QFETCH(int, channels);
    // Odd sides, and rows with room past their last pixel, as Qt's have.
    const int width = 301, height = 203;
    cv::Mat memory(height, width * channels + 12, CV_8U);
    cv::RNG random(35);
    random.fill(memory, cv::RNG::UNIFORM, 0, 256);
    const vision::ImageView image{width, height, std::ptrdiff_t(memory.step), vision::PixelFormat(format),
                                  memory.data};
    const cv::Mat grey = vision::grey_part_of(image, cv::Rect(0, 0, width, height));
    cv::Mat expected;
    cv::resize(grey(cv::Rect(0, 0, width - 1, height - 1)), expected, cv::Size(width / 2, height / 2), 0, 0,
               cv::INTER_AREA);
    const cv::Mat half = vision::grey_half_of(image);
    QCOMPARE(half.cols, width / 2);
    QCOMPARE(half.rows, height / 2);
    QCOMPARE(cv::norm(half, expected, cv::NORM_INF), 0.0);
}

// Print Screen of a whole desktop, the puzzle's page in a browser window of
// ordinary size: on a 4K or 8K screen the board is a small part of the
// picture. Read as Ctrl+V reads it, from the PNG a screenshot tool offers,
// numbers and marks alike.
void TestPhotoReader::a_whole_desktops_screenshot_reads_data()
{
    QTest::addColumn<QSize>("desktop");
    QTest::addColumn<int>("board_side");
    QTest::addColumn<int>("look");  // desktop_shot()'s variant, or -1 for a plain desktop
    QTest::addColumn<int>("focus");  // the focus number, its cells shaded (0: none)
    QTest::newRow("a 1920 x 1080 desktop") << QSize(1920, 1080) << 648 << -1 << 0;
    QTest::newRow("a 4K desktop") << QSize(3840, 2160) << 648 << -1 << 0;
    QTest::newRow("an 8K desktop, a 450-pixel board") << QSize(7680, 4320) << 450 << -1 << 0;
    // A browser with its tabs and tool bar among other windows, icons and
    // a task bar: on a photo's wallpaper (the picture no screenshot's flat
    // colour as a whole, its grain beside the board's window), and on a
    // flat one, the page's heading just above the board; the board with
    // the focus's shading, whose hairlines between shaded cells fade when
    // the picture is made smaller.
    QTest::newRow("an 8K desktop with a browser, windows, a photo's wallpaper") << QSize(7680, 4320) << 450 << 2 << 6;
    QTest::newRow("an 8K desktop with a browser and a light page") << QSize(7680, 4320) << 450 << 5 << 6;
}

void TestPhotoReader::a_whole_desktops_screenshot_reads()
{
    QFETCH(QSize, desktop);
    QFETCH(int, board_side);
    QFETCH(int, look);
    QFETCH(int, focus);
    AppFixture f;
    const Sheet sheet = full_sheet();
    f.start_with(sheet_text(sheet));
    if (focus)
        f.app.select_focus_number(focus);
    const QImage board = exported_board(f, double(board_side) / 648);
    QVERIFY(!board.isNull());
    QImage screen(desktop, QImage::Format_RGB32);
    if (look >= 0) {
        screen = desktop_shot(board, desktop, board_side, quint32(look));
    } else {
        QPainter painter(&screen);
        QLinearGradient wallpaper(0, 0, desktop.width(), desktop.height());
        wallpaper.setColorAt(0, QColor(58, 95, 138));
        wallpaper.setColorAt(1, QColor(27, 42, 61));
        painter.fillRect(screen.rect(), wallpaper);
        painter.fillRect(0, 0, desktop.width(), 32, QColor(40, 40, 40));  // the top bar, with the time
        painter.setPen(Qt::white);
        painter.drawText(QRect(0, 0, desktop.width(), 32), Qt::AlignCenter, QStringLiteral("12:34"));
        const QRect window(desktop.width() / 5, desktop.height() / 6, 1400, 1000);
        painter.fillRect(window, QColor(248, 248, 248));
        painter.fillRect(window.x(), window.y(), window.width(), 40, QColor(224, 224, 224));
        painter.setPen(Qt::black);
        painter.drawText(window.adjusted(20, 50, 0, 0), QStringLiteral("Daily Sudoku 2026-12-18   Level 3   Time 03:21"));
        painter.drawImage(window.topLeft() + QPoint(60, 100), board);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(screen.save(&buffer, "png"));
    screen = QImage();
    QMimeData data;
    data.setData(QStringLiteral("image/png"), png);
    const PictureReading picture = read_clipboard_picture(data);
    QVERIFY2(picture.read, qPrintable(picture.why_not));
    const QString wrong = position_difference(picture.reading, sheet);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    QCOMPARE(doubtful_places(picture.reading), QString());
}

// A thumbnail of an app's screenshot (a page's preview, a picture made
// smaller to be sent): its board 150 to 250 pixels a side, its hairlines
// faint, its marks a few pixels tall, soft. Its numbers read, and its
// marks where they can be told apart; where they cannot, their cells are
// named doubtful: no cell is wrong and sure.
void TestPhotoReader::a_thumbnail_reads_data()
{
    QTest::addColumn<ScreenLook>("look");
    QTest::addColumn<double>("shrink");  // the screenshot made this many times smaller
    ScreenLook light;  // a phone app's: hairlines of light grey, a highlighted digit
    light.page = Qt::white;
    light.cell = Qt::white;
    light.line = QColor(215, 215, 215);
    light.box_line = QColor(90, 90, 90);
    light.ink = QColor(30, 30, 30);
    light.family = "DejaVu Sans";
    light.digit_size = 0.62;
    light.same_digit = QColor(220, 226, 236);
    light.cell_px = 63;
    light.line_width = 2;
    light.box_width = 4;
    ScreenLook marked = light;
    marked.mark_size = 0.2;
    marked.full_marks = true;
    marked.mark_ink = QColor(110, 110, 110);
    QTest::newRow("marks in most empty cells, 21-pixel cells") << marked << 3.0;
}

void TestPhotoReader::a_thumbnail_reads()
{
    QFETCH(ScreenLook, look);
    QFETCH(double, shrink);
    const QImage screenshot = app_screenshot(look);
    const QImage thumbnail = screenshot.scaled(screenshot.size() / shrink, Qt::IgnoreAspectRatio,
                                               Qt::SmoothTransformation);
    const PictureReading picture = read_picture_image(thumbnail);
    QVERIFY2(picture.read, qPrintable(picture.why_not));
    QCOMPARE(QString::fromStdString(vision::reading_text(picture.reading)), PUZZLE);
    const QString untold = position_difference(picture.reading, full_sheet(), true);
    QVERIFY2(untold.isEmpty(), qPrintable(untold));
}

void TestPhotoReader::a_screenshot_in_another_font_reads_back_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<int>("cell");
    QTest::addColumn<QColor>("ink");
    QTest::addColumn<QColor>("paper");
    QTest::newRow("DejaVu Sans, 40-pixel cells") << "DejaVu Sans" << false << 40 << QColor(Qt::black) << QColor(Qt::white);
    QTest::newRow("Liberation Serif, blue on cream") << "Liberation Serif" << false << 32 << QColor(20, 40, 160) << QColor(250, 245, 225);
    QTest::newRow("Noto Sans CJK, grey on light grey") << "Noto Sans CJK JP" << false << 50 << QColor(60, 60, 60) << QColor(225, 225, 225);
    QTest::newRow("DejaVu Sans Mono bold, 22-pixel cells") << "DejaVu Sans Mono" << true << 22 << QColor(Qt::black) << QColor(Qt::white);
    QTest::newRow("Liberation Sans, light on a dark theme") << "Liberation Sans" << false << 36 << QColor(230, 230, 230) << QColor(40, 44, 52);
}

// Every cell right; or, where one is not, the reader said it was unsure.
void TestPhotoReader::a_screenshot_in_another_font_reads_back()
{
    QFETCH(QString, family);
    QFETCH(bool, bold);
    QFETCH(int, cell);
    QFETCH(QColor, ink);
    QFETCH(QColor, paper);
    QFont font(family);
    font.setPixelSize(cell * 6 / 10);
    font.setBold(bold);
    QVERIFY2(QFontInfo(font).family() == family, qPrintable(family + " is not installed"));
    const PictureReading picture = read_picture_image(screenshot_of(font, cell, ink, paper));
    QVERIFY2(picture.read, qPrintable(picture.why_not));
    const QString read = QString::fromStdString(vision::reading_text(picture.reading));
    const QString untold = wrong_and_sure(picture.reading, PUZZLE);
    QVERIFY2(untold.isEmpty(), qPrintable(untold));
    QCOMPARE(read, PUZZLE);
}

void TestPhotoReader::a_screen_drawn_board_reads_data()
{
    QTest::addColumn<ScreenLook>("look");
    QTest::addColumn<bool>("exact");  // else only every wrong cell named doubtful
    const QColor white(Qt::white), black(Qt::black);
    QTest::newRow("a large grid of hairlines of light grey")
        << ScreenLook{.page = white, .cell = white, .line = QColor(236, 236, 236), .box_line = QColor(214, 214, 214),
                      .ink = black, .cell_px = 90}
        << true;
    QTest::newRow("a clean page, its cells' lines a grey just off white")
        << ScreenLook{.page = white, .cell = white, .line = QColor(246, 246, 246), .box_line = QColor(200, 200, 200),
                      .ink = black, .cell_px = 70}
        << true;
    QTest::newRow("a dark theme, dim lines")
        << ScreenLook{.page = QColor(18, 18, 20), .cell = QColor(30, 30, 34), .line = QColor(58, 58, 62),
                      .box_line = QColor(96, 96, 100), .ink = QColor(210, 210, 210)}
        << true;
    const ScreenLook light{.page = white, .cell = white, .line = QColor(200, 200, 200), .box_line = QColor(60, 60, 60),
                           .ink = QColor(30, 30, 30)};
    ScreenLook highlighted = light;
    highlighted.same_digit = QColor(187, 222, 251);
    highlighted.cursor = QColor(255, 190, 110);
    QTest::newRow("the same digit and the cursor highlighted") << highlighted << true;
    ScreenLook white_on_blue = light;
    white_on_blue.same_digit = QColor(40, 90, 200);
    white_on_blue.same_digit_ink = white;
    QTest::newRow("white digits on blue highlights") << white_on_blue << true;
    ScreenLook on_maroon = light;
    on_maroon.same_digit = QColor(130, 1, 67);
    on_maroon.same_digit_ink = QColor(46, 52, 54);
    QTest::newRow("dark grey digits on a maroon highlight, nearly its grey") << on_maroon << true;
    ScreenLook on_purple = light;
    on_purple.same_digit = QColor(170, 150, 255);
    on_purple.same_digit_ink = QColor(166, 166, 166);
    QTest::newRow("grey digits on a light purple highlight of their grey") << on_purple << true;
    // A dark theme's user's digits in blue, the 5s on a brown highlight of
    // the blue's grey.
    ScreenLook blue_on_brown{.page = QColor(18, 18, 20), .cell = QColor(30, 30, 34), .line = QColor(58, 58, 62),
                             .box_line = QColor(96, 96, 100), .ink = QColor(210, 210, 210),
                             .same_digit = QColor(90, 75, 65), .same_digit_ink = QColor(60, 60, 230)};
    QTest::newRow("blue digits on a dark theme's brown highlight of their grey") << blue_on_brown << true;
    // A dark theme's user's digits (the 9s) in a dim blue, thin serif ones,
    // as a JPEG: the thick outer line reaches into the first column's
    // cells, where it shows in grey as in colour.
    ScreenLook dim_blue{.page = QColor(34, 34, 34), .cell = QColor(37, 37, 37), .line = QColor(90, 90, 90),
                        .box_line = QColor(210, 210, 210), .ink = QColor(215, 215, 215), .box_width = 5,
                        .cell_px = 29, .same_digit = QColor(37, 37, 37), .same_digit_ink = QColor(70, 70, 200),
                        .same = '9', .family = "Liberation Serif", .jpeg_quality = 89};
    QTest::newRow("dim blue digits in a dark theme's JPEG, by its thick outer line") << dim_blue << true;
    ScreenLook on_a_page = light;
    on_a_page.page = QColor(240, 240, 240);
    on_a_page.box_width = 3;
    on_a_page.beside = true;
    QTest::newRow("beside a keypad and a timer") << on_a_page << true;
    // A phone's app drawing thick box lines, its bars dark, the grid its
    // whole width (found as a_screens_grid_is_found_to_its_lines shows).
    ScreenLook phone = light;
    phone.page = QColor(48, 48, 48);
    phone.box_line = black;
    phone.cell_px = 60;
    phone.box_width = 4;
    phone.cut = ScreenLook::Cut::Sides;
    QTest::newRow("a phone held upright, the grid its whole width") << phone << true;
    // An app's digits may be smaller than print's: they are told from its
    // marks by their size in this picture; where the two are too close in
    // height to tell apart, every such cell is named doubtful.
    ScreenLook small = light;
    small.digit_size = 0.36;
    small.mark_size = 0.2;
    QTest::newRow("small digits among smaller marks") << small << true;
    small.mark_size = 0.3;
    QTest::newRow("marks nearly as tall as the digits") << small << false;
    // An app may show the marks of the digit picked on a highlight, which
    // runs them together into a piece as tall as a digit and wider.
    ScreenLook on_a_highlight = light;
    on_a_highlight.mark_size = 0.2;
    on_a_highlight.in_a_row = true;
    on_a_highlight.row_highlight = QColor(150, 150, 150);
    QTest::newRow("marks run together on a highlight") << on_a_highlight << true;
    ScreenLook on_discs = light;
    on_discs.mark_size = 0.2;
    on_discs.lone_mark_disc = QColor(60, 130, 140);
    QTest::newRow("a lone mark on a large disc") << on_discs << false;
    // Tiles and the page between them, no lines: the 8s' tiles (on both
    // outer columns) and the cursor's (in a corner) highlighted in a green
    // of the page's grey; and a dark theme's tiles a few shades off its
    // page.
    const ScreenLook tiles{.page = QColor(211, 211, 211), .cell = white, .ink = QColor(40, 40, 40), .cell_px = 60,
                           .same_digit = QColor(200, 225, 160), .same = '8', .cursor = QColor(200, 225, 160),
                           .cursor_cell = 80, .tile_gap = 6};
    QTest::newRow("tiles, the highlighted ones of the page's grey") << tiles << true;
    const ScreenLook dark_tiles{.page = QColor(18, 18, 18), .cell = QColor(28, 28, 28), .ink = QColor(220, 220, 220),
                                .cell_px = 50, .tile_gap = 4};
    QTest::newRow("a dark theme's tiles a few shades off its page") << dark_tiles << true;
    // Found from the outline of its tiles, as a photo's grid is, but read
    // as a screen's: its digits of one size, smaller than print's.
    const ScreenLook small_on_tiles{.page = QColor(200, 200, 200), .cell = white, .ink = black, .cell_px = 41,
                                    .digit_size = 0.5, .family = "Liberation Mono", .tile_gap = 4};
    QTest::newRow("small digits on tiles") << small_on_tiles << true;
    // A killer puzzle's cage sums run into its large digits' tops.
    ScreenLook killer = light;
    killer.digit_size = 0.85;
    killer.cage_sums = 0.38;
    killer.family = "Liberation Sans";
    QTest::newRow("cage sums touching the digits") << killer << true;
}

// A screenshot's grid, upright and exact, is found whatever its lines'
// colour and weight, and each digit read against its own cell's colour.
void TestPhotoReader::a_screen_drawn_board_reads()
{
    QFETCH(ScreenLook, look);
    QFETCH(bool, exact);
    QImage screenshot = app_screenshot(look);
    if (look.jpeg_quality > 0) {
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QVERIFY(screenshot.save(&buffer, "JPEG", look.jpeg_quality));
        QVERIFY(screenshot.loadFromData(jpeg, "JPEG"));
    }
    const PictureReading picture = read_picture_image(screenshot);
    QVERIFY2(picture.read, qPrintable(picture.why_not));
    const QString untold = wrong_and_sure(picture.reading, PUZZLE);
    QVERIFY2(untold.isEmpty(), qPrintable(untold));
    if (exact)
        QCOMPARE(QString::fromStdString(vision::reading_text(picture.reading)), PUZZLE);
}

// A screenshot's candidate marks as apps and sites draw them: each at its
// place of a 3 x 3 layout (which confirms the digit) or written in a row
// (where the digit alone decides), grey or coloured, light or dark, beside
// highlighted cells; a cell of one mark and one of nine among them. Every
// cell is read right, and none is named doubtful for nothing.
void TestPhotoReader::a_screens_grid_is_found_to_its_lines_data()
{
    QTest::addColumn<ScreenLook>("look");
    QTest::addColumn<QRect>("grid");  // where it lies in the picture
    // A phone's app drawing thick box lines, its bars dark: where the grid
    // fills the picture, only the near side of its outer line is left at
    // the picture's edge, broken where each box line crosses it.
    ScreenLook phone{.page = QColor(48, 48, 48), .cell = Qt::white, .line = QColor(200, 200, 200),
                     .box_line = Qt::black, .ink = QColor(30, 30, 30), .box_width = 4, .cell_px = 60};
    phone.cut = ScreenLook::Cut::Sides;
    QTest::newRow("a phone held upright, the grid its whole width") << phone << QRect(0, 80, 540, 540);
    phone.cut = ScreenLook::Cut::LeftAndFoot;
    QTest::newRow("a phone held sideways, the grid against its side and foot") << phone << QRect(0, 80, 540, 540);
    // Pale tiles on a pale page, the board's corners rounded: its sides run
    // straight only between the arcs.
    const ScreenLook rounded{.page = QColor(245, 245, 245), .cell = QColor(252, 252, 252), .line = QColor(230, 230, 230),
                             .box_line = QColor(214, 214, 214), .ink = QColor(20, 20, 20), .cell_px = 60,
                             .corner_radius = 0.5};
    QTest::newRow("a board with rounded corners, pale lines") << rounded << QRect(60, 80, 540, 540);
}

// Found as a screen's upright grid, to within the width of its box lines
// (or 3 pixels, an antialiased line's).
void TestPhotoReader::a_screens_grid_is_found_to_its_lines()
{
    QFETCH(ScreenLook, look);
    QFETCH(QRect, grid);
    const QImage picture = app_screenshot(look).convertToFormat(QImage::Format_Grayscale8);
    const cv::Mat grey(picture.height(), picture.width(), CV_8UC1, const_cast<uchar *>(picture.constBits()),
                       std::size_t(picture.bytesPerLine()));
    const std::optional<vision::Corners> corners = vision::screen_grid(grey);
    QVERIFY(corners);
    const cv::Point2f expected[] = {{float(grid.left()), float(grid.top())},
                                    {float(grid.left() + grid.width()), float(grid.top())},
                                    {float(grid.left() + grid.width()), float(grid.top() + grid.height())},
                                    {float(grid.left()), float(grid.top() + grid.height())}};
    for (std::size_t i = 0; i < 4; ++i)
        QVERIFY2(cv::norm((*corners)[i] - expected[i]) <= std::max(look.box_width, 3),
                 qPrintable(QString("corner %1 at %2, %3").arg(i).arg((*corners)[i].x).arg((*corners)[i].y)));
}

void TestPhotoReader::a_screens_marks_read_data()
{
    QTest::addColumn<ScreenLook>("look");
    const QColor white(Qt::white);
    const ScreenLook light{.page = white, .cell = white, .line = QColor(200, 200, 200), .box_line = QColor(60, 60, 60),
                           .ink = QColor(30, 30, 30), .cell_px = 66, .mark_size = 0.22, .full_marks = true,
                           .mark_ink = QColor(110, 110, 110)};
    QTest::newRow("grey marks at their places") << light;
    ScreenLook broken = light;
    broken.broken_marks = 0.25;
    QTest::newRow("grey marks, their feet broken off") << broken;
    ScreenLook blue = light;
    blue.mark_ink = QColor(30, 110, 220);
    blue.cell_px = 54;
    QTest::newRow("blue marks, smaller cells") << blue;
    ScreenLook dark{.page = QColor(18, 18, 20), .cell = QColor(30, 30, 34), .line = QColor(58, 58, 62),
                    .box_line = QColor(120, 120, 124), .ink = QColor(225, 225, 225), .cell_px = 70, .mark_size = 0.2,
                    .full_marks = true, .mark_ink = QColor(160, 170, 190)};
    QTest::newRow("light marks on a dark theme") << dark;
    ScreenLook highlighted = light;
    highlighted.same_digit = QColor(187, 222, 251);
    highlighted.cursor = QColor(255, 190, 110);
    QTest::newRow("beside highlighted cells, on the cursor's") << highlighted;
    ScreenLook discs = light;
    discs.mark_disc = QColor(205, 205, 205);
    discs.mark_ink = QColor(20, 20, 20);
    QTest::newRow("the marks 5 on grey discs") << discs;
    // A disc as dark as ink against the cell, wider than its mark, reaching
    // over the marks beside it: against its own shade they stand apart.
    discs.mark_disc = QColor(40, 140, 150);
    discs.mark_disc_radius = 0.19;
    QTest::newRow("the marks 5 on dark discs over their neighbours") << discs;
    ScreenLook framed = light;
    framed.frame = QColor(130, 130, 130);
    framed.mark_ink = QColor(20, 20, 20);
    QTest::newRow("marks over a frame of colour round the cell picked") << framed;
    ScreenLook row = light;
    row.in_a_row = true;
    row.mark_size = 0.14;  // nine of them fit in the cell
    row.cell_px = 90;
    QTest::newRow("written in a row at the cell's foot") << row;
    ScreenLook closer = light;
    closer.place_spacing = 0.26;
    QTest::newRow("places nearer the cell's middle than its thirds") << closer;
    ScreenLook corner = row;
    corner.corner_note = true;
    QTest::newRow("written in a row, one of them again in the corner") << corner;
    ScreenLook row_disc = row;
    row_disc.full_marks = false;  // 159 in each empty cell
    row_disc.mark_size = 0.2;
    row_disc.mark_disc = QColor(110, 190, 240);
    row_disc.mark_disc_radius = 0.17;
    row_disc.mark_ink = QColor(20, 20, 20);
    QTest::newRow("written in a row, the 5 on a disc over its neighbours") << row_disc;
    // Numbers nearly as small as the marks, too close to them in height
    // for the grid the numbers are read from, but not at a mark's size.
    ScreenLook small = light;
    small.digit_size = 0.26;
    small.mark_size = 0.2;
    QTest::newRow("numbers nearly as small as the marks") << small;
}

void TestPhotoReader::a_screens_marks_read()
{
    QFETCH(ScreenLook, look);
    const PictureReading picture = read_picture_image(app_screenshot(look));
    QVERIFY2(picture.read, qPrintable(picture.why_not));
    Sheet truth = full_sheet();
    if (!look.full_marks)
        for (int i = 0; i < 81; ++i)
            if (PUZZLE[i] == '.')
                truth.candidates[i / 9][i % 9] = {1, 5, 9};
    const QString untold = position_difference(picture.reading, truth, true);
    QVERIFY2(untold.isEmpty(), qPrintable(untold));
    const QString wrong = position_difference(picture.reading, truth);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    QCOMPARE(doubtful_places(picture.reading), QString());
}

void TestPhotoReader::a_mark_unlike_its_places_digit_is_doubtful_data()
{
    QTest::addColumn<ScreenLook>("look");
    QTest::addColumn<QString>("cell");
    const QColor white(Qt::white);
    ScreenLook light{.page = white, .cell = white, .line = QColor(200, 200, 200), .box_line = QColor(60, 60, 60),
                     .ink = QColor(30, 30, 30), .cell_px = 66, .mark_size = 0.22, .full_marks = true,
                     .mark_ink = QColor(110, 110, 110)};
    light.unlike_cell = 1;  // marks 4 5 7 8
    light.unlike_mark = 4;
    light.unlike_digit = '9';
    QTest::newRow("a 9 at the place of the 4") << light << "1行2列";
    light.unlike_cell = 7;  // marks 5 7 8 9
    light.unlike_mark = 7;
    light.unlike_digit = '1';
    QTest::newRow("a 1 at the place of the 7") << light << "1行8列";
    ScreenLook blue = light;
    blue.mark_ink = QColor(30, 110, 220);
    blue.cell_px = 54;
    blue.unlike_cell = 10;  // marks 2 4 6 7 8
    blue.unlike_mark = 2;
    blue.unlike_digit = '7';
    QTest::newRow("a 7 at the place of the 2, smaller cells") << blue << "2行2列";
}

// Where the marks stand at their places, a mark the network reads as
// another digit than its place's is named: neither its place's digit nor
// the network's is taken as sure. The other cells read as ever.
void TestPhotoReader::a_mark_unlike_its_places_digit_is_doubtful()
{
    QFETCH(ScreenLook, look);
    QFETCH(QString, cell);
    QVERIFY(full_sheet().candidates[look.unlike_cell / 9][look.unlike_cell % 9].count(look.unlike_mark));
    const PictureReading picture = read_picture_image(app_screenshot(look));
    QVERIFY2(picture.read, qPrintable(picture.why_not));
    QCOMPARE(doubtful_places(picture.reading), cell);
    const QString untold = position_difference(picture.reading, full_sheet(), true);
    QVERIFY2(untold.isEmpty(), qPrintable(untold));
}

void TestPhotoReader::the_evened_light_keeps_a_bold_stroke_dark_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<bool>("shadow");
    QTest::newRow("a line") << 1 << false;
    QTest::newRow("a pen's stroke") << vision::CELL_PX / 8 << false;
    QTest::newRow("a bold digit's crossing, a third of a cell") << vision::CELL_PX / 3 + 1 << false;
    QTest::newRow("the same in a shadow") << vision::CELL_PX / 3 + 1 << true;
    QTest::newRow("nearly half a cell") << vision::CELL_PX / 2 - 2 << false;
}

// Ink narrower than half a cell stays as dark against the paper round it,
// in the light and in a shadow; the paper, shadowed or not, comes out white.
void TestPhotoReader::the_evened_light_keeps_a_bold_stroke_dark()
{
    QFETCH(int, side);
    QFETCH(bool, shadow);
    cv::Mat straight(vision::GRID_PX, vision::GRID_PX, CV_8U, cv::Scalar(210));
    if (shadow)
        straight(cv::Rect(0, vision::GRID_PX / 3, vision::GRID_PX, vision::GRID_PX * 2 / 3)).setTo(105);
    // In the middle of the grid's middle cell, and of the cell below it.
    const int middle = vision::GRID_PX / 2, below = middle + vision::CELL_PX;
    for (const int y : {middle, below})
        straight(cv::Rect(middle - side / 2, y - side / 2, side, side)).setTo(shadow ? 25 : 50);
    const cv::Mat evened = vision::evened_light(straight);
    QCOMPARE(evened.size(), straight.size());
    for (const int y : {middle, below}) {
        const int ink = evened.at<uchar>(y, middle);
        QVERIFY2(ink < 80, qPrintable(QString("the ink at %1 is %2").arg(y).arg(ink)));
    }
    for (const cv::Point paper : {cv::Point(10, 10), cv::Point(middle + vision::CELL_PX / 2, middle),
                                  cv::Point(10, vision::GRID_PX - 10)}) {
        const int level = evened.at<uchar>(paper);
        QVERIFY2(level > 245, qPrintable(QString("the paper at %1, %2 is %3").arg(paper.x).arg(paper.y).arg(level)));
    }
}

void TestPhotoReader::a_picture_without_a_puzzle_is_refused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("why");
    QFile photo(QDir(PHOTOS).filePath("image1.jpg"));
    QVERIFY(photo.open(QIODevice::ReadOnly));
    const QByteArray jpeg = photo.readAll();
    QImage blank(800, 600, QImage::Format_RGB32);
    blank.fill(Qt::white);
    QTest::newRow("text") << QByteArray("{\"board\": []}\n") << "画像ではないか、読めない形式です";
    QTest::newRow("empty file") << QByteArray() << "画像ではないか、読めない形式です";
    QTest::newRow("truncated JPEG") << jpeg.left(jpeg.size() / 3) << "画像が壊れているか、途中で切れています";
    // Its decoder reports success and gives no picture (found by fuzzing).
    QTest::newRow("an MNG read to nothing")
        << QByteArray::fromHex("8a4d4e470d0a1a0a0000000d4948440000005400000054010000000034102d6c0000000467414171c64dc5"
                               "60000000574944415428cf63f84558746461343035322d31322d31365432313a34333a31382b30303a3030"
                               "23da38320000002574455874646174653aa78e064fce78d5ccedb0372d31322d31365432313a34333a3138"
                               "2b30303a30305287808e00000000c41e4e44ae426082")
        << "画像が壊れているか、途中で切れています";
    QTest::newRow("a PNG chunk longer than the file") << with_long_text_chunk(png_of(grid_of(9)))
                                                      << "画像が壊れているか、途中で切れています";
    QTest::newRow("a PNG cut short") << png_of(grid_of(9)).chopped(100) << "画像が壊れているか、途中で切れています";
    QTest::newRow("no grid") << png_of(blank) << "画像に 9×9 の盤が見つかりません";
    QTest::newRow("a 4 x 4 grid") << png_of(grid_of(4)) << "画像に 9×9 の盤が見つかりません";
    QTest::newRow("a 16 x 16 grid") << png_of(grid_of(16)) << "画像に 9×9 の盤が見つかりません";
    QTest::newRow("20000 x 20000, from its header") << png_header(20000, 20000) << "画像が大きすぎます（20000 × 20000 ピクセル）";
    QTest::newRow("tiny") << png_of(blank.scaled(60, 40)) << "画像が小さすぎます";
    // Made smaller to be read, under a pixel or two across.
    QTest::newRow("a line of 4000 x 1") << png_of(blank.scaled(4000, 1)) << "画像が小さすぎます";
    QTest::newRow("a strip of 4000 x 3") << png_of(blank.scaled(4000, 3)) << "画像が小さすぎます";
    // Graph paper, or a 9 x 9 grid with a line through the middle of
    // every cell: a line at every ninth, and as many between them.
    QImage ruled = blank.copy(0, 0, 600, 600);
    {
        QPainter p(&ruled);
        for (int i = 0; i <= 18; ++i) {
            p.setPen(QPen(Qt::black, i % 6 == 0 ? 4 : 1));
            const int at = 30 + i * 30;
            p.drawLine(30, at, 570, at);
            p.drawLine(at, 30, at, 570);
        }
    }
    QTest::newRow("ruled 18 x 18, graph paper") << png_of(ruled) << "画像に 9×9 の盤が見つかりません";
}

void TestPhotoReader::a_picture_without_a_puzzle_is_refused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, why);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const PictureReading picture = read_picture(buffer);
    QVERIFY(!picture.read);
    QCOMPARE(picture.why_not, why);
}

void TestPhotoReader::a_chunk_past_the_files_end_is_found_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("fits");
    const QByteArray whole = png_of(grid_of(9));
    QTest::newRow("a whole PNG") << whole << true;
    QTest::newRow("bytes after its last chunk") << whole + QByteArray(64, '\xff') << true;
    QTest::newRow("a text chunk of 2 GB") << with_long_text_chunk(whole) << false;
    QTest::newRow("cut in its pixels") << whole.chopped(100) << false;
    QTest::newRow("cut in a chunk's head") << whole.left(8 + 25 + 6) << true;
    QTest::newRow("an MNG of 4 GB") << QByteArray::fromHex("8a4d4e470d0a1a0affffffff4d484452") << false;
}

// A PNG or MNG whose chunk claims more than the file holds is refused from
// the chunks' heads, before a decoder sets the claimed length aside.
void TestPhotoReader::a_chunk_past_the_files_end_is_found()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, fits);
    const std::span file(reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size()));
    QVERIFY(has_chunk_signature(file));
    QCOMPARE(chunks_fit(file), fits);
}

void TestPhotoReader::a_pictures_kind_is_named_from_its_first_bytes_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QString>("kind");
    const QByteArray zeros(32, '\0');
    // An ISO media file's ftyp box: its size, major brand, minor version,
    // compatible brands.
    const auto ftyp = [](const QByteArray &brands) {
        QByteArray box = QByteArray::fromHex("00000000") + "ftyp" + brands.left(4) + QByteArray(4, '\0') + brands.mid(4);
        box[3] = char(box.size());
        return box + QByteArray::fromHex("000000ea6d657461");
    };
    QTest::newRow("AVIF, as ImageMagick writes it") << ftyp("avifavifmif1miaf") << "AVIF";
    QTest::newRow("AVIF under the still-image brand") << ftyp("mif1avifmiaf") << "AVIF";
    QTest::newRow("HEIC, a phone's photo") << ftyp("heicmif1heicmiaf") << "HEIF";
    QTest::newRow("HEIF under the still-image brand") << ftyp("mif1heic") << "HEIF";
    QTest::newRow("HEIF, the still-image brand alone") << ftyp("mif1mif1") << "HEIF";
    QTest::newRow("a brand past the box is not read") << QByteArray::fromHex("00000010") + "ftypisom" + zeros.left(4) + "avif" << "";
    QTest::newRow("an MP4 video") << ftyp("isomisomiso2avc1mp41") << "";
    QTest::newRow("JPEG XL, a bare codestream") << QByteArray::fromHex("ff0afa1f") + zeros << "JPEG XL";
    QTest::newRow("JPEG XL in its container") << QByteArray::fromHex("0000000c4a584c200d0a870a") + zeros << "JPEG XL";
    QTest::newRow("JPEG 2000") << QByteArray::fromHex("0000000c6a5020200d0a870a") + zeros << "JPEG 2000";
    QTest::newRow("a JPEG 2000 codestream") << QByteArray::fromHex("ff4fff51") + zeros << "JPEG 2000";
    QTest::newRow("WebP") << QByteArray("RIFF\x24\0\0\0WEBPVP8 ", 16) << "WebP";
    QTest::newRow("a WAV sound, also RIFF") << QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16) << "";
    QTest::newRow("TIFF, little-endian") << QByteArray("II*\0\x08\0\0\0", 8) << "TIFF";
    QTest::newRow("TIFF, big-endian") << QByteArray("MM\0*\0\0\0\x08", 8) << "TIFF";
    QTest::newRow("a sheet") << QByteArray("{\"board\": [[0,0,3") << "";
    QTest::newRow("nothing") << QByteArray() << "";
    QTest::newRow("three bytes of a box") << QByteArray::fromHex("000000") << "";
}

// What is named is what the message for a picture with no reader here says.
void TestPhotoReader::a_pictures_kind_is_named_from_its_first_bytes()
{
    QFETCH(QByteArray, head);
    QFETCH(QString, kind);
    const std::string_view named =
        picture_kind(std::span(reinterpret_cast<const std::uint8_t *>(head.constData()), std::size_t(head.size())));
    QCOMPARE(QString::fromLatin1(named.data(), qsizetype(named.size())), kind);
}

void TestPhotoReader::a_picture_in_a_plugins_format_data()
{
    QTest::addColumn<QString>("fixture");      // the picture in that format, if kept here
    QTest::addColumn<QByteArrayList>("names");  // Qt's names for the format
    QTest::addColumn<QByteArray>("head");       // the first bytes of a file in it
    QTest::addColumn<QString>("kind");
    const QString stem = PHOTOS + "/formats/16_privacyfriendly_candidates_yellow";
    QTest::newRow("AVIF") << stem + ".avif" << QByteArrayList{"avif"} << QByteArray() << "AVIF";
    QTest::newRow("HEIF, a phone's photo") << stem + ".heic" << QByteArrayList{"heif", "heic"} << QByteArray() << "HEIF";
    QTest::newRow("JPEG XL") << QString() << QByteArrayList{"jxl"} << QByteArray::fromHex("0000000c4a584c200d0a870a")
                             << "JPEG XL";
}

// Where the release's Qt has a reader for the format, a screenshot in it
// reads as its PNG does; where it has none, the picture is still taken for
// one (not opened as a sheet) and is refused with a message that names
// its format.
void TestPhotoReader::a_picture_in_a_plugins_format()
{
    QFETCH(QString, fixture);
    QFETCH(QByteArrayList, names);
    QFETCH(QByteArray, head);
    QFETCH(QString, kind);
    const QString png = PHOTOS + "/16_privacyfriendly_candidates_yellow.png";
    const auto has = [&](const QList<QByteArray> &formats) {
        return std::any_of(names.begin(), names.end(), [&](const QByteArray &n) { return formats.contains(n); });
    };
    const bool readable = has(QImageReader::supportedImageFormats());
    QString file = fixture;
    if (file.isEmpty()) {
        file = dir_.filePath("picture." + names.first());
        if (readable) {
            if (!has(QImageWriter::supportedImageFormats()))
                QSKIP("Qt reads this format here but cannot write it, and no such picture is kept");
            QVERIFY(QImage(png).save(file, names.first().constData(), 90));
        } else {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(head + QByteArray(64, '\0'));
        }
    }
    QVERIFY(is_picture_file(file));
    const PictureReading picture = read_picture_file(file);
    if (!readable) {
        QVERIFY(!picture.read);
        QCOMPARE(picture.why_not, QStringLiteral("この形式（%1）の画像を読む部品が入っていません").arg(kind));
        return;
    }
    QVERIFY2(picture.read, qPrintable(picture.why_not));
    const QString truth = truth_of(PHOTOS + "/16_privacyfriendly_candidates_yellow.dat");
    QCOMPARE(QString::fromStdString(vision::reading_text(picture.reading)), truth);
    const QString wrong = position_difference(picture.reading, position_in(png.left(png.size() - 4) + ".pm"), true);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void TestPhotoReader::an_outline_too_small_to_read_is_not_tried_data()
{
    QTest::addColumn<int>("side");  // the square's side, in pixels
    QTest::addColumn<bool>("tried");
    QTest::newRow("cells of 9 pixels") << 81 << false;
    QTest::newRow("cells of 11 pixels") << 99 << true;
}

// A picture read at its size holds a small square: under ten pixels a cell,
// its digits could not be told apart, and it is not straightened to be
// looked at (whereas a twelfth of the picture's side would let it through).
void TestPhotoReader::an_outline_too_small_to_read_is_not_tried()
{
    QFETCH(int, side);
    QFETCH(bool, tried);
    cv::Mat picture(400, 400, CV_8UC1, cv::Scalar(255));
    cv::rectangle(picture, cv::Rect(150, 150, side, side), cv::Scalar(0), 3);
    const std::vector<vision::Corners> outlines = vision::grid_outlines(picture);
    const bool found = std::any_of(outlines.begin(), outlines.end(), [&](const vision::Corners &c) {
        return std::abs(c[0].x - 150) < 6 && std::abs(c[2].x - (150 + side)) < 6;
    });
    QCOMPARE(found, tried);
}

void TestPhotoReader::a_digit_joined_from_a_broken_stroke_is_doubtful_data()
{
    QTest::addColumn<int>("gap");  // pixels between the stroke's two halves
    QTest::addColumn<bool>("sure");
    QTest::newRow("a whole stroke") << 0 << true;
    QTest::newRow("a stroke broken by two pixels") << 2 << false;
}

// A thin print's stroke may break; its halves, each too short for a digit,
// are read as one when joined across the gap, but as a doubt: two marks
// may join as well.
void TestPhotoReader::a_digit_joined_from_a_broken_stroke_is_doubtful()
{
    QFETCH(int, gap);
    QFETCH(bool, sure);
    cv::Mat straight(vision::GRID_PX, vision::GRID_PX, CV_8UC1, cv::Scalar(255));
    // A 1 in the middle cell, 24 pixels high (a digit is 14 or more).
    const int left = 4 * vision::CELL_PX + 18, top = 4 * vision::CELL_PX + 8;
    straight(cv::Rect(left, top, 4, 12)).setTo(0);
    straight(cv::Rect(left, top + 12 + gap, 4, 12 - gap)).setTo(0);
    const vision::CellGlyph cell = vision::cell_glyphs(straight)[40];
    QVERIFY2(!cell.glyph.empty(), "no digit was found");
    QCOMPARE(cell.sureness >= vision::SURE, sure);
}

void TestPhotoReader::a_repeated_number_is_doubted_where_it_is_least_sure_data()
{
    // Two 7s in the first row, at r1c2 and r1c8, as sure as given; the
    // cells then named doubtful, as "r1c2 r1c8" or "" for neither.
    QTest::addColumn<float>("first");
    QTest::addColumn<float>("second");
    QTest::addColumn<QString>("doubted");
    QTest::newRow("a player's wrong entry, read as surely as the rest") << 0.99f << 0.995f << "r1c2";
    QTest::newRow("a misread cell, less sure than the one it repeats") << 0.99f << 0.62f << "r1c8";
    QTest::newRow("both far from nearly sure") << 0.8f << 0.9f << "r1c2 r1c8";
    QTest::newRow("one the reader doubts already") << 0.99f << 0.3f << "r1c8";
}

// A number repeated among cells the reader is sure of is a player's wrong
// entry read right, or a misread cell: the least sure of them is named,
// and any the reader is not nearly sure of, not every cell of the repeat.
void TestPhotoReader::a_repeated_number_is_doubted_where_it_is_least_sure()
{
    QFETCH(float, first);
    QFETCH(float, second);
    QFETCH(QString, doubted);
    vision::GridReading reading;
    reading.cells[1] = {7, first};
    reading.cells[7] = {7, second};
    vision::doubt_repeats(reading);
    QStringList named;
    for (int i = 0; i < 81; ++i)
        if (reading.cells[std::size_t(i)].confidence < vision::SURE)
            named << QStringLiteral("r%1c%2").arg(i / 9 + 1).arg(i % 9 + 1);
    QCOMPARE(named.join(u' '), doubted);
}

void TestPhotoReader::text_beside_an_image_is_pasted_when_it_is_a_puzzle_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("read");  // the image read, rather than the text
    QTest::newRow("an image alone") << QString() << true;
    QTest::newRow("beside its address") << "https://example.org/sudoku/today.jpg" << true;
    QTest::newRow("beside a puzzle") << PUZZLE << false;
}

// A browser's copy of an image may carry text beside it: the image is read,
// unless the text reads as a puzzle, which is then what is pasted.
void TestPhotoReader::text_beside_an_image_is_pasted_when_it_is_a_puzzle()
{
    QFETCH(QString, text);
    QFETCH(bool, read);
    const QString photo = QDir(PHOTOS).filePath("image1.jpg");
    const PictureReading picture = read_picture_file(photo);
    QVERIFY(picture.read);
    const QString photos_numbers = QString::fromStdString(vision::reading_text(picture.reading));
    QVERIFY(photos_numbers != PUZZLE);
    AppFixture f;
    auto *data = new QMimeData;
    data->setImageData(QImage(photo));
    if (!text.isEmpty())
        data->setText(text);
    QGuiApplication::clipboard()->setMimeData(data);
    // The box of cells to check, if the reading has any, or a refusal.
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *m = qobject_cast<QMessageBox *>(w))
                m->accept();
    });
    f.app.paste_puzzle();
    QCOMPARE(numbers_of(f.app.sheet()), read ? photos_numbers : PUZZLE);
}

// The digits read become the numbers, every other number and mark goes,
// the focus stays, and one undo brings the sheet back.
void TestPhotoReader::a_reading_is_one_step_on_the_board()
{
    const QString photo = QDir(PHOTOS).filePath("image1.jpg");
    AppFixture f;
    const QString before = "(0,0)=5 (8,8)=1 (4,4){2,3}";
    f.start_with(before);
    f.app.select_focus_number(4);
    const int steps = f.app.history->count();
    // The cells it is unsure of, if any, are named in a box after the board
    // has the reading.
    QString box;
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *m = qobject_cast<QMessageBox *>(w)) {
                box = m->windowTitle();
                m->accept();
            }
    });
    QVERIFY(f.app.read_image_from(photo));
    QVERIFY(box.isEmpty() || box == "読み取りの確認");
    const PictureReading picture = read_picture_file(photo);
    QVERIFY(picture.read);
    QCOMPARE(numbers_of(f.app.sheet()), QString::fromStdString(vision::reading_text(picture.reading)));
    for (int r = 0; r < SIZE; ++r)
        for (int c = 0; c < SIZE; ++c)
            QVERIFY(f.app.sheet().candidates[r][c].empty());
    QCOMPARE(f.app.sheet().focus_num, std::optional<int>(4));
    QCOMPARE(f.app.history->count(), steps + 1);
    f.app.undo();
    QCOMPARE(sheet_text(f.app.sheet()), before);
}

void TestPhotoReader::a_refused_picture_changes_nothing()
{
    AppFixture f;
    const QString before = "(0,0)=5 (4,4){2,3}";
    f.start_with(before);
    const int steps = f.app.history->count();
    const QString path = dir_.filePath("blank.png");
    QImage blank(400, 400, QImage::Format_RGB32);
    blank.fill(Qt::white);
    QVERIFY(blank.save(path));
    QString box;
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *m = qobject_cast<QMessageBox *>(w)) {
                box = m->windowTitle() + "|" + m->text();
                m->accept();
            }
    });
    QVERIFY(!f.app.read_image_from(path));
    QVERIFY2(box.startsWith("画像読み込みエラー|画像から問題を読み取れませんでした。"), qPrintable(box));
    QVERIFY(box.endsWith("理由：画像に 9×9 の盤が見つかりません"));
    QCOMPARE(sheet_text(f.app.sheet()), before);
    QCOMPARE(f.app.history->count(), steps);
}

void TestPhotoReader::the_command_line_prints_the_reading()
{
    const QString photo = QDir(PHOTOS).filePath("image1.jpg");
    QProcess p;
    p.start(QUENDLE_BINARY, {"--read-image", photo});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    // The true numbers, then the cells to check, if the reader has doubts.
    const PictureReading picture = read_picture_file(photo);
    QVERIFY(picture.read);
    QCOMPARE(QString::fromStdString(vision::reading_text(picture.reading)), truth_of(QString(photo).replace(".jpg", ".dat")));
    const QString doubts = doubtful_cells_notation(picture.reading);
    QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()),
             QString::fromStdString(vision::reading_text(picture.reading)) + "\n" + (doubts.isEmpty() ? "" : doubts + "\n"));

    const QString text = dir_.filePath("not a picture.png");
    QFile file(text);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("81 digits, not a picture\n");
    file.close();
    p.start(QUENDLE_BINARY, {"--read-image", text});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 1);
    QCOMPARE(p.readAllStandardOutput(), QByteArray());
    QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains("画像ではないか、読めない形式です"));
}

// A real screenshot with candidate marks in most empty cells: the program's
// --read-image --marks prints its whole position as the pencilmark grid
// that Ctrl+Shift+C copies, where --read-image prints its numbers alone as
// ever; and read in the window, the position goes on the board as one
// step to undo.
void TestPhotoReader::a_screenshots_marks_go_on_the_board()
{
    const QString shot = QDir(PHOTOS).filePath("16_privacyfriendly_candidates_yellow.png");
    const Sheet truth = position_in(QString(shot).replace(".png", ".pm"));
    QVERIFY(truth.board[0][0] || !truth.candidates[0][0].empty());
    QProcess p;
    p.start(QUENDLE_BINARY, {"--read-image", "--marks", shot});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()),
             QString::fromStdString(pencilmark_grid(truth.board, truth.candidates)));
    p.start(QUENDLE_BINARY, {"--read-image", shot});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), numbers_of(truth) + "\n");

    AppFixture f;
    const QString before = "(0,0)=5 (8,8)=1 (4,4){2,3}";
    f.start_with(before);
    f.app.select_focus_number(4);
    const int steps = f.app.history->count();
    QVERIFY(f.app.read_image_from(shot));
    QCOMPARE(sheet_text(f.app.sheet()), sheet_text(truth));
    QCOMPARE(f.app.sheet().focus_num, std::optional<int>(4));
    QVERIFY(f.app.reading_check().doubtful.none());
    QCOMPARE(f.app.history->count(), steps + 1);
    f.app.undo();
    QCOMPARE(sheet_text(f.app.sheet()), before);
}

// For scripts/fit-doubt: each cell as the reader read it, one line a cell,
// added to the file QUENDLE_CELL_FEATURES names.
void TestPhotoReader::the_command_line_writes_each_cells_features()
{
    const QString photo = QDir(PHOTOS).filePath("image1.jpg");
    const QString features = dir_.filePath("features.tsv");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUENDLE_CELL_FEATURES", features);
    p.setProcessEnvironment(env);
    for (int run = 0; run < 2; ++run) {
        p.start(QUENDLE_BINARY, {"--read-image", photo});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
    }
    const vision::GridReading reading = read_picture_file(photo).reading;
    QFile file(features);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2 * 81);  // added to, not written over
    const std::bitset<81> repeated = vision::repeated_cells(reading);
    const double cell_px = std::hypot(reading.corners[1].x - reading.corners[0].x,
                                      reading.corners[1].y - reading.corners[0].y) / 9;
    for (int i = 0; i < 81; ++i) {
        const QStringList w = lines[81 + i].split('\t');
        QCOMPARE(w.size(), 9);
        QCOMPARE(w[0], photo);
        QCOMPARE(w[1].toInt(), i);
        QCOMPARE(w[2].toInt(), reading.cells[std::size_t(i)].digit);
        QVERIFY(std::abs(w[3].toDouble() - reading.cells[std::size_t(i)].confidence) < 1e-4);
        QVERIFY(std::abs(w[4].toDouble() - reading.cells[std::size_t(i)].marks_confidence) < 1e-4);
        QCOMPARE(w[5].toInt(), std::popcount(reading.cells[std::size_t(i)].marks));
        QCOMPARE(w[6].toInt(), int(repeated.test(std::size_t(i))));
        QVERIFY(std::abs(w[7].toDouble() - cell_px) < 0.01);
        QCOMPARE(w[8], QString("-"));
    }

    // A number repeated in a row, and one in a box, with the cells read
    // wrong given.
    vision::GridReading repeats;
    repeats.cells[0].digit = repeats.cells[8].digit = 5;
    repeats.cells[10].digit = repeats.cells[20].digit = 3;
    repeats.cells[30].digit = 5;
    repeats.corners = {{{0, 0}, {270, 0}, {270, 270}, {0, 270}}};
    std::string wrong(81, '0');
    wrong[8] = '1';
    const QString drawn = dir_.filePath("drawn.tsv");
    qputenv("QUENDLE_CELL_FEATURES", drawn.toLocal8Bit());
    vision::write_cell_features(repeats, "drawn", wrong);
    qunsetenv("QUENDLE_CELL_FEATURES");
    QFile written(drawn);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QStringList cells = QString::fromUtf8(written.readAll()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(cells.size(), 81);
    for (int i = 0; i < 81; ++i) {
        const QStringList w = cells[i].split('\t');
        QCOMPARE(w[6].toInt(), int(i == 0 || i == 8 || i == 10 || i == 20));
        QCOMPARE(w[7], QString("30.00"));
        QCOMPARE(w[8], QString(i == 8 ? "1" : "0"));
    }
}

void TestPhotoReader::reads_as_its_photo(const QImage &image, const QString &name, const QString &path,
                                         int named_wrong)
{
    const QString file = dir_.filePath(name);
    QVERIFY(image.save(file, "jpeg", 90));
    const PictureReading picture = read_picture_file(file);
    QVERIFY2(picture.read, qPrintable(picture.why_not));
    const QString truth = truth_of(path.left(path.lastIndexOf('.')) + ".dat");
    const QString untold = wrong_and_sure(picture.reading, truth);
    QVERIFY2(untold.isEmpty(), qPrintable(untold));
    const QString read = QString::fromStdString(vision::reading_text(picture.reading));
    if (named_wrong == 0) {
        QCOMPARE(read, truth);
        return;
    }
    int wrong = 0;
    for (int i = 0; i < 81; ++i)
        wrong += read[i] != truth[i];
    QVERIFY2(wrong <= named_wrong, qPrintable(QString("%1 cells wrong: %2 for %3").arg(wrong).arg(read, truth)));
}

QTEST_MAIN(TestPhotoReader)
#include "test_photo_reader.moc"
