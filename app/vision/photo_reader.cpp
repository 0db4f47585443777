// SPDX-License-Identifier: GPL-3.0-or-later
#include "photo_reader.h"

#include "cell_glyphs.h"
#include "cell_marks.h"
#include "digit_classifier.h"
#include "even_light.h"
#include "faded_print.h"
#include "grid_glyphs.h"
#include "grid_outline.h"
#include "larger_grid.h"
#include "picture_view.h"
#include "reading_sense.h"
#include "screen_grid.h"
#include "tile_grid.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace quendle::vision {

namespace {

// Photos are read at about this size: enough for a grid that fills a
// quarter of the picture, and quick.
constexpr int WORKING_SIDE = 1000;
const char *const NO_GRID = "画像に 9×9 の盤が見つかりません";
// A grid smaller than this, in pixels of the picture, cannot be read.
constexpr int SMALLEST_SIDE = 120;

// The picture in grey at the size it is read at, how many of the
// picture's pixels make one of it, and whether it was made smaller for it;
// for a picture at least twice its size, the picture in grey at half its
// side too, which the working picture is made from (and a search for a
// small grid starts from).
struct WorkingPicture {
    cv::Mat grey;
    double picture_pixels = 1.0;
    bool smaller = false;
    cv::Mat half;
};

WorkingPicture grey_of(const ImageView &image)
{
    if (!image.pixels || image.width <= 0 || image.height <= 0)
        throw NoGridFound("画像が空です");
    const int longer = std::max(image.width, image.height);
    // A picture so thin that made smaller to be read it would be under two
    // pixels across (4000 x 3) holds no grid either.
    if (longer > WORKING_SIDE && std::int64_t(std::min(image.width, image.height)) * WORKING_SIDE < 2 * std::int64_t(longer))
        throw NoGridFound("画像が小さすぎます");
    cv::Mat half, grey;
    if (longer >= 2 * WORKING_SIDE)
        grey = half = grey_half_of(image);
    else
        grey = grey_part_of(image, cv::Rect(0, 0, image.width, image.height));
    if (image.format == PixelFormat::Gray8 && half.empty())
        grey = grey.clone();
    if (std::max(grey.cols, grey.rows) > WORKING_SIDE) {
        const double scale = double(WORKING_SIDE) / std::max(grey.cols, grey.rows);
        cv::resize(grey, grey, cv::Size(), scale, scale, cv::INTER_AREA);
    } else if (longer < 2 * GRID_PX / 3) {
        // A small screenshot: its lines one pixel wide, doubled, survive the blur.
        cv::resize(grey, grey, cv::Size(), 2.0, 2.0, cv::INTER_CUBIC);
    }
    // What resize made of the picture's size, not the scale asked for.
    return {grey, double(image.width) / grey.cols, longer > WORKING_SIDE, half};
}

// The picture's colourfulness at the working picture's size (empty for a
// grey picture).
cv::Mat colourful_of(const ImageView &image, const WorkingPicture &picture)
{
    cv::Mat colourful = colourfulness(view_of(image));
    if (!colourful.empty() && colourful.size() != picture.grey.size())
        cv::resize(colourful, colourful, picture.grey.size(), 0, 0,
                   picture.smaller ? cv::INTER_AREA : cv::INTER_CUBIC);
    return colourful;
}

Corners scaled(Corners corners, double by)
{
    for (cv::Point2f &p : corners)
        p *= float(by);
    return corners;
}

// The corners moved by `by`: from a part of the picture into the whole, or
// back (by the part's origin turned round).
Corners moved(Corners corners, cv::Point by)
{
    for (cv::Point2f &p : corners)
        p += cv::Point2f(by);
    return corners;
}

// A screen's grid found in a picture made smaller, in the picture's pixels:
// its lines found again in the picture's own pixels round it, where they
// lie to the pixel (or as found, where they are not found there).
Corners to_the_pixel(const ImageView &image, const Corners &corners)
{
    const cv::Rect grid = cv::boundingRect(std::vector<cv::Point2f>(corners.begin(), corners.end()));
    const int margin = grid.width / 8;
    const cv::Rect around = (grid + cv::Size(2 * margin, 2 * margin) - cv::Point(margin, margin))
                            & cv::Rect(0, 0, image.width, image.height);
    if (const std::optional<Corners> exact = screen_grid(grey_part_of(image, around)))
        return moved(*exact, around.tl());
    return corners;
}

// A screen's grid small in a large picture (a whole 4K or 8K desktop, the
// puzzle's page in one of its windows), too small to find in the working
// picture: looked for again in the picture at a half, a quarter, ... of its
// side (which INTER_AREA makes quickly), the smallest first, or at its own
// size, up to four times the working picture's. Its corners in the
// picture's pixels. The picture in grey at its own size is made only where
// it is looked at.
std::optional<Corners> small_screen_grid(const ImageView &image, const WorkingPicture &picture)
{
    if (!picture.smaller)
        return std::nullopt;
    const int longer = std::max(image.width, image.height);
    std::vector<std::pair<cv::Mat, int>> levels;  // and how many of the picture's pixels make one of it
    if (longer <= 4 * WORKING_SIDE)
        levels.emplace_back(grey_part_of(image, cv::Rect(0, 0, image.width, image.height)), 1);
    cv::Mat level = picture.half;
    for (int part = 2; longer / part > 3 * WORKING_SIDE / 2; part *= 2) {
        // Even sides, for exact halves.
        if (part > 2)
            cv::resize(level(cv::Rect(0, 0, level.cols & ~1, level.rows & ~1)), level,
                       cv::Size(level.cols / 2, level.rows / 2), 0, 0, cv::INTER_AREA);
        if (longer / part <= 4 * WORKING_SIDE)
            levels.emplace_back(level, part);
    }
    for (auto level_at = levels.rbegin(); level_at != levels.rend(); ++level_at) {
        const std::optional<Corners> found = screen_grid(level_at->first);
        if (!found)
            continue;
        const Corners corners = scaled(*found, level_at->second);
        if (level_at->second == 1)
            return corners;
        return to_the_pixel(image, corners);
    }
    return std::nullopt;
}

// The grid's part of the picture, with a few pixels round it for the
// straightening's neighbours at its edges.
cv::Rect part_round(const ImageView &image, const Corners &in_picture)
{
    const cv::Rect part = cv::Rect(cv::boundingRect(std::vector<cv::Point2f>(in_picture.begin(), in_picture.end())))
                          + cv::Size(6, 6) - cv::Point(3, 3);
    return part & cv::Rect(0, 0, image.width, image.height);
}

// The grid straightened from `part`, the picture's pixels in `inside`:
// made smaller as a whole first where it is larger than the straightened
// grid, which the straightening, taking one pixel in several, would not do
// cleanly.
cv::Mat straightened_part(cv::Mat part, const cv::Rect &inside, const Corners &in_picture)
{
    Corners in_part = moved(in_picture, -inside.tl());
    const double side = cv::norm(in_part[1] - in_part[0]);
    if (side > GRID_PX) {
        cv::resize(part, part, cv::Size(), GRID_PX / side, GRID_PX / side, cv::INTER_AREA);
        in_part = scaled(in_part, double(part.cols) / inside.width);
    }
    return straighten(part, in_part);
}

// A screen's upright grid straightened and each cell taken against its own
// shade (in colour too, empty for a grey picture), from the picture at the
// resolution it needs: where the working picture has fewer pixels for it
// than the straightened grid, from the picture's own (a puzzle in a window
// of a large desktop).
cv::Mat straight_screen_grid(const ImageView &image, const WorkingPicture &picture, const Corners &in_picture)
{
    const cv::Rect inside = part_round(image, in_picture);
    const cv::Mat colour = image.format == PixelFormat::Gray8
                               ? cv::Mat()
                               : straightened_part(view_of(image)(inside), inside, in_picture);
    const Corners working = scaled(in_picture, 1 / picture.picture_pixels);
    if (!picture.smaller || cv::norm(working[1] - working[0]) >= GRID_PX)
        return against_own_shade(straighten(picture.grey, working), colour);
    return against_own_shade(straightened_part(grey_part_of(image, inside), inside, in_picture), colour);
}

// On one thread: a puzzle is read in milliseconds, and no pool of worker
// threads lives on after it (they trouble a leak checker at exit).
void run_on_one_thread()
{
    static const bool once = (cv::setNumThreads(0), true);
    (void)once;
}

// Whether the picture's strokes are lighter than the page round them:
// more of it stands out lighter than its neighbourhood than darker, as in
// light print on a dark page or a negative (and the other way round in
// its own negative). Against the page near each pixel, not the whole
// picture's, as a shadow's edge gives a page two shades.
bool lighter_than_its_page(const cv::Mat &grey)
{
    constexpr int STANDS_OUT = 32;
    cv::Mat page;
    const int near = std::max(grey.cols, grey.rows) / 30 | 1;
    cv::blur(grey, page, cv::Size(near, near), cv::Point(-1, -1), cv::BORDER_REPLICATE);
    cv::Mat difference;
    cv::subtract(grey, page, difference, cv::noArray(), CV_16S);
    return cv::countNonZero(difference > STANDS_OUT) > cv::countNonZero(difference < -STANDS_OUT);
}

// Ink is dark on light. A dark theme's grid is light on dark, and so is
// the negative of a photo or light print on a dark page, however light all
// over: read turned over. A photo taken in poor light is dark all over but
// its ink is still the darker, so a dark picture is tried both ways,
// turned over first.
std::vector<cv::Mat> ways_to_read(const cv::Mat &grey)
{
    if (cv::mean(grey)[0] >= 110 && !lighter_than_its_page(grey))
        return {grey};
    cv::Mat turned_over;
    cv::bitwise_not(grey, turned_over);
    return {turned_over, grey};
}

// How sure the network must be of a round, solid blob in a screenshot for
// it to be a digit: of the 41 such blobs in the shared screenshots shaped
// on, the 21 marks on apps' discs read at 0.66 at most, the bold digits
// whose small holes closed (a JPEG's, or a bold serif's at the size cells
// are read at) at 0.85 or more, all but one.
constexpr float BOLD_BLOB = 0.8f;
// The doubt left about a cell with a disc of a digit's size in it.
constexpr float DOUBTED_BLOB = 0.3f;

// A digit read whole, then with its cell's corner cut off `cuts` times
// (the guesses in that order): read without what touched it there, the
// surest of the cut readings; doubtful unless every reading agrees.
DigitGuess cut_reading(const DigitGuess *guesses, std::size_t cuts)
{
    if (cuts == 0)
        return guesses[0];
    DigitGuess best = guesses[1];
    bool agree = true;
    for (std::size_t k = 1; k <= cuts; ++k) {
        agree = agree && guesses[k].digit == guesses[0].digit;
        if (guesses[k].confidence > best.confidence)
            best = guesses[k];
    }
    if (!agree)
        best.confidence = std::min(best.confidence, SURE / 2);
    return best;
}

// What a cell holds, by its glyph's guess: the network, which learnt empty
// cells' ink beside digits, says whether the glyph is a digit. Ink too
// small or flat to be a digit by its size is a digit or empty as the
// network says, as sure as the network is (but a digit broken into pieces
// stays a doubt, whatever it is read as); a digit by its size stays its
// best digit, doubtful as far as the network takes it for no digit.
CellReading cell_of(const DigitGuess &guess, const CellGlyph &glyph)
{
    // How far the best digit stands above the next answer, no digit among them.
    const float above_blank = guess.chance - guess.blank;
    const float digit_sure = std::max(0.0f, std::min(guess.confidence * (1 - guess.blank), above_blank));
    if (!glyph.proposed)
        return {guess.digit, std::min(digit_sure, glyph.sureness)};
    if (above_blank >= 0)
        return {guess.digit, glyph.broken ? std::min(digit_sure, glyph.sureness) : digit_sure};
    return {0, glyph.broken ? std::min(-above_blank, glyph.sureness) : -above_blank};
}

}  // namespace

