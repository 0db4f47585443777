// SPDX-License-Identifier: GPL-3.0-or-later
// Screenshots in looks apps draw that plain screenshots do not (rounded
// tiles with gaps and no lines, boxes in alternating shades, light on
// dark, textured cells in a frame, bold digits, saved as JPEG or with a
// lossy format's grain, phone games' bamboo and wood themes), drawn here
// by tools/screen_looks.h, each read as its numbers.
#include "photo_reader.h"
#include "screen_looks.h"

#include <QTest>

namespace vision = quendle::vision;

class TestScreenLooks : public QObject {
    Q_OBJECT
private slots:
    void a_screen_in_an_apps_look_reads_data();
    void a_screen_in_an_apps_look_reads();
    void faint_marks_are_read_or_left_in_doubt_data();
    void faint_marks_are_read_or_left_in_doubt();
    void a_themes_few_marks_are_read_or_left_in_doubt_data();
    void a_themes_few_marks_are_read_or_left_in_doubt();
    void marks_in_an_apps_look_are_read_or_named_data();
    void marks_in_an_apps_look_are_read_or_named();
};

void TestScreenLooks::a_screen_in_an_apps_look_reads_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<quint32>("seed");
    const auto row = [](const char *name, screen_looks::Family family, quint32 seed) {
        QTest::newRow(name) << int(family) << seed;
    };
    using screen_looks::Family;
    row("rounded tiles, wider gaps between boxes", Family::RoundedTiles, 3);
    row("rounded tiles, much rounded", Family::RoundedTiles, 20);
    row("rounded tiles, as JPEG", Family::RoundedTiles, 24);
    row("dark boxes in two shades, with gaps", Family::ShadedBoxes, 3);
    row("dark boxes in two shades, no gaps, as JPEG", Family::ShadedBoxes, 16);
    row("light boxes in two shades, with gaps, as JPEG", Family::ShadedBoxes, 24);
    row("dark boxes in two shades, no gaps, a lossy grain", Family::ShadedBoxes, 17);
    row("dark boxes in two shades in a frame, a lossy grain", Family::ShadedBoxes, 4);
    row("textured cells in a wooden frame", Family::Textured, 3);
    row("textured cells in a wooden frame, as JPEG", Family::Textured, 20);
    row("bold serif digits, a JPEG of quality 39", Family::HeavyJpeg, 26);
    row("bold digits, a JPEG of quality 59", Family::HeavyJpeg, 47);
    row("bold digits on rounded tiles, their holes small", Family::RoundedTiles, 15);
    row("bold digits on textured cells, their holes small", Family::Textured, 69);
    row("one digit glowing on a white tile", Family::Glowing, 69);
    // Phone games' themes: poles running on past the grid round textured
    // cells of digits nearly their height (the grid found only between
    // the posts, a post's width off its lines; its digits cut by the
    // margin kept clear of the lines), and a wood theme's glowing tiles
    // with white digits, a cursor's tile over the outer line, a rim round
    // the thick outer line.
    row("a bamboo frame, large serif digits, as JPEG", Family::Bamboo, 2);
    row("a bamboo frame, large sans digits", Family::Bamboo, 13);
    row("a wood theme, glowing tiles and a cursor on the outer line", Family::WoodGame, 11);
    row("a wood theme, small cells, as JPEG", Family::WoodGame, 14);
    // Its glowing tiles' white digits a few shades lighter than the tile,
    // too faint for the ink a light cell's hairlines make.
    row("a wood theme's white digits faint on their tiles", Family::WoodGame, 22);
    row("a wood theme's white digits faint on their tiles, as JPEG", Family::WoodGame, 28);
}

void TestScreenLooks::a_screen_in_an_apps_look_reads()
{
    QFETCH(int, family);
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    const screen_looks::Drawn drawn = screen_looks::draw(screen_looks::Family(family), random,
                                                         {"DejaVu Sans", "DejaVu Serif", "Liberation Sans",
                                                          "Liberation Serif"});
    const QImage &picture = drawn.picture;
    const vision::ImageView view{picture.width(), picture.height(), picture.bytesPerLine(),
                                 vision::PixelFormat::Bgrx8888, picture.constBits()};
    vision::GridReading reading;
    try {
        reading = vision::read_grid(view);
    } catch (const vision::NoGridFound &e) {
        QFAIL(qPrintable(QStringLiteral("%1: refused (%2)").arg(drawn.look, QString::fromUtf8(e.what()))));
    }
    QCOMPARE(QString::fromStdString(vision::reading_text(reading)), QString::fromStdString(drawn.truth));
}

// Reads an app's look drawn with candidate marks: its numbers must read
// exactly, each cell whose marks are not read right must be named, at
// least the given number of cells must hold marks, and at least the given
// share of those must read whole and sure.
static void check_marks_read_or_named(const screen_looks::Drawn &drawn, int least_with_marks, double read_whole)
{
    const QImage &picture = drawn.picture;
    vision::GridReading reading;
    try {
        reading = vision::read_grid({picture.width(), picture.height(), picture.bytesPerLine(),
                                     vision::PixelFormat::Bgrx8888, picture.constBits()});
    } catch (const vision::NoGridFound &e) {
        QFAIL(qPrintable(QStringLiteral("%1: refused (%2)").arg(drawn.look, QString::fromUtf8(e.what()))));
    }
    QCOMPARE(QString::fromStdString(vision::reading_text(reading)), QString::fromStdString(drawn.truth));
    QStringList untold;
    int whole = 0, with_marks = 0;
    for (std::size_t i = 0; i < 81; ++i) {
        with_marks += drawn.marks[i] != 0;
        const vision::CellReading &cell = reading.cells[i];
        const bool doubted = cell.confidence < vision::SURE || cell.marks_confidence < vision::SURE;
        whole += drawn.marks[i] && cell.marks == drawn.marks[i] && !doubted;
        if (cell.marks != drawn.marks[i] && !doubted)
            untold << QStringLiteral("r%1c%2 sure of marks %3 for %4")
                          .arg(i / 9 + 1)
                          .arg(i % 9 + 1)
                          .arg(cell.marks)
                          .arg(drawn.marks[i]);
    }
    QVERIFY2(untold.isEmpty(), qPrintable(drawn.look + ": " + untold.join("; ")));
    QVERIFY2(with_marks >= least_with_marks, qPrintable(drawn.look));
    QVERIFY2(whole >= read_whole * with_marks,
             qPrintable(QStringLiteral("%1: %2 of %3 cells of marks read whole").arg(drawn.look).arg(whole).arg(with_marks)));
}

