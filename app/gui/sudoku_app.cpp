#include "sudoku_app.h"

#include "board_input.h"
#include "board_picture.h"
#include "error_boundary.h"
#include "file_dialogs.h"
#include "number_bar.h"
#include "puzzle_text.h"
#include "sheet_file.h"
#include "sheet_file_access.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QUndoStack>
#include <QVBoxLayout>

namespace quendle {

namespace {

const QString TITLE = QStringLiteral("Quendle");
const QString HELP_TITLE = QStringLiteral("操作方法");
const QString HELP_TEXT = QStringLiteral("・クリック：候補ON/OFF、確定数字の削除\n"
                                         "・ダブルクリック：数字を確定\n"
                                         "・上の数字ボタン：置けないマスを表示");
const QString CLEAR_TITLE = QStringLiteral("確認");
const QString CLEAR_QUESTION = QStringLiteral("クリアしますか？");

constexpr int BAR_MARGIN = 15;      // above and below the number bar
constexpr int BOARD_MARGIN = 30;    // on all four sides of the board
constexpr int BUTTON_PADDING = 16;  // room beside the caption inside a button

QString qs(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// A button as wide as `chars` average characters of its own font, and a
// fixed size so that recolouring never changes the bar's layout.
QPushButton *make_button(const QString &caption, int points, int chars, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(points);
    button->setFont(font);
    const int width = QFontMetrics(font).averageCharWidth() * chars + BUTTON_PADDING;
    button->setFixedSize(width, button->sizeHint().height());
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// What a screen reader says of a number button: its number and its state.
QString spoken_name(int n, const ButtonLook &look)
{
    if (look.background == "red")
        return QStringLiteral("%1（盤に 9 個以上）").arg(n);
    if (look.background == "yellow")
        return QStringLiteral("%1（注目中）").arg(n);
    return QString::number(n);
}

// The plain face is the style's own look; the others are drawn exactly
// with a style sheet (a palette colour would be tinted by the style).
void paint_button(QPushButton *button, int n, const ButtonLook &look)
{
    button->setAccessibleName(spoken_name(n, look));
    if (look.background == PLAIN_FACE) {
        button->setStyleSheet(QString());
        return;
    }
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2;"
                                         " border: 1px solid #505050; border-radius: 3px; }"
                                         "QPushButton:pressed { border: 2px solid #202020; }")
                              .arg(qs(look.background), qs(look.caption)));
}

}  // namespace

SudokuApp::SudokuApp(QMainWindow *root)
    : QObject(root)
    , root(root)
{
    root->setWindowTitle(TITLE);
    history = new QUndoStack(this);
    create_widgets();

    canvas = new BoardView;
    canvas->setAccessibleName(QStringLiteral("盤面"));
    canvas->setAccessibleDescription(
        QStringLiteral("9×9 のマス。空きマスをクリックすると、押した位置の候補の数字をつけたり消したりします。"
                       "数字のあるマスをクリックするとその数字を消します。ダブルクリックで押した位置の数字を確定します。"));
    auto *board_frame = new QWidget;
    auto *frame_layout = new QHBoxLayout(board_frame);
    frame_layout->setContentsMargins(BOARD_MARGIN, BOARD_MARGIN, BOARD_MARGIN, BOARD_MARGIN);
    frame_layout->addWidget(canvas);
    static_cast<QVBoxLayout *>(root->centralWidget()->layout())
        ->addWidget(board_frame, 0, Qt::AlignHCenter);

    connect(canvas, &BoardView::pressed, this,
            [this](int x, int y) { guarded("on_click", [&] { on_click(x, y); }); });
    connect(canvas, &BoardView::double_pressed, this,
            [this](int x, int y) { guarded("on_double_click", [&] { on_double_click(x, y); }); });

    bind_keys();

    // The buttons keep their default look until the first change.
    redraw();
}

// Keys of the whole window; they have no menu entries, so the menu bar
// keeps its two.
void SudokuApp::bind_keys()
{
    const auto bind = [this](QList<QKeySequence> keys, const char *name, void (SudokuApp::*command)()) {
        auto *action = new QAction(root);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this,
                [this, name, command] { guarded(name, [&] { (this->*command)(); }); });
        root->addAction(action);
    };
    // Ctrl+Shift+Z and Ctrl+Y both redo, whatever the desktop's own binding.
    QList<QKeySequence> redo_keys = QKeySequence::keyBindings(QKeySequence::Redo);
    for (const QKeySequence &key : {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)})
        if (!redo_keys.contains(key))
            redo_keys.append(key);
    bind(QKeySequence::keyBindings(QKeySequence::Undo), "undo", &SudokuApp::undo);
    bind(redo_keys, "redo", &SudokuApp::redo);
    bind(QKeySequence::keyBindings(QKeySequence::Copy), "copy_puzzle", &SudokuApp::copy_puzzle);
    bind(QKeySequence::keyBindings(QKeySequence::Paste), "paste_puzzle", &SudokuApp::paste_puzzle);
    // Any undo or redo, or any other step, ends what a double press may join.
    connect(history, &QUndoStack::indexChanged, this, [this] { last_press_step_ = nullptr; });
}

