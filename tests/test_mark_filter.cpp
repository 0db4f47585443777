// SPDX-License-Identifier: GPL-3.0-or-later
// The filter of marks, on the offscreen platform: what it shows on the
// window's own picture (a digit's marks, the cells of two marks, with the
// colours, the focus's shading and the flags of cells to check), that off
// it leaves the board as it was, that it follows the focus number, that
// it is no part of the sheet, and that paper and files show it; and a row,
// column or box in words.
#include "app_fixture.h"
#include "board/colour_palette.h"
#include "board/doubtful_cells.h"
#include "board/house_words.h"
#include "board/mark_filter.h"
#include "sheet_text.h"

#include <QClipboard>
#include <QMenu>
#include <QUndoStack>

using namespace quendle;

namespace {

QColor colour(std::string_view name)
{
    return QColor(QString::fromUtf8(name.data(), qsizetype(name.size())));
}

// The square a mark is painted in, inside its slot and clear of the grid's
// lines.
QRect slot_square(int r, int c, int n)
{
    const Point p = slot_centre(r, c, n);
    return QRect(p.x - 9, p.y - 9, 18, 18);
}

// How many pixels of a square are near black.
int dark_pixels(const QImage &image, const QRect &square)
{
    int dark = 0;
    for (int y = square.top(); y <= square.bottom(); ++y)
        for (int x = square.left(); x <= square.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 0x50;
    return dark;
}

// How many pixels of a square differ between two images.
int differences(const QImage &a, const QImage &b, const QRect &square)
{
    int n = 0;
    for (int y = square.top(); y <= square.bottom(); ++y)
        for (int x = square.left(); x <= square.right(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// A cell's own ground, left of its marks and between their rows, clear of
// the grid's lines, the cursor and the flag.
QRgb ground_of(const QImage &image, int r, int c)
{
    const Point corner = cell_corner(r, c);
    return image.pixel(corner.x + 5, corner.y + 23);
}

MarkFilter filter_named(const QString &name)
{
    return name == "digit" ? MarkFilter::FocusMarks : name == "two" ? MarkFilter::TwoMarks : MarkFilter::Off;
}

}  // namespace

class TestMarkFilter : public QObject {
    Q_OBJECT
private slots:
    void what_the_filter_shows_data();
    void what_the_filter_shows();
    void off_the_picture_is_the_board_s_own();
    void the_digit_follows_the_focus_number();
    void entries_and_key_set_a_view_not_the_sheet();
    void paper_and_files_show_it();
    void house_words_data();
    void house_words();
    void two_mark_cells_words_data();
    void two_mark_cells_words();
};

void TestMarkFilter::what_the_filter_shows_data()
{
    // Steps: "focus N", "filter digit|two|off", "cell R C K" (a cell's colour
    // K), "mark R C N K" (a mark's), "doubt R C" (a cell to check).
    // Checks: "strong R C N" (more black ink than without the filter), "faded
    // R C N" (ink, none of it dark), "plain R C N" (as without the filter),
    // "lit R C", "unlit R C" (its ground white), "shaded R C", "colour R C
    // K", "tile R C N K" (the mark's square of colour K there), "flag R C".
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("checks");

    const QString marks = "(0,0)=5 (0,1){4,7} (0,2){1,4,9} (1,0){2,7} (4,4){4} (8,8){3,6}";
    QTest::newRow("a digit: its marks stand out, the others recede")
        << marks << "focus 4;filter digit"
        << "strong 0 1 4;faded 0 1 7;strong 0 2 4;faded 0 2 1;faded 0 2 9;faded 1 0 2;strong 4 4 4;faded 8 8 3;"
           "unlit 0 1";
    QTest::newRow("a digit, without a focus number: as the board is")
        << marks << "filter digit" << "plain 0 1 4;plain 0 1 7;plain 0 2 9;plain 8 8 6";
    QTest::newRow("cells of two marks lit, their marks standing out")
        << marks << "filter two"
        << "lit 0 1;strong 0 1 4;strong 0 1 7;lit 1 0;strong 1 0 2;lit 8 8;strong 8 8 6;unlit 0 2;faded 0 2 1;"
           "unlit 4 4;faded 4 4 4";
    QTest::newRow("with the focus's shading: it stays, and the filter shows")
        << marks << "focus 5;filter two"
        << "shaded 0 1;strong 0 1 4;strong 0 1 7;shaded 1 0;strong 1 0 2;lit 8 8;shaded 0 2;faded 0 2 9";
    QTest::newRow("a digit in the shading")
        << QString(marks).replace("(0,0)=5", "(0,0)=5 (0,8)=4") << "focus 5;filter digit;focus 4"
        << "shaded 0 1;strong 0 1 4;faded 0 1 7;unlit 4 4;strong 4 4 4";
    QTest::newRow("with colours: the cells' and the marks' stay")
        << marks << "cell 0 1 2;mark 0 2 4 1;mark 0 2 9 3;focus 4;filter digit"
        << "colour 0 1 2;strong 0 1 4;faded 0 1 7;tile 0 2 4 1;strong 0 2 4;tile 0 2 9 3;faded 0 2 9";
    QTest::newRow("a coloured cell of two marks keeps its colour")
        << marks << "cell 0 1 2;mark 8 8 3 4;filter two"
        << "colour 0 1 2;strong 0 1 4;strong 0 1 7;lit 8 8;tile 8 8 3 4;strong 8 8 3";
    QTest::newRow("with a cell to check: its flag stays")
        << marks << "doubt 0 1;doubt 8 8;focus 4;filter two" << "flag 0 1;strong 0 1 7;flag 8 8;lit 8 8";
    QTest::newRow("off: as the board is")
        << marks << "cell 0 1 2;focus 4;filter two;filter off"
        << "plain 0 1 4;plain 0 1 7;plain 1 0 2;unlit 8 8;colour 0 1 2";
}

void TestMarkFilter::what_the_filter_shows()
{
    QFETCH(QString, start);
    QFETCH(QString, steps);
    QFETCH(QString, checks);
    AppFixture f;
    f.start_with(start);
    DoubtfulCells doubtful;
    for (const QString &step : steps.split(';')) {
        const QStringList w = step.split(' ');
        if (w[0] == "focus")
            f.app.select_focus_number(w[1].toInt());
        else if (w[0] == "filter")
            f.app.set_mark_filter(filter_named(w[1]));
        else if (w[0] == "cell")
            f.app.colour_cell(Cell{w[1].toInt(), w[2].toInt()}, w[3].toInt());
        else if (w[0] == "mark")
            f.app.colour_mark(Cell{w[1].toInt(), w[2].toInt()}, w[3].toInt(), w[4].toInt());
        else if (w[0] == "doubt")
            doubtful.set(std::size_t(cell_index(w[1].toInt(), w[2].toInt())));
    }
    f.app.canvas->set_doubtful(doubtful);
    f.app.redraw();
    const QImage seen = look_of(f.app.canvas);
    // The same board without the filter, for what the filter changes.
    const MarkFilter filter = f.app.mark_filter();
    f.app.set_mark_filter(MarkFilter::Off);
    const QImage unfiltered = look_of(f.app.canvas);
    f.app.set_mark_filter(filter);
    QVERIFY(look_of(f.app.canvas) == seen);

    for (const QString &check : checks.split(';')) {
        const QStringList w = check.split(' ');
        const int r = w[1].toInt(), c = w[2].toInt();
        const char *what = qPrintable(check);
        if (w[0] == "strong" || w[0] == "faded" || w[0] == "plain") {
            const QRect square = slot_square(r, c, w[3].toInt());
            const int dark = dark_pixels(seen, square), dark_before = dark_pixels(unfiltered, square);
            QVERIFY2(dark_before > 0, what);
            if (w[0] == "strong")
                QVERIFY2(dark > dark_before * 5 / 4, qPrintable(check + QString(": %1 dark pixels, %2 without").arg(dark).arg(dark_before)));
            else if (w[0] == "faded")
                QVERIFY2(dark == 0 && differences(seen, unfiltered, square) > 0, what);
            else
                QVERIFY2(differences(seen, unfiltered, square) == 0, what);
        } else if (w[0] == "lit") {
            QVERIFY2(ground_of(seen, r, c) == colour(LIT_CELL).rgb(), what);
        } else if (w[0] == "unlit") {
            QVERIFY2(ground_of(seen, r, c) == qRgb(255, 255, 255), what);
        } else if (w[0] == "shaded") {
            QVERIFY2(ground_of(seen, r, c) == colour(SHADE_COLOUR).rgb(), what);
        } else if (w[0] == "colour") {
            QVERIFY2(ground_of(seen, r, c) == colour(palette_colour(w[3].toInt()).fill).rgb(), what);
        } else if (w[0] == "tile") {
            const Point p = slot_centre(r, c, w[3].toInt());
            // The square's corner, clear of its digit.
            QVERIFY2(seen.pixel(p.x - 8, p.y - 8) == colour(palette_colour(w[4].toInt()).fill).rgb(), what);
        } else if (w[0] == "flag") {
            const Point corner = cell_corner(r, c + 1);
            QVERIFY2(seen.pixel(corner.x - 3, corner.y + 3) == colour(DOUBT_COLOUR).rgb(), what);
        } else {
            QFAIL(qPrintable("unknown check " + check));
        }
    }
}

void TestMarkFilter::off_the_picture_is_the_board_s_own()
{
    // The fullest board: every empty cell holding every mark, some coloured,
    // a focus number. Off, and with a digit but no focus number, the picture
    // is the board's own, item for item.
    Sheet sheet;
    for (int r = 0; r < SIZE; ++r)
        for (int c = 0; c < SIZE; ++c)
            for (int n = 1; n <= SIZE; ++n)
                sheet.toggle_mark(r, c, n);
    sheet.commit(4, 4, 5);
    sheet.colour_cell(0, 0, 1);
    sheet.colour_mark(0, 1, 4, 2);
    QVERIFY(filtered_picture(sheet, MarkFilter::Off) == redraw(sheet));
    QVERIFY(filtered_picture(sheet, MarkFilter::FocusMarks) == redraw(sheet));
    sheet.focus_num = 5;
    QVERIFY(filtered_picture(sheet, MarkFilter::Off) == redraw(sheet));
    QVERIFY(filtered_picture(sheet, MarkFilter::FocusMarks) != redraw(sheet));
    // No cell holds two marks: nothing lit, every mark faded, and nothing
    // else changed.
    const Picture two = filtered_picture(sheet, MarkFilter::TwoMarks);
    const Picture own = redraw(sheet);
    QCOMPARE(two.size(), own.size());
    for (std::size_t i = 0; i < own.size(); ++i) {
        const auto *text = std::get_if<TextItem>(&own[i]);
        if (text && text->font == FONT_CAND) {
            TextItem faded = *text;
            faded.colour = FADED_INK;
            QVERIFY(two[i] == Item(faded));
        } else {
            QVERIFY(two[i] == own[i]);
        }
    }

    // And the window shows exactly the board's picture, off.
    AppFixture f;
    f.start_with("(0,0)=5 (0,1){4,7} (0,2){1,4,9}");
    f.app.select_focus_number(4);
    f.app.set_mark_filter(MarkFilter::TwoMarks);
    f.app.set_mark_filter(MarkFilter::Off);
    QVERIFY(look_of(f.app.canvas) == picture_of(f.app.sheet()));
}

void TestMarkFilter::the_digit_follows_the_focus_number()
{
    AppFixture f;
    f.start_with("(0,1){4,7} (0,2){1,4,9}");
    f.app.set_mark_filter(MarkFilter::FocusMarks);
    f.app.num_buttons[4]->click();
    const QImage on_4 = look_of(f.app.canvas);
    f.app.num_buttons[7]->click();
    const QImage on_7 = look_of(f.app.canvas);
    QVERIFY(dark_pixels(on_4, slot_square(0, 1, 4)) > 0 && dark_pixels(on_4, slot_square(0, 1, 7)) == 0);
    QVERIFY(dark_pixels(on_7, slot_square(0, 1, 7)) > 0 && dark_pixels(on_7, slot_square(0, 1, 4)) == 0);
    QCOMPARE(dark_pixels(on_7, slot_square(0, 2, 9)), 0);
    // The focus number off: the marks as they are.
    f.app.num_buttons[7]->click();
    QVERIFY(look_of(f.app.canvas) == picture_of(f.app.sheet()));
}

void TestMarkFilter::entries_and_key_set_a_view_not_the_sheet()
{
    AppFixture f;
    f.start_with("(0,1){4,7} (1,1){2,3,5}");
    f.app.select_focus_number(4);
    const Sheet before = f.app.sheet();
    const int steps = f.app.history->count();
    QSignalSpy redrawn(&f.app, &SudokuApp::redrawn);
    const auto checked = [&] {
        for (const auto &[filter, entry] : f.app.mark_filter_entries)
            if (entry->isChecked())
                return filter;
        return MarkFilter(-1);
    };
    QCOMPARE(checked(), MarkFilter::Off);
    // F7 takes each filter in turn, back to none; the entry checked follows.
    const MarkFilter turns[] = {MarkFilter::FocusMarks, MarkFilter::TwoMarks, MarkFilter::Off};
    for (const MarkFilter filter : turns) {
        f.key(QKeyCombination(Qt::Key_F7));
        QCOMPARE(f.app.mark_filter(), filter);
        QCOMPARE(checked(), filter);
    }
    QCOMPARE(redrawn.size(), 3);
    f.app.mark_filter_entries[MarkFilter::TwoMarks]->trigger();
    QCOMPARE(f.app.mark_filter(), MarkFilter::TwoMarks);
    QCOMPARE(checked(), MarkFilter::TwoMarks);
    QCOMPARE(redrawn.size(), 4);
    // No step to undo, the sheet as it was, and its copy without a trace of it.
    QCOMPARE(f.app.history->count(), steps);
    QCOMPARE(sheet_text(f.app.sheet()), sheet_text(before));
    QCOMPARE(f.app.sheet().focus_num, before.focus_num);
    f.app.copy_grid();
    const QString grid = QGuiApplication::clipboard()->text();
    f.app.set_mark_filter(MarkFilter::Off);
    f.app.copy_grid();
    QCOMPARE(QGuiApplication::clipboard()->text(), grid);
    // A file saved with the filter on is the one saved with it off.
    QTemporaryDir dir;
    f.app.set_mark_filter(MarkFilter::FocusMarks);
    QVERIFY(f.app.save_to(dir.filePath("on.sudoku")));
    f.app.set_mark_filter(MarkFilter::Off);
    QVERIFY(f.app.save_to(dir.filePath("off.sudoku")));
    QFile on(dir.filePath("on.sudoku")), off(dir.filePath("off.sudoku"));
    QVERIFY(on.open(QIODevice::ReadOnly) && off.open(QIODevice::ReadOnly));
    QCOMPARE(on.readAll(), off.readAll());
    // An undo leaves the filter where it is.
    f.click(AppFixture::slot(2, 2, 4));
    f.app.set_mark_filter(MarkFilter::FocusMarks);
    f.app.undo();
    QCOMPARE(f.app.mark_filter(), MarkFilter::FocusMarks);
}

void TestMarkFilter::paper_and_files_show_it()
{
    AppFixture f;
    f.start_with("(0,0)=5 (0,1){4,7} (0,2){1,4,9} (8,8){3,6}");
    f.app.select_focus_number(4);
    f.app.set_mark_filter(MarkFilter::TwoMarks);
    QTemporaryDir dir;
    QVERIFY(f.app.export_to(dir.filePath("on.png"), ExportFormat::Png));
    const QImage on = QImage(dir.filePath("on.png")).convertToFormat(QImage::Format_RGB32);
    QVERIFY(on == look_of(f.app.canvas));
    QCOMPARE(ground_of(on, 8, 8), colour(LIT_CELL).rgb());
    f.app.set_mark_filter(MarkFilter::Off);
    QVERIFY(f.app.export_to(dir.filePath("off.png"), ExportFormat::Png));
    const QImage off = QImage(dir.filePath("off.png")).convertToFormat(QImage::Format_RGB32);
    QVERIFY(off == look_of(f.app.canvas));
    QVERIFY(off != on);
}

void TestMarkFilter::house_words_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("digit");  // 0: none
    QTest::addColumn<QString>("house");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("words");

    const QString sheet = "(2,4)=7 (4,3)=7 (2,1){3,7} (2,7){7} (0,4){7} (8,4){1,7} (3,4){7,9} (5,5){7}";
    QTest::newRow("a row: where it stands and where it is marked")
        << sheet << 7 << "row" << 2 << 0 << "3行：7は5列、候補7は2列と8列";
    QTest::newRow("a column: marks under a number are not counted")
        << "(2,4)=7 (0,4){7} (8,4){1,7} (2,4){7}" << 7 << "column" << 5 << 4 << "5列：7は3行、候補7は1行と9行";
    QTest::newRow("a number that stands, no marks left")
        << sheet << 7 << "row" << 4 << 0 << "5行：7は4列";
    QTest::newRow("not standing, marked once")
        << sheet << 7 << "row" << 3 << 8 << "4行：7はなし、候補7は5列";
    QTest::newRow("neither standing nor marked")
        << sheet << 3 << "column" << 0 << 8 << "9列：3はなし、候補3なし";
    QTest::newRow("a box: its cells named in full")
        << sheet << 7 << "box" << 4 << 4 << "中央のブロック：7は5行4列、候補7は4行5列と6行6列";
    QTest::newRow("a box without the number")
        << sheet << 7 << "box" << 7 << 7 << "右下のブロック：7はなし、候補7なし";
    QTest::newRow("a box from any of its cells")
        << sheet << 7 << "box" << 0 << 5 << "上のブロック：7は3行5列、候補7は1行5列";
    QTest::newRow("the top left box") << sheet << 3 << "box" << 1 << 1 << "左上のブロック：3はなし、候補3は3行2列";
    QTest::newRow("two numbers in a row are both said")
        << "(6,0)=2 (6,8)=2 (6,4){2}" << 2 << "row" << 6 << 3 << "7行：2は1列と9列、候補2は5列";
    QTest::newRow("no focus number") << sheet << 0 << "row" << 2 << 0 << "3行：注目する数字なし";
}

void TestMarkFilter::house_words()
{
    QFETCH(QString, start);
    QFETCH(int, digit);
    QFETCH(QString, house);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, words);
    const Sheet sheet = sheet_from_text(start);
    const House h = house == "row" ? House::Row : house == "column" ? House::Column : House::Box;
    const std::optional<int> n = digit ? std::optional<int>(digit) : std::nullopt;
    QCOMPARE(QString::fromStdString(quendle::house_words(sheet, h, Cell{row, col}, n)), words);
}

void TestMarkFilter::two_mark_cells_words_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("words");
    const QString sheet = "(4,4)=1 (3,3){2,7} (3,4){2,7,8} (5,4){9,3} (4,5){6} (4,4){4,5}";
    QTest::newRow("the box's cells of two marks, in reading order")
        << sheet << 4 << 4 << "中央のブロック：候補が二つのマスは4行4列に2と7、6行5列に3と9";
    QTest::newRow("none") << sheet << 0 << 0 << "左上のブロック：候補が二つのマスはなし";
}

void TestMarkFilter::two_mark_cells_words()
{
    QFETCH(QString, start);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, words);
    const Sheet sheet = sheet_from_text(start);
    QCOMPARE(QString::fromStdString(quendle::two_mark_cells_words(sheet, Cell{row, col})), words);
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TestMarkFilter test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_mark_filter.moc"
