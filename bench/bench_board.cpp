// How long the work behind one click takes on a full sheet: building the
// picture, painting it, and writing and reading the file.
//   cmake -S . -B build -DQUENDLE_BENCH=ON && cmake --build build
//   QT_QPA_PLATFORM=offscreen build/bench/bench_board
#include "board_picture.h"
#include "board_view.h"
#include "sheet_file.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// The worst case: every cell empty with all nine marks, a focus number.
quendle::Sheet busy_sheet()
{
    quendle::Sheet sheet;
    for (auto &row : sheet.candidates)
        for (auto &marks : row)
            marks = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    sheet.board[0][0] = 5;
    sheet.focus_num = 5;
    return sheet;
}

void redraw_picture(benchmark::State &state)
{
    const quendle::Sheet sheet = busy_sheet();
    for (auto _ : state)
        benchmark::DoNotOptimize(quendle::redraw(sheet));
}
BENCHMARK(redraw_picture);

void paint_board(benchmark::State &state)
{
    quendle::BoardView view;
    view.show_picture(quendle::redraw(busy_sheet()));
    QImage image(view.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        view.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(paint_board)->Unit(benchmark::kMillisecond);

void write_and_read_file(benchmark::State &state)
{
    const quendle::Sheet sheet = busy_sheet();
    for (auto _ : state) {
        const std::string text = quendle::write_sheet(sheet.board, sheet.candidates);
        benchmark::DoNotOptimize(quendle::read_sheet(text));
    }
}
BENCHMARK(write_and_read_file);

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