void SudokuApp::create_widgets()
{
    auto *bar = root->menuBar();
    auto *file_menu = bar->addMenu(QStringLiteral("ファイル"));
    file_menu->addAction(QStringLiteral("保存"), this,
                         [this] { guarded("save_game", [&] { save_game(); }); });
    file_menu->addAction(QStringLiteral("読み込み"), this,
                         [this] { guarded("load_game", [&] { load_game(); }); });
    bar->addAction(QStringLiteral("遊び方"), this,
                   [this] { guarded("show_help", [&] { show_help(); }); });

    auto *central = new QWidget;
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    root->setCentralWidget(central);

    auto *number_bar = new QWidget;
    auto *row = new QHBoxLayout(number_bar);
    row->setContentsMargins(0, BAR_MARGIN, 0, BAR_MARGIN);
    row->setSpacing(0);

    clear_button = make_button(QStringLiteral("クリア"), 12, 6, number_bar);
    clear_button->setAccessibleDescription(QStringLiteral("確認のあと、数字と候補と注目する数字をすべて消します。"));
    connect(clear_button, &QPushButton::clicked, this,
            [this] { guarded("clear_all", [&] { clear_all(); }); });
    row->addSpacing(15);
    row->addWidget(clear_button);
    row->addSpacing(15);

    for (int n = 1; n <= SIZE; ++n) {
        auto *button = make_button(QString::number(n), 14, 3, number_bar);
        button->setAccessibleName(QString::number(n));
        button->setAccessibleDescription(
            QStringLiteral("%1 に注目します。%1 を置けないマスに色が付きます。もう一度押すと注目をやめます。").arg(n));
        connect(button, &QPushButton::clicked, this,
                [this, n] { guarded("select_focus_number", [&] { select_focus_number(n); }); });
        row->addSpacing(3);
        row->addWidget(button);
        row->addSpacing(3);
        num_buttons[n] = button;
    }
    column->addWidget(number_bar, 0, Qt::AlignHCenter);
}

void SudokuApp::select_focus_number(int n)
{
    sheet_.toggle_focus(n);
    finish_move();
}

void SudokuApp::clear_all()
{
    if (QMessageBox::question(root, CLEAR_TITLE, CLEAR_QUESTION) != QMessageBox::Yes)
        return;
    Sheet after = sheet_;
    after.reset();
    change_sheet(after, SheetStep::Kind::Whole, Refresh::FinishMove);
}

void SudokuApp::show_help()
{
    QMessageBox::information(root, HELP_TITLE, HELP_TEXT);
}

void SudokuApp::on_click(int x, int y)
{
    last_press_step_ = nullptr;
    Sheet after = sheet_;
    const Refresh refresh = press_at(after, x, y);
    if (refresh == Refresh::None)
        return;
    change_sheet(after, SheetStep::Kind::Press, refresh);
    last_press_step_ = history->command(history->index() - 1);
}

void SudokuApp::on_double_click(int x, int y)
{
    Sheet after = sheet_;
    const Refresh refresh = double_press_at(after, x, y);
    if (refresh != Refresh::None)
        change_sheet(after, SheetStep::Kind::DoublePress, refresh);
}

void SudokuApp::undo()
{
    history->undo();
}

void SudokuApp::redo()
{
    history->redo();
}

void SudokuApp::copy_puzzle()
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(puzzle_line(sheet_.board)));
}

// The board becomes the puzzle and every mark goes; the focus stays.
void SudokuApp::paste_puzzle()
{
    const QString text = QGuiApplication::clipboard()->text();
    Sheet after = sheet_;
    try {
        after.board = read_puzzle(text.toStdString());
    } catch (const PuzzleTextError &e) {
        report_error("paste_puzzle", e.what());
        QMessageBox::warning(root, QStringLiteral("貼り付けエラー"),
                             QStringLiteral("クリップボードの文字を問題として貼り付けられませんでした。\n\n理由：")
                                 + QString::fromUtf8(e.what())
                                 + QStringLiteral("\n\n81 マスを上の行から順に、数字と「.」（空きマス）で"
                                                  "書いた文字を貼り付けてください。"));
        return;
    }
    after.candidates = Candidates{};
    change_sheet(after, SheetStep::Kind::Whole, Refresh::FinishMove);
}

