// SPDX-License-Identifier: GPL-3.0-or-later
#include "line_format.h"

#include "tasklog/line_scan.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <future>
#include <new>
#include <string>
#include <system_error>

namespace {

// A date, a time, "No Image", "Stopped" and six separators, with short texts.
constexpr qsizetype SHORTEST_PLAUSIBLE_LINE = 48;

// Trimming takes only white space, so the line keeps the separators counted.
// True when the line became a row as it stands, with nothing trimmed.
bool index_line(QByteArrayView bytes, const LineScan& scan, ParsedLog& log) {
    const QByteArrayView line = trimmed_line(bytes.sliced(scan.start, scan.end - scan.start));
    if (line.isEmpty())
        return false;
    if (scan.separators != TaskEntry::FIELD_COUNT - 1) {
        ++log.skipped_lines;
        return false;
    }
    if (has_running_status(line))
        log.running_row = log.rows.size();
    log.rows.append({quint32(line.data() - bytes.data()), quint32(line.size())});
    return line.size() == scan.end - scan.start;
}

} // namespace

PartIndex::PartIndex(qsizetype begin, qsizetype log_size, NotUtf8 not_utf8)
    : next(begin)
    , not_utf8(not_utf8) {
    // Room for the shortest plausible lines of all the bytes up front, so
    // neither this part's growth nor a second part appended to it copies the
    // index and touches fresh memory again. Pages never written cost nothing.
    log.rows.reserve(log_size / SHORTEST_PLAUSIBLE_LINE);
}

std::optional<qsizetype> PartIndex::index_lines(QByteArrayView bytes, qsizetype from,
                                                qsizetype end) {
    std::optional<qsizetype> not_utf8_line;
    scan_lines(bytes, from, end, [&](const LineScan& scan) {
        ++log.lines;
        if (!scan.valid_utf8) {
            not_utf8_line = scan.start;
            return false;
        }
        const bool row_as_read = index_line(bytes, scan, log);
        rows_fill_bytes = rows_fill_bytes && row_as_read && scan.end < bytes.size() &&
                          bytes[scan.end] == LINE_BREAK[0];
        return true;
    });
    return not_utf8_line;
}

void PartIndex::index_up_to(QByteArrayView bytes, qsizetype end) {
    if (log.invalid_line)
        return;
    for (qsizetype from = next; from < end;) {
        const std::optional<qsizetype> not_utf8_line = index_lines(bytes, from, end);
        if (!not_utf8_line)
            break;
        if (not_utf8 == NotUtf8::Stops) {
            log.invalid_line = log.lines;
            break;
        }
        // Passed over: the next line starts after this one's break.
        log.lines_not_utf8.append(log.lines);
        rows_fill_bytes = false;
        const qsizetype line_end =
            std::find_if(bytes.begin() + *not_utf8_line, bytes.begin() + end, is_line_end) -
            bytes.begin();
        from = line_end < end ? after_line_end(bytes, line_end) : end;
    }
    next = std::max(next, end);
}

ParsedLog PartIndex::finish() && {
    log.rows_fill_bytes = rows_fill_bytes && !log.invalid_line;
    return std::move(log);
}

void append_part(ParsedLog& first, ParsedLog second) {
    if (first.invalid_line)
        return;
    if (second.running_row >= 0)
        first.running_row = first.rows.size() + second.running_row;
    first.rows.append(second.rows);
    first.skipped_lines += second.skipped_lines;
    first.rows_fill_bytes = first.rows_fill_bytes && second.rows_fill_bytes;
    if (second.invalid_line)
        first.invalid_line = first.lines + *second.invalid_line;
    for (const qsizetype line : std::as_const(second.lines_not_utf8))
        first.lines_not_utf8.append(first.lines + line);
    first.lines += second.lines;
}

namespace {

// Brings [from, to) in a piece at a time and hands each piece's start and
// end to `piece_in`; false when bringing one in failed.
template <typename PieceIn>
bool bring_in_range(const BringIn& bring_in, qsizetype piece, qsizetype from, qsizetype to,
                    PieceIn&& piece_in) {
    for (qsizetype start = from; start < to; start += piece) {
        const qsizetype end = std::min(to, start + piece);
        if (!bring_in(start, end))
            return false;
        piece_in(start, end);
    }
    return true;
}

// Just after the first or the last line feed in [start, end), or -1.
qsizetype after_line_feed(const char* buffer, qsizetype start, qsizetype end, bool last) {
    const std::size_t length = std::size_t(end - start);
    const void* found = last ? ::memrchr(buffer + start, '\n', length)
                             : std::memchr(buffer + start, '\n', length);
    return found ? static_cast<const char*>(found) - buffer + 1 : -1;
}

// Indexes the lines that a line feed in the piece brought in, [start, end),
// ends.
void index_ended_lines(const char* buffer, qsizetype start, qsizetype end, PartIndex& part) {
    const qsizetype line_start = after_line_feed(buffer, start, end, true);
    if (line_start > part.indexed_to())
        part.index_up_to(QByteArrayView(buffer, end), line_start);
}

// The second half: it starts a line just after its first line feed, which
// it tells the first half as soon as it has brought it in; where it has
// none, the first half goes on to the end.
class SecondHalf {
public:
    SecondHalf(QByteArrayView buffer, qsizetype from, qsizetype piece, NotUtf8 not_utf8,
               const BringIn& bring_in)
        : buffer(buffer)
        , from(from)
        , piece(piece)
        , not_utf8(not_utf8)
        , bring_in(bring_in) {}

