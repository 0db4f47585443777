// SPDX-License-Identifier: GPL-3.0-or-later
// Links between marks, for chains: what each change of the sheet keeps or
// takes off, one step to undo each; their file member; the forums' chain
// notation out and in; how the window and an export paint them; drawing
// them with the mouse and with the keyboard; and their words.
#include "app_fixture.h"
#include "board_view/board_painter.h"
#include "board/cell_words.h"
#include "board/link_picture.h"
#include "modal_answerer.h"
#include "sheet_steps.h"
#include "reader_loader.h"
#include "text/chain_notation.h"

#include <QAccessible>
#include <QClipboard>
#include <QMenu>
#include <QPainter>
#include <QUndoStack>

using namespace quendle;

namespace {

// "5r5c4=5r5c3 5r5c3-4r5c3": each link as its two ends and its kind.
QString links_text(const Links &links)
{
    QStringList parts;
    for (const Link &l : links)
        parts << QString::number(l.from.digit) + QString::fromStdString(end_cells_name(l.from)) + (l.strong ? "=" : "-")
                     + QString::number(l.to.digit) + QString::fromStdString(end_cells_name(l.to));
    return parts.join(' ');
}

Link link(int r0, int c0, int n0, int r1, int c1, int n1, bool strong)
{
    return Link{mark_end(r0, c0, n0), mark_end(r1, c1, n1), strong};
}

// Every mark in every empty cell, but for the numbers and the cells named
// ("(0,1){3,4}" as sheet_text() writes them).
Sheet full_sheet(const QString &except = QString())
{
    Sheet sheet = sheet_from_text(except);
    for (int r = 0; r < SIZE; ++r)
        for (int c = 0; c < SIZE; ++c)
            if (!sheet.board[r][c] && sheet.candidates[r][c].empty())
                sheet.candidates[r][c] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    return sheet;
}

vision::GridReading one_in_the_corner(const vision::ImageView &)
{
    vision::GridReading reading;
    reading.cells[0] = {1, 1.0f};
    reading.corners = {{{0, 0}, {100, 0}, {100, 100}, {0, 100}}};
    return reading;
}

const QColor INK(QString::fromUtf8(LINK_COLOUR.data(), qsizetype(LINK_COLOUR.size())));

// How many pixels of the links' ink an image has, blended or not.
int ink_pixels(const QImage &image, QRect within = QRect())
{
    if (within.isNull())
        within = image.rect();
    int n = 0;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x) {
            const QColor p = image.pixelColor(x, y);
            n += p.red() > 150 && p.red() - p.green() > 50 && p.red() - p.blue() > 50;
        }
    return n;
}

// The entry of this text in the menu, or in the submenu of this title.
QAction *entry(const QMenu *menu, const QString &text, const QString &submenu = QString())
{
    for (QAction *a : menu->actions()) {
        if (!submenu.isEmpty() && a->menu() && a->text() == submenu)
            return entry(a->menu(), text);
        if (submenu.isEmpty() && a->text() == text)
            return a;
    }
    return nullptr;
}

// Saves a sheet (numbers, marks and links) as the program does.
void write_file(const QString &path, const Sheet &sheet)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(write_sheet(sheet.board, sheet.candidates, sheet.colours, {}, sheet.links)));
}

QByteArray bytes_of(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TestLinks : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { use_linked_reader(&one_in_the_corner); }
    void what_a_change_keeps_or_takes_off_data();
    void what_a_change_keeps_or_takes_off();
    void ends_that_cannot_be_linked();
    void kept_in_the_file();
    void a_file_whose_links_are_out_of_shape_data();
    void a_file_whose_links_are_out_of_shape();
    void notation_both_ways_data();
    void notation_both_ways();
    void notation_refused_data();
    void notation_refused();
    void pasted_onto_the_position();
    void copied_with_its_key();
    void bent_clear_of_the_digits();
    void painted_on_the_window_and_in_an_export();
    void painted_from_the_kept_layer_data();
    void painted_from_the_kept_layer();
    void drawn_with_the_mouse();
    void drawn_with_the_keyboard();
    void heard_by_the_screen_reader();
};

