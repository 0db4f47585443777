// SPDX-License-Identifier: GPL-3.0-or-later
// The board printed and exported, on the offscreen platform: the PNG is
// the window's board pixel for pixel; the PDF and the SVG, rendered by
// other programs (poppler, librsvg), match it but for anti-aliasing, with
// their texts, fonts and titles; a printed page holds the board centred
// at the largest size that fits; the export dialog; and failures that
// leave the sheet and any existing file as they were.
#include "app_fixture.h"
#include "board_view/board_export.h"
#include "board/board_scale.h"
#include "modal_answerer.h"

#include <QComboBox>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

using namespace quendle;

namespace {

// The status stays -1 unless the program finished, so a tool that could not start or took too long
// never passes for exit status 0.
struct Run {
    int status = -1;
    QString output;
};

Run run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    // False both when the program did not start and when it is still running after 60 seconds;
    // either way the default Run goes back.
    if (!p.waitForFinished(60000))
        return {};
    // Errors are joined to the normal output, so a failing check that prints the output also shows
    // what the tool complained about.
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

// How far two pictures of the same size are apart: the mean difference of
// their grey levels, and how many pixels differ by more than a quarter.
struct Apart {
    double mean = 0;
    int far = 0;
};

Apart apart(const QImage &a, const QImage &b)
{
    Apart d;
    // Both are brought to one format first, so that how a file stores its pixels does not count as
    // a difference.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            // Colour is reduced to grey before comparing. Grey 255 against 190 differs by 65 and
            // counts as far; a difference of exactly 64 adds to the mean alone.
            const int diff = std::abs(qGray(x.pixel(col, row)) - qGray(y.pixel(col, row)));
            d.mean += diff;
            d.far += diff > 64;
        }
    // The sum becomes a mean over the pixels. On a board of 648 by 648, or 419904 pixels, one
    // pixel black instead of white adds only about 0.0006, which is why far pixels are counted
    // separately.
    d.mean /= double(x.width()) * x.height();
    return d;
}

// Rendered by other programs, a board may differ from the window's only
// in the anti-aliasing of its digits: a line half a pixel off, a digit
// misplaced or missing is well beyond this.
void expect_alike(const QImage &seen, const QImage &board, const QString &what)
{
    // Sizes come first because apart() walks the first picture's size and reads the same positions
    // in the second.
    QCOMPARE(seen.size(), board.size());
    const Apart d = apart(seen, board);
    // Both limits must hold. A misplaced line two pixels wide across the full 648 pixels already
    // changes at least 1296 pixels if its contrast is strong, more than the 1000 allowed, though
    // it barely moves the mean.
    if (d.mean < 1.0 && d.far < 1000)
        return;
    // The failing picture is kept in the temporary folder, outside the test's own folder, which is
    // removed at the end.
    seen.save(QDir::temp().filePath("quendle-export-seen.png"));
    QFAIL(qPrintable(QString("%1 is not the board: mean difference %2, %3 pixels far apart (%4)")
                         .arg(what)
                         .arg(d.mean)
                         .arg(d.far)
                         .arg(QDir::temp().filePath("quendle-export-seen.png"))));
}

// The dark extent of a page's picture along its middle row and column:
// where a board's outer lines are.
QRect dark_extent(const QImage &page)
{
    int left = -1, right = -1, top = -1, bottom = -1;
    const int row = page.height() / 2, col = page.width() / 2;
    // The first dark pixel sets both ends and later ones move the right end alone: dark pixels at
    // 10, 50 and 90 give left 10 and right 90. With none dark both stay -1. The loop over the
    // column works the same way.
    for (int x = 0; x < page.width(); ++x)
        if (qGray(page.pixel(x, row)) < 128)
            (left < 0 ? left : right) = x, right = x;
    for (int y = 0; y < page.height(); ++y)
        if (qGray(page.pixel(col, y)) < 128)
            (top < 0 ? top : bottom) = y, bottom = y;
    // A QRect made from two points includes both, so right() and bottom() are the last dark
    // pixels, one short of the outer edge.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The window on a sheet of the sheets_data() table, coloured as
// colours_text() writes colours ("(0,0)#1 (1,2)4#2").
void start(AppFixture &f, const QString &sheet, int focus, const QString &colours)
{
    if (!sheet.isEmpty())
        f.start_with(sheet);
    if (focus)
        f.app.select_focus_number(focus);
    for (const QString &part : colours.split(' ', Qt::SkipEmptyParts)) {
        // Read by position, so row, column and mark must be single digits. "(1,2)4#2" has row 1 at
        // index 1, column 2 at index 3, mark 4 at index 5 and colour 2 after the '#'. A '#' at
        // index 5 means the cell itself is coloured, not a mark.
        const Cell cell{part.mid(1, 1).toInt(), part.mid(3, 1).toInt()};
        const int k = part.section('#', 1).toInt();
        if (part[5] == '#')
            f.app.colour_cell(cell, k);
        else
            f.app.colour_mark(cell, part.mid(5, 1).toInt(), k);
    }
    // Confirms that the colours took before anything is exported. The texts are compared as they
    // are, so a table row must list its colours in the order colours_text() writes them.
    QCOMPARE(colours_text(f.app.sheet().colours), colours);
}

}  // namespace

