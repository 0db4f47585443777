// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on the offscreen platform: its parts, the number bar's
// colours, the dialogs, the board's mouse handling and the error boundary.
#include "app_fixture.h"
#include "deferred_icon_style.h"
#include "error_boundary.h"
#include "first_paint.h"
#include "modal_answerer.h"
#include "sheet_text.h"

#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QToolButton>

#include <cstdio>
#include <unistd.h>

using quendle::SudokuApp;

namespace {

// How a button with this caption, font and size looks in the style's own
// colours, with nothing set on it.
QImage plain_look(const QPushButton *button)
{
    // The reference has no parent, so it inherits no style sheet or font from the window, and it
    // must be given the button's font and fixed size before it is drawn. Comparing with a fresh
    // button instead of listed colours lets "plain" hold under whichever style the tests run in.
    QPushButton reference(button->text());
    reference.setFont(button->font());
    reference.setFixedSize(button->size());
    return look_of(&reference);
}

// An exact match, so one pixel fully covered by a glyph is enough, while blended edge pixels do
// not count.
bool has_colour(const QImage &image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour)
                return true;
    return false;
}

// Everything written to standard error while `what` runs.
template<typename F>
QByteArray stderr_of(F &&what)
{
    // Flushed first, so that text already buffered goes to the real standard error and not into
    // the capture.
    std::fflush(stderr);
    QTemporaryFile file;
    // Here `what` is not run at all. The callers look for a particular message in the result, so
    // this text makes them fail and shows why.
    if (!file.open())
        return "cannot capture";
    // The descriptor is swapped, not the stream, so output that bypasses stdio is caught as well.
    // `saved` keeps the real standard error open meanwhile.
    const int saved = dup(2);
    dup2(file.handle(), 2);
    what();
    // Flushed again while descriptor 2 still leads to the file; after the next line, anything left
    // in the buffer would go to the terminal and be missing from the result.
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    // Descriptor 2 was a duplicate of the file's own and shares its offset, which now stands at
    // the end of what was written. Without going back, readAll() would find nothing.
    file.seek(0);
    return file.readAll();
}

// A style that counts how often it is asked for the extension arrows.
class CountingStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    mutable int arrows = 0;

    QIcon standardIcon(StandardPixmap which, const QStyleOption *option, const QWidget *widget) const override
    {
        arrows += which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton;
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

// The application's style for one test, the style it had back after it.
struct AppStyle {
    const QString name = QApplication::style()->name();
    explicit AppStyle(QStyle *style) { QApplication::setStyle(style); }
    ~AppStyle() { QApplication::setStyle(QStyleFactory::create(name)); }
};

// Fails on QEvent::User only, which Qt itself does not send, so the object otherwise behaves as a
// plain QObject. It declares no signals or slots and so needs no Q_OBJECT.
class Thrower : public QObject {
public:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            throw std::runtime_error("thrown in an event handler");
        return QObject::event(e);
    }
};

}  // namespace

class TestWindow : public QObject {
    Q_OBJECT
private slots:
    void window_parts();
    void layout_margins();
    void buttons_are_sized_from_their_font();
    void board_shows_only_the_grid_at_start();
    void digits_sit_where_centred_text_does_data();
    void digits_sit_where_centred_text_does();
    void number_buttons_data();
    void number_buttons();
    void clear_answered_no_changes_nothing();
    void clear_answered_yes_resets_everything();
    void help_box();
    void presses_data();
    void presses();
    void other_buttons_do_nothing();
    void an_error_stops_one_command_only();
    void the_work_after_the_first_paint_runs_once_data();
    void the_work_after_the_first_paint_runs_once();
    void the_menu_bar_is_built_without_its_arrow_data();
    void the_menu_bar_is_built_without_its_arrow();
};

