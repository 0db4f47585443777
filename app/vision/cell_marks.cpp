// SPDX-License-Identifier: GPL-3.0-or-later
#include "cell_marks.h"
#include "faint_ink.h"

#include "cell_glyphs.h"
#include "digit_classifier.h"
#include "picture_view.h"
#include "screen_grid.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace quendle::vision {

namespace {

// A cell the reader is not sure of is given this.
constexpr float DOUBT = 0.3f;

// Ink less than this many of the picture's pixels each way is a speck of
// its noise, no mark.
constexpr double SPECK_PX = 3;
// A picture's cells under some 65 pixels are made larger here by more than
// this much: a mark's thin stroke there may come out broken across a row or
// two (a 1's stem under its flag, antialiased on a highlight), which is
// closed before the marks are told apart.
constexpr double BROKEN_STROKES_SCALE = 0.6;
// A piece with this share of itself along the cell's edges is lines' ink.
constexpr double ALONG_EDGES = 0.9;

// A mark is at most this tall, as a share of its cell (apps draw them a
// quarter of it high at most, three to a column); ink taller than a mark
// that is no digit (the reading found none) is in doubt, and ink of about
// the cell's size is a frame or a highlight around it.
constexpr double TALLEST_MARK = 0.27;
constexpr double FRAME = 0.7;

// A digit is taller than it is wide: a mark wider than this, as a share of
// its height, is two marks run together (a row of them, as some apps
// write), or no digit.
constexpr double WIDEST_MARK = 1.1;

// A stroke thinner than this, as a share of its length, is no digit, not
// even a 1: a line's.
constexpr double THINNEST_MARK = 0.2;

// Ink filling this much of its box, nearly as wide as tall, is a blob, no
// digit (the boldest fill under half of it).
constexpr double SOLID = 0.7;
constexpr double ROUND = 0.8;

// A mark at its place of a 3 x 3 layout stands this near the middle of its
// place, as a share of the place's side.
constexpr double OFF_CENTRE = 0.3;

// At least this share of a picture's marks standing at the places of their
// digits says that it lays them out that way.
constexpr double PLACED_SHARE = 0.8;

constexpr std::size_t PHOTO_MARKS = 12;
constexpr double PHOTO_PLACED_SHARE = 0.9;
constexpr long PHOTO_DIGITS = 4;
// A photo of print holds few pieces of a mark's size in its empty cells (39
// at most in 320 newspaper photos, printed or filled in by hand); one with
// scores of them shows marks: a screen's saved as a JPEG, its grid found
// from its outline, a few pixels askew. Where most of those stand at their
// places, they are read so.
constexpr std::size_t SHOWS_MARKS = 60;
// A screen's grid with a photo's grain (a JPEG's, a lossy WebP's): its
// lines are a screen's, its specks few, and a few marks of two digits or
// more at their places say that they are marks.
constexpr std::size_t DRAWN_MARKS = 4;
constexpr long DRAWN_DIGITS = 2;

struct Mark {
    int cell = 0;
    int place = 0;  // 1 to 9: the place of the 3 x 3 layout it stands at
    bool centred = false;
    int height = 0;
    int middle = 0;  // its middle's height in the cell
    int across = 0;  // and how far across it its middle stands
};

// Where the picture puts its marks' rows and columns of places: apps set
// them nearer the middle or the edges of the cell than its thirds' middles
// (their lines' width, their own spacing). Each mark then stands at the
// place whose middle is nearest, and is centred when close to it.
void settle_places(std::vector<Mark> &marks, int c)
{
    std::array<std::vector<int>, 3> rows, columns;
    for (const Mark &m : marks) {
        rows[std::size_t((m.place - 1) / 3)].push_back(m.middle);
        columns[std::size_t((m.place - 1) % 3)].push_back(m.across);
    }
    const auto middles = [c](std::array<std::vector<int>, 3> &at) {
        std::array<double, 3> middle{};
        for (std::size_t k = 0; k < 3; ++k) {
            middle[k] = (double(k) + 0.5) * c / 3;
            if (at[k].size() >= 3) {
                std::nth_element(at[k].begin(), at[k].begin() + long(at[k].size() / 2), at[k].end());
                middle[k] = at[k][at[k].size() / 2];
            }
        }
        return middle;
    };
    const std::array<double, 3> row_middles = middles(rows), column_middles = middles(columns);
    const auto nearest = [](const std::array<double, 3> &middle, int at) {
        std::size_t best = 0;
        for (std::size_t k = 1; k < 3; ++k)
            if (std::abs(at - middle[k]) < std::abs(at - middle[best]))
                best = k;
        return best;
    };
    for (Mark &m : marks) {
        const std::size_t row = nearest(row_middles, m.middle), column = nearest(column_middles, m.across);
        m.place = int(row * 3 + column) + 1;
        m.centred = std::max(std::abs(m.middle - row_middles[row]), std::abs(m.across - column_middles[column]))
                    < OFF_CENTRE * c / 3;
    }
}

// The mark's glyph in its grey levels, white on black, as the network
// learnt digits: the mark's own piece and its soft edge, nothing of the
// marks beside it.
cv::Mat mark_glyph(const cv::Mat &grey_cell, const cv::Mat &labels, int label, const cv::Rect &box)
{
    // Only around the mark, where its piece grown by a pixel reaches.
    const cv::Rect cell(0, 0, grey_cell.cols, grey_cell.rows);
    const cv::Rect around = cv::Rect(box.x - 2, box.y - 2, box.width + 4, box.height + 4) & cell;
    cv::Mat own = labels(around) == label, near;
    cv::dilate(own, near, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)));
    cv::Mat level;
    cv::bitwise_not(grey_cell(around), level);
    level.setTo(0, near == 0);
    double darkest = 0;
    cv::minMaxLoc(level, nullptr, &darkest, nullptr, nullptr, own);
    level.convertTo(level, CV_8U, 255.0 / std::max(darkest, 1.0));
    const cv::Rect padded = (cv::Rect(box.x - 1, box.y - 1, box.width + 2, box.height + 2) & cell) - around.tl();
    return glyph_of(level, padded);
}

