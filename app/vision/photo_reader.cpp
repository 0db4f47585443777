// SPDX-License-Identifier: GPL-3.0-or-later
#include "photo_reader.h"

#include "cell_glyphs.h"
#include "cell_marks.h"
#include "digit_classifier.h"
#include "grid_glyphs.h"
#include "grid_outline.h"
#include "screen_grid.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <vector>

namespace quendle::vision {

namespace {

// Photos are read at about this size: enough for a grid that fills a
// quarter of the picture, and quick.
constexpr int WORKING_SIDE = 1000;
// A grid smaller than this, in pixels of the picture, cannot be read.
constexpr int SMALLEST_SIDE = 120;

// The picture in grey at the size it is read at, and how many of the
// picture's pixels make one of it.
struct WorkingPicture {
    cv::Mat grey;
    double picture_pixels = 1.0;
};

WorkingPicture grey_of(const ImageView &image)
{
    if (!image.pixels || image.width <= 0 || image.height <= 0)
        throw NoGridFound("画像が空です");
    const int type = image.format == PixelFormat::Gray8 ? CV_8UC1 : image.format == PixelFormat::Rgb888 ? CV_8UC3 : CV_8UC4;
    const cv::Mat view(image.height, image.width, type, const_cast<unsigned char *>(image.pixels),
                       std::size_t(image.bytes_per_line));
    cv::Mat grey;
    if (image.format == PixelFormat::Gray8)
        grey = view.clone();
    else
        cv::cvtColor(view, grey, image.format == PixelFormat::Rgb888 ? cv::COLOR_RGB2GRAY : cv::COLOR_RGBA2GRAY);
    const int longer = std::max(grey.cols, grey.rows);
    double scale = 1.0;
    if (longer > WORKING_SIDE) {
        scale = double(WORKING_SIDE) / longer;
        cv::resize(grey, grey, cv::Size(), scale, scale, cv::INTER_AREA);
    } else if (longer < 2 * GRID_PX / 3) {
        // A small screenshot: its lines one pixel wide, doubled, survive the blur.
        scale = 2.0;
        cv::resize(grey, grey, cv::Size(), scale, scale, cv::INTER_CUBIC);
    }
    // What resize made of the picture's size, not the scale asked for.
    return {grey, double(image.width) / grey.cols};
}

// On one thread: a puzzle is read in milliseconds, and no pool of worker
// threads lives on after it (they trouble a leak checker at exit).
void run_on_one_thread()
{
    static const bool once = (cv::setNumThreads(0), true);
    (void)once;
}

// Ink is dark on light. A dark theme's grid is light on dark and is read
// turned over; a photo taken in poor light is dark all over but its ink is
// still the darker, so a dark picture is tried both ways, turned over first.
std::vector<cv::Mat> ways_to_read(const cv::Mat &grey)
{
    if (cv::mean(grey)[0] >= 110)
        return {grey};
    cv::Mat turned_over;
    cv::bitwise_not(grey, turned_over);
    return {turned_over, grey};
}

}  // namespace

cv::Mat straight_grid(const ImageView &image, Corners *in_picture, bool *drawn)
{
    run_on_one_thread();
    const WorkingPicture picture = grey_of(image);
    if (std::min(picture.grey.cols, picture.grey.rows) < SMALLEST_SIDE)
        throw NoGridFound("画像が小さすぎます");
    // A screenshot's grid whose lines are too faint, or whose cells too
    // busy, for the outline of its ink.
    if (const std::optional<Corners> corners = screen_grid(picture.grey)) {
        const cv::Mat straight = against_own_shade(straighten(picture.grey, *corners));
        if (in_picture)
            for (std::size_t i = 0; i < corners->size(); ++i)
                (*in_picture)[i] = (*corners)[i] * float(picture.picture_pixels);
        if (drawn)
            *drawn = true;
        return straight;
    }
    for (const cv::Mat &grey : ways_to_read(picture.grey))
        for (const Corners &corners : grid_outlines(grey)) {
            cv::Mat straight = straighten(grey, corners);
            if (has_nine_by_nine_lines(straight)) {
                if (drawn)
                    *drawn = false;
                if (in_picture)
                    for (std::size_t i = 0; i < corners.size(); ++i)
                        (*in_picture)[i] = corners[i] * float(picture.picture_pixels);
                // A screen's grid found from its outline (its tiles' gaps, a
                // frame round it): each cell against its own shade, as one
                // found from its lines.
                if (flat_share(picture.grey) >= FLAT_PICTURE)
                    return against_own_shade(straighten(picture.grey, corners));
                return straight;
            }
        }
    throw NoGridFound("画像に 9×9 の盤が見つかりません");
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

GridReading read_grid(const ImageView &image)
{
    Corners corners;
    bool drawn = false;
    const cv::Mat straight = straight_grid(image, &corners, &drawn);
    int turns = 0;
    const DigitClassifier &classifier = DigitClassifier::built_in();
    // A picture of flat colour is a screen's, whose grid stands upright.
    const bool flat = flat_grid(image, corners);
    GridReading reading = read_straight_grid(straight, classifier, &turns, drawn, flat);
    // Turned clockwise, the grid's upright top left is the corner that lay
    // at its bottom left; each quarter turn moves the corners on by one.
    Corners upright;
    for (std::size_t i = 0; i < upright.size(); ++i) {
        upright[i] = corners[(i + 4 - std::size_t(turns)) % 4];
        reading.corners[i] = {upright[i].x, upright[i].y};
    }
    // The marks, from the picture itself, straightened the way its digits
    // stand upright.
    const MarksGrid marks = marks_grid(image, upright, drawn, flat);
    read_marks(marks, cv::norm(upright[1] - upright[0]) / 9, classifier, reading);
    return reading;
}

GridReading read_straight_grid(const cv::Mat &straight, const DigitClassifier &classifier, int *quarter_turns,
                               bool drawn, bool upright)
{
    run_on_one_thread();
    // A photo may be taken with the page turned: the digits stand upright
    // where the network is surest of them.
    GridReading best;
    float best_sureness = -1;
    DigitSizes sizes = drawn ? drawn_digit_sizes(straight) : DigitSizes{};
    sizes.sharp = drawn || upright;
    for (int turn = 0; turn < (drawn || upright ? 1 : 4); ++turn) {
        const auto glyphs = cell_glyphs(turned(straight, turn), sizes);
        std::vector<cv::Mat> digits;
        for (const CellGlyph &glyph : glyphs)
            if (!glyph.glyph.empty())
                digits.push_back(glyph.glyph);
        const std::vector<DigitGuess> guesses = classifier.classify(digits);
        GridReading reading;
        float sureness = 0;
        for (int i = 0, g = 0; i < 81; ++i) {
            if (glyphs[i].glyph.empty()) {
                reading.cells[i] = {0, glyphs[i].sureness};
                continue;
            }
            const DigitGuess &guess = guesses[g++];
            reading.cells[i] = {guess.digit, std::min(guess.confidence, glyphs[i].sureness)};
            sureness += guess.confidence;
        }
        if (sureness > best_sureness) {
            best = reading;
            best_sureness = sureness;
            if (quarter_turns)
                *quarter_turns = turn;
        }
    }
    return best;
}

}  // namespace quendle::vision