void TestWindow::window_parts()
{
    AppFixture f;
    QCOMPARE(f.root.windowTitle(), QString("Quendle"));
    const auto top = f.root.menuBar()->actions();
    QCOMPARE(top.size(), 2);
    QCOMPARE(top[0]->text(), QString("ファイル"));
    QVERIFY(top[0]->menu());
    QVERIFY(!top[0]->menu()->isTearOffEnabled());
    QCOMPARE(top[1]->text(), QString("遊び方"));
    QVERIFY(!top[1]->menu());  // a command on the bar itself
    QCOMPARE(f.app.clear_button->text(), QString("クリア"));
    // The cast is there because QCOMPARE wants both sides of one type, and the container's size is
    // unsigned.
    QCOMPARE(int(f.app.num_buttons.size()), 9);
    for (const auto &[n, button] : f.app.num_buttons) {
        QCOMPARE(button->text(), QString::number(n));
        QCOMPARE(button->font().pointSize(), 14);
    }
    QCOMPARE(f.app.clear_button->font().pointSize(), 12);
    // 9 cells of 72 pixels, each split into 3 by 3 slots of 24; the click positions in the other
    // tests rest on these sizes.
    QCOMPARE(f.app.canvas->size(), QSize(648, 648));
}

void TestWindow::layout_margins()
{
    AppFixture f;
    QWidget *central = f.root.centralWidget();
    const QRect board(f.app.canvas->mapTo(central, QPoint(0, 0)), f.app.canvas->size());
    // The bar has its extent measured as the union of its buttons. Their geometry is relative to
    // the parent they share, so the rectangle has to be moved into the central widget's
    // coordinates before it is compared with the board.
    QRect bar = f.app.clear_button->geometry();
    for (const auto &[n, button] : f.app.num_buttons)
        bar = bar.united(button->geometry());
    bar.moveTopLeft(f.app.clear_button->parentWidget()->mapTo(central, bar.topLeft()));

    QCOMPARE(board.left(), 30);
    // QRect::right() and bottom() are the last pixel inside the rectangle, not the first one past
    // it, hence the "- 1" in these distances.
    QCOMPARE(central->width() - board.right() - 1, 30);
    QCOMPARE(central->height() - board.bottom() - 1, 30);
    QCOMPARE(bar.top(), 15);
    // 15 pixels of the bar's own margin below the buttons, then the 30 around the board.
    QCOMPARE(board.top() - bar.bottom() - 1, 15 + 30);
    // The bar is centred: 15 pixels left of "クリア", 3 right of "9".
    QVERIFY(qAbs((bar.left() - 15) + (bar.right() + 3) - (central->width() - 1)) <= 1);
    // Neighbouring margins add up: 15 to the right of "クリア" and 3 to the left of "1". Between two
    // number buttons it is 3 and 3.
    QCOMPARE(f.app.num_buttons[1]->geometry().left() - f.app.clear_button->geometry().right() - 1,
             15 + 3);
    QCOMPARE(f.app.num_buttons[2]->geometry().left() - f.app.num_buttons[1]->geometry().right() - 1,
             3 + 3);
}

void TestWindow::buttons_are_sized_from_their_font()
{
    AppFixture f;
    // Not the style's 80-pixel minimum: about 3 (or 6) average characters.
    const auto check = [](QPushButton *button, int chars) {
        // The bounds follow from the font's metrics, not from fixed pixels, as the font found
        // differs between machines. The 24 extra pixels leave room for the style's frame and
        // padding.
        const int average = QFontMetrics(button->font()).averageCharWidth();
        // QVERIFY2 returns from the lambda only, so after a failure the remaining buttons are
        // still checked.
        QVERIFY2(button->width() >= average * chars && button->width() <= average * chars + 24,
                 qPrintable(QString("%1 is %2 wide").arg(button->text()).arg(button->width())));
    };
    check(f.app.clear_button, 6);
    for (const auto &[n, button] : f.app.num_buttons)
        check(button, 3);
    QVERIFY(f.app.num_buttons[1]->width() < 60);
}

void TestWindow::board_shows_only_the_grid_at_start()
{
    AppFixture f;
    const QImage board = look_of(f.app.canvas);
    QCOMPARE(board.size(), QSize(648, 648));
    // Inside a cell: white. On a thin line: black. Across a thick line: 5 black rows.
    QCOMPARE(board.pixel(36, 36), qRgb(255, 255, 255));
    QCOMPARE(board.pixel(36, 72), qRgb(0, 0, 0));
    QCOMPARE(board.pixel(72, 36), qRgb(0, 0, 0));
    // Down x = 100, between the vertical lines at 72 and 144, rows 200 to 239 cross just the box
    // border at 3 * 72 = 216. The thin count below crosses just the line at 2 * 72 = 144.
    int thick = 0;
    for (int y = 200; y < 240; ++y)
        thick += board.pixel(100, y) == qRgb(0, 0, 0);
    QCOMPARE(thick, 5);
    int thin = 0;
    for (int y = 120; y < 170; ++y)
        thin += board.pixel(100, y) == qRgb(0, 0, 0);
    QCOMPARE(thin, 1);
    // Samples in steps of 7 for speed. 7 and 72 share no factor, so the 92 samples along each axis
    // reach every offset within a cell. Any grey or coloured pixel found means a blended line or
    // something drawn besides the grid.
    for (int y = 3; y < 645; y += 7)
        for (int x = 3; x < 645; x += 7)
            QVERIFY(board.pixel(x, y) == qRgb(255, 255, 255) || board.pixel(x, y) == qRgb(0, 0, 0));
}

