// SPDX-License-Identifier: GPL-3.0-or-later
// The picture of the board: exactly which items are painted, in which order.
#include "board/board_picture.h"
#include "board/colour_palette.h"
#include "sheet/sheet.h"
#include "sheet_text.h"

#include <QtTest>

#include <array>
#include <cmath>

using namespace quendle;

namespace {

// The lines come back in the order they are painted, and the grid test relies on that when it
// finds a line by its index. The item is a variant, so get_if gives null for the other kinds and
// they drop out.
std::vector<Line> lines_of(const Picture &picture)
{
    std::vector<Line> lines;
    for (const Item &item : picture)
        if (const auto *line = std::get_if<Line>(&item))
            lines.push_back(*line);
    return lines;
}

std::vector<TextItem> texts_of(const Picture &picture)
{
    std::vector<TextItem> texts;
    for (const Item &item : picture)
        if (const auto *text = std::get_if<TextItem>(&item))
            texts.push_back(*text);
    return texts;
}

// Filters by kind alone: a cell's colour, a mark's square and its frame come back along with the
// focus's yellow. Tests that expect nothing but yellow must therefore use sheets without colours.
std::vector<FilledRect> shadings_of(const Picture &picture)
{
    std::vector<FilledRect> rects;
    for (const Item &item : picture)
        if (const auto *rect = std::get_if<FilledRect>(&item))
            rects.push_back(*rect);
    return rects;
}

// The fills of the rectangles over pixel (x, y), bottom first.
std::vector<std::string_view> fills_at(const std::vector<FilledRect> &rects, int x, int y)
{
    std::vector<std::string_view> fills;
    // The left and top edges belong to a rectangle, the right and bottom ones do not: one from 72
    // to 144 covers pixels 72 to 143, so neighbouring cells never both claim a pixel.
    for (const FilledRect &r : rects)
        if (r.x0 <= x && x < r.x1 && r.y0 <= y && y < r.y1)
            fills.push_back(r.fill);
    return fills;
}

// Colour as the eye takes it: sRGB to linear light, an eye with one kind
// of cone missing simulated on it (Machado, Oliveira and Fernandes 2009, at
// full severity), then CIELAB, where a distance of 25 is plain at a glance.
using Rgb = std::array<double, 3>;
using Simulation = std::array<Rgb, 3>;
// Each row gives one channel of the result from linear red, green and blue. The identity leaves
// normal sight unchanged. The rows of the other three sum to 1 up to rounding, so white and greys
// stay as they are.
constexpr Simulation NORMAL{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
constexpr Simulation PROTANOPIA{{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
constexpr Simulation DEUTERANOPIA{{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
constexpr Simulation TRITANOPIA{{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};

Rgb linear(std::string_view hex)
{
    const QColor colour(QString::fromUtf8(hex.data(), qsizetype(hex.size())));
    Rgb rgb{colour.redF(), colour.greenF(), colour.blueF()};
    // Undoes the sRGB curve, which is straight near black and a power above that. Half-bright 0x80
    // is 0.502 as stored but about 0.216 as light. The matrices and weights below hold for light
    // only.
    for (double &v : rgb)
        v = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    return rgb;
}

// Expects the result of linear(), not stored channel values. The weights sum to 1, so black gives
// 0 and white 1.
double luminance(const Rgb &l)
{
    return 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
}

Rgb lab_as_seen(std::string_view hex, const Simulation &eye)
{
    const Rgb l = linear(hex);
    Rgb s{};
    // The simulation can leave the range a screen can show: for pure green, protanopia gives a red
    // of 1.05 and a blue of -0.05, which become 1 and 0 here.
    for (int i = 0; i < 3; ++i)
        s[i] = std::clamp(eye[i][0] * l[0] + eye[i][1] * l[1] + eye[i][2] * l[2], 0.0, 1.0);
    // Dividing x and z by the white point brings white to about 1 in all three, and so to a
    // lightness of 100 with almost no colour in the other two.
    const double x = (0.4124 * s[0] + 0.3576 * s[1] + 0.1805 * s[2]) / 0.95047;
    const double y = 0.2126 * s[0] + 0.7152 * s[1] + 0.0722 * s[2];
    const double z = (0.0193 * s[0] + 0.1192 * s[1] + 0.9505 * s[2]) / 1.08883;
    // The cube root is too steep near zero, so a straight piece replaces it there. Black gives
    // 16/116, which makes its lightness exactly 0.
    const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double distance(const Rgb &a, const Rgb &b)
{
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

}  // namespace

// Qt Test runs each private slot as a test of its own, and marks_data() supplies the rows for
// marks() through its name. The tests build a Sheet, pass it to redraw() and examine the items
// returned; nothing is painted on a screen.
class TestBoardPicture : public QObject {
    Q_OBJECT
private slots:
    void empty_sheet_is_the_twenty_grid_lines();
    void grid_lies_over_everything();
    void no_shading_without_blocked_cells();
    void shading_covers_exactly_the_blocked_cells();
    void shading_everywhere_when_the_focus_is_in_every_row();
    void number_hides_the_marks_underneath();
    void marks_data();
    void marks();
    void colours_under_what_a_cell_shows();
    void the_palette_for_every_eye();
};

void TestBoardPicture::empty_sheet_is_the_twenty_grid_lines()
{
    const Picture picture = redraw(Sheet{});
    QCOMPARE(picture.size(), size_t(20));
    const auto lines = lines_of(picture);
    QCOMPARE(lines.size(), size_t(20));
    const int widths[] = {5, 1, 1, 5, 1, 1, 5, 1, 1, 5};
    for (int i = 0; i <= 9; ++i) {
        const int at = 72 * i;
        // Horizontal and vertical lines alternate: i = 3 gives lines[6] across at y = 216 and
        // lines[7] down at x = 216. The far end is 9 * 72 = 648.
        QCOMPARE(lines[2 * i], (Line{0, at, 648, at, widths[i], "black"}));  // horizontal
        QCOMPARE(lines[2 * i + 1], (Line{at, 0, at, 648, widths[i], "black"}));  // vertical
    }
}

void TestBoardPicture::grid_lies_over_everything()
{
    Sheet sheet = sheet_from_text("(0,0)=3");
    sheet.candidates[8][8] = {1, 9};
    sheet.focus_num = 3;
    const Picture picture = redraw(sheet);
    // The 3 shades its own cell and its 20 peers, then come one number, two marks and the 20 grid
    // lines.
    QCOMPARE(picture.size(), size_t(21 + 1 + 2 + 20));
    // Compared for equality, so it fails both for a line painted too early and for anything else
    // among the last 20 items.
    for (size_t i = 0; i < picture.size(); ++i)
        QCOMPARE(std::holds_alternative<Line>(picture[i]), i >= picture.size() - 20);
    // The shading lies under every number and mark: the 21 shaded cells
    // come first.
    for (size_t i = 0; i < picture.size(); ++i)
        QCOMPARE(std::holds_alternative<FilledRect>(picture[i]), i < 21);
}

void TestBoardPicture::no_shading_without_blocked_cells()
{
    Sheet sheet;
    sheet.focus_num = 6;
    // The focus number stands here only as a mark, and a mark blocks no cell.
    sheet.candidates[4][4] = {6};
    QVERIFY(shadings_of(redraw(sheet)).empty());
}

void TestBoardPicture::shading_covers_exactly_the_blocked_cells()
{
    Sheet sheet = sheet_from_text("(0,8)=2 (4,4)=7");
    sheet.focus_num = 7;
    const auto rects = shadings_of(redraw(sheet));
    std::vector<FilledRect> expected;
    // Built row by row, so the comparison below also fixes the order of the shading. The
    // expectation comes from cannot_place() itself, hence the separate count of 22.
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            if (sheet.cannot_place(r, c, 7))
                expected.push_back({72 * c, 72 * r, 72 * c + 72, 72 * r + 72, "yellow"});
    QCOMPARE(expected.size(), size_t(22));  // the 7 with its 20 peers, and the 2
    QCOMPARE(rects, expected);

    // The numbers are still on the board; without a focus number nothing is shaded.
    sheet.focus_num.reset();
    QVERIFY(shadings_of(redraw(sheet)).empty());
}

void TestBoardPicture::shading_everywhere_when_the_focus_is_in_every_row()
{
    Sheet sheet;
    // Puts the 1s in columns 0, 3, 6, 1, 4, 7, 2, 5, 8, one in each row, column and box. Row 4,
    // for example, gives (12 + 1) % 9 = 4.
    for (int r = 0; r < 9; ++r)
        sheet.board[r][(r * 3 + r / 3) % 9] = 1;
    sheet.focus_num = 1;
    QCOMPARE(shadings_of(redraw(sheet)).size(), size_t(81));
}

void TestBoardPicture::number_hides_the_marks_underneath()
{
    Sheet sheet = sheet_from_text("(2,3)=8");
    // Set directly, so that the cell holds a number and marks at once.
    sheet.candidates[2][3] = {1, 2, 3};
    const auto texts = texts_of(redraw(sheet));
    QCOMPARE(texts.size(), size_t(1));
    QCOMPARE(texts[0], (TextItem{3 * 72 + 36, 2 * 72 + 36, "8", FONT_MAIN, "black"}));
    QCOMPARE(FONT_MAIN, (FontSpec{"Arial", 42}));
}

void TestBoardPicture::marks_data()
{
    QTest::addColumn<int>("mark");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    // A cell has three by three slots of 24 pixels, with marks centred in them: mark 7 is in the
    // first column and third row, so 12 across and 2 * 24 + 12 = 60 down.
    QTest::newRow("1") << 1 << 12 << 12;
    QTest::newRow("3") << 3 << 60 << 12;
    QTest::newRow("5") << 5 << 36 << 36;
    QTest::newRow("7") << 7 << 12 << 60;
    QTest::newRow("9") << 9 << 60 << 60;
}

void TestBoardPicture::marks()
{
    QFETCH(int, mark);
    QFETCH(int, dx);
    QFETCH(int, dy);
    // The second cell has different row and column numbers, so swapping x and y would show: mark 5
    // there belongs at (540, 396).
    for (const auto &[r, c] : {std::pair{0, 0}, std::pair{5, 7}}) {
        Sheet sheet;
        sheet.candidates[r][c] = {mark};
        const auto texts = texts_of(redraw(sheet));
        QCOMPARE(texts.size(), size_t(1));
        QCOMPARE(texts[0], (TextItem{72 * c + dx, 72 * r + dy, std::to_string(mark),
                                     FontSpec{"Arial", 12}, "black"}));
    }
}

// A cell's colour fills it, or stands inside the focus's shading where
// both apply; a coloured mark stands on a framed square of its colour,
// drawn under it; a number's cell shows its colour, not its hidden marks'.
void TestBoardPicture::colours_under_what_a_cell_shows()
{
    Sheet sheet = sheet_from_text("(0,8)=5 (1,1){4,6}");
    sheet.focus_num = 5;
    sheet.colour_cell(0, 1, 2);  // shaded: 5 stands in row 0
    sheet.colour_cell(4, 4, 1);  // not shaded
    sheet.colour_mark(1, 1, 4, 3);
    sheet.colour_cell(0, 8, 8);
    const Picture picture = redraw(sheet);
    const auto rects = shadings_of(picture);
    const auto at = [&](int x, int y) { return fills_at(rects, x, y); };
    // A pixel near the edge of the shaded cell is yellow alone, and its centre is the colour
    // alone: the yellow is not painted beneath the colour.
    QCOMPARE(at(72 + 2, 2), (std::vector<std::string_view>{"yellow"}));
    QCOMPARE(at(72 + 36, 36), (std::vector<std::string_view>{"#5070ff"}));
    QCOMPARE(at(4 * 72, 4 * 72), (std::vector<std::string_view>{"#f84040"}));
    QCOMPARE(at(4 * 72 + 71, 4 * 72 + 71), (std::vector<std::string_view>{"#f84040"}));
    QCOMPARE(at(8 * 72 + 36, 36), (std::vector<std::string_view>{"#d0ff98"}));
    // The last yellow pixel before the colour on the left, then the first yellow row after it at
    // the bottom.
    QCOMPARE(at(8 * 72 + SHADED_COLOUR_INSET - 1, 36), (std::vector<std::string_view>{"yellow"}));
    QCOMPARE(at(8 * 72 + 36, 72 - SHADED_COLOUR_INSET), (std::vector<std::string_view>{"yellow"}));
    const FilledRect inside{72 + SHADED_COLOUR_INSET, SHADED_COLOUR_INSET, 2 * 72 - SHADED_COLOUR_INSET,
                            72 - SHADED_COLOUR_INSET, "#5070ff"};
    // fills_at() cannot tell one rectangle from several that meet, so the exact rectangle is
    // looked for as well.
    QVERIFY(std::find(rects.begin(), rects.end(), inside) != rects.end());

    // Mark 4 of (1,1), centred on (72 + 12, 72 + 36); mark 6 has no colour.
    QCOMPARE(at(72 + 12 - 9, 72 + 36 - 9), (std::vector<std::string_view>{"#60c078"}));
    // The square is 18 pixels wide, from 9 before the centre to 8 after it: x = 75 to 92 here. The
    // pixels at 74 and 93 must be bare.
    QCOMPARE(at(72 + 12 + 8, 72 + 36 + 8), (std::vector<std::string_view>{"#60c078"}));
    QCOMPARE(at(72 + 12 - 10, 72 + 36), (std::vector<std::string_view>{}));
    QCOMPARE(at(72 + 12 + 9, 72 + 36), (std::vector<std::string_view>{}));
    QCOMPARE(at(72 + 60, 72 + 36), (std::vector<std::string_view>{}));
    // On a cell of its own colour, the square is framed.
    sheet.colour_cell(1, 1, 3);
    // The sheet has changed, so it needs a new picture; rects and picture still show the cell
    // without its colour.
    const auto framed = shadings_of(redraw(sheet));
    const auto layers = [&](int x, int y) { return fills_at(framed, x, y); };
    // Just outside the square the frame lies on the cell's colour. At its centre the mark's colour
    // covers the frame, making three layers.
    QCOMPARE(layers(72 + 12 - 10, 72 + 36), (std::vector<std::string_view>{"#60c078", MARK_TILE_FRAME}));
    QCOMPARE(layers(72 + 12, 72 + 36), (std::vector<std::string_view>{"#60c078", MARK_TILE_FRAME, "#60c078"}));
    QCOMPARE(texts_of(picture).size(), size_t(3));
}

// Every two colours of the palette stay apart for every eye, none comes
// near the focus's yellow or the board's white, and a black digit reads on
// each.
void TestBoardPicture::the_palette_for_every_eye()
{
    const std::pair<const char *, Simulation> eyes[] = {
        {"normal", NORMAL}, {"protanopia", PROTANOPIA}, {"deuteranopia", DEUTERANOPIA}, {"tritanopia", TRITANOPIA}};
    for (const auto &[eye, simulation] : eyes) {
        for (int a = 1; a <= COLOURS; ++a) {
            const auto name = [](int k) { return QString::fromUtf8(palette_colour(k).name.data()); };
            // Distance is the same both ways, so each pair is tested once. Colours count from 1,
            // as in the sheet, where 0 means none.
            for (int b = a + 1; b <= COLOURS; ++b) {
                const double d = distance(lab_as_seen(palette_colour(a).fill, simulation),
                                          lab_as_seen(palette_colour(b).fill, simulation));
                QVERIFY2(d >= 25, qPrintable(QString("%1 and %2 for %3: %4").arg(name(a), name(b), eye).arg(d)));
            }
            for (std::string_view other : {std::string_view("#ffff00"), std::string_view("#ffffff")}) {
                const double d = distance(lab_as_seen(palette_colour(a).fill, simulation), lab_as_seen(other, simulation));
                // A lower limit than between two palette colours: yellow and white are only
                // backgrounds.
                QVERIFY2(d >= 14, qPrintable(QString("%1 and %2 for %3: %4").arg(name(a)).arg(other.data()).arg(eye).arg(d)));
            }
        }
    }
    for (const PaletteColour &colour : PALETTE) {
        // The contrast ratio of the web accessibility guidelines, whose minimum for ordinary text
        // is 4.5. Against black that needs a luminance of at least 4.5 * 0.05 - 0.05 = 0.175.
        const double contrast = (luminance(linear(colour.fill)) + 0.05) / 0.05;  // black's luminance is 0
        QVERIFY2(contrast >= 4.5, qPrintable(QString("%1: %2").arg(colour.fill.data()).arg(contrast)));
    }
}

// Runs without creating an application object, so a test added here must not need one, as widgets
// do.
QTEST_APPLESS_MAIN(TestBoardPicture)
#include "test_board_picture.moc"