void TestLinks::what_a_change_keeps_or_takes_off_data()
{
    // Steps, each "what => the links after it": "s r c n r c n" a strong
    // link, "w ..." a weak one, "rm ..." one taken off from its entry,
    // "c r c n" a click, "d r c n" a double click, "paste", "read",
    // "clear", "load", "wipe" (the file menu's entry), "u" and "r".
    QTest::addColumn<QString>("steps");
    const QString one = "1r5c5=1r5c6";
    QTest::newRow("each drawn a step") << "s 4 4 1 4 5 1 => " + one + "; w 4 5 1 0 5 1 => " + one
                                              + " 1r5c6-1r1c6; u => " + one + "; u => ; r => " + one;
    QTest::newRow("drawn again of the other kind") << "s 4 4 1 4 5 1; w 4 5 1 4 4 1 => 1r5c5-1r5c6; u => " + one;
    QTest::newRow("a digit change in a cell") << "s 4 4 1 4 4 4 => 1r5c5=4r5c5";
    QTest::newRow("a mark clicked off takes its links") << "s 4 4 1 4 5 1; s 4 4 4 4 5 4; c 4 4 1 => 4r5c5=4r5c6; c 4 4 1 => 4r5c5=4r5c6; u; u => " + one + " 4r5c5=4r5c6";
    QTest::newRow("a number written takes its cell's") << "s 4 4 1 4 5 1; s 0 5 1 4 5 4 => " + one + " 1r1c6=4r5c6; d 4 4 7 => 1r1c6=4r5c6; u => " + one + " 1r1c6=4r5c6";
    QTest::newRow("a number erased brings none back") << "s 4 4 1 4 5 1; d 4 4 7 => ; c 4 4 7 => ; u; u => " + one;
    QTest::newRow("taken off from its entry") << "s 4 4 1 4 5 1; w 4 5 1 0 5 1; rm 4 5 1 4 4 1 => 1r5c6-1r1c6; u => " + one + " 1r5c6-1r1c6";
    QTest::newRow("a paste: a new position has none") << "s 4 4 1 4 5 1; paste => ; u => " + one;
    QTest::newRow("a picture read has none") << "s 4 4 1 4 5 1; read => ; u => " + one;
    QTest::newRow("a clear") << "s 4 4 1 4 5 1 => " + one + "; clear => ; u => " + one;
    QTest::newRow("a load brings the file's") << "s 4 4 1 4 5 1; load => 2r9c1-2r9c23; u => " + one;
    // A drop puts back the position the guess started from, links and all.
    QTest::newRow("a guess dropped takes the links drawn in it")
        << "s 4 4 1 4 5 1; guess; c 0 5 4; s 0 5 4 4 5 4; w 4 5 1 0 5 1 => " + one + " 4r1c6=4r5c6 1r5c6-1r1c6; drop => " + one
               + "; u => " + one + " 4r1c6=4r5c6 1r5c6-1r1c6";
    QTest::newRow("a guess dropped brings back the links of the marks it took off")
        << "s 4 4 1 4 5 1; w 4 5 1 0 5 1; guess; c 4 4 1 => 1r5c6-1r1c6; d 4 5 7 => ; drop => " + one
               + " 1r5c6-1r1c6; u => ; r => " + one + " 1r5c6-1r1c6";
    QTest::newRow("and of a link taken off in it") << "s 4 4 1 4 5 1; guess; rm 4 4 1 4 5 1 => ; drop => " + one;
    QTest::newRow("wiped in one step") << "s 4 4 1 4 5 1; w 4 5 1 0 5 1; wipe => ; u => " + one + " 1r5c6-1r1c6; r => ";
}

void TestLinks::what_a_change_keeps_or_takes_off()
{
    QFETCH(QString, steps);
    AppFixture f;
    QTemporaryDir dir;
    f.start_with("(0,5){1} (4,4){1,4} (4,5){1,4}");
    f.app.history->clear();
    const QString picture = ready_for_shared_steps(dir);
    QVERIFY2(!picture.isEmpty(), "the picture for the read step was not saved");
    const QString linked = dir.filePath("linked.sudoku");
    {
        Sheet sheet = sheet_from_text("(8,0){2} (8,1){2} (8,2){2}");
        sheet.links = {Link{mark_end(8, 0, 2), LinkEnd{2, {link_cell(8, 1), link_cell(8, 2)}}, false}};
        write_file(linked, sheet);
    }
    for (const QString &step : steps.split(';')) {
        const QString what = step.section("=>", 0, 0).trimmed();
        const QStringList w = what.split(' ');
        const auto n = [&](int i) { return w[i].toInt(); };
        const int before = f.app.history->index();
        if (run_shared_step(f, w, picture, linked)) {
            if (QTest::currentTestFailed())
                return;
        } else if (w[0] == "s" || w[0] == "w") {
            f.app.draw_link(link(n(1), n(2), n(3), n(4), n(5), n(6), w[0] == "s"));
            QCOMPARE(f.app.history->index(), before + 1);
        } else if (w[0] == "rm") {
            std::unique_ptr<QMenu> menu = f.app.colour_menu(Cell{n(1), n(2)}, n(3), false);
            QAction *remove = nullptr;
            for (QAction *a : menu->actions())
                if (a->text().endsWith("リンクを消す") && a->text().startsWith(QStringLiteral("r%1c%2 の %3 との").arg(n(4) + 1).arg(n(5) + 1).arg(n(6))))
                    remove = a;
            QVERIFY2(remove, qPrintable("no entry for " + what));
            remove->trigger();
        } else if (w[0] == "guess") {
            f.app.start_guess();
        } else if (w[0] == "drop") {
            f.app.drop_guess();
        } else if (w[0] == "wipe") {
            QVERIFY(f.app.clear_links_entry->isEnabled());
            f.app.clear_links_entry->trigger();
            QCOMPARE(f.app.history->index(), before + 1);
        } else {
            QFAIL(qPrintable("unknown step " + what));
        }
        if (!step.contains("=>"))
            continue;
        const QString expected = step.section("=>", 1).trimmed();
        const QString now = links_text(f.app.sheet().links);
        QVERIFY2(now == expected, qPrintable(QString("after \"%1\": \"%2\", expected \"%3\"").arg(what, now, expected)));
        QCOMPARE(f.app.clear_links_entry->isEnabled(), !expected.isEmpty());
        QCOMPARE(f.app.copy_chains_entry->isEnabled(), !expected.isEmpty());
        // The window shows the sheet, links and all.
        QVERIFY2(look_of(f.app.canvas) == picture_of(f.app.sheet()), qPrintable("board after " + what));
    }
}

