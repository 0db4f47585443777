// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen_grid.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <tuple>
#include <vector>

namespace quendle::vision {

namespace {

// Two shades this far apart make an edge: a hairline of light grey on
// white, or a dim line on a dark theme's near-black.
constexpr int EDGE = 14;

// A stretch of edge pixels along one column (or row) of the picture.
struct Run {
    int at;          // the column (or row)
    int from, to;    // its first and last pixel along it
    int length() const { return to - from; }
};

// Where the shade changes across each column (`across_columns`) or each
// row by at least `least`: 255 at an edge, 0 elsewhere.
cv::Mat edges(const cv::Mat &grey, bool across_columns, int least = EDGE)
{
    cv::Mat out = cv::Mat::zeros(grey.size(), CV_8U);
    if (grey.cols < 3)
        return out;
    // Each pixel against its two neighbours; a first or last row against
    // its one.
    cv::Mat diff;
    if (across_columns) {
        cv::absdiff(grey.colRange(2, grey.cols), grey.colRange(0, grey.cols - 2), diff);
    } else {
        cv::Mat padded;
        cv::copyMakeBorder(grey, padded, 1, 1, 0, 0, cv::BORDER_REPLICATE);
        cv::absdiff(padded.rowRange(2, grey.rows + 2), padded.rowRange(0, grey.rows), diff);
        diff = diff.colRange(1, grey.cols - 1);
    }
    cv::Mat inner = out.colRange(1, grey.cols - 1);
    cv::threshold(diff, inner, least - 1, 255, cv::THRESH_BINARY);
    return out;
}

// The edges of the grey picture and, where it is given, of its
// colourfulness: a highlighted tile on a page of its grey is set apart by
// its hue alone.
cv::Mat edges(const cv::Mat &grey, const cv::Mat &colourful, bool across_columns, int least = EDGE)
{
    cv::Mat out = edges(grey, across_columns, least);
    if (!colourful.empty())
        out |= edges(colourful, across_columns, least);
    return out;
}

// The long runs of edges along each column of `edge` (a line's side, not a
// digit's stroke), bridging the gaps of a dashed or dotted line.
std::vector<Run> long_runs(const cv::Mat &edge, int longest_gap, int shortest)
{
    std::vector<Run> runs;
    std::vector<int> from(std::size_t(edge.cols), -1), last(std::size_t(edge.cols), -1);
    for (int y = 0; y <= edge.rows; ++y) {
        const uchar *row = y < edge.rows ? edge.ptr<uchar>(y) : nullptr;
        for (int x = 0; x < edge.cols; ++x) {
            const bool on = row && row[x];
            int &f = from[std::size_t(x)], &l = last[std::size_t(x)];
            if (on) {
                if (f < 0 || y - l > longest_gap) {
                    if (f >= 0 && l - f >= shortest)
                        runs.push_back({x, f, l});
                    f = y;
                }
                l = y;
            } else if (!row && f >= 0 && l - f >= shortest) {
                runs.push_back({x, f, l});
            }
        }
    }
    return runs;
}

// For each column, the number of edge pixels above each row: the share of
// a stretch of a column that is edge, at once. The pictures searched are
// at most 4,000 pixels a side (a large picture's halves), or a grid's
// surroundings in the picture itself, no larger than its shorter side (at
// most 10,000 pixels within the bound on a picture's size): 16 bits count
// them.
cv::Mat column_sums(const cv::Mat &edge)
{
    cv::Mat sums(edge.rows + 1, edge.cols, CV_16U);
    sums.row(0).setTo(0);
    for (int y = 0; y < edge.rows; ++y) {
        const uchar *e = edge.ptr<uchar>(y);
        const ushort *above = sums.ptr<ushort>(y);
        ushort *here = sums.ptr<ushort>(y + 1);
        for (int x = 0; x < edge.cols; ++x)
            here[x] = ushort(above[x] + (e[x] != 0));
    }
    return sums;
}

// The share of edge in column x from row `from` to row `to`.
double share(const cv::Mat &sums, int x, int from, int to)
{
    if (x < 0 || x >= sums.cols || to <= from)
        return 0;
    from = std::clamp(from, 0, sums.rows - 1);
    to = std::clamp(to, 0, sums.rows - 1);
    return double(sums.at<ushort>(to, x) - sums.at<ushort>(from, x)) / std::max(1, to - from);
}

// Cells under this many pixels are small: a thumbnail's, or a large
// desktop's made smaller.
constexpr double SMALL_CELL_PX = 32;

// The share of a grid's height along which a column's edges run for it to
// be one of the grid's lines.
constexpr double LINE_SHARE = 0.45;

// The best share of edge of the columns within `reach` of x.
double line_near(const cv::Mat &sums, double x, double reach, int from, int to)
{
    double best = 0;
    for (int c = int(std::floor(x - reach)); c <= int(std::ceil(x + reach)); ++c)
        best = std::max(best, share(sums, c, from, to));
    return best;
}

// Whether the columns (of `sums`, over the rows from `top` to `bottom`)
// hold the ten lines of nine equal cells from `left` to `right`: a line
// at every ninth, and none through the middle of the cells (graph paper,
// or a grid of 18). In small cells (a thumbnail's, a large desktop's
// made smaller), whose digits' soft strokes are two or three pixels wide
// at the least, a column of digits runs along half the middle of its
// cells: there a line through the middle runs nearly as the grid's own
// lines do, its sides along all of it. So it does in `textured` cells
// (paper's grain, wood), whose edges lie all over them.
bool nine_cells_across(const cv::Mat &sums, double left, double right, int top, int bottom, bool textured = false)
{
    const double cell = (right - left) / 9;
    // Inside the grid's outer lines: a thick frame's own edges run past them.
    const int from = top + int(cell / 4), to = bottom - int(cell / 4);
    double weakest = 1;
    for (int k = 0; k <= 9; ++k)
        weakest = std::min(weakest, line_near(sums, left + k * cell, std::max(2.0, cell / 10), from, to));
    if (weakest < LINE_SHARE)
        return false;
    const double middle_line = textured || cell < SMALL_CELL_PX ? (LINE_SHARE + weakest) / 2 : LINE_SHARE;
    for (int k = 0; k < 9; ++k)
        if (line_near(sums, left + (k + 0.5) * cell, cell / 12, from, to) >= middle_line)
            return false;
    return true;
}

// The grid's span across the columns of `sums` (over the rows from `top`
// to `bottom`), found from `left` to `right`, fitted to its eight inner
// lines: each one's middle, between the sides of its edge, and the ten
// lines at equal steps through them. A frame's posts, or an outer line
// much thicker than the rest, make the grid's outer sides stand a post's
// width off its lattice, one side's outer edge taken with the other's
// inner one; its thin inner lines lie where its cells do. As found where
// fewer than six of them stand out.
std::pair<double, double> fitted_to_inner_lines(const cv::Mat &sums, double left, double right, int top, int bottom)
{
    const double cell = (right - left) / 9, reach = std::max(2.0, cell / 10);
    const int from = top + int(cell / 4), to = bottom - int(cell / 4);
    std::vector<std::pair<double, double>> found;  // (k, the line's middle)
    for (int k = 1; k < 9; ++k) {
        const double at = left + k * cell;
        const int first = int(std::floor(at - reach)), last = int(std::ceil(at + reach));
        double strongest = 0;
        for (int c = first; c <= last; ++c)
            strongest = std::max(strongest, share(sums, c, from, to));
        if (strongest < LINE_SHARE)
            continue;
        int low = last, high = first;
        for (int c = first; c <= last; ++c)
            if (share(sums, c, from, to) >= 0.8 * strongest)
                low = std::min(low, c), high = std::max(high, c);
        found.push_back({double(k), (low + high) / 2.0});
    }
    if (found.size() < 6)
        return {left, right};
    double mk = 0, mx = 0;
    for (const auto &[k, x] : found)
        mk += k, mx += x;
    mk /= double(found.size());
    mx /= double(found.size());
    double kk = 0, kx = 0;
    for (const auto &[k, x] : found)
        kk += (k - mk) * (k - mk), kx += (k - mk) * (x - mx);
    const double step = kx / kk, origin = mx - step * mk;
    return {origin, origin + 9 * step};
}

// The sides of the vertical lines that may be a grid's, sorted from the
// top: long runs of edges across the columns (`across`), which run from a
// grid's top to its bottom, across gaps up to a `gap_share`-th of the
// picture's shorter side. In a large picture that gap is more than a
// small grid's dashes need, and may join its side to the edges of a line
// of text just above or below it: the runs across the smallest gaps are
// sides too.
std::vector<Run> vertical_sides(const cv::Mat &across, int gap_share)
{
    constexpr int SMALLEST_GAP = 3;
    const int shorter = std::min(across.cols, across.rows);
    // A grid of 9 cells each big enough to read.
    const int smallest = std::max(9 * SMALLEST_CELL_PX, shorter / 10);
    const int gap = std::max(SMALLEST_GAP, shorter / gap_share);
    std::vector<Run> runs = long_runs(across, gap, smallest);
    const auto by_top = [](const Run &a, const Run &b) { return a.from < b.from; };
    std::sort(runs.begin(), runs.end(), by_top);
    if (gap > SMALLEST_GAP) {
        // After the others, each only once.
        const auto key = [](const Run &r) { return std::tuple(r.at, r.from, r.to); };
        std::vector<std::tuple<int, int, int>> known;
        for (const Run &r : runs)
            known.push_back(key(r));
        std::sort(known.begin(), known.end());
        std::vector<Run> more;
        for (const Run &r : long_runs(across, SMALLEST_GAP, smallest))
            if (!std::binary_search(known.begin(), known.end(), key(r)))
                more.push_back(r);
        std::sort(more.begin(), more.end(), by_top);
        const auto middle = runs.insert(runs.end(), more.begin(), more.end());
        std::inplace_merge(runs.begin(), middle, runs.end(), by_top);
    }
    return runs;
}

// The largest grid between two of the sides `runs` whose lines, inside,
// change the shade by at least `faintest` (`across`: the edges across the
// columns of at least `across_least`).
// With `flat_inside`, only a grid whose part of the picture is a
// screenshot's flat colour (its window on a desktop whose wallpaper is a
// photo). With `textured`, cells whose edges lie all over them
// (nine_cells_across).
std::optional<Corners> grid_with_lines(const cv::Mat &grey, const cv::Mat &colourful, const cv::Mat &across,
                                       const std::vector<Run> &runs, int across_least, int faintest,
                                       bool flat_inside = false, bool textured = false)
{
    // The lines' shares, counted once a grid's two sides are in sight.
    cv::Mat column_edge, row_edge;
    std::optional<Corners> best;
    int best_side = 0;
    for (const Run &left : runs) {
        const int side = left.length();
        if (side <= best_side)
            continue;
        const int tol = std::max(3, side / 30);
        // The grid's right side: it starts and ends where the left one does.
        auto first = std::lower_bound(runs.begin(), runs.end(), left.from - tol,
                                      [](const Run &r, int from) { return r.from < from; });
        for (auto right = first; right != runs.end() && right->from <= left.from + tol; ++right) {
            const int width = right->at - left.at;
            if (std::abs(right->to - left.to) > tol || width < 0.85 * side || width > 1.18 * side)
                continue;
            int top = std::min(left.from, right->from), bottom = std::max(left.to, right->to);
            if (flat_inside
                && flat_share(grey(cv::Rect(left.at, top, width + 1, bottom - top + 1))) < FLAT_PICTURE)
                continue;
            if (column_edge.empty()) {
                // Vertical lines column by column, horizontal ones row by row.
                column_edge = column_sums(faintest == across_least ? across : edges(grey, colourful, true, faintest));
                row_edge = column_sums(edges(grey, colourful, false, faintest).t());
            }
            const auto nine_by_nine = [&] {
                return nine_cells_across(column_edge, left.at, right->at, top, bottom, textured)
                       && nine_cells_across(row_edge, top, bottom, left.at, right->at, textured);
            };
            bool framed = false;
            if (!nine_by_nine()) {
                // A board with rounded corners: its sides run straight only
                // between the corners' arcs, short of its top and its foot
                // by as much each. Its cells are square.
                const int short_by = width - (bottom - top);
                if (short_by > tol) {
                    top -= short_by / 2;
                    bottom += short_by - short_by / 2;
                    if (top < 0 || bottom >= grey.rows || !nine_by_nine())
                        continue;
                } else if (-short_by > tol) {
                    // A frame's posts or poles, the sides' lines running
                    // on past the grid's top and foot: the square grid
                    // somewhere between them, where its ten lines run
                    // strongest (a grid shifted by a cell may fit the
                    // posts' lines too), in the middle of the places that
                    // fit as well (each line's two sides, a line's width
                    // apart).
                    const int from = top, past = -short_by;
                    const double step = double(width) / 9;
                    std::vector<double> strength(std::size_t(past + 1), -1);
                    double strongest = -1;
                    for (int by = 0; by <= past; ++by) {
                        top = from + by;
                        bottom = top + width;
                        if (!nine_by_nine())
                            continue;
                        double sum = 0;
                        for (int k = 0; k <= 9; ++k)
                            sum += line_near(row_edge, top + k * step, std::max(2.0, step / 10), left.at, right->at);
                        strength[std::size_t(by)] = sum;
                        strongest = std::max(strongest, sum);
                    }
                    if (strongest < 0)
                        continue;
                    constexpr double AS_WELL = 0.05;
                    int first_fit = 0;
                    while (strength[std::size_t(first_fit)] < strongest)
                        ++first_fit;
                    int last_fit = first_fit;
                    while (first_fit > 0 && strength[std::size_t(first_fit - 1)] >= strongest - AS_WELL)
                        --first_fit;
                    while (last_fit < past && strength[std::size_t(last_fit + 1)] >= strongest - AS_WELL)
                        ++last_fit;
                    top = from + (first_fit + last_fit) / 2;
                    bottom = top + width;
                    framed = true;
                } else {
                    continue;
                }
            }
            best_side = side;
            double l = left.at, r = right->at, t = top, b = bottom;
            {
                // Where the outer sides stand off the inner lines' lattice
                // by more than a line's width (a frame's posts, a thick
                // outer line with a rim beside it), the lattice is the inner
                // lines'; nearer, as found (a killer's dashed cages beside
                // the lines pull their middles a pixel or two), and in small
                // cells, whose digits' columns run nearly as lines do.
                const auto [fl, fr] = fitted_to_inner_lines(column_edge, l, r, top, bottom);
                const auto [ft, fb] = fitted_to_inner_lines(row_edge, t, b, left.at, right->at);
                const double off = std::max({std::abs(fl - l), std::abs(fr - r), std::abs(ft - t), std::abs(fb - b)});
                if (textured || framed || (off > (r - l) / 90 && (r - l) / 9 >= SMALL_CELL_PX))
                    l = fl, r = fr, t = ft, b = fb;
            }
            best = Corners{cv::Point2f(float(l), float(t)), cv::Point2f(float(r), float(t)),
                           cv::Point2f(float(r), float(b)), cv::Point2f(float(l), float(b))};
            break;
        }
    }
    return best;
}

// The largest grid one of whose sides is a long run of `runs` and whose
// other side runs along most of the same height, broken where something
// drawn over the line hides it (a cursor's tile, a glow reaching over the
// grid's outer line), and whose lines fit nine textured cells both ways
// (edges of at least `least`, as `across` holds them).
std::optional<Corners> grid_with_a_broken_side(const cv::Mat &grey, const cv::Mat &across,
                                               const std::vector<Run> &runs, int least)
{
    // A side is there along this much of the other's height at least.
    constexpr double MOSTLY = 0.75;
    const cv::Mat column_edge = column_sums(across);
    cv::Mat row_edge;
    std::optional<Corners> best;
    int best_side = 0;
    for (const Run &whole : runs) {
        const int side = whole.length();
        if (side <= best_side)
            continue;
        const auto fits = [&](int left, int right) {
            if (left < 0 || right >= grey.cols)
                return false;
            if (row_edge.empty())
                row_edge = column_sums(edges(grey, cv::Mat(), false, least).t());
            return nine_cells_across(column_edge, left, right, whole.from, whole.to, true)
                   && nine_cells_across(row_edge, whole.from, whole.to, left, right, true);
        };
        for (int width = int(0.85 * side); width <= int(1.18 * side) && best_side != side; ++width)
            for (const int other : {whole.at + width, whole.at - width}) {
                if (share(column_edge, other, whole.from, whole.to) < MOSTLY)
                    continue;
                const int left = std::min(whole.at, other), right = std::max(whole.at, other);
                if (!fits(left, right))
                    continue;
                best_side = side;
                const auto [l, r] = fitted_to_inner_lines(column_edge, left, right, whole.from, whole.to);
                const auto [t, b] = fitted_to_inner_lines(row_edge, whole.from, whole.to, left, right);
                best = Corners{cv::Point2f(float(l), float(t)), cv::Point2f(float(r), float(t)),
                               cv::Point2f(float(r), float(b)), cv::Point2f(float(l), float(b))};
                break;
            }
    }
    return best;
}

// A grey a little off its neighbour: on a large, clean page, the cells'
// lines a little off its white; a dark theme's tiles a little off its page.
// Only a flat picture shows it without grain to mistake for it.
constexpr int FAINT = 8;

// The largest grid whose sides are long runs of edges of at least `least`
// and whose lines fit nine cells both ways; `flat`: a screenshot's flat
// colour, where lines of a grey barely off the paper are looked for too;
// `gap_share`: as for vertical_sides.
std::optional<Corners> grid_in(const cv::Mat &grey, const cv::Mat &colourful, bool flat, int gap_share,
                               int least = EDGE)
{
    const cv::Mat across = edges(grey, colourful, true, least);
    const std::vector<Run> runs = vertical_sides(across, gap_share);
    if (runs.size() < 2)
        return std::nullopt;
    if (std::optional<Corners> grid = grid_with_lines(grey, colourful, across, runs, least, least))
        return grid;
    // The cells' lines fainter than the outer ones found before: in a
    // flat picture anywhere, else where the grid's own part is flat (a
    // screen's window among a photo's grain, or a screenshot made smaller,
    // whose hairlines fade).
    if (least > FAINT)
        if (std::optional<Corners> grid = grid_with_lines(grey, colourful, across, runs, least, FAINT, !flat))
            return grid;
    // Textured cells, whose grain crosses their middles as a line would.
    return grid_with_lines(grey, colourful, across, runs, least, least, false, true);
}

}  // namespace

std::optional<Corners> tiled_screen_grid(const cv::Mat &grey, const cv::Mat &colourful, double flat_pixels)
{
    if (flat_pixels < FLAT_PICTURE)
        return std::nullopt;
    if (std::optional<Corners> grid = grid_in(grey, colourful, true, 40))
        return grid;
    // A dark theme's tiles a little off its page, in a screenshot kept
    // as it was drawn.
    if (flat_pixels >= LOSSLESS_FLAT)
        return grid_in(grey, colourful, true, 40, FAINT);
    return std::nullopt;
}

std::optional<Corners> screen_grid(const cv::Mat &grey)
{
    const double flat_pixels = flat_share(grey);
    const bool flat = flat_pixels >= FLAT_PICTURE;
    if (std::optional<Corners> grid = grid_in(grey, cv::Mat(), flat, 150))
        return grid;
    // A phone's screenshot may fill its width with the grid, or put it
    // against the picture's side: the outer line's far side is cut off,
    // and its near side is broken where the thick lines of the boxes cross
    // it. On a screenshot kept as it was drawn (a PNG's flat colour, with
    // no grain or JPEG's ringing to be taken for a line), its sides are
    // looked for again across wider gaps.
    if (flat_pixels >= LOSSLESS_FLAT)
        return grid_in(grey, cv::Mat(), flat, 100);
    return std::nullopt;
}

std::optional<Corners> screen_grid_with_a_broken_side(const cv::Mat &grey)
{
    const cv::Mat across = edges(grey, true);
    const std::vector<Run> runs = vertical_sides(across, 150);
    return grid_with_a_broken_side(grey, across, runs, EDGE);
}

cv::Mat colourfulness(const cv::Mat &colour)
{
    if (colour.channels() < 3)
        return {};
    const int channels = colour.channels();
    cv::Mat spread(colour.size(), CV_8U);
    for (int y = 0; y < colour.rows; ++y) {
        const uchar *p = colour.ptr<uchar>(y);
        uchar *out = spread.ptr<uchar>(y);
        for (int x = 0; x < colour.cols; ++x, p += channels)
            out[x] = uchar(std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}));
    }
    return spread;
}

