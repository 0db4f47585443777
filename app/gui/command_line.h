// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: one optional sheet file to open, as a file manager or
// the desktop entry passes it, and --help and --version. Nothing else is
// read from the command line, the environment or settings.
#pragma once

#include <QString>

class QCoreApplication;

namespace quendle {

// Before the application exists, so that they need no display: prints the
// help or the version and exits when either is asked for.
void answer_help_or_version(int argc, char *argv[]);

// The file to open, or an empty string; Qt's own options are gone from the
// application's arguments by now. A wrong option or a second file prints
// why and exits with status 1.
QString sheet_file_argument(const QCoreApplication &app);

}  // namespace quendle
