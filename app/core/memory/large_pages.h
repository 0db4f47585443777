// SPDX-License-Identifier: GPL-3.0-or-later
// Memory for a large decoded picture, in the system's large pages where it
// has them. Each fresh small page costs the kernel a fault
// when it is first written, and a whole desktop's screenshot (33 MB at 4K,
// 133 MB at 8K) is thousands of them: in a virtual machine, where a fault
// is dear, as long as decoding the picture itself.
#pragma once

#include <cstddef>

namespace quendle {

// Below this a buffer is left to the usual allocator.
constexpr std::size_t LARGE_BUFFER_BYTES = 4u << 20;

// `bytes` of memory, in large pages where the system gives them, or null
// when there is no memory; freed with std::free.
void *allocate_large(std::size_t bytes);

}  // namespace quendle
