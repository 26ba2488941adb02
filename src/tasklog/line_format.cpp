// SPDX-License-Identifier: GPL-3.0-or-later
#include "line_format.h"

#include <algorithm>
#include <cstring>
#include <future>
#include <new>

namespace {

// Lines are validated in blocks of about this size: one check per block keeps
// it fast, and only a block that fails is checked again line by line.
constexpr qsizetype CHECK_BLOCK_BYTES = 64 * 1024;

// A date, a time, "No Image", "Stopped" and six separators, with short texts.
constexpr qsizetype SHORTEST_PLAUSIBLE_LINE = 48;

bool is_line_end(char c) {
    return c == '\n' || c == '\r';
}

// Finds where lines start. Lines nearly always end in LF, so that is searched
// for first and a lone CR only before it. The LF found is kept for the lines
// up to it: searching to the end of the bytes again for each line of a file
// with lone CRs would make reading it quadratic.
class LineStarts {
public:
    explicit LineStarts(QByteArrayView bytes)
        : bytes(bytes) {}

    // Position just after the line break of the line that contains `pos`.
    qsizetype next(qsizetype pos) {
        if (pos < searched_from || pos > line_feed)
            find_line_feed(pos);
        const char* const begin = bytes.data();
        const auto* carriage_return =
            static_cast<const char*>(std::memchr(begin + pos, '\r', std::size_t(line_feed - pos)));
        if (carriage_return && carriage_return + 1 - begin != line_feed)
            return carriage_return + 1 - begin;
        return line_feed < bytes.size() ? line_feed + 1 : bytes.size();
    }

private:
    void find_line_feed(qsizetype pos) {
        const auto* found = static_cast<const char*>(
            std::memchr(bytes.data() + pos, '\n', std::size_t(bytes.size() - pos)));
        searched_from = pos;
        line_feed = found ? found - bytes.data() : bytes.size();
    }

    QByteArrayView bytes;
    // The first LF at or after `searched_from`, or the size when there is none.
    qsizetype searched_from = 0;
    qsizetype line_feed = -1;
};

bool is_continuation(uchar byte) {
    return (byte & 0xC0) == 0x80;
}

// The code point of a valid UTF-8 sequence.
char32_t decode(QByteArrayView sequence) {
    const auto lead = uchar(sequence[0]);
    const qsizetype length = sequence.size();
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (qsizetype i = 1; i < length; ++i)
        code = (code << 6) | (uchar(sequence[i]) & 0x3F);
    return code;
}

qsizetype sequence_length(uchar lead) {
    if (lead < 0x80)
        return 1;
    if (lead >= 0xF0)
        return 4;
    return lead >= 0xE0 ? 3 : 2;
}

QByteArrayView trimmed(QByteArrayView line) {
    while (!line.isEmpty()) {
        const qsizetype length = std::min(sequence_length(uchar(line[0])), line.size());
        if (!QChar::isSpace(decode(line.first(length))))
            break;
        line = line.sliced(length);
    }
    while (!line.isEmpty()) {
        qsizetype lead = line.size() - 1;
        while (lead > 0 && is_continuation(uchar(line[lead])))
            --lead;
        if (!QChar::isSpace(decode(line.sliced(lead))))
            break;
        line = line.first(lead);
    }
    return line;
}

// How many "|" the line holds, counting no further than `limit`. memchr is
// several times faster than a byte loop over the few fields of a line.
qsizetype count_separators(QByteArrayView line, qsizetype limit) {
    qsizetype count = 0;
    const char* const end = line.data() + line.size();
    for (const char* at = line.data(); count < limit; ++at, ++count) {
        at = static_cast<const char*>(std::memchr(at, FIELD_SEPARATOR, std::size_t(end - at)));
        if (!at)
            break;
    }
    return count;
}

// With exactly seven fields, the status is what follows the last "|".
bool has_running_status(QByteArrayView line) {
    const QByteArrayView status(STATUS_RUNNING);
    return line.endsWith(status) && line.size() > status.size() &&
           line[line.size() - status.size() - 1] == FIELD_SEPARATOR;
}

void index_line(QByteArrayView bytes, qsizetype start, qsizetype next, ParsedLog& log) {
    qsizetype end = next;
    while (end > start && is_line_end(bytes[end - 1]))
        --end;
    const QByteArrayView line = trimmed(bytes.sliced(start, end - start));
    if (line.isEmpty())
        return;
    if (count_separators(line, TaskEntry::FIELD_COUNT) != TaskEntry::FIELD_COUNT - 1) {
        ++log.skipped_lines;
        return;
    }
    if (has_running_status(line))
        log.running_row = log.rows.size();
    log.rows.append({quint32(line.data() - bytes.data()), quint32(line.size())});
}

bool rows_fill(QByteArrayView bytes, const PageArray<LineSpan>& rows, qsizetype begin,
               qsizetype end) {
    qsizetype expected = begin;
    for (const LineSpan& span : rows) {
        const qsizetype line_end = qsizetype(span.offset) + span.length;
        if (span.offset != expected || line_end >= end || bytes[line_end] != LINE_BREAK[0])
            return false;
        expected = line_end + 1;
    }
    return expected == end;
}

// Indexes the lines from `begin` up to `end`, which each start a line; the
// offsets stay those in `bytes`.
ParsedLog parse_part(QByteArrayView bytes, qsizetype begin, qsizetype end) {
    ParsedLog log;
    // Room for the shortest plausible lines of all the bytes up front, so
    // neither this part's growth nor a second part appended to it copies the
    // index and touches fresh memory again. Pages never written cost nothing.
    log.rows.reserve(bytes.size() / SHORTEST_PLAUSIBLE_LINE);
    qsizetype line_number = 0;
    qsizetype block_start = begin;
    // Block ends run ahead of the lines, so each keeps its own LF.
    LineStarts block_ends(bytes);
    LineStarts line_starts(bytes);
    while (block_start < end) {
        const qsizetype block_end =
            block_ends.next(std::min(block_start + CHECK_BLOCK_BYTES, end - 1));
        const bool block_valid = bytes.sliced(block_start, block_end - block_start).isValidUtf8();
        for (qsizetype start = block_start; start < block_end;) {
            const qsizetype next = line_starts.next(start);
            ++line_number;
            if (!block_valid && !bytes.sliced(start, next - start).isValidUtf8()) {
                log.invalid_line = line_number;
                log.lines = line_number;
                return log;
            }
            index_line(bytes, start, next, log);
            start = next;
        }
        block_start = block_end;
    }
    log.lines = line_number;
    log.rows_fill_bytes = rows_fill(bytes, log.rows, begin, end);
    return log;
}

// The second part's rows, line numbers and running row come after the first's.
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

// From this size on, a log is read as two parts at once: about 400,000
// entries, where it halves a report's reading. Below it, the second thread
// only competes with the window's start for the processor.
constexpr qsizetype SPLIT_BYTES = qsizetype(32) << 20;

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
    std::future<ParsedLog> second =
        std::async(std::launch::async, parse_part, bytes, line_feed + 1, bytes.size());
    ParsedLog log = parse_part(bytes, 0, line_feed + 1);
    append_part(log, second.get());
    return log;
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