// Qt Test calls a test's _data() slot to fill its table, then runs the test once per row. The
// temporary folder lives as long as this object, so files from earlier tests and rows are still
// there and later rows write over the same names.
class TestExport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sheets_data();
    void png_is_the_window_board_data() { sheets_data(); }
    void png_is_the_window_board();
    void pdf_is_the_board_on_a_page_data() { sheets_data(); }
    void pdf_is_the_board_on_a_page();
    void svg_is_the_board_in_vectors_data() { sheets_data(); }
    void svg_is_the_board_in_vectors();
    void a_printed_page_holds_the_board_centred();
    void the_export_dialog();
    void the_print_dialog_cancelled_prints_nothing();
    void failures_change_nothing_data();
    void failures_change_nothing();

private:
    QString path(const QString &name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

void TestExport::initTestCase()
{
    // The tools are looked for up front, so a missing one is reported by name instead of as a
    // failed comparison in some later test.
    for (const char *tool : {"pdftoppm", "pdftotext", "pdffonts", "pdfinfo", "rsvg-convert", "xmllint"})
        if (QStandardPaths::findExecutable(tool).isEmpty())
            QFAIL(qPrintable(QString("%1 is not installed (scripts/setup --tests installs it)").arg(tool)));
    QVERIFY(dir_.isValid());
}

// One table for the three formats, which their own _data() slots forward to. The name must end in
// _data: Qt Test would otherwise run this slot as a test.
void TestExport::sheets_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<int>("focus");
    QTest::addColumn<QString>("colours");
    QTest::newRow("empty") << QString() << 0 << QString();
    // Each row with a sheet gives (0,1) all nine marks; the PDF test relies on that when it looks
    // for "1 2 3". Sheets are written as sheet_text() writes them, since the PNG test compares the
    // two directly.
    QTest::newRow("numbers and all nine marks")
        << "(0,0)=5 (2,3)=1 (4,4)=7 (8,8)=9 (0,1){1,2,3,4,5,6,7,8,9} (3,5){4} (6,6){1,9} (8,7){1,2,3,4,5,6,7,8,9}"
        << 0 << QString();
    QTest::newRow("a focus number") << "(0,0)=5 (4,4)=7 (8,8)=5 (0,1){1,2,3,4,5,6,7,8,9} (6,6){1,5,9}" << 5 << QString();
    QTest::newRow("colours, on shaded cells too")
        << "(0,0)=5 (4,4)=7 (0,1){1,2,3,4,5,6,7,8,9} (6,6){1,5,9}" << 5
        << "(0,0)#1 (0,1)#8 (0,1)1#1 (0,1)2#2 (0,1)3#3 (0,1)4#4 (0,1)5#5 (0,1)6#6 (0,1)7#7 (0,1)8#8 (0,1)9#1 (3,3)#2 (6,6)#3 (6,6)5#4";
}

// Exactly the pixels the window draws at its natural size; and the sheet,
// its history and the focus as they were.
void TestExport::png_is_the_window_board()
{
    QFETCH(QString, sheet);
    QFETCH(int, focus);
    QFETCH(QString, colours);
    AppFixture f;
    start(f, sheet, focus, colours);
    // Taken after the set-up, so an entry the export itself added to the history would show.
    const int steps = f.app.history->count();
    QVERIFY(f.app.export_to(path("board.png"), ExportFormat::Png));
    const QImage png(path("board.png"));
    QCOMPARE(png.size(), QSize(BOARD_PIXELS, BOARD_PIXELS));
    // QImage's == compares the format as well as the pixels, hence the conversion before the exact
    // comparison.
    QVERIFY(png.convertToFormat(QImage::Format_RGB32) == look_of(f.app.canvas));
    QCOMPARE(sheet_text(f.app.sheet()), sheet);
    QCOMPARE(f.app.sheet().focus_num.value_or(0), focus);
    QCOMPARE(f.app.history->count(), steps);
}

