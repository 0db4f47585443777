// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet from the keyboard, on the offscreen platform with real key
// events: the Tab order, the cell cursor and its picture, the keys on the
// board and of the window, and the board as a table of cells for screen
// readers, read in-process.
#include "app_fixture.h"
#include "error_boundary.h"
#include "modal_answerer.h"
#include "sheet_text.h"

#include <QAccessible>
#include <QMenu>
#include <QMenuBar>
#include <QUndoStack>

using namespace quendle;

namespace {

// "ctrl+Home", "shift+1", "kp+3", "Delete", "7": a key and its modifiers.
QKeyCombination key_named(const QString &name)
{
    Qt::KeyboardModifiers mods;
    // The last part is the key and the parts before it are modifiers, so "kp+ctrl+4" gives 4 with
    // both keypad and Ctrl held.
    QStringList parts = name.split('+');
    const QString key = parts.takeLast();
    // Anything before the key that is not ctrl, shift or alt counts as the keypad, so "kp" is not
    // tested by name.
    for (const QString &m : parts)
        mods |= m == "ctrl" ? Qt::ControlModifier : m == "shift" ? Qt::ShiftModifier
              : m == "alt"  ? Qt::AltModifier     : Qt::KeypadModifier;
    static const QMap<QString, Qt::Key> named = {
        {"Left", Qt::Key_Left}, {"Right", Qt::Key_Right}, {"Up", Qt::Key_Up}, {"Down", Qt::Key_Down},
        {"Home", Qt::Key_Home}, {"End", Qt::Key_End}, {"Delete", Qt::Key_Delete},
        {"Backspace", Qt::Key_Backspace}, {"Tab", Qt::Key_Tab}, {"a", Qt::Key_A}, {"Space", Qt::Key_Space},
    };
    // Digits are not in the table: "7" becomes Qt::Key_0 + 7, which is Qt::Key_7. A name that is
    // neither in the table nor a number converts to 0 and so presses the 0 key; a row that needs a
    // new key needs a new table entry first.
    const Qt::Key k = named.contains(key) ? named.value(key) : Qt::Key(Qt::Key_0 + key.toInt());
    return QKeyCombination(mods, k);
}

// Row before column, both counted from 0, so the centre cell reads "4,4".
QString cursor_of(const SudokuApp &app)
{
    return QString("%1,%2").arg(app.canvas->cursor().row).arg(app.canvas->cursor().col);
}

// How many pixels of an image lie outside a rectangle and differ from another.
int differences_outside(const QImage &a, const QImage &b, const QRect &inside)
{
    // The first image sets the bounds of the scan, so the second must be at least as large. Each
    // comparison adds 0 or 1.
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += !inside.contains(x, y) && a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// Rows run down and columns across, so the column gives x and the row gives y: cell (4,5) starts
// five cells across and four down.
QRect cell_rect(int r, int c)
{
    return QRect(c * CELL_SIZE, r * CELL_SIZE, CELL_SIZE, CELL_SIZE);
}

}  // namespace

// Each test builds its own AppFixture, so no sheet, cursor or undo history carries over from one
// test to the next. Tests that need the cursor on the board start with tab_to_board and then check
// for failure themselves.
class TestKeyboard : public QObject {
    Q_OBJECT
private slots:
    void tab_order_and_clicks_give_no_focus();
    void keys_on_the_board_data();
    void keys_on_the_board();
    void keys_without_the_board_focused_do_nothing();
    void a_click_moves_the_cursor_while_focused();
    void cursor_shown_only_with_focus();
    void window_keys();
    void menus_look_as_before();
    void board_is_a_table_of_cells();
    void cells_speak_their_content();

private:
    // A window with the board holding the keyboard, reached with Tab.
    void tab_to_board(AppFixture &f);
};

// Eleven Tabs are one for the clear button, nine for the number buttons and one for the board. The
// count holds while none of these has the focus yet. A failed check here returns from this helper
// alone, so callers must look at QTest::currentTestFailed() before they go on.
void TestKeyboard::tab_to_board(AppFixture &f)
{
    QVERIFY(QTest::qWaitForWindowActive(&f.root));
    for (int i = 0; i < 11; ++i)
        f.key(Qt::Key_Tab);
    // The cast gives both sides the same pointer type, which QCOMPARE needs.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.app.canvas));
}

void TestKeyboard::tab_order_and_clicks_give_no_focus()
{
    AppFixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.root));
    // Nothing the mouse reaches holds the keyboard at start, or after clicks.
    QList<QWidget *> chain = {f.app.clear_button};
    for (const auto &[n, button] : f.app.num_buttons)
        chain << button;
    chain << f.app.canvas;
    QVERIFY(!chain.contains(QApplication::focusWidget()));
    f.click(AppFixture::slot(0, 0, 1));
    QTest::mouseClick(f.app.num_buttons.at(3), Qt::LeftButton);
    QVERIFY(!chain.contains(QApplication::focusWidget()));
    // The click on the button did its work even though the button did not take the focus.
    QCOMPARE(f.app.sheet().focus_num, 3);

    // The first Tab enters the chain from outside it; each later one must move exactly one place.
    for (QWidget *w : chain) {
        f.key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w);
    }
    f.key(Qt::SHIFT | Qt::Key_Backtab);
    // One step back from the board, index 10, is index 9: the button for number 9.
    QCOMPARE(QApplication::focusWidget(), chain[9]);
    // Space presses the focused button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(f.app.sheet().focus_num, 9);
}