void TestScreenLooks::faint_marks_are_read_or_left_in_doubt_data()
{
    // Light blue marks a few shades off their box in grey (as an app with
    // boxes in two shades draws them): too faint for a mark's core.
    QTest::addColumn<quint32>("seed");
    QTest::newRow("on a dark box, the boxes apart") << quint32(1);
    QTest::newRow("on a light box, as JPEG") << quint32(54);
    QTest::newRow("on a light box, boxes side by side") << quint32(18);
    // Read as empty and sure before, the cells' faint ink never looked at
    // in their own shade: on boxes apart within a frame, as JPEG or with a
    // lossy grain; on a flat light box; on a dark box with a grain.
    QTest::newRow("on a light box in a frame, as JPEG") << quint32(102);
    QTest::newRow("on a light box in a frame, a lossy grain") << quint32(103);
    QTest::newRow("on a dark box in a frame, as JPEG") << quint32(106);
    QTest::newRow("on a light box in a frame, flat") << quint32(109);
    QTest::newRow("on a dark box, boxes side by side, a lossy grain") << quint32(129);
}

void TestScreenLooks::faint_marks_are_read_or_left_in_doubt()
{
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    check_marks_read_or_named(screen_looks::draw(screen_looks::Family::ShadedBoxes, random,
                                                 {"DejaVu Sans", "DejaVu Serif", "Liberation Sans", "Liberation Serif"},
                                                 true),
                              3, 0);
}

void TestScreenLooks::a_themes_few_marks_are_read_or_left_in_doubt_data()
{
    // A phone game's few small red marks, in a picture of a photo's grain
    // (a JPEG of textured cells): too few to read as a photo's, they were
    // left out and their cells read as empty and sure.
    QTest::addColumn<int>("family");
    QTest::addColumn<quint32>("seed");
    using screen_looks::Family;
    QTest::newRow("a bamboo frame, as JPEG") << int(Family::Bamboo) << quint32(7);
    QTest::newRow("a bamboo frame, large cells, as JPEG") << int(Family::Bamboo) << quint32(8);
    QTest::newRow("a wood theme, as JPEG") << int(Family::WoodGame) << quint32(3);
    QTest::newRow("a wood theme, as JPEG, another") << int(Family::WoodGame) << quint32(12);
}

void TestScreenLooks::a_themes_few_marks_are_read_or_left_in_doubt()
{
    QFETCH(int, family);
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    check_marks_read_or_named(screen_looks::draw(screen_looks::Family(family), random,
                                                 {"DejaVu Sans", "DejaVu Serif", "Liberation Sans", "Liberation Serif"}),
                              1, 0);
}

void TestScreenLooks::marks_in_an_apps_look_are_read_or_named_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<quint32>("seed");
    // The share of the cells of marks read whole and sure at the least.
    QTest::addColumn<double>("read_whole");
    const auto row = [](const char *name, screen_looks::Family family, quint32 seed, double read_whole) {
        QTest::newRow(name) << int(family) << seed << read_whole;
    };
    using screen_looks::Family;
    // Read as empty and sure before: a screen's grid in a JPEG found from
    // its outline, its marks found but not read (a photo's way); faint
    // marks broken apart on boxes in two shades, in a JPEG or a lossy
    // grain, or flat.
    row("rounded tiles as JPEG, the marks named", Family::RoundedTiles, 20, 0);
    row("rounded tiles as JPEG, most marks read", Family::RoundedTiles, 36, 0.75);
    row("faint marks on dark boxes, a lossy grain", Family::ShadedBoxes, 16, 0);
    row("faint marks on light boxes in a frame, a lossy grain", Family::ShadedBoxes, 6, 0);
    row("faint marks on light boxes in a frame, flat", Family::ShadedBoxes, 66, 0);
    row("textured cells as JPEG", Family::Textured, 44, 0);
    row("one digit glowing on a white tile, as JPEG", Family::Glowing, 24, 0);
    row("a keypad below", Family::KeypadBelow, 1, 0.75);
    row("bold digits in a heavy JPEG", Family::HeavyJpeg, 10, 0.75);
}

// An app's look with candidate marks in its empty cells: its numbers read
// exactly, and each cell whose marks are not read right is named.
void TestScreenLooks::marks_in_an_apps_look_are_read_or_named()
{
    QFETCH(int, family);
    QFETCH(quint32, seed);
    QFETCH(double, read_whole);
    QRandomGenerator random(seed);
    check_marks_read_or_named(screen_looks::draw(screen_looks::Family(family), random,
                                                 {"DejaVu Sans", "DejaVu Serif", "Liberation Sans", "Liberation Serif"},
                                                 true),
                              3, read_whole);
}

QTEST_MAIN(TestScreenLooks)
#include "test_screen_looks.moc"
