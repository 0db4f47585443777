// SPDX-License-Identifier: GPL-3.0-or-later
// A file written whole or not at all: beside the old one, then renamed over
// it, so that a failed write never leaves half a file where the last good
// one was. Sheets and exported pictures are written this way.
#pragma once

#include <QByteArray>
#include <QString>

namespace quendle {

// Writes the bytes to the path; returns why that failed, or nothing.
QString write_whole_file(const QString &path, const QByteArray &bytes);

}  // namespace quendle