// Drawn only between marks the board shows, the two ends apart; nothing
// else is a step.
void TestLinks::ends_that_cannot_be_linked()
{
    AppFixture f;
    f.start_with("(0,0)=5 (4,4){1,4} (4,5){1,4} (4,6){1}");
    f.app.history->clear();
    f.app.draw_link(link(4, 4, 1, 4, 5, 2, true));  // no 2 there
    f.app.draw_link(link(0, 0, 5, 4, 5, 1, true));  // a number, not a mark
    f.app.draw_link(link(4, 4, 1, 4, 4, 1, true));  // itself
    // A group that holds the other end's mark.
    f.app.draw_link(Link{mark_end(4, 4, 1), LinkEnd{1, {link_cell(4, 4), link_cell(4, 5)}}, false});
    // Cells of two boxes are no group.
    f.app.draw_link(Link{mark_end(4, 4, 4), LinkEnd{1, {link_cell(4, 5), link_cell(4, 6)}}, false});
    QCOMPARE(f.app.history->count(), 0);
    QVERIFY(f.app.sheet().links.empty());
    f.app.draw_link(link(4, 4, 1, 4, 5, 1, true));
    f.app.draw_link(link(4, 5, 1, 4, 4, 1, true));  // the same, the other way round
    QCOMPARE(f.app.history->count(), 1);
}

// Saved and loaded back exactly; a sheet without links saves as it always
// did, byte for byte.
void TestLinks::kept_in_the_file()
{
    AppFixture f;
    QTemporaryDir dir;
    f.start_with("(0,0)=5 (1,3){5,7} (1,4){5} (4,4){4,5,6} (4,5){4}");
    const QString plain = dir.filePath("plain.sudoku");
    QVERIFY(f.app.save_to(plain));
    QCOMPARE(bytes_of(plain), QByteArray::fromStdString(write_sheet(f.app.sheet().board, f.app.sheet().candidates)));
    QVERIFY(!bytes_of(plain).contains("links"));
    f.app.draw_link(link(4, 4, 5, 4, 4, 4, true));
    f.app.draw_link(Link{mark_end(4, 4, 5), LinkEnd{5, {link_cell(1, 3), link_cell(1, 4)}}, false});
    f.app.draw_link(link(4, 5, 4, 4, 4, 4, false));
    const QString linked = dir.filePath("linked.sudoku");
    QVERIFY(f.app.save_to(linked));
    const QByteArray bytes = bytes_of(linked);
    QVERIFY2(bytes.endsWith(", \"links\": [{\"kind\": \"strong\", \"from\": [5, [4, 4]], \"to\": [4, [4, 4]]}, "
                            "{\"kind\": \"weak\", \"from\": [5, [4, 4]], \"to\": [5, [1, 3], [1, 4]]}, "
                            "{\"kind\": \"weak\", \"from\": [4, [4, 5]], \"to\": [4, [4, 4]]}]}"),
             bytes.constData());
    const Links drawn = f.app.sheet().links;
    f.app.clear_links();
    QVERIFY(f.app.load_from(linked));
    QVERIFY(f.app.sheet().links == drawn);
    QCOMPARE(sheet_text(f.app.sheet()), QString("(0,0)=5 (1,3){5,7} (1,4){5} (4,4){4,5,6} (4,5){4}"));
    // Saved again, the same bytes.
    QVERIFY(f.app.save_to(dir.filePath("again.sudoku")));
    QCOMPARE(bytes_of(dir.filePath("again.sudoku")), bytes);
}

void TestLinks::a_file_whose_links_are_out_of_shape_data()
{
    QTest::addColumn<QString>("member");
    const QString good = R"({"kind": "strong", "from": [4, [4, 4]], "to": [4, [4, 5]]})";
    QTest::newRow("not a list") << R"("links": {})";
    QTest::newRow("a kind unknown") << R"("links": [{"kind": "medium", "from": [4, [4, 4]], "to": [4, [4, 5]]}])";
    QTest::newRow("no end") << R"("links": [{"kind": "weak", "from": [4, [4, 4]]}])";
    QTest::newRow("a mark not there") << R"("links": [{"kind": "weak", "from": [4, [4, 4]], "to": [7, [4, 5]]}])";
    QTest::newRow("a mark under a number") << R"("links": [{"kind": "weak", "from": [4, [4, 4]], "to": [3, [0, 0]]}])";
    QTest::newRow("a row out of the board") << R"("links": [{"kind": "weak", "from": [4, [4, 4]], "to": [4, [9, 5]]}])";
    QTest::newRow("a group across two boxes")
        << R"("links": [{"kind": "weak", "from": [4, [4, 4]], "to": [4, [4, 5], [4, 6]]}])";
    QTest::newRow("four cells") << R"("links": [{"kind": "weak", "from": [1, [0, 0]], "to": [4, [4, 3], [4, 4], [4, 5], [4, 6]]}])";
    QTest::newRow("twice the same ends") << R"("links": [)" + good + ", " + good + "]";
    QTest::newRow("a mark as text") << R"("links": [{"kind": "weak", "from": ["4", [4, 4]], "to": [4, [4, 5]]}])";
}

// The numbers, marks and colours load; the links are dropped whole, and the
// user told why.
void TestLinks::a_file_whose_links_are_out_of_shape()
{
    QFETCH(QString, member);
    AppFixture f;
    QTemporaryDir dir;
    const QString path = dir.filePath("odd.sudoku");
    Sheet sheet = sheet_from_text("(0,0)=5 (4,4){4,6} (4,5){4} (4,6){4}");
    sheet.candidates[0][0] = {3};
    sheet.colour_cell(4, 4, 2);
    std::string text = write_sheet(sheet.board, sheet.candidates, sheet.colours);
    text.insert(text.size() - 1, ", " + member.toStdString());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(text));
    file.close();
    ModalAnswerer answerer({ModalAnswerer::press(QMessageBox::Ok)});
    QVERIFY(f.app.load_from(path));
    QCOMPARE(sheet_text(f.app.sheet()), QString("(0,0)=5 (0,0){3} (4,4){4,6} (4,5){4} (4,6){4}"));
    QCOMPARE(f.app.sheet().colours.cells[4][4], 2);
    QVERIFY(f.app.sheet().links.empty());
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen()[0].title, QString("読み込みの注意"));
    QVERIFY2(answerer.seen()[0].text.startsWith("数字と候補は読み込みましたが、リンクは読み込めませんでした。"),
             qPrintable(answerer.seen()[0].text));
    QVERIFY2(answerer.seen()[0].text.contains("理由：\"links\" が"), qPrintable(answerer.seen()[0].text));
}