// Most of a screenshot (a page, a cell, a button) is flat colour, where a
// photo's paper has the grain of its sensor.
double flat_share(const cv::Mat &grey)
{
    if (grey.cols < 2)
        return 0;
    cv::Mat same;
    cv::compare(grey.colRange(1, grey.cols), grey.colRange(0, grey.cols - 1), same, cv::CMP_EQ);
    return double(cv::countNonZero(same)) / double(same.total());
}

int median_shade(const int (&counts)[256], int total)
{
    int shade = 0;
    for (int seen = 0; shade < 255 && (seen += counts[shade]) <= total / 2; ++shade) {
    }
    return shade;
}

namespace {

// A cell's inside, clear of `margin` pixels along each side (its lines).
cv::Rect inside_of(const cv::Rect &cell, int margin)
{
    return {cell.x + margin, cell.y + margin, cell.width - 2 * margin, cell.height - 2 * margin};
}

// How often each value of the first N channels is met inside `inside`.
template <int N>
void count_shades(const cv::Mat &image, const cv::Rect &inside, int (&counts)[N][256])
{
    const int channels = image.channels();
    for (int y = inside.y; y < inside.br().y; ++y) {
        const uchar *p = image.ptr<uchar>(y) + inside.x * channels;
        for (int x = 0; x < inside.width; ++x, p += channels)
            for (int k = 0; k < N; ++k)
                ++counts[k][p[k]];
    }
}

// How often each value of the first N channels is met in the band of
// `inside` within `band` pixels of its sides: the paper round a digit
// drawn nearly the cell's size, where its ink covers most of the middle.
template <int N>
int count_band_shades(const cv::Mat &image, const cv::Rect &inside, int band, int (&counts)[N][256])
{
    const cv::Rect core = inside_of(inside, band);
    int total = 0;
    const int channels = image.channels();
    for (int y = inside.y; y < inside.br().y; ++y) {
        const uchar *p = image.ptr<uchar>(y) + inside.x * channels;
        const bool row_in_core = y >= core.y && y < core.br().y;
        for (int x = inside.x; x < inside.br().x; ++x, p += channels) {
            if (row_in_core && x >= core.x && x < core.br().x)
                continue;
            ++total;
            for (int k = 0; k < N; ++k)
                ++counts[k][p[k]];
        }
    }
    return total;
}

// A step from the cell's shade that makes ink, for telling where its ink
// shows in colour and where in grey.
constexpr int INK_STEP = 48;

// Each pixel's step from the cell's colour, in the channel where it is
// largest, as dark ink, where the cell's ink stands out far more in colour
// than in grey (`grey`, the cell in grey, `grey_shade` its own): a digit of
// the grey of its cell's colour (grey on purple, blue on brown or on a dark
// theme's grey). Else std::nullopt, and the cell is taken in grey, which
// keeps a coloured digit's soft edges as thin as a grey one's. A line
// reaching into the cell's inside (a thick outer line, a little of it past
// the grid's corner) shows alike both ways and is no part of its digit:
// the rows and columns that it runs nearly all along are not counted.
std::optional<cv::Mat> against_own_colour(const cv::Mat &colour, const cv::Mat &grey, int grey_shade,
                                          const cv::Rect &cell, int margin, bool by_band)
{
    const int channels = colour.channels();
    const cv::Rect inside = inside_of(cell, margin);
    int counts[3][256] = {};
    int total = int(inside.area());
    if (by_band)
        total = count_band_shades(colour, inside, margin, counts);
    else
        count_shades(colour, inside, counts);
    const int shade[3] = {median_shade(counts[0], total), median_shade(counts[1], total),
                          median_shade(counts[2], total)};
    cv::Mat step(cell.size(), CV_8U);
    // Inside, where the ink shows in grey: 1, and 2 where in colour too;
    // how much shows in grey along each column and row.
    std::vector<uchar> shows(std::size_t(inside.area()));
    std::vector<int> column_ink(std::size_t(inside.width)), row_ink(std::size_t(inside.height));
    for (int y = 0; y < cell.height; ++y) {
        const uchar *p = colour.ptr<uchar>(cell.y + y) + cell.x * channels;
        const uchar *g = grey.ptr<uchar>(cell.y + y) + cell.x;
        uchar *out = step.ptr<uchar>(y);
        const bool row_inside = y >= margin && y < cell.height - margin;
        for (int x = 0; x < cell.width; ++x, p += channels) {
            out[x] = uchar(std::max({std::abs(p[0] - shade[0]), std::abs(p[1] - shade[1]), std::abs(p[2] - shade[2])}));
            if (row_inside && x >= margin && x < cell.width - margin) {
                const bool in_grey = std::abs(g[x] - grey_shade) >= INK_STEP;
                shows[std::size_t((y - margin) * inside.width + x - margin)] =
                    uchar((out[x] >= INK_STEP ? 2 : 0) | (in_grey ? 1 : 0));
                column_ink[std::size_t(x - margin)] += in_grey;
                row_ink[std::size_t(y - margin)] += in_grey;
            }
        }
    }
    const int longest_stroke = 9 * std::min(inside.width, inside.height) / 10;
    int in_colour = 0, in_grey = 0;
    for (int y = 0; y < inside.height; ++y) {
        if (row_ink[std::size_t(y)] >= longest_stroke)
            continue;
        for (int x = 0; x < inside.width; ++x)
            if (column_ink[std::size_t(x)] < longest_stroke) {
                const uchar here = shows[std::size_t(y * inside.width + x)];
                in_colour += (here & 2) != 0;
                in_grey += here & 1;
            }
    }
    if (in_colour < 2 * in_grey + int(inside.area()) / 50)
        return std::nullopt;
    static const std::array<uchar, 256> ink = [] {
        std::array<uchar, 256> table{};
        for (int v = 0; v < 256; ++v)
            table[v] = ink_of_step(v);
        return table;
    }();
    cv::LUT(step, cv::Mat(ink), step);
    return step;
}

}  // namespace

