// SPDX-License-Identifier: GPL-3.0-or-later
// Reaching a sheet file on disk. Only a regular file is read or replaced:
// a named pipe would block the window for ever, a device or a file under
// /proc never ends or means something else, and a save renamed over a
// device would replace it. Failures throw SheetFileError with the reason
// in words for the user; nothing is left half done.
#pragma once

#include "files/sheet_file.h"

#include <cstddef>
#include <string>

namespace quendle {

// The whole file, at most `limit` bytes of it; a larger file is refused
// after reading one byte past the limit.
std::string read_regular_file(const std::string &path, std::size_t limit = MAX_SHEET_FILE_BYTES);

// Refuses a save target that exists and is not a regular file.
void check_save_target(const std::string &path);

}  // namespace quendle
