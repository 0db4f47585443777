// SPDX-License-Identifier: GPL-3.0-or-later
// SudokuApp's print and export commands: the board as the window shows it
// (its shading and the filter of marks included, never the keyboard's
// cursor) on paper or in a file. Neither changes the sheet, its undo
// history or the focus.
#include "sudoku_app.h"

#include "board_view/board_export.h"
#include "error_boundary.h"
#include "commands/file_dialogs.h"
#include "commands/whole_file.h"

#include <QMainWindow>
#include "message_box.h"
#include <QPrintDialog>
#include <QPrinter>

namespace quendle {

void SudokuApp::print_sheet()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, root);
    if (dialog.exec() == QDialog::Accepted)
        print_to(printer);
}

bool SudokuApp::print_to(QPrinter &printer)
{
    if (print_board(printer, board_picture()))
        return true;
    report_error("print_sheet", "the printer could not be drawn on");
    warn(root, QStringLiteral("印刷エラー"), QStringLiteral("盤面を印刷できませんでした。"));
    return false;
}

void SudokuApp::export_sheet()
{
    ExportFormat format = ExportFormat::Pdf;
    const QString path = ask_export_path(root, format);
    if (!path.isEmpty())
        export_to(path, format);
}

bool SudokuApp::export_to(const QString &path, ExportFormat format)
{
    const QByteArray bytes = board_file(board_picture(), format);
    const QString reason = bytes.isEmpty() ? QStringLiteral("盤面を描けませんでした") : write_whole_file(path, bytes);
    if (reason.isEmpty())
        return true;
    report_file_error("export_sheet", QStringLiteral("書き出しエラー"), QStringLiteral("ファイルを書き出せませんでした。"),
                      path, reason);
    return false;
}

}  // namespace quendle
