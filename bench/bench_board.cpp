// SPDX-License-Identifier: GPL-3.0-or-later
// How long the work behind one click or key takes on the worst sheet (every empty
// cell holding all nine marks, one number, a focus number): building the
// picture, painting it, a click through the real window until the board is
// painted again (also with every colour, and with half the marks in a
// guess's ink, and with every colour and 30 links), a guess dropped and
// the sheet cleared, writing and reading
// the file, and a 50 MB paste refused. Beside the click, in the
// same run, the floor: the same 729 digits drawn as cached QStaticText with
// the 20 grid lines on a 648 x 648 image. The ratio is printed at the end,
// also with the filter of marks on, and the focus number's change with and
// without it.
//   scripts/setup --bench && QT_QPA_PLATFORM=offscreen build-bench/bench/bench_board
#include "board/board_geometry.h"
#include "board/board_picture.h"
#include "board/board_scale.h"
#include "board/mark_filter.h"
#include "board_view/board_view.h"
#include "screen_fit.h"
#include "files/sheet_file.h"
#include "sheet/guess.h"
#include "sudoku_app.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QPainter>
#include <QStaticText>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

namespace {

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

// The worst sheet with every cell and every mark coloured, every colour
// used: a chain solver's busiest board.
quendle::Sheet coloured_sheet()
{
    quendle::Sheet sheet = busy_sheet();
    for (int r = 0; r < quendle::SIZE; ++r)
        for (int c = 0; c < quendle::SIZE; ++c) {
            sheet.colours.cells[r][c] = (r + c) % quendle::COLOURS + 1;
            for (int n = 0; n < quendle::SIZE; ++n)
                sheet.colours.marks[r][c][n] = sheet.board[r][c] ? 0 : (r + c + n + 1) % quendle::COLOURS + 1;
        }
    return sheet;
}

// The worst sheet in the middle of a guess: every other mark of each cell,
// by turns, written in the guess's ink, so that the ink changes from one
// digit to the next all over the board.
quendle::Sheet guessed_sheet()
{
    quendle::Sheet sheet = busy_sheet();
    quendle::Sheet start = sheet;
    for (int r = 0; r < quendle::SIZE; ++r)
        for (int c = 0; c < quendle::SIZE; ++c)
            for (int n = 1; n <= quendle::SIZE; ++n)
                if ((r + c + n) % 2)
                    start.candidates[r][c].erase(n);
    quendle::start_guess(start);
    sheet.guesses = start.guesses;
    return sheet;
}

// The worst sheet written whole in a guess started on an empty sheet.
quendle::Sheet all_guessed_sheet()
{
    quendle::Sheet sheet = busy_sheet();
    quendle::Sheet start;
    quendle::start_guess(start);
    sheet.guesses = start.guesses;
    return sheet;
}

// The coloured sheet with 30 links drawn, strong and weak, straight and
// bent, some ending at groups; none at the centre cell, which the clicks
// and keys below change.
quendle::Sheet linked_sheet()
{
    quendle::Sheet sheet = coloured_sheet();
    using quendle::link_cell;
    for (int k = 0; sheet.links.size() < 30; ++k) {
        const int r0 = k % 9, c0 = (2 * k + 1) % 9, r1 = (k * 5 + 2) % 9, c1 = (c0 + 3 + k % 4) % 9;
        if ((r0 == 4 && c0 == 4) || (r1 == 4 && c1 == 4) || (r0 == 0 && c0 == 0) || (r1 == 0 && c1 == 0))
            continue;
        quendle::Link link{quendle::mark_end(r0, c0, k % 9 + 1), quendle::mark_end(r1, c1, (k + 3) % 9 + 1), k % 2 == 0};
        // Every fifth ends at the same mark in two cells of a row of a box.
        if (k % 5 == 0 && r1 != 4 && r1 != 0)
            link.to = quendle::LinkEnd{link.to.digit, {link_cell(r1, c1 / 3 * 3), link_cell(r1, c1 / 3 * 3 + 1)}};
        quendle::add_link(sheet, link);
    }
    return sheet;
}

enum class Kind { Plain, Coloured, Guessed, AllGuessed, Linked };

void redraw_picture(benchmark::State &state)
{
    const quendle::Sheet sheet = busy_sheet();
    for (auto _ : state)
        benchmark::DoNotOptimize(quendle::redraw(sheet));
}
BENCHMARK(redraw_picture);

// The same with every colour and 30 links.
void redraw_linked_picture(benchmark::State &state)
{
    const quendle::Sheet sheet = linked_sheet();
    for (auto _ : state)
        benchmark::DoNotOptimize(quendle::redraw(sheet));
}
BENCHMARK(redraw_linked_picture)->Unit(benchmark::kMicrosecond);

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
BENCHMARK(paint_board)->Unit(benchmark::kMicrosecond);

// The window on the worst sheet, shown and ready, with a long session's
// worth of room in the undo history.
struct BusyWindow {
    QMainWindow root;
    quendle::SudokuApp app{&root};