void SudokuApp::change_sheet(const Sheet &after, SheetStep::Kind kind, Refresh refresh)
{
    SheetChange change = SheetChange::between(sheet_, after);
    if (change.empty()) {  // a clear or load that finds the sheet as it was: no step
        this->refresh(refresh);
        return;
    }
    const bool joins_press = kind == SheetStep::Kind::DoublePress && last_press_step_ != nullptr
                             && last_press_step_ == history->command(history->index() - 1);
    history->push(new SheetStep(
        std::move(change), kind, refresh,
        [this](const SheetChange &c, bool forward, Refresh r) { apply_step(c, forward, r); },
        joins_press));
}

void SudokuApp::apply_step(const SheetChange &change, bool forward, Refresh refresh)
{
    forward ? change.apply(sheet_) : change.revert(sheet_);
    this->refresh(refresh);
}

void SudokuApp::refresh(Refresh refresh)
{
    if (refresh == Refresh::FinishMove)
        finish_move();
    else if (refresh == Refresh::Redraw)
        redraw();
}

void SudokuApp::finish_move()
{
    for (const auto &[n, button] : num_buttons)
        paint_button(button, n, number_button_look(sheet_, n));
    redraw();
}

void SudokuApp::redraw()
{
    canvas->show_picture(quendle::redraw(sheet_));
    emit redrawn();
}

void SudokuApp::save_game()
{
    const QString path = ask_save_path(root);
    if (!path.isEmpty())
        save_to(path);
}

void SudokuApp::load_game()
{
    const QString path = ask_open_path(root);
    if (!path.isEmpty())
        load_from(path);
}

bool SudokuApp::save_to(const QString &path)
{
    const QString reason = write_sheet_file(path);
    if (reason.isEmpty())
        return true;
    report_file_error("save_game", QStringLiteral("保存エラー"), QStringLiteral("ファイルを保存できませんでした。"),
                      path, reason);
    return false;
}

// Written beside the old file and renamed over it, so a failed save never
// leaves a half-written file where the last good sheet was. Unbuffered, so
// that a short write (disk full, file too large) is seen here: a buffered
// QSaveFile in Qt 6.4 reports it as success and commits a truncated file.
// Returns the reason the save failed, or nothing.
QString SudokuApp::write_sheet_file(const QString &path) const
{
    try {
        check_save_target(QFile::encodeName(path).toStdString());
    } catch (const SheetFileError &e) {
        return QString::fromUtf8(e.what());
    }
    const std::string text = write_sheet(sheet_.board, sheet_.candidates);
    QSaveFile file(path);
    bool saved = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    qint64 done = 0;
    while (saved && done < qint64(text.size())) {
        const qint64 n = file.write(text.data() + done, qint64(text.size()) - done);
        saved = n > 0;
        done += qMax<qint64>(n, 0);
    }
    if (saved)
        saved = file.commit();
    if (saved)
        return QString();
    const QString reason = file.errorString();  // before cancelling replaces it
    file.cancelWriting();
    return reason;
}

bool SudokuApp::load_from(const QString &path)
{
    SheetGrids grids;
    try {
        grids = read_sheet(read_regular_file(QFile::encodeName(path).toStdString()));
    } catch (const SheetFileError &e) {
        report_file_error("load_game", QStringLiteral("読み込みエラー"),
                          QStringLiteral("ファイルを読み込めませんでした。"), path,
                          QString::fromUtf8(e.what()));
        return false;
    }
    Sheet after = sheet_;
    after.board = grids.board;
    after.candidates = grids.candidates;
    change_sheet(after, SheetStep::Kind::Whole, Refresh::FinishMove);
    return true;
}

void SudokuApp::report_file_error(std::string_view command, const QString &title,
                                  const QString &what, const QString &path,
                                  const QString &reason)
{
    report_error(command, (path + ": " + reason).toStdString());
    QMessageBox::warning(root, title,
                         what + QStringLiteral("\n\nファイル：") + QFileInfo(path).fileName()
                             + QStringLiteral("\nフォルダ：") + QFileInfo(path).absolutePath()
                             + QStringLiteral("\n理由：") + reason);
}

}  // namespace quendle
