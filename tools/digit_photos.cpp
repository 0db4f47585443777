// SPDX-License-Identifier: GPL-3.0-or-later
// The digit network's photos: what it learns from them, and how well the
// whole reader does on them with networks that never saw them.
//
//   quendle-digit-photos glyphs PHOTOS_FOLDER GLYPHS_FILE [PEN_FOLDER] [--set-aside LIST]
//       every photo digit's glyph, upright, the digits of the photos filled
//       in by hand (pen_writing.h) in some handwriting fonts, the digits
//       people wrote into PEN_FOLDER's photos, and digits drawn in fonts,
//       for scripts/digit_network.py to learn from; and the ink in empty
//       cells that the reader proposes to the network, as no digit
//   quendle-digit-photos measure PHOTOS_FOLDER NETWORKS_FOLDER FOLDS [PEN_FOLDER] [--set-aside LIST]
//       cross-validation: photo number p is read by NETWORKS_FOLDER/fold{p % FOLDS}.onnx;
//       then the photos filled in by hand in fonts no network learnt, and
//       PEN_FOLDER's photos, each read by its printed photo's fold
//
// LIST (bench/set_aside.txt) names pictures the reader is only measured
// on, a line each: its folder's name, then its file's. They are neither
// learnt from nor measured here, nor are the photos written on them.
//
// PHOTOS_FOLDER holds imageN.jpg with imageN.dat beside it: two lines about
// the photo, then the nine rows of nine numbers, 0 for an empty cell.
// PEN_FOLDER holds the same photos with every empty cell filled in by
// people's hands, their .dat with all 81 numbers: a cell empty in
// PHOTOS_FOLDER's .dat was written by hand.
// GLYPHS_FILE is a row for each glyph: its photo's number (int16, -1 for a
// drawn digit), its digit (uint8, 10 for ink that is no digit, plus 16
// times its kind: 0 printed or drawn, 1 written in a font, 2 by people, 3
// in a national form), then GLYPH_PX x GLYPH_PX bytes of ink, then as
// many of its cell's whole view (cell_glyphs.h).
#include "cell_glyphs.h"
#include "digit_classifier.h"
#include "grid_glyphs.h"
#include "photo_reader.h"
#include "pen_writing.h"

#include <opencv2/imgproc.hpp>
#include <opencv2/ml.hpp>

#include <QBuffer>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using namespace quendle::vision;

namespace {

struct Photo {
    std::string name;
    int number = 0;                // which of the folder's photos, or which it was written on
    bool by_hand = false;           // filled in by hand
    bool people = false;            // by people's hands, not in a font
    bool forms = false;             // in the national forms (pen_writing.h)
    std::array<int, 81> printed{};  // its numbers before any was written by hand
    std::array<int, 81> truth{};
    bool found = false;
    cv::Mat straight;
    std::array<CellGlyph, 81> glyphs;  // upright
};

// The handwriting the network learns; and other hands, which it never
// sees, to measure it with. (Debian's fonts-dkg-handwriting, fonts-breip,
// fonts-bwht, fonts-comic-neue, fonts-dancingscript; fonts-humor-sans,
// fonts-rufscript. Latin fonts only: a Japanese one would become the
// desktop's choice for the menus' kanji.)
const char *const LEARNT_HANDS[] = {"DkgHandwriting",    "Breip",          "Because We Learn",
                                    "Because We Build",  "Because We Create", "Because We Mentor",
                                    "Because We Organize", "Comic Neue",     "Dancing Script"};
const char *const MEASURED_HANDS[] = {"Humor Sans", "Rufscript", "Because We Connect"};
// Pens' inks: blue, black, red and a pencil's grey.
const QColor INKS[] = {QColor(25, 45, 150), QColor(35, 35, 40), QColor(185, 30, 35), QColor(115, 115, 120)};
// Of a photo's empty cells, how many are filled in by hand; and in the
// national forms, how many each of so many times.
constexpr double HAND_SHARE = 0.15;
constexpr double FORMS_SHARE = 0.2;
constexpr int FORMS_TIMES = 2;

// The pictures set aside, as (folder's name, file's name).
using SetAside = std::set<std::pair<std::string, std::string>>;

SetAside read_set_aside(const fs::path &list)
{
    std::ifstream in(list);
    if (!in)
        throw std::runtime_error("cannot read " + list.string());
    SetAside set;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string folder, file;
        if (line.empty() || line[0] == '#' || !(words >> folder >> file))
            continue;
        set.insert({folder, file});
    }
    return set;
}

