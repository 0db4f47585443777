// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader hears: the real program under Xvfb, on an
// accessibility (AT-SPI) bus of its own, read through libatspi as Orca
// reads it. Keys are real X key presses; what is heard are the focus and
// name and description changes the program sends, and the cells as the
// bridge serves them. Runs inside with_accessibility_bus.sh.
#include <atspi/atspi.h>  // before Qt, whose "signals" keyword GLib uses as a name

#include "doubtful_picture.h"
#include "x_server.h"

#include <QtTest>

namespace {

constexpr QSize SCREEN(1024, 800);

QString take(gchar *text)
{
    const QString s = QString::fromUtf8(text ? text : "");
    g_free(text);
    return s;
}

struct Heard {
    QString type;  // "focus", "name", "description", "shown", "announcement"
    QString role;
    QString name;  // an announcement's words
    QString description;
    int index = -1;  // in the table, row by row
    bool any_description = false;
};

// Words the program has the screen reader say: an announcement from the
// board where Qt has them, else a notification shown.
Heard said_aloud(const QString &words)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    Heard announced{"announcement", "table", words, "", -1};
    announced.any_description = true;  // the board's own
    return announced;
#else
    return {"shown", "notification", words, "", 0};
#endif
}

bool is_said_aloud(const Heard &h)
{
    return h.type == "shown" || h.type == "announcement";
}

QDebug operator<<(QDebug d, const Heard &h)
{
    return d << h.type << h.role << h.name << h.description << h.index;
}

}  // namespace

class TestScreenReader : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void tab_to_the_board_speaks_the_centre_cell();
    void keys_are_heard_on_the_focused_cell();
    void a_focus_number_is_heard_in_the_descriptions();
    void what_a_key_did_is_said();
    void the_table_as_the_bridge_serves_it();
    void a_cell_is_focused_only_while_the_board_holds_the_keyboard();
    void a_change_made_off_the_board_is_not_spoken();
    void a_message_box_shows_its_text_as_a_label();
    void a_cell_to_check_is_heard_so();
    void a_guess_is_heard_as_such();
    void a_row_column_and_box_are_heard();
    void a_link_drawn_with_keys_is_heard();

private:
    static void on_event(AtspiEvent *event, void *self);
    // Presses keys with xdotool, the window holding the keyboard.
    void keys(const QString &keys);
    // Waits until something like `expected` is heard after `from`; returns
    // the index of the heard event, or -1.
    int wait_to_hear(const Heard &expected, int from);
    AtspiAccessible *cell_at(int row, int col);
    QString cell_text(AtspiAccessible *cell, bool description);
    // The cells whose state says focused, as indexes in the table.
    QList<int> focused_cells();

    QProcess xvfb_;
    QProcess quendle_;
    QString display_;
    QString window_;
    AtspiEventListener *listener_ = nullptr;
    AtspiAccessible *table_ = nullptr;
    QList<Heard> heard_;
};

namespace {

// Whether the object has the state now; the state set is the caller's to free.
bool has_state(AtspiAccessible *accessible, AtspiStateType state)
{
    AtspiStateSet *states = atspi_accessible_get_state_set(accessible);
    const bool has = atspi_state_set_contains(states, state);
    g_object_unref(states);
    return has;
}

// The role by its number: AT-SPI's names for some roles change between
// releases ("push button" became "button").
QString role_of(AtspiAccessible *accessible)
{
    switch (atspi_accessible_get_role(accessible, nullptr)) {
    case ATSPI_ROLE_PUSH_BUTTON:
        return "push button";
    case ATSPI_ROLE_TABLE_CELL:
        return "table cell";
    default:
        return take(atspi_accessible_get_role_name(accessible, nullptr));
    }
}

}  // namespace

void TestScreenReader::on_event(AtspiEvent *event, void *self)
{
    auto *test = static_cast<TestScreenReader *>(self);
    Heard heard;
    const QString type = QString::fromUtf8(event->type);
    heard.type = type.contains("focused")           ? "focus"
                 : type.contains("showing")         ? "shown"
                 : type.contains("announcement")    ? "announcement"
                 : type.contains("accessible-name") ? "name"
                                                    : "description";
    // A focus or showing event counts when the state comes, not when it goes.
    if (event->source && ((heard.type != "focus" && heard.type != "shown") || event->detail1 == 1)) {
        heard.role = role_of(event->source);
        if (heard.type == "announcement")
            heard.name = G_VALUE_HOLDS_STRING(&event->any_data) ? QString::fromUtf8(g_value_get_string(&event->any_data))
                                                                : QString();
        else
            heard.name = take(atspi_accessible_get_name(event->source, nullptr));
        heard.description = take(atspi_accessible_get_description(event->source, nullptr));
        heard.index = atspi_accessible_get_index_in_parent(event->source, nullptr);
        test->heard_.append(heard);
    }
    g_boxed_free(ATSPI_TYPE_EVENT, event);
}

