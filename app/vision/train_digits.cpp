// SPDX-License-Identifier: GPL-3.0-or-later
// Trains the digit network from photos with their true numbers, measures
// the whole reader by cross-validation on them, and writes the network.
//
//   quendle-train-digits PHOTOS_FOLDER MODEL_FILE [FOLDS]
//
// PHOTOS_FOLDER holds imageN.jpg with imageN.dat beside it: two lines about
// the photo, then the nine rows of nine numbers, 0 for an empty cell.
// Printed digits drawn in OpenCV's own fonts are added to the photos' digits.
#include "cell_glyphs.h"
#include "digit_classifier.h"
#include "grid_glyphs.h"
#include "photo_reader.h"

#include <opencv2/imgproc.hpp>

#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QImageReader>

#include <algorithm>
#include <cstdlib>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace quendle::vision;

namespace {

// Straightens the grid in each photo, finds which way up it lies with a network trained on drawn
// digits alone, and keeps its glyphs that way round. Then one network a fold reads the photos left
// out of its training, the readings are compared with the truth, and a last network trained on all
// the photos is saved. Photos, readings and confidences share the index p, and cells the index i,
// row by row. The glyphs must be set upright before train_on runs, since it pairs glyph i with
// true number i.
struct Photo {
    std::string name;
    std::array<int, 81> truth{};
    bool found = false;
    cv::Mat straight;
    int turn = 0;
    std::array<CellGlyph, 81> glyphs;
};

std::array<int, 81> read_truth(const fs::path &dat)
{
    std::ifstream in(dat);
    std::string line;
    std::getline(in, line);
    std::getline(in, line);
    std::array<int, 81> truth{};
    for (int &n : truth)
        in >> n;
    // A missing or malformed number leaves the stream failed and the reads after it do nothing, so
    // one test here covers all 81.
    if (!in)
        throw std::runtime_error("cannot read " + dat.string());
    return truth;
}

// Digits in OpenCV's Hershey fonts, at a few weights, and in the fonts the
// program's set-up installs (the board's own Arial is Liberation Sans), as
// printed pages and screens show them.
void add_drawn_digits(std::vector<cv::Mat> &glyphs, std::vector<int> &digits)
{
    // The threshold drops the soft edges of the drawing, so that the bounding box closes round
    // solid ink. It works in place, on the pixels the passed matrix shares.
    auto add = [&](cv::Mat ink, int digit) {
        cv::threshold(ink, ink, 100, 255, cv::THRESH_BINARY);
        glyphs.push_back(glyph_of(ink, cv::boundingRect(ink)));
        digits.push_back(digit);
    };
    const int hershey[] = {cv::FONT_HERSHEY_SIMPLEX, cv::FONT_HERSHEY_DUPLEX, cv::FONT_HERSHEY_COMPLEX,
                           cv::FONT_HERSHEY_TRIPLEX, cv::FONT_HERSHEY_SIMPLEX | cv::FONT_ITALIC,
                           cv::FONT_HERSHEY_COMPLEX | cv::FONT_ITALIC};
    // Six fonts at four weights give 6 x 4 x 9 = 216 glyphs.
    for (int font : hershey)
        for (int thickness = 1; thickness <= 4; ++thickness)
            for (int d = 1; d <= 9; ++d) {
                cv::Mat ink = cv::Mat::zeros(60, 60, CV_8U);
                cv::putText(ink, std::to_string(d), cv::Point(12, 46), font, 1.4, cv::Scalar(255), thickness, cv::LINE_AA);
                add(ink, d);
            }
    const char *families[] = {"Liberation Sans", "Liberation Serif", "Liberation Mono", "Liberation Sans Narrow",
                              "DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono", "Noto Sans CJK JP", "Noto Serif CJK JP"};
    // With every family installed this adds 9 x 2 x 2 x 2 x 9 = 648 glyphs.
    for (const char *family : families)
        for (const int weight : {QFont::Normal, QFont::Bold})
            for (const bool italic : {false, true})
                // Drawn as small as a photo's digit and larger, where the
                // strokes are thinner for the height.
                for (const int pixels : {22, 44}) {
                    QFont font(family);
                    font.setPixelSize(pixels);
                    font.setWeight(QFont::Weight(weight));
                    font.setItalic(italic);
                    // Qt quietly puts another font in place of one that is not installed. Such a
                    // font is passed over, or the substitute's digits would be added again and
                    // again under different names.
                    if (!QFontInfo(font).exactMatch() && QFontInfo(font).family() != family)
                        continue;
                    for (int d = 1; d <= 9; ++d) {
                        QImage image(pixels * 2, pixels * 2, QImage::Format_Grayscale8);
                        image.fill(0);
                        QPainter painter(&image);
                        painter.setFont(font);
                        painter.setPen(Qt::white);
                        painter.drawText(image.rect(), Qt::AlignCenter, QString::number(d));
                        painter.end();
                        // The matrix made from image.bits() only borrows the image's memory, which
                        // goes at the end of this round, so a clone is handed on. The line length
                        // is passed because QImage may pad its rows.
                        add(cv::Mat(image.height(), image.width(), CV_8U, image.bits(), image.bytesPerLine()).clone(), d);
                    }
                }
}

// A glyph as a photo taken a little askew would give it.
cv::Mat tilted(const cv::Mat &glyph, double degrees)
{
    const cv::Point2f centre(GLYPH_PX / 2.0f, GLYPH_PX / 2.0f);
    cv::Mat turned;
    cv::warpAffine(glyph, turned, cv::getRotationMatrix2D(centre, degrees, 1.0), glyph.size(), cv::INTER_LINEAR,
                   cv::BORDER_CONSTANT, cv::Scalar(0));
    // Turning blurs the edges, so only pixels above 60 count towards the new box. If none is left,
    // the glyph comes back untilted.
    const cv::Rect box = cv::boundingRect(turned > 60);
    return box.empty() ? glyph : glyph_of(turned, box);
}

DigitClassifier train_on(const std::vector<Photo> &photos, const std::vector<bool> &use)
{
    // Glyphs and digits grow in step, entry n of one labelled by entry n of the other. Cells that
    // are empty in the truth, or where no glyph was found, add nothing.
    std::vector<cv::Mat> glyphs;
    std::vector<int> digits;
    for (std::size_t p = 0; p < photos.size(); ++p) {
        if (!use[p] || !photos[p].found)
            continue;
        for (int i = 0; i < 81; ++i)
            if (photos[p].truth[i] && !photos[p].glyphs[i].glyph.empty()) {
                // Each also tilted a little, one way or the other.
                const cv::Mat &glyph = photos[p].glyphs[i].glyph;
                // The way of the tilt follows the cell's index, not chance, so the same photos
                // give the same samples: cell 0 is tilted by -6 degrees, cell 1 by 6.
                for (const cv::Mat &g : {glyph, tilted(glyph, i % 2 ? 6 : -6)}) {
                    glyphs.push_back(g);
                    digits.push_back(photos[p].truth[i]);
                }
            }
    }
    add_drawn_digits(glyphs, digits);
    return DigitClassifier::train(glyphs, digits);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::cerr << "usage: quendle-train-digits PHOTOS_FOLDER MODEL_FILE [FOLDS]\n";
        return 2;
    }
    // Qt draws the fonts' digits, with no window.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform as this object is made, so the variable has to be set before it, and
    // the object has to exist before any font is drawn.
    QGuiApplication application(argc, argv);
    const fs::path folder = argv[1];
    const int folds = argc > 3 ? std::stoi(argv[3]) : 5;