void TestLinks::notation_both_ways_data()
{
    // A chain as a forum post writes it, the links it draws on a board
    // with every mark, and the chain copied back.
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("links");
    QTest::addColumn<QString>("copied");
    QTest::newRow("x-chain with a group, and its conclusion")
        << "(5)r5c4=r5c3-r2c3=r2c45 => r1c4<>5" << "5r5c4=5r5c3 5r5c3-5r2c3 5r2c3=5r2c45"
        << "(5)r5c4=r5c3-r2c3=r2c45\n";
    QTest::newRow("xy-chain") << "(1=2)r1c1-(2=3)r1c5-(3=1)r5c5 => r5c1<>1"
                              << "1r1c1=2r1c1 2r1c1-2r1c5 2r1c5=3r1c5 3r1c5-3r5c5 3r5c5=1r5c5"
                              << "(1=2)r1c1-(2=3)r1c5-(3=1)r5c5\n";
    QTest::newRow("a change of digit written after the cell")
        << "(4)r8c3=r5c3(4=5)-(5)r5c4" << "4r8c3=4r5c3 4r5c3=5r5c3 5r5c3-5r5c4" << "(4)r8c3=(4=5)r5c3-r5c4\n";
    QTest::newRow("an aic named, weak within a cell")
        << "AIC: (7)r1c2=(7-3)r1c8=(3)r3c9-(3=7)r3c2 => r23c2<>7"
        << "7r1c2=7r1c8 7r1c8-3r1c8 3r1c8=3r3c9 3r3c9-3r3c2 3r3c2=7r3c2" << "(7)r1c2=(7-3)r1c8=r3c9-(3=7)r3c2\n";
    QTest::newRow("a group in a column, spaces") << "(2) r1c1 = r23c1 - r3c5" << "2r1c1=2r23c1 2r23c1-2r3c5"
                                                 << "(2)r1c1=r23c1-r3c5\n";
    QTest::newRow("two chains, a line each") << "(1)r1c1=r1c9\r\n(2)r9c1-r9c9\n" << "1r1c1=1r1c9 2r9c1-2r9c9"
                                             << "(1)r1c1=r1c9\n(2)r9c1-r9c9\n";
    QTest::newRow("a digit without brackets") << "5r5c4=r5c3" << "5r5c4=5r5c3" << "(5)r5c4=r5c3\n";
}

void TestLinks::notation_both_ways()
{
    QFETCH(QString, pasted);
    QFETCH(QString, links);
    QFETCH(QString, copied);
    const Sheet sheet = full_sheet();
    Links read;
    try {
        read = read_chains(pasted.toStdString(), sheet);
    } catch (const ChainNotationError &e) {
        QFAIL(e.what());
    }
    QCOMPARE(links_text(read), links);
    QCOMPARE(QString::fromStdString(chain_lines(read)), copied);
    // What is copied reads back as the same links.
    QVERIFY(read_chains(chain_lines(read), sheet) == read);
}

void TestLinks::notation_refused_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("why");
    QTest::newRow("a candidate the cell does not hold") << "(5)r5c4=r1c2-r1c9" << "ノード「r1c2」：r1c2 に候補 5 がありません";
    QTest::newRow("a number's cell") << "(3)r1c1=r9c9" << "ノード「(3)r1c1」：r1c1 に候補 3 がありません";
    QTest::newRow("a group across two boxes") << "(5)r2c47=r5c4" << "ノード「(5)r2c47」：グループは 1 つのボックスの中で";
    QTest::newRow("no digit to start with") << "r5c4=r5c3" << "ノード「r5c4」：最初のノードには (5)r5c4 のように";
    QTest::newRow("a chain cut short") << "(5)r5c4=" << "「(5)r5c4=」の 9 文字目（行の終わり）：ノードは r5c4 のように";
    QTest::newRow("no link between") << "(5)r5c4*r5c3" << "の 8 文字目「*r5c3」：ノードの間は「=」";
    QTest::newRow("one node") << "(5)r5c4 => r5c4=5" << "「(5)r5c4」：リンクがありません";
    QTest::newRow("a node linked to itself") << "(5)r5c4=r5c4" << "「(5)r5c4」と「r5c4」の間：リンクの両端に同じ候補があります";
    QTest::newRow("boxes and places") << "(5)b1p3=r5c3" << "ノードは r5c4 のように行と列で書きます";
}

void TestLinks::notation_refused()
{
    QFETCH(QString, pasted);
    QFETCH(QString, why);
    try {
        read_chains(pasted.toStdString(), full_sheet("(0,0)=3 (0,1){1,2}"));
        QFAIL("taken");
    } catch (const ChainNotationError &e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(why), e.what());
    }
}