bool set_aside(const SetAside &set, const fs::path &file)
{
    const fs::path folder = fs::weakly_canonical(file).parent_path();
    return set.count({folder.filename().string(), file.filename().string()}) > 0;
}

std::array<int, 81> read_truth(const fs::path &dat)
{
    std::ifstream in(dat);
    std::string line;
    std::getline(in, line);
    std::getline(in, line);
    std::array<int, 81> truth{};
    for (int &n : truth)
        in >> n;
    if (!in)
        throw std::runtime_error("cannot read " + dat.string());
    return truth;
}

// Digits in OpenCV's Hershey fonts, at a few weights, and in the fonts the
// program's set-up installs (the board's own Arial is Liberation Sans), as
// printed pages and screens show them.
void add_drawn_digits(std::vector<cv::Mat> &glyphs, std::vector<int> &digits)
{
    // In grey levels, as the reader takes a digit's glyph from a picture.
    auto add = [&](const cv::Mat &ink, int digit) {
        const cv::Rect box = cv::boundingRect(ink > 100);
        glyphs.push_back(glyph_of(ink, cv::Rect(box.x - 1, box.y - 1, box.width + 2, box.height + 2)
                                           & cv::Rect(0, 0, ink.cols, ink.rows)));
        digits.push_back(digit);
    };
    const int hershey[] = {cv::FONT_HERSHEY_SIMPLEX, cv::FONT_HERSHEY_DUPLEX, cv::FONT_HERSHEY_COMPLEX,
                           cv::FONT_HERSHEY_TRIPLEX, cv::FONT_HERSHEY_SIMPLEX | cv::FONT_ITALIC,
                           cv::FONT_HERSHEY_COMPLEX | cv::FONT_ITALIC};
    for (int font : hershey)
        for (int thickness = 1; thickness <= 4; ++thickness)
            for (int d = 1; d <= 9; ++d) {
                cv::Mat ink = cv::Mat::zeros(60, 60, CV_8U);
                cv::putText(ink, std::to_string(d), cv::Point(12, 46), font, 1.4, cv::Scalar(255), thickness, cv::LINE_AA);
                add(ink, d);
            }
    const char *families[] = {"Liberation Sans", "Liberation Serif", "Liberation Mono", "Liberation Sans Narrow",
                              "DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono", "Noto Sans CJK JP", "Noto Serif CJK JP"};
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
                    const QFontInfo info(font);
                    if (!info.exactMatch() && info.family() != family)
                        continue;
                    for (int d = 1; d <= 9; ++d) {
                        QImage image(pixels * 2, pixels * 2, QImage::Format_Grayscale8);
                        image.fill(0);
                        QPainter painter(&image);
                        painter.setFont(font);
                        painter.setPen(Qt::white);
                        painter.drawText(image.rect(), Qt::AlignCenter, QString::number(d));
                        painter.end();
                        add(cv::Mat(image.height(), image.width(), CV_8U, image.bits(), image.bytesPerLine()).clone(), d);
                    }
                }
}

// Which way round a photo's digits stand is found with a quick network that
// knows only the drawn digits: over a glyph's coarse shape, it needs no photo.
class DrawnDigits {
public:
    DrawnDigits()
    {
        std::vector<cv::Mat> glyphs;
        std::vector<int> digits;
        add_drawn_digits(glyphs, digits);
        cv::Mat samples, responses(int(glyphs.size()), 9, CV_32F, cv::Scalar(-1));
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            samples.push_back(features(glyphs[i]));
            responses.at<float>(int(i), digits[i] - 1) = 1;
        }
        network_ = cv::ml::ANN_MLP::create();
        network_->setLayerSizes(std::vector<int>{samples.cols, 64, 9});
        network_->setActivationFunction(cv::ml::ANN_MLP::SIGMOID_SYM);
        network_->setTrainMethod(cv::ml::ANN_MLP::RPROP, 0.1);
        network_->setTermCriteria(cv::TermCriteria(cv::TermCriteria::MAX_ITER + cv::TermCriteria::EPS, 500, 1e-6));
        cv::theRNG().state = 20261216;
        network_->train(cv::ml::TrainData::create(samples, cv::ml::ROW_SAMPLE, responses));
    }

    int digit(const cv::Mat &glyph) const
    {
        cv::Mat out;
        network_->predict(features(glyph), out);
        return int(std::max_element(out.begin<float>(), out.end<float>()) - out.begin<float>()) + 1;
    }

