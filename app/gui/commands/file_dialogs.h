// SPDX-License-Identifier: GPL-3.0-or-later
// The open and save dialogs for sheet files. An empty string means cancelled.
#pragma once

#include "files/export_format.h"

#include <QString>

class QWidget;

namespace quendle {

inline const QString SHEET_FILE_FILTER = QStringLiteral("Sudoku Files (*.sudoku)");
inline const QString SHEET_FILE_SUFFIX = QStringLiteral("sudoku");

QString ask_save_path(QWidget *parent);
QString ask_open_path(QWidget *parent);
// An open dialog for pictures in the formats Qt's image readers take.
QString ask_picture_path(QWidget *parent);

// The export dialog: a file name and the format it is written in (the
// type chosen, unless the name's own extension says another). The type
// chosen sets the extension of a name typed without one.
QString ask_export_path(QWidget *parent, ExportFormat &format);

}  // namespace quendle