    std::future<qsizetype> first_line() { return start.get_future(); }

    // The second half's index; nothing when it was not brought in whole.
    std::optional<ParsedLog> run() {
        try {
            return index();
        } catch (...) {
            tell(-1);
            throw;
        }
    }

private:
    std::optional<ParsedLog> index() {
        const char* data = buffer.data();
        const qsizetype size = buffer.size();
        std::optional<PartIndex> part;
        const bool whole =
            bring_in_range(bring_in, piece, from, size, [&](qsizetype at, qsizetype end) {
                if (!part) {
                    const qsizetype line = after_line_feed(data, at, end, false);
                    if (line < 0)
                        return;
                    part.emplace(line, size, not_utf8);
                    tell(line);
                }
                index_ended_lines(data, at, end, *part);
            });
        if (!whole) {
            tell(-1);
            return std::nullopt;
        }
        tell(size);
        if (!part)
            return ParsedLog();
        part->index_up_to(buffer, size);
        return std::move(*part).finish();
    }

    // The first line's start, -1 for a failed reading, or the end.
    void tell(qsizetype line) {
        if (!told)
            start.set_value(line);
        told = true;
    }

    QByteArrayView buffer;
    qsizetype from;
    qsizetype piece;
    NotUtf8 not_utf8;
    const BringIn& bring_in;
    std::promise<qsizetype> start;
    bool told = false;
};

// All of the log on this thread.
std::optional<ParsedLog> index_whole(QByteArrayView buffer, qsizetype piece, PartIndex& part,
                                     const BringIn& bring_in) {
    const char* data = buffer.data();
    if (!bring_in_range(bring_in, piece, 0, buffer.size(), [&](qsizetype start, qsizetype end) {
            index_ended_lines(data, start, end, part);
        }))
        return std::nullopt;
    part.index_up_to(buffer, buffer.size());
    return std::move(part).finish();
}

std::optional<ParsedLog> index_in_halves(QByteArrayView buffer, qsizetype middle, qsizetype piece,
                                         PartIndex& first, const BringIn& bring_in,
                                         NotUtf8 not_utf8) {
    SecondHalf second(buffer, middle, piece, not_utf8, bring_in);
    std::future<qsizetype> second_start = second.first_line();
    std::future<std::optional<ParsedLog>> second_index;
    try {
        second_index = std::async(std::launch::async, &SecondHalf::run, &second);
    } catch (const std::system_error&) {
        // No thread to be had (a process limit, or memory): one reading is
        // slower, never less.
        return index_whole(buffer, piece, first, bring_in);
    }
    const char* data = buffer.data();
    const bool first_whole =
        bring_in_range(bring_in, piece, 0, middle, [&](qsizetype start, qsizetype end) {
            index_ended_lines(data, start, end, first);
        });
    const qsizetype boundary = second_start.get();
    if (first_whole && boundary >= 0)
        first.index_up_to(buffer.first(boundary), boundary);
    std::optional<ParsedLog> second_part = second_index.get();
    if (!first_whole || !second_part)
        return std::nullopt;
    ParsedLog log = std::move(first).finish();
    append_part(log, std::move(*second_part));
    return log;
}

} // namespace

std::optional<ParsedLog> index_brought_in(QByteArrayView buffer, qsizetype split, qsizetype piece,
                                          NotUtf8 not_utf8, const BringIn& bring_in) {
    PartIndex first(0, buffer.size(), not_utf8);
    return split < buffer.size() ? index_in_halves(buffer, split, piece, first, bring_in, not_utf8)
                                 : index_whole(buffer, piece, first, bring_in);
}

ParsedLog parse_log(QByteArrayView bytes, NotUtf8 not_utf8) {
    return parse_log_split(bytes, bytes.size() >= SPLIT_BYTES ? bytes.size() / 2 : bytes.size(),
                           not_utf8);
}

ParsedLog parse_log_split(QByteArrayView bytes, qsizetype split, NotUtf8 not_utf8) {
    if (bytes.size() > MAX_LINES_BYTES)
        throw std::bad_alloc();
    // In memory already: each half is one piece.
    const BringIn in_memory = [](qsizetype, qsizetype) { return true; };
    return *index_brought_in(bytes, split, std::max<qsizetype>(bytes.size(), 1), not_utf8,
                             in_memory);
}

qsizetype newest_lines_start(QByteArrayView bytes, qsizetype wanted) {
    if (bytes.size() <= wanted)
        return 0;
    const qsizetype line_feed = bytes.indexOf('\n', bytes.size() - wanted - 1);
    return line_feed < 0 ? bytes.size() : line_feed + 1;
}

QByteArray format_line(const TaskEntry& entry) {
    QByteArray line;
    for (int field = 0; field < TaskEntry::FIELD_COUNT; ++field) {
        if (field > 0)
            line += FIELD_SEPARATOR;
        line += entry[field].toUtf8();
    }
    return line;
}

QByteArrayView line_field(QByteArrayView line, int field) {
    qsizetype start = 0;
    for (int skipped = 0; skipped < field; ++skipped)
        start = line.indexOf(FIELD_SEPARATOR, start) + 1;
    const qsizetype end = line.indexOf(FIELD_SEPARATOR, start);
    return line.sliced(start, (end < 0 ? line.size() : end) - start);
}

TaskEntry parse_line(QByteArrayView line) {
    TaskEntry entry;
    for (int field = 0; field < TaskEntry::FIELD_COUNT; ++field)
        entry[field] = QString::fromUtf8(line_field(line, field));
    return entry;
}
