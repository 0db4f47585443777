// SPDX-License-Identifier: GPL-3.0-or-later
// Saving and loading from the window: the menu and its dialogs, what a load
// changes, and that a failed save or load loses nothing and says so.
#include "app_fixture.h"
#include "modal_answerer.h"
#include "sheet_text.h"

#include <QMenuBar>
#include <QSignalSpy>

#include <csignal>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <cstring>
#include <unistd.h>

using quendle::Sheet;

namespace {

// Gives the marker "<missing>" when the file can't be opened, so a comparison with expected bytes
// fails visibly instead of taking an absent file for an empty one.
QByteArray read_all(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// True only when the file opened and took every byte. The file is closed as the function returns,
// so the next reader of the path finds the bytes there.
bool write_all(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The index counts separators too, in the order that menu_entries() pins down: 0 is saving and 1
// is loading. A new entry placed before those two shifts what the dialog tests trigger.
QAction *file_entry(AppFixture &f, int i)
{
    return f.root.menuBar()->actions()[0]->menu()->actions()[i];
}

// mkfifo() refuses a path that already exists, so a caller that puts a pipe in a file's place has
// to remove the file first.
bool make_fifo(const QString &path)
{
    return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// A bound Unix socket at `path`; it stays until the process ends.
bool make_socket(const QString &path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    // Zeroed, so that the copied name is followed by a null byte.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // The >= keeps one byte of sun_path for the terminating null: with Linux's 108 bytes, a name
    // of 107 fits and one of 108 is refused rather than cut short.
    if (fd < 0 || size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    // Binding is what creates the socket's entry in the folder; it fails when something of that
    // name is already there.
    return bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
}

// Makes what a table row names: "fifo:NAME" a named pipe, "socket:NAME" a
// socket, "link:NAME>TARGET" a symbolic link in the test folder; an
// absolute path is used as it is. Returns the path to use.
QString make_place(const QString &what, const QString &dir)
{
    // Used for places the system already has, such as /dev/zero; nothing is created for them.
    if (what.startsWith('/'))
        return what;
    // Only the first colon separates the kind from the rest. "link:link.sudoku>/dev/null" leaves
    // "link.sudoku>/dev/null", whose part before ">" is the link's name in the folder and whose
    // part after it is the target, used as written.
    const QString name = what.contains(':') ? what.section(':', 1) : what;
    const QString path = dir + '/' + name.section('>', 0, 0);
    if (what.startsWith("fifo:"))
        return make_fifo(path) ? path : QString();
    if (what.startsWith("socket:"))
        return make_socket(path) ? path : QString();
    if (what.startsWith("link:"))
        return QFile::link(name.section('>', 1), path) ? path : QString();
    // A plain name gets its path but no file: the caller has either written it already or wants it
    // to be absent.
    return path;
}

// Written in the order sheet_text() lists things, numbers first and then marks row by row, because
// tests compare this string directly with sheet_text(). Listed in another order it would describe
// the same sheet and still fail.
const QString SAMPLE = "(0,0)=5 (4,4)=9 (8,8)=1 (0,1){1,4,9} (8,7){2}";

// What a person can see of the window and the sheet behind it.
struct Everything {
    QString sheet;
    std::optional<int> focus;
    QImage window;

    // Everything is taken at construction, so an instance made before a step can be compared with
    // a fresh one made after it. The picture covers the whole window rather than the board alone,
    // so a change to the buttons counts as well.
    explicit Everything(AppFixture &f)
        : sheet(sheet_text(f.app.sheet()))
        , focus(f.app.sheet().focus_num)
        , window(look_of(&f.root))
    {}

    bool operator==(const Everything &o) const
    {
        return sheet == o.sheet && focus == o.focus && window == o.window;
    }
};

}  // namespace

// Most failure tests follow one pattern: take an Everything, queue the answers in a ModalAnswerer,
// act, then check the boxes seen, the files in the test folder and that a second Everything equals
// the first. Qt Test feeds each slot ending in _data to the slot of the same name without that
// ending.
class TestFileMenu : public QObject {
    Q_OBJECT
private slots:
    void init();

    void menu_entries();
    void save_through_the_dialog_adds_the_suffix();
    void load_through_the_dialog();
    void cancelling_either_dialog_changes_nothing();
    void round_trip_keeps_the_focus_in_force();
    void loaded_number_with_marks_shows_the_number();
    void bad_files_change_nothing_data();
    void bad_files_change_nothing();
    void save_to_an_unwritable_place_data();
    void save_to_an_unwritable_place();
    void a_file_swapped_for_a_pipe_after_the_dialog();
    void save_that_fails_part_way_keeps_the_old_file();

private:
    // Held by pointer so that init() can swap in a new folder; the assignment destroys the old
    // one, which deletes it with its contents.
    std::unique_ptr<QTemporaryDir> dir_;
    QString path(const QString &name) const { return dir_->filePath(name); }
};

// Qt Test calls this before each test function and before each row of a table, so no row sees
// files, pipes or links made by another. If the check fails, the test function is skipped.
void TestFileMenu::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void TestFileMenu::menu_entries()
{
    AppFixture f;
    const auto entries = f.root.menuBar()->actions()[0]->menu()->actions();
    // Separators are counted: 15 entries and 4 separators, at 4, 7, 11 and 15.
    QCOMPARE(entries.size(), 19);
    QCOMPARE(entries[0]->text(), QString("保存"));
    QCOMPARE(entries[1]->text(), QString("読み込み"));
    QCOMPARE(entries[2]->text(), QString("画像から読み込み"));
    // Off until a picture has been read.
    QCOMPARE(entries[3]->text(), QString("読み取った画像を表示"));
    QVERIFY(!entries[3]->isEnabled());
    QVERIFY(entries[4]->isSeparator());
    QCOMPARE(entries[5]->text(), QString("印刷"));
    QCOMPARE(entries[6]->text(), QString("書き出し"));
    // Off until something is coloured.
    QVERIFY(entries[7]->isSeparator());
    QCOMPARE(entries[8]->text(), QString("すべての色を消す"));
    QVERIFY(!entries[8]->isEnabled());
    // Off until a link is drawn.
    QCOMPARE(entries[9]->text(), QString("すべてのリンクを消す"));
    QVERIFY(!entries[9]->isEnabled());
    QCOMPARE(entries[10]->text(), QString("チェーンをコピー"));
    QVERIFY(!entries[10]->isEnabled());
    // The filter of marks, one of three checked: off at first.
    QVERIFY(entries[11]->isSeparator());
    QCOMPARE(entries[12]->text(), QString("候補の強調：注目する数字"));
    QCOMPARE(entries[13]->text(), QString("候補の強調：候補が二つのマス"));
    QCOMPARE(entries[14]->text(), QString("候補の強調：なし"));
    for (int i = 12; i <= 14; ++i)
        QVERIFY(entries[i]->isCheckable() && entries[i]->isEnabled() && entries[i]->isChecked() == (i == 14));
    // Taking back and keeping a guess off until one is started.
    QVERIFY(entries[15]->isSeparator());
    QCOMPARE(entries[16]->text(), QString("仮置きを始める"));
    QVERIFY(entries[16]->isEnabled());
    QCOMPARE(entries[17]->text(), QString("仮置きを取り消す"));
    QVERIFY(!entries[17]->isEnabled());
    QCOMPARE(entries[18]->text(), QString("仮置きを確定する"));
    QVERIFY(!entries[18]->isEnabled());
}

void TestFileMenu::save_through_the_dialog_adds_the_suffix()
{
    AppFixture f;
    f.start_with(SAMPLE);
    // The answerer has to exist before the entry is triggered, since the dialog has been opened
    // and answered by the time trigger() returns. The name is chosen without a suffix, so the
    // ".sudoku" found below was added on the way.
    ModalAnswerer answerer({ModalAnswerer::choose(path("evening"))});
    file_entry(f, 0)->trigger();

    QCOMPARE(answerer.seen().size(), 1);
    const auto &dialog = answerer.seen()[0];
    QCOMPARE(dialog.kind, QString("file"));
    QVERIFY(dialog.saving);
    QCOMPARE(dialog.filters, QStringList{"Sudoku Files (*.sudoku)"});
    QCOMPARE(dialog.suffix, QString("sudoku"));
    const Sheet sheet = sheet_from_text(SAMPLE);
    QCOMPARE(read_all(path("evening.sudoku")),
             QByteArray::fromStdString(quendle::write_sheet(sheet.board, sheet.candidates)));
    QVERIFY(!QFile::exists(path("evening")));
}

void TestFileMenu::load_through_the_dialog()
{
    AppFixture source;
    source.start_with(SAMPLE);
    QVERIFY(source.app.save_to(path("morning.sudoku")));

    AppFixture f;
    f.app.select_focus_number(9);
    // Attached after the focus number is chosen, so that only what the load itself redraws is
    // counted.
    QSignalSpy redrawn(&f.app, &quendle::SudokuApp::redrawn);
    ModalAnswerer answerer({ModalAnswerer::choose(path("morning.sudoku"))});
    file_entry(f, 1)->trigger();

    QCOMPARE(answerer.seen().size(), 1);
    QVERIFY(!answerer.seen()[0].saving);
    QCOMPARE(answerer.seen()[0].filters, QStringList{"Sudoku Files (*.sudoku)"});
    QCOMPARE(sheet_text(f.app.sheet()), SAMPLE);
    // The sheet was saved with no focus chosen, so the 9 is the one this window had before the
    // load.
    QCOMPARE(f.app.sheet().focus_num, std::optional<int>(9));
    QCOMPARE(redrawn.size(), 1);
    // The board shows the loaded sheet, shaded for the 9 in force.
    Sheet sheet = sheet_from_text(SAMPLE);
    sheet.focus_num = 9;
    QVERIFY(look_of(f.app.canvas) == picture_of(sheet));
}

void TestFileMenu::cancelling_either_dialog_changes_nothing()
{
    AppFixture f;
    f.start_with(SAMPLE);
    f.app.select_focus_number(5);
    const Everything before(f);
    QSignalSpy redrawn(&f.app, &quendle::SudokuApp::redrawn);

    // Answers are used in order: the first for the save dialog, the second for the load dialog.
    ModalAnswerer answerer({ModalAnswerer::cancel(), ModalAnswerer::cancel()});
    file_entry(f, 0)->trigger();
    file_entry(f, 1)->trigger();
    QCOMPARE(answerer.seen().size(), 2);
    QVERIFY(Everything(f) == before);
    QCOMPARE(redrawn.size(), 0);
    QVERIFY(QDir(dir_->path()).isEmpty());
}

void TestFileMenu::round_trip_keeps_the_focus_in_force()
{
    AppFixture f;
    f.start_with(SAMPLE);
    f.app.select_focus_number(2);
    QVERIFY(f.app.save_to(path("a.sudoku")));
    // Saving changes nothing either.
    QCOMPARE(sheet_text(f.app.sheet()), SAMPLE);
    QCOMPARE(f.app.sheet().focus_num, std::optional<int>(2));

    // Two answers, because the sheet is cleared twice below and each clearing asks. The answerer
    // has to stay alive until the second one.
    ModalAnswerer yes({ModalAnswerer::press(QMessageBox::Yes), ModalAnswerer::press(QMessageBox::Yes)});
    f.app.clear_all();
    f.app.select_focus_number(7);
    QVERIFY(f.app.load_from(path("a.sudoku")));
    QCOMPARE(sheet_text(f.app.sheet()), SAMPLE);
    // Saved with 2 in focus and loaded with 7 in focus: the 7 stays, so a load does not bring back
    // the focus of the time of saving.
    QCOMPARE(f.app.sheet().focus_num, std::optional<int>(7));

    // Saving over a file replaces it whole.
    f.app.clear_all();
    QVERIFY(f.app.save_to(path("a.sudoku")));
    QCOMPARE(read_all(path("a.sudoku")),
             QByteArray::fromStdString(quendle::write_sheet(quendle::Board{}, quendle::Candidates{})));
}

void TestFileMenu::loaded_number_with_marks_shows_the_number()
{
    AppFixture f;
    f.start_with("(3,3)=4 (3,3){1,2}");
    // The expected picture has no marks at all, so the two are equal only if the marks 1 and 2
    // leave no trace under the 4.
    QVERIFY(look_of(f.app.canvas) == picture_of(sheet_from_text("(3,3)=4")));
}

void TestFileMenu::bad_files_change_nothing_data()
{
    // The name is in the form make_place() takes, except that an empty one means the test folder
    // itself. An empty reason is contained in every text, so such a row checks only the title, the
    // opening words and the file's name in the message.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");  // null: no such file
    QTest::addColumn<QString>("reason");

    const Sheet empty;
    const QByteArray good = QByteArray::fromStdString(quendle::write_sheet(empty.board, empty.candidates));
    QTest::newRow("no such file") << "gone.sudoku" << QByteArray() << "開けません";
    QTest::newRow("a folder") << "" << QByteArray() << "";
    QTest::newRow("not JSON") << "notes.sudoku" << QByteArray("5 3 . . 7") << "JSON";
    QTest::newRow("byte-order mark") << "bom.sudoku" << "\xEF\xBB\xBF" + good << "BOM";
    QTest::newRow("no cand") << "old.sudoku" << QByteArray(good).replace("\"cand\"", "\"cands\"") << "\"cand\"";
    QTest::newRow("eight rows") << "short.sudoku"
                                << QByteArray(good).replace("[0, 0, 0, 0, 0, 0, 0, 0, 0], ", "") << "\"board\"";
    // JSON allows spaces in front, so the content is still a valid sheet and only its size, over 2
    // MiB, can be the ground for refusal.
    QTest::newRow("too large, even if valid")
        << "big.sudoku" << QByteArray(2 * 1024 * 1024, ' ') + good << "大きすぎます";
    // Not files at all: each would block, never end, or mean something else.
    QTest::newRow("a named pipe") << "fifo:pipe.sudoku" << QByteArray() << "名前付きパイプ";
    QTest::newRow("a link to a named pipe") << "link:link.sudoku>/dev/null" << QByteArray() << "デバイス";
    QTest::newRow("a socket") << "socket:socket.sudoku" << QByteArray() << "ソケット";
    QTest::newRow("/dev/zero") << "/dev/zero" << QByteArray() << "デバイス";
    QTest::newRow("/dev/urandom") << "/dev/urandom" << QByteArray() << "デバイス";
    // Entries here report themselves as regular files, so a test of the file's type alone would
    // let this one through.
    QTest::newRow("a file under /proc") << "/proc/self/status" << QByteArray() << "システムの状態";
    QTest::newRow("a folder under /proc") << "/proc/self" << QByteArray() << "フォルダ";
}

void TestFileMenu::bad_files_change_nothing()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);

    // Has to come before make_place(), which only returns the path of a plain name. The test is
    // for null, not empty: a null array means that no file is written.
    if (!bytes.isNull())
        QVERIFY(write_all(path(name), bytes));
    const QString file = name.isEmpty() ? dir_->path() : make_place(name, dir_->path());
    QVERIFY2(!file.isEmpty(), qPrintable("could not make " + name));

    AppFixture f;
    f.start_with(SAMPLE);
    // The formula gives columns 1, 4, 7, 2, 5, 8, 3, 6, 0 for rows 0 to 8, for example (5*3 + 5/3
    // + 1) % 9 = 17 % 9 = 8. Each row, column and box thus gets one 4, and none falls on a number
    // of SAMPLE.
    for (int r = 0; r < 9; ++r)
        f.double_click(AppFixture::slot(r, (r * 3 + r / 3 + 1) % 9, 4));  // nine 4s: a red button
    f.app.select_focus_number(6);
    const Everything before(f);

    ModalAnswerer answerer({ModalAnswerer::press(QMessageBox::Ok)});
    QVERIFY(!f.app.load_from(file));
    QVERIFY(Everything(f) == before);
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen()[0].title, QString("読み込みエラー"));
    const QString text = answerer.seen()[0].text;
    QVERIFY2(text.startsWith("ファイルを読み込めませんでした。"), qPrintable(text));
    QVERIFY2(text.contains(QFileInfo(file).fileName()) && text.contains(reason), qPrintable(text));
    // A refused load must leave the file itself untouched as well.
    if (!bytes.isNull())
        QCOMPARE(read_all(file), bytes);
}

void TestFileMenu::save_to_an_unwritable_place_data()
{
    // CI runs as root, which ignores permission bits: each of these is
    // refused to root too.
    QTest::addColumn<QString>("place");   // as make_place() takes it
    QTest::addColumn<QString>("target");  // what the save is asked to write, below the test folder
    QTest::addColumn<QString>("reason");

    // "plain" is a file, so it can't serve as a folder in the path, whatever the user's rights.
    QTest::newRow("below a regular file") << "plain" << "plain/sheet.sudoku" << "";
    QTest::newRow("a folder") << "" << "" << "フォルダ";
    // Nothing creates "gone", so the save is also required not to make the missing folder itself.
    QTest::newRow("a folder that vanished") << "" << "gone/sheet.sudoku" << "";
    QTest::newRow("a named pipe") << "fifo:pipe.sudoku" << "pipe.sudoku" << "名前付きパイプ";
    QTest::newRow("a socket") << "socket:socket.sudoku" << "socket.sudoku" << "ソケット";
    QTest::newRow("a link to a device") << "link:null.sudoku>/dev/null" << "null.sudoku" << "デバイス";
    QTest::newRow("/proc") << "" << "/proc/self/sheet.sudoku" << "";
}

void TestFileMenu::save_to_an_unwritable_place()
{
    QFETCH(QString, place);
    QFETCH(QString, target);
    QFETCH(QString, reason);

    // make_place() would only return this path, so the file is written here.
    if (place == "plain")
        QVERIFY(write_all(path("plain"), "x"));
    else if (!place.isEmpty())
        QVERIFY2(!make_place(place, dir_->path()).isEmpty(), qPrintable(place));
    // Listed once the place exists, so the list includes it. QDir::System is needed for pipes and
    // sockets, which QDir otherwise leaves out; their loss would then go unnoticed.
    const QStringList before_files = QDir(dir_->path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    const QString file = target.startsWith('/') ? target : QDir(dir_->path()).filePath(target);

    AppFixture f;
    f.start_with(SAMPLE);
    const Everything before(f);
    ModalAnswerer answerer({ModalAnswerer::press(QMessageBox::Ok)});
    QVERIFY(!f.app.save_to(file));
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen()[0].title, QString("保存エラー"));
    const QString text = answerer.seen()[0].text;
    QVERIFY2(text.startsWith("ファイルを保存できませんでした。"), qPrintable(text));
    QVERIFY2(text.contains(QFileInfo(file).fileName()) && text.contains(reason), qPrintable(text));
    QVERIFY(Everything(f) == before);
    // The place is as it was: nothing replaced, nothing left behind.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), before_files);
    if (place == "plain")
        QCOMPARE(read_all(path("plain")), QByteArray("x"));
    // A save that wrote a new file and renamed it over the target would succeed here and leave a
    // regular file, so the name existing is not enough: it must still not be a regular file.
    if (place.startsWith("fifo:"))
        QVERIFY(QFileInfo(path("pipe.sudoku")).isFile() == false && QFileInfo::exists(path("pipe.sudoku")));
    // Checked for every row, because a save that followed the link and replaced its target could,
    // as root, turn the device into a regular file for the whole system.
    QVERIFY(QFileInfo("/dev/null").isFile() == false);
}

void TestFileMenu::a_file_swapped_for_a_pipe_after_the_dialog()
{
    // Chosen in the dialog as a sheet file, a named pipe by the time it is read.
    AppFixture f;
    f.start_with(SAMPLE);
    QVERIFY(f.app.save_to(path("swap.sudoku")));
    const Everything before(f);
    // The first answer runs while the dialog is open: it removes the saved sheet, puts a pipe
    // under the same name and only then chooses it. Whatever was known of the file earlier no
    // longer holds, so the load must look again. Simply opening a pipe that has no writer for
    // reading would block the test.
    ModalAnswerer answerer({[this](QWidget *dialog) {
                                QFile::remove(path("swap.sudoku"));
                                make_fifo(path("swap.sudoku"));
                                ModalAnswerer::choose(path("swap.sudoku"))(dialog);
                            },
                            ModalAnswerer::press(QMessageBox::Ok)});
    // Goes through load_game() rather than load_from(), since the swap needs the dialog. Two boxes
    // follow: the file dialog and the error.
    f.app.load_game();
    QCOMPARE(answerer.seen().size(), 2);
    QCOMPARE(answerer.seen()[1].title, QString("読み込みエラー"));
    QVERIFY2(answerer.seen()[1].text.contains("名前付きパイプ"), qPrintable(answerer.seen()[1].text));
    QVERIFY(Everything(f) == before);
}

void TestFileMenu::save_that_fails_part_way_keeps_the_old_file()
{
    // The last good sheet, then a disk that takes only 100 more bytes.
    AppFixture f;
    QVERIFY(f.app.save_to(path("week.sudoku")));
    const QByteArray last_good = read_all(path("week.sudoku"));
    // Makes the sheet differ from the one on disk, so that the old bytes found at the end can't be
    // the result of a save that succeeded.
    f.start_with(SAMPLE);

    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write fail with EFBIG, the "File too large" looked for below.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered; with the hard one unchanged, the old value can be put back
    // without special rights.
    small.rlim_cur = 100;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    ModalAnswerer answerer({ModalAnswerer::press(QMessageBox::Ok)});
    // The result is kept and checked later: a failing QVERIFY returns from the function at once,
    // which would leave the limit in force for the tests that follow and for any log file.
    const bool saved = f.app.save_to(path("week.sudoku"));
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, old_handler);

    QVERIFY(!saved);
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen()[0].title, QString("保存エラー"));
    QVERIFY2(answerer.seen()[0].text.contains("File too large"), qPrintable(answerer.seen()[0].text));
    QCOMPARE(read_all(path("week.sudoku")), last_good);
    // A partly written temporary file left beside the sheet would show up in this list.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{"week.sudoku"});  // no leftovers
    QCOMPARE(sheet_text(f.app.sheet()), SAMPLE);
}

// The application object has to exist before any test builds a widget. qExec() returns the number
// of failed tests, so the exit code is zero only when none failed.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TestFileMenu test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_file_menu.moc"