// Sheets are written as text with rows and columns from 0: "(4,4)=5" is a number and "(4,4){1,2}"
// are marks, with numbers listed before marks. Keys are separated by spaces and read by key_named.
void TestKeyboard::keys_on_the_board_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("cursor");
    QTest::addColumn<int>("steps");  // undo steps the keys made

    QTest::newRow("starts at the centre") << "" << "" << "" << "4,4" << 0;
    // From row 4, four Ups reach row 0 and the fifth changes nothing; Left then goes from column 4
    // to 3. Moving the cursor adds no undo step.
    QTest::newRow("arrows, stopping at the edge")
        << "" << "Up Up Up Up Up Left" << "" << "0,3" << 0;
    QTest::newRow("Home, End, Ctrl+Home, Ctrl+End") << "" << "Down End" << "" << "5,8" << 0;
    QTest::newRow("corners") << "" << "ctrl+End Home ctrl+Home" << "" << "0,0" << 0;
    // The second 3 takes the first one off again, leaving 7. Taking a mark off is a step of its
    // own, hence three.
    QTest::newRow("marks on and off") << "" << "3 7 3" << "(4,4){7}" << "4,4" << 3;
    QTest::newRow("keypad and shifted digits mark too") << "" << "kp+2 shift+8" << "(4,4){2,8}" << "4,4" << 2;
    QTest::newRow("a digit on a number does nothing") << "(4,4)=5" << "3" << "(4,4)=5" << "4,4" << 0;
    // Writing the number and clearing the marks are a single step, so one undo must bring both
    // marks back.
    QTest::newRow("Ctrl+digit writes over the marks") << "(4,4){1,2}" << "ctrl+7" << "(4,4)=7" << "4,4" << 1;
    QTest::newRow("Ctrl+digit replaces a number") << "(4,4)=5" << "ctrl+9" << "(4,4)=9" << "4,4" << 1;
    QTest::newRow("Ctrl+digit with the same number is no step") << "(4,4)=5" << "ctrl+5" << "(4,4)=5" << "4,4" << 0;
    // A cell can hold a number and marks at once. Delete takes the number and leaves the marks.
    QTest::newRow("Delete lets the marks show") << "(4,4)=5 (4,4){1}" << "Delete" << "(4,4){1}" << "4,4" << 1;
    QTest::newRow("Backspace and 0 erase too")
        << "(4,4)=5 (4,5)=6" << "Backspace Right 0" << "" << "4,5" << 2;
    // The erasing keys act on numbers alone: the mark stays, and no empty step is put on the
    // history.
    QTest::newRow("erasing an empty cell is no step") << "(4,4){2}" << "Delete 0 Backspace" << "(4,4){2}" << "4,4" << 0;
    // The marks 1 and 2 go in at (8,8), Left leads to (8,7) for the 3, and Up to (7,7) for the 4.
    // Two marks and two numbers make four steps.
    QTest::newRow("a walk in the bottom-right box")
        << "" << "ctrl+End 1 2 Left ctrl+3 Up kp+ctrl+4"
        << "(7,7)=4 (8,7)=3 (8,8){1,2}" << "7,7" << 4;
    QTest::newRow("other keys do nothing") << "" << "a Space" << "" << "4,4" << 0;
}