// Ctrl+V draws the chain on the position as it stands, in one step; a
// chain that does not fit the position is refused, says why, and changes
// nothing.
void TestLinks::pasted_onto_the_position()
{
    AppFixture f;
    f.start_with("(0,0)=9 (1,2){5} (1,3){5} (1,4){5,6} (4,2){4,5} (4,3){5,8}");
    f.app.draw_link(link(4, 2, 4, 4, 2, 5, true));
    const int steps = f.app.history->count();
    QGuiApplication::clipboard()->setText("(5)r5c4=r5c3-r2c3=r2c45 => r1c4<>5");
    f.key(Qt::CTRL | Qt::Key_V);
    QCOMPARE(links_text(f.app.sheet().links), QString("4r5c3=5r5c3 5r5c4=5r5c3 5r5c3-5r2c3 5r2c3=5r2c45"));
    QCOMPARE(sheet_text(f.app.sheet()), QString("(0,0)=9 (1,2){5} (1,3){5} (1,4){5,6} (4,2){4,5} (4,3){5,8}"));
    QCOMPARE(f.app.history->count(), steps + 1);
    QVERIFY(look_of(f.app.canvas) == picture_of(f.app.sheet()));
    f.app.undo();
    QCOMPARE(links_text(f.app.sheet().links), QString("4r5c3=5r5c3"));
    f.app.redo();
    // A node the position does not hold: told which, nothing drawn.
    QGuiApplication::clipboard()->setText("(8)r5c4=r5c3");
    {
        ModalAnswerer answerer({ModalAnswerer::press(QMessageBox::Ok)});
        f.key(Qt::CTRL | Qt::Key_V);
        QCOMPARE(answerer.seen().size(), 1);
        QCOMPARE(answerer.seen()[0].title, QString("貼り付けエラー"));
        QVERIFY2(answerer.seen()[0].text.contains("ノード「r5c3」：r5c3 に候補 8 がありません"),
                 qPrintable(answerer.seen()[0].text));
    }
    QCOMPARE(f.app.history->count(), steps + 1);
    QCOMPARE(links_text(f.app.sheet().links), QString("4r5c3=5r5c3 5r5c4=5r5c3 5r5c3-5r2c3 5r2c3=5r2c45"));
    // A grid is pasted as before, a new position without links.
    QGuiApplication::clipboard()->setText(QString(81, '.').replace(10, 1, "2"));
    f.key(Qt::CTRL | Qt::Key_V);
    QCOMPARE(sheet_text(f.app.sheet()), QString("(1,1)=2"));
    QVERIFY(f.app.sheet().links.empty());
}

// Ctrl+Shift+L and the menu entry put the chains on the clipboard.
void TestLinks::copied_with_its_key()
{
    AppFixture f;
    f.start_with("(0,4){1} (4,0){2} (4,4){1,2}");
    QGuiApplication::clipboard()->setText("before");
    f.key(Qt::CTRL | Qt::SHIFT | Qt::Key_L);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("before"));  // no links, nothing copied
    f.app.draw_link(link(0, 4, 1, 4, 4, 1, false));
    f.app.draw_link(link(4, 4, 1, 4, 4, 2, true));
    f.app.draw_link(link(4, 4, 2, 4, 0, 2, false));
    f.key(Qt::CTRL | Qt::SHIFT | Qt::Key_L);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("(1)r1c5-(1=2)r5c5-r5c1\n"));
    QGuiApplication::clipboard()->clear();
    f.app.copy_chains_entry->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("(1)r1c5-(1=2)r5c5-r5c1\n"));
}

// Straight where nothing is in the way; bent where a straight line would
// cross a digit, and then clear of it; never off the board.
void TestLinks::bent_clear_of_the_digits()
{
    const auto stroke_of = [](const Sheet &sheet) {
        Picture picture;
        draw_links(picture, sheet);
        for (const Item &item : picture)
            if (const auto *s = std::get_if<LinkStroke>(&item))
                return *s;
        return LinkStroke{};
    };
    Sheet sheet = sheet_from_text("(4,0){1} (4,2){1}");
    sheet.links = {link(4, 0, 1, 4, 2, 1, true)};
    LinkStroke s = stroke_of(sheet);
    QVERIFY(!s.dashed);
    QVERIFY(std::abs(s.by - s.y0) < 1e-9);  // straight along the row of slots
    QCOMPARE(s.y0, 4.0 * CELL_SIZE + 12);
    // From the edge of one mark's square to the other's.
    QVERIFY(s.x0 > 12 + GROUP_FRAME_REACH - 1 && s.x0 < 12 + GROUP_FRAME_REACH + 2);
    QVERIFY(s.x1 < 2 * CELL_SIZE + 12 - GROUP_FRAME_REACH + 1 && s.x1 > 2 * CELL_SIZE + 12 - GROUP_FRAME_REACH - 2);
    // Marks 2 and 3 of the cells between in the way: bent around them.
    sheet = sheet_from_text("(4,0){1,2,3} (4,1){1,2,3} (4,2){1}");
    sheet.links = {link(4, 0, 1, 4, 2, 1, false)};
    s = stroke_of(sheet);
    QVERIFY(s.dashed);
    QVERIFY(s.by != s.y0);
    QCOMPARE(digits_crossed(s, sheet, sheet.links[0]), 0);
    const LinkStroke straight{s.x0, s.y0, (s.x0 + s.x1) / 2, s.y0, s.x1, s.y1, true};
    QVERIFY(digits_crossed(straight, sheet, sheet.links[0]) > 0);
    // In the top row, bent down into the board, not off it.
    sheet = sheet_from_text("(0,0){1,2} (0,1){1,2} (0,2){1}");
    sheet.links = {link(0, 0, 1, 0, 2, 1, true)};
    s = stroke_of(sheet);
    QVERIFY2(s.by > s.y0, qPrintable(QString::number(s.by)));
}

