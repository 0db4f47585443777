// SPDX-License-Identifier: GPL-3.0-or-later
#include "reused_memory.h"

#include <cstddef>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quendle {

#if defined(__GLIBC__)

namespace {

// Buffers up to this size come from the heap, where a dropped one is used
// again, not from pages of their own (the largest the C library allows).
constexpr int KEPT_BUFFER_BYTES = 32 << 20;
// Free memory at the heap's top is kept up to this while a picture is read.
constexpr int KEPT_FREE_BYTES = 256 << 20;
// The C library's own starting values for both.
constexpr int USUAL_BYTES = 128 << 10;

}  // namespace

ReusedMemory::ReusedMemory()
{
    mallopt(M_MMAP_THRESHOLD, KEPT_BUFFER_BYTES);
    mallopt(M_TRIM_THRESHOLD, KEPT_FREE_BYTES);
}

ReusedMemory::~ReusedMemory()
{
    mallopt(M_TRIM_THRESHOLD, USUAL_BYTES);
    mallopt(M_MMAP_THRESHOLD, USUAL_BYTES);
    malloc_trim(0);
}

#else

// Elsewhere the system's allocator is left as it is.
ReusedMemory::ReusedMemory() = default;
ReusedMemory::~ReusedMemory() = default;

#endif

}  // namespace quendle
