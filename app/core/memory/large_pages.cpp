// SPDX-License-Identifier: GPL-3.0-or-later
#include "large_pages.h"

#include <cstdlib>

#include <sys/mman.h>

namespace quendle {

namespace {

// The large page the kernel maps a whole of, on x86-64 and ARM64 alike.
constexpr std::size_t LARGE_PAGE = 2u << 20;

}  // namespace

void *allocate_large(std::size_t bytes)
{
    // Whole large pages, aligned to one, so that every part of the buffer
    // can be mapped in them.
    const std::size_t whole = (bytes + LARGE_PAGE - 1) / LARGE_PAGE * LARGE_PAGE;
    void *memory = nullptr;
    if (whole < bytes || posix_memalign(&memory, LARGE_PAGE, whole) != 0)
        return nullptr;
#ifdef MADV_HUGEPAGE
    // Advice only: where the system has no large pages, small ones serve.
    madvise(memory, whole, MADV_HUGEPAGE);
#endif
    return memory;
}

}  // namespace quendle
