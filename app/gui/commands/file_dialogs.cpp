// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/file_dialogs.h"

#include <QFileDialog>
#include <QImageReader>

namespace quendle {

namespace {

// Each dialog blocks until it is closed, then gives the first selected path, or an empty string on
// cancel. Sheet saving and opening share one helper that differs only by mode, while pictures take
// their filter from Qt's readers. The export dialog also hands back a format by reference, which
// is settled only when the dialog is accepted.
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

QString ask_picture_path(QWidget *parent)
{
    QStringList patterns;
    // Each format name becomes a pattern, so png gives "*.png"; the patterns are then joined with
    // spaces inside one filter.
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    QFileDialog dialog(parent);
    dialog.setNameFilters({QStringLiteral("画像 (%1)").arg(patterns.join(' ')), QStringLiteral("すべてのファイル (*)")});
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

QString ask_export_path(QWidget *parent, ExportFormat &format)
{
    const auto qs = [](std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); };
    QStringList filters;
    // Filters keep the order of EXPORT_TYPES, so an index in one list is valid in the other.
    for (const ExportType &type : EXPORT_TYPES)
        filters << qs(type.filter);
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(qs(export_type(format).filter));
    dialog.setDefaultSuffix(qs(export_type(format).suffix));
    // The default suffix must follow the chosen filter while the dialog is open. An unknown filter
    // gives index -1, which max raises to 0, the first type.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, &filters, qs](const QString &filter) {
        dialog.setDefaultSuffix(qs(EXPORT_TYPES[std::max<qsizetype>(0, filters.indexOf(filter))].suffix));
    });
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QString path = dialog.selectedFiles().value(0);
    const ExportFormat chosen = EXPORT_TYPES[std::max<qsizetype>(0, filters.indexOf(dialog.selectedNameFilter()))].format;
    // The filter's format is only the fallback here: an extension in the name can select another.
    format = export_format(path.toStdString(), chosen);
    return path;
}

}  // namespace quendle