cv::Mat against_own_shade(const cv::Mat &straight, const cv::Mat &colour)
{
    // Ink standing out less than this from a flat dark cell is stretched.
    constexpr int FAINTEST_INK = 60;
    const int c = straight.cols / 9, margin = c / 8;
    cv::Mat out(straight.size(), CV_8U);
    for (int i = 0; i < 81; ++i) {
        const cv::Rect cell((i % 9) * c, (i / 9) * c, c, c);
        // The cell's shade: the one most of its inside has, the median.
        int grey_counts[1][256] = {};
        count_shades(straight, inside_of(cell, margin), grey_counts);
        const int(&counts)[256] = grey_counts[0];
        const int inside = (c - 2 * margin) * (c - 2 * margin);
        int shade = median_shade(counts, inside);
        // A digit drawn nearly the cell's size, bold, may cover most of its
        // middle: the cell's shade is then its paper's round it.
        int band_counts[1][256] = {};
        const int band = count_band_shades(straight, inside_of(cell, margin), margin, band_counts);
        const int band_shade = median_shade(band_counts[0], band);
        const bool by_band = std::abs(band_shade - shade) >= INK_STEP;
        if (by_band)
            shade = band_shade;
        if (!colour.empty())
            if (const std::optional<cv::Mat> ink = against_own_colour(colour, straight, shade, cell, margin, by_band)) {
                ink->copyTo(out(cell));
                continue;
            }
        int noise = SHADE_NOISE, gain = SHADE_GAIN;
        // A flat cell (most of its inside one exact shade, as a PNG keeps
        // it) has no noise: on a dark one, a digit in a shade close to the
        // cell's (dark grey on maroon) is stretched to full contrast, by
        // how far its ink stands out a little further in (a thick line's
        // edge may reach into the cell's inside). A light cell's faint
        // greys are hairlines and soft edges.
        if (counts[shade] >= 0.6 * inside) {
            int strongest = 0;
            const int in = margin + std::max(2, c / 16);
            for (int y = cell.y + in; y < cell.br().y - in; ++y) {
                const uchar *p = straight.ptr<uchar>(y);
                for (int x = cell.x + in; x < cell.br().x - in; ++x)
                    strongest = std::max(strongest, std::abs(p[x] - shade));
            }
            if (strongest < FAINTEST_INK && shade < 128) {
                noise = 1;
                gain = std::clamp(255 / std::max(1, strongest - noise), SHADE_GAIN, 255);
            }
        }
        // A light digit on a light tile (a glowing tile's white digit): its
        // ink stands out lighter than the cell, where a light cell's
        // hairlines, soft edges and grain stand out darker, or both ways.
        // It is stretched to full contrast, by how far it stands out.
        int lighter_gain = gain;
        if (shade >= 128) {
            constexpr int STANDS_OUT = 20;
            int lighter = 0, darker = 0, lightest = 0;
            const cv::Rect in = inside_of(cell, margin);
            for (int y = in.y; y < in.br().y; ++y) {
                const uchar *p = straight.ptr<uchar>(y);
                for (int x = in.x; x < in.br().x; ++x) {
                    lighter += p[x] >= shade + STANDS_OUT;
                    darker += p[x] <= shade - STANDS_OUT;
                    lightest = std::max(lightest, p[x] - shade);
                }
            }
            if (lighter >= inside / 30 && lighter > 3 * darker && lightest < FAINTEST_INK)
                lighter_gain = std::clamp(255 / std::max(1, lightest - noise), gain, 255);
        }
        cv::Mat table(1, 256, CV_8U);
        for (int v = 0; v < 256; ++v)
            table.at<uchar>(v) = ink_of_step(std::abs(v - shade), noise, v > shade ? lighter_gain : gain);
        cv::Mat to = out(cell);
        cv::LUT(straight(cell), table, to);
    }
    return out;
}

}  // namespace quendle::vision