void TestWindow::digits_sit_where_centred_text_does_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("ratio");  // device pixels per board pixel
    // Ratio 2 stands for a scaled screen, where rounding to half a board pixel can show up as a
    // shift of one device pixel.
    for (int ratio : {1, 2}) {
        QTest::addRow("marks, ratio %d", ratio) << quendle::FONT_CAND.points << ratio;
        QTest::addRow("numbers, ratio %d", ratio) << quendle::FONT_MAIN.points << ratio;
    }
}

void TestWindow::digits_sit_where_centred_text_does()
{
    // The board keeps its digits laid out; each must land exactly where Qt
    // puts text centred in a box around the point, at any pixel ratio.
    QFETCH(int, points);
    QFETCH(int, ratio);
    // The row carries only the point size, so the face is found back from it. This works as long
    // as marks and numbers differ in size.
    const quendle::FontSpec face = points == quendle::FONT_CAND.points ? quendle::FONT_CAND : quendle::FONT_MAIN;
    quendle::Picture picture;
    QImage expected(648 * ratio, 648 * ratio, QImage::Format_RGB32);
    // Set before the painter starts, so that both ratios are painted in the same 648 by 648
    // coordinates and the glyphs grow with the ratio.
    expected.setDevicePixelRatio(ratio);
    expected.fill(Qt::white);
    QPainter painter(&expected);
    QFont font(QString::fromUtf8(face.family.data(), face.family.size()));
    font.setPointSize(face.points);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (int n = 1; n <= 9; ++n) {
        // Odd and even centres, in cells of their own.
        const QPoint at(72 * n - 36 + n % 2, 36 + 72 * (n % 3) + n % 2);
        // For n = 1 the centre is (37, 109), both odd; for n = 2 it is (108, 180), both even. The
        // box drawn into below is 144 wide and starts 72 before the centre, so its middle is that
        // same point.
        picture.push_back(quendle::TextItem{at.x(), at.y(), quendle::DIGITS[n], face, "black"});
        painter.drawText(QRect(at.x() - 72, at.y() - 72, 144, 144), Qt::AlignCenter, QString::number(n));
    }
    painter.end();

    quendle::BoardView view;
    view.show_picture(picture);
    QImage seen(648 * ratio, 648 * ratio, QImage::Format_RGB32);
    seen.setDevicePixelRatio(ratio);
    view.render(&seen);
    // Pixel for pixel, with no tolerance: a digit one device pixel off fails.
    QVERIFY(seen == expected);
}

void TestWindow::number_buttons_data()
{
    // Steps: "focus N", "put N K" (N in K cells of column N-1), "erase N" (one of them).
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("looks");  // buttons 1..9: p plain, y yellow, r red

    // No steps at all, which is why the test skips empty parts when it splits the string.
    QTest::newRow("right after start") << "" << "ppppppppp";
    QTest::newRow("focus") << "focus 4" << "pppyppppp";
    QTest::newRow("focus pressed twice") << "focus 4;focus 4" << "ppppppppp";
    QTest::newRow("focus moved") << "focus 4;focus 6" << "pppppyppp";
    QTest::newRow("eight copies") << "put 2 8" << "ppppppppp";
    // Red starts at nine copies and, as the next row shows, wins over the yellow of the focus.
    // Once a copy is erased, the focused button is yellow again.
    QTest::newRow("nine copies") << "put 2 9" << "prppppppp";
    QTest::newRow("nine copies of the focus") << "focus 2;put 2 9" << "prppppppp";
    // The tenth 3 goes to row 9 % 9 = 0 of column 2 + 9 / 9 = 3, beside the full column. It
    // repeats 3 in that row, which the board accepts, and the button stays red.
    QTest::newRow("more than nine") << "put 2 9;put 3 9;put 3 1" << "prrpppppp";
    QTest::newRow("one erased, focus") << "focus 7;put 7 9;erase 7" << "ppppppypp";
    QTest::newRow("one erased") << "put 7 9;focus 1;erase 7" << "ypppppppp";
}