void TestScreenReader::initTestCase()
{
    for (const char *tool : {"Xvfb", "xdotool", "xclip"})
        if (QStandardPaths::findExecutable(tool).isEmpty())
            QFAIL(qPrintable(QString("%1 is not installed (scripts/setup --tests installs it)").arg(tool)));
    QVERIFY2(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"), "run inside with_accessibility_bus.sh");
    display_ = start_x_server(xvfb_, SCREEN);
    QVERIFY2(!display_.isEmpty(), "Xvfb did not start");

    // Listening before the program starts, so that it sends these kinds.
    QCOMPARE(atspi_init(), 0);
    listener_ = atspi_event_listener_new(on_event, this, nullptr);
    for (const char *kind : {"object:state-changed:focused", "object:state-changed:showing",
                             "object:property-change:accessible-name", "object:property-change:accessible-description",
                             "object:announcement"})
        QVERIFY(atspi_event_listener_register(listener_, kind, nullptr));

    QProcessEnvironment env = program_environment(display_);
    env.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    window_ = start_program(quendle_, env);
    QVERIFY2(!window_.isEmpty(), "the window did not show");

    // The program on the bus, and its board: the table named 盤面.
    QElapsedTimer timer;
    timer.start();
    while (!table_ && timer.elapsed() < WAIT_MS) {
        QTest::qWait(50);
        AtspiAccessible *desktop = atspi_get_desktop(0);
        for (int i = 0; i < atspi_accessible_get_child_count(desktop, nullptr) && !table_; ++i) {
            AtspiAccessible *app = atspi_accessible_get_child_at_index(desktop, i, nullptr);
            if (app && take(atspi_accessible_get_name(app, nullptr)) == "quendle") {
                // Breadth first through the window's objects.
                QList<AtspiAccessible *> queue = {app};
                while (!queue.isEmpty() && !table_) {
                    AtspiAccessible *a = queue.takeFirst();
                    if (atspi_accessible_get_role(a, nullptr) == ATSPI_ROLE_TABLE
                        && take(atspi_accessible_get_name(a, nullptr)) == "盤面") {
                        table_ = a;
                        break;
                    }
                    const int n = atspi_accessible_get_child_count(a, nullptr);
                    for (int c = 0; c < n && n < 50; ++c)
                        if (AtspiAccessible *child = atspi_accessible_get_child_at_index(a, c, nullptr))
                            queue.append(child);
                }
            }
        }
    }
    QVERIFY2(table_, "no table named 盤面 on the accessibility bus");
}

void TestScreenReader::cleanupTestCase()
{
    if (listener_)
        g_object_unref(listener_);
    quendle_.kill();
    quendle_.waitForFinished();
    xvfb_.terminate();
    xvfb_.waitForFinished();
}

void TestScreenReader::keys(const QString &keys)
{
    run("xdotool", {"windowfocus", "--sync", window_}, display_);
    for (const QString &key : keys.split(' ')) {
        QStringList mods = key.split('+');
        const QString last = mods.takeLast();
        if (mods.isEmpty()) {
            run("xdotool", {"key", "--clearmodifiers", last}, display_);
            continue;
        }
        // With a screen reader listening, Qt 6.4 holds each key press until
        // the screen reader has seen it: on a busy machine a digit pressed
        // on the very heels of Alt outruns the Alt, and the lone Alt then
        // opens the menu bar. A hand leaves a moment between the two.
        run("xdotool", {"keydown", "--clearmodifiers", mods.join('+')}, display_);
        QTest::qWait(150);
        run("xdotool", {"key", last}, display_);
        run("xdotool", {"keyup", mods.join('+')}, display_);
    }
}

int TestScreenReader::wait_to_hear(const Heard &expected, int from)
{
    QElapsedTimer timer;
    timer.start();
    do {
        for (int i = from; i < heard_.size(); ++i) {
            const Heard &h = heard_[i];
            if (h.type == expected.type && h.role == expected.role && h.name == expected.name
                && (expected.any_description || h.description == expected.description)
                && (expected.index < 0 || h.index == expected.index))
                return i;
        }
        QTest::qWait(20);
    } while (timer.elapsed() < WAIT_MS);
    qWarning() << "heard:" << heard_.mid(from);
    return -1;
}

AtspiAccessible *TestScreenReader::cell_at(int row, int col)
{
    return atspi_table_get_accessible_at(ATSPI_TABLE(table_), row, col, nullptr);
}

QString TestScreenReader::cell_text(AtspiAccessible *cell, bool description)
{
    if (!cell)
        return "(no cell)";
    return take(description ? atspi_accessible_get_description(cell, nullptr)
                            : atspi_accessible_get_name(cell, nullptr));
}

QList<int> TestScreenReader::focused_cells()
{
    QList<int> focused;
    for (int i = 0; i < 81; ++i)
        if (has_state(cell_at(i / 9, i % 9), ATSPI_STATE_FOCUSED))
            focused.append(i);
    return focused;
}

void TestScreenReader::tab_to_the_board_speaks_the_centre_cell()
{
    const int from = heard_.size();
    keys(QString("Tab ").repeated(11).trimmed());
    const int at = wait_to_hear({"focus", "table cell", "空き", "5行5列", 40}, from);
    QVERIFY(at >= 0);
    // The last thing focused is the cell, not the table around it.
    QTest::qWait(200);
    const QList<Heard> later = heard_.mid(at + 1);
    for (const Heard &h : later)
        QVERIFY2(h.type != "focus", qPrintable(h.role + " " + h.name));
}

void TestScreenReader::keys_are_heard_on_the_focused_cell()
{
    struct Step {
        QString key;
        Heard heard;
        int row, col;
    };
    const QList<Step> steps = {
        {"Right", {"focus", "table cell", "空き", "5行6列", 41}, 4, 5},
        {"3", {"name", "table cell", "候補 3", "5行6列", 41}, 4, 5},
        {"8", {"name", "table cell", "候補 3 8", "5行6列", 41}, 4, 5},
        {"ctrl+7", {"name", "table cell", "7", "5行6列", 41}, 4, 5},
        {"Delete", {"name", "table cell", "空き", "5行6列", 41}, 4, 5},
        {"ctrl+z", {"name", "table cell", "7", "5行6列", 41}, 4, 5},
        {"Up", {"focus", "table cell", "空き", "4行6列", 32}, 3, 5},
        {"ctrl+Home", {"focus", "table cell", "空き", "1行1列", 0}, 0, 0},
        {"ctrl+End", {"focus", "table cell", "空き", "9行9列", 80}, 8, 8},
        {"Home", {"focus", "table cell", "空き", "9行1列", 72}, 8, 0},
    };
    for (const Step &step : steps) {
        const int from = heard_.size();
        keys(step.key);
        QVERIFY2(wait_to_hear(step.heard, from) >= 0, qPrintable("after " + step.key));
        // Read again as a screen reader asks for it.
        AtspiAccessible *cell = cell_at(step.row, step.col);
        QCOMPARE(cell_text(cell, false), step.heard.name);
        QCOMPARE(cell_text(cell, true), step.heard.description);
        QVERIFY(has_state(cell, ATSPI_STATE_FOCUSED));
    }
}

void TestScreenReader::a_focus_number_is_heard_in_the_descriptions()
{
    // The 7 of row 5 blocks 7 in every cell of its row.
    const int from = heard_.size();
    keys("alt+7");
    QVERIFY(wait_to_hear({"description", "table cell", "空き", "5行1列、7は置けない", 36}, from) >= 0);
    QCOMPARE(cell_text(cell_at(4, 0), true), QString("5行1列、7は置けない"));
    QCOMPARE(cell_text(cell_at(0, 0), true), QString("1行1列"));
    QCOMPARE(cell_text(cell_at(4, 5), true), QString("5行6列、7は置けない"));
}

// What each key did reaches the screen reader in the cell's own words: the
// focused cell's new name, which Orca 48 reads itself, and with Qt 6.4 (whose
// Orca takes a cell's new name for noise) the same words said aloud. The
// focus number is said aloud, with what it means for the cursor's cell where
// the cell's new description is not read.
void TestScreenReader::what_a_key_did_is_said()
{
    // The cursor is on row 9, column 1, the focus number 7.
    const bool reads_cell_changes = QT_VERSION >= QT_VERSION_CHECK(6, 8, 0);
    struct Step {
        QString key;
        QString words;
        bool cell;  // the words are the cell's new name
    };
    const QList<Step> steps = {
        {"4", "候補 4", true},
        {"ctrl+4", "4", true},
        {"alt+7", "注目なし", false},
        {"alt+4", reads_cell_changes ? "4に注目" : "4に注目、4は置けない", false},
        {"Delete", "空き", true},
        {"ctrl+z", "4", true},
    };
    for (const Step &step : steps) {
        const int from = heard_.size();
        keys(step.key);
        if (step.cell) {
            Heard renamed{"name", "table cell", step.words, "", 72};
            renamed.any_description = true;
            QVERIFY2(wait_to_hear(renamed, from) >= 0, qPrintable("after " + step.key));
        }
        if (!step.cell || !reads_cell_changes)
            QVERIFY2(wait_to_hear(said_aloud(step.words), from) >= 0, qPrintable("after " + step.key));
    }
    // A key that changes nothing says nothing: 3 on a number, then a move.
    const int from = heard_.size();
    keys("3");
    keys("Up");
    QVERIFY(wait_to_hear({"focus", "table cell", "空き", "8行1列、4は置けない", 63}, from) >= 0);
    for (const Heard &h : heard_.mid(from))
        QVERIFY2(!is_said_aloud(h), qPrintable(h.name));
    for (const Heard &h : heard_.mid(from))
        QVERIFY2(h.type != "name", qPrintable(h.name));
}

void TestScreenReader::the_table_as_the_bridge_serves_it()
{
    AtspiTable *table = ATSPI_TABLE(table_);
    QCOMPARE(atspi_table_get_n_rows(table, nullptr), 9);
    QCOMPARE(atspi_table_get_n_columns(table, nullptr), 9);
    QCOMPARE(atspi_accessible_get_child_count(table_, nullptr), 81);
    QCOMPARE(atspi_table_get_row_at_index(table, 21, nullptr), 2);
    QCOMPARE(atspi_table_get_column_at_index(table, 21, nullptr), 3);
    AtspiAccessible *cell = cell_at(2, 3);
    QCOMPARE(atspi_accessible_get_index_in_parent(cell, nullptr), 21);
    QCOMPARE(cell_text(cell, true), QString("3行4列"));
    QCOMPARE(role_of(cell), QString("table cell"));
    // Out of range, as a screen reader may ask: an answer, and the program lives.
    gint row = -1, col = -1, rows = 0, cols = 0;
    gboolean selected = false;
    atspi_table_get_row_column_extents_at_index(table, 100, &row, &col, &rows, &cols, &selected, nullptr);
    cell_at(100, 100);
    cell_at(-1, 4);
    QTest::qWait(100);
    QCOMPARE(quendle_.state(), QProcess::Running);
    QCOMPARE(atspi_table_get_n_rows(table, nullptr), 9);
}

// Two focused objects, a button and a cell, would leave a screen reader to
// guess which one the keyboard is on.
void TestScreenReader::a_cell_is_focused_only_while_the_board_holds_the_keyboard()
{
    // The cursor is on row 8, column 1, the focus number 4.
    const QString nine = "9 に注目します。9 を置けないマスに色が付きます。もう一度押すと注目をやめます。";
    int from = heard_.size();
    keys("shift+Tab");
    QVERIFY(wait_to_hear({"focus", "push button", "9", nine, -1}, from) >= 0);
    QCOMPARE(focused_cells(), QList<int>{});

    from = heard_.size();
    keys("Tab");
    QVERIFY(wait_to_hear({"focus", "table cell", "空き", "8行1列、4は置けない", 63}, from) >= 0);
    QCOMPARE(focused_cells(), QList<int>{63});
}

// What a click or a paste does to the cursor's cell is not said while the
// keyboard is elsewhere: the user is not on that cell.
void TestScreenReader::a_change_made_off_the_board_is_not_spoken()
{
    const QString nine = "9 に注目します。9 を置けないマスに色が付きます。もう一度押すと注目をやめます。";
    int from = heard_.size();
    keys("shift+Tab");
    QVERIFY(wait_to_hear({"focus", "push button", "9", nine, -1}, from) >= 0);

    // A click on slot 1 of the cursor's cell.
    AtspiRect *cell = atspi_component_get_extents(ATSPI_COMPONENT(cell_at(7, 0)), ATSPI_COORD_TYPE_SCREEN, nullptr);
    QVERIFY(cell);
    const QPoint slot1(cell->x + cell->width / 6, cell->y + cell->height / 6);
    g_free(cell);
    from = heard_.size();
    run("xdotool", {"mousemove", "--sync", QString::number(slot1.x()), QString::number(slot1.y()), "click", "1"},
        display_);
    QVERIFY(wait_to_hear({"name", "table cell", "候補 1", "8行1列、4は置けない", 63}, from) >= 0);
    for (const Heard &h : heard_.mid(from))
        QVERIFY2(!is_said_aloud(h), qPrintable("after the click: " + h.name));

    // A paste that writes 9 there.
    QVERIFY(offer_on_clipboard(QString(63, '.') + "9" + QString(17, '.'), display_));
    from = heard_.size();
    keys("ctrl+v");
    QVERIFY(wait_to_hear({"name", "table cell", "9", "8行1列、4は置けない", 63}, from) >= 0);
    for (const Heard &h : heard_.mid(from))
        QVERIFY2(!is_said_aloud(h), qPrintable("after the paste: " + h.name));
    QCOMPARE(focused_cells(), QList<int>{});
}

// A screen reader presents a message box (an alert) by its title, then the
// labels in it that are showing and label nothing else, then its focused
// button: the box's whole text must be such a label.
void TestScreenReader::a_message_box_shows_its_text_as_a_label()
{
    const QString help = "・クリック：候補ON/OFF、確定数字の削除\n"
                         "・ダブルクリック：数字を確定\n"
                         "・上の数字ボタン：置けないマスを表示";
    keys("F1");
    AtspiAccessible *app = atspi_accessible_get_application(table_, nullptr);
    AtspiAccessible *alert = nullptr;
    QElapsedTimer timer;
    timer.start();
    while (!alert && timer.elapsed() < WAIT_MS) {
        QTest::qWait(50);
        for (int i = 0; i < atspi_accessible_get_child_count(app, nullptr) && !alert; ++i) {
            AtspiAccessible *window = atspi_accessible_get_child_at_index(app, i, nullptr);
            if (window && atspi_accessible_get_role(window, nullptr) == ATSPI_ROLE_ALERT
                && take(atspi_accessible_get_name(window, nullptr)) == "操作方法")
                alert = window;
        }
    }
    QVERIFY2(alert, "no alert named 操作方法");

    QList<AtspiAccessible *> labels;
    QList<AtspiAccessible *> queue = {alert};
    while (!queue.isEmpty()) {
        AtspiAccessible *a = queue.takeFirst();
        if (atspi_accessible_get_role(a, nullptr) == ATSPI_ROLE_LABEL)
            labels.append(a);
        for (int c = 0; c < atspi_accessible_get_child_count(a, nullptr); ++c)
            if (AtspiAccessible *child = atspi_accessible_get_child_at_index(a, c, nullptr))
                queue.append(child);
    }
    AtspiAccessible *text = nullptr;
    for (AtspiAccessible *label : labels)
        if (take(atspi_accessible_get_name(label, nullptr)) == help)
            text = label;
    QVERIFY2(text, "the help's text is no label of the box");
    QVERIFY(has_state(text, ATSPI_STATE_SHOWING));
    GArray *relations = atspi_accessible_get_relation_set(text, nullptr);
    QCOMPARE(relations ? int(relations->len) : 0, 0);
    if (relations)
        g_array_free(relations, true);

    // Closed with its button, from the keyboard it holds.
    // The one shown window besides the main one (a search by a Japanese
    // name fails in the C locale).
    QString box;
    for (const QString &id : run("xdotool", {"search", "--onlyvisible", "--name", "."}, display_).split('\n'))
        if (!id.isEmpty() && id != window_)
            box = id;
    QVERIFY(!box.isEmpty());
    QCOMPARE(run("xdotool", {"getwindowname", box}, display_), QString("操作方法"));
    run("xdotool", {"windowfocus", "--sync", box}, display_);
    run("xdotool", {"key", "Return"}, display_);
    timer.restart();
    while (has_state(alert, ATSPI_STATE_SHOWING)
           && timer.elapsed() < WAIT_MS)
        QTest::qWait(50);
    QVERIFY(!has_state(alert, ATSPI_STATE_SHOWING));
}

// A picture read with two cells the reader is unsure of: F8 takes the
// keyboard to each, and each is heard as to be checked until it is changed.
void TestScreenReader::a_cell_to_check_is_heard_so()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("doubtful.png");
    QVERIFY(doubtful_picture().save(path));
    QVERIFY(offer_file_on_clipboard(path, "image/png", display_));
    keys("ctrl+v");
    // The box that names them, answered.
    QString box;
    QElapsedTimer timer;
    timer.start();
    while (box.isEmpty() && timer.elapsed() < WAIT_MS) {
        QTest::qWait(50);
        for (const QString &id : run("xdotool", {"search", "--onlyvisible", "--name", "."}, display_).split('\n'))
            if (!id.isEmpty() && id != window_ && run("xdotool", {"getwindowname", id}, display_) == "読み取りの確認")
                box = id;
    }
    QVERIFY2(!box.isEmpty(), "no box naming the cells to check");
    run("xdotool", {"windowfocus", "--sync", box}, display_);
    run("xdotool", {"key", "Return"}, display_);
    timer.restart();
    while (run("xdotool", {"search", "--onlyvisible", "--name", "."}, display_).split('\n').contains(box)
           && timer.elapsed() < WAIT_MS)
        QTest::qWait(50);

    int from = heard_.size();
    keys("F8");
    Heard to_check{"focus", "table cell", "空き、要確認", "", 22};
    to_check.any_description = true;
    QVERIFY(wait_to_hear(to_check, from) >= 0);
    QCOMPARE(cell_text(cell_at(6, 0), false), QString("空き、要確認"));
    from = heard_.size();
    keys("F8");
    to_check.index = 54;
    QVERIFY(wait_to_hear(to_check, from) >= 0);
    // A mark set there: the cell is seen to.
    from = heard_.size();
    keys("5");
    Heard marked{"name", "table cell", "候補 5", "", 54};
    marked.any_description = true;
    QVERIFY(wait_to_hear(marked, from) >= 0);
    QCOMPARE(cell_text(cell_at(2, 4), false), QString("空き、要確認"));
}

