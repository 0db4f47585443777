// SPDX-License-Identifier: GPL-3.0-or-later
#include "cell_glyphs.h"

#include "grid_outline.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace quendle::vision {

namespace {


}  // namespace

cv::Mat glyph_of(const cv::Mat &ink, const cv::Rect &box)
{
    const cv::Mat part = ink(box);
    const int inner = GLYPH_PX - 8;
    const double scale = double(inner) / std::max(box.width, box.height);
    const int w = std::max(1, int(box.width * scale + 0.5)), h = std::max(1, int(box.height * scale + 0.5));
    cv::Mat scaled;
    cv::resize(part, scaled, cv::Size(w, h), 0, 0, cv::INTER_AREA);
    cv::Mat glyph = cv::Mat::zeros(GLYPH_PX, GLYPH_PX, CV_8U);
    scaled.copyTo(glyph(cv::Rect((GLYPH_PX - w) / 2, (GLYPH_PX - h) / 2, w, h)));
    return glyph;
}

cv::Mat cell_view(const cv::Mat &grey_cell)
{
    cv::Mat small;
    cv::resize(grey_cell, small, cv::Size(GLYPH_PX, GLYPH_PX), 0, 0, cv::INTER_AREA);
    cv::Mat ink;
    cv::bitwise_not(small, ink);
    // The paper's level: the middle one of the cell's (most of a cell is paper).
    std::vector<uchar> levels(ink.begin<uchar>(), ink.end<uchar>());
    std::nth_element(levels.begin(), levels.begin() + levels.size() / 2, levels.end());
    const double paper = levels[levels.size() / 2];
    double darkest = 0;
    cv::minMaxLoc(ink, nullptr, &darkest);
    const double scale = 255.0 / std::max(darkest - paper, 16.0);
    cv::Mat view;
    ink.convertTo(view, CV_8U, scale, -paper * scale);
    return view;
}

