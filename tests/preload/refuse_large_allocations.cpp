// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into a program under test: every allocation of 16 MiB or more
// fails, as when memory runs out, while a program's ordinary small ones go on.
#include <cerrno>
#include <cstddef>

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