void TestKeyboard::keys_on_the_board()
{
    QFETCH(QString, start);
    QFETCH(QString, keys);
    QFETCH(QString, result);
    QFETCH(QString, cursor);
    QFETCH(int, steps);

    AppFixture f;
    f.start_with(start);
    // Setting up the sheet must not count towards the steps, nor be something that the undo loop
    // could take back.
    f.app.history->clear();
    tab_to_board(f);
    if (QTest::currentTestFailed())
        return;
    // Skipping empty parts lets a row without keys run the loop zero times, which is how the
    // starting cursor is tested.
    for (const QString &k : keys.split(' ', Qt::SkipEmptyParts))
        QTest::keyClick(f.app.canvas, key_named(k).key(), key_named(k).keyboardModifiers());
    QCOMPARE(sheet_text(f.app.sheet()), result);
    QCOMPARE(cursor_of(f.app), cursor);
    QCOMPARE(f.app.history->count(), steps);
    QVERIFY(look_of(f.app.canvas) != picture_of(f.app.sheet()));  // the cursor is drawn
    // Each step undoes as one, back to the start; the cursor stays.
    for (int i = 0; i < steps; ++i)
        f.key(Qt::CTRL | Qt::Key_Z);
    // Undoing exactly the counted steps must give the starting text, which also shows that no step
    // covers less than one key's change.
    QCOMPARE(sheet_text(f.app.sheet()), start);
    QCOMPARE(cursor_of(f.app), cursor);
}

void TestKeyboard::keys_without_the_board_focused_do_nothing()
{
    AppFixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.root));
    f.click(AppFixture::slot(4, 4, 5));  // a click leaves the keyboard where it was
    for (const char *k : {"3", "ctrl+7", "Delete", "Left", "0", "kp+1"})
        f.key(key_named(k));
    QCOMPARE(sheet_text(f.app.sheet()), QString("(4,4){5}"));
    // The one step is the click's own mark; the six keys added none.
    QCOMPARE(f.app.history->count(), 1);
    QVERIFY(look_of(f.app.canvas) == picture_of(f.app.sheet()));
}

void TestKeyboard::a_click_moves_the_cursor_while_focused()
{
    AppFixture f;
    tab_to_board(f);
    if (QTest::currentTestFailed())
        return;
    // The slot is row, column and digit, so this click both marks 5 in cell (2,3) and brings the
    // cursor there.
    f.click(AppFixture::slot(2, 3, 5));
    QCOMPARE(cursor_of(f.app), QString("2,3"));
    QCOMPARE(sheet_text(f.app.sheet()), QString("(2,3){5}"));
    f.double_click(AppFixture::slot(7, 1, 9));
    QCOMPARE(cursor_of(f.app), QString("7,1"));
    QCOMPARE(sheet_text(f.app.sheet()), QString("(7,1)=9 (2,3){5}"));
    // Mouse and keyboard share one cursor: Delete erases the 9 in the cell just double-clicked and
    // leaves the mark in (2,3).
    QTest::keyClick(f.app.canvas, Qt::Key_Delete);
    QCOMPARE(sheet_text(f.app.sheet()), QString("(2,3){5}"));
    // Off the board, the cursor stays where it was.
    f.click(QPoint(-1, 5));
    QCOMPARE(cursor_of(f.app), QString("7,1"));
}

