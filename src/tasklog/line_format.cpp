// SPDX-License-Identifier: GPL-3.0-or-later
#include "line_format.h"

#include "tasklog/line_scan.h"

#include <QtEndian>
#include <algorithm>
#include <future>
#include <new>
#include <string>
#include <system_error>

namespace {

// A date, a time, "No Image", "Stopped" and six separators, with short texts.
constexpr qsizetype SHORTEST_PLAUSIBLE_LINE = 48;

quint64 last_word(QByteArrayView bytes) {
    return qFromUnaligned<quint64>(bytes.data() + bytes.size() - sizeof(quint64));
}

// With exactly seven fields, the status is what follows the last "|". That
// "|" and "Running" are one word's bytes, compared at once: a call to
// endsWith for every line was a tenth of reading a log.
bool has_running_status(QByteArrayView line) {
    static_assert(std::char_traits<char>::length(STATUS_RUNNING) + 1 == sizeof(quint64));
    static const quint64 running_end = last_word(FIELD_SEPARATOR + QByteArray(STATUS_RUNNING));
    return line.size() >= qsizetype(sizeof(quint64)) && last_word(line) == running_end;
}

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

PartIndex::PartIndex(qsizetype begin, qsizetype log_size)
    : next(begin) {
    // Room for the shortest plausible lines of all the bytes up front, so
    // neither this part's growth nor a second part appended to it copies the
    // index and touches fresh memory again. Pages never written cost nothing.
    log.rows.reserve(log_size / SHORTEST_PLAUSIBLE_LINE);
}

void PartIndex::index_up_to(QByteArrayView bytes, qsizetype end) {
    if (log.invalid_line || next >= end)
        return;
    scan_lines(bytes, next, end, [&](const LineScan& scan) {
        ++log.lines;
        if (!scan.valid_utf8) {
            log.invalid_line = log.lines;
            return false;
        }
        const bool row_as_read = index_line(bytes, scan, log);
        rows_fill_bytes = rows_fill_bytes && row_as_read && scan.end < bytes.size() &&
                          bytes[scan.end] == LINE_BREAK[0];
        return true;
    });
    next = end;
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
    first.lines += second.lines;
}

namespace {

// Indexes the lines from `begin` up to `end`, which each start a line; the
// offsets stay those in `bytes`.
ParsedLog parse_part(QByteArrayView bytes, qsizetype begin, qsizetype end) {
    PartIndex part(begin, bytes.size());
    part.index_up_to(bytes, end);
    return std::move(part).finish();
}

} // namespace

ParsedLog parse_log(QByteArrayView bytes) {
    return parse_log_split(bytes, bytes.size() >= SPLIT_BYTES ? bytes.size() / 2 : bytes.size());
}

ParsedLog parse_log_split(QByteArrayView bytes, qsizetype split) {
    if (bytes.size() > MAX_LINES_BYTES)
        throw std::bad_alloc();
    // A line feed ends a line whatever stands before it, so the second part
    // starts a line just after one.
    const qsizetype line_feed = split < bytes.size() ? bytes.indexOf('\n', split) : -1;
    if (line_feed < 0 || line_feed + 1 == bytes.size())
        return parse_part(bytes, 0, bytes.size());
    std::future<ParsedLog> second;
    try {
        second = std::async(std::launch::async, parse_part, bytes, line_feed + 1, bytes.size());
    } catch (const std::system_error&) {
        // No thread to be had (a process limit, or memory): one reading is
        // slower, never less.
        return parse_part(bytes, 0, bytes.size());
    }
    ParsedLog log = parse_part(bytes, 0, line_feed + 1);
    append_part(log, second.get());
    return log;
}

NewestLines newest_lines(QByteArrayView bytes, qsizetype wanted) {
    NewestLines newest;
    if (bytes.size() <= wanted)
        return newest;
    newest.whole_log = false;
    const qsizetype line_feed = bytes.indexOf('\n', bytes.size() - wanted - 1);
    if (line_feed < 0)
        return newest;
    newest.bytes = PageBuffer(bytes.sliced(line_feed + 1));
    newest.parsed = parse_log(newest.bytes.view());
    return newest;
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
