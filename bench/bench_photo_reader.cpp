// SPDX-License-Identifier: GPL-3.0-or-later
// How long the photo reader takes from decoded pixels to the 81 readings:
// a 960 x 1280 phone photo, a 640 x 480 one, a 600-pixel screenshot of
// the board (the program's own PNG export, scaled), and a screenshot of a
// site with candidate marks in every empty cell. The network is loaded
// before the timing, as it is once for the program's first picture.
//   scripts/setup --bench && QT_QPA_PLATFORM=offscreen build-bench/bench/bench_photo_reader PHOTOS_FOLDER
// PHOTOS_FOLDER (default ../shared/sudoku-photos) holds the photos
// image1.jpg (640 x 480) and image1000.jpg (960 x 1280); the folder of
// screenshots beside it, sudoku-screens, 24_sudokuru_full_candidates.png
// (1011 x 1015, 56 cells of marks).
#include "photo_reader.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string photos = "../shared/sudoku-photos";

void read(benchmark::State &state, const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const quendle::vision::ImageView view{rgb.width(), rgb.height(), rgb.bytesPerLine(),
                                          quendle::vision::PixelFormat::Rgb888, rgb.constBits()};
    quendle::vision::read_grid(view);  // loads the network
    for (auto _ : state)
        benchmark::DoNotOptimize(quendle::vision::read_grid(view));
}

QImage photo(const char *name)
{
    QImage image(QString::fromStdString(photos + "/" + name));
    return image;
}

void BM_photo_960x1280(benchmark::State &state) { read(state, photo("image1000.jpg")); }
void BM_photo_640x480(benchmark::State &state) { read(state, photo("image1.jpg")); }

// A screenshot: the board's own picture (docs/exported-board.png), 600 pixels square.
void BM_screenshot_600(benchmark::State &state)
{
    read(state, QImage(QStringLiteral(QUENDLE_SOURCE_DIR "/docs/exported-board.png"))
                    .scaled(600, 600, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Marks in every empty cell: each is read from the picture, 214 of them.
void BM_screenshot_full_of_marks(benchmark::State &state)
{
    const std::string screens = photos.substr(0, photos.find_last_of('/') + 1) + "sudoku-screens";
    read(state, QImage(QString::fromStdString(screens + "/24_sudokuru_full_candidates.png")));
}

}  // namespace

BENCHMARK(BM_photo_960x1280)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_photo_640x480)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_screenshot_600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_screenshot_full_of_marks)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (argc > 1)
        photos = argv[1];
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