void TestExport::pdf_is_the_board_on_a_page()
{
    QFETCH(QString, sheet);
    QFETCH(int, focus);
    QFETCH(QString, colours);
    AppFixture f;
    start(f, sheet, focus, colours);
    QVERIFY(f.app.export_to(path("board.pdf"), ExportFormat::Pdf));

    // Rendered at the resolution that makes the board 648 pixels wide.
    const QRectF board = board_on_pdf_page();
    // A PDF point is 1/72 inch, so the resolution is 72 times the wanted pixels over the board's
    // width in points. A board 486 points wide, for example, would need 72 * 648 / 486 = 96 dpi.
    const double dpi = 72.0 * BOARD_PIXELS / board.width();
    const Run render = run("pdftoppm", {"-r", QString::number(dpi, 'f', 6), "-png", "-singlefile", path("board.pdf"),
                                        path("page")});
    QCOMPARE(render.status, 0);
    const QImage page(path("page.png"));
    // The board's corner goes from points to pixels by the same resolution, so the piece cut from
    // the page lines up with the window's board.
    const QPoint corner(qRound(board.left() * dpi / 72), qRound(board.top() * dpi / 72));
    expect_alike(page.copy(QRect(corner, QSize(BOARD_PIXELS, BOARD_PIXELS))), look_of(f.app.canvas), "the PDF");

    // Its digits are text, in a font it carries, and it has a title.
    const Run text = run("pdftotext", {path("board.pdf"), "-"});
    // Each number on the board must turn up somewhere in the extracted text, which digits drawn as
    // outlines would not.
    for (int r = 0; r < SIZE; ++r)
        for (int c = 0; c < SIZE; ++c)
            if (const int n = f.app.sheet().board[r][c])
                QVERIFY2(text.output.contains(QString::number(n)), qPrintable(text.output));
    // The top line of marks in the cell that holds all nine.
    if (!sheet.isEmpty())
        QVERIFY2(text.output.contains("1 2 3"), qPrintable(text.output));
    // pdffonts prints two heading lines and then one line per font. An empty board has no digits
    // and so may have no fonts.
    const QStringList fonts = run("pdffonts", {path("board.pdf")}).output.trimmed().split('\n');
    QVERIFY2(fonts.size() > 2 || sheet.isEmpty(), qPrintable(fonts.join('\n')));
    // Columns are counted from the end because a font's type may contain spaces: the last five are
    // embedded, subset, unicode and the two numbers of the object ID, so -5 is the embedded one.
    for (const QString &font : fonts.mid(2))
        QVERIFY2(font.section(QRegularExpression("\\s+"), -5, -5) == "yes", qPrintable("not embedded: " + font));
    const Run info = run("pdfinfo", {path("board.pdf")});
    QVERIFY2(info.output.contains(QRegularExpression("Title:\\s+Quendle の盤面")), qPrintable(info.output));
    // The line end right after the 1 keeps a count such as 12 from matching.
    QVERIFY2(info.output.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(info.output));
}

