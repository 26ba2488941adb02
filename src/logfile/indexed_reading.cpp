// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a log and then indexing it went through memory twice; a piece read
// is indexed at once instead, and the halves of a long log are read at once.
#include "indexed_reading.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <future>
#include <new>
#include <system_error>
#include <unistd.h>

namespace {

// Fits the processor's cache beside what the indexing touches.
constexpr qint64 READ_PIECE = qint64(256) << 10;

// How reading a range of the file went.
struct RangeRead {
    std::optional<Fault> error;
    bool cut_short = false;
};

// Reads [from, to) of the file into the same places of `buffer`, a piece at
// a time, and hands each piece's start and end to `piece_read`.
template <typename PieceRead>
RangeRead read_range(int fd, char* buffer, qint64 from, qint64 to, PieceRead&& piece_read) {
    RangeRead range;
    for (qint64 done = from; done < to;) {
        const qint64 start = done;
        const qint64 end = std::min(to, start + READ_PIECE);
        while (done < end) {
            const ssize_t count = ::pread(fd, buffer + done, std::size_t(end - done), done);
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0) {
                range.error = Fault::system(errno);
                return range;
            }
            if (count == 0) {
                range.cut_short = true;
                return range;
            }
            done += count;
        }
        piece_read(start, end);
    }
    return range;
}

// Just after the first or the last line feed in [start, end), or -1.
qint64 after_line_feed(const char* buffer, qint64 start, qint64 end, bool last) {
    const std::size_t length = std::size_t(end - start);
    const void* found = last ? ::memrchr(buffer + start, '\n', length)
                             : std::memchr(buffer + start, '\n', length);
    return found ? static_cast<const char*>(found) - buffer + 1 : -1;
}

// Indexes the lines that a line feed in the piece read, [start, end), ends.
void index_ended_lines(const char* buffer, qint64 start, qint64 end, PartIndex& part) {
    const qint64 line_start = after_line_feed(buffer, start, end, true);
    if (line_start > part.indexed_to())
        part.index_up_to(QByteArrayView(buffer, end), line_start);
}

// Reads [from, to) and indexes its lines as far as a line feed ends them.
RangeRead read_and_index_range(int fd, PageBuffer& bytes, qint64 from, qint64 to,
                               PartIndex& part) {
    char* buffer = bytes.data();
    return read_range(fd, buffer, from, to, [&](qint64 start, qint64 end) {
        index_ended_lines(buffer, start, end, part);
    });
}

// The second half: it starts a line just after its first line feed, which
// it tells the first half as soon as it has read it; where it has none, the
// first half goes on to the end.
class SecondHalf {
public:
    SecondHalf(int fd, PageBuffer& bytes, qint64 from, qint64 size)
        : fd(fd)
        , bytes(bytes)
        , from(from)
        , size(size) {}

    std::future<qint64> first_line() { return start.get_future(); }

    // The second half's index; nothing when it was not read to its end.
    std::optional<ParsedLog> run() {
        std::optional<PartIndex> part;
        char* buffer = bytes.data();
        try {
            read = read_range(fd, buffer, from, size, [&](qint64 piece, qint64 end) {
                if (!part) {
                    const qint64 line = after_line_feed(buffer, piece, end, false);
                    if (line < 0)
                        return;
                    part.emplace(line, size);
                    tell(line);
                }
                index_ended_lines(buffer, piece, end, *part);
            });
            if (read.error || read.cut_short) {
                tell(-1);
                return std::nullopt;
            }
            tell(size);
            if (!part)
                return ParsedLog();
            part->index_up_to(QByteArrayView(buffer, size), size);
            return std::move(*part).finish();
        } catch (...) {
            tell(-1);
            throw;
        }
    }

    RangeRead read;

private:
    // The first line's start, -1 for a failed reading, or the end.
    void tell(qint64 line) {
        if (!told)
            start.set_value(line);
        told = true;
    }

    int fd;
    PageBuffer& bytes;
    qint64 from;
    qint64 size;
    std::promise<qint64> start;
    bool told = false;
};

// All of the file on this thread.
IndexedReading read_whole(int fd, qint64 size, PageBuffer& bytes, PartIndex& part) {
    IndexedReading reading;
    const RangeRead whole = read_and_index_range(fd, bytes, 0, size, part);
    reading.error = whole.error;
    if (!whole.error && !whole.cut_short) {
        part.index_up_to(bytes.view(), size);
        reading.index = std::move(part).finish();
    }
    return reading;
}

IndexedReading read_in_halves(int fd, qint64 size, PageBuffer& bytes, PartIndex& first) {
    IndexedReading reading;
    const qint64 middle = size / 2;
    SecondHalf second(fd, bytes, middle, size);
    std::future<qint64> second_start = second.first_line();
    std::future<std::optional<ParsedLog>> second_index;
    try {
        second_index = std::async(std::launch::async, &SecondHalf::run, &second);
    } catch (const std::system_error&) {
        // No thread to be had: one reading is slower, never less.
        return read_whole(fd, size, bytes, first);
    }
    const RangeRead first_read = read_and_index_range(fd, bytes, 0, middle, first);
    const qint64 boundary = second_start.get();
    if (!first_read.error && !first_read.cut_short && boundary >= 0)
        first.index_up_to(QByteArrayView(bytes.data(), boundary), boundary);
    std::optional<ParsedLog> second_part = second_index.get();
    reading.error = first_read.error ? first_read.error : second.read.error;
    if (reading.error || first_read.cut_short || !second_part)
        return reading;
    ParsedLog log = std::move(first).finish();
    append_part(log, std::move(*second_part));
    reading.index = std::move(log);
    return reading;
}

} // namespace

IndexedReading read_and_index(int fd, qint64 size, PageBuffer& bytes) {
    try {
        bytes.resize(size);
        PartIndex first(0, size);
        return size >= SPLIT_BYTES ? read_in_halves(fd, size, bytes, first)
                                   : read_whole(fd, size, bytes, first);
    } catch (const std::bad_alloc&) {
        IndexedReading refused;
        refused.error = Fault::of(Fault::Kind::OutOfMemory);
        return refused;
    }
}
