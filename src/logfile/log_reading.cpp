// SPDX-License-Identifier: GPL-3.0-or-later
// The one reading of the log: from its file, a file of a held folder, or
// memory, whole, its newest lines or a range of days.
#include "log_target.h"

#include "logfile/file_door.h"
#include "logfile/paths.h"
#include "tasklog/dated_lines.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <future>
#include <mutex>
#include <new>
#include <unistd.h>

namespace {

// A piece of the file fits the processor's cache beside what the indexing
// touches, and is indexed as soon as it is read.
constexpr qint64 READ_PIECE = qint64(256) << 10;

// Reads `size` bytes from `offset` of an open regular file into `into`, or
// as many as are there; how many, and why it stopped early in `error` where
// the system said.
qint64 read_into(int fd, char* into, qint64 offset, qint64 size, std::optional<Fault>& error) {
    qint64 done = 0;
    while (done < size) {
        const ssize_t count = ::pread(fd, into + done, std::size_t(size - done), offset + done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            error = Fault::system(errno);
        if (count <= 0)
            break;
        done += count;
    }
    return done;
}

// The same into `bytes`: cut short from outside meanwhile, what is there is
// the file.
std::optional<Fault> read_at(int fd, qint64 offset, qint64 size, PageBuffer& bytes) {
    bytes.resize(size);
    std::optional<Fault> error;
    bytes.truncate(read_into(fd, bytes.data(), offset, size, error));
    return error;
}

// Reads the first `size` bytes of an open regular file into the reading's
// bytes, a long log in two halves at once, each read by the thread that
// indexes it. Nothing where the file ended before `size` bytes: another
// program cut it short meanwhile.
std::optional<ParsedLog> read_and_index(int fd, qint64 size, NotUtf8 not_utf8,
                                        LogReading& reading) {
    reading.bytes.resize(size);
    char* buffer = reading.bytes.data();
    // Each half tells its failure; the first told is the reading's.
    std::mutex told;
    const BringIn read_piece = [&](qsizetype start, qsizetype end) {
        std::optional<Fault> error;
        if (read_into(fd, buffer + start, start, end - start, error) == end - start)
            return true;
        const std::lock_guard lock(told);
        if (!reading.error)
            reading.error = error;
        return false;
    };
    return index_brought_in(reading.bytes.view(), size >= SPLIT_BYTES ? size / 2 : size,
                            READ_PIECE, not_utf8, read_piece);
}

// The whole file, indexed as it is read; where another program cut it short
// meanwhile, read again as it is now, and indexed then.
std::optional<Fault> read_whole_file(int fd, qint64 size, const ReadMode& mode,
                                     LogReading& reading) {
    if (!mode.index)
        return read_at(fd, 0, size, reading.bytes);
    std::optional<ParsedLog> index = read_and_index(fd, size, mode.not_utf8, reading);
    if (reading.error)
        return reading.error;
    if (index) {
        reading.index = std::move(*index);
        return std::nullopt;
    }
    if (std::optional<Fault> error = read_at(fd, 0, size, reading.bytes))
        return error;
    reading.index = parse_log(reading.bytes.view(), mode.not_utf8);
    return std::nullopt;
}

// Of `bytes`, a log's end longer than `wanted`, the newest lines, copied out
// and indexed on their own.
void keep_newest_lines(QByteArrayView bytes, qsizetype wanted, NotUtf8 not_utf8,
                       LogReading& reading) {
    reading.bytes = PageBuffer(bytes.sliced(newest_lines_start(bytes, wanted)));
    reading.index = parse_log(reading.bytes.view(), not_utf8);
    reading.whole_log_to_come = true;
}

// The file's last `newest_bytes` and one byte before them, which tells
// whether the next one starts a line.
std::optional<Fault> read_newest_lines(int fd, qint64 file_size, const ReadMode& mode,
                                       LogReading& reading) {
    const qint64 size = mode.newest_bytes + 1;
    PageBuffer end_of_file;
    if (std::optional<Fault> error = read_at(fd, file_size - size, size, end_of_file))
        return error;
    keep_newest_lines(end_of_file.view(), end_of_file.size() - 1, mode.not_utf8, reading);
    return std::nullopt;
}

// From this size on, each part of a log read by dates has a thread of its
// own, up to MAX_DATED_PARTS of them: scanning 80 MiB on one takes several
// times as long as starting the program.
constexpr qint64 DATED_PART_BYTES = qint64(6) << 20;
constexpr qint64 MAX_DATED_PARTS = 12;

// Where the first line after `offset` starts: just after a line feed, which
// always ends a line; the end where there is none.
qint64 line_start_after(int fd, qint64 offset, qint64 size) {
    char piece[4096];
    std::optional<Fault> error;
    for (qint64 at = offset; at < size;) {
        const qint64 count = read_into(fd, piece, at, std::min<qint64>(sizeof piece, size - at), error);
        if (count <= 0)
            break;
        if (const void* found = std::memchr(piece, '\n', std::size_t(count)))
            return at + (static_cast<const char*>(found) - piece) + 1;
        at += count;
    }
    return size;
}

// Pieces of a part read at a time, small enough to stay in the processor's
// cache while they are scanned.
constexpr qint64 DATED_PIECE = qint64(64) << 10;

// A part of the log as one thread reads it, all the memory it writes made
// before its thread starts: a page touched first by one thread while another
// maps memory waits for it, and with a dozen threads doing both the scan took
// twice as long.
struct DatedPart {
    DatedPart(DatedParts& parts, std::size_t part)
        : start(parts.start(part)), end(parts.end(part)), scan(parts.scan(part)),
          buffer(DATED_PIECE, '\0') {}
    qint64 start;
    qint64 end;
    DateScan& scan;
    // Grows only for a line longer than a piece.
    QByteArray buffer;
    std::optional<Fault> error;
    // The file ended before `end`: another program cut it short meanwhile.
    bool cut_short = false;
};

// Reads the part a piece at a time and scans the whole lines of each piece;
// a line cut by the piece's end waits for the next.
void scan_part(int fd, DatedPart& part) {
    QByteArray& buffer = part.buffer;
    qint64 carried = 0;
    for (qint64 at = part.start; at < part.end;) {
        const qint64 wanted = std::min(DATED_PIECE, part.end - at);
        if (buffer.size() < carried + wanted)
            buffer.resize(carried + wanted);
        const qint64 count = read_into(fd, buffer.data() + carried, at, wanted, part.error);
        at += count;
        part.cut_short = count < wanted;
        const qint64 filled = carried + count;
        const void* line_feed = part.cut_short || at == part.end
                                    ? nullptr
                                    : ::memrchr(buffer.constData(), '\n', std::size_t(filled));
        const qint64 whole = part.cut_short || at == part.end
                                 ? filled
                                 : (line_feed ? static_cast<const char*>(line_feed) -
                                                    buffer.constData() + 1
                                              : 0);
        part.scan.scan(QByteArrayView(buffer.constData(), whole));
        carried = filled - whole;
        std::memmove(buffer.data(), buffer.constData() + whole, std::size_t(carried));
        if (part.cut_short)
            break;
    }
}

// Where the parts of a log of `size` bytes start, each at a line's start.
std::vector<qsizetype> dated_part_starts(int fd, qint64 size) {
    const qint64 count = std::clamp<qint64>(size / DATED_PART_BYTES, 1, MAX_DATED_PARTS);
    std::vector<qsizetype> starts{0};
    for (qint64 at = 1; at < count; ++at)
        starts.push_back(line_start_after(fd, std::max(starts.back(), size * at / count), size));
    return starts;
}

std::vector<DatedPart> parts_to_read(DatedParts& parts) {
    std::vector<DatedPart> read;
    read.reserve(parts.count());
    for (std::size_t part = 0; part < parts.count(); ++part)
        read.emplace_back(parts, part);
    return read;
}

// Scans every part but the first on a thread of its own, where the system
// grants one, and the first on this one.
void scan_parts(int fd, std::vector<DatedPart>& parts) {
    std::vector<std::future<void>> others;
    others.reserve(parts.size());
    for (std::size_t at = 1; at < parts.size(); ++at) {
        DatedPart& part = parts[at];
        try {
            others.push_back(std::async(std::launch::async, [&] { scan_part(fd, part); }));
        } catch (const std::system_error&) {
            // No thread to be had: one reading is slower, never less.
            scan_part(fd, part);
        }
    }
    scan_part(fd, parts.front());
    for (std::future<void>& other : others)
        other.get();
}

// The rows of `days` of the first `size` bytes of an open regular file, and
// what a whole reading counts of the others; where another program cut the
// file short meanwhile, scanned again, as it is now, on one thread.
std::optional<Fault> read_days(int fd, qint64 size, const DatedRows& days, LogReading& reading) {
    DatedParts parts(days, dated_part_starts(fd, size), size);
    std::vector<DatedPart> read = parts_to_read(parts);
    scan_parts(fd, read);
    if (std::any_of(read.begin(), read.end(), [](const DatedPart& part) { return part.cut_short; })) {
        struct stat status {};
        if (::fstat(fd, &status) != 0)
            return Fault::system(errno);
        read.clear();
        parts = DatedParts(days, {0}, status.st_size);
        read = parts_to_read(parts);
        scan_part(fd, read.front());
    }
    for (const DatedPart& part : read)
        if (part.error)
            return part.error;
    DatedLines lines = std::move(parts).join();
    reading.bytes = std::move(lines.bytes);
    reading.index = std::move(lines.index);
    reading.undated_rows = lines.undated_rows;
    return std::nullopt;
}

// The open file is checked once more: a pipe may have slipped in after the
// check.
std::optional<Fault> read_open_file(int fd, const std::filesystem::path& path,
                                    const ReadMode& mode, LogReading& reading) {
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return Fault::system(errno);
    if (!S_ISREG(status.st_mode))
        return log_not_a_file(path, status.st_mode);
    reading.stamp = stamp_of(status);
    reading.permissions = status.st_mode & 07777;
    if (status.st_size > MAX_LOG_BYTES)
        return Fault::too_large(status.st_size);
    if (status.st_size > mode.newest_bytes)
        return read_newest_lines(fd, status.st_size, mode, reading);
    if (mode.days)
        return read_days(fd, status.st_size, *mode.days, reading);
    return read_whole_file(fd, status.st_size, mode, reading);
}

// A reading that failed keeps none of the bytes; a directory or other special
// file is never replaced by a save, and a regular one counts as not read at
// all, though the window may show its newest lines already.
void fail(LogReading& reading, const Fault& fault) {
    reading.error = fault;
    reading.keeps_unloaded_data = reading.regular;
    reading.bytes = PageBuffer();
    reading.index = ParsedLog();
    reading.whole_log_to_come = false;
}

// What a save must keep of a whole log read.
void settle(const ReadMode& mode, LogReading& reading) {
    if (reading.index.invalid_line) {
        reading.error = Fault::of(Fault::Kind::InvalidUtf8);
        reading.error->number = *reading.index.invalid_line;
    }
    reading.keeps_unloaded_data = reading.error || reading.index.skipped_lines > 0 ||
                                  !reading.index.lines_not_utf8.isEmpty() || mode.days;
}

} // namespace

void read_open_log(int fd, const std::filesystem::path& path, const ReadMode& mode,
                   LogReading& reading) {
    std::optional<Fault> error;
    try {
        error = read_open_file(fd, path, mode, reading);
    } catch (const std::bad_alloc&) {
        error = Fault::of(Fault::Kind::OutOfMemory);
    }
    if (error)
        fail(reading, *error);
    else if (mode.index && !reading.whole_log_to_come)
        settle(mode, reading);
}

bool LogReading::read_to_end() const {
    return exists && !whole_log_to_come &&
           (!error || error->kind == Fault::Kind::InvalidUtf8);
}

LogReading read_log(const std::filesystem::path& path, ReadMode mode) {
    const Target<std::filesystem::path> target = find_log_target(path);
    LogReading reading;
    reading.exists = target.exists;
    reading.regular = target.exists && !target.refusal;
    if (target.refusal)
        fail(reading, *target.refusal);
    if (!reading.regular)
        return reading;
    // Opened without blocking, so that a pipe that slipped in cannot hang the
    // program.
    const int fd = ::open(target.path.c_str(), READ_FLAGS);
    if (fd < 0) {
        fail(reading, Fault::system(errno));
        return reading;
    }
    read_open_log(fd, target.path, mode, reading);
    ::close(fd);
    return reading;
}

LogReading read_log(const QString& path, ReadMode mode) {
    return read_log(to_path(path), mode);
}

LogReading read_log_in(const HeldFolder& folder, const std::string& name, ReadMode mode) {
    const OpenedFile file(folder, name);
    LogReading reading;
    reading.exists = !file.missing();
    reading.regular = reading.exists && !file.error();
    if (!reading.exists)
        return reading;
    if (file.error())
        fail(reading, *file.error());
    else
        read_open_log(file.fd(), name, mode, reading);
    return reading;
}

LogReading read_log(PageBuffer bytes, ReadMode mode) {
    LogReading reading;
    reading.exists = true;
    reading.regular = true;
    try {
        if (bytes.size() > mode.newest_bytes) {
            keep_newest_lines(bytes.view(), mode.newest_bytes, mode.not_utf8, reading);
            return reading;
        }
        reading.bytes = std::move(bytes);
        if (mode.index) {
            reading.index = parse_log(reading.bytes.view(), mode.not_utf8);
            settle(mode, reading);
        }
    } catch (const std::bad_alloc&) {
        fail(reading, Fault::of(Fault::Kind::OutOfMemory));
    }
    return reading;
}

ReplacedLogFile::ReplacedLogFile(const QString& path) {
    const LogTarget target = find_log_target(path);
    if (!target.exists || target.refusal)
        return;
    fd = ::open(to_path(target.path).c_str(), READ_FLAGS);
    struct stat status {};
    if (fd >= 0 && ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode))
        opened_as = stamp_of(status);
}

ReplacedLogFile::~ReplacedLogFile() {
    if (fd >= 0)
        ::close(fd);
}

std::optional<LogReading> ReplacedLogFile::written_since_opened() const {
    struct stat status {};
    if (!opened_as || ::fstat(fd, &status) != 0 ||
        same_but_for_change_time(stamp_of(status), *opened_as))
        return std::nullopt;
    LogReading reading;
    reading.exists = true;
    reading.regular = true;
    read_open_log(fd, {}, BYTES_ONLY, reading);
    return reading;
}