    std::vector<Photo> photos;
    std::vector<fs::path> files;
    for (const auto &entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".jpg" && fs::exists(fs::path(entry.path()).replace_extension(".dat")))
            files.push_back(entry.path());
    // A folder is listed in no set order. Sorting fixes each photo's index, and with it the fold
    // it falls in.
    std::sort(files.begin(), files.end());
    int found = 0;
    for (const fs::path &file : files) {
        Photo photo;
        photo.name = file.filename().string();
        photo.truth = read_truth(fs::path(file).replace_extension(".dat"));
        QImageReader reader(QString::fromStdString(file.string()));
        reader.setAutoTransform(true);
        const QImage rgb = reader.read().convertToFormat(QImage::Format_RGB888);
        // The view borrows the pixels of rgb, which must outlive the call that reads it.
        const ImageView view{rgb.width(), rgb.height(), rgb.bytesPerLine(), PixelFormat::Rgb888, rgb.constBits()};
        try {
            photo.straight = straight_grid(view);
            // Reached only when straight_grid has not thrown, so found also vouches for straight
            // being filled.
            photo.found = true;
            ++found;
        } catch (const NoGridFound &) {
            std::cerr << photo.name << ": no grid found\n";
        }
        // A photo without a grid is kept as well, and its 81 cells count as wrong in the results.
        photos.push_back(std::move(photo));
    }
    // Each photo's glyphs upright: of the four ways round, the one where a
    // network that knows only drawn digits agrees most with the truth.
    {
        std::vector<cv::Mat> glyphs;
        std::vector<int> digits;
        add_drawn_digits(glyphs, digits);
        const DigitClassifier drawn = DigitClassifier::train(glyphs, digits);
        for (Photo &photo : photos) {
            if (!photo.found)
                continue;
            // Starting below zero lets turn 0 win even with no agreement at all. A later turn must
            // score strictly more, so a tie keeps the earlier one.
            int best = -1;
            for (int turn = 0; turn < 4; ++turn) {
                const auto cells = cell_glyphs(turned(photo.straight, turn));
                int agree = 0;
                // A glyph where the truth has a digit scores 1, and 3 when it is also classified
                // as that digit. With 30 such glyphs of which 20 agree, a turn scores 30 + 2 x 20
                // = 70.
                for (int i = 0; i < 81; ++i)
                    if (photo.truth[i] && !cells[i].glyph.empty())
                        agree += 1 + (drawn.classify(cells[i].glyph).digit == photo.truth[i]) * 2;
                if (agree > best) {
                    best = agree;
                    photo.glyphs = cells;
                    photo.turn = turn;
                }
            }
            if (photo.turn)
                std::printf("  %s lies turned %d quarter turns\n", photo.name.c_str(), photo.turn);
        }
    }
    std::printf("%zu photos, grid found in %d\n", photos.size(), found);