// What a guess writes is heard as the guess's, in the cell's name; its
// start, its drop and its keep are said aloud as the change they make.
void TestScreenReader::a_guess_is_heard_as_such()
{
    // The cursor is on row 7, column 1, which holds mark 5.
    struct Step {
        QString key;
        QString said;  // said aloud, or none
        QString name;  // the cursor's cell's new name, or none
    };
    const QList<Step> steps = {
        {"ctrl+k", "仮置きを始めました", ""},
        {"ctrl+3", "", "3、仮置き"},
        {"Delete", "", "空き"},
        {"7", "", "候補 7、7は仮置き"},
        {"ctrl+shift+k", "仮置きを取り消しました、1 マスを元に戻しました", "候補 5"},
        {"ctrl+k", "仮置きを始めました", ""},
        {"ctrl+4", "", "4、仮置き"},
        {"ctrl+alt+k", "仮置きを確定しました、数字 1 個と候補 0 個を通常の書き込みにしました", "4"},
        {"ctrl+shift+k", "仮置きはしていません", ""},
    };
    for (const Step &step : steps) {
        const int from = heard_.size();
        keys(step.key);
        if (!step.name.isEmpty()) {
            Heard renamed{"name", "table cell", step.name, "", 54};
            renamed.any_description = true;
            QVERIFY2(wait_to_hear(renamed, from) >= 0, qPrintable("after " + step.key));
            QCOMPARE(cell_text(cell_at(6, 0), false), step.name);
        }
        if (!step.said.isEmpty())
            QVERIFY2(wait_to_hear(said_aloud(step.said), from) >= 0, qPrintable("after " + step.key));
    }
}

