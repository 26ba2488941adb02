// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <cstring>
#include <type_traits>

// Bytes in an anonymous mapping that the kernel may back with 2 MiB pages.
// A process pays for every page it touches the first time; with huge pages a
// log of years costs a few faults instead of thousands. Huge pages are only
// asked for where they will be full or nearly so: a short log, or the room
// reserved beyond what a buffer holds, keeps ordinary pages.
class PageBuffer {
public:
    static constexpr qsizetype HUGE_PAGE = qsizetype(2) << 20;

    PageBuffer() = default;
    explicit PageBuffer(QByteArrayView bytes);
    PageBuffer(const PageBuffer& other);
    PageBuffer& operator=(const PageBuffer& other);
    PageBuffer(PageBuffer&& other) noexcept;
    PageBuffer& operator=(PageBuffer&& other) noexcept;
    ~PageBuffer();

    char* data() { return start; }
    const char* data() const { return start; }
    qsizetype size() const { return used; }
    qsizetype capacity() const { return mapped; }
    bool isEmpty() const { return used == 0; }
    QByteArrayView view() const { return QByteArrayView(start, used); }
    // Whether the kernel agreed to back the mapping with huge pages.
    bool advised_huge_pages() const { return huge; }

    // Grows in large steps, so appending one line at a time to a huge log
    // copies it only a few times. Throws std::bad_alloc when refused.
    void reserve(qsizetype bytes);
    // Room that only a little of may ever be written, by one of many threads
    // at once: a huge page's first touch may wait for the kernel to compact
    // memory, which held a month's scan up by several milliseconds, and
    // ordinary pages cost only what is written.
    void reserve_in_ordinary_pages(qsizetype bytes);
    // For reading straight into the buffer: new bytes are not written, so
    // their pages are not touched until the reader fills them, which it does.
    void resize(qsizetype bytes);
    // Inline, as the row index grows by one small record per line read.
    void append(QByteArrayView bytes) {
        if (bytes.size() > mapped - used)
            grow(used + bytes.size(), used + bytes.size());
        if (!bytes.isEmpty())
            std::memcpy(start + used, bytes.data(), std::size_t(bytes.size()));
        used += bytes.size();
    }
    void truncate(qsizetype bytes);
    // Gives the memory back.
    void clear();

private:
    // Room for `bytes`, of which the first `filled` are about to be written.
    void grow(qsizetype bytes, qsizetype filled);
    void release();
    // Takes the bytes used into the mapping given, and gives the old one back.
    void move_to(char* mapping, qsizetype size, bool huge_pages);

    char* start = nullptr;
    qsizetype used = 0;
    qsizetype mapped = 0;
    bool huge = false;
};

// A growable array of plain records kept in a PageBuffer, for the row index
// and the report's entries.
template <typename T> class PageArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    qsizetype size() const { return buffer.size() / qsizetype(sizeof(T)); }
    bool isEmpty() const { return buffer.isEmpty(); }
    void reserve(qsizetype count) { buffer.reserve(count * qsizetype(sizeof(T))); }
    void reserve_in_ordinary_pages(qsizetype count) {
        buffer.reserve_in_ordinary_pages(count * qsizetype(sizeof(T)));
    }
    void append(const T& value) { buffer.append(QByteArrayView(as_bytes(&value), sizeof(T))); }
    void append(const PageArray& values) { buffer.append(values.buffer.view()); }
    void remove(qsizetype index) {
        T* const at = begin() + index;
        std::memmove(at, at + 1, std::size_t(end() - at - 1) * sizeof(T));
        buffer.truncate(buffer.size() - qsizetype(sizeof(T)));
    }
    void clear() { buffer.clear(); }
    // Keeps the first `count` values.
    void truncate(qsizetype count) { buffer.truncate(count * qsizetype(sizeof(T))); }

    T& operator[](qsizetype index) { return begin()[index]; }
    const T& operator[](qsizetype index) const { return begin()[index]; }
    const T& at(qsizetype index) const { return begin()[index]; }
    T* begin() { return reinterpret_cast<T*>(buffer.data()); }
    T* end() { return begin() + size(); }
    const T* begin() const { return reinterpret_cast<const T*>(buffer.data()); }
    const T* end() const { return begin() + size(); }

    friend bool operator==(const PageArray& left, const PageArray& right) {
        return left.buffer.view() == right.buffer.view();
    }

private:
    static const char* as_bytes(const T* value) { return reinterpret_cast<const char*>(value); }

    PageBuffer buffer;
};