void TestExport::svg_is_the_board_in_vectors()
{
    QFETCH(QString, sheet);
    QFETCH(int, focus);
    QFETCH(QString, colours);
    AppFixture f;
    start(f, sheet, focus, colours);
    QVERIFY(f.app.export_to(path("board.svg"), ExportFormat::Svg));

    // With --noout xmllint prints no document, and its exit status says whether the file is
    // well-formed.
    QCOMPARE(run("xmllint", {"--noout", path("board.svg")}).status, 0);
    QFile file(path("board.svg"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString svg = QString::fromUtf8(file.readAll());
    QVERIFY(svg.contains("viewBox=\"0 0 648 648\""));
    QVERIFY(svg.contains("<title>Quendle の盤面</title>"));
    QVERIFY2(!svg.contains("<image"), "a picture of the board, not vectors");
    // Nothing reaches past the board: no clip path keeps it in.
    static const QRegularExpression rect("<rect x=\"([-0-9.]+)\" y=\"([-0-9.]+)\" width=\"([0-9.]+)\" height=\"([0-9.]+)\"");
    for (auto m = rect.globalMatch(svg); m.hasNext();) {
        const auto r = m.next();
        // Each rectangle is held to the 648 by 648 view box on all four sides: one at x 640 with
        // width 10 would end at 650 and fail. The failure prints the rectangle as written.
        QVERIFY2(r.captured(1).toDouble() >= 0 && r.captured(2).toDouble() >= 0
                     && r.captured(1).toDouble() + r.captured(3).toDouble() <= 648
                     && r.captured(2).toDouble() + r.captured(4).toDouble() <= 648,
                 qPrintable(r.captured(0)));
    }

    // Drawn at the window's board size, so the pictures can be compared pixel by pixel without
    // scaling.
    QCOMPARE(run("rsvg-convert", {"-w", "648", "-h", "648", "-o", path("svg.png"), path("board.svg")}).status, 0);
    expect_alike(QImage(path("svg.png")), look_of(f.app.canvas), "the SVG");
}

void TestExport::a_printed_page_holds_the_board_centred()
{
    AppFixture f;
    f.start_with("(0,0)=5 (8,8)=9 (4,4){1,2,3}");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path("printed.pdf"));
    QVERIFY(f.app.print_to(printer));

    // The largest board that fits the printable area, centred on it.
    const QRectF paintable = printer.pageLayout().paintRect(QPageLayout::Point);
    // The same placement function the program offers, given the printable area in the printer's
    // own units; the checks below hold its answer against the page.
    const BoardOnPage place = board_on_page(printer.width(), printer.height());
    const double point = 72.0 / printer.resolution();
    // From printer units to points, then shifted by the margin, because the placement counts from
    // the corner of the printable area and the rendered page from the corner of the paper.
    const QRectF expected(paintable.topLeft() + QPointF(place.x, place.y) * point,
                          QSizeF(place.scale.board_pixels(), place.scale.board_pixels()) * point);
    // The board must come within 27 printer units of the page's shorter side, so a board that is
    // centred but too small fails here.
    QVERIFY(place.scale.board_pixels() > std::min(printer.width(), printer.height()) - 27);
    QVERIFY(std::abs(expected.center().x() - paintable.center().x()) < 1);
    QVERIFY(std::abs(expected.center().y() - paintable.center().y()) < 1);

    // As the page comes out, at 72 dpi a pixel a point.
    QCOMPARE(run("pdftoppm", {"-r", "72", "-png", "-singlefile", path("printed.pdf"), path("printed")}).status, 0);
    const QRect seen = dark_extent(QImage(path("printed.png")));
    // The 1 added to right() and bottom() turns the last dark pixel into the outer edge: a last
    // dark pixel of 499 means an edge at 500. The 1.5 leaves room for rounding to whole pixels.
    QVERIFY2(std::abs(seen.left() - expected.left()) <= 1.5 && std::abs(seen.right() + 1 - expected.right()) <= 1.5
                 && std::abs(seen.top() - expected.top()) <= 1.5
                 && std::abs(seen.bottom() + 1 - expected.bottom()) <= 1.5,
             qPrintable(QString("board at %1,%2 %3x%4, expected %5,%6 %7x%8")
                            .arg(seen.left()).arg(seen.top()).arg(seen.width()).arg(seen.height())
                            .arg(expected.left()).arg(expected.top()).arg(expected.width()).arg(expected.height())));
}

// PDF, SVG and PNG; the type chosen gives a name typed without an
// extension its own, and a name's own extension says the format.
void TestExport::the_export_dialog()
{
    AppFixture f;
    f.start_with("(0,0)=5");
    // Makes an answer for the export dialog: pick a file type, then give a name. The type and name
    // are captured by value because the answer runs later, when the dialog is up.
    const auto choose_type = [](int type, const QString &name) {
        return [type, name](QWidget *w) {
            // The object name Qt gives the type list in its own file dialog; a platform's native
            // dialog would have no such child.
            auto *combo = w->findChild<QComboBox *>("fileTypeCombo");
            combo->setCurrentIndex(type);
            // setCurrentIndex() does not send the signals that mean a user made the choice, so
            // they are sent by hand; without them the dialog would not take up the new type.
            emit combo->activated(type);  // as the user's choice does
            emit combo->textActivated(combo->currentText());
            ModalAnswerer::choose(name)(w);
        };
    };
    {
        // No type is chosen and no extension typed, so the PDF suffix the dialog starts with has
        // to complete the name, as the pdfinfo check confirms.
        ModalAnswerer answerer({ModalAnswerer::choose(path("position"))});
        f.app.export_sheet();
        QCOMPARE(answerer.seen().size(), 1);
        QCOMPARE(answerer.seen()[0].filters, QStringList({"PDF (*.pdf)", "SVG (*.svg)", "PNG (*.png)"}));
        QCOMPARE(answerer.seen()[0].suffix, QString("pdf"));
        QVERIFY(answerer.seen()[0].saving);
    }
    QVERIFY(run("pdfinfo", {path("position.pdf")}).output.contains("Pages:"));
    {
        // Index 2 is PNG in the list of filters checked above, so "position" becomes position.png.
        ModalAnswerer answerer({choose_type(2, path("position"))});
        f.app.export_sheet();
        QCOMPARE(answerer.seen().size(), 1);
    }
    QCOMPARE(QImage(path("position.png")).size(), QSize(BOARD_PIXELS, BOARD_PIXELS));
    {
        ModalAnswerer answerer({choose_type(0, path("named.svg"))});  // PDF chosen, .svg typed
        f.app.export_sheet();
    }
    QCOMPARE(run("xmllint", {"--noout", path("named.svg")}).status, 0);
    // The typed extension must not get a second one behind it.
    QVERIFY(!QFile::exists(path("named.svg.pdf")));
}

void TestExport::the_print_dialog_cancelled_prints_nothing()
{
    AppFixture f;
    f.start_with("(0,0)=5");
    QPrinter printer;
    ModalAnswerer answerer({ModalAnswerer::cancel()});
    // The folder already holds files from earlier tests, so it is compared with itself before and
    // after, not with an empty one.
    const QStringList before = QDir(dir_.path()).entryList(QDir::Files);
    f.app.print_sheet();
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen()[0].kind, QString("print"));
    QCOMPARE(QDir(dir_.path()).entryList(QDir::Files), before);
    QCOMPARE(sheet_text(f.app.sheet()), QString("(0,0)=5"));
}

