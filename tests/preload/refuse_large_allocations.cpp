// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into a program under test: every allocation of 16 MiB or more
// fails, as when memory runs out, while a program's ordinary small ones go on.
// Large buffers are mapped rather than allocated, so a large anonymous
// mapping fails too.
#include <cerrno>
#include <cstddef>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
}

namespace {
constexpr std::size_t LARGE = std::size_t(16) << 20;
}

extern "C" void* malloc(std::size_t size) {
    if (size >= LARGE) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_malloc(size);
}

extern "C" void* realloc(void* block, std::size_t size) {
    if (size >= LARGE) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_realloc(block, size);
}

extern "C" void* mmap(void* address, std::size_t size, int protection, int flags, int fd,
                      off_t offset) {
    if ((flags & MAP_ANONYMOUS) && size >= LARGE) {
        errno = ENOMEM;
        return MAP_FAILED;
    }
    const long mapped = syscall(SYS_mmap, address, size, protection, flags, fd, offset);
    return reinterpret_cast<void*>(mapped);
}
