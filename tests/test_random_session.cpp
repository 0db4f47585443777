// SPDX-License-Identifier: GPL-3.0-or-later
// A long session of seeded random events through the real widgets: presses
// and double-press sequences anywhere on and off the board, the number
// buttons, clear answered Yes and No, saves and loads through the file
// menu, undo and redo keys, guesses started, dropped and kept by their
// keys, and keys on the board while it holds the
// keyboard (its cursor following clicks there). After every step the window is compared with a small model kept
// here, apart from the program's own sheet: numbers, marks, focus, the
// buttons' colours, and every saved file read back with Qt's JSON reader.
// A failure names its seed and step; QUENDLE_SEED=N replays one seed.
#include "app_fixture.h"
#include "error_boundary.h"
#include "modal_answerer.h"
#include "sheet/guess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <array>
#include <bitset>

namespace {

constexpr int STEPS = 3000;

// The numbers and marks where a guess started.
struct Position {
    std::array<int, 81> numbers{};
    std::array<std::bitset<10>, 81> marks{};
    friend bool operator==(const Position &, const Position &) = default;
};

// The sheet as this test understands it.
struct Model {
    std::array<int, 81> numbers{};
    std::array<std::bitset<10>, 81> marks{};  // bit n: mark n
    int focus = 0;                            // 0: none
    int cursor = 40;                          // the cell cursor, row by row
    std::vector<Position> starts;             // of the open guesses, outermost first

    // The sheet, the focus and the guesses; where the cursor is does not count.
    friend bool operator==(const Model &a, const Model &b)
    {
        return a.numbers == b.numbers && a.marks == b.marks && a.focus == b.focus && a.starts == b.starts;
    }

    // A guess started (two at most), the innermost dropped (its start put
    // back) or kept (its start forgotten).
    void start() { if (starts.size() < 2) starts.push_back({numbers, marks}); }
    void drop()
    {
        if (starts.empty())
            return;
        numbers = starts.back().numbers;
        marks = starts.back().marks;
        starts.pop_back();
    }
    void keep() { if (!starts.empty()) starts.pop_back(); }

    static int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

    // The cell index under a pixel, or -1 off the board.
    static int cell(int x, int y)
    {
        const int r = floor_div(y, 72), c = floor_div(x, 72);
        return r < 0 || r > 8 || c < 0 || c > 8 ? -1 : r * 9 + c;
    }
    static int slot(int x, int y) { return (y % 72) / 24 * 3 + (x % 72) / 24 + 1; }

    void press(int x, int y)
    {
        const int i = cell(x, y);
        if (i < 0)
            return;
        if (numbers[i])
            numbers[i] = 0;
        else
            marks[i].flip(slot(x, y));
    }
    void double_press(int x, int y)
    {
        const int i = cell(x, y);
        if (i < 0 || numbers[i])
            return;
        numbers[i] = slot(x, y);
        marks[i].reset();
    }
    int count(int n) const { return int(std::count(numbers.begin(), numbers.end(), n)); }

    // A key on the board, named as key_named() names it.
    void key(const QString &name)
    {
        const int r = cursor / 9, c = cursor % 9;
        const auto to = [&](int row, int col) { cursor = std::clamp(row, 0, 8) * 9 + std::clamp(col, 0, 8); };
        if (name == "Left") to(r, c - 1);
        else if (name == "Right") to(r, c + 1);
        else if (name == "Up") to(r - 1, c);
        else if (name == "Down") to(r + 1, c);
        else if (name == "Home") to(r, 0);
        else if (name == "End") to(r, 8);
        else if (name == "ctrl+Home") to(0, 0);
        else if (name == "ctrl+End") to(8, 8);
        else if (name == "Delete" || name == "Backspace" || name == "0") numbers[cursor] = 0;
        else if (name.startsWith("ctrl+")) {
            numbers[cursor] = name.back().digitValue();
            marks[cursor].reset();
        } else if (!numbers[cursor]) {
            marks[cursor].flip(name.toInt());
        }
    }