void TestWindow::number_buttons()
{
    QFETCH(QString, steps);
    QFETCH(QString, looks);

    AppFixture f;

    // Copy i of N goes to row i mod 9 of column N-1, then of the next column.
    std::map<int, int> placed;
    // Counted apart from `placed`, which also decides where the next copy goes and so must not
    // shrink.
    std::map<int, int> erased;
    for (const QString &step : steps.split(';', Qt::SkipEmptyParts)) {
        const QStringList w = step.split(' ');
        const int n = w[1].toInt();
        if (w[0] == "focus") {
            f.app.num_buttons[n]->click();
        } else if (w[0] == "put") {
            for (int k = 0; k < w[2].toInt(); ++k, ++placed[n])
                f.double_click(AppFixture::slot(placed[n] % 9, (n - 1 + placed[n] / 9) % 9, n));
        } else if (w[0] == "erase") {
            // A click on a filled cell removes its number whichever slot it hits, so slot 5 serves
            // for every N. Erase each N at most once per row: a second click would find the cell
            // empty and set a mark.
            f.click(AppFixture::slot(0, n - 1, 5));
            ++erased[n];
        }
    }
    for (const auto &[n, count] : placed)
        QCOMPARE(f.app.sheet().count(n), count - erased[n]);

    for (int n = 1; n <= 9; ++n) {
        QPushButton *button = f.app.num_buttons[n];
        const QImage image = look_of(button);
        // Near the left edge at half height, clear of the centred caption, so this is the button's
        // face and not its text.
        const QRgb face = image.pixel(4, image.height() / 2);
        const char *which = qPrintable(QString("button %1").arg(n));
        switch (looks[n - 1].toLatin1()) {
        case 'p':
            // Both conditions matter: the image shows that no colour is left, the empty style
            // sheet that nothing is still set which happens to look plain.
            QVERIFY2(button->styleSheet().isEmpty() && image == plain_look(button), which);
            break;
        case 'y':
            QVERIFY2(face == qRgb(255, 255, 0), which);
            QVERIFY2(has_colour(image, qRgb(0, 0, 0)), which);
            break;
        case 'r':
            QVERIFY2(face == qRgb(255, 0, 0), which);
            QVERIFY2(has_colour(image, qRgb(255, 255, 255)), which);
            break;
        }
    }
    // The clear button must stay plain whatever the number buttons do.
    QVERIFY(look_of(f.app.clear_button) == plain_look(f.app.clear_button));
}

void TestWindow::clear_answered_no_changes_nothing()
{
    AppFixture f;
    f.app.select_focus_number(3);
    f.double_click(AppFixture::slot(0, 0, 3));
    f.click(AppFixture::slot(1, 1, 7));
    const QImage before = look_of(&f.root);

    // Made before the click, because the click does not return until the modal box has been
    // answered.
    ModalAnswerer answerer({ModalAnswerer::press(QMessageBox::No)});
    f.app.clear_button->click();
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen()[0].title, QString("確認"));
    QCOMPARE(answerer.seen()[0].text, QString("クリアしますか？"));
    QCOMPARE(sheet_text(f.app.sheet()), QString("(0,0)=3 (1,1){7}"));
    QCOMPARE(f.app.sheet().focus_num, std::optional<int>(3));
    // The whole window is compared, so the number buttons' colours count as well as the board.
    QVERIFY(look_of(&f.root) == before);
}