    // Cross-validation: each photo is read by a network that never saw it.
    const float thresholds[] = {0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f};
    std::vector<std::array<int, 81>> read(photos.size());
    std::vector<std::array<float, 81>> sure(photos.size());
    for (int f = 0; f < folds; ++f) {
        std::vector<bool> use(photos.size());
        // With 5 folds, photos 0, 5 and 10 are left out in fold 0, and photos 1, 6 and 11 in fold
        // 1. Each photo is left out of just one fold, so its readings are written once.
        for (std::size_t p = 0; p < photos.size(); ++p)
            use[p] = int(p % folds) != f;
        const DigitClassifier classifier = train_on(photos, use);
        for (std::size_t p = 0; p < photos.size(); ++p) {
            if (use[p])
                continue;
            if (!photos[p].found) {
                // No true number is -1, so every cell of this photo compares as wrong, yet can be
                // told from a cell read as empty.
                read[p].fill(-1);
                sure[p].fill(1);
                continue;
            }
            // The whole reader, as the program runs it, from the straightened grid.
            const GridReading reading = read_straight_grid(photos[p].straight, classifier);
            for (int i = 0; i < 81; ++i) {
                read[p][i] = reading.cells[i].digit;
                sure[p][i] = reading.cells[i].confidence;
            }
        }
        std::fprintf(stderr, "fold %d of %d done\n", f + 1, folds);
    }
    int cells = 0, right = 0, puzzles_right = 0, missed_digits = 0, false_digits = 0, misread = 0;
    for (std::size_t p = 0; p < photos.size(); ++p) {
        bool all = true;
        for (int i = 0; i < 81; ++i) {
            ++cells;
            const int t = photos[p].truth[i], r = read[p][i];
            if (t == r) {
                ++right;
                continue;
            }
            all = false;
            // These cells stay in the total but in none of the three kinds of error, which may
            // therefore add up to less than cells - right.
            if (r < 0)
                continue;
            if (r == 0)
                ++missed_digits;
            else if (t == 0)
                ++false_digits;
            else
                ++misread;
        }
        if (all)
            ++puzzles_right;
        else if (photos[p].found) {
            std::printf("  %s:", photos[p].name.c_str());
            for (int i = 0; i < 81; ++i)
                if (photos[p].truth[i] != read[p][i])
                    std::printf(" r%dc%d %d→%d(%.2f)", i / 9 + 1, i % 9 + 1, photos[p].truth[i], read[p][i], sure[p][i]);
            std::printf("\n");
        }
    }
    std::printf("cross-validation, %d folds: puzzles all right %d of %zu (%.1f %%), cells right %.2f %%\n", folds,
                puzzles_right, photos.size(), 100.0 * puzzles_right / photos.size(), 100.0 * right / cells);
    std::printf("wrong cells: %d digits missed, %d digits where none is, %d digits misread\n", missed_digits,
                false_digits, misread);
    // For each threshold, weighs how many cells the user would be asked to check against how many
    // errors would pass unmarked. At 0.5, the program's own SURE, a wrong digit with confidence
    // 0.42 is doubtful, and one with 0.80 is untold.
    for (float t : thresholds) {
        int doubtful = 0, untold = 0, told_right = 0;
        for (std::size_t p = 0; p < photos.size(); ++p)
            for (int i = 0; i < 81; ++i) {
                if (read[p][i] < 0)
                    continue;
                const bool wrong = read[p][i] != photos[p].truth[i];
                if (sure[p][i] < t) {
                    ++doubtful;
                    told_right += !wrong;
                } else if (wrong) {
                    ++untold;
                }
            }
        // The percentage is of all cells, including those of photos without a grid, which the loop
        // above skips.
        std::printf("doubt below %.1f: %.2f doubtful cells a photo, wrong and untold %d of %d cells (%.3f %%)\n", t,
                    double(doubtful) / photos.size(), untold, cells, 100.0 * untold / cells);
    }

    // The saved network learns from every photo, so the figures printed above belong to the folds'
    // networks, each trained on fewer, and not to this one.
    const DigitClassifier all = train_on(photos, std::vector<bool>(photos.size(), true));
    std::ofstream(argv[2]) << all.saved();
    std::printf("network written to %s\n", argv[2]);
    return 0;
}
