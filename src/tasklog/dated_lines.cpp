// SPDX-License-Identifier: GPL-3.0-or-later
#include "dated_lines.h"

#include "tasklog/line_scan.h"

#include <algorithm>
#include <cstring>
#include <QtEndian>

namespace {

constexpr qsizetype DATE_BYTES = 10;
// Seven fields of a date and six separators.
constexpr qsizetype SHORTEST_ROW = DATE_BYTES + TaskEntry::FIELD_COUNT - 1;

// Whether the bytes of `word` under `mask` are all ASCII digits, eight at a
// time: each such byte is 0x3N, and adding 6 keeps it 0x3N only for N up to
// 9. Once every one is 0x3N, adding 6 carries into no other byte.
constexpr bool digits_under(quint64 word, quint64 mask) {
    constexpr quint64 HIGH_NIBBLES = 0xF0F0F0F0F0F0F0F0;
    constexpr quint64 THREES = 0x3030303030303030;
    constexpr quint64 SIXES = 0x0606060606060606;
    return (word & HIGH_NIBBLES & mask) == (THREES & mask) &&
           ((word + (SIXES & mask)) & HIGH_NIBBLES & mask) == (THREES & mask);
}

// "2026-12-14": the date as the window writes it; the separator after it is
// the caller's to check. The first eight bytes are read as one word,
// little-endian: digits in bytes 0 to 3, 5 and 6, "-" in 4 and 7.
bool starts_with_written_date(QByteArrayView line) {
    constexpr quint64 DIGITS = 0x00FFFF00FFFFFFFF;
    constexpr quint64 DASHES = 0x2D00002D00000000;
    const auto word = qFromLittleEndian<quint64>(line.data());
    return (word & ~DIGITS) == DASHES && digits_under(word, DIGITS) &&
           digits_under(qFromLittleEndian<quint16>(line.data() + 8), 0xFFFF);
}

inline WrittenDate written_date(const char* date) {
    return {qFromBigEndian<quint64>(date), qFromBigEndian<quint16>(date + 8)};
}

int two_digits(const char* digits) {
    return (digits[0] - '0') * 10 + (digits[1] - '0');
}

// Whether a date written as "2026-12-14", all digits, is a day of the
// calendar the whole reading asks (QDate's proleptic Gregorian one, which
// has no year 0), counted here as every line not kept asks.
bool date_exists(const char* date) {
    const int year = two_digits(date) * 100 + two_digits(date + 2);
    const int month = two_digits(date + 5);
    const int day = two_digits(date + 8);
    if (year == 0 || month < 1 || month > 12 || day < 1)
        return false;
    constexpr int MONTH_DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    return day <= MONTH_DAYS[month - 1] + (month == 2 && leap ? 1 : 0);
}

// A bound as written, or, where no written date can reach it, below or
// above every date so written.
WrittenDate written_bound(QDate date, bool first) {
    constexpr WrittenDate BELOW_ALL{0, 0};
    constexpr WrittenDate ABOVE_ALL{~quint64(0), quint16(~0)};
    if (!date.isValid())
        return first ? BELOW_ALL : ABOVE_ALL;
    if (date.year() < 1)
        return BELOW_ALL;
    if (date.year() > 9999)
        return ABOVE_ALL;
    return written_date(date.toString(DATE_FORMAT).toLatin1().constData());
}

} // namespace

DateScan::DateScan(const DatedRows& days, qsizetype bytes, char* room)
    : days(days)
    , first_written(written_bound(days.first, true))
    , last_written(written_bound(days.last, false))
    , room(room) {
    // A range often keeps little of a long log, and only some parts keep it.
    lines.index.rows.reserve_in_ordinary_pages(bytes / SHORTEST_ROW + 1);
}

DatedLines DateScan::finish() && {
    return std::move(lines);
}

// The same ten bytes as the date seen last are a written date too, so most
// lines are compared with it alone. Inlined, as every line passed over asks:
// a call was a tenth of passing it.
[[gnu::always_inline]] inline bool DateScan::look_at(QByteArrayView line) {
    if (line.size() <= DATE_BYTES || line[DATE_BYTES] != FIELD_SEPARATOR)
        return false;
    const WrittenDate written = written_date(line.data());
    if (written == seen.date)
        return true;
    if (!starts_with_written_date(line))
        return false;
    const bool kept = written >= first_written && written <= last_written;
    seen = {written, kept, kept || date_exists(line.data())};
    return true;
}

[[gnu::always_inline]] inline bool DateScan::passed_over(QByteArrayView line) {
    return look_at(line) && !seen.kept && seen.exists &&
           !has_running_status(trimmed_line(line));
}

inline bool DateScan::kept_day(QByteArrayView line) {
    if (look_at(line)) {
        if (!seen.exists)
            ++lines.undated_rows;
        return seen.kept;
    }
    const std::optional<QDate> date = parse_date(line_field(line, DATE_FIELD));
    if (!date) {
        ++lines.undated_rows;
        return false;
    }
    return (!days.first.isValid() || *date >= days.first) &&
           (!days.last.isValid() || *date <= days.last);
}