void TestWindow::clear_answered_yes_resets_everything()
{
    AppFixture f;
    const QImage empty_board = look_of(f.app.canvas);
    // Nine 9s down the diagonal turn button 9 red, and the focus set below turns 2 yellow. The
    // reset thus has numbers, a mark and both button colours to undo.
    for (int r = 0; r < 9; ++r)
        f.double_click(AppFixture::slot(r, r, 9));
    f.click(AppFixture::slot(0, 8, 1));
    f.app.select_focus_number(2);

    ModalAnswerer answerer({ModalAnswerer::press(QMessageBox::Yes)});
    f.app.clear_button->click();
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(sheet_text(f.app.sheet()), QString());
    QVERIFY(!f.app.sheet().focus_num);
    for (const auto &[n, button] : f.app.num_buttons)
        QVERIFY2(look_of(button) == plain_look(button), qPrintable(button->text()));
    QVERIFY(look_of(f.app.canvas) == empty_board);
}

void TestWindow::help_box()
{
    AppFixture f;
    f.app.select_focus_number(5);
    f.click(AppFixture::slot(4, 4, 2));
    ModalAnswerer answerer({ModalAnswerer::press(QMessageBox::Ok)});
    // The second entry is a command on the bar with no menu to open, so triggering its action is
    // the same as choosing it.
    f.root.menuBar()->actions()[1]->trigger();
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen()[0].title, QString("操作方法"));
    QCOMPARE(answerer.seen()[0].text, QString("・クリック：候補ON/OFF、確定数字の削除\n"
                                              "・ダブルクリック：数字を確定\n"
                                              "・上の数字ボタン：置けないマスを表示"));
    // Reading the help leaves the marks and the focus as they were.
    QCOMPARE(sheet_text(f.app.sheet()), QString("(4,4){2}"));
    QCOMPARE(f.app.sheet().focus_num, std::optional<int>(5));
}

void TestWindow::presses_data()
{
    // Steps: "c x y" a click, "d x y" a double click.
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("repaints");

    // 240 / 72 is column 3 and 168 / 72 is row 2. Both points lie 24 pixels into the cell, which
    // is the middle third each way, so slot 5.
    QTest::newRow("click sets a mark") << "" << "c 240 168" << "(2,3){5}" << 1;
    QTest::newRow("click twice removes it") << "" << "c 240 168;c 240 168" << "" << 2;
    // Two repaints, as the first press already acts as a click and sets the mark, and the double
    // click then writes the number.
    QTest::newRow("double click on an empty slot") << "" << "d 240 168" << "(2,3)=5" << 2;
    QTest::newRow("double click on a set mark") << "(2,3){5}" << "d 240 168" << "(2,3)=5" << 2;
    QTest::newRow("double click clears the other marks")
        << "(2,3){1,9}" << "d 240 168" << "(2,3)=5" << 2;
    QTest::newRow("double click keeps the peers' marks")
        << "(0,3){5} (1,4){5} (2,0){5}" << "d 240 168" << "(2,3)=5 (0,3){5} (1,4){5} (2,0){5}" << 2;
    // (280, 210) is 64 and 66 pixels into the cell, the last third each way, so slot 9. The first
    // press removes the 5 and the double click writes the 9.
    QTest::newRow("double click on a filled cell") << "(2,3)=5" << "d 280 210" << "(2,3)=9" << 2;
    QTest::newRow("double click on a filled cell, same slot")
        << "(2,3)=5" << "d 240 168" << "(2,3)=5" << 2;
    QTest::newRow("double click on a number with marks under it")
        << "(2,3)=5 (2,3){1,9}" << "d 240 168" << "(2,3)=5" << 2;
    QTest::newRow("click erases, marks show again")
        << "(2,3)=5 (2,3){1,9}" << "c 217 145" << "(2,3){1,9}" << 1;
    // Both sides of the edge: 647 is the last pixel on the board. In C++ -1 / 72 is 0, so a
    // negative position has to be refused before it is divided, or it would count as the first
    // column or row.
    QTest::newRow("outside: -1 and 648")
        << "" << "c -1 100;d -1 100;c 100 -1;d 100 -1;c 648 100;d 100 648" << "" << 0;
    // Column or row 0 is filled here, so a press wrongly taken as inside would erase the 5 and
    // show in the result.
    QTest::newRow("outside, next to a filled cell")
        << "(0,0)=5" << "c -1 10;d -1 10;c 10 -1;d 10 -1" << "(0,0)=5" << 0;
    // The new 5 stands in the same column and box as the old one; the program does not enforce the
    // rules of the puzzle.
    QTest::newRow("clash accepted") << "(2,3)=5" << "d 240 24" << "(0,3)=5 (2,3)=5" << 2;
}