void TestKeyboard::cursor_shown_only_with_focus()
{
    AppFixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.root));
    // The cursor will start on the marks at (4,4) and later step right onto the 8, so it is
    // checked over both kinds of content.
    f.start_with("(4,5)=8 (4,4){1,3,7,9}");
    f.app.select_focus_number(8);
    // Taken after the focus number is chosen, so that its effect on the picture is not mistaken
    // for the cursor's.
    const QImage plain = picture_of(f.app.sheet());
    QVERIFY(look_of(f.app.canvas) == plain);

    tab_to_board(f);
    if (QTest::currentTestFailed())
        return;
    const QImage focused = look_of(f.app.canvas);
    // Only the cursor's cell changes, and it holds the highlight colour.
    QCOMPARE(differences_outside(focused, plain, cell_rect(4, 4)), 0);
    const QRgb highlight = f.app.canvas->palette().color(QPalette::Highlight).rgb();
    int outline = 0;
    for (int y = 0; y < CELL_SIZE; ++y)
        for (int x = 0; x < CELL_SIZE; ++x)
            outline += focused.pixel(4 * CELL_SIZE + x, 4 * CELL_SIZE + y) == highlight;
    // The outline is a ring 3 pixels wide around a 60 by 60 square. Its four sides without the
    // corners have 4 * 3 * 60 = 720 pixels; the corners would add 36.
    QVERIFY2(outline >= 4 * 3 * 60, qPrintable(QString::number(outline)));
    // No digit is hidden: every dark pixel of the marks is still dark.
    for (int y = 0; y < CELL_SIZE; ++y)
        for (int x = 0; x < CELL_SIZE; ++x) {
            const QPoint p(4 * CELL_SIZE + x, 4 * CELL_SIZE + y);
            // The limits differ, under 60 before and under 100 after, so a dark pixel may lighten
            // a little but not vanish. Pixels near the cell's edges are left out.
            if (qGray(plain.pixel(p)) < 60 && x > 3 && y > 3 && x < 69 && y < 69)
                QVERIFY2(qGray(focused.pixel(p)) < 100, qPrintable(QString("%1,%2").arg(x).arg(y)));
        }
    // Each digit is painted once, as in every other cell: off the outline,
    // the cell is exactly as it is without the cursor.
    for (int y = 0; y < CELL_SIZE; ++y)
        for (int x = 0; x < CELL_SIZE; ++x) {
            // The ring covers 3 to 68 in both directions, less the inner square from 6 to 65.
            const bool outline_ring = x >= 3 && x <= 68 && y >= 3 && y <= 68 && !(x >= 6 && x <= 65 && y >= 6 && y <= 65);
            const QPoint p(4 * CELL_SIZE + x, 4 * CELL_SIZE + y);
            if (!outline_ring)
                QVERIFY2(focused.pixel(p) == plain.pixel(p), qPrintable(QString("%1,%2").arg(x).arg(y)));
        }

    QTest::keyClick(f.app.canvas, Qt::Key_Right);
    // No difference outside (4,5) also means that (4,4), which the cursor left, was painted back
    // as it was.
    QCOMPARE(differences_outside(look_of(f.app.canvas), plain, cell_rect(4, 5)), 0);
    // Tab leaves the board, and the cursor goes with the focus.
    f.key(Qt::Key_Tab);
    // The Tab order wraps round its eleven stops: this Tab is the first of the round, and the ten
    // below complete it.
    QVERIFY(QApplication::focusWidget() != f.app.canvas);
    QVERIFY(look_of(f.app.canvas) == plain);
    // And comes back where it was.
    for (int i = 0; i < 10; ++i)
        f.key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.app.canvas));
    QCOMPARE(cursor_of(f.app), QString("4,5"));
}