    quendle::Sheet sheet() const
    {
        quendle::Sheet s = grids(numbers, marks);
        for (const Position &start : starts) {
            const quendle::Sheet at = grids(start.numbers, start.marks);
            s.guesses.push_back(std::make_shared<const quendle::GuessStart>(
                quendle::GuessStart{at.board, at.candidates, {}}));
        }
        if (focus)
            s.focus_num = focus;
        return s;
    }

    static quendle::Sheet grids(const std::array<int, 81> &numbers, const std::array<std::bitset<10>, 81> &marks)
    {
        quendle::Sheet s;
        for (int i = 0; i < 81; ++i) {
            s.board[i / 9][i % 9] = numbers[i];
            for (int n = 1; n <= 9; ++n)
                if (marks[i][n])
                    s.candidates[i / 9][i % 9].insert(n);
        }
        return s;
    }

    // A saved file as Qt's JSON reader sees it; the focus is not saved.
    static std::optional<Model> from_file(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        const QJsonObject doc = QJsonDocument::fromJson(file.readAll()).object();
        const auto read = [](const QJsonObject &grids, Position &into) {
            const QJsonArray board = grids["board"].toArray(), cand = grids["cand"].toArray();
            if (board.size() != 9 || cand.size() != 9)
                return false;
            for (int i = 0; i < 81; ++i) {
                into.numbers[i] = board[i / 9].toArray()[i % 9].toInt(-1);
                for (const QJsonValue v : cand[i / 9].toArray()[i % 9].toArray())
                    into.marks[i].set(v.toInt());
            }
            return true;
        };
        Position now;
        if (!read(doc, now))
            return std::nullopt;
        Model m;
        m.numbers = now.numbers;
        m.marks = now.marks;
        for (const QJsonValue start : doc["guess"].toArray()) {
            Position at;
            if (!read(start.toObject(), at))
                return std::nullopt;
            m.starts.push_back(at);
        }
        return m;
    }

    QString text() const { return sheet_text(sheet()) + (focus ? QString(" f%1").arg(focus) : QString()); }
};

const QStringList BOARD_KEYS = {"Left", "Right", "Up", "Down", "Home", "End", "ctrl+Home", "ctrl+End",
                                "Delete", "Backspace", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
                                "ctrl+1", "ctrl+5", "ctrl+9"};

QKeyCombination key_named(const QString &name)
{
    static const QMap<QString, Qt::Key> keys = {{"Left", Qt::Key_Left}, {"Right", Qt::Key_Right},
                                                {"Up", Qt::Key_Up}, {"Down", Qt::Key_Down},
                                                {"Home", Qt::Key_Home}, {"End", Qt::Key_End},
                                                {"Delete", Qt::Key_Delete}, {"Backspace", Qt::Key_Backspace}};
    const bool ctrl = name.startsWith("ctrl+");
    const QString key = ctrl ? name.mid(5) : name;
    return QKeyCombination(ctrl ? Qt::ControlModifier : Qt::NoModifier,
                           keys.contains(key) ? keys.value(key) : Qt::Key(Qt::Key_0 + key.toInt()));
}

// What the user expects of undo: each change of the sheet is one step (a
// double click as a whole), the focus alone is none, and a step brings the
// focus back only when it moved it (a clear).
class History {
public:
    // Records the change from `before` to `now`, if there was one.
    void record(const Model &before, const Model &now)
    {
        if (before.numbers == now.numbers && before.marks == now.marks && before.focus == now.focus
            && before.starts == now.starts)
            return;
        steps_.resize(done_);
        steps_.push_back({before, now});
        ++done_;
    }
    void undo(Model &model)
    {
        if (done_ > 0) {
            --done_;
            put(model, steps_[done_].before, steps_[done_].after);
        }
    }
    void redo(Model &model)
    {
        if (done_ < steps_.size()) {
            put(model, steps_[done_].after, steps_[done_].before);
            ++done_;
        }
    }

private:
    struct Step {
        Model before, after;
    };
    static void put(Model &model, const Model &to, const Model &from)
    {
        model.numbers = to.numbers;
        model.marks = to.marks;
        model.starts = to.starts;
        if (to.focus != from.focus)
            model.focus = to.focus;
    }
    std::vector<Step> steps_;
    std::size_t done_ = 0;
};

}  // namespace