// On a position of its own: R, C and B say where the focus number stands
// and is marked in the cursor's row, column and box, P the box's cells of
// two marks, and F7 the filter of marks it turns to; none of it changes a
// cell.
void TestScreenReader::a_row_column_and_box_are_heard()
{
    // A 7 in row 3, column 7; nothing else.
    QVERIFY(offer_on_clipboard(QString(24, '.') + "7" + QString(56, '.'), display_));
    keys("ctrl+v");
    int from = heard_.size();
    keys("ctrl+Home Down Down Right Right Right Right");
    Heard reached{"focus", "table cell", "空き", "", 22};
    reached.any_description = true;
    QVERIFY(wait_to_hear(reached, from) >= 0);
    // The focus number 7 (where it was another, or none).
    if (!cell_text(cell_at(2, 0), true).contains("7は置けない")) {
        from = heard_.size();
        keys("alt+7");
        Heard described{"description", "table cell", "空き", "3行1列、7は置けない", 18};
        QVERIFY(wait_to_hear(described, from) >= 0);
    }
    struct Step {
        QString key;
        QString words;
    };
    const QList<Step> steps = {
        {"r", "3行：7は7列"},
        {"c", "5列：7はなし、候補7なし"},
        {"p", "上のブロック：候補が二つのマスはなし"},
        {"7", ""},
        {"r", "3行：7は7列、候補7は5列"},
        {"c", "5列：7はなし、候補7は3行"},
        {"b", "上のブロック：7はなし、候補7は3行5列"},
        {"2", ""},
        {"p", "上のブロック：候補が二つのマスは3行5列に2と7"},
        {"F7", "候補の強調：注目する数字"},
        {"F7", "候補の強調：候補が二つのマス"},
        {"F7", "候補の強調：なし"},
    };
    for (const Step &step : steps) {
        from = heard_.size();
        keys(step.key);
        if (step.words.isEmpty()) {
            Heard renamed{"name", "table cell", "", "", 22};
            renamed.any_description = true;
            renamed.name = step.key == "7" ? "候補 7" : "候補 2 7";
            QVERIFY2(wait_to_hear(renamed, from) >= 0, qPrintable("after " + step.key));
            continue;
        }
        QVERIFY2(wait_to_hear(said_aloud(step.words), from) >= 0, qPrintable("after " + step.key));
        for (const Heard &h : heard_.mid(from))
            QVERIFY2(h.type != "name", qPrintable("after " + step.key + ": " + h.name));
    }
    QCOMPARE(cell_text(cell_at(2, 4), false), QString("候補 2 7"));
    QCOMPARE(focused_cells(), QList<int>{22});
}