// The window shows each link in its ink, and a PNG export is the window's
// board, links and all; a group's frame is drawn around its marks.
void TestLinks::painted_on_the_window_and_in_an_export()
{
    AppFixture f;
    QTemporaryDir dir;
    f.start_with("(2,0){4} (2,8){4} (6,3){7} (7,3){7} (8,3){7}");
    const QImage before = look_of(f.app.canvas);
    QCOMPARE(ink_pixels(before), 0);
    f.app.draw_link(link(2, 0, 4, 2, 8, 4, true));
    f.app.draw_link(Link{mark_end(8, 3, 7), LinkEnd{7, {link_cell(6, 3), link_cell(7, 3)}}, false});
    const QImage look = look_of(f.app.canvas);
    // The strong link: unbroken along row 3's middle slots, from r3c1's 4
    // to r3c9's, over the grid's lines.
    const int y = 2 * CELL_SIZE + 36;
    int solid = 0;
    QString missing;
    for (int x = 30; x < 575; ++x) {
        const bool inked = ink_pixels(look, QRect(x, y - 1, 1, 3)) > 0;
        solid += inked;
        if (!inked)
            missing += QString::number(x) + ":" + look.pixelColor(x, y).name() + " ";
    }
    QVERIFY2(solid == 545, qPrintable(missing));
    // The weak link: dashed, with gaps, up column 4 from r9c4's 7 to the
    // frame round the 7s of r7c4 and r8c4.
    const int x = 3 * CELL_SIZE + 12;
    int inked = 0, gaps = 0;
    bool was = true;
    for (int yy = 8 * CELL_SIZE; yy < 8 * CELL_SIZE + 48; ++yy) {
        const bool now = ink_pixels(look, QRect(x - 2, yy, 5, 1)) > 0;
        inked += now;
        gaps += was && !now;
        was = now;
    }
    QVERIFY2(inked > 20 && gaps >= 3, qPrintable(QString("%1 inked, %2 gaps").arg(inked).arg(gaps)));
    // The group's frame, beside both of its 7s and not beyond.
    for (const int side : {x - GROUP_FRAME_REACH + 1, x + GROUP_FRAME_REACH - 1})
        for (const int row : {6, 7})
            QVERIFY(ink_pixels(look, QRect(side - 1, row * CELL_SIZE + 56, 3, 8)) > 0);
    QCOMPARE(ink_pixels(look, QRect(5 * CELL_SIZE, 6 * CELL_SIZE, CELL_SIZE, CELL_SIZE)), 0);
    // Clear of the marks' own squares.
    QCOMPARE(ink_pixels(look, QRect(4, 2 * CELL_SIZE + 28, 14, 16)), 0);
    QCOMPARE(ink_pixels(look, QRect(x - 7, 8 * CELL_SIZE + 52, 14, 16)), 0);
    QVERIFY(f.app.export_to(dir.filePath("board.png"), ExportFormat::Png));
    QVERIFY(QImage(dir.filePath("board.png")).convertToFormat(QImage::Format_RGB32) == look);
    QVERIFY(f.app.export_to(dir.filePath("board.svg"), ExportFormat::Svg));
    QVERIFY(bytes_of(dir.filePath("board.svg")).contains("stroke=\"#c01818\""));
}

void TestLinks::painted_from_the_kept_layer_data()
{
    QTest::addColumn<int>("cell");
    QTest::addColumn<int>("ratio");
    QTest::newRow("cells of 72") << 72 << 1;
    QTest::newRow("cells of 144") << 144 << 1;
    QTest::newRow("cells of 216") << 216 << 1;
    QTest::newRow("cells of 72, pixel ratio 2") << 72 << 2;
}