// The cell's ink without its lines: the rows and columns that are a line's
// (wherever the straightening put them, a frame around a selected cell)
// are cleared. A line runs unbroken across most of the cell; near the
// cell's edge, a dashed or dotted one inks at least half of it. Marks
// stacked three high ink half a column too, but each is broken.
// Whether a row of ink (0 or 255), `at` from the cell's edge, is a line's.
bool is_line(const uchar *ink, int length, int at)
{
    constexpr double LINE = 0.5;
    int inked = 0, run = 0, longest = 0;
    for (int k = 0; k < length; ++k) {
        inked += ink[k] != 0;
        run = ink[k] ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    const int near = std::max(2, length / 12);
    const bool at_edge = at < near || at >= length - near;
    return longest >= LINE * length || (at_edge && inked >= LINE * length);
}

// A dashed line inside the cell, a few pixels in from its lines (a killer
// sudoku's cage): four dashes or more, thin, short and alike, their middles
// on one row (or column), at even steps closer than a mark's places, and
// reaching across most of the cell. No marks stand so: a placed layout has
// three to a row, and a row of marks is of digits taller than they are
// thin (a faint mark broken in pieces is not broken evenly).
// The pieces of `ink` (its labels' `stats`, `n` of them) that are such
// dashes.
std::vector<bool> dashes_among(const cv::Mat &stats, int n, int c)
{
    constexpr std::size_t FEWEST_DASHES = 4;
    constexpr double REACH = 0.5;      // of the cell
    constexpr double LONGEST = 1.0 / 6;  // a dash, of the cell
    constexpr double CLOSEST_PLACES = 0.25;  // a step, of the cell
    constexpr double EVEN = 0.25;      // steps and lengths, of the median's
    const int thinnest = std::max(3, c / 20), off_line = std::max(1, c / 50);
    std::vector<bool> dash(std::size_t(std::max(n, 0)), false);
    struct Dash {
        int label, at, from, to;
    };
    const auto even = [](std::vector<int> values) {
        std::sort(values.begin(), values.end());
        const double median = values[values.size() / 2];
        return median > 0 && values.front() >= (1 - EVEN) * median - 1 && values.back() <= (1 + EVEN) * median + 1;
    };
    for (const bool across : {true, false}) {
        std::vector<Dash> dashes;
        for (int k = 1; k < n; ++k) {
            const int w = stats.at<int>(k, cv::CC_STAT_WIDTH), h = stats.at<int>(k, cv::CC_STAT_HEIGHT);
            const int x = stats.at<int>(k, cv::CC_STAT_LEFT), y = stats.at<int>(k, cv::CC_STAT_TOP);
            const int along = across ? w : h, thick = across ? h : w;
            if (thick <= thinnest && along <= LONGEST * c && 2 * along >= 3 * thick)
                dashes.push_back(across ? Dash{k, y + h / 2, x, x + w} : Dash{k, x + w / 2, y, y + h});
        }
        std::sort(dashes.begin(), dashes.end(), [](const Dash &a, const Dash &b) { return a.at < b.at; });
        for (std::size_t first = 0; first < dashes.size();) {
            std::size_t last = first;
            while (last + 1 < dashes.size() && dashes[last + 1].at - dashes[first].at <= 2 * off_line)
                ++last;
            std::vector<Dash> line(dashes.begin() + long(first), dashes.begin() + long(last) + 1);
            first = last + 1;
            if (line.size() < FEWEST_DASHES)
                continue;
            std::sort(line.begin(), line.end(), [](const Dash &a, const Dash &b) { return a.from < b.from; });
            std::vector<int> steps, lengths;
            for (std::size_t d = 0; d < line.size(); ++d) {
                lengths.push_back(line[d].to - line[d].from);
                if (d)
                    steps.push_back(line[d].from - line[d - 1].from);
            }
            if (line.back().to - line.front().from < REACH * c || !even(steps) || !even(lengths)
                || *std::max_element(steps.begin(), steps.end()) > CLOSEST_PLACES * c)
                continue;
            for (const Dash &piece : line)
                dash[std::size_t(piece.label)] = true;
        }
    }
    return dash;
}

cv::Mat without_lines(const cv::Mat &cell_ink)
{
    cv::Mat ink = cell_ink.clone(), across = cell_ink.t();
    for (int y = 0; y < ink.rows; ++y)
        if (is_line(cell_ink.ptr<uchar>(y), cell_ink.cols, y))
            ink.row(y).setTo(0);
    for (int x = 0; x < ink.cols; ++x)
        if (is_line(across.ptr<uchar>(x), across.cols, x))
            ink.col(x).setTo(0);
    return ink;
}

// How unlike two glyphs are: the ink they do not share, as a share of the
// ink of both.
double unlike(const cv::Mat &a, const cv::Mat &b)
{
    cv::Mat both;
    cv::max(a, b, both);
    return cv::norm(a, b, cv::NORM_L1) / std::max(1.0, cv::sum(both)[0]);
}

// Apps draw the marks of the digit picked on a disc of colour (and the
// neighbours of such a mark in a row partly on it), and some a frame of
// colour round the cell picked. Against the cell's own shade such a patch
// is ink, and a mark on it one piece with it; against the patch's own
// shade the mark stands out again. A patch is a part of the cell, at
// least a mark's size, of one shade between the paper's and that of ink
// inside it. Inside a patch and just around it (its soft rim), the cell's
// levels are taken against the patch's shade, in `against`. Returns
// whether the cell has such a patch.
bool against_patches(const cv::Mat &grey_cell, const cv::Mat &level_cell, cv::Mat &against)
{
    constexpr int SAME = 6;                 // a patch's shade, give or take a JPEG's noise
    constexpr double SMALLEST_PATCH = 0.02;  // of the cell's area
    constexpr int SHADES = 3;               // the most shades of patches looked for (a disc, a frame, a line)
    const int c = grey_cell.cols;
    const double least = SMALLEST_PATCH * c * c;
    const cv::Mat ink = level_cell < 128;
    const int inked = cv::countNonZero(ink);
    if (inked < least)
        return false;
    int ink_counts[256] = {}, paper_counts[256] = {};
    for (int y = 0; y < c; ++y) {
        const uchar *g = grey_cell.ptr<uchar>(y), *k = ink.ptr<uchar>(y);
        for (int x = 0; x < c; ++x)
            ++(k[x] ? ink_counts : paper_counts)[g[x]];
    }
    const int paper = median_shade(paper_counts, c * c - inked);
    // The ink more than two pixels from the paper.
    cv::Mat inner;
    cv::erode(ink, inner, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(5, 5)));
    const int rim = std::max(2, c / 27);
    const cv::Mat grow = cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(2 * rim + 1, 2 * rim + 1));
    bool found = false;
    for (int tried = 0; tried < SHADES; ++tried) {
        // The shade most of the ink left has.
        int shade = 0, most = 0;
        for (int v = 0; v < 256; ++v) {
            int near = 0;
            for (int w = std::max(0, v - SAME); w <= std::min(255, v + SAME); ++w)
                near += ink_counts[w];
            if (near > most) {
                most = near;
                shade = v;
            }
        }
        if (most < least)
            break;
        for (int w = std::max(0, shade - SAME); w <= std::min(255, shade + SAME); ++w)
            ink_counts[w] = 0;
        // The patches grown over their soft rims and the strokes that cut
        // them in parts, and how much of each is of their shade away from
        // the paper (the soft edges of a mark's strokes are of every shade
        // too, but right beside the paper).
        cv::Mat own_shade, solid, grown, labels;
        cv::inRange(grey_cell, shade - SAME, shade + SAME, own_shade);
        own_shade &= ink;
        solid = own_shade & inner;
        cv::dilate(own_shade, grown, grow);
        const int n = cv::connectedComponents(grown, labels, 8, CV_32S);
        std::vector<int> area(std::size_t(n), 0);
        for (int y = 0; y < c; ++y) {
            const uchar *m = solid.ptr<uchar>(y);
            const int *l = labels.ptr<int>(y);
            for (int x = 0; x < c; ++x)
                area[std::size_t(l[x])] += m[x] != 0;
        }
        // Ink further from the paper than the patch, by a quarter of the
        // patch's own step from the paper at least (the core of a mark's
        // own strokes is no patch), and not a line's.
        const int away = shade < paper ? -1 : 1;
        const int further = std::max(4 * SAME, std::abs(shade - paper) / 4);
        const cv::Mat beyond =
            without_lines(away < 0 ? grey_cell < shade - further : grey_cell > shade + further);
        cv::Mat region = cv::Mat::zeros(grey_cell.size(), CV_8U);
        bool any = false;
        for (int k = 1; k < n; ++k) {
            if (area[std::size_t(k)] < least)
                continue;
            const cv::Mat own = labels == k;
            // Without ink inside, the patch is a plain blob: a bold digit's core.
            if (cv::countNonZero(beyond & own) < least / 8)
                continue;
            region |= own;
            any = true;
        }
        if (!any)
            continue;
        // Smaller patches of the same shade are of the same highlight: a
        // neighbour's disc reaching into the cell.
        for (int k = 1; k < n; ++k)
            if (area[std::size_t(k)] < least && area[std::size_t(k)] >= least / 8)
                region |= labels == k;
        if (!found)
            against = level_cell.clone();
        found = true;
        for (int y = 0; y < c; ++y) {
            const uchar *g = grey_cell.ptr<uchar>(y), *r = region.ptr<uchar>(y);
            uchar *l = against.ptr<uchar>(y);
            for (int x = 0; x < c; ++x)
                if (r[x])
                    l[x] = ink_of_step((g[x] - shade) * away);
        }
    }
    return found;
}

