// SPDX-License-Identifier: GPL-3.0-or-later
// The open and save dialogs for sheet files. An empty string means cancelled.
#pragma once

#include <QString>

class QWidget;

namespace quendle {

inline const QString SHEET_FILE_FILTER = QStringLiteral("Sudoku Files (*.sudoku)");
inline const QString SHEET_FILE_SUFFIX = QStringLiteral("sudoku");

QString ask_save_path(QWidget *parent);
QString ask_open_path(QWidget *parent);

}  // namespace quendle
