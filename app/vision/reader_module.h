// SPDX-License-Identifier: GPL-3.0-or-later
// The reader as a module of its own, which the program loads the first
// time it reads a picture: a start that reads none loads no OpenCV.
#pragma once

#include "photo_reader.h"

#include <cstddef>

namespace quendle::vision {

// The module's one entry. Returns 0 with the reading; 1 when there is no
// 9 x 9 grid, and 2 on any other failure, with the reason in `why` (UTF-8,
// cut to fit `why_size` bytes with its end).
using ReadGridEntry = int (*)(const ImageView *image, GridReading *reading, char *why, std::size_t why_size);
inline constexpr const char *READ_GRID_ENTRY = "quendle_read_grid";

// The file the module is built to, and installed as.
inline constexpr const char *READER_MODULE = "quendle-reader.so";

}  // namespace quendle::vision
