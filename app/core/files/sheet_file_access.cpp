// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/sheet_file_access.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace quendle {

namespace {

// Loads a whole file into a string and vets a path before a save, turning refusals and failed
// system calls into SheetFileError with words for the user. Reading goes from the name to an open
// descriptor, and the type and file system are checked on that descriptor, so the bytes come from
// the very file that passed. errno is handed over as an argument right after the failing call,
// before building the message can change it.
std::string because(const char *what, int error)
{
    return std::string(what) + "（" + std::strerror(error) + "）";
}

std::string not_regular(mode_t mode)
{
    const char *kind = S_ISDIR(mode)                    ? "フォルダです"
                       : S_ISFIFO(mode)                 ? "名前付きパイプです"
                       : S_ISSOCK(mode)                 ? "ソケットです"
                       : S_ISCHR(mode) || S_ISBLK(mode) ? "デバイスです"
                                                        : "特殊なファイルです";
    return std::string("通常のファイルではありません（") + kind + "）";
}

// File systems whose files are the system's own live state, not documents.
bool is_system_state(const struct statfs &fs)
{
    switch (fs.f_type) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
        return true;
    default:
        return false;
    }
}

// Closes the descriptor on every way out, throws included. Copying is deleted because two owners
// would close the same number twice; a failed open's negative value is held but not closed.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { if (fd_ >= 0) ::close(fd_); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

std::string read_regular_file(const std::string &path, std::size_t limit)
{
    // Looked at before opening, so that no device is ever opened...
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0)
        throw SheetFileError(because("開けません", errno));
    if (!S_ISREG(st.st_mode))
        throw SheetFileError(not_regular(st.st_mode));
    // ...and again once open, in case the name now stands for something
    // else. Without O_NONBLOCK a named pipe put there would block the open.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0)
        throw SheetFileError(because("開けません", errno));
    if (::fstat(fd.get(), &st) != 0)
        throw SheetFileError(because("開けません", errno));
    if (!S_ISREG(st.st_mode))
        throw SheetFileError(not_regular(st.st_mode));
    struct statfs fs{};
    // Files under /proc and the like report themselves as regular, so S_ISREG does not stop them.
    // When fstatfs itself fails, the file is read as an ordinary one.
    if (::fstatfs(fd.get(), &fs) == 0 && is_system_state(fs))
        throw SheetFileError("通常のファイルではありません（システムの状態を表すファイルです）");

    // The extra byte tells a full file from one too large: with a limit of 1000, 1000 bytes pass
    // and 1001 are refused.
    std::string bytes(limit + 1, '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        // One read may return less than was asked for, so reading goes on from `done` until 0
        // marks the end or the buffer is full.
        const ssize_t n = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw SheetFileError(because("読めません", errno));
        if (n == 0)
            break;
        done += std::size_t(n);
    }
    if (done > limit)
        throw SheetFileError("大きすぎます（シートのファイルではありません）");
    bytes.resize(done);
    return bytes;
}

void check_save_target(const std::string &path)
{
    struct stat st{};
    // A path that stat cannot look up passes, as a new file's name must. stat follows symbolic
    // links, so a link is judged by what it points to.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        throw SheetFileError(not_regular(st.st_mode));
}

}  // namespace quendle