    // The board at cells of `cell` pixels, on the worst sheet or the
    // coloured one, or the one half in a guess's ink, or the coloured one
    // with 30 links, with the filter of marks given.
    BusyWindow(benchmark::State &state, int cell, Kind kind = Kind::Plain,
               quendle::MarkFilter filter = quendle::MarkFilter::Off)
    {
        root.resize(quendle::window_size_for_cell(&root, cell));
        root.show();
        // A window that is not exposed yet is not painted at all.
        while (!root.windowHandle() || !root.windowHandle()->isExposed())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        QTemporaryDir dir;
        const quendle::Sheet sheet = kind == Kind::Coloured ? coloured_sheet()
                                     : kind == Kind::Guessed ? guessed_sheet()
                                     : kind == Kind::AllGuessed ? all_guessed_sheet()
                                     : kind == Kind::Linked     ? linked_sheet()
                                                                : busy_sheet();
        QFile file(dir.filePath("busy.sudoku"));
        if (!file.open(QIODevice::WriteOnly))
            state.SkipWithError("cannot write the sheet");
        file.write(QByteArray::fromStdString(
            quendle::write_sheet(sheet.board, sheet.candidates, sheet.colours, sheet.guesses, sheet.links)));
        file.close();
        app.load_from(file.fileName());
        app.select_focus_number(5);
        app.set_mark_filter(filter);
        app.history->clear();
        app.history->setUndoLimit(1000);
        if (app.canvas->scale().cell != cell)
            state.SkipWithError("the board is not at the size asked for");
        if (!(app.sheet().colours == sheet.colours))
            state.SkipWithError("the colours did not load");
        if (!quendle::same_guesses(app.sheet().guesses, sheet.guesses))
            state.SkipWithError("the guess did not load");
        if (app.sheet().links != sheet.links || (kind == Kind::Linked && sheet.links.size() != 30))
            state.SkipWithError("the links did not load");
    }
};

// A press on a mark slot of an empty cell, through SudokuApp, then the
// board widget repainted at once (as the event loop would do next).
void click_to_painted(benchmark::State &state)
{
    BusyWindow window(state, int(state.range(0)), Kind(state.range(1)));
    const quendle::Point at = quendle::slot_centre(4, 4, 5);
    for (auto _ : state) {
        window.app.on_click(at.x, at.y);
        window.app.canvas->repaint();
    }
}
// Cells of 72 pixels (the natural size), 144 and 216; then every cell and
// mark coloured; then half the marks in a guess's ink; then every mark
// coloured and 30 links drawn.
BENCHMARK(click_to_painted)
    ->ArgNames({"cell", "coloured"})
    ->Args({72, 0})->Args({144, 0})->Args({216, 0})
    ->Args({72, 1})->Args({144, 1})->Args({216, 1})
    ->Args({72, 2})->Args({144, 2})->Args({216, 2})
    ->Args({72, 4})->Args({144, 4})->Args({216, 4})
    ->Unit(benchmark::kMicrosecond);

// The same mark typed on the board, which holds the keyboard and so
// paints its cursor too: the key event, the change, the repaint.
void key_to_painted(benchmark::State &state)
{
    BusyWindow window(state, quendle::CELL_SIZE, Kind(state.range(0)));
    window.root.activateWindow();
    window.app.canvas->setFocus(Qt::TabFocusReason);
    if (!window.app.canvas->hasFocus())
        state.SkipWithError("the board did not take the keyboard");
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
        QApplication::sendEvent(window.app.canvas, &press);
        window.app.canvas->repaint();
    }
}
BENCHMARK(key_to_painted)->ArgName("coloured")->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

// A whole sheet's change made again (each undone first, untimed) and the
// board painted: the worst sheet, written whole in a guess started on an
// empty sheet, dropped, or cleared (a clear answered yes): both leave the
// board empty (and without a focus number, which a clear takes away).
void whole_change_to_painted(benchmark::State &state, bool drop)
{
    BusyWindow window(state, quendle::CELL_SIZE, Kind::AllGuessed);
    // No focus, whose shading a drop keeps and a clear takes away.
    window.app.select_focus_number(5);
    window.app.history->clear();
    if (drop) {
        window.app.drop_guess();
    } else {
        QTimer::singleShot(0, [] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                box->button(QMessageBox::Yes)->click();
        });
        window.app.clear_all();
    }
    if (window.app.history->count() != 1 || !window.app.sheet().guesses.empty())
        state.SkipWithError("the change was not made");
    for (auto _ : state) {
        state.PauseTiming();
        window.app.undo();
        window.app.canvas->repaint();
        state.ResumeTiming();
        window.app.redo();
        window.app.canvas->repaint();
    }
}
void drop_to_painted(benchmark::State &state)
{
    whole_change_to_painted(state, true);
}
void clear_to_painted(benchmark::State &state)
{
    whole_change_to_painted(state, false);
}
BENCHMARK(drop_to_painted)->Unit(benchmark::kMicrosecond);
BENCHMARK(clear_to_painted)->Unit(benchmark::kMicrosecond);