void TestKeyboard::window_keys()
{
    AppFixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.root));
    f.key(Qt::ALT | Qt::Key_5);
    QCOMPARE(f.app.sheet().focus_num, 5);
    QVERIFY(f.app.num_buttons.at(5)->styleSheet().contains("yellow"));
    f.key(Qt::ALT | Qt::Key_5);
    // The same key pressed again clears the focus number.
    QCOMPARE(f.app.sheet().focus_num, std::nullopt);
    // Alt+digit works from the board too, and is not a mark there.
    tab_to_board(f);
    if (QTest::currentTestFailed())
        return;
    f.key(Qt::ALT | Qt::Key_2);
    QCOMPARE(f.app.sheet().focus_num, 2);
    QCOMPARE(sheet_text(f.app.sheet()), QString());

    {
        // The answerer stands ready before the key is pressed, because the dialog opens and is
        // dealt with during the key press. A block for each key keeps its count apart from the
        // others.
        ModalAnswerer answerer({});
        f.key(Qt::CTRL | Qt::Key_S);
        QCOMPARE(answerer.seen().size(), 1);
        QVERIFY(answerer.seen()[0].kind == "file" && answerer.seen()[0].saving);
    }
    {
        ModalAnswerer answerer({});
        f.key(Qt::CTRL | Qt::Key_O);
        QCOMPARE(answerer.seen().size(), 1);
        QVERIFY(answerer.seen()[0].kind == "file" && !answerer.seen()[0].saving);
    }
    {
        ModalAnswerer answerer({});
        f.key(Qt::CTRL | Qt::SHIFT | Qt::Key_E);
        QCOMPARE(answerer.seen().size(), 1);
        QVERIFY(answerer.seen()[0].kind == "file" && answerer.seen()[0].saving);
        // Saving the sheet and exporting it both open a saving dialog; the filters tell them
        // apart.
        QCOMPARE(answerer.seen()[0].filters, QStringList({"PDF (*.pdf)", "SVG (*.svg)", "PNG (*.png)"}));
    }
    {
        ModalAnswerer answerer({});
        f.key(Qt::CTRL | Qt::Key_P);
        QCOMPARE(answerer.seen().size(), 1);
        QCOMPARE(answerer.seen()[0].kind, QString("print"));
    }
    {
        ModalAnswerer answerer({ModalAnswerer::press(QMessageBox::Ok)});
        f.key(Qt::Key_F1);
        QCOMPARE(answerer.seen().size(), 1);
        QCOMPARE(answerer.seen()[0].title, QString("操作方法"));
        // Two line breaks, so the help text has three lines.
        QCOMPARE(answerer.seen()[0].text.count('\n'), 2);
    }
    f.key(Qt::Key_F10);
    QTRY_VERIFY(f.app.file_menu->isVisible());
    // The arrows reach the new entries as they reach the others.
    QStringList reached;
    // Down passes over 読み取った画像を表示 and the separator, which stand between the third and fourth
    // entries reached. Without an active entry an empty text is recorded, so the comparison fails
    // readably instead of following a null pointer.
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(f.app.file_menu, Qt::Key_Down);
        reached << (f.app.file_menu->activeAction() ? f.app.file_menu->activeAction()->text() : QString());
    }
    QCOMPARE(reached, QStringList({"保存", "読み込み", "画像から読み込み", "印刷", "書き出し"}));
    QTest::keyClick(f.app.file_menu, Qt::Key_Escape);
    QTRY_VERIFY(!f.app.file_menu->isVisible());
}

void TestKeyboard::menus_look_as_before()
{
    AppFixture f;
    QStringList bar;
    for (QAction *a : f.root.menuBar()->actions())
        bar << a->text();
    QCOMPARE(bar, QStringList({"ファイル", "遊び方"}));
    QStringList entries;
    // Nothing after the bar means that the entry carries no shortcut of its own.
    for (QAction *a : f.app.file_menu->actions())
        entries << a->text() + "|" + a->shortcut().toString();
    // 印刷 and 書き出し below a separator; keys are the window's, not shown.
    QCOMPARE(entries, QStringList({"保存|", "読み込み|", "画像から読み込み|", "読み取った画像を表示|", "|", "印刷|", "書き出し|",
                                   "|", "すべての色を消す|", "すべてのリンクを消す|", "チェーンをコピー|", "|",
                                   "候補の強調：注目する数字|", "候補の強調：候補が二つのマス|", "候補の強調：なし|", "|",
                                   "仮置きを始める|", "仮置きを取り消す|", "仮置きを確定する|"}));
    // A bare "|" could also be an entry without text, so the first one is checked to be a real
    // separator.
    QVERIFY(f.app.file_menu->actions()[4]->isSeparator());
}

