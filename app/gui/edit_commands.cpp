// SPDX-License-Identifier: GPL-3.0-or-later
// SudokuApp's edit commands: undo and redo, the board copied and pasted as
// a puzzle or a pencilmark grid, and the one road every change of the sheet takes, as a step of
// the undo history.
#include "sudoku_app.h"

#include "board_accessible.h"
#include "error_boundary.h"
#include "pencilmark_grid.h"
#include "puzzle_text.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QUndoStack>

namespace quendle {

// Keys of the whole window. They are not shown in the menus, which look
// exactly as they do without them.
void SudokuApp::bind_keys()
{
    const auto bind_to = [this](QList<QKeySequence> keys, const char *name, std::function<void()> command) {
        auto *action = new QAction(root);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, [name, command] { guarded(name, command); });
        root->addAction(action);
    };
    const auto bind = [this, bind_to](QList<QKeySequence> keys, const char *name, void (SudokuApp::*command)()) {
        bind_to(std::move(keys), name, [this, command] { (this->*command)(); });
    };
    // Ctrl+Shift+Z and Ctrl+Y both redo, whatever the desktop's own binding.
    QList<QKeySequence> redo_keys = QKeySequence::keyBindings(QKeySequence::Redo);
    for (const QKeySequence &key : {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)})
        if (!redo_keys.contains(key))
            redo_keys.append(key);
    bind(QKeySequence::keyBindings(QKeySequence::Undo), "undo", &SudokuApp::undo);
    bind(redo_keys, "redo", &SudokuApp::redo);
    bind(QKeySequence::keyBindings(QKeySequence::Copy), "copy_puzzle", &SudokuApp::copy_puzzle);
    bind({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)}, "copy_grid", &SudokuApp::copy_grid);
    bind(QKeySequence::keyBindings(QKeySequence::Paste), "paste_puzzle", &SudokuApp::paste_puzzle);
    bind(QKeySequence::keyBindings(QKeySequence::Save), "save_game", &SudokuApp::save_game);
    bind(QKeySequence::keyBindings(QKeySequence::Open), "load_game", &SudokuApp::load_game);
    bind(QKeySequence::keyBindings(QKeySequence::HelpContents), "show_help", &SudokuApp::show_help);
    // F10 opens the file menu, and with it the menu bar, to the keyboard.
    bind_to({QKeySequence(Qt::Key_F10)}, "open_menu",
            [this] { root->menuBar()->setActiveAction(file_menu->menuAction()); });
    // Alt and a digit press that number button, wherever the keyboard is,
    // and the screen reader says what the focus is now.
    for (int n = 1; n <= SIZE; ++n)
        bind_to({QKeySequence(Qt::ALT | Qt::Key(Qt::Key_0 + n))}, "select_focus_number", [this, n] {
            select_focus_number(n);
            tell_focus_number(canvas);
        });
    // Any undo or redo, or any other step, ends what a double press may join.
    connect(history, &QUndoStack::indexChanged, this, [this] { last_press_step_ = nullptr; });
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

void SudokuApp::copy_grid()
{
    QGuiApplication::clipboard()->setText(
        QString::fromStdString(pencilmark_grid(sheet_.board, sheet_.candidates)));
}

// A puzzle of 81 characters replaces the numbers and empties every mark; a
// pencilmark grid replaces both. The focus stays either way. The text is
// read as a puzzle first, so whatever pasted as one still does.
void SudokuApp::paste_puzzle()
{
    const std::string text = QGuiApplication::clipboard()->text().toStdString();
    Sheet after = sheet_;
    try {
        after.board = read_puzzle(text);
        after.candidates = Candidates{};
    } catch (const PuzzleTextError &as_puzzle) {
        try {
            const SheetGrids grids = read_pencilmark_grid(text);
            after.board = grids.board;
            after.candidates = grids.candidates;
        } catch (const PuzzleTextError &as_grid) {
            report_error("paste_puzzle", std::string(as_puzzle.what()) + "; " + as_grid.what());
            QMessageBox::warning(
                root, QStringLiteral("貼り付けエラー"),
                QStringLiteral("クリップボードの文字を問題として貼り付けられませんでした。\n\n"
                               "81 マスの問題として読むと：")
                    + QString::fromUtf8(as_puzzle.what()) + QStringLiteral("\n候補の表として読むと：")
                    + QString::fromUtf8(as_grid.what())
                    + QStringLiteral("\n\n81 マスを上の行から順に、数字と「.」（空きマス）で書いた文字か、"
                                     "各マスの数字または候補を枠線で区切った候補の表を貼り付けてください。"));
            return;
        }
    }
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

}  // namespace quendle