// An app may draw its numbers small, nearly as small as its marks, too
// close in height to them for the grid the numbers are read from: the
// reader left such a cell empty and in doubt. Here, at a mark's own size,
// a lone piece in the middle of such a cell, a good deal taller than the
// picture's marks, is its number; it is read as one, and is no mark.
void take_small_numbers(std::vector<Mark> &marks, std::vector<cv::Mat> &glyphs, const DigitClassifier &classifier,
                        GridReading &reading)
{
    constexpr std::size_t FEWEST_MARKS = 9;
    constexpr double TALLER = 1.25;
    if (marks.size() < FEWEST_MARKS)
        return;
    std::vector<int> heights;
    for (const Mark &m : marks)
        heights.push_back(m.height);
    std::nth_element(heights.begin(), heights.begin() + long(heights.size() / 2), heights.end());
    const int usual = heights[heights.size() / 2];
    std::array<int, 81> pieces{};
    for (const Mark &m : marks)
        ++pieces[std::size_t(m.cell)];
    std::vector<std::size_t> numbers;
    for (std::size_t m = 0; m < marks.size(); ++m) {
        const CellReading &cell = reading.cells[std::size_t(marks[m].cell)];
        if (cell.confidence < SURE && pieces[std::size_t(marks[m].cell)] == 1 && marks[m].place == 5
            && marks[m].centred && marks[m].height >= TALLER * usual)
            numbers.push_back(m);
    }
    if (numbers.empty())
        return;
    std::vector<cv::Mat> number_glyphs;
    for (std::size_t m : numbers)
        number_glyphs.push_back(glyphs[m]);
    const std::vector<DigitGuess> guesses = classifier.classify(number_glyphs);
    for (std::size_t k = 0; k < numbers.size(); ++k) {
        CellReading &cell = reading.cells[std::size_t(marks[numbers[k]].cell)];
        cell.digit = guesses[k].digit;
        cell.confidence = guesses[k].confidence;
    }
    // No mark of theirs is left.
    std::vector<Mark> kept;
    std::vector<cv::Mat> kept_glyphs;
    for (std::size_t m = 0; m < marks.size(); ++m)
        if (!reading.cells[std::size_t(marks[m].cell)].digit) {
            kept.push_back(marks[m]);
            kept_glyphs.push_back(glyphs[m]);
        }
    marks.swap(kept);
    glyphs.swap(kept_glyphs);
}