void TestWindow::presses()
{
    QFETCH(QString, start);
    QFETCH(QString, steps);
    QFETCH(QString, result);
    QFETCH(int, repaints);

    AppFixture f;
    f.start_with(start);
    // Made after the start position is set, so that only the repaints caused by the steps are
    // counted.
    QSignalSpy redrawn(&f.app, &SudokuApp::redrawn);
    // Empty parts are not skipped, so each row needs at least one step: an empty one would have no
    // w[1].
    for (const QString &step : steps.split(';')) {
        const QStringList w = step.split(' ');
        const QPoint at(w[1].toInt(), w[2].toInt());
        w[0] == "c" ? f.click(at) : f.double_click(at);
    }
    QCOMPARE(sheet_text(f.app.sheet()), result);
    QCOMPARE(int(redrawn.size()), repaints);
}

void TestWindow::other_buttons_do_nothing()
{
    AppFixture f;
    QSignalSpy redrawn(&f.app, &SudokuApp::redrawn);
    f.double_click(AppFixture::slot(0, 0, 5), Qt::RightButton);
    f.double_click(AppFixture::slot(0, 0, 5), Qt::MiddleButton);
    QTest::keyClick(f.app.canvas, Qt::Key_5);
    QTest::mouseMove(f.app.canvas, AppFixture::slot(1, 1, 1));
    QCOMPARE(sheet_text(f.app.sheet()), QString());
    // Not even a repaint, which an unchanged sheet alone would not reveal.
    QCOMPARE(redrawn.size(), 0);
}

void TestWindow::the_work_after_the_first_paint_runs_once_data()
{
    // When the work is asked for: "before" the window is shown, "shown"
    // once it is shown, "exposed" once it is painted; "again" when it is
    // hidden and shown again before the wait's bound is past.
    QTest::addColumn<QString>("when");
    QTest::newRow("asked for before the window is shown") << "before";
    QTest::newRow("asked for once it is shown") << "shown";
    QTest::newRow("asked for once it is painted") << "exposed";
    QTest::newRow("shown again") << "again";
}

// A file named on the command line waits for the window's first picture,
// and is opened once: neither again at the wait's bound, nor at the next
// expose.
void TestWindow::the_work_after_the_first_paint_runs_once()
{
    QFETCH(QString, when);
    struct Painted : QObject {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } painted;
    QWidget window;
    window.resize(200, 200);
    window.installEventFilter(&painted);
    int runs = 0, paints_then = -1;
    const auto work = [&] {
        ++runs;
        paints_then = painted.paints;
    };
    if (when == "before") {
        window.winId();  // its window made, not yet shown
        quendle::after_first_paint(&window, work);
    }
    window.show();
    if (when == "shown" || when == "again")
        quendle::after_first_paint(&window, work);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (when == "exposed")
        quendle::after_first_paint(&window, work);
    QTRY_COMPARE(runs, 1);
    QVERIFY2(paints_then > 0, "ran before the window was painted");
    if (when == "again") {
        window.hide();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    // Past the bound of the wait for a window that is never exposed.
    bool past = false;
    QTimer::singleShot(3000, &window, [&] { past = true; });
    QTRY_VERIFY_WITH_TIMEOUT(past, 10000);
    QCOMPARE(runs, 1);
}

void TestWindow::an_error_stops_one_command_only()
{
    // A handler that fails is reported and the next event is handled as usual.
    AppFixture f;
    // Slots run in the order they were connected. The program's own was connected when the fixture
    // was built, so it has changed the sheet by the time this one throws.
    QObject::connect(f.app.canvas, &quendle::BoardView::pressed, &f.app,
                     [] { throw std::runtime_error("the board handler failed"); });
    const QByteArray report = stderr_of([&] { f.click(AppFixture::slot(0, 0, 1)); });
    QVERIFY2(report.contains("the board handler failed"), report.constData());
    QCOMPARE(sheet_text(f.app.sheet()), QString("(0,0){1}"));  // what ran before the error stays
    f.double_click(AppFixture::slot(8, 8, 9));  // fails again in the extra handler, after the toggle
    // sheet_text lists the numbers before the marks, so (8,8) comes ahead of (0,0).
    QCOMPARE(sheet_text(f.app.sheet()), QString("(8,8)=9 (0,0){1}"));

    // The last net: any event handler, also through the event loop.
    Thrower thrower;
    QEvent event(QEvent::User);
    // sendEvent delivers at once and leaves the event with the caller, so it can live on the
    // stack. The false result says the event was not handled, and getting one at all shows that
    // the exception did not reach the caller.
    const QByteArray direct = stderr_of([&] { QVERIFY(!QCoreApplication::sendEvent(&thrower, &event)); });
    QVERIFY2(direct.contains("thrown in an event handler"), direct.constData());
    const QByteArray queued = stderr_of([&] {
        // A posted event belongs to Qt's queue, which deletes it, so it must come from new. It is
        // delivered inside processEvents(), which therefore has to run within the capture.
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
    });
    QVERIFY2(queued.contains("thrown in an event handler"), queued.constData());

    // And guarded() itself, around every command.
    const QByteArray command = stderr_of([] {
        quendle::guarded("a command", [] { throw std::logic_error("it broke"); });
    });
    // The whole output, not just a part: program name, the command's label, the exception's text
    // and one line end.
    QCOMPARE(command, QByteArray("quendle: a command: it broke\n"));
}

void TestWindow::the_menu_bar_is_built_without_its_arrow_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("left to right") << Qt::LeftToRight;
    QTest::newRow("right to left") << Qt::RightToLeft;
}