// The filter of marks on the worst sheet: the focus number's marks (one
// bold, eight faded in every cell, all of them changed) or the cells of two
// marks (none, every mark faded).
quendle::MarkFilter filter_of(std::int64_t arg)
{
    return arg == 1 ? quendle::MarkFilter::FocusMarks : quendle::MarkFilter::TwoMarks;
}

void click_to_painted_filtered(benchmark::State &state)
{
    BusyWindow window(state, int(state.range(0)), Kind::Plain, filter_of(state.range(1)));
    const quendle::Point at = quendle::slot_centre(4, 4, 5);
    for (auto _ : state) {
        window.app.on_click(at.x, at.y);
        window.app.canvas->repaint();
    }
}
BENCHMARK(click_to_painted_filtered)
    ->ArgNames({"cell", "filter"})
    ->Args({72, 1})->Args({144, 1})->Args({216, 1})->Args({72, 2})
    ->Unit(benchmark::kMicrosecond);

void key_to_painted_filtered(benchmark::State &state)
{
    BusyWindow window(state, quendle::CELL_SIZE, Kind::Plain, filter_of(state.range(0)));
    window.root.activateWindow();
    window.app.canvas->setFocus(Qt::TabFocusReason);
    if (!window.app.canvas->hasFocus())
        state.SkipWithError("the board did not take the keyboard");
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
        QApplication::sendEvent(window.app.canvas, &press);
        window.app.canvas->repaint();
    }
}
BENCHMARK(key_to_painted_filtered)->ArgName("filter")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The focus number moved between 4 and 5 (and with it the filter's digit),
// the buttons recoloured and the board repainted: without the filter and
// with it.
void focus_to_painted(benchmark::State &state)
{
    BusyWindow window(state, quendle::CELL_SIZE, Kind::Plain,
                      state.range(0) ? quendle::MarkFilter::FocusMarks : quendle::MarkFilter::Off);
    int n = 4;
    for (auto _ : state) {
        window.app.select_focus_number(n);
        window.app.canvas->repaint();
        n = n == 4 ? 5 : 4;
    }
}
BENCHMARK(focus_to_painted)->ArgName("filter")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// What Qt can do at best for the same digits and lines, at the same size.
void floor_static_text(benchmark::State &state)
{
    const quendle::Sheet sheet = busy_sheet();
    const quendle::BoardScale scale{int(state.range(0))};
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(scale.points(quendle::FONT_CAND.points));
    std::map<int, QStaticText> digits;
    for (int n = 1; n <= 9; ++n) {
        digits[n] = QStaticText(QString::number(n));
        digits[n].prepare(QTransform(), font);
    }
    QImage image(scale.board_pixels(), scale.board_pixels(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.fillRect(image.rect(), Qt::white);
        painter.setFont(font);
        painter.setPen(Qt::black);
        for (int r = 0; r < quendle::SIZE; ++r)
            for (int c = 0; c < quendle::SIZE; ++c)
                for (int n : sheet.candidates[r][c]) {
                    const quendle::Point p = quendle::slot_centre(r, c, n);
                    const QSizeF size = digits[n].size();
                    painter.drawStaticText(
                        QPointF(scale.pixels(p.x) - size.width() / 2, scale.pixels(p.y) - size.height() / 2), digits[n]);
                }
        for (int i = 0; i <= quendle::SIZE; ++i) {
            painter.setPen(QPen(Qt::black, scale.width(i % 3 == 0 ? 5 : 1), Qt::SolidLine, Qt::FlatCap));
            const int at = i * scale.cell;
            painter.drawLine(0, at, scale.board_pixels(), at);
            painter.drawLine(at, 0, at, scale.board_pixels());
        }
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(floor_static_text)->Arg(72)->Arg(144)->Arg(216)->Unit(benchmark::kMicrosecond);

// 50 MB of text on the clipboard, pasted by mistake: the whole paste
// command, its refusal box shown and answered at once.
void paste_50_mb_refused(benchmark::State &state)
{
    BusyWindow window(state, quendle::CELL_SIZE);
    QGuiApplication::clipboard()->setText(QString(50 * 1024 * 1024, QLatin1Char('7')));
    for (auto _ : state) {
        QTimer::singleShot(0, [] {
            if (QWidget *box = QApplication::activeModalWidget())
                box->close();
        });
        window.app.paste_puzzle();
    }
    if (window.app.history->count() != 0)
        state.SkipWithError("the paste was taken");
}
BENCHMARK(paste_50_mb_refused)->Unit(benchmark::kMillisecond);

void write_and_read_file(benchmark::State &state)
{
    const quendle::Sheet sheet = busy_sheet();
    for (auto _ : state) {
        const std::string text = quendle::write_sheet(sheet.board, sheet.candidates);
        benchmark::DoNotOptimize(quendle::read_sheet(text));
    }
}
BENCHMARK(write_and_read_file);

// The console report, and each benchmark's times kept for the ratio: the
// median of its repetitions, which run interleaved with the others', so
// that a floor and what is measured against it share the machine's moods.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> medians;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.str()] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            else if (run.run_type == Run::RT_Iteration && run.repetitions <= 1)
                medians[run.run_name.str()] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
};

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Unless asked otherwise: nine repetitions of each, in a random order.
    std::vector<char *> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=9";
    std::string interleaving = "--benchmark_enable_random_interleaving=true";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    if (std::none_of(args.begin(), args.end(), [](const char *a) { return std::strstr(a, "repetitions"); }))
        for (std::string *flag : {&repetitions, &interleaving, &aggregates})
            args.insert(args.begin() + 1, flag->data());
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto &s = reporter.medians;
    std::printf("\n");
    const auto named = [](char kind) {
        return kind == '1' ? ", all coloured" : kind == '2' ? ", half in a guess's ink" : kind == '4' ? ", all coloured, 30 links" : "";
    };
    for (const char *coloured : {"0", "1", "2", "4"})
        for (const char *cell : {"72", "144", "216"}) {
            const std::string click = std::string("click_to_painted/cell:") + cell + "/coloured:" + coloured;
            const std::string floor = std::string("floor_static_text/") + cell;
            if (s.count(click) && s.count(floor))
                std::printf("click to painted, cells of %s%s: %.3f ms, floor %.3f ms, ratio %.2f (target 1.7 or less)\n",
                            cell, named(*coloured), s.at(click) * 1e3, s.at(floor) * 1e3,
                            s.at(click) / s.at(floor));
        }
    for (const char *coloured : {"0", "1", "2", "4"}) {
        const std::string key = std::string("key_to_painted/coloured:") + coloured;
        if (s.count(key) && s.count("floor_static_text/72"))
            std::printf("key to painted%s: %.3f ms, floor %.3f ms, ratio %.2f (target 1.7 or less)\n",
                        named(*coloured), s.at(key) * 1e3, s.at("floor_static_text/72") * 1e3,
                        s.at(key) / s.at("floor_static_text/72"));
    }
    if (s.count("drop_to_painted") && s.count("clear_to_painted"))
        std::printf("the worst sheet, written whole in a guess, dropped: %.3f ms, cleared: %.3f ms, ratio %.2f\n",
                    s.at("drop_to_painted") * 1e3, s.at("clear_to_painted") * 1e3,
                    s.at("drop_to_painted") / s.at("clear_to_painted"));
    for (const char *filter : {"1", "2"}) {
        const char *name = *filter == '1' ? "the focus number's marks" : "the cells of two marks";
        for (const char *cell : {"72", "144", "216"}) {
            const std::string click = std::string("click_to_painted_filtered/cell:") + cell + "/filter:" + filter;
            const std::string floor = std::string("floor_static_text/") + cell;
            if (s.count(click) && s.count(floor))
                std::printf("click to painted, cells of %s, filter on %s: %.3f ms, floor %.3f ms, ratio %.2f "
                            "(target 1.7 or less)\n",
                            cell, name, s.at(click) * 1e3, s.at(floor) * 1e3, s.at(click) / s.at(floor));
        }
        const std::string key = std::string("key_to_painted_filtered/filter:") + filter;
        if (s.count(key) && s.count("floor_static_text/72"))
            std::printf("key to painted, filter on %s: %.3f ms, floor %.3f ms, ratio %.2f (target 1.7 or less)\n", name,
                        s.at(key) * 1e3, s.at("floor_static_text/72") * 1e3, s.at(key) / s.at("floor_static_text/72"));
    }
    if (s.count("focus_to_painted/filter:0") && s.count("focus_to_painted/filter:1"))
        std::printf("focus number moved to painted: %.3f ms, with the filter on its marks %.3f ms\n",
                    s.at("focus_to_painted/filter:0") * 1e3, s.at("focus_to_painted/filter:1") * 1e3);
    if (s.count("paste_50_mb_refused"))
        std::printf("a 50 MB clipboard pasted and refused: %.1f ms (target 50 or less)\n",
                    s.at("paste_50_mb_refused") * 1e3);
    if (s.count("redraw_picture"))
        std::printf("building the picture: %.1f us (target 50 or less)\n", s.at("redraw_picture") * 1e6);
    return 0;
}
