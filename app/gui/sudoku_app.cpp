// SPDX-License-Identifier: GPL-3.0-or-later
#include "sudoku_app.h"

#include "board_view/board_frame.h"
#include "board/board_input.h"
#include "board/board_picture.h"
#include "error_boundary.h"
#include "sheet/number_bar.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMenuBar>
#include "message_box.h"
#include <QPushButton>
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
    // Reached with Tab; a click leaves the keyboard where it was.
    button->setFocusPolicy(Qt::TabFocus);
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
    create_guess_entries();

    canvas = new BoardView;
    canvas->describe(&sheet_);
    canvas->setAccessibleName(QStringLiteral("盤面"));
    canvas->setAccessibleDescription(
        QStringLiteral("9×9 のマス。矢印キーでマスを移り、Home と End で行の端へ、Ctrl+Home と Ctrl+End で盤の角へ移ります。"
                       "空きマスで 1 から 9 を押すとその数字の候補をつけたり消したりし、Ctrl と 1 から 9 で数字を確定し、"
                       "Delete、Backspace、0 で数字を消します。Alt と 1 から 9 で注目する数字を選びます。"
                       "画像から読み込んだあと、F8 で読み取りを確かめるマスへ移ります。"
                       "Menu キーか Shift+F10 で、マスとその候補に色を付け、候補の間にリンクを引くメニューを開きます。"
                       "L と数字でその候補からリンクを始め、別のマスで = と数字で強いリンク、- と数字で弱いリンクを引きます。"
                       "マウスでは、空きマスをクリックすると押した位置の候補をつけたり消したりし、"
                       "数字のあるマスをクリックするとその数字を消し、ダブルクリックで押した位置の数字を確定します。"
                       "Shift を押しながら候補から候補へドラッグすると強いリンク、Ctrl を押しながらだと弱いリンクを引きます。"));
    // The board grows and shrinks with the window, below the number bar.
    static_cast<QVBoxLayout *>(root->centralWidget()->layout())->addWidget(new BoardFrame(canvas), 1);

    connect(canvas, &BoardView::pressed, this,
            [this](int x, int y) { guarded("on_click", [&] { on_click(x, y); }); });
    connect(canvas, &BoardView::double_pressed, this,
            [this](int x, int y) { guarded("on_double_click", [&] { on_double_click(x, y); }); });
    connect(canvas, &BoardView::key_pressed, this,
            [this](BoardKey key) { guarded("on_key", [&] { on_key(key); }); });
    connect(canvas, &BoardView::link_dragged, this, [this](int x0, int y0, int x1, int y1, bool strong) {
        guarded("drag_link", [&] { drag_link(x0, y0, x1, y1, strong); });
    });
    connect(canvas, &BoardView::link_key, this,
            [this](LinkKey key, int n) { guarded("on_link_key", [&] { on_link_key(key, n); }); });
    connect(canvas, &BoardView::colour_menu_wanted, this, [this](Cell cell, int slot, QPoint at, bool from_keyboard) {
        guarded("show_colour_menu", [&] { show_colour_menu(cell, slot, at, from_keyboard); });
    });

    // Tab goes from クリア through the number buttons to the board. Until
    // then the window itself holds the keyboard, so that a mouse user never
    // sees a focus mark.
    QWidget *previous = clear_button;
    for (const auto &[n, button] : num_buttons) {
        QWidget::setTabOrder(previous, button);
        previous = button;
    }
    QWidget::setTabOrder(previous, canvas);
    root->setFocus();

    bind_keys();
    bind_mark_filter_keys();

    // The buttons keep their default look until the first change.
    redraw();
}

void SudokuApp::create_widgets()
{
    auto *bar = root->menuBar();
    file_menu = bar->addMenu(QStringLiteral("ファイル"));
    file_menu->addAction(QStringLiteral("保存"), this,
                         [this] { guarded("save_game", [&] { save_game(); }); });
    file_menu->addAction(QStringLiteral("読み込み"), this,
                         [this] { guarded("load_game", [&] { load_game(); }); });
    file_menu->addAction(QStringLiteral("画像から読み込み"), this,
                         [this] { guarded("read_image", [&] { read_image(); }); });
    // Until a picture has been read, there is none to show.
    show_picture_entry = file_menu->addAction(QStringLiteral("読み取った画像を表示"), this,
                                              [this] { guarded("show_read_picture", [&] { show_read_picture(); }); });
    show_picture_entry->setEnabled(false);
    file_menu->addSeparator();
    file_menu->addAction(QStringLiteral("印刷"), this,
                         [this] { guarded("print_sheet", [&] { print_sheet(); }); });
    file_menu->addAction(QStringLiteral("書き出し"), this,
                         [this] { guarded("export_sheet", [&] { export_sheet(); }); });
    file_menu->addSeparator();
    // A failed chain wiped in one stroke; nothing to wipe, no entry to press.
    clear_colours_entry = file_menu->addAction(QStringLiteral("すべての色を消す"), this,
                                               [this] { guarded("clear_colours", [&] { clear_colours(); }); });
    clear_colours_entry->setEnabled(false);
    add_link_menu_entries(file_menu);
    add_mark_filter_entries();
    bar->addAction(QStringLiteral("遊び方"), this,
                   [this] { guarded("show_help", [&] { show_help(); }); });

    // A file dropped anywhere on the window.
    root->setAcceptDrops(true);
    root->installEventFilter(this);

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
    if (!ask(root, CLEAR_TITLE, CLEAR_QUESTION))
        return;
    Sheet after = sheet_;
    after.reset();
    change_sheet(after, SheetStep::Kind::Whole, Refresh::FinishMove, ReadingCheck{});
}

void SudokuApp::show_help()
{
    inform(root, HELP_TITLE, HELP_TEXT);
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

void SudokuApp::on_key(BoardKey key)
{
    Sheet after = sheet_;
    const Cell at = canvas->cursor();
    const KeyResult result = press_key(after, at, key);
    canvas->set_cursor(result.cursor);
    if (result.refresh != Refresh::None)
        change_sheet(after, SheetStep::Kind::Whole, result.refresh);
    // A number written over itself changes nothing, but says the cell is
    // right: a cell the reading left to check is checked. (A double click
    // does the same, by an erase and a write that together are no step.)
    if (key.name == BoardKey::Name::Digit && key.ctrl && check_.doubtful.test(std::size_t(cell_index(at.row, at.col)))) {
        ReadingCheck checked = check_;
        checked.doubtful.reset(std::size_t(cell_index(at.row, at.col)));
        set_check(checked);
        redraw();
    }
}

void SudokuApp::finish_move()
{
    for (const auto &[n, button] : num_buttons)
        paint_button(button, n, number_button_look(sheet_, n));
    redraw();
}

void SudokuApp::redraw()
{
    clear_colours_entry->setEnabled(!sheet_.colours.empty());
    clear_links_entry->setEnabled(!sheet_.links.empty());
    copy_chains_entry->setEnabled(!sheet_.links.empty());
    show_guess_state();
    canvas->show_picture(board_picture());
    emit redrawn();
}

}  // namespace quendle