class TestRandomSession : public QObject {
    Q_OBJECT
private slots:
    void session_data();
    void session();
};

void TestRandomSession::session_data()
{
    QTest::addColumn<quint32>("seed");
    const QByteArray replay = qgetenv("QUENDLE_SEED");
    if (!replay.isEmpty()) {
        QTest::newRow(replay.constData()) << replay.toUInt();
        return;
    }
    for (quint32 seed : {1u, 20261215u, 4242u})
        QTest::addRow("seed %u", seed) << seed;
}

void TestRandomSession::session()
{
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    QTemporaryDir dir;
    AppFixture f;
    Model model;
    History history;
    std::map<QString, Model> saved;  // what each file should hold
    int events = 0, dialogs = 0, guesses = 0;

    const auto where = [&](int step, const QString &what) {
        return QString("seed %1, step %2 (%3)").arg(seed).arg(step).arg(what);
    };
    const auto point = [&] {
        // Mostly on the board, sometimes just off it, edges included.
        if (random.bounded(10) == 0)
            return QPoint(random.bounded(-30, 678), random.bounded(2) ? random.bounded(-30, 0) : random.bounded(648, 678));
        return QPoint(random.bounded(648), random.bounded(648));
    };

    for (int step = 0; step < STEPS; ++step) {
        const int roll = random.bounded(104);
        const Model before = model;
        QString what;
        const bool keyboard_on_board = QApplication::focusWidget() == f.app.canvas;
        const auto follow = [&](QPoint at) {
            if (keyboard_on_board && Model::cell(at.x(), at.y()) >= 0)
                model.cursor = Model::cell(at.x(), at.y());
        };
        if (roll >= 100) {
            // A guess: two rolls of four start one, one drops, one keeps.
            const int which = roll - 100;
            what = which < 2 ? "start a guess" : which == 2 ? "drop a guess" : "keep a guess";
            f.key(which < 2 ? (Qt::CTRL | Qt::Key_K) : which == 2 ? (Qt::CTRL | Qt::SHIFT | Qt::Key_K) : (Qt::CTRL | Qt::ALT | Qt::Key_K));
            which < 2 ? model.start() : which == 2 ? model.drop() : model.keep();
            history.record(before, model);
            guesses += model.starts != before.starts;
        } else if (roll < 35) {
            const QPoint at = point();
            what = QString("click %1,%2").arg(at.x()).arg(at.y());
            f.click(at);
            follow(at);
            model.press(at.x(), at.y());
            history.record(before, model);
        } else if (roll < 60) {
            const QPoint at = point();
            what = QString("double click %1,%2").arg(at.x()).arg(at.y());
            f.double_click(at);
            follow(at);
            model.press(at.x(), at.y());
            model.double_press(at.x(), at.y());
            history.record(before, model);
        } else if (roll < 72) {
            // The board takes the keyboard as Tab gives it, then a key. A
            // closed dialog leaves no window active here; a window manager
            // would give the window the keyboard back.
            if (!f.root.isActiveWindow()) {
                f.root.activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(&f.root));
            }
            if (!keyboard_on_board)
                f.app.canvas->setFocus(Qt::TabFocusReason);
            QVERIFY2(f.app.canvas->hasFocus(), qPrintable(where(step, "the board takes the keyboard")));
            const QString key = BOARD_KEYS[random.bounded(int(BOARD_KEYS.size()))];
            what = "key " + key;
            QTest::keyClick(f.app.canvas, key_named(key).key(), key_named(key).keyboardModifiers());
            model.key(key);
            history.record(before, model);
            QVERIFY2(f.app.canvas->cursor().row * 9 + f.app.canvas->cursor().col == model.cursor,
                     qPrintable(where(step, what) + ": the cursor"));
        } else if (roll < 74) {
            what = "the keyboard leaves the board";
            f.root.setFocus(Qt::TabFocusReason);
        } else if (roll < 82) {
            const int n = random.bounded(1, 10);
            what = QString("button %1").arg(n);
            QTest::mouseClick(f.app.num_buttons.at(n), Qt::LeftButton);
            model.focus = model.focus == n ? 0 : n;
        } else if (roll < 90) {
            what = "undo";
            f.key(Qt::CTRL | Qt::Key_Z);
            history.undo(model);
        } else if (roll < 95) {
            const bool y = random.bounded(2);
            what = y ? "redo, Ctrl+Y" : "redo, Ctrl+Shift+Z";
            f.key(y ? (Qt::CTRL | Qt::Key_Y) : (Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
            history.redo(model);
        } else if (roll < 97) {
            const bool yes = random.bounded(2);
            what = yes ? "clear, yes" : "clear, no";
            ModalAnswerer answerer({ModalAnswerer::press(yes ? QMessageBox::Yes : QMessageBox::No)});
            QTest::mouseClick(f.app.clear_button, Qt::LeftButton);
            QVERIFY2(answerer.seen().size() == 1, qPrintable(where(step, what)));
            if (yes) {
                model = Model{};
                model.cursor = before.cursor;  // the cursor stays where it was
            }
            history.record(before, model);
            ++dialogs;
        } else if (roll < 98) {
            const QString path = dir.filePath(QString("sheet%1.sudoku").arg(random.bounded(4)));
            what = "save " + QFileInfo(path).fileName();
            ModalAnswerer answerer({ModalAnswerer::choose(path), ModalAnswerer::press(QMessageBox::Yes)});
            f.app.save_game();  // a second dialog may ask before replacing
            Model kept = model;
            kept.focus = 0;
            saved[path] = kept;
            const auto back = Model::from_file(path);
            QVERIFY2(back && *back == kept, qPrintable(where(step, what) + ": the file does not read back"));
            ++dialogs;
        } else if (!saved.empty()) {
            auto it = saved.begin();
            std::advance(it, random.bounded(int(saved.size())));
            what = "load " + QFileInfo(it->first).fileName();
            ModalAnswerer answerer({ModalAnswerer::choose(it->first)});
            f.app.load_game();
            model = it->second;
            model.focus = before.focus;
            model.cursor = before.cursor;
            history.record(before, model);
            ++dialogs;
        } else {
            what = "load of a file that is not a sheet";
            const QString path = dir.filePath("broken.sudoku");
            QFile broken(path);
            QVERIFY(broken.open(QIODevice::WriteOnly));
            broken.write("{\"board\": [1, 2, 3]}");
            broken.close();
            ModalAnswerer answerer({ModalAnswerer::choose(path), ModalAnswerer::press(QMessageBox::Ok)});
            f.app.load_game();
            QVERIFY2(answerer.seen().size() == 2, qPrintable(where(step, what)));
            ++dialogs;
        }
        ++events;

        QVERIFY2(sheet_text(f.app.sheet()) == sheet_text(model.sheet()) && f.app.sheet().focus_num == model.sheet().focus_num
                     && quendle::same_guesses(f.app.sheet().guesses, model.sheet().guesses),
                 qPrintable(where(step, what) + ": the window holds \"" + sheet_text(f.app.sheet())
                            + "\", the model \"" + model.text() + "\"" + QString(", guesses %1 and %2").arg(f.app.sheet().guesses.size()).arg(model.starts.size())));
        for (int n = 1; n <= 9; ++n) {
            const QString style = f.app.num_buttons.at(n)->styleSheet();
            const QString expected = model.count(n) >= 9 ? "red" : model.focus == n ? "yellow" : "";
            const bool right = expected.isEmpty() ? style.isEmpty() : style.contains("background-color: " + expected);
            QVERIFY2(right, qPrintable(where(step, what) + QString(": button %1 is \"%2\"").arg(n).arg(style)));
        }
        if ((step % 250 == 0 || step == STEPS - 1) && QApplication::focusWidget() != f.app.canvas)
            QVERIFY2(look_of(f.app.canvas) == picture_of(model.sheet()), qPrintable(where(step, what) + ": the board's picture"));
    }
    qInfo("seed %u: %d events, %d of them through dialogs, %d guesses started, dropped or kept, %zu files", seed, events,
          dialogs, guesses, saved.size());
}

int main(int argc, char *argv[])
{
    quendle::GuardedApplication app(argc, argv);
    TestRandomSession test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_random_session.moc"
