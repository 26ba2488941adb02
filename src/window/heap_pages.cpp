// SPDX-License-Identifier: GPL-3.0-or-later
#include "heap_pages.h"

#include <cstdint>
#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#include <sys/mman.h>
#endif

void give_heap_huge_pages(std::size_t bytes) {
#ifdef __GLIBC__
    constexpr std::uintptr_t HUGE_PAGE = std::uintptr_t(2) << 20;
    // glibc's largest threshold: blocks up to it come from the heap's top,
    // whose pages can be advised, instead of a mapping of their own each.
    constexpr int HEAP_BLOCKS_UP_TO = 32 << 20;
    // A freed block at the top stays, advised, for the next one.
    constexpr int KEPT_AT_TOP = 64 << 20;
    if (mallopt(M_MMAP_THRESHOLD, HEAP_BLOCKS_UP_TO) == 0 ||
        mallopt(M_TRIM_THRESHOLD, KEPT_AT_TOP) == 0)
        return;
    // A block taken from the top and given back at once leaves the top where
    // it was, so the next large block lies where this one did. Only the huge
    // pages that `bytes` from there fill at least half of are advised: a huge
    // page is backed whole once touched, and the rest costs ordinary pages
    // only. The block reaches past the last of them.
    const std::size_t span = bytes + HUGE_PAGE;
    void* const block = std::malloc(span);
    if (!block)
        return;
    const std::uintptr_t start = (std::uintptr_t(block) + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
    const std::uintptr_t end = (std::uintptr_t(block) + bytes + HUGE_PAGE / 2) & ~(HUGE_PAGE - 1);
    if (end > start)
        ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
    std::free(block);
#else
    (void)bytes;
#endif
}
