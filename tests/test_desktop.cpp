// SPDX-License-Identifier: GPL-3.0-or-later
// What a desktop expects of the window: Qt's dialogs in the user's language
// (this suite runs with LANG=ja_JP.UTF-8) while the program's own texts stay
// as they are, and names and descriptions for a screen reader.
#include "app_fixture.h"
#include "error_boundary.h"
#include "modal_answerer.h"
#include "translations.h"

#include <QAccessible>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenuBar>

using quendle::SudokuApp;

namespace {

// What Qt would hand a screen reader for this object, its name or its description as `what` asks.
// An object without an accessible interface gives a marker text that none of the checks expects,
// so the test fails with a readable message instead of a null pointer.
QString spoken(QObject *object, QAccessible::Text what)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(what) : QStringLiteral("(no accessible interface)");
}

// The captions of a dialog's shown buttons, sorted.
QStringList captions(QWidget *dialog)
{
    QStringList texts;
    // Call this while the dialog is open: isVisible() is false for the buttons of a closed dialog,
    // and the list would come back empty.
    for (auto *button : dialog->findChildren<QAbstractButton *>())
        if (button->isVisible())
            texts << button->text();
    // Button order depends on the platform's style; sorted, the captions can be compared with a
    // fixed list.
    texts.sort();
    return texts;
}

}  // namespace

class TestDesktop : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void question_box_is_in_the_users_language();
    void file_dialog_is_in_the_users_language();
    void own_texts_stay_as_they_are();
    void number_buttons_say_their_state_data();
    void number_buttons_say_their_state();
    void board_and_clear_button_are_described();
};

void TestDesktop::initTestCase()
{
    // The captions expected below are Japanese, so a run under another LANG stops here: Qt Test
    // skips the test functions when initTestCase() fails.
    QCOMPARE(QLocale::system().language(), QLocale::Japanese);
    quendle::install_qt_translations(*QCoreApplication::instance());
}

void TestDesktop::question_box_is_in_the_users_language()
{
    AppFixture f;
    QStringList seen;
    // The captions are read inside the answer, before No closes the box; once click() returns they
    // could no longer be seen as visible.
    ModalAnswerer answerer({[&](QWidget *w) {
        seen = captions(w);
        ModalAnswerer::press(QMessageBox::No)(w);
    }});
    f.app.clear_button->click();
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(seen, QStringList({"いいえ(&N)", "はい(&Y)"}));
}

void TestDesktop::file_dialog_is_in_the_users_language()
{
    AppFixture f;
    QStringList labels;
    QStringList buttons;
    ModalAnswerer answerer({[&](QWidget *w) {
        for (auto *label : w->findChildren<QLabel *>())
            if (label->isVisible())
                labels << label->text();
        buttons = captions(w);
        ModalAnswerer::cancel()(w);
    }});
    f.app.load_game();
    QCOMPARE(answerer.seen().size(), 1);
    // The dialog has other labels and buttons too, so these checks ask for the translated ones
    // among them; a failure prints what was found.
    QVERIFY2(labels.contains("ファイル名(&N):") && labels.contains("ファイルの種類:"), qPrintable(labels.join('|')));
    QVERIFY2(buttons.contains("開く(&O)") && buttons.contains("キャンセル"), qPrintable(buttons.join('|')));
    QCOMPARE(answerer.seen()[0].filters, QStringList{"Sudoku Files (*.sudoku)"});  // the program's own
}

void TestDesktop::own_texts_stay_as_they_are()
{
    AppFixture f;
    const auto menus = f.root.menuBar()->actions();
    QCOMPARE(menus.size(), 2);
    QCOMPARE(menus[0]->text(), QString("ファイル"));
    QCOMPARE(menus[1]->text(), QString("遊び方"));
    QCOMPARE(f.app.clear_button->text(), QString("クリア"));
    ModalAnswerer answerer({ModalAnswerer::press(QMessageBox::Ok)});
    f.app.show_help();
    QCOMPARE(answerer.seen()[0].title, QString("操作方法"));
}

void TestDesktop::number_buttons_say_their_state_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("focus");
    QTest::addColumn<QString>("name");

    QString nine_fives;
    // One 5 in each row, in nine different columns and boxes: rows 0 to 2 give columns 0, 3, 6,
    // rows 3 to 5 give 1, 4, 7 and rows 6 to 8 give 2, 5, 8.
    for (int r = 0; r < 9; ++r)
        nine_fives += QString("(%1,%2)=5 ").arg(r).arg((r * 3 + r / 3) % 9);
    QTest::newRow("plain") << QString() << 0 << "5";
    QTest::newRow("focus") << QString() << 5 << "5（注目中）";
    QTest::newRow("nine on the board") << nine_fives.trimmed() << 0 << "5（盤に 9 個以上）";
    // When both states hold, the full count is named and the focus is not.
    QTest::newRow("nine on the board and the focus") << nine_fives.trimmed() << 5 << "5（盤に 9 個以上）";
    QTest::newRow("another number's focus") << QString() << 4 << "5";
}

void TestDesktop::number_buttons_say_their_state()
{
    QFETCH(QString, start);
    QFETCH(int, focus);
    QFETCH(QString, name);

    AppFixture f;
    // The plain name before anything is placed or focused, so the name checked below is known to
    // come from this row's state.
    QCOMPARE(spoken(f.app.num_buttons.at(5), QAccessible::Name), QString("5"));
    f.start_with(start);
    // Focus 0 stands for no focus; any other value clicks that number's own button, which for the
    // last row is the 4 and must leave the 5's name plain.
    if (focus)
        f.app.num_buttons.at(focus)->click();
    QCOMPARE(spoken(f.app.num_buttons.at(5), QAccessible::Name), name);
    QVERIFY(spoken(f.app.num_buttons.at(5), QAccessible::Description).contains("5 を置けないマス"));
    // Taking the state away says so too.
    ModalAnswerer answerer({ModalAnswerer::press(QMessageBox::Yes)});
    f.app.clear_button->click();
    QCOMPARE(spoken(f.app.num_buttons.at(5), QAccessible::Name), QString("5"));
}

void TestDesktop::board_and_clear_button_are_described()
{
    AppFixture f;
    QCOMPARE(spoken(f.app.canvas, QAccessible::Name), QString("盤面"));
    const QString how = spoken(f.app.canvas, QAccessible::Description);
    // Key words are checked, not the full sentence, so the description can be reworded around
    // them.
    QVERIFY2(how.contains("クリック") && how.contains("ダブルクリック") && how.contains("候補"), qPrintable(how));
    QCOMPARE(spoken(f.app.clear_button, QAccessible::Name), QString("クリア"));
    QVERIFY(spoken(f.app.clear_button, QAccessible::Description).contains("確認"));
}

int main(int argc, char *argv[])
{
    quendle::GuardedApplication app(argc, argv);
    TestDesktop test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_desktop.moc"