namespace {

// A reading from pieces of ink joined across a gap is left for the user to
// check: two candidate marks may join as well as the halves of a digit.
constexpr float JOINED_SURENESS = 0.45f;
// The least ink, in cells squared, of a piece of a broken stroke.
constexpr double MIN_PIECE = 0.01;
// No digit is wider than this, as a share of its height.
constexpr double WIDEST_DIGIT = 1.1;
// A photo's digit written by hand may be wider: the hand's 2 and 5 run
// out sideways.
constexpr double WIDEST_WRITTEN_DIGIT = 1.5;
// In a photo, ink at least this high (in cells) that is not a digit by
// its size, and no wider than this for its height, nor further from the
// cell's middle than this, is proposed to the network: it may be a digit
// written small or flat, or in a corner.
constexpr double PROPOSED_HEIGHT = 0.15;
constexpr double WIDEST_PROPOSED = 3.0;
constexpr double PROPOSED_OFF_CENTRE = 0.12;
constexpr int MARKS_PIECES = 3;

// The pieces whose labels are marked 255 in `marked`, in one pass over the
// labels: a noisy cell has hundreds of pieces, and a mask for each would
// take time in their square.
cv::Mat pieces_of(const cv::Mat &labels, const std::vector<uchar> &marked)
{
    cv::Mat pieces(labels.size(), CV_8U);
    for (int y = 0; y < labels.rows; ++y) {
        const int *label = labels.ptr<int>(y);
        uchar *piece = pieces.ptr<uchar>(y);
        for (int x = 0; x < labels.cols; ++x)
            piece[x] = marked[std::size_t(label[x])];
    }
    return pieces;
}

// Pieces of ink at least MARK_HEIGHT of the cell high and no larger than
// a mark each way (those at the cell's sides cut by its margin): three or
// more are candidate marks, no digit.
constexpr double MARK_HEIGHT = 0.08;
constexpr double MARK_SIZE = 0.3;
constexpr int MARKS_CELLS = 4;

bool marks_like(const cv::Mat &cell_ink)
{
    cv::Mat labels, stats, centroids;
    const int n = cv::connectedComponentsWithStats(cell_ink, labels, stats, centroids, 8, CV_32S);
    int marks = 0;
    for (int k = 1; k < n; ++k) {
        const int w = stats.at<int>(k, cv::CC_STAT_WIDTH), h = stats.at<int>(k, cv::CC_STAT_HEIGHT);
        marks += h >= MARK_HEIGHT * CELL_PX && h <= MARK_SIZE * CELL_PX && w <= MARK_SIZE * CELL_PX;
    }
    return marks >= MARKS_PIECES;
}

struct Digit {
    cv::Mat ink;  // the digit's ink alone, the cell's size
    cv::Rect box;
};

// The pieces of a cell's ink that a thin print's broken stroke could be:
// not specks of the paper's grain or a shadow's edge, nor what touches the
// cell's lines; and how many there are. Fewer than two are no broken
// stroke, and are not drawn.
cv::Mat stroke_pieces(const cv::Mat &cell_ink, int &count)
{
    const int c = CELL_PX;
    cv::Mat labels, stats, centroids;
    const int n = cv::connectedComponentsWithStats(cell_ink, labels, stats, centroids, 8, CV_32S);
    std::vector<uchar> kept(std::size_t(n), 0);
    count = 0;
    for (int k = 1; k < n; ++k) {
        const int x = stats.at<int>(k, cv::CC_STAT_LEFT), y = stats.at<int>(k, cv::CC_STAT_TOP);
        const int w = stats.at<int>(k, cv::CC_STAT_WIDTH), h = stats.at<int>(k, cv::CC_STAT_HEIGHT);
        if (stats.at<int>(k, cv::CC_STAT_AREA) >= MIN_PIECE * c * c && x > 0 && y > 0 && x + w < cell_ink.cols
            && y + h < cell_ink.rows) {
            kept[std::size_t(k)] = 255;
            ++count;
        }
    }
    return count < 2 ? cv::Mat() : pieces_of(labels, kept);
}

// Whether a point (x, y) of `ink` lies at least `off_centre` of its size in
// from each of its sides: in the middle, where a cell's digit stands.
bool central(const cv::Mat &ink, double x, double y, double off_centre = 0.2)
{
    return x > ink.cols * off_centre && x < ink.cols * (1 - off_centre) && y > ink.rows * off_centre
           && y < ink.rows * (1 - off_centre);
}

// The digit in the ink: the biggest central piece at least a digit high,
// with the parts of a broken stroke close by. Pieces are what touch once
// the ink is grown by `join` pixels each way (0: what touches as it is).
// Also the height, in cells, of the tallest piece that is not a digit, and
// whether a piece of a digit's height was wider than any digit.
// `widest` (0: as `sharp` says) is the most a digit's width may be for its
// height; its middle lies at least `off_centre` of the cell from its sides.
std::optional<Digit> find_digit(const cv::Mat &ink, int join, double digit_height, bool sharp,
                                double &tallest_other, bool &too_wide, bool *took_blob = nullptr, double widest = 0,
                                double off_centre = 0.2)
{
    const int c = CELL_PX;
    // Grown into a picture of its own: the ink itself stays as it is.
    cv::Mat grown;
    if (join > 0)
        cv::dilate(ink, grown, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(2 * join + 1, 2 * join + 1)),
                   cv::Point(-1, -1), 1, cv::BORDER_CONSTANT | cv::BORDER_ISOLATED, cv::Scalar(0));
    else
        grown = ink;
    cv::Mat labels;
    const int n = cv::connectedComponents(grown, labels, 8, CV_32S);
    // Each piece's ink and the box around it, in one pass: the rows come
    // in order, so a piece's first row is its top and its last its bottom.
    struct Piece {
        int area = 0, left = 0, right = -1, top = 0, bottom = 0;
        cv::Rect box() const { return {left, top, right - left + 1, bottom - top + 1}; }
    };
    std::vector<Piece> pieces(std::size_t(n), Piece{0, ink.cols, -1, 0, 0});
    for (int y = 0; y < ink.rows; ++y) {
        const uchar *inked = ink.ptr<uchar>(y);
        const int *label = labels.ptr<int>(y);
        for (int x = 0; x < ink.cols; ++x)
            if (inked[x]) {
                Piece &p = pieces[std::size_t(label[x])];
                if (!p.area++)
                    p.top = y;
                p.bottom = y;
                p.left = std::min(p.left, x);
                p.right = std::max(p.right, x);
            }
    }
    int digit = 0;
    tallest_other = 0;
    too_wide = false;
    for (int k = 1; k < n; ++k) {
        const Piece &p = pieces[std::size_t(k)];
        if (p.area == 0)
            continue;
        const cv::Rect b = p.box();
        const double cx = b.x + b.width / 2.0, cy = b.y + b.height / 2.0;
        // A remnant of a line runs along an edge, thin and long; a thin
        // stroke from top to foot in the middle is a handwritten 1.
        const bool along_edge = (b.width <= 4 && (b.x == 0 || b.br().x == ink.cols))
                                || (b.height <= 4 && (b.y == 0 || b.br().y == ink.rows)) || b.width >= ink.cols - 1
                                || (b.height >= ink.rows - 1 && b.width <= 4
                                    && (cx < ink.cols / 4.0 || cx > ink.cols * 0.75));
        const bool in_middle = central(ink, cx, cy, off_centre);
        // No digit is wider than it is tall (a photo's, written by hand, no
        // wider than half as much again): such ink is marks run together
        // on a highlight behind them; nor, drawn sharp, a round, solid blob:
        // a mark on an app's disc (a photo's blurred bold digit may be one).
        const bool blob = sharp && b.width >= 0.9 * b.height && p.area >= 0.65 * b.width * b.height;
        const double most = widest > 0 ? widest : sharp ? WIDEST_DIGIT : WIDEST_WRITTEN_DIGIT;
        const bool wide = b.width > most * b.height || (blob && !took_blob);
        if (!along_edge && in_middle && b.height >= digit_height * c && wide)
            too_wide = true;
        if (!along_edge && in_middle && !wide && b.height >= digit_height * c && p.area > pieces[std::size_t(digit)].area) {
            digit = k;
            if (took_blob)
                *took_blob = blob;
        }
        else if (!along_edge)
            tallest_other = std::max(tallest_other, double(b.height) / c);
    }
    if (digit == 0)
        return std::nullopt;
    // Parts of a broken stroke close by belong to the digit too.
    cv::Rect box = pieces[std::size_t(digit)].box();
    for (int k = 1; k < n; ++k) {
        const Piece &p = pieces[std::size_t(k)];
        const cv::Rect b = p.box();
        const cv::Rect grown_box(box.x - 2, box.y - 2, box.width + 4, box.height + 4);
        if (p.area && (b & grown_box).area() > 0 && b.height < ink.rows - 1 && b.width < ink.cols - 1)
            box |= b;
    }
    // Drawn sharp, what those parts make is wider than any digit: marks
    // beside a disc that was taken for one.
    if (sharp && box.width > WIDEST_DIGIT * box.height) {
        too_wide = true;
        return std::nullopt;
    }
    std::vector<uchar> inside(std::size_t(n), 0);
    for (int k = 1; k < n; ++k) {
        const Piece &p = pieces[std::size_t(k)];
        if (p.area && (p.box() & box) == p.box())
            inside[std::size_t(k)] = 255;
    }
    Digit found{pieces_of(labels, inside), box};
    found.ink &= ink;
    return found;
}

