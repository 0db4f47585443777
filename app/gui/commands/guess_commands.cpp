// SPDX-License-Identifier: GPL-3.0-or-later
// SudokuApp's guesses (仮置き): entries of the file menu and keys to start
// one, and to drop or keep the innermost; each is one step of the
// undo history, said aloud for a screen reader, and the guesses open stand
// in the window's title.
#include "sudoku_app.h"

#include "board/guess_words.h"
#include "board_view/board_accessible.h"
#include "error_boundary.h"
#include "sheet/guess.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>

namespace quendle {

void SudokuApp::create_guess_entries()
{
    plain_title_ = root->windowTitle();
    // Below the other entries, as the colours' is; the keys are the
    // window's and not shown, as the other entries' are.
    file_menu->addSeparator();
    const auto add = [this](const QString &text, QKeySequence key, const char *name, void (SudokuApp::*command)()) {
        QAction *entry = file_menu->addAction(text, this, [this, name, command] { guarded(name, [&] { (this->*command)(); }); });
        auto *by_key = new QAction(root);
        by_key->setShortcut(key);
        by_key->setShortcutContext(Qt::WindowShortcut);
        connect(by_key, &QAction::triggered, this, [this, name, command] { guarded(name, [&] { (this->*command)(); }); });
        root->addAction(by_key);
        return entry;
    };
    // K for 仮 (kari): Ctrl+K starts, Ctrl+Shift+K takes back, Ctrl+Alt+K keeps.
    start_guess_entry = add(QStringLiteral("仮置きを始める"), QKeySequence(Qt::CTRL | Qt::Key_K), "start_guess",
                            &SudokuApp::start_guess);
    drop_guess_entry = add(QStringLiteral("仮置きを取り消す"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K),
                           "drop_guess", &SudokuApp::drop_guess);
    keep_guess_entry = add(QStringLiteral("仮置きを確定する"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_K),
                           "keep_guess", &SudokuApp::keep_guess);
    show_guess_state();
}

void SudokuApp::show_guess_state()
{
    if (!start_guess_entry)
        return;
    const int level = guess_level(sheet_);
    start_guess_entry->setEnabled(level < GUESS_LEVELS);
    drop_guess_entry->setEnabled(level > 0);
    keep_guess_entry->setEnabled(level > 0);
    const std::string state = guess_state_words(sheet_);
    root->setWindowTitle(state.empty() ? plain_title_
                                       : plain_title_ + QStringLiteral("（") + QString::fromStdString(state)
                                             + QStringLiteral("）"));
}

void SudokuApp::start_guess()
{
    move_guess(GuessMove::Start);
}

void SudokuApp::drop_guess()
{
    move_guess(GuessMove::Drop);
}

void SudokuApp::keep_guess()
{
    move_guess(GuessMove::Keep);
}

void SudokuApp::move_guess(GuessMove move)
{
    Sheet after = sheet_;
    const bool moved = move == GuessMove::Start ? quendle::start_guess(after)
                       : move == GuessMove::Drop ? quendle::drop_guess(after)
                                                 : quendle::keep_guess(after);
    // Nothing to do: said, as the entry's greying shows it.
    if (!moved) {
        tell_words(canvas, guess_refusal_words(move));
        return;
    }
    const std::string words = guess_change_words(move, sheet_, after);
    // A drop may put numbers back or take them away; the others only
    // change the ink.
    change_sheet(after, SheetStep::Kind::Whole, move == GuessMove::Drop ? Refresh::FinishMove : Refresh::Redraw);
    tell_words(canvas, words);
}

}  // namespace quendle