// The menu bar asks its style for the extension's arrow as it is built,
// and the style reads it from a PNG after a look through every image and
// icon plugin on the system: some milliseconds before the window can be
// shown. Built under the program's style, the bar leaves the arrow unread
// until the extension is shown, and then it is the arrow as before: the
// same icon at every size, mode and pixel ratio, drawn the same.
void TestWindow::the_menu_bar_is_built_without_its_arrow()
{
    QFETCH(Qt::LayoutDirection, direction);
    const Qt::LayoutDirection was = QGuiApplication::layoutDirection();
    QGuiApplication::setLayoutDirection(direction);
    const auto restore = qScopeGuard([&] { QGuiApplication::setLayoutDirection(was); });
    const QString name = QApplication::style()->name();
    // A window too narrow for its menus, under the application's style.
    struct Shown {
        QMainWindow window;
        QToolButton *extension = nullptr;
        Shown()
        {
            for (int i = 1; i <= 12; ++i)
                window.menuBar()->addMenu(QStringLiteral("メニュー%1").arg(i));
            window.resize(240, 120);
        }
        bool show()
        {
            window.show();
            extension = window.menuBar()->findChild<QToolButton *>(QStringLiteral("qt_menubar_ext_button"));
            return QTest::qWaitForWindowExposed(&window) && extension && extension->isVisible();
        }
    };
    QImage deferred_look, plain_look;
    QIcon deferred_arrow, plain_arrow;
    {
        auto *counting = new CountingStyle(QStyleFactory::create(name));
        AppStyle style(new quendle::DeferredIconStyle(counting));
        Shown shown;
        QCOMPARE(counting->arrows, 0);
        QVERIFY(shown.show());
        QCOMPARE(counting->arrows, 1);
        deferred_look = look_of(shown.extension);
        deferred_arrow = shown.extension->icon();
    }
    {
        Shown shown;
        QVERIFY(shown.show());
        plain_look = look_of(shown.extension);
        plain_arrow = shown.extension->icon();
    }
    QVERIFY(!plain_arrow.isNull());
    QCOMPARE(deferred_look, plain_look);
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
        QCOMPARE(deferred_arrow.availableSizes(mode), plain_arrow.availableSizes(mode));
        for (const int side : {5, 8, 10, 16, 20, 32, 64}) {
            const QSize size(side, side);
            QCOMPARE(deferred_arrow.actualSize(size, mode), plain_arrow.actualSize(size, mode));
            for (const qreal ratio : {1.0, 1.5, 2.0})
                QCOMPARE(deferred_arrow.pixmap(size, ratio, mode).toImage(), plain_arrow.pixmap(size, ratio, mode).toImage());
        }
    }
}

int main(int argc, char *argv[])
{
    // It has to exist before any widget is made, and it must be this class and not a plain
    // QApplication: the error test relies on exceptions from event handlers being reported and not
    // ending the run.
    quendle::GuardedApplication app(argc, argv);
    TestWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_window.moc"