// L and a digit start a link at the cursor's mark, said aloud; = and a
// digit in another cell end it there, heard as that cell's new name, as
// any other change of the cursor's cell is; undone, the name is as it was.
void TestScreenReader::a_link_drawn_with_keys_is_heard()
{
    QVERIFY(offer_on_clipboard("1" + QString(80, '.'), display_));
    keys("ctrl+v");
    QTRY_COMPARE_WITH_TIMEOUT(cell_text(cell_at(0, 0), false), QString("1"), WAIT_MS);
    keys("ctrl+Home Right 5");
    Heard marked{"name", "table cell", "候補 5", "", 1};
    marked.any_description = true;
    int from = heard_.size();
    QVERIFY(wait_to_hear(marked, 0) >= 0);
    keys("l 5");
    QVERIFY(wait_to_hear(said_aloud("r1c2 の 5 からリンク"), from) >= 0);
    keys("Right Right 5");
    marked.index = 3;
    QVERIFY(wait_to_hear(marked, from) >= 0);
    from = heard_.size();
    keys("equal 5");
    const QString linked = "候補 5、5は r1c2 の 5 と強いリンク";
    Heard renamed{"name", "table cell", linked, "", 3};
    renamed.any_description = true;
    QVERIFY(wait_to_hear(renamed, from) >= 0);
    if (QT_VERSION < QT_VERSION_CHECK(6, 8, 0))
        QVERIFY(wait_to_hear(said_aloud(linked), from) >= 0);
    QCOMPARE(cell_text(cell_at(0, 3), false), linked);
    QCOMPARE(cell_text(cell_at(0, 1), false), QString("候補 5、5は r1c4 の 5 と強いリンク"));
    from = heard_.size();
    keys("ctrl+z");
    renamed.name = "候補 5";
    QVERIFY(wait_to_hear(renamed, from) >= 0);
}

QTEST_GUILESS_MAIN(TestScreenReader)
#include "test_screen_reader.moc"