private:
    static cv::Mat features(const cv::Mat &glyph)
    {
        cv::Mat coarse;
        cv::resize(glyph, coarse, cv::Size(14, 14), 0, 0, cv::INTER_AREA);
        coarse.convertTo(coarse, CV_32F, 1.0 / 255);
        return coarse.reshape(1, 1);
    }

    cv::Ptr<cv::ml::ANN_MLP> network_;
};

// A photo's grid straightened; with `drawn`, also its glyphs turned upright.
void find_grid(Photo &photo, const QImage &picture, const DrawnDigits *drawn)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    const ImageView view{rgb.width(), rgb.height(), rgb.bytesPerLine(), PixelFormat::Rgb888, rgb.constBits()};
    try {
        photo.straight = straight_grid(view);
        photo.found = true;
    } catch (const NoGridFound &) {
        std::cerr << photo.name << ": no grid found\n";
        return;
    }
    // Of the four ways round, the one where the drawn digits' network
    // agrees most with the truth.
    int best = -1;
    for (int turn = 0; drawn && turn < 4; ++turn) {
        const auto cells = cell_glyphs(turned(photo.straight, turn));
        int agree = 0;
        for (int i = 0; i < 81; ++i)
            if (photo.truth[i] && !cells[i].glyph.empty())
                agree += 1 + (drawn->digit(cells[i].glyph) == photo.truth[i]) * 2;
        if (agree > best) {
            best = agree;
            photo.glyphs = cells;
        }
    }
}

// The photo filled in by hand in each of `hands`, saved as a phone saves
// it (JPEG) and decoded again; written upright where the reader finds the
// printed digits stand. `varied`: in more inks and sizes than the pens
// measured with.
std::vector<Photo> written_by_hand(const Photo &printed, const QImage &picture, const std::vector<const char *> &hands,
                                   const DrawnDigits *drawn, bool varied)
{
    std::vector<Photo> written;
    if (!printed.found || hands.empty())
        return written;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    GridReading reading;
    try {
        reading = read_grid({rgb.width(), rgb.height(), rgb.bytesPerLine(), PixelFormat::Rgb888, rgb.constBits()});
    } catch (const NoGridFound &) {
        return written;
    }
    for (std::size_t h = 0; h < hands.size(); ++h) {
        Photo photo;
        photo.name = printed.name + " in " + hands[h];
        photo.number = printed.number;
        photo.by_hand = true;
        photo.printed = printed.truth;
        photo.truth = printed.truth;
        // Blue or black ink, a pen's; to learn from, also red ink and a
        // pencil's grey, and digits written smaller and larger.
        const QColor ink = INKS[std::size_t(printed.number + int(h)) % (varied ? 4 : 2)];
        const QImage pen = quendle::written_in_pen(picture, reading.corners, photo.truth, QString::fromLatin1(hands[h]), ink,
                                                   quint32(printed.number * 31 + int(h)), HAND_SHARE, varied ? 1.8 : 1);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        if (pen.isNull() || !pen.save(&buffer, "jpeg", 85))
            continue;
        find_grid(photo, QImage::fromData(jpeg, "jpeg"), drawn);
        written.push_back(std::move(photo));
    }
    // To learn from, also the forms some countries write (pen_writing.h),
    // twice over in other inks.
    std::vector<int> forms(quendle::national_forms().size());
    for (std::size_t f = 0; f < forms.size(); ++f)
        forms[f] = int(f);
    for (int times = 0; varied && times < FORMS_TIMES; ++times) {
        Photo photo;
        photo.name = printed.name + " in the national forms";
        photo.number = printed.number;
        photo.by_hand = photo.forms = true;
        photo.printed = printed.truth;
        photo.truth = printed.truth;
        const QImage pen = quendle::written_forms_in_pen(picture, reading.corners, photo.truth, forms,
                                                         INKS[std::size_t(printed.number + times) % 4],
                                                         quint32(printed.number * 37 + times), FORMS_SHARE);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        if (pen.isNull() || !pen.save(&buffer, "jpeg", 85))
            continue;
        find_grid(photo, QImage::fromData(jpeg, "jpeg"), drawn);
        written.push_back(std::move(photo));
    }
    return written;
}

