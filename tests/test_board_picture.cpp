// SPDX-License-Identifier: GPL-3.0-or-later
// The picture of the board: exactly which items are painted, in which order.
#include "board/board_picture.h"
#include "sheet/sheet.h"
#include "sheet_text.h"

#include <QtTest>

using namespace quendle;

namespace {

std::vector<Line> lines_of(const Picture &picture)
{
    std::vector<Line> lines;
    for (const Item &item : picture)
        if (const auto *line = std::get_if<Line>(&item))
            lines.push_back(*line);
    return lines;
}

std::vector<TextItem> texts_of(const Picture &picture)
{
    std::vector<TextItem> texts;
    for (const Item &item : picture)
        if (const auto *text = std::get_if<TextItem>(&item))
            texts.push_back(*text);
    return texts;
}

std::vector<FilledRect> shadings_of(const Picture &picture)
{
    std::vector<FilledRect> rects;
    for (const Item &item : picture)
        if (const auto *rect = std::get_if<FilledRect>(&item))
            rects.push_back(*rect);
    return rects;
}

}  // namespace

class TestBoardPicture : public QObject {
    Q_OBJECT
private slots:
    void empty_sheet_is_the_twenty_grid_lines();
    void grid_lies_over_everything();
    void no_shading_without_blocked_cells();
    void shading_covers_exactly_the_blocked_cells();
    void shading_everywhere_when_the_focus_is_in_every_row();
    void number_hides_the_marks_underneath();
    void marks_data();
    void marks();
};

void TestBoardPicture::empty_sheet_is_the_twenty_grid_lines()
{
    const Picture picture = redraw(Sheet{});
    QCOMPARE(picture.size(), size_t(20));
    const auto lines = lines_of(picture);
    QCOMPARE(lines.size(), size_t(20));
    const int widths[] = {5, 1, 1, 5, 1, 1, 5, 1, 1, 5};
    for (int i = 0; i <= 9; ++i) {
        const int at = 72 * i;
        QCOMPARE(lines[2 * i], (Line{0, at, 648, at, widths[i], "black"}));  // horizontal
        QCOMPARE(lines[2 * i + 1], (Line{at, 0, at, 648, widths[i], "black"}));  // vertical
    }
}

void TestBoardPicture::grid_lies_over_everything()
{
    Sheet sheet = sheet_from_text("(0,0)=3");
    sheet.candidates[8][8] = {1, 9};
    sheet.focus_num = 3;
    const Picture picture = redraw(sheet);
    QCOMPARE(picture.size(), size_t(21 + 1 + 2 + 20));
    for (size_t i = 0; i < picture.size(); ++i)
        QCOMPARE(std::holds_alternative<Line>(picture[i]), i >= picture.size() - 20);
    // The cell's shading lies under its own number.
    QVERIFY(std::holds_alternative<FilledRect>(picture[0]));
    QVERIFY(std::holds_alternative<TextItem>(picture[1]));
}

void TestBoardPicture::no_shading_without_blocked_cells()
{
    Sheet sheet;
    sheet.focus_num = 6;
    sheet.candidates[4][4] = {6};
    QVERIFY(shadings_of(redraw(sheet)).empty());
}

void TestBoardPicture::shading_covers_exactly_the_blocked_cells()
{
    Sheet sheet = sheet_from_text("(0,8)=2 (4,4)=7");
    sheet.focus_num = 7;
    const auto rects = shadings_of(redraw(sheet));
    std::vector<FilledRect> expected;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            if (sheet.cannot_place(r, c, 7))
                expected.push_back({72 * c, 72 * r, 72 * c + 72, 72 * r + 72, "yellow"});
    QCOMPARE(expected.size(), size_t(22));  // the 7 with its 20 peers, and the 2
    QCOMPARE(rects, expected);

    sheet.focus_num.reset();
    QVERIFY(shadings_of(redraw(sheet)).empty());
}

void TestBoardPicture::shading_everywhere_when_the_focus_is_in_every_row()
{
    Sheet sheet;
    for (int r = 0; r < 9; ++r)
        sheet.board[r][(r * 3 + r / 3) % 9] = 1;
    sheet.focus_num = 1;
    QCOMPARE(shadings_of(redraw(sheet)).size(), size_t(81));
}

void TestBoardPicture::number_hides_the_marks_underneath()
{
    Sheet sheet = sheet_from_text("(2,3)=8");
    sheet.candidates[2][3] = {1, 2, 3};
    const auto texts = texts_of(redraw(sheet));
    QCOMPARE(texts.size(), size_t(1));
    QCOMPARE(texts[0], (TextItem{3 * 72 + 36, 2 * 72 + 36, "8", FONT_MAIN, "black"}));
    QCOMPARE(FONT_MAIN, (FontSpec{"Arial", 42}));
}

void TestBoardPicture::marks_data()
{
    QTest::addColumn<int>("mark");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::newRow("1") << 1 << 12 << 12;
    QTest::newRow("3") << 3 << 60 << 12;
    QTest::newRow("5") << 5 << 36 << 36;
    QTest::newRow("7") << 7 << 12 << 60;
    QTest::newRow("9") << 9 << 60 << 60;
}

void TestBoardPicture::marks()
{
    QFETCH(int, mark);
    QFETCH(int, dx);
    QFETCH(int, dy);
    for (const auto &[r, c] : {std::pair{0, 0}, std::pair{5, 7}}) {
        Sheet sheet;
        sheet.candidates[r][c] = {mark};
        const auto texts = texts_of(redraw(sheet));
        QCOMPARE(texts.size(), size_t(1));
        QCOMPARE(texts[0], (TextItem{72 * c + dx, 72 * r + dy, std::to_string(mark),
                                     FontSpec{"Arial", 12}, "black"}));
    }
}

QTEST_APPLESS_MAIN(TestBoardPicture)
#include "test_board_picture.moc"