namespace {

// Whether a grid's outline stands upright to within a pixel and a half, as
// a screen draws it and a photo's hardly ever is.
bool stands_upright(const Corners &corners)
{
    constexpr float WITHIN = 1.5f;
    return std::abs(corners[0].y - corners[1].y) <= WITHIN && std::abs(corners[3].y - corners[2].y) <= WITHIN
           && std::abs(corners[0].x - corners[3].x) <= WITHIN && std::abs(corners[1].x - corners[2].x) <= WITHIN;
}

// A grid of tiles in the picture (tile_grid.h), in its pixels; not a
// thumbnail's tiles, under 28 pixels, whose marks are too small to read.
std::optional<Corners> tile_corners(const WorkingPicture &picture)
{
    constexpr double SMALLEST_TILE = 28;
    const std::optional<Corners> tiles = tile_grid(picture.grey);
    if (!tiles || cv::norm((*tiles)[1] - (*tiles)[0]) / 9 * picture.picture_pixels < SMALLEST_TILE)
        return std::nullopt;
    return scaled(*tiles, picture.picture_pixels);
}

// How many cells of a screen's straightened grid hold a digit's glyph.
int digit_cells(const cv::Mat &straight)
{
    DigitSizes sizes = drawn_digit_sizes(straight);
    sizes.sharp = true;
    const auto glyphs = cell_glyphs(straight, sizes);
    return int(std::count_if(glyphs.begin(), glyphs.end(), [](const CellGlyph &g) { return !g.glyph.empty(); }));
}

// Whether a grid's outline (its corners in any order round it) stands
// upright to within a 50th of its side: each corner near one of the
// corners of the upright box round them all.
bool nearly_upright(const Corners &corners)
{
    const cv::Rect2f box = cv::boundingRect(std::vector<cv::Point2f>(corners.begin(), corners.end()));
    const float within = float(cv::norm(corners[1] - corners[0])) / 50;
    const cv::Point2f upright[4] = {box.tl(), {box.br().x, box.y}, box.br(), {box.x, box.br().y}};
    return std::all_of(corners.begin(), corners.end(), [&](const cv::Point2f &p) {
        return std::any_of(std::begin(upright), std::end(upright),
                           [&](const cv::Point2f &q) { return cv::norm(p - q) <= within; });
    });
}

// A lattice the picture allows: where it lies in the picture's pixels, the
// grid straightened there, whether a screen drew it, and the grid
// straightened the same way at other corners (a lattice beside it).
struct Lattice {
    Corners corners;
    cv::Mat straight;
    bool drawn = false;
    std::function<cv::Mat(const Corners &)> again;
    // The picture's grey straightened at corners, as it is.
    std::function<cv::Mat(const Corners &)> grey_at;
    // Found cell by cell, its tiles at most of its places (which bear it
    // out as its lines do a grid of lines).
    bool of_tiles = false;
    // A screen's grid in a picture of a photo's grain, read as a screen's:
    // its marks too, as on flat colour.
    bool as_screen = false;
};

// A lattice is taken only where the picture bears it out: most of its
// lines run where the picture's own do (of the 203 shared screenshots and
// photos the reader is shaped on, every grid found has seven in ten of
// them or more; a lattice shifted by a third of a cell, or over a keypad's
// keys, none or a quarter).
constexpr double LEAST_LINES = 0.5;

// The share of a straightened grid's inner lines, each looked at a third
// of its length at a time, that run where the picture shows a line, a gap
// or a change of shade: a step of shade across the line, near where it
// runs, along nearly all of the stretch (a digit's edges run along a
// little of it).
double lines_borne_out(const cv::Mat &straight)
{
    constexpr int STRIPS = 3, REACH = 3, STEP = 24;  // a Sobel step: 6 levels of grey
    const int strip = GRID_PX / STRIPS;
    cv::Mat steps[2];
    cv::Sobel(straight, steps[0], CV_16S, 1, 0);  // across columns
    cv::Sobel(straight, steps[1], CV_16S, 0, 1);  // across rows
    int found = 0, looked = 0;
    for (int rows = 0; rows < 2; ++rows)
        for (int line = 1; line < 9; ++line)
            for (int k = 0; k < STRIPS; ++k) {
                int along_it = 0;
                for (int along = k * strip; along < (k + 1) * strip; ++along) {
                    bool step = false;
                    for (int i = line * CELL_PX - REACH; i <= line * CELL_PX + REACH && !step; ++i)
                        step = std::abs(rows ? steps[1].at<short>(i, along) : steps[0].at<short>(along, i)) >= STEP;
                    along_it += step;
                }
                found += along_it >= strip * 4 / 5;
                ++looked;
            }
    return double(found) / looked;
}

// A grey picture with the part inside the corners filled with its median
// shade, so that the next grid looked for in it is another.
cv::Mat without(const cv::Mat &grey, const Corners &corners)
{
    cv::Mat rest = grey.clone();
    std::vector<cv::Point> outline;
    for (const cv::Point2f &p : corners)
        outline.emplace_back(cvRound(p.x), cvRound(p.y));
    int counts[256] = {};
    for (int y = 0; y < grey.rows; y += 4)
        for (int x = 0; x < grey.cols; x += 4)
            counts[grey.at<unsigned char>(y, x)]++;
    const int total = ((grey.rows + 3) / 4) * ((grey.cols + 3) / 4);
    cv::fillConvexPoly(rest, outline, cv::Scalar(median_shade(counts, total)));
    return rest;
}

// Each lattice the picture allows, the likeliest first (with `first`, a
// screen's lattice there before them all), handed to `take` until it takes
// one; whether it took one. Throws NoGridFound for a picture too small for
// a grid.
// `leaving`, where given, is handed the picture as it was looked at when
// the lattices have all been handed on or one was taken.
// With `larger_too`, a photo's lattice taken from its outlines is followed
// by any clearly larger outline with a grid's lines (a puzzle whose outline
// a shadow hid, a solution printed small beside it taken first), which
// `take` may take in its stead.
bool each_lattice(const ImageView &image, const std::function<bool(const Lattice &)> &take,
                  const Corners *first = nullptr,
                  const std::function<void(const WorkingPicture &)> &leaving = nullptr, bool larger_too = false)
{
    run_on_one_thread();
    const WorkingPicture picture = grey_of(image);
    if (std::min(picture.grey.cols, picture.grey.rows) < SMALLEST_SIDE)
        throw NoGridFound("画像が小さすぎます");
    struct Leaving {
        const std::function<void(const WorkingPicture &)> &with;
        const WorkingPicture &picture;
        ~Leaving()
        {
            if (with && !std::uncaught_exceptions())
                with(picture);
        }
    } leave{leaving, picture};
    const auto screen_again = [&](const Corners &corners) { return straight_screen_grid(image, picture, corners); };
    // From the picture's own pixels where the working picture has fewer
    // for the grid than the straightened grid (a puzzle's page in a window
    // of a large desktop), whose lines it would blur away.
    const auto grey_at = [&](const Corners &corners) {
        const Corners working = scaled(corners, 1 / picture.picture_pixels);
        if (!picture.smaller || cv::norm(working[1] - working[0]) >= GRID_PX)
            return straighten(picture.grey, working);
        const cv::Rect inside = part_round(image, corners);
        return straightened_part(grey_part_of(image, inside), inside, corners);
    };
    // A screenshot's grid whose lines are too faint, or whose cells too
    // busy, for the outline of its ink.
    const auto on_screen = [&](const Corners &corners) {
        return take(Lattice{corners, straight_screen_grid(image, picture, corners), true, screen_again, grey_at});
    };
    if (first && on_screen(*first))
        return true;
    // A screen's grid, then the next largest where that one is not the
    // puzzle's (a keypad of big digits, a second grid beside it).
    cv::Mat searched = picture.grey;
    for (int grids = 0; grids < 3; ++grids) {
        const std::optional<Corners> corners = screen_grid(searched);
        if (!corners)
            break;
        // A grid with fewer pixels in the working picture than it is read
        // at (a puzzle's page on a large desktop) lies there only roughly.
        const Corners in_picture = scaled(*corners, picture.picture_pixels);
        const bool rough = picture.smaller && cv::norm((*corners)[1] - (*corners)[0]) < GRID_PX;
        if (on_screen(rough ? to_the_pixel(image, in_picture) : in_picture))
            return true;
        searched = without(searched, *corners);
    }
    // A puzzle filled in by hand: its lines told from the paper, not from
    // their neighbourhood, which the pen's heavy strokes darken.
    const std::vector<cv::Mat> ways = ways_to_read(picture.grey);
    const double flat_pixels = flat_share(picture.grey);
    const double picture_area = double(picture.grey.cols) * picture.grey.rows;
    double taken = 0;  // the area of the photo's lattice taken, in the working picture
    const auto area_of = [](const Corners &corners) {
        return cv::contourArea(std::vector<cv::Point2f>(corners.begin(), corners.end()));
    };
    // The outlines in the picture read each of `ways`: whether a lattice
    // was taken for good.
    const auto from_outlines = [&](const std::vector<cv::Mat> &ways) {
        for (const LinesAgainst against : {LinesAgainst::Neighbourhood, LinesAgainst::Paper})
            for (const cv::Mat &grey : ways)
                for (const Corners &corners : grid_outlines(grey, against)) {
                    if (taken > 0 && !clearly_larger(area_of(corners), taken))
                        continue;
                    // A shadow's edge across the grid may hide its lines from
                    // their neighbourhood's mean: they are looked for again in
                    // the evened light, where the picture's ink is dark (not in
                    // a dark photo turned over, whose paper would be its ink).
                    const cv::Mat plain = straighten(grey, corners);
                    const bool lines = has_nine_by_nine_lines(plain);
                    const bool as_it_is = &grey == &ways.back();
                    if (!lines && !as_it_is)
                        continue;
                    const cv::Mat straight = evened_light(plain);
                    if (!lines && !has_nine_by_nine_lines(straight))
                        continue;
                    const Corners in_picture = scaled(corners, picture.picture_pixels);
                    // A screen's grid found from its outline (its tiles' gaps, a
                    // frame round it): each cell against its own shade, as one
                    // found from its lines.
                    if (flat_pixels >= FLAT_PICTURE) {
                        if (take(Lattice{in_picture, screen_again(in_picture), false, screen_again, grey_at}))
                            return true;
                        continue;
                    }
                    const auto photo_grey_at = [&](const Corners &at) {
                        return straighten(grey, scaled(at, 1 / picture.picture_pixels));
                    };
                    const auto photo_again = [&](const Corners &at) { return evened_light(photo_grey_at(at)); };
                    if (take(Lattice{in_picture, straight, false, photo_again, photo_grey_at})) {
                        if (!larger_too || !room_for_larger(area_of(corners), picture_area))
                            return true;
                        taken = std::max(taken, area_of(corners));
                        continue;
                    }
                    // A screen's grid saved with a photo's grain (a lossy WebP
                    // or JPEG of an app whose boxes alternate in shade, which
                    // the evened light makes grey): each cell against its own
                    // shade, as a screen's, where the photo's way made no sense.
                    if (as_it_is && stands_upright(corners) && take(Lattice{in_picture, screen_again(in_picture), true, screen_again,
                                                                       grey_at, false, true}))
                        return true;
                }
        return false;
    };
    if (from_outlines(ways))
        return true;
    // A faded print's faint lines, looked for again at full contrast.
    if (const cv::Mat stretched = taken > 0 ? cv::Mat() : stretched_contrast(picture.grey); !stretched.empty())
        if (from_outlines(ways_to_read(stretched)))
            return true;
    if (taken > 0)
        return true;
    if (const std::optional<Corners> corners = small_screen_grid(image, picture))
        if (on_screen(*corners))
            return true;
    if (const std::optional<Corners> corners = tiled_screen_grid(picture.grey, colourful_of(image, picture), flat_pixels))
        if (on_screen(scaled(*corners, picture.picture_pixels)))
            return true;
    if (const std::optional<Corners> corners = screen_grid_with_a_broken_side(picture.grey))
        if (on_screen(scaled(*corners, picture.picture_pixels)))
            return true;
    // Tiles rather than lines: rounded ones with gaps wider between the
    // boxes, or boxes of alternating shade with barely a line; found cell
    // by cell, in a screenshot's flat colour or a JPEG of it.
    if (const std::optional<Corners> corners = tile_corners(picture))
        if (take(Lattice{*corners, straight_screen_grid(image, picture, *corners), true, screen_again, grey_at, true}))
            return true;
    return false;
}

// The lattices beside one the picture allows, in its pixels: shifted by a
// third of a cell each way, or a box larger or smaller (the found grid's
// two thirds, or it and half of it more, from each of its corners). Only
// those inside the picture.
std::vector<Corners> lattices_beside(const Corners &corners, const ImageView &image)
{
    // The point at (u, v) of the grid's side, bilinearly.
    const auto at = [&](double u, double v) {
        const cv::Point2f top = corners[0] + (corners[1] - corners[0]) * float(u);
        const cv::Point2f bottom = corners[3] + (corners[2] - corners[3]) * float(u);
        return top + (bottom - top) * float(v);
    };
    std::vector<std::array<double, 4>> spans;  // from u, to u, from v, to v
    constexpr double THIRD = 1.0 / 27;
    for (int du = -1; du <= 1; ++du)
        for (int dv = -1; dv <= 1; ++dv)
            if (du || dv)
                spans.push_back({du * THIRD, 1 + du * THIRD, dv * THIRD, 1 + dv * THIRD});
    for (const double larger : {1.5, 2.0 / 3})
        for (const double u0 : {0.0, 1 - larger})
            for (const double v0 : {0.0, 1 - larger})
                spans.push_back({u0, u0 + larger, v0, v0 + larger});
    std::vector<Corners> beside;
    const float margin = 2;
    for (const auto &span : spans) {
        const Corners near{at(span[0], span[2]), at(span[1], span[2]), at(span[1], span[3]), at(span[0], span[3])};
        const bool inside = std::all_of(near.begin(), near.end(), [&](const cv::Point2f &p) {
            return p.x >= -margin && p.y >= -margin && p.x <= image.width + margin && p.y <= image.height + margin;
        });
        if (inside && cv::norm(near[1] - near[0]) / 9 >= SMALLEST_CELL_PX)
            beside.push_back(near);
    }
    return beside;
}

}  // namespace