// The network's guess for each mark. The network takes most of a reading's
// time, and a picture full of marks has hundreds: the first few at each
// place say whether the picture lays its marks out at their places (it
// does when most of them are the digits of their places); where it does,
// a mark that looks like the first one read as its place's digit is that
// digit too, and only the others are put to the network.
std::vector<DigitGuess> classify_marks(const std::vector<Mark> &marks, const std::vector<cv::Mat> &glyphs,
                                       const DigitClassifier &classifier, bool photo, bool drawn, bool many,
                                       bool &placed)
{
    constexpr int SAMPLED = 4;  // at each place
    constexpr double ALIKE = 0.35;
    // A mark read as another digit than its place's is that place's digit
    // where its ink differs from one of the place's sure marks by under
    // this share, and by under this share of how much it differs from the
    // nearest sure mark of the digit read.
    constexpr double LIKE_ITS_PLACE = 0.5;
    constexpr double NEARER = 0.75;
    std::vector<DigitGuess> guesses(marks.size());
    std::vector<bool> guessed(marks.size(), false);
    const auto classify = [&](const std::vector<std::size_t> &which) {
        std::vector<cv::Mat> some;
        for (std::size_t m : which)
            some.push_back(glyphs[m]);
        const std::vector<DigitGuess> found = classifier.classify(some);
        for (std::size_t k = 0; k < which.size(); ++k) {
            guesses[which[k]] = found[k];
            guessed[which[k]] = true;
        }
    };
    std::array<int, 10> seen{};
    std::vector<std::size_t> sample;
    for (std::size_t m = 0; m < marks.size(); ++m)
        if (seen[std::size_t(marks[m].place)]++ < SAMPLED)
            sample.push_back(m);
    classify(sample);
    std::size_t at_place = 0;
    std::array<bool, 10> digits{};
    for (std::size_t m : sample)
        if (guesses[m].digit == marks[m].place) {
            ++at_place;
            digits[std::size_t(marks[m].place)] = true;
        }
    placed = !sample.empty() && at_place >= PLACED_SHARE * double(sample.size());
    // A photo's line remnants read as 1s at any place, and its specks as
    // anything: its marks must be many, of several digits, nearly all at
    // their places.
    if (photo)
        placed = placed && at_place >= (drawn ? DRAWN_MARKS : PHOTO_MARKS)
                 && (many || at_place >= PHOTO_PLACED_SHARE * double(sample.size()))
                 && std::count(digits.begin(), digits.end(), true) >= (drawn ? DRAWN_DIGITS : PHOTO_DIGITS);
    // Each place's digit as the network saw it, sure of it.
    std::array<int, 10> model{};
    model.fill(-1);
    if (placed)
        for (std::size_t m : sample)
            if (model[std::size_t(marks[m].place)] < 0 && guesses[m].digit == marks[m].place
                && guesses[m].confidence >= SURE)
                model[std::size_t(marks[m].place)] = int(m);
    std::vector<std::size_t> rest;
    for (std::size_t m = 0; m < marks.size(); ++m) {
        if (guessed[m])
            continue;
        const int like = model[std::size_t(marks[m].place)];
        if (like >= 0 && unlike(glyphs[m], glyphs[std::size_t(like)]) < ALIKE)
            guesses[m] = guesses[std::size_t(like)];
        else
            rest.push_back(m);
    }
    classify(rest);
    // A mark the network reads as another digit than its place's (a tiny
    // 1 whose flag makes it a 7) is its place's digit where it looks far
    // more like the picture's own marks read surely as that digit, at that
    // place, than like those of the digit it was read as: the picture's
    // own font says what its marks are.
    std::vector<std::pair<std::size_t, DigitGuess>> like_their_places;
    if (placed)
        for (std::size_t m = 0; m < marks.size(); ++m) {
            if (guesses[m].digit == marks[m].place || !marks[m].centred)
                continue;
            double own = 1, other = 1;
            float sureness = 0;
            for (std::size_t k = 0; k < marks.size(); ++k) {
                if (k == m || guesses[k].digit != marks[k].place || guesses[k].confidence < SURE || !marks[k].centred)
                    continue;
                const bool same_place = marks[k].place == marks[m].place;
                if (!same_place && marks[k].place != guesses[m].digit)
                    continue;
                const double u = unlike(glyphs[m], glyphs[k]);
                if (same_place && u < own) {
                    own = u;
                    sureness = guesses[k].confidence;
                } else if (!same_place) {
                    other = std::min(other, u);
                }
            }
            if (own < LIKE_ITS_PLACE && own < NEARER * other)
                like_their_places.emplace_back(m, DigitGuess{marks[m].place, sureness});
        }
    for (const auto &[m, guess] : like_their_places)
        guesses[m] = guess;
    return guesses;
}

}  // namespace

namespace {

// The grid's part of the picture in grey, and where that part begins.
cv::Mat grey_part(const ImageView &image, const Corners &corners, cv::Point *origin)
{
    const cv::Rect box = cv::boundingRect(std::vector<cv::Point2f>(corners.begin(), corners.end()))
                         & cv::Rect(0, 0, image.width, image.height);
    *origin = box.tl();
    if (box.width < 9 || box.height < 9)
        return {};
    return grey_part_of(image, box);
}

}  // namespace

