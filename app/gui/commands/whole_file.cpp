// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/whole_file.h"

#include "files/sheet_file.h"
#include "files/sheet_file_access.h"

#include <QFile>
#include <QSaveFile>

namespace quendle {

// Unbuffered, so that a short write (disk full, file too large) is seen
// here: a buffered QSaveFile in Qt 6.4 reports it as success and commits
// a truncated file.
QString write_whole_file(const QString &path, const QByteArray &bytes)
{
    try {
        check_save_target(QFile::encodeName(path).toStdString());
    } catch (const SheetFileError &e) {
        return QString::fromUtf8(e.what());
    }
    QSaveFile file(path);
    bool saved = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    qint64 done = 0;
    while (saved && done < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        saved = n > 0;
        done += qMax<qint64>(n, 0);
    }
    if (saved)
        saved = file.commit();
    if (saved)
        return QString();
    const QString reason = file.errorString();  // before cancelling replaces it
    file.cancelWriting();
    return reason;
}

}  // namespace quendle
