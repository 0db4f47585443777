// SudokuApp's edit commands: undo and redo, the board copied and pasted as
// a puzzle, and the one road every change of the sheet takes, as a step of
// the undo history.
#include "sudoku_app.h"

#include "error_boundary.h"
#include "puzzle_text.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QUndoStack>

namespace quendle {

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

}  // namespace quendle
