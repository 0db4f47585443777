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
// (1011 x 1015, 56 cells of marks). Also a whole 4K and 8K desktop's
// screenshot, the board in a window of ordinary size.
#include "photo_reader.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string photos = "../shared/sudoku-photos";

// As the program gives the reader a picture: 32-bit pixels as decoded.
void read(benchmark::State &state, const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const quendle::vision::ImageView view{rgb.width(), rgb.height(), rgb.bytesPerLine(),
                                          quendle::vision::PixelFormat::Bgrx8888, rgb.constBits()};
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

// A whole desktop's screenshot, the board's picture at `board_side` in a
// browser window on a wallpaper.
QImage desktop(QSize size, int board_side)
{
    QImage screen(size, QImage::Format_RGB32);
    QPainter painter(&screen);
    QLinearGradient wallpaper(0, 0, size.width(), size.height());
    wallpaper.setColorAt(0, QColor(58, 95, 138));
    wallpaper.setColorAt(1, QColor(27, 42, 61));
    painter.fillRect(screen.rect(), wallpaper);
    const QRect window(size.width() / 5, size.height() / 6, 1400, 1000);
    painter.fillRect(window, QColor(248, 248, 248));
    painter.fillRect(window.x(), window.y(), window.width(), 40, QColor(224, 224, 224));
    painter.drawText(window.adjusted(20, 50, 0, 0), QStringLiteral("Daily Sudoku   Level 3   Time 03:21"));
    painter.drawImage(QRect(window.topLeft() + QPoint(60, 100), QSize(board_side, board_side)),
                      QImage(QStringLiteral(QUENDLE_SOURCE_DIR "/docs/exported-board.png")));
    return screen;
}

void BM_desktop_4k(benchmark::State &state) { read(state, desktop(QSize(3840, 2160), 648)); }
void BM_desktop_8k(benchmark::State &state) { read(state, desktop(QSize(7680, 4320), 450)); }

}  // namespace

BENCHMARK(BM_photo_960x1280)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_photo_640x480)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_screenshot_600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_screenshot_full_of_marks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_desktop_4k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_desktop_8k)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (argc > 1)
        photos = argv[1];
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