// The links kept painted, in parts where they have ink, give the very
// pixels of the same links painted on a clear layer of the board's size
// and laid over it whole; painted again from the parts kept, and after a
// change that bends one of them, and back.
void TestLinks::painted_from_the_kept_layer()
{
    QFETCH(int, cell);
    QFETCH(int, ratio);
    Sheet sheet;
    for (auto &row : sheet.candidates)
        for (auto &marks : row)
            marks = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int c = 1; c < 8; ++c)
        sheet.candidates[2][c].clear();  // row 3 clear for the weak link
    sheet.colour_mark(3, 3, 4, 2);
    QVERIFY(add_link(sheet, link(0, 0, 1, 8, 8, 9, true)));
    QVERIFY(add_link(sheet, link(2, 0, 4, 2, 8, 4, false)));
    QVERIFY(add_link(sheet, link(1, 1, 5, 1, 1, 6, true)));
    QVERIFY(add_link(sheet, Link{mark_end(8, 3, 7), LinkEnd{7, {link_cell(6, 3), link_cell(7, 3)}}, false}));
    Sheet changed = sheet;
    changed.toggle_mark(2, 4, 4);  // in the weak link's way: bends it
    const auto strokes = [](const Sheet &s) {
        Picture links;
        for (const Item &item : redraw(s))
            if (std::holds_alternative<LinkStroke>(item))
                links.push_back(item);
        return links;
    };
    QVERIFY(strokes(changed) != strokes(sheet));
    const BoardLook look{BoardScale{cell}, 1.0, false, std::nullopt, QColor("#3584e4"), {}};
    const int side = BoardScale{cell}.board_pixels() * ratio;
    const auto blank = [&] {
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        return image;
    };
    // The board without its links, then the links painted on a clear
    // layer of the board's size (each cell covered, in no colour, so that
    // the layer gets no white) laid over it whole.
    const auto expected = [&](const Sheet &s) {
        Picture board, links;
        for (const Item &item : redraw(s))
            (std::holds_alternative<LinkStroke>(item) || std::holds_alternative<GroupFrame>(item) ? links : board)
                .push_back(item);
        for (int r = 0; r < SIZE; ++r)
            for (int c = 0; c < SIZE; ++c)
                links.insert(links.begin(), FilledRect{c * CELL_SIZE, r * CELL_SIZE, (c + 1) * CELL_SIZE,
                                                       (r + 1) * CELL_SIZE, "transparent"});
        QImage image = blank();
        QImage layer(side, side, QImage::Format_ARGB32_Premultiplied);
        layer.setDevicePixelRatio(ratio);
        layer.fill(Qt::transparent);
        BoardPainter straight;
        straight.set_tiles(false);
        {
            QPainter on(&image);
            straight.paint(on, board, look);
        }
        {
            QPainter on(&layer);
            straight.paint(on, links, look);
        }
        QPainter on(&image);
        on.drawImage(QPointF(0, 0), layer);
        on.end();
        return image;
    };
    BoardPainter kept;
    const auto painted = [&](const Sheet &s) {
        QImage image = blank();
        QPainter on(&image);
        kept.paint(on, redraw(s), look);
        return image;
    };
    const QImage first = expected(sheet), second = expected(changed);
    QVERIFY(first != second);
    int step = 0;
    for (const Sheet *s : {&sheet, &sheet, &changed, &sheet, &changed, &changed}) {
        const QImage now = painted(*s), want = s == &sheet ? first : second;
        ++step;
        if (now == want)
            continue;
        for (int y = 0; y < now.height(); ++y)
            for (int x = 0; x < now.width(); ++x)
                if (now.pixel(x, y) != want.pixel(x, y))
                    QFAIL(qPrintable(QString("paint %1: first differing pixel (%2, %3): %4, expected %5")
                                         .arg(step).arg(x).arg(y).arg(now.pixel(x, y), 8, 16).arg(want.pixel(x, y), 8, 16)));
    }
}

// A drag with Shift draws a strong link, with Ctrl a weak one; Shift let
// go where it was pressed is a plain click; a drag without either draws
// nothing beyond what its press does.
void TestLinks::drawn_with_the_mouse()
{
    AppFixture f;
    f.start_with("(0,5){1} (4,4){1,4} (4,5){1,4}");
    f.app.history->clear();
    QWidget *board = f.app.canvas;
    const auto drag = [&](QPoint from, QPoint to, Qt::KeyboardModifiers held) {
        QTest::mousePress(board, Qt::LeftButton, held, from);
        QTest::mouseMove(board, to);
        QTest::mouseRelease(board, Qt::LeftButton, held, to);
    };
    drag(AppFixture::slot(4, 4, 1), AppFixture::slot(4, 5, 1), Qt::ShiftModifier);
    QCOMPARE(links_text(f.app.sheet().links), QString("1r5c5=1r5c6"));
    drag(AppFixture::slot(4, 5, 1), AppFixture::slot(0, 5, 1), Qt::ControlModifier);
    QCOMPARE(links_text(f.app.sheet().links), QString("1r5c5=1r5c6 1r5c6-1r1c6"));
    QCOMPARE(f.app.history->count(), 2);
    // To a slot without a mark: nothing.
    drag(AppFixture::slot(4, 4, 4), AppFixture::slot(4, 5, 9), Qt::ShiftModifier);
    QCOMPARE(f.app.history->count(), 2);
    // Shift held on a click: the click as it always was.
    drag(AppFixture::slot(4, 4, 9), AppFixture::slot(4, 4, 9), Qt::ShiftModifier);
    QCOMPARE(sheet_text(f.app.sheet()), QString("(0,5){1} (4,4){1,4,9} (4,5){1,4}"));
    // A plain drag is its press alone.
    drag(AppFixture::slot(4, 4, 4), AppFixture::slot(4, 5, 4), Qt::NoModifier);
    QCOMPARE(sheet_text(f.app.sheet()), QString("(0,5){1} (4,4){1,9} (4,5){1,4}"));
    QCOMPARE(links_text(f.app.sheet().links), QString("1r5c5=1r5c6 1r5c6-1r1c6"));
    QVERIFY(look_of(board) == picture_of(f.app.sheet()));
    // The right click's menu offers a start and an end, and each link's removal.
    std::unique_ptr<QMenu> menu = f.app.colour_menu(Cell{4, 4}, 9, false);
    entry(menu.get(), "候補 9 からリンクを始める")->trigger();
    menu = f.app.colour_menu(Cell{4, 5}, 4, false);
    QVERIFY(entry(menu.get(), "r5c5 の 9 から候補 4 へ強いリンク"));
    entry(menu.get(), "r5c5 の 9 から候補 4 へ弱いリンク")->trigger();
    QCOMPARE(links_text(f.app.sheet().links), QString("1r5c5=1r5c6 1r5c6-1r1c6 9r5c5-4r5c6"));
    menu = f.app.colour_menu(Cell{4, 5}, 1, false);
    QVERIFY2(entry(menu.get(), "r5c5 の 1 との強いリンクを消す") && entry(menu.get(), "r1c6 の 1 との弱いリンクを消す"),
             qPrintable(menu->actions().size() ? menu->actions().last()->text() : QString()));
    entry(menu.get(), "r5c5 の 1 との強いリンクを消す")->trigger();
    QCOMPARE(links_text(f.app.sheet().links), QString("1r5c6-1r1c6 9r5c5-4r5c6"));
    f.app.undo();
    QCOMPARE(links_text(f.app.sheet().links), QString("1r5c5=1r5c6 1r5c6-1r1c6 9r5c5-4r5c6"));
}