// The fonts of `hands` installed here: a missing one is said, and left out.
std::vector<const char *> installed(const std::vector<const char *> &hands)
{
    std::vector<const char *> here;
    for (const char *hand : hands) {
        if (QFontInfo(QFont(QString::fromLatin1(hand))).family() == QString::fromLatin1(hand))
            here.push_back(hand);
        else
            std::cerr << "the font " << hand << " is not installed: left out\n";
    }
    return here;
}

// The photos with their grids straightened (with `drawn`, also each one's
// glyphs turned upright); then each of them filled in by hand in `hands`.
std::vector<Photo> load_photos(const fs::path &folder, const DrawnDigits *drawn, const std::vector<const char *> &hands,
                               const SetAside &aside)
{
    std::vector<fs::path> files;
    for (const auto &entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".jpg" && fs::exists(fs::path(entry.path()).replace_extension(".dat")))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<Photo> photos, written;
    const std::vector<const char *> fonts = installed(hands);
    int number = 0, left_out = 0;
    for (const fs::path &file : files) {
        // Numbered among all the folder's photos, so that the others' folds
        // stay as they are.
        const int this_number = number++;
        if (set_aside(aside, file)) {
            ++left_out;
            continue;
        }
        Photo photo;
        photo.name = file.filename().string();
        photo.number = this_number;
        photo.truth = photo.printed = read_truth(fs::path(file).replace_extension(".dat"));
        QImageReader reader(QString::fromStdString(file.string()));
        reader.setAutoTransform(true);
        const QImage picture = reader.read();
        find_grid(photo, picture, drawn);
        for (Photo &pen : written_by_hand(photo, picture, fonts, drawn, drawn != nullptr))
            written.push_back(std::move(pen));
        photos.push_back(std::move(photo));
    }
    const auto found = [](const std::vector<Photo> &set) {
        return std::count_if(set.begin(), set.end(), [](const Photo &p) { return p.found; });
    };
    std::printf("%zu photos (%d set aside, left out), grid found in %td; %zu filled in by hand, grid found in %td\n",
                photos.size(), left_out, found(photos), written.size(), found(written));
    for (Photo &pen : written)
        photos.push_back(std::move(pen));
    return photos;
}

// PEN_FOLDER's photos, each numbered as the printed photo of its name,
// with its printed digits from that photo's truth. A photo with no printed
// one of its name is said, and left out.
std::vector<Photo> load_pen_photos(const fs::path &folder, const std::vector<Photo> &printed, const DrawnDigits *drawn,
                                   const SetAside &aside)
{
    std::vector<fs::path> files;
    for (const auto &entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".jpg" && fs::exists(fs::path(entry.path()).replace_extension(".dat")))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<Photo> pen;
    int left_out = 0;
    for (const fs::path &file : files) {
        if (set_aside(aside, file)) {
            ++left_out;
            continue;
        }
        const auto same = std::find_if(printed.begin(), printed.end(), [&](const Photo &p) {
            return !p.by_hand && p.name == file.filename().string();
        });
        if (same == printed.end()) {
            std::cerr << file.filename().string() << ": no printed photo of that name: left out\n";
            continue;
        }
        Photo photo;
        photo.name = file.filename().string() + " in pen";
        photo.number = same->number;
        photo.by_hand = photo.people = true;
        photo.printed = same->truth;
        photo.truth = read_truth(fs::path(file).replace_extension(".dat"));
        QImageReader reader(QString::fromStdString(file.string()));
        reader.setAutoTransform(true);
        find_grid(photo, reader.read(), drawn);
        pen.push_back(std::move(photo));
    }
    const auto found = std::count_if(pen.begin(), pen.end(), [](const Photo &p) { return p.found; });
    std::printf("%zu photos filled in by people's hands (%d set aside, left out), grid found in %td\n", pen.size(),
                left_out, found);
    return pen;
}

// The glyphs' digit for ink that is no digit.
constexpr int BLANK = 10;