// The digit's glyph in the picture's grey levels, ink white on black: a
// blurred photo's shading keeps the gaps in a 6 or a 5 that the threshold
// fills in. The paper around the digit is 0 and its darkest ink 255;
// whatever is not near the digit's own ink is left out.
cv::Mat grey_glyph(const cv::Mat &grey_cell, const Digit &digit)
{
    cv::Mat ink, near;
    cv::bitwise_not(grey_cell, ink);
    cv::dilate(digit.ink, near, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(5, 5)), cv::Point(-1, -1), 1,
               cv::BORDER_CONSTANT | cv::BORDER_ISOLATED, cv::Scalar(0));
    // The paper's level: the middle one of those around the digit's strokes.
    std::vector<uchar> around;
    around.reserve(std::size_t(ink.rows) * std::size_t(ink.cols));
    for (int y = 0; y < ink.rows; ++y) {
        const uchar *is_near = near.ptr<uchar>(y), *own = digit.ink.ptr<uchar>(y), *level = ink.ptr<uchar>(y);
        for (int x = 0; x < ink.cols; ++x)
            if (is_near[x] && !own[x])
                around.push_back(level[x]);
    }
    double paper = 0;
    if (!around.empty()) {
        std::nth_element(around.begin(), around.begin() + around.size() / 2, around.end());
        paper = around[around.size() / 2];
    }
    double darkest = 0;
    cv::minMaxLoc(ink, nullptr, &darkest, nullptr, nullptr, digit.ink);
    const double scale = 255.0 / std::max(darkest - paper, 1.0);
    cv::Mat level;
    ink.convertTo(level, CV_8U, scale, -paper * scale);
    level.setTo(0, near == 0);
    // A pixel more each way takes in the strokes' soft edges.
    const cv::Rect box = cv::Rect(digit.box.x - 1, digit.box.y - 1, digit.box.width + 2, digit.box.height + 2)
                         & cv::Rect(0, 0, grey_cell.cols, grey_cell.rows);
    return glyph_of(level, box);
}

