// SPDX-License-Identifier: GPL-3.0-or-later
#include "reader_module.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace {

// Puts a C entry in front of the C++ reader, turning its exceptions into return codes and their
// text into the caller's buffer.
void tell(const char *what, char *why, std::size_t why_size)
{
    // With no room at all, why_size - 1 would wrap round to a huge count.
    if (why_size == 0)
        return;
    const std::size_t n = std::min(std::strlen(what), why_size - 1);
    std::memcpy(why, what, n);
    why[n] = '\0';
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int quendle_read_grid(const quendle::vision::ImageView *image,
                                                                        quendle::vision::GridReading *reading,
                                                                        char *why, std::size_t why_size)
{
    try {
        *reading = quendle::vision::read_grid(*image);
        return 0;
    } catch (const quendle::vision::NoGridFound &e) {
        // NoGridFound is a std::exception too, so its handler must stand first, or a missing grid
        // would return 2.
        tell(e.what(), why, why_size);
        return 1;
    } catch (const std::exception &e) {
        tell(e.what(), why, why_size);
        return 2;
    }
}

// The entry's type is the one the program looks it up as.
static_assert(std::is_same_v<decltype(&quendle_read_grid), quendle::vision::ReadGridEntry>);