bool flat_grid(const ImageView &image, const Corners &corners)
{
    cv::Point origin;
    const cv::Mat grey = grey_part(image, corners, &origin);
    return !grey.empty() && flat_share(grey) >= FLAT_PICTURE;
}

MarksGrid marks_grid(const ImageView &image, const Corners &corners, bool drawn, bool flat)
{
    cv::Point origin;
    cv::Mat grey = grey_part(image, corners, &origin);
    if (grey.empty())
        return {};
    MarksGrid out;
    out.drawn = drawn;
    out.flat = flat;
    // A grid much larger than its straightened size is first made smaller
    // as a whole, which a warp alone, taking one pixel in several, would
    // not do cleanly. A photo's marks, a pencil's, are looked for at half
    // the size, quicker.
    const int side = 9 * (drawn || out.flat ? MARKS_CELL_PX : MARKS_CELL_PX / 2);
    Corners in_grey;
    for (std::size_t i = 0; i < corners.size(); ++i)
        in_grey[i] = corners[i] - cv::Point2f(origin);
    if (std::max(grey.cols, grey.rows) > 2 * side) {
        const double scale = double(side) / std::max(grey.cols, grey.rows);
        cv::resize(grey, grey, cv::Size(), scale, scale, cv::INTER_AREA);
        for (cv::Point2f &p : in_grey)
            p *= float(scale);
    }
    // A screen's grid stands upright (within a pixel in 200 of its outline's
    // corners): scaled, which is quicker than a warp.
    const float off = std::max(1.0f, float(grey.cols) / 200);
    const bool upright = std::abs(in_grey[0].y - in_grey[1].y) < off && std::abs(in_grey[3].y - in_grey[2].y) < off
                         && std::abs(in_grey[0].x - in_grey[3].x) < off && std::abs(in_grey[1].x - in_grey[2].x) < off;
    cv::Mat grid;
    if (upright) {
        const cv::Rect inside = cv::Rect(cv::Point(cvRound(in_grey[0].x), cvRound(in_grey[0].y)),
                                         cv::Point(cvRound(in_grey[2].x), cvRound(in_grey[2].y)))
                                & cv::Rect(0, 0, grey.cols, grey.rows);
        if (inside.width < 9 || inside.height < 9)
            return {};
        cv::resize(grey(inside), grid, cv::Size(side, side), 0, 0,
                   inside.width > side ? cv::INTER_AREA : cv::INTER_CUBIC);
    } else {
        const cv::Point2f to[] = {{0, 0}, {float(side), 0}, {float(side), float(side)}, {0, float(side)}};
        cv::warpPerspective(grey, grid, cv::getPerspectiveTransform(in_grey.data(), to), cv::Size(side, side),
                            cv::INTER_CUBIC, cv::BORDER_REPLICATE);
    }
    out.grid = against_own_shade(grid);
    out.grey = grid;
    return out;
}

namespace {

// How many pixels of piece `label` (within `box` of the cell's labels) lie
// within `near` of the cell's edges.
int along_edges(const cv::Mat &labels, int label, const cv::Rect &box, int near)
{
    int count = 0;
    for (int y = box.y; y < box.br().y; ++y) {
        const int *l = labels.ptr<int>(y);
        for (int x = box.x; x < box.br().x; ++x)
            count += l[x] == label
                     && (x < near || y < near || x >= labels.cols - near || y >= labels.rows - near);
    }
    return count;
}

// Whether a cell's levels (ink dark) hold ink of marks' size a little
// darker than paper, away from the cell's edges: two pieces or more, as
// marks come.
bool faint_marks(const cv::Mat &level, int c, double to_picture)
{
    constexpr int FAINT = 215;
    // A faint mark's stroke comes apart in pieces a few pixels long.
    constexpr double FAINT_PIECE_PX = 3;
    cv::Mat ink, labels, stats, centroids;
    cv::threshold(level, ink, FAINT, 255, cv::THRESH_BINARY_INV);
    const int n = cv::connectedComponentsWithStats(ink, labels, stats, centroids, 8, CV_32S);
    const std::vector<bool> dashes = dashes_among(stats, n, c);
    const int near = std::max(2, c / 12);
    int pieces = 0;
    for (int k = 1; k < n; ++k) {
        if (dashes[std::size_t(k)])
            continue;
        const cv::Rect box(stats.at<int>(k, cv::CC_STAT_LEFT), stats.at<int>(k, cv::CC_STAT_TOP),
                           stats.at<int>(k, cv::CC_STAT_WIDTH), stats.at<int>(k, cv::CC_STAT_HEIGHT));
        const bool near_edge = box.x < near || box.y < near || box.br().x > c - near || box.br().y > c - near;
        pieces += !near_edge && box.height <= TALLEST_MARK * c
                  && std::max(box.width, box.height) * to_picture >= FAINT_PIECE_PX;
    }
    return pieces >= 2;
}

}  // namespace