// The cell's ink without the remnants of its lines: a row near its top or
// foot (a column near a side) that ink fills nearly across. A digit written
// large touches a line, and with it would make one piece as wide as the
// cell, taken for the line's.
cv::Mat without_lines(const cv::Mat &cell)
{
    constexpr double ACROSS = 0.75;  // of the row or column, inked
    cv::Mat out;
    const auto clear = [&](bool rows, int at) {
        if (out.empty())
            out = cell.clone();
        (rows ? out.row(at) : out.col(at)).setTo(0);
    };
    for (int k = 0; k < std::max(1, cell.rows / 5); ++k)
        for (const int at : {k, cell.rows - 1 - k})
            if (cv::countNonZero(cell.row(at)) >= ACROSS * cell.cols)
                clear(true, at);
    for (int k = 0; k < std::max(1, cell.cols / 5); ++k)
        for (const int at : {k, cell.cols - 1 - k})
            if (cv::countNonZero(cell.col(at)) >= ACROSS * cell.rows)
                clear(false, at);
    return out.empty() ? cell : out;
}

// The digit's glyphs with the cell's top left corner cut off, when the
// digit reaches into that corner: a small label stands there (a killer
// puzzle's cage sum), which a digit centred in its cell never does. The
// label's foot is the first row the digit's ink leaves the cell's left
// third; where the label ends and the digit begins is not seen in the ink
// alone (the sum's last figure runs into a 1's flag), so the corner is cut
// ever wider.
std::vector<cv::Mat> cut_glyphs(const cv::Mat &cell, const cv::Mat &grey_cell, const Digit &digit,
                                const DigitSizes &sizes)
{
    std::vector<cv::Mat> cut;
    if (digit.box.x > 1 || digit.box.y > 1)
        return cut;
    const int third = cell.cols / 3;
    int foot = 0;
    while (foot < cell.rows / 2 && cv::countNonZero(digit.ink(cv::Rect(0, foot, third, 1))) > 0)
        ++foot;
    if (foot == 0 || foot >= cell.rows / 2)
        return cut;
    for (int width = third; width <= cell.cols / 2; width += 2) {
        cv::Mat without = cell.clone();
        without(cv::Rect(0, 0, width, foot)).setTo(0);
        double tallest_other = 0;
        bool too_wide = false;
        const std::optional<Digit> rest = find_digit(without, 0, sizes.digit, sizes.sharp, tallest_other, too_wide);
        if (rest && (rest->box.x > 1 || rest->box.y > 1))
            cut.push_back(grey_glyph(grey_cell, *rest));
    }
    return cut;
}

cv::Mat ink_of(const cv::Mat &straight)
{
    cv::Mat ink;
    cv::adaptiveThreshold(straight, ink, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY_INV, CELL_PX / 2 * 2 + 1, 9);
    return ink;
}

// Inside the cell's lines, which may lean a little on a photo.
cv::Rect inside_cell(int i, int margin = CELL_PX / 8)
{
    const int c = CELL_PX;
    return {(i % 9) * c + margin, (i / 9) * c + margin, c - 2 * margin, c - 2 * margin};
}

// A digit drawn nearly the cell's height (an app's large digits) reaches
// past the margin kept clear of the cell's lines: it is looked for again
// this near the lines, their remnants cleared.
constexpr int NEAR_THE_LINES = CELL_PX / 20;