inline void DateScan::take_line(QByteArrayView bytes, const LineScan& scan) {
    const QByteArrayView line = trimmed_line(bytes.sliced(scan.start, scan.end - scan.start));
    if (line.isEmpty())
        return;
    if (scan.separators != TaskEntry::FIELD_COUNT - 1) {
        ++lines.index.skipped_lines;
        return;
    }
    const bool running = has_running_status(line);
    if (!kept_day(line)) {
        if (running) {
            lines.index.running_row = -1;
            lines.running_elsewhere = true;
        }
        return;
    }
    if (running) {
        lines.index.running_row = lines.index.rows.size();
        lines.running_elsewhere = false;
    }
    lines.index.rows.append({quint32(lines.kept_bytes), quint32(line.size())});
    std::memcpy(room + lines.kept_bytes, line.data(), std::size_t(line.size()));
    lines.kept_bytes += line.size();
    room[lines.kept_bytes++] = '\n';
}

qsizetype DateScan::pass_lines(QByteArrayView bytes, qsizetype from) {
    qsizetype start = from;
    for (qsizetype block = from; block < bytes.size(); block += MARKED_BYTES) {
        const qsizetype left = bytes.size() - block;
        quint64 ends = left >= MARKED_BYTES ? mark_line_ends(bytes.data() + block)
                                            : mark_last_bytes(bytes.data() + block, left).ends;
        for (; ends != 0; ends &= ends - 1) {
            const qsizetype at = block + std::countr_zero(ends);
            // The LF of a CR LF, which ends no line of its own.
            if (at < start)
                continue;
            if (!passed_over(bytes.sliced(start, at - start)))
                return start;
            ++lines.index.lines;
            start = after_line_end(bytes, at);
        }
    }
    if (start < bytes.size() && passed_over(bytes.sliced(start))) {
        ++lines.index.lines;
        return bytes.size();
    }
    return start;
}

qsizetype DateScan::read_lines(QByteArrayView bytes, qsizetype from) {
    qsizetype stop = bytes.size();
    scan_lines(bytes, from, bytes.size(), [&](const LineScan& line) {
        const qsizetype end =
            line.valid_utf8 ? line.end
                            : std::find_if(bytes.begin() + line.start, bytes.end(), is_line_end) -
                                  bytes.begin();
        if (passed_over(bytes.sliced(line.start, end - line.start))) {
            stop = line.start;
            return false;
        }
        ++lines.index.lines;
        if (line.valid_utf8) {
            take_line(bytes, line);
            return true;
        }
        // Not UTF-8: counted, and the reading goes on after its break.
        lines.index.lines_not_utf8.append(lines.index.lines);
        stop = end < bytes.size() ? after_line_end(bytes, end) : bytes.size();
        return false;
    });
    return stop;
}

void DateScan::scan(QByteArrayView bytes) {
    for (qsizetype at = 0; at < bytes.size();) {
        at = pass_lines(bytes, at);
        if (at < bytes.size())
            at = read_lines(bytes, at);
    }
}

namespace {

// The counts and rows of `second` after those of `first`, its bytes put at
// `second_at`.
void append_dated_rows(DatedLines& first, const DatedLines& second, qsizetype second_at) {
    ParsedLog& log = first.index;
    const ParsedLog& more = second.index;
    if (more.running_row >= 0) {
        log.running_row = log.rows.size() + more.running_row;
        first.running_elsewhere = false;
    } else if (second.running_elsewhere) {
        log.running_row = -1;
        first.running_elsewhere = true;
    }
    for (LineSpan span : more.rows) {
        span.offset += quint32(second_at);
        log.rows.append(span);
    }
    first.kept_bytes += second.kept_bytes;
    log.skipped_lines += more.skipped_lines;
    for (const qsizetype line : more.lines_not_utf8)
        log.lines_not_utf8.append(log.lines + line);
    log.lines += more.lines;
    first.undated_rows += second.undated_rows;
}

} // namespace

DatedParts::DatedParts(const DatedRows& days, std::vector<qsizetype> starts, qsizetype size)
    : starts(std::move(starts))
    , size(size) {
    kept.reserve_in_ordinary_pages(size + qsizetype(this->starts.size()));
    scans.reserve(this->starts.size());
    for (std::size_t part = 0; part < this->starts.size(); ++part)
        scans.emplace_back(days, end(part) - start(part), room(part));
}

qsizetype DatedParts::end(std::size_t part) const {
    return part + 1 < starts.size() ? starts[part + 1] : size;
}

// Each part's room starts where the rows before it could end at the most, so
// joining moves a range that keeps most of the log little, and a month only
// its month.
DatedLines DatedParts::join() && {
    std::vector<DatedLines> scanned;
    qsizetype kept_rows = 0;
    for (DateScan& scan : scans) {
        scanned.push_back(std::move(scan).finish());
        kept_rows += scanned.back().index.rows.size();
    }
    DatedLines lines;
    lines.index.rows.reserve(kept_rows);
    for (std::size_t part = 0; part < scanned.size(); ++part) {
        const qsizetype joined = lines.kept_bytes;
        std::memmove(kept.data() + joined, room(part), std::size_t(scanned[part].kept_bytes));
        append_dated_rows(lines, scanned[part], joined);
    }
    kept.resize(lines.kept_bytes);
    lines.bytes = std::move(kept);
    return lines;
}

DatedLines dated_lines(QByteArrayView bytes, const DatedRows& days,
                       std::vector<qsizetype> starts) {
    DatedParts parts(days, std::move(starts), bytes.size());
    for (std::size_t part = 0; part < parts.count(); ++part)
        parts.scan(part).scan(bytes.sliced(parts.start(part), parts.end(part) - parts.start(part)));
    return std::move(parts).join();
}