void read_marks(const MarksGrid &marks_grid, double picture_cell_px, const DigitClassifier &classifier,
                GridReading &reading)
{
    const cv::Mat &grid = marks_grid.grid;
    if (grid.empty())
        return;
    const int c = grid.cols / 9;
    const double to_picture = picture_cell_px / c;
    // Cells too small in the picture for a mark to stand twice the
    // smallest readable mark's height (a thumbnail's): marks there may
    // be too soft to read, and what is left unread is named.
    const bool small_cells = TALLEST_MARK * picture_cell_px < 2 * SMALLEST_MARK_PX;
    std::vector<Mark> marks;
    std::vector<cv::Mat> glyphs;
    std::array<bool, 81> unsure{};
    // Cells where no mark stood out but faint ink did, read again with it
    // stretched.
    std::array<bool, 81> faint{};
    // Cells with ink like a mark's but too small in the picture to tell
    // which (a thumbnail's): named doubtful in any grid a screen drew.
    std::array<bool, 81> too_small{};
    bool small_ink = false;
    // The boxes of the ink the cell last read holds: its marks', and the
    // pieces in doubt beside them.
    std::vector<cv::Rect> marks_ink, doubted_ink;
    // Whether the cell last read was left in doubt only by its faint ink.
    bool faint_doubt = false;
    cv::Mat labels, stats, centroids;
    // Whether piece `label` of cell i stands out from the cell's shade in
    // the picture's own grey by as much as a stroke does: a mark's, however
    // soft, where a JPEG's noise or a gradient's steps, stretched to full
    // contrast on a dark cell, do not.
    const auto stands_out = [&](int i, const cv::Mat &of, int label, const cv::Rect &box) {
        constexpr int STROKE_STEP = 48;
        const int c_grey = marks_grid.grey.cols / 9;
        if (marks_grid.grey.empty() || c_grey != c)
            return true;
        const cv::Mat grey = marks_grid.grey(cv::Rect((i % 9) * c, (i / 9) * c, c, c));
        int counts[256] = {};
        for (int y = 0; y < c; ++y)
            for (const uchar *p = grey.ptr<uchar>(y), *end = p + c; p < end; ++p)
                ++counts[*p];
        const int shade = median_shade(counts, c * c);
        for (int y = box.y; y < box.br().y; ++y)
            for (int x = box.x; x < box.br().x; ++x)
                if (of.at<int>(y, x) == label && std::abs(grey.at<uchar>(y, x) - shade) >= STROKE_STEP)
                    return true;
        return false;
    };
    // The marks of cell i from its levels (ink dark); whether some of its
    // ink is no mark that the reader can be sure of.
    const auto cell_marks = [&](int i, const cv::Mat &level) {
        // The ink's core: a mark's soft edges make it no taller.
        cv::Mat ink;
        cv::threshold(level, ink, 128, 255, cv::THRESH_BINARY_INV);
        cv::Mat cell = without_lines(ink);
        if (to_picture < BROKEN_STROKES_SCALE)
            cv::morphologyEx(cell, cell, cv::MORPH_CLOSE, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(1, 3)));
        bool cell_unsure = false;
        // Pieces in doubt, and the marks found, kept to see which of the
        // first are a mark's stroke broken off it: each its label and box,
        // a mark also its place among the marks.
        struct Piece {
            int label;
            cv::Rect box;
            std::size_t mark = 0;
            bool small = false;
        };
        std::vector<Piece> doubted, found;
        doubted_ink.clear();
        int specks = 0;
        const int n = cv::connectedComponentsWithStats(cell, labels, stats, centroids, 8, CV_32S);
        const std::vector<bool> dashes = dashes_among(stats, n, c);
        for (int k = 1; k < n; ++k) {
            if (dashes[std::size_t(k)])
                continue;
            const cv::Rect box(stats.at<int>(k, cv::CC_STAT_LEFT), stats.at<int>(k, cv::CC_STAT_TOP),
                               stats.at<int>(k, cv::CC_STAT_WIDTH), stats.at<int>(k, cv::CC_STAT_HEIGHT));
            // What runs along the cell's edge, thin, is what is left of a line.
            const int near = std::max(2, c / 12);
            const bool at_edge = box.x == 0 || box.y == 0 || box.br().x == cell.cols || box.br().y == cell.rows;
            const bool near_edge = box.x < near || box.y < near || box.br().x > c - near || box.br().y > c - near;
            const bool thin = std::min(box.width, box.height) < THINNEST_MARK * std::max(box.width, box.height);
            const bool narrow = std::min(box.width, box.height) <= std::max(1, c / 24);
            if ((near_edge && (thin || narrow)) || (at_edge && std::min(box.width, box.height) * to_picture < SPECK_PX))
                continue;
            // Two lines' remnants met at a corner of the cell (its box
            // lines, a grid's frame a little inside the outline found):
            // nearly all of the piece along the edges, where a mark at a
            // corner's place stands clear of them.
            if (near_edge && along_edges(labels, k, box, near) >= ALONG_EDGES * stats.at<int>(k, cv::CC_STAT_AREA))
                continue;
            // A speck of noise; or, in a picture made larger here, a hair of
            // one pixel, which no stroke of the picture's would be: a soft
            // edge just past the threshold (a light disc's rim).
            if ((box.width * to_picture < SPECK_PX && box.height * to_picture < SPECK_PX)
                || (std::min(box.width, box.height) == 1 && to_picture < 1)) {
                // Several specks inside a small cell, or one at a mark's
                // place: the strokes of marks too small and faint to stand
                // out whole.
                if (!near_edge && small_cells && stands_out(i, labels, k, box)) {
                    const double x = box.x + box.width / 2.0, y = box.y + box.height / 2.0;
                    const double off = std::max(std::abs(x - (std::clamp(int(x * 3 / c), 0, 2) + 0.5) * c / 3),
                                                std::abs(y - (std::clamp(int(y * 3 / c), 0, 2) + 0.5) * c / 3));
                    specks += off < OFF_CENTRE * c / 3 ? 2 : 1;
                }
                continue;
            }
            if (box.width >= FRAME * c || box.height >= FRAME * c)
                continue;
            // A round, solid blob is no digit: a disc, with its mark on it.
            const bool blob = stats.at<int>(k, cv::CC_STAT_AREA) >= SOLID * box.area()
                              && box.width >= ROUND * box.height;
            if (box.height > TALLEST_MARK * c || std::max(box.width, box.height) * to_picture < SMALLEST_MARK_PX
                || box.width > WIDEST_MARK * box.height || thin || blob) {
                // A piece no taller than a mark may be one of its strokes,
                // broken off it (a light grey 7's bar, a JPEG's).
                if (box.height <= TALLEST_MARK * c)
                    doubted.push_back({k, box, 0, std::max(box.width, box.height) * to_picture < SMALLEST_MARK_PX});
                else
                    cell_unsure = true;
                continue;
            }
            found.push_back({k, box, marks.size()});
            const double x = box.x + box.width / 2.0, y = box.y + box.height / 2.0;
            const int column = std::clamp(int(x * 3 / c), 0, 2), row = std::clamp(int(y * 3 / c), 0, 2);
            const double off = std::max(std::abs(x - (column + 0.5) * c / 3), std::abs(y - (row + 0.5) * c / 3));
            marks.push_back({i, row * 3 + column + 1, off < OFF_CENTRE * c / 3, box.height, int(y), int(x)});
            glyphs.push_back(mark_glyph(level, labels, k, box));
        }
        // A piece that touches a mark found above or below it (within two of
        // the picture's pixels or a quarter of the mark's height), its middle
        // over the mark and no wider than the mark is tall, is a stroke of
        // that mark broken off (a 3's foot, a 7's bar); any other is a doubt
        // (a dash, a remnant, a mark beside it in pieces). Such a stroke is
        // read with its mark, which the network would not know without it
        // (a 7 without its bar is a 1).
        for (const Piece &piece : doubted) {
            const auto mark = std::find_if(found.begin(), found.end(), [&](const Piece &m) {
                const int reach = std::max(int(std::ceil(2 / to_picture)), m.box.height / 4);
                const cv::Rect near(m.box.x - reach, m.box.y - reach, m.box.width + 2 * reach, m.box.height + 2 * reach);
                const int middle = piece.box.x + piece.box.width / 2;
                return (piece.box & near).area() > 0 && middle >= m.box.x && middle < m.box.br().x
                       && piece.box.width <= m.box.height;
            });
            if (mark == found.end()) {
                doubted_ink.push_back(piece.box);
                cell_unsure = true;
                small_ink = small_ink || piece.small;
                continue;
            }
            cv::Mat stroke = labels(piece.box);
            stroke.setTo(mark->label, stroke == piece.label);
            mark->box |= piece.box;
            glyphs[mark->mark] = mark_glyph(level, labels, mark->label, mark->box);
        }
        small_ink = small_ink || specks >= 2;
        marks_ink.clear();
        for (const Piece &mark : found)
            marks_ink.push_back(mark.box);
        // A cell where no mark stands out at all may hold marks too faint
        // for their core (light blue on a slate box, in grey): ink of a
        // mark's size a little darker than paper leaves it in doubt.
        faint_doubt = found.empty() && !cell_unsure && faint_marks(level, c, to_picture);
        cell_unsure = cell_unsure || faint_doubt;
        return cell_unsure;
    };
    for (int i = 0; i < 81; ++i) {
        // A number the reader doubts may be marks stacked close, run
        // together where the numbers are read: here they stand apart.
        CellReading &read = reading.cells[std::size_t(i)];
        const bool doubted_number = read.digit && read.confidence < SURE && marks_grid.flat;
        if (read.digit && !doubted_number)
            continue;
        const std::size_t first = marks.size();
        const cv::Rect inside((i % 9) * c, (i / 9) * c, c, c);
        small_ink = false;
        bool cell_unsure = cell_marks(i, grid(inside));
        const bool only_faint = faint_doubt;
        too_small[std::size_t(i)] = small_ink && !read.digit;
        // The ink of the reading kept.
        const auto ink_read = [&] {
            std::vector<cv::Rect> ink = marks_ink;
            ink.insert(ink.end(), doubted_ink.begin(), doubted_ink.end());
            return ink;
        };
        std::vector<cv::Rect> first_ink = ink_read();
        // On a screen, marks on a disc or a frame of colour are read again
        // against its shade; the first reading stays when it was surer or
        // found more.
        cv::Mat level;
        if (marks_grid.flat && against_patches(marks_grid.grey(inside), grid(inside), level)) {
            // The second reading goes after the first; one of the two is
            // then dropped.
            const std::size_t again = marks.size();
            const bool again_unsure = cell_marks(i, level);
            const std::size_t found = again - first, found_again = marks.size() - again;
            // Marks lost on the way (a light frame's, near it; a thumbnail's
            // blurred marks, under a speck's size against a patch) make no
            // better reading.
            const bool keep_first = found_again == 0 || found_again < found || (again_unsure && !cell_unsure);
            const long from = long(keep_first ? again : first), to = long(keep_first ? marks.size() : again);
            marks.erase(marks.begin() + from, marks.begin() + to);
            glyphs.erase(glyphs.begin() + from, glyphs.begin() + to);
            if (!keep_first) {
                cell_unsure = again_unsure;
                first_ink = ink_read();
            }
        }
        // Marks a few shades off their cell (light blue on a box of
        // alternating shade) stand out from it by too little for a mark's
        // core: where no mark was found, nor other ink in doubt (a digit
        // too small to tell from a mark), the cell is read again with
        // its faint ink stretched, and taken so where marks are found there.
        // Marks found broken apart, or with ink in doubt beside them, are
        // read so again too, and taken so where all of them are read sure
        // and as many.
        const bool broken = cell_unsure && marks.size() > first;
        if ((marks.size() == first || broken) && !doubted_number && (!cell_unsure || only_faint || broken)
            && marks_grid.grey.cols == grid.cols && faint_ink_stretched(marks_grid.grey(inside), level)) {
            const std::size_t again = marks.size();
            const bool was_small = small_ink;
            small_ink = false;
            const bool again_unsure = cell_marks(i, level);
            // Each piece first found lies within a mark found again: the
            // same marks, whole (not a tile's rounded corners, stretched).
            const bool same_marks = std::all_of(first_ink.begin(), first_ink.end(), [&](const cv::Rect &piece) {
                return std::any_of(marks_ink.begin(), marks_ink.end(),
                                   [&](const cv::Rect &mark) { return (piece & mark).area() == piece.area(); });
            });
            if (again == first) {
                faint[std::size_t(i)] = true;
                cell_unsure = marks.size() > first ? again_unsure : cell_unsure || again_unsure;
                small_ink = small_ink || was_small;
            } else if (!again_unsure && same_marks && marks.size() - again >= again - first) {
                marks.erase(marks.begin() + long(first), marks.begin() + long(again));
                glyphs.erase(glyphs.begin() + long(first), glyphs.begin() + long(again));
                faint[std::size_t(i)] = true;
                cell_unsure = false;
                too_small[std::size_t(i)] = small_ink && !read.digit;
            } else {
                marks.resize(again);
                glyphs.resize(again);
                small_ink = was_small;
            }
        }
        if (!doubted_number) {
            unsure[std::size_t(i)] = cell_unsure;
        } else if (marks.size() - first >= 2 && !cell_unsure) {
            read.digit = 0;
            read.confidence = 1;
        } else {
            marks.resize(first);
            glyphs.resize(first);
        }
    }
    settle_places(marks, c);
    if (marks_grid.drawn)
        for (std::size_t i = 0; i < 81; ++i)
            if (too_small[i])
                reading.cells[i].marks_confidence = std::min(reading.cells[i].marks_confidence, DOUBT);
    bool placed = false;
    const bool photo = !marks_grid.flat;
    if (!photo)
        take_small_numbers(marks, glyphs, classifier, reading);
    // Marks left unread in a grid a screen drew (a JPEG's, too few to read
    // as a photo's; a thumbnail's, made smaller and soft; a JPEG's light
    // blue marks on a box of alternating shade, found only with their
    // faint ink stretched), or in a picture that shows scores of them, are
    // the user's to check: an empty cell with marks the reader did not
    // read is no empty cell it is sure of. So are the cells whose faint ink
    // holds none the reader is sure of.
    const bool many = marks.size() >= SHOWS_MARKS;
    const auto left_unread = [&] {
        if (!marks_grid.drawn && !many)
            return;
        // Labels in the cells' top left corners (a killer sudoku's cage
        // sums, a figure or two) are no marks: where most cells of what
        // was found hold only such, those cells are left as they are.
        std::array<int, 81> places{};
        for (const Mark &mark : marks)
            places[std::size_t(mark.cell)] |= 1 << (mark.place - 1);
        const auto is_label = [&](int cell) {
            return (places[std::size_t(cell)] & 1) && !(places[std::size_t(cell)] & ~3);
        };
        int label_cells = 0, mark_cells = 0;
        for (int i = 0; i < 81; ++i) {
            mark_cells += places[std::size_t(i)] != 0;
            label_cells += is_label(i);
        }
        const bool labels = label_cells >= 6 && 3 * label_cells >= 2 * mark_cells;
        for (const Mark &mark : marks)
            if (small_cells || faint[std::size_t(mark.cell)] || !(labels && is_label(mark.cell)))
                reading.cells[std::size_t(mark.cell)].marks_confidence =
                    std::min(reading.cells[std::size_t(mark.cell)].marks_confidence, DOUBT);
        for (std::size_t i = 0; i < 81; ++i)
            if (unsure[i] && faint[i])
                reading.cells[i].marks_confidence = std::min(reading.cells[i].marks_confidence, DOUBT);
    };
    if (photo && marks.size() < (marks_grid.drawn ? DRAWN_MARKS : PHOTO_MARKS))
        return left_unread();
    const std::vector<DigitGuess> guesses =
        classify_marks(marks, glyphs, classifier, photo, marks_grid.drawn, many, placed);
    // A photo's specks and smudges are no marks in any layout; its marks
    // are read only where they stand at their places.
    if (!placed && photo)
        return left_unread();
    for (std::size_t m = 0; m < marks.size(); ++m) {
        CellReading &cell = reading.cells[std::size_t(marks[m].cell)];
        const DigitGuess &guess = guesses[m];
        // In a 3 x 3 layout the place says the digit, which the network
        // must confirm; elsewhere the network says it.
        const int digit = placed ? marks[m].place : guess.digit;
        const float sureness = placed ? (guess.digit == marks[m].place && marks[m].centred ? 1.0f : DOUBT)
                                      : guess.confidence;
        const std::uint16_t bit = std::uint16_t(1u << (digit - 1));
        // Two marks of one digit at one place, or on one line, are a doubt;
        // on two lines, they are of two kinds of notes (a corner's and the
        // middle's), which the board takes together.
        if (cell.marks & bit)
            for (std::size_t before = 0; before < m; ++before)
                if (marks[before].cell == marks[m].cell && (placed ? marks[before].place : guesses[before].digit) == digit
                    && (placed || std::abs(marks[before].middle - marks[m].middle) < marks[m].height))
                    unsure[std::size_t(marks[m].cell)] = true;
        cell.marks |= bit;
        cell.marks_confidence = std::min(cell.marks_confidence, sureness);
    }
    for (std::size_t i = 0; i < 81; ++i) {
        CellReading &cell = reading.cells[i];
        if (unsure[i])
            cell.marks_confidence = std::min(cell.marks_confidence, DOUBT);
        // The ink that made the numbers' reader doubt an empty cell (marks
        // nearly as tall as the digits, a disc of about a digit's size) was
        // marks, every one read at a mark's size: on a screen, and on a
        // JPEG screenshot or a photo whose marks stand at their places;
        // not marks found only with their faint ink stretched.
        else if (!cell.digit && cell.marks && cell.marks_confidence >= SURE && !faint[i])
            cell.confidence = std::max(cell.confidence, 1.0f);
    }
}

}  // namespace quendle::vision