// The height of the tallest piece in each cell that stands clear of its
// lines, in pixels (0: none).
std::array<int, 81> tallest_pieces(const cv::Mat &ink)
{
    std::array<int, 81> tallest{};
    cv::Mat labels, stats, centroids;
    for (int i = 0; i < 81; ++i) {
        const cv::Mat cell = ink(inside_cell(i));
        const int n = cv::connectedComponentsWithStats(cell, labels, stats, centroids, 8, CV_32S);
        for (int k = 1; k < n; ++k) {
            const int x = stats.at<int>(k, cv::CC_STAT_LEFT), y = stats.at<int>(k, cv::CC_STAT_TOP);
            const int w = stats.at<int>(k, cv::CC_STAT_WIDTH), h = stats.at<int>(k, cv::CC_STAT_HEIGHT);
            if (x > 0 && y > 0 && x + w < cell.cols && y + h < cell.rows)
                tallest[std::size_t(i)] = std::max(tallest[std::size_t(i)], h);
        }
    }
    return tallest;
}

}  // namespace

DigitSizes drawn_digit_sizes(const cv::Mat &straight)
{
    // Digits are told from marks by the ink's core alone (its paper is
    // white), without the soft edges that make a small mark look nearly as
    // tall as a digit; the sizes are then given in the ink digits are
    // found in, soft edges and all.
    cv::Mat core;
    cv::threshold(straight, core, 128, 255, cv::THRESH_BINARY_INV);
    const std::array<int, 81> cores = tallest_pieces(core), inks = tallest_pieces(ink_of(straight));
    std::vector<int> heights;
    for (int h : cores)
        if (h > 0)
            heights.push_back(h);
    // A puzzle shows at least 17 digits: the 17th tallest piece is one.
    constexpr std::size_t FEWEST_DIGITS = 17;
    const DigitSizes photo;
    if (heights.size() < FEWEST_DIGITS)
        return photo;
    std::nth_element(heights.begin(), heights.begin() + FEWEST_DIGITS - 1, heights.end(), std::greater<>());
    const double digit = heights[FEWEST_DIGITS - 1];
    // The least ink of a digit's cell, the most of a mark's.
    int least_digit = CELL_PX, most_mark = 0;
    bool between = false;
    for (std::size_t i = 0; i < 81; ++i) {
        if (cores[i] >= 0.8 * digit && inks[i] > 0)
            least_digit = std::min(least_digit, inks[i]);
        else if (cores[i] > 0)
            most_mark = std::max(most_mark, inks[i]);
        between = between || (cores[i] > 0.7 * digit && cores[i] < 0.8 * digit);
    }
    // Marks nearly as tall as the digits: a doubt about every cell with ink
    // near a digit's height.
    if (between || most_mark >= least_digit)
        return {photo.digit, std::min(photo.doubt, 0.7 * least_digit / CELL_PX)};
    if (least_digit >= photo.digit * CELL_PX)
        return photo;
    return {double(least_digit) / CELL_PX, double(most_mark + 1) / CELL_PX};
}

namespace {

// Whether a photo's cell, no piece of its ink a digit, may hold a digit
// broken into pieces (a thin or light stroke that a heavy JPEG's blocks, a
// shadow's edge or a faded print broke): pieces that together stand a
// digit's height, no wider than tall, in the cell's middle, inking a tenth
// of the box round them or more. Such a cell is left to the user rather
// than read as surely empty.
bool broken_digit(const cv::Mat &cell, const DigitSizes &sizes)
{
    // A screen draws its strokes whole, and its small marks, which the
    // marks' reader reads, stand as such pieces do.
    if (sizes.sharp)
        return false;
    const cv::Rect ink = cv::boundingRect(cell);
    const double c = CELL_PX;
    const double cx = ink.x + ink.width / 2.0, cy = ink.y + ink.height / 2.0;
    return central(cell, cx, cy) && ink.height >= sizes.digit * c && ink.width <= ink.height
           && cv::countNonZero(cell) >= 0.1 * ink.area();
}

}  // namespace

