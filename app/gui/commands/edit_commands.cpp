// SPDX-License-Identifier: GPL-3.0-or-later
// SudokuApp's edit commands: undo and redo, the board copied and pasted as
// a puzzle or a pencilmark grid, and the one road every change of the sheet takes, as a step of
// the undo history.
#include "sudoku_app.h"

#include "board_view/board_accessible.h"
#include "error_boundary.h"
#include "text/chain_notation.h"
#include "text/pasted_text.h"
#include "text/pencilmark_grid.h"
#include "text/puzzle_text.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include "message_box.h"
#include "picture_reading.h"
#include <QMimeData>
#include <QUndoStack>

#include <optional>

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
    bind({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)}, "read_image", &SudokuApp::read_image);
    bind(QKeySequence::keyBindings(QKeySequence::Print), "print_sheet", &SudokuApp::print_sheet);
    bind({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)}, "export_sheet", &SudokuApp::export_sheet);
    bind(QKeySequence::keyBindings(QKeySequence::HelpContents), "show_help", &SudokuApp::show_help);
    // F8 and Shift+F8 go to the next and the previous cell a reading left
    // to check, as they go to the next and previous problem elsewhere.
    bind_to({QKeySequence(Qt::Key_F8)}, "go_to_doubtful_cell", [this] { go_to_doubtful_cell(true); });
    bind_to({QKeySequence(Qt::SHIFT | Qt::Key_F8)}, "go_to_doubtful_cell", [this] { go_to_doubtful_cell(false); });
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

// Whatever form the text is in, it replaces every number and mark (a
// puzzle of 81 characters brings no marks); the focus stays. A text longer
// than any grid is refused before anything converts or reads it, so that a
// huge clipboard never holds up the window.
void SudokuApp::paste_puzzle()
{
    const QString text = QGuiApplication::clipboard()->text();
    // A chain as the forums write it is drawn on the position.
    if (text.size() <= qsizetype(PASTED_TEXT_LIMIT) && looks_like_chain(text.toStdString())) {
        paste_chains(text.toStdString());
        return;
    }
    // The text is read once, unless it is longer than any grid.
    std::optional<SheetGrids> grids;
    std::string refusal;
    if (text.size() <= qsizetype(PASTED_TEXT_LIMIT)) {
        try {
            grids = read_pasted_text(text.toStdString());
        } catch (const PastedTextError &refused) {
            refusal = refused.what();
        }
    }
    // An image on the clipboard is read, unless text beside it (a
    // browser's copy of an image may carry its address) reads as a puzzle.
    if (const QMimeData *data = QGuiApplication::clipboard()->mimeData(); !grids && data && offers_picture(*data)) {
        take_reading(read_clipboard_picture(*data), QString());
        return;
    }
    if (text.size() > qsizetype(PASTED_TEXT_LIMIT)) {
        refuse_paste(too_long_to_paste(std::size_t(text.size())), false);
        return;
    }
    if (!grids) {
        // Nothing to paste is told so alone, without the forms.
        if (refusal == NOTHING_TO_PASTE) {
            report_error("paste_puzzle", NOTHING_TO_PASTE);
            warn(root, QStringLiteral("貼り付けエラー"), QString::fromUtf8(NOTHING_TO_PASTE));
        } else {
            refuse_paste(refusal, true);
        }
        return;
    }
    Sheet after = sheet_;
    after.board = grids->board;
    after.candidates = grids->candidates;
    after.colours = Colouring{};  // a new position has none
    after.links.clear();
    after.guesses.clear();        // nor any guess
    change_sheet(after, SheetStep::Kind::Whole, Refresh::FinishMove, ReadingCheck{});
}

void SudokuApp::refuse_paste(const std::string &reasons, bool with_forms)
{
    report_error("paste_puzzle", reasons);
    QString text = QStringLiteral("クリップボードの文字を問題として貼り付けられませんでした。\n\n") + QString::fromStdString(reasons);
    if (with_forms)
        text += QStringLiteral("\n\n貼り付けられるのは、81 マスを上の行から順に数字と「.」（空きマス）で書いた問題、"
                               "各マスの数字または候補を枠線で区切った候補の表（3 つの表の写しなら最後の表）、"
                               "候補を括弧に入れた表、表計算の 9 行 9 列、729 文字の候補の並びです。");
    warn(root, QStringLiteral("貼り付けエラー"), text);
}

void SudokuApp::change_sheet(const Sheet &after, SheetStep::Kind kind, Refresh refresh,
                             std::optional<ReadingCheck> check_after)
{
    SheetChange change = SheetChange::between(sheet_, after);
    // Unless the change brings a check of its own (a reading) or ends it
    // (a paste, clear or load), the cells it touched are checked.
    if (!check_after)
        check_after = ReadingCheck{check_.picture, still_doubtful(check_.doubtful, change)};
    if (change.empty()) {  // a clear or load that finds the sheet as it was: no step
        const bool check_changed = *check_after != check_;
        set_check(*check_after);
        this->refresh(refresh == Refresh::None && check_changed ? Refresh::Redraw : refresh);
        return;
    }
    const bool joins_press = kind == SheetStep::Kind::DoublePress && last_press_step_ != nullptr
                             && last_press_step_ == history->command(history->index() - 1);
    history->push(new SheetStep(
        std::move(change), check_, std::move(*check_after), kind, refresh,
        [this](const SheetChange &c, bool forward, const ReadingCheck &check, Refresh r) {
            apply_step(c, forward, check, r);
        },
        joins_press));
}

void SudokuApp::apply_step(const SheetChange &change, bool forward, const ReadingCheck &check, Refresh refresh)
{
    forward ? change.apply(sheet_) : change.revert(sheet_);
    set_check(check);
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