// The cursor's cell and one of its marks start a link from the menu the
// Menu key opens; another cell's mark, chosen the same way, ends it.
void TestLinks::drawn_with_the_keyboard()
{
    AppFixture f;
    f.start_with("(4,4){2,9} (4,6){2,5}");
    QVERIFY(QTest::qWaitForWindowActive(&f.root));
    f.app.canvas->setFocus();
    QTRY_VERIFY(f.app.canvas->hasFocus());
    f.app.history->clear();
    // Chooses an entry of a submenu of the menu the key opens.
    const auto choose = [&](const QString &submenu, const QString &text) {
        bool found = false;
        QTimer::singleShot(0, [&] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                QAction *a = entry(menu, text, submenu);
                found = a && a->isEnabled();
                menu->close();
                if (found)
                    a->trigger();
            }
        });
        QTest::keyClick(f.app.canvas, Qt::Key_F10, Qt::ShiftModifier);
        QVERIFY2(found, qPrintable(submenu + " / " + text));
        // The window gets the keyboard back, as a window manager gives it.
        if (!f.root.isActiveWindow()) {
            f.root.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&f.root));
        }
    };
    choose("候補 9 のリンク", "候補 9 からリンクを始める");
    QTRY_VERIFY(f.app.canvas->hasFocus());
    QCOMPARE(f.app.link_start().has_value(), true);
    QTest::keyClick(f.app.canvas, Qt::Key_Right);
    QTest::keyClick(f.app.canvas, Qt::Key_Right);
    QCOMPARE(f.app.canvas->cursor(), (Cell{4, 6}));
    choose("候補 5 のリンク", "r5c5 の 9 から候補 5 へ強いリンク");
    QCOMPARE(links_text(f.app.sheet().links), QString("9r5c5=5r5c7"));
    QCOMPARE(f.app.history->count(), 1);
    // Painted at once, under the cursor's ring.
    QVERIFY(ink_pixels(look_of(f.app.canvas), QRect(4 * CELL_SIZE, 4 * CELL_SIZE, 3 * CELL_SIZE, CELL_SIZE)) > 0);
    // Taken off from the keyboard, too.
    choose("候補 5 のリンク", "r5c5 の 9 との強いリンクを消す");
    QVERIFY(f.app.sheet().links.empty());
    f.app.undo();
    QCOMPARE(links_text(f.app.sheet().links), QString("9r5c5=5r5c7"));
    // And with keys alone: L and a digit start at the cursor's mark, = or -
    // and a digit end there, the chain going on from that end. The digits
    // draw no marks; a mark that is not there draws nothing.
    f.app.clear_links();
    const auto press = [&](const QString &keys) {
        for (const QString &k : keys.split(' '))
            QTest::keyClick(f.app.canvas, k == "=" ? Qt::Key_Equal : k == "-" ? Qt::Key_Minus : k == "L" ? Qt::Key_L
                                          : k == "Left" ? Qt::Key_Left : k == "Down" ? Qt::Key_Down
                                                        : Qt::Key(Qt::Key_0 + k.toInt()));
    };
    const int steps = f.app.history->count();
    press("L 2 Left Left = 2 - 9 = 7 Down L 3");
    QCOMPARE(links_text(f.app.sheet().links), QString("2r5c7=2r5c5 2r5c5-9r5c5"));
    QCOMPARE(sheet_text(f.app.sheet()), QString("(4,4){2,9} (4,6){2,5}"));
    QCOMPARE(f.app.history->count(), steps + 2);
    QCOMPARE(f.app.canvas->cursor(), (Cell{5, 4}));
    // A key after L that is no digit goes its own way.
    press("L Left 5");
    QCOMPARE(sheet_text(f.app.sheet()), QString("(4,4){2,9} (4,6){2,5} (5,3){5}"));
}

// A cell's words carry its links after its colours, and change with them.
void TestLinks::heard_by_the_screen_reader()
{
    AppFixture f;
    f.start_with("(0,6){4} (1,3){5} (1,4){5} (4,3){5} (4,4){1,4,9}");
    QAccessibleTableInterface *table = QAccessible::queryAccessibleInterface(f.app.canvas)->tableInterface();
    const auto name = [&](int r, int c) { return table->cellAt(r, c)->text(QAccessible::Name); };
    f.app.colour_mark(Cell{4, 4}, 4, 2);
    f.app.draw_link(link(4, 4, 4, 0, 6, 4, true));
    QCOMPARE(name(4, 4), QString("候補 1 4 9、4は青、4は r1c7 の 4 と強いリンク"));
    QCOMPARE(name(0, 6), QString("候補 4、4は r5c5 の 4 と強いリンク"));
    f.app.draw_link(Link{mark_end(4, 3, 5), LinkEnd{5, {link_cell(1, 3), link_cell(1, 4)}}, false});
    QCOMPARE(name(4, 3), QString("候補 5、5は r2c45 の 5 と弱いリンク"));
    QCOMPARE(name(1, 4), QString("候補 5、5は r2c45 として r5c4 の 5 と弱いリンク"));
    f.app.undo();
    QCOMPARE(name(4, 3), QString("候補 5"));
}

QTEST_MAIN(TestLinks)
#include "test_links.moc"
