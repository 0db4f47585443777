// SPDX-License-Identifier: GPL-3.0-or-later
// SudokuApp's file commands: saving the sheet to a .sudoku file and loading
// it back, and telling the user when either fails.
#include "sudoku_app.h"

#include "error_boundary.h"
#include "commands/file_dialogs.h"
#include "files/sheet_file.h"
#include "files/sheet_file_access.h"
#include "commands/whole_file.h"

#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include "message_box.h"

namespace quendle {

// Only asks for the path; save_to does the writing and tells of a failure itself, so its result
// can be dropped here. A cancelled dialog ends the command silently.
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
    // Board, marks, colours, guesses and links are turned into bytes in memory first, then written
    // in one call. An empty reason means success; any other text is shown to the user. Saving adds
    // no undo step.
    const QString reason = write_whole_file(
        path, QByteArray::fromStdString(
                  write_sheet(sheet_.board, sheet_.candidates, sheet_.colours, sheet_.guesses, sheet_.links)));
    if (reason.isEmpty())
        return true;
    report_file_error("save_game", QStringLiteral("保存エラー"), QStringLiteral("ファイルを保存できませんでした。"),
                      path, reason);
    return false;
}

// False means the sheet is untouched and the user has been told why. True means the position was
// taken, even if colours, links or guesses had to be left out.
bool SudokuApp::load_from(const QString &path)
{
    SheetGrids grids;
    std::string colours_dropped;
    std::string guess_dropped;
    std::string links_dropped;
    try {
        // A SheetFileError leaves here before sheet_ is touched. The three strings stay empty
        // unless that part of the file was dropped, so each doubles as flag and reason.
        grids = read_sheet(read_regular_file(QFile::encodeName(path).toStdString()), &colours_dropped, &guess_dropped,
                           &links_dropped);
    } catch (const SheetFileError &e) {
        report_file_error("load_game", QStringLiteral("読み込みエラー"),
                          QStringLiteral("ファイルを読み込めませんでした。"), path,
                          QString::fromUtf8(e.what()));
        return false;
    }
    // Starting from a copy keeps what the file does not replace, such as the focus number.
    Sheet after = sheet_;
    after.board = grids.board;
    after.candidates = grids.candidates;
    after.colours = grids.colours;
    after.links = grids.links;
    after.guesses = grids.guesses;  // the file's, or none
    // The empty check is passed on purpose: without it, change_sheet would carry over the picture
    // and doubtful cells of an earlier reading. The whole load is one undo step, or none if the
    // sheet is already the same.
    change_sheet(after, SheetStep::Kind::Whole, Refresh::FinishMove, ReadingCheck{});
    // The numbers and marks are on the board; what could not be taken is
    // told, not passed over.
    if (!colours_dropped.empty() || !links_dropped.empty()) {
        // The newline goes in only when both reasons exist: "a" and "b" give two lines, "a" alone
        // just "a".
        const std::string reasons = colours_dropped + (!colours_dropped.empty() && !links_dropped.empty() ? "\n" : "")
                                    + links_dropped;
        const QString what = colours_dropped.empty() ? QStringLiteral("リンク")
                             : links_dropped.empty() ? QStringLiteral("色")
                                                     : QStringLiteral("色とリンク");
        report_error("load_game", path.toStdString() + ": " + reasons);
        warn(root, QStringLiteral("読み込みの注意"),
             QStringLiteral("数字と候補は読み込みましたが、%1は読み込めませんでした。\n\nファイル：").arg(what)
                 + QFileInfo(path).fileName() + QStringLiteral("\n理由：") + QString::fromStdString(reasons));
    }
    // Told apart from colours and links, so one load can bring two warnings.
    if (!guess_dropped.empty()) {
        report_error("load_game", path.toStdString() + ": " + guess_dropped);
        warn(root, QStringLiteral("読み込みの注意"),
             QStringLiteral("数字と候補は読み込みましたが、仮置きは読み込めませんでした（仮置きなしの局面として読み込みました）。\n\nファイル：")
                 + QFileInfo(path).fileName() + QStringLiteral("\n理由：") + QString::fromStdString(guess_dropped));
    }
    return true;
}

// The error report gets the full path and reason on one line; the message box splits the path into
// file name and folder.
void SudokuApp::report_file_error(std::string_view command, const QString &title,
                                  const QString &what, const QString &path,
                                  const QString &reason)
{
    report_error(command, (path + ": " + reason).toStdString());
    warn(root, title,
                         what + QStringLiteral("\n\nファイル：") + QFileInfo(path).fileName()
                             + QStringLiteral("\nフォルダ：") + QFileInfo(path).absolutePath()
                             + QStringLiteral("\n理由：") + reason);
}

}  // namespace quendle
