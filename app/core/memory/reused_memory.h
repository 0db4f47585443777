// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a picture makes and drops many buffers of megabytes (the picture
// in grey, smaller copies of it, each search's edges). The C library gives
// each one back to the system as it is dropped and takes fresh pages for
// the next, and each fresh page costs the kernel a fault when it is first
// written: in a virtual machine, a large desktop's screenshot spends a
// quarter of its reading on them. While a ReusedMemory lives, dropped
// memory is kept and handed out again; when it ends, what is free goes back
// to the system, so the program holds no more at rest than before.
#pragma once

namespace quendle {

class ReusedMemory {
public:
    ReusedMemory();
    ~ReusedMemory();
    ReusedMemory(const ReusedMemory &) = delete;
    ReusedMemory &operator=(const ReusedMemory &) = delete;
};

}  // namespace quendle