std::array<CellGlyph, 81> cell_glyphs(const cv::Mat &straight, const DigitSizes &sizes)
{
    const cv::Mat ink = ink_of(straight);
    std::array<CellGlyph, 81> glyphs;
    int marks_cells = 0;
    for (int i = 0; i < 81; ++i) {
        const cv::Rect inside = inside_cell(i);
        const cv::Mat cell = without_lines(ink(inside));
        // A cell without ink is empty, and sure to be (most of a puzzle's are).
        if (cv::countNonZero(cell) == 0) {
            glyphs[i].sureness = 1.0f;
            continue;
        }
        double tallest_other = 0;
        bool too_wide = false;
        bool blob = false;
        std::optional<Digit> digit =
            find_digit(cell, 0, sizes.digit, sizes.sharp, tallest_other, too_wide, &blob);
        glyphs[i].blob = blob && digit;
        // A thin print's stroke may break in the photo: its pieces are tried
        // joined across a pixel or two. A single piece was tried as it is.
        int count = 0;
        const cv::Mat pieces = digit ? cv::Mat() : stroke_pieces(cell, count);
        for (int join = 1; !digit && count > 1 && join <= 2; ++join) {
            double unused = 0;
            bool unused_wide = false;
            digit = find_digit(pieces, join, sizes.digit, sizes.sharp, unused, unused_wide);
            if (digit)
                glyphs[i].sureness = JOINED_SURENESS;
        }
        if (!digit) {
            // Ink almost a digit's height leaves a doubt about an empty cell.
            // So does ink of a digit's height wider than a digit.
            const bool almost = tallest_other > sizes.doubt && tallest_other < sizes.digit;
            glyphs[i].broken = broken_digit(cell, sizes);
            glyphs[i].sureness = too_wide || almost || glyphs[i].broken ? 0.3f : 1.0f;
            if (sizes.sharp)
                continue;
            // In a photo, smaller, flatter or further off the middle, it may
            // be a digit written by hand: the network decides.
            double unused = 0;
            bool unused_wide = false;
            std::optional<Digit> proposed = find_digit(cell, 0, PROPOSED_HEIGHT, false, unused, unused_wide,
                                                       nullptr, WIDEST_PROPOSED, PROPOSED_OFF_CENTRE);
            for (int join = 1; !proposed && count > 1 && join <= 2; ++join)
                proposed = find_digit(pieces, join, PROPOSED_HEIGHT, false, unused, unused_wide, nullptr, WIDEST_PROPOSED,
                                      PROPOSED_OFF_CENTRE);
            // Three small pieces or more apart are candidate marks (a
            // screenshot's, photographed or saved as a JPEG), no digit.
            if (marks_like(cell)) {
                ++marks_cells;
                proposed.reset();
            }
            if (proposed) {
                glyphs[i].glyph = grey_glyph(straight(inside), *proposed);
                glyphs[i].cell = cell_view(straight(inside));
                glyphs[i].proposed = true;
            }
            continue;
        }
        // Cut off by the margin at its top or foot (the digit's own ink
        // running to it, or a piece of its stroke beyond a gap there), it is
        // taken nearer the lines where it stands taller there, clear of
        // them, a gap of a pixel or two in its stroke bridged.
        cv::Rect at = inside;
        const cv::Rect columns(digit->box.x, 0, digit->box.width, 1);
        if (sizes.sharp && !blob
            && (cv::countNonZero(cell(columns)) > 0 || cv::countNonZero(cell(columns + cv::Point(0, cell.rows - 1))) > 0)) {
            const cv::Rect wider = inside_cell(i, NEAR_THE_LINES);
            const cv::Mat wider_cell = without_lines(ink(wider));
            for (int join = 0; join <= 1 && at == inside; ++join) {
                double unused = 0;
                bool unused_wide = false;
                bool wider_blob = false;
                const std::optional<Digit> taller =
                    find_digit(wider_cell, join, sizes.digit, sizes.sharp, unused, unused_wide, &wider_blob);
                if (taller && taller->box.height > digit->box.height && taller->box.y > 0
                    && taller->box.br().y < wider_cell.rows) {
                    digit = taller;
                    at = wider;
                    glyphs[i].blob = wider_blob;
                }
            }
        }
        glyphs[i].glyph = grey_glyph(straight(at), *digit);
        // A screen's cell (a highlight, candidate marks beside a digit) is
        // none the network learnt: its digit is read by the glyph alone.
        if (!sizes.sharp)
            glyphs[i].cell = cell_view(straight(at));
        glyphs[i].cut = at == inside ? cut_glyphs(cell, straight(inside), *digit, sizes) : std::vector<cv::Mat>{};
    }
    // A grid of candidate marks (a screenshot's, photographed or saved as a
    // JPEG): its small ink is marks, none of it proposed as a digit.
    if (marks_cells >= MARKS_CELLS)
        for (CellGlyph &glyph : glyphs)
            if (glyph.proposed) {
                glyph.glyph = glyph.cell = cv::Mat();
                glyph.proposed = false;
            }
    return glyphs;
}

}  // namespace quendle::vision