void TestExport::failures_change_nothing_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("through_dialog");
    // "a file" is made as a regular file by the test, so no path can lead below it, whatever the
    // user's permissions.
    QTest::newRow("a folder that cannot be written") << "a file/board.png" << "" << false;
    QTest::newRow("a folder that does not exist") << "nowhere/board.png" << "" << false;
    // The reason does double duty: it is looked for in the message, and a reason that is not empty
    // makes the test lower the file size limit. Rows without one accept any message with the right
    // opening.
    QTest::newRow("a disk that fills") << "kept.pdf" << "File too large" << false;
    QTest::newRow("the dialog cancelled") << "kept.pdf" << "" << true;
}

void TestExport::failures_change_nothing()
{
    QFETCH(QString, target);
    QFETCH(QString, reason);
    QFETCH(bool, through_dialog);
    QFile blocker(path("a file"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QFile kept(path("kept.pdf"));
    QVERIFY(kept.open(QIODevice::WriteOnly));
    kept.write("the last good export");
    kept.close();
    // Listed after the two files are made, so a partial or temporary file left by the export shows
    // up as an extra name.
    const QStringList files = QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    AppFixture f;
    const QString sheet = "(0,0)=5 (4,4){1,2,3}";
    f.start_with(sheet);
    f.app.select_focus_number(5);
    const int steps = f.app.history->count();
    if (through_dialog) {
        ModalAnswerer answerer({ModalAnswerer::cancel()});
        f.app.export_sheet();
        QCOMPARE(answerer.seen().size(), 1);
    } else {
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, the
        // write fails instead with "File too large", as it must for the export to report it.
        const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
        // The soft limit alone is lowered; the hard limit is kept, so the old value can be put
        // back without privileges.
        rlimit small = old;
        small.rlim_cur = reason.isEmpty() ? old.rlim_cur : 100;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        ModalAnswerer answerer({ModalAnswerer::press(QMessageBox::Ok)});
        const bool written = f.app.export_to(path(target), ExportFormat::Pdf);
        // The limit and the handler belong to the whole process, so they are restored before the
        // checks: a failing check returns at once and would leave later tests with the small
        // limit.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, old_handler);
        QVERIFY(!written);
        QCOMPARE(answerer.seen().size(), 1);
        QCOMPARE(answerer.seen()[0].title, QString("書き出しエラー"));
        QVERIFY2(answerer.seen()[0].text.startsWith("ファイルを書き出せませんでした。")
                     && answerer.seen()[0].text.contains(reason),
                 qPrintable(answerer.seen()[0].text));
    }
    QCOMPARE(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), files);
    // The earlier export must still hold its old bytes, both after the failed write to it and
    // after the cancelled dialog.
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("the last good export"));
    QCOMPARE(sheet_text(f.app.sheet()), sheet);
    QCOMPARE(f.app.sheet().focus_num, 5);
    QCOMPARE(f.app.history->count(), steps);
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TestExport test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_export.moc"
