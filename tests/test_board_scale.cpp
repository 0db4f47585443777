// SPDX-License-Identifier: GPL-3.0-or-later
// The board at every size, on the offscreen platform: at its natural size
// exactly as it was drawn before it could scale (device pixel ratios 1 and
// 2), a press landing in the slot under the pointer and its mark drawn
// there at every size, crisp lines, and the smallest window.
#include "app_fixture.h"
#include "board/board_scale.h"
#include "error_boundary.h"
#include "look_alike.h"
#include "screen_fit.h"

#include <QLayout>

using namespace quendle;

namespace {

// Numbers, marks, a cell with one mark, shading for the focus number.
Sheet rich_sheet()
{
    Sheet sheet = sheet_from_text("(0,0)=5 (2,3)=1 (4,4)=7 (8,8)=9 (0,1){1,2,3,4,5,6,7,8,9} (3,5){4} (6,6){1,9}");
    sheet.focus_num = 5;
    return sheet;
}

QImage board_at_ratio(const Sheet &sheet, qreal ratio)
{
    BoardView view;
    view.show_picture(redraw(sheet));
    QImage image(view.size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    view.render(&image);
    return image;
}

// The window with the board at cells of `cell` pixels.
void size_board(AppFixture &f, int cell)
{
    f.root.resize(window_size_for_cell(&f.root, cell));
    QApplication::sendPostedEvents();
}

}  // namespace

class TestBoardScale : public QObject {
    Q_OBJECT
private slots:
    void natural_size_as_before_data();
    void natural_size_as_before();
    void marks_land_where_pressed_data();
    void marks_land_where_pressed();
    void lines_stay_crisp_data();
    void lines_stay_crisp();
    void the_window_keeps_a_smallest_size();
};

void TestBoardScale::natural_size_as_before_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("ratio 1") << 1.0;
    QTest::newRow("ratio 2") << 2.0;
}

// Against pictures drawn by the program before the board could scale. To
// take them again from another build of this test:
// QUENDLE_WINDOW_PICTURES=tests/window build/tests/test_board_scale natural_size_as_before
void TestBoardScale::natural_size_as_before()
{
    QFETCH(qreal, ratio);
    const QImage seen = board_at_ratio(rich_sheet(), ratio);
    const QString name = QString("board-ratio-%1.png").arg(ratio);
    const QString taking = qEnvironmentVariable("QUENDLE_WINDOW_PICTURES");
    if (!taking.isEmpty()) {
        QVERIFY(seen.save(taking + "/" + name));
        return;
    }
    const QImage expected = QImage(QString(QUENDLE_SOURCE_DIR) + "/tests/window/" + name).convertToFormat(QImage::Format_RGB32);
    QVERIFY2(!expected.isNull(), qPrintable(name));
    QCOMPARE(seen.size(), expected.size());
    if (!look_alike(seen.convertToFormat(QImage::Format_RGB32), expected)) {
        seen.save(QDir::temp().filePath("seen-" + name));
        QFAIL(qPrintable("the board is not drawn as before: " + QDir::temp().filePath("seen-" + name)));
    }
}

void TestBoardScale::marks_land_where_pressed_data()
{
    QTest::addColumn<int>("cell");
    QTest::addColumn<QPoint>("at");  // a pixel of the board
    QTest::addColumn<QString>("mark");

    QTest::newRow("36, slot centre") << 36 << QPoint(4 * 36 + 18, 4 * 36 + 18) << "(4,4){5}";
    QTest::newRow("36, last pixel of the board") << 36 << QPoint(323, 323) << "(8,8){9}";
    QTest::newRow("48, slot edge") << 48 << QPoint(16, 15) << "(0,0){2}";
    QTest::newRow("69, slot edges") << 69 << QPoint(2 * 69 + 45, 69 + 46) << "(1,2){8}";
    QTest::newRow("72, slot centre") << 72 << QPoint(3 * 72 + 60, 2 * 72 + 12) << "(2,3){3}";
    QTest::newRow("108, cell edge") << 108 << QPoint(108, 107) << "(0,1){7}";
    QTest::newRow("144, slot centre") << 144 << QPoint(8 * 144 + 72, 7 * 144 + 120) << "(7,8){8}";
    QTest::newRow("144, last pixel of the board") << 144 << QPoint(1295, 1295) << "(8,8){9}";
}

void TestBoardScale::marks_land_where_pressed()
{
    QFETCH(int, cell);
    QFETCH(QPoint, at);
    QFETCH(QString, mark);

    AppFixture f;
    size_board(f, cell);
    QCOMPARE(f.app.canvas->scale().cell, cell);
    QCOMPARE(f.app.canvas->size(), QSize(cell * 9, cell * 9));
    const QImage before = look_of(f.app.canvas);
    f.click(at);
    QCOMPARE(sheet_text(f.app.sheet()), mark);

    // Every pixel the mark changed lies inside the slot that was pressed.
    const QImage after = look_of(f.app.canvas);
    const int slot = cell / 3;
    const QRect pressed_slot(at.x() / slot * slot, at.y() / slot * slot, slot, slot);
    int changed = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (after.pixel(x, y) != before.pixel(x, y)) {
                ++changed;
                QVERIFY2(pressed_slot.contains(x, y), qPrintable(QString("%1,%2 outside the slot").arg(x).arg(y)));
            }
    QVERIFY(changed > 5);

    // A double click writes that slot's number there.
    f.double_click(at);
    QCOMPARE(sheet_text(f.app.sheet()), QString(mark).replace(QRegularExpression("\\{(\\d)\\}"), "=\\1"));
}

void TestBoardScale::lines_stay_crisp_data()
{
    QTest::addColumn<int>("cell");
    QTest::addColumn<qreal>("ratio");
    for (int cell : {36, 48, 72, 108, 144})
        for (qreal ratio : {1.0, 2.0})
            QTest::addRow("%d at ratio %g", cell, ratio) << cell << ratio;
}

// Along a row of the empty board, every pixel is white or black: no line
// is smeared over two pixels in grey.
void TestBoardScale::lines_stay_crisp()
{
    QFETCH(int, cell);
    QFETCH(qreal, ratio);
    BoardView view;
    view.resize(cell * 9, cell * 9);
    view.show_picture(redraw(Sheet{}));
    QImage image(view.size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    view.render(&image);
    int black_runs = 0;
    const int y = int((cell / 2) * ratio);
    for (int x = 0; x < image.width(); ++x) {
        const QRgb p = image.pixel(x, y);
        QVERIFY2(p == qRgb(0, 0, 0) || p == qRgb(255, 255, 255), qPrintable(QString::number(x)));
        black_runs += p == qRgb(0, 0, 0) && (x == 0 || image.pixel(x - 1, y) != p);
    }
    QCOMPARE(black_runs, 10);
}

void TestBoardScale::the_window_keeps_a_smallest_size()
{
    AppFixture f;
    f.root.resize(100, 100);
    QApplication::sendPostedEvents();
    QCOMPARE(f.app.canvas->scale().cell, MIN_CELL_PIXELS);
    // Never narrower than the number bar, which keeps its size.
    const QWidget *bar = f.app.num_buttons.at(1)->parentWidget();
    QVERIFY(f.root.width() >= bar->width());
    QCOMPARE(bar->size(), bar->sizeHint());
    // Grown without limit.
    size_board(f, 240);
    QCOMPARE(f.app.canvas->scale().cell, 240);
}

int main(int argc, char *argv[])
{
    GuardedApplication app(argc, argv);
    TestBoardScale test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_board_scale.moc"