void write_glyphs(const std::vector<Photo> &photos, const fs::path &file)
{
    std::ofstream out(file, std::ios::binary);
    auto write = [&](int photo, int digit, const cv::Mat &glyph, const cv::Mat &cell, int kind = 0) {
        const std::int16_t p = std::int16_t(photo);
        const std::uint8_t d = std::uint8_t(digit + 16 * kind);
        out.write(reinterpret_cast<const char *>(&p), sizeof p);
        out.write(reinterpret_cast<const char *>(&d), sizeof d);
        for (const cv::Mat &ink : {glyph, cell}) {
            const cv::Mat packed = ink.isContinuous() ? ink : ink.clone();
            out.write(reinterpret_cast<const char *>(packed.data), GLYPH_PX * GLYPH_PX);
        }
    };
    int count = 0, by_hand = 0, by_people = 0, blank = 0;
    for (const Photo &photo : photos) {
        const bool written = photo.by_hand;
        const int kind = photo.people ? 2 : photo.forms ? 3 : written ? 1 : 0;
        for (int i = 0; i < 81; ++i) {
            if (!photo.found || photo.glyphs[i].glyph.empty())
                continue;
            // Ink in an empty cell, which the reader took for a digit or
            // proposed to the network: dust, a stain, a line's remains.
            if (photo.truth[i] == 0) {
                write(photo.number, BLANK, photo.glyphs[i].glyph, photo.glyphs[i].cell, kind);
                ++blank;
            // Of a photo filled in by hand, only what the hand wrote: the
            // printed digits are learnt from the photo itself.
            } else if (!written || photo.printed[i] == 0) {
                write(photo.number, photo.truth[i], photo.glyphs[i].glyph, photo.glyphs[i].cell, kind);
                ++(photo.people ? by_people : written ? by_hand : count);
            }
        }
    }
    std::vector<cv::Mat> glyphs;
    std::vector<int> digits;
    add_drawn_digits(glyphs, digits);
    // Each drawn digit a few times over, so that print (the screens' digits
    // among them) weighs against the many written by hand.
    constexpr int DRAWN_TIMES = 8;
    for (int times = 0; times < DRAWN_TIMES; ++times)
        for (std::size_t i = 0; i < glyphs.size(); ++i)
            // A printed digit fills a cell's view about as its glyph does.
            write(-1, digits[i], glyphs[i], glyphs[i]);
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
    std::printf("%d photo glyphs, %d written by hand in fonts, %d by people, %d empty cells' ink and %zu drawn ones "
                "(each %d times) written to %s\n",
                count, by_hand, by_people, blank, glyphs.size(), DRAWN_TIMES, file.c_str());
}

std::string file_bytes(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof())
        throw std::runtime_error("cannot read " + file.string());
    return bytes;
}

// How well the whole reader reads `photos`, each with the network of its
// photo's fold: printed photos, or photos filled in by hand.
void measure(const std::vector<const Photo *> &photos, const std::vector<std::unique_ptr<DigitClassifier>> &classifiers,
             const char *what)
{
    const int folds = int(classifiers.size());
    std::printf("%s:\n", what);
    std::vector<std::array<int, 81>> read(photos.size());
    std::vector<std::array<float, 81>> sure(photos.size());
    for (std::size_t p = 0; p < photos.size(); ++p) {
        if (!photos[p]->found) {
            read[p].fill(-1);
            sure[p].fill(1);
            continue;
        }
        // The whole reader, as the program runs it, from the straightened grid.
        const GridReading reading =
            read_straight_grid(photos[p]->straight, *classifiers[std::size_t(photos[p]->number % folds)]);
        for (int i = 0; i < 81; ++i) {
            read[p][i] = reading.cells[i].digit;
            sure[p][i] = reading.cells[i].confidence;
        }
    }
    int cells = 0, right = 0, puzzles_right = 0, missed_digits = 0, false_digits = 0, misread = 0;
    int hand_cells = 0, hand_wrong = 0, missed_named = 0, false_named = 0, misread_named = 0;
    for (std::size_t p = 0; p < photos.size(); ++p) {
        bool all = true;
        for (int i = 0; i < 81; ++i) {
            ++cells;
            const int t = photos[p]->truth[i], r = read[p][i];
            if (photos[p]->by_hand && photos[p]->printed[i] == 0 && t != 0) {
                ++hand_cells;
                hand_wrong += t != r;
            }
            if (t == r) {
                ++right;
                continue;
            }
            all = false;
            if (r < 0)
                continue;
            const bool named = sure[p][i] < SURE;
            if (r == 0)
                ++missed_digits, missed_named += named;
            else if (t == 0)
                ++false_digits, false_named += named;
            else
                ++misread, misread_named += named;
        }
        if (all)
            ++puzzles_right;
        else if (photos[p]->found) {
            std::printf("    %s:", photos[p]->name.c_str());
            for (int i = 0; i < 81; ++i)
                if (photos[p]->truth[i] != read[p][i])
                    std::printf(" r%dc%d %d→%d(%.2f)", i / 9 + 1, i % 9 + 1, photos[p]->truth[i], read[p][i],
                                sure[p][i]);
            std::printf("\n");
        }
    }
    std::printf("  cross-validation, %d folds: puzzles all right %d of %zu (%.1f %%), cells right %.2f %%\n", folds,
                puzzles_right, photos.size(), 100.0 * puzzles_right / photos.size(), 100.0 * right / cells);
    std::printf("  wrong cells: %d digits missed, %d digits where none is, %d digits misread (named doubtful: %d, %d, "
                "%d)\n",
                missed_digits, false_digits, misread, missed_named, false_named, misread_named);
    if (hand_cells)
        std::printf("  cells written by hand: %d of %d wrong (%.2f %%)\n", hand_wrong, hand_cells,
                    100.0 * hand_wrong / hand_cells);
    for (const float t : {0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f}) {
        int doubtful = 0, untold = 0;
        for (std::size_t p = 0; p < photos.size(); ++p)
            for (int i = 0; i < 81; ++i) {
                if (read[p][i] < 0)
                    continue;
                const bool wrong = read[p][i] != photos[p]->truth[i];
                if (sure[p][i] < t)
                    ++doubtful;
                else if (wrong)
                    ++untold;
            }
        std::printf("  doubt below %.1f: %.2f doubtful cells a photo, wrong and untold %d of %d cells (%.3f %%)\n", t,
                    double(doubtful) / photos.size(), untold, cells, 100.0 * untold / cells);
    }
}

}  // namespace

