// SPDX-License-Identifier: GPL-3.0-or-later
// The photo reader, loaded as a module the first time a picture is read:
// from beside the program (its build folder), else from the library folder
// it is installed in, found from the program's own.
#pragma once

#include "photo_reader.h"

#include <stdexcept>

namespace quendle {

// The module is missing or broken; what() says so, in Japanese.
class ReaderMissing : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The picture's grid read by the module; throws vision::NoGridFound, or
// ReaderMissing.
vision::GridReading read_grid_with_module(const vision::ImageView &image);

// For a program linked with the reader itself (the tests): reads with it,
// and loads no module.
void use_linked_reader(vision::GridReading (*read)(const vision::ImageView &));

}  // namespace quendle