cv::Mat straight_grid(const ImageView &image, Corners *in_picture, bool *drawn)
{
    cv::Mat straight;
    const bool found = each_lattice(image, [&](const Lattice &lattice) {
        straight = lattice.straight;
        if (in_picture)
            *in_picture = lattice.corners;
        if (drawn)
            *drawn = lattice.drawn;
        return true;
    });
    if (!found)
        throw NoGridFound(NO_GRID);
    return straight;
}

cv::Mat turned(const cv::Mat &straight, int quarter_turns)
{
    static const cv::RotateFlags turns[] = {cv::ROTATE_90_CLOCKWISE, cv::ROTATE_180, cv::ROTATE_90_COUNTERCLOCKWISE};
    if (quarter_turns % 4 == 0)
        return straight;
    cv::Mat out;
    cv::rotate(straight, out, turns[quarter_turns % 4 - 1]);
    return out;
}

namespace {

// The digits the picture holds on a lattice, turned the way they stand
// upright, with the lattice's corners as they do; how many digits it
// holds, and of how many of them the reader is sure.
struct LatticeReading {
    GridReading reading;
    Corners upright;
    int digits = 0;
    int sure_digits = 0;
    float sureness = 0;
};

// A lattice beside another is the picture's rather than it where the
// picture bears it out better: its digits make sense, none of the other's
// are lost (a lattice that crosses the digits finds less ink in its cells'
// middles, and so fewer numbers to repeat), and more of them are sure.
bool borne_out_better(const LatticeReading &read, const LatticeReading &than)
{
    return makes_sense(read.reading) && read.digits >= than.digits && read.sure_digits > than.sure_digits;
}

LatticeReading read_lattice(const ImageView &image, const Corners &corners, const cv::Mat &straight, bool drawn,
                            int only_turn = -1)
{
    int turns = 0;
    // A picture of flat colour is a screen's, whose grid stands upright.
    const bool flat = flat_grid(image, corners);
    LatticeReading read;
    // A screen's digits are read by the network made for them.
    const DigitClassifier &classifier = drawn || flat ? DigitClassifier::built_in_for_screens() : DigitClassifier::built_in();
    read.reading = read_straight_grid(straight, classifier, &turns, drawn, flat, only_turn);
    // Turned clockwise, the grid's upright top left is the corner that lay
    // at its bottom left; each quarter turn moves the corners on by one.
    for (std::size_t i = 0; i < read.upright.size(); ++i) {
        read.upright[i] = corners[(i + 4 - std::size_t(turns)) % 4];
        read.reading.corners[i] = {read.upright[i].x, read.upright[i].y};
    }
    for (const CellReading &cell : read.reading.cells) {
        read.sureness += cell.confidence;
        read.digits += cell.digit != 0;
        read.sure_digits += cell.digit != 0 && cell.confidence >= SURE;
    }
    return read;
}

}  // namespace