void TestKeyboard::board_is_a_table_of_cells()
{
    AppFixture f;
    QAccessibleInterface *board = QAccessible::queryAccessibleInterface(f.app.canvas);
    QVERIFY(board);
    QCOMPARE(board->role(), QAccessible::Table);
    QCOMPARE(board->text(QAccessible::Name), QString("盤面"));
    QVERIFY(board->text(QAccessible::Description).contains("矢印キー"));
    QVERIFY(board->text(QAccessible::Description).contains("R、C、B で"));
    QAccessibleTableInterface *table = board->tableInterface();
    QVERIFY(table);
    QCOMPARE(table->rowCount(), 9);
    QCOMPARE(table->columnCount(), 9);
    QCOMPARE(board->childCount(), 81);
    QVERIFY(!table->caption() && table->selectedCellCount() == 0);
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            QAccessibleInterface *cell = table->cellAt(r, c);
            QVERIFY(cell);
            // Children are numbered row by row: cell (2,3) is child 2 * 9 + 3 = 21.
            QCOMPARE(cell, board->child(r * 9 + c));  // the same object every time
            QCOMPARE(board->indexOfChild(cell), r * 9 + c);
            QCOMPARE(cell->role(), QAccessible::Cell);
            QCOMPARE(cell->parent(), board);
            QVERIFY(cell->object() == nullptr);
            QAccessibleTableCellInterface *ci = cell->tableCellInterface();
            QVERIFY(ci);
            QCOMPARE(ci->rowIndex(), r);
            QCOMPARE(ci->columnIndex(), c);
            QCOMPARE(ci->table(), board);
            // Accessible rectangles are in screen coordinates, hence the mapping from the board's
            // own.
            QCOMPARE(cell->rect(), QRect(f.app.canvas->mapToGlobal(QPoint(c * 72, r * 72)), QSize(72, 72)));
        }
    // Out of range, still a cell (a screen reader may ask anything).
    QVERIFY(table->cellAt(100, -3) != nullptr);
    // The last child is number 80, so 81 is the first index past the end.
    QVERIFY(board->child(81) == nullptr);
    // The cell under a point.
    const QPoint inside = f.app.canvas->mapToGlobal(QPoint(3 * 72 + 10, 2 * 72 + 60));
    QCOMPARE(board->childAt(inside.x(), inside.y()), table->cellAt(2, 3));

    // The focused cell is the cursor's, while the board holds the keyboard.
    QVERIFY(!board->focusChild());
    tab_to_board(f);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(board->focusChild(), table->cellAt(4, 4));
    QVERIFY(table->cellAt(4, 4)->state().focused);
    QTest::keyClick(f.app.canvas, Qt::Key_Up);
    QCOMPARE(board->focusChild(), table->cellAt(3, 4));
    // The focus moves with the cursor: the cell it left must stop reporting it.
    QVERIFY(!table->cellAt(4, 4)->state().focused);
    QCOMPARE(QAccessible::queryAccessibleInterface(f.app.canvas), board);
}

void TestKeyboard::cells_speak_their_content()
{
    AppFixture f;
    QAccessibleTableInterface *table = QAccessible::queryAccessibleInterface(f.app.canvas)->tableInterface();
    // The cell is looked up and asked anew at each call, so the same helper reads the content
    // before and after an edit.
    const auto name = [&](int r, int c) { return table->cellAt(r, c)->text(QAccessible::Name); };
    const auto description = [&](int r, int c) { return table->cellAt(r, c)->text(QAccessible::Description); };
    QCOMPARE(name(4, 4), QString("空き"));
    // Spoken positions count from 1, so (2,4) is row 3, column 5.
    QCOMPARE(description(2, 4), QString("3行5列"));
    tab_to_board(f);
    if (QTest::currentTestFailed())
        return;
    QTest::keyClick(f.app.canvas, Qt::Key_9);
    QTest::keyClick(f.app.canvas, Qt::Key_1);
    QTest::keyClick(f.app.canvas, Qt::Key_4);
    // The marks were typed 9, 1, 4 but are spoken in ascending order.
    QCOMPARE(name(4, 4), QString("候補 1 4 9"));
    QTest::keyClick(f.app.canvas, Qt::Key_5, Qt::ControlModifier);
    QCOMPARE(name(4, 4), QString("5"));
    f.key(Qt::ALT | Qt::Key_5);
    // With 5 as the focus number, (4,0) shares row 4 with the 5 at (4,4), so its description adds
    // that 5 cannot go there. The corner (0,0) shares no row, column or box with it and gets its
    // position alone.
    QCOMPARE(description(4, 0), QString("5行1列、5は置けない"));
    QCOMPARE(description(0, 0), QString("1行1列"));
    f.key(Qt::CTRL | Qt::Key_Z);
    // Undo takes back the 5, so the marks are spoken again and the note on (4,0) goes with it.
    QCOMPARE(name(4, 4), QString("候補 1 4 9"));
    QCOMPARE(description(4, 0), QString("5行1列"));
}

int main(int argc, char *argv[])
{
    // The application object must exist before a test creates its window, and it is a
    // GuardedApplication, so main is written out here instead of coming from QTEST_MAIN.
    GuardedApplication app(argc, argv);
    TestKeyboard test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_keyboard.moc"