int main(int argc, char **argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    SetAside aside;
    const auto option = std::find(args.begin(), args.end(), "--set-aside");
    const bool bad_option = option != args.end() && option + 1 == args.end();
    try {
        if (option != args.end() && !bad_option) {
            aside = read_set_aside(*(option + 1));
            args.erase(option, option + 2);
        }
    } catch (const std::exception &e) {
        std::cerr << "quendle-digit-photos: " << e.what() << "\n";
        return 1;
    }
    const std::string task = args.empty() ? "" : args[0];
    const std::size_t n = args.size();
    if (bad_option || !((task == "glyphs" && (n == 3 || n == 4)) || (task == "measure" && (n == 4 || n == 5)))) {
        std::cerr << "usage: quendle-digit-photos glyphs PHOTOS_FOLDER GLYPHS_FILE [PEN_FOLDER] [--set-aside LIST]\n"
                     "       quendle-digit-photos measure PHOTOS_FOLDER NETWORKS_FOLDER FOLDS [PEN_FOLDER] "
                     "[--set-aside LIST]\n";
        return 2;
    }
    // Qt decodes the photos, as the program does, and draws the fonts' digits, with no window.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    try {
        if (task == "glyphs") {
            const DrawnDigits drawn;
            std::vector<Photo> photos =
                load_photos(args[1], &drawn, {std::begin(LEARNT_HANDS), std::end(LEARNT_HANDS)}, aside);
            if (n == 4)
                for (Photo &pen : load_pen_photos(args[3], photos, &drawn, aside))
                    photos.push_back(std::move(pen));
            write_glyphs(photos, args[2]);
        } else {
            std::vector<Photo> photos =
                load_photos(args[1], nullptr, {std::begin(MEASURED_HANDS), std::end(MEASURED_HANDS)}, aside);
            if (n == 5)
                for (Photo &pen : load_pen_photos(args[4], photos, nullptr, aside))
                    photos.push_back(std::move(pen));
            std::vector<std::unique_ptr<DigitClassifier>> classifiers;
            for (int f = 0; f < std::stoi(args[3]); ++f)
                classifiers.push_back(std::make_unique<DigitClassifier>(
                    file_bytes(fs::path(args[2]) / ("fold" + std::to_string(f) + ".onnx"))));
            std::vector<const Photo *> printed, by_hand, by_people;
            for (const Photo &photo : photos)
                (photo.people ? by_people : photo.by_hand ? by_hand : printed).push_back(&photo);
            measure(printed, classifiers, "the photos");
            measure(by_hand, classifiers, "the photos filled in by hand, in fonts no network learnt");
            if (!by_people.empty())
                measure(by_people, classifiers, "the photos filled in by people's hands");
        }
    } catch (const std::exception &e) {
        std::cerr << "quendle-digit-photos: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