GridReading read_grid(const ImageView &image)
{
    return read_grid_from(image, nullptr);
}

GridReading read_grid_from(const ImageView &image, const Corners *first_lattice)
{
    std::optional<LatticeReading> kept;
    // The first lattice's reading, kept where no lattice makes sense but
    // what it is sure of does.
    std::optional<LatticeReading> first;
    bool drawn = false, as_screen = false;
    // A reading from an outline round a grid of tiles (a frame, a photo's
    // way), sure or not (a frame's lattice may miss digits, sure of the
    // rest; one askew a little, its cells further off in its middle), is
    // read again at its tiles where they lie apart from it, and taken
    // there where the picture bears that out better: its reading makes
    // sense, and holds all the digits and more of them sure. Only a
    // screen's: its outline stands nearly upright, or the picture is of
    // flat colour (a photo is neither).
    std::optional<LatticeReading> tiles;
    const auto apart = [](const Corners &at_tiles, const Corners &outline) {
        constexpr double NEAR = 2;  // pixels
        for (const cv::Point2f &corner : at_tiles)
            if (std::none_of(outline.begin(), outline.end(),
                             [&](const cv::Point2f &p) { return cv::norm(p - corner) <= NEAR; }))
                return true;
        return false;
    };
    const auto at_tiles = [&](const WorkingPicture &picture) {
        const LatticeReading *outline = kept ? &*kept : first ? &*first : nullptr;
        if (!outline || drawn
            || !(nearly_upright(outline->upright) || flat_share(picture.grey) >= FLAT_PICTURE))
            return;
        const std::optional<Corners> corners = tile_corners(picture);
        if (!corners || !apart(*corners, outline->upright))
            return;
        // Read only where it holds as many digits at least, and, where the
        // outline's reading is sure of all its digits, more of them: as
        // many could make no more of them sure.
        const cv::Mat straight = straight_screen_grid(image, picture, *corners);
        const int at_tiles = digit_cells(straight);
        if (at_tiles >= outline->digits && (outline->sure_digits < outline->digits || at_tiles > outline->digits))
            tiles = read_lattice(image, *corners, straight, true);
    };
    each_lattice(image, [&](const Lattice &lattice) {
        if (!lattice.of_tiles && lines_borne_out(lattice.grey_at(lattice.corners)) < LEAST_LINES)
            return false;
        LatticeReading read = read_lattice(image, lattice.corners, lattice.straight, lattice.drawn);
        if (!first) {
            first = read;
            drawn = lattice.drawn;
        }
        if (makes_sense(read.reading)) {
            kept = std::move(read);
            drawn = lattice.drawn;
            as_screen = lattice.as_screen;
            return true;
        }
        // The lattices beside it, the one the picture bears out best.
        const int turns = int(std::find(read.upright.begin(), read.upright.end(), lattice.corners[0])
                              - read.upright.begin());
        for (const Corners &near : lattices_beside(lattice.corners, image)) {
            if (lines_borne_out(lattice.grey_at(near)) < LEAST_LINES)
                continue;
            LatticeReading other = read_lattice(image, near, lattice.again(near), lattice.drawn, turns % 4);
            if (borne_out_better(other, kept ? *kept : read))
                kept = std::move(other);
        }
        if (kept)
            drawn = lattice.drawn;
        return kept.has_value();
    }, first_lattice, at_tiles, true);
    if (!first)
        throw NoGridFound(NO_GRID);
    // No lattice makes sense: the first is kept where most of its digits
    // are sure and those make sense (a puzzle filled in by hand, whose
    // doubtful handwriting repeats), its repeats left to the user to check.
    if (!kept && 2 * first->sure_digits >= first->digits && sure_part_makes_sense(first->reading))
        kept = first;
    if (kept && tiles && borne_out_better(*tiles, *kept)) {
        kept = std::move(tiles);
        drawn = true;
        as_screen = false;
    }
    if (!kept)
        throw NoGridFound("盤は見つかりましたが、数字を読み取れません");
    GridReading &reading = kept->reading;
    // The marks, from the picture itself, straightened the way its digits
    // stand upright.
    const Corners &upright = kept->upright;
    const MarksGrid marks = marks_grid(image, upright, drawn, as_screen || flat_grid(image, upright));
    read_marks(marks, cv::norm(upright[1] - upright[0]) / 9, DigitClassifier::built_in_for_screens(), reading);
    doubt_repeats(reading);
    return reading;
}

