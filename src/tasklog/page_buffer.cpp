// SPDX-License-Identifier: GPL-3.0-or-later
#include "page_buffer.h"

#include <algorithm>
#include <new>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

namespace {

// Buffers without a huge page are mapped in whole ordinary pages.
constexpr qsizetype SMALL_PAGE = 4096;
// Each growth adds at least half of what is there.
constexpr qsizetype GROWTH_DIVISOR = 2;

// Rounds up to a multiple of `unit`: 5000 bytes in units of 4096 become 8192, while 4096 stays
// 4096 and 0 stays 0.
qsizetype round_up(qsizetype bytes, qsizetype unit) {
    return (bytes + unit - 1) / unit * unit;
}

// How much of a mapping of `wanted` bytes, of which the first `filled` are
// written at once, may come in huge pages. A huge page is backed whole when
// first touched: room that may stay empty gets only the huge pages it holds
// whole, and bytes written also the one they end in when they fill at least
// half of it. So rounding adds at most 1 MiB a buffer, and at most 2 MiB of
// it are touched in ordinary pages.
qsizetype huge_part(qsizetype wanted, qsizetype filled) {
    const qsizetype half = PageBuffer::HUGE_PAGE / 2;
    return std::max(wanted / PageBuffer::HUGE_PAGE * PageBuffer::HUGE_PAGE,
                    (filled + half) / PageBuffer::HUGE_PAGE * PageBuffer::HUGE_PAGE);
}

struct Mapping {
    char* start;
    qsizetype size;
    bool huge;
};

// A huge page must start at a 2 MiB boundary, which mmap does not promise:
// map more than needed and give back what lies before and after. Only the
// first `advised` bytes may come in huge pages.
Mapping map_aligned(qsizetype size, qsizetype advised) {
    const qsizetype slack = PageBuffer::HUGE_PAGE;
    void* raw = ::mmap(nullptr, std::size_t(size + slack), PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    const auto address = reinterpret_cast<quintptr>(raw);
    const quintptr aligned = (address + quintptr(slack) - 1) & ~quintptr(slack - 1);
    if (aligned > address)
        ::munmap(raw, aligned - address);
    const qsizetype tail = slack - qsizetype(aligned - address);
    if (tail > 0)
        ::munmap(reinterpret_cast<char*>(aligned) + size, std::size_t(tail));
    char* const start = reinterpret_cast<char*>(aligned);
    // Refused on kernels without transparent huge pages; ordinary pages serve.
    const bool huge = ::madvise(start, std::size_t(advised), MADV_HUGEPAGE) == 0;
    return {start, size, huge};
}

// Room in ordinary pages alone, which may come from anywhere.
Mapping map_ordinary(qsizetype wanted) {
    const qsizetype size = round_up(wanted, SMALL_PAGE);
    void* raw = ::mmap(nullptr, std::size_t(size), PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    return {static_cast<char*>(raw), size, false};
}

Mapping map_pages(qsizetype wanted, qsizetype filled) {
    if (const qsizetype huge = huge_part(wanted, filled); huge > 0)
        return map_aligned(round_up(wanted, PageBuffer::HUGE_PAGE), huge);
    return map_ordinary(wanted);
}

} // namespace

PageBuffer::PageBuffer(QByteArrayView bytes) {
    append(bytes);
}

PageBuffer::PageBuffer(const PageBuffer& other) {
    append(other.view());
}

PageBuffer& PageBuffer::operator=(const PageBuffer& other) {
    // Assigning a buffer to itself must stop here, since clear() would unmap the very bytes to be
    // copied.
    if (this != &other) {
        clear();
        append(other.view());
    }
    return *this;
}

// The source is left empty with a null start, so its destructor unmaps nothing and the pages have
// one owner.
PageBuffer::PageBuffer(PageBuffer&& other) noexcept
    : start(std::exchange(other.start, nullptr))
    , used(std::exchange(other.used, 0))
    , mapped(std::exchange(other.mapped, 0))
    , huge(std::exchange(other.huge, false)) {}

PageBuffer& PageBuffer::operator=(PageBuffer&& other) noexcept {
    if (this != &other) {
        release();
        start = std::exchange(other.start, nullptr);
        used = std::exchange(other.used, 0);
        mapped = std::exchange(other.mapped, 0);
        huge = std::exchange(other.huge, false);
    }
    return *this;
}

PageBuffer::~PageBuffer() {
    release();
}

void PageBuffer::reserve(qsizetype bytes) {
    grow(bytes, used);
}

void PageBuffer::grow(qsizetype bytes, qsizetype filled) {
    if (bytes <= mapped)
        return;
    const Mapping grown = map_pages(std::max(bytes, mapped + mapped / GROWTH_DIVISOR), filled);
    move_to(grown.start, grown.size, grown.huge);
}

void PageBuffer::reserve_in_ordinary_pages(qsizetype bytes) {
    if (bytes <= mapped)
        return;
    const Mapping grown = map_ordinary(bytes);
    move_to(grown.start, grown.size, grown.huge);
}

void PageBuffer::move_to(char* mapping, qsizetype size, bool huge_pages) {
    if (used > 0)
        std::memcpy(mapping, start, std::size_t(used));
    const qsizetype kept = used;
    release();
    start = mapping;
    mapped = size;
    huge = huge_pages;
    used = kept;
}

void PageBuffer::resize(qsizetype bytes) {
    grow(bytes, bytes);
    used = bytes;
}

// Never grows the buffer and keeps its pages mapped, unlike clear(), which gives them back.
void PageBuffer::truncate(qsizetype bytes) {
    used = std::min(used, bytes);
}

void PageBuffer::clear() {
    release();
}

void PageBuffer::release() {
    if (start)
        ::munmap(start, std::size_t(mapped));
    // Resetting the fields makes a second release harmless and lets reserve() start again from
    // nothing.
    start = nullptr;
    used = 0;
    mapped = 0;
    huge = false;
}
