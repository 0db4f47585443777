// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_dialogs.h"

#include <QFileDialog>

namespace quendle {

namespace {

// Both choosers share one modal dialog that differs only by accept mode: saving fills in a missing
// suffix, while opening takes only a file that exists.
QString ask_path(QWidget *parent, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent);
    dialog.setNameFilter(SHEET_FILE_FILTER);
    dialog.setAcceptMode(mode);
    if (mode == QFileDialog::AcceptSave)
        dialog.setDefaultSuffix(SHEET_FILE_SUFFIX);  // "sheet" is saved as "sheet.sudoku"
    else
        dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // value(0) yields an empty string should the list be empty, where plain indexing would be out
    // of range.
    return dialog.selectedFiles().value(0);
}

}  // namespace

QString ask_save_path(QWidget *parent)
{
    return ask_path(parent, QFileDialog::AcceptSave);
}

QString ask_open_path(QWidget *parent)
{
    return ask_path(parent, QFileDialog::AcceptOpen);
}

}  // namespace quendle