GridReading read_straight_grid(const cv::Mat &straight, const DigitClassifier &classifier, int *quarter_turns,
                               bool drawn, bool upright, int only_turn)
{
    run_on_one_thread();
    // A photo may be taken with the page turned: the digits stand upright
    // where the network is surest of them.
    GridReading best;
    float best_sureness = -1;
    // A picture of flat colour is a screen's even where its grid was found
    // from its outline (tiles): its digits are of one size, which may be
    // smaller than print's.
    const bool screen = drawn || upright;
    DigitSizes sizes = screen ? drawn_digit_sizes(straight) : DigitSizes{};
    sizes.sharp = screen;
    // The way round is found from the digits the cells' sizes make; the ink
    // proposed to the network as a digit or none is read only that way.
    std::array<CellGlyph, 81> best_glyphs;
    for (int turn = 0; turn < (screen ? 1 : 4); ++turn) {
        if (only_turn >= 0 && turn != only_turn)
            continue;
        auto glyphs = cell_glyphs(turned(straight, turn), sizes);
        std::vector<cv::Mat> digits, cells;
        for (const CellGlyph &glyph : glyphs)
            if (!glyph.glyph.empty() && !glyph.proposed) {
                digits.push_back(glyph.glyph);
                digits.insert(digits.end(), glyph.cut.begin(), glyph.cut.end());
                cells.insert(cells.end(), 1 + glyph.cut.size(), glyph.cell);
            }
        const std::vector<DigitGuess> guesses = classifier.classify(digits, cells);
        GridReading reading;
        float sureness = 0;
        for (int i = 0, g = 0; i < 81; ++i) {
            if (glyphs[i].glyph.empty() || glyphs[i].proposed) {
                reading.cells[i] = {0, glyphs[i].sureness};
                continue;
            }
            const DigitGuess guess = cut_reading(&guesses[std::size_t(g)], glyphs[i].cut.size());
            g += 1 + int(glyphs[i].cut.size());
            const CellReading cell = cell_of(guess, glyphs[i]);
            reading.cells[i] = cell;
            // A round, solid blob is a bold digit whose holes closed only
            // where the network is sure of it; else a mark on an app's
            // disc, no digit, and a doubt.
            if (glyphs[i].blob && guess.confidence < BOLD_BLOB)
                reading.cells[i] = {0, DOUBTED_BLOB};
            sureness += reading.cells[i].digit ? reading.cells[i].confidence : 0;
        }
        if (sureness > best_sureness) {
            best = reading;
            best_glyphs = std::move(glyphs);
            best_sureness = sureness;
            if (quarter_turns)
                *quarter_turns = turn;
        }
    }
    std::vector<cv::Mat> proposed, cells;
    for (const CellGlyph &glyph : best_glyphs)
        if (glyph.proposed) {
            proposed.push_back(glyph.glyph);
            cells.push_back(glyph.cell);
        }
    const std::vector<DigitGuess> guesses = classifier.classify(proposed, cells);
    for (int i = 0, g = 0; i < 81; ++i)
        if (best_glyphs[i].proposed)
            best.cells[i] = cell_of(guesses[std::size_t(g++)], best_glyphs[i]);
    return best;
}

}  // namespace quendle::vision

