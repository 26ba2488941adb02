// SPDX-License-Identifier: GPL-3.0-or-later
#include "dated_lines.h"

#include "tasklog/line_scan.h"

#include <algorithm>
#include <QtEndian>

namespace {

constexpr qsizetype DATE_BYTES = 10;
// Seven fields of a date and six separators.
constexpr qsizetype SHORTEST_ROW = DATE_BYTES + TaskEntry::FIELD_COUNT - 1;

bool is_digit(char byte) {
    return byte >= '0' && byte <= '9';
}

// "2026-12-14|": the date as the window writes it, then the separator.
bool starts_with_written_date(QByteArrayView line) {
    if (line.size() <= DATE_BYTES || line[DATE_BYTES] != FIELD_SEPARATOR || line[4] != '-' ||
        line[7] != '-')
        return false;
    for (const qsizetype at : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!is_digit(line[at]))
            return false;
    return true;
}

WrittenDate written_date(const char* date) {
    return {qFromBigEndian<quint64>(date), qFromBigEndian<quint16>(date + 8)};
}

// Every month has the days 1 to 28 in every year from 1 on; the others, and
// year 0, are asked of the calendar.
bool date_exists(QByteArrayView date) {
    const int month = (date[5] - '0') * 10 + (date[6] - '0');
    const int day = (date[8] - '0') * 10 + (date[9] - '0');
    const bool year_zero = qFromBigEndian<quint32>(date.data()) == qFromBigEndian<quint32>("0000");
    if (month >= 1 && month <= 12 && day >= 1 && day <= 28 && !year_zero)
        return true;
    return parse_date(date).has_value();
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

DateScan::DateScan(const DatedRows& days, qsizetype bytes)
    : days(days)
    , first_written(written_bound(days.first, true))
    , last_written(written_bound(days.last, false)) {
    // Each row kept takes its line's break, or a byte more at the end.
    lines.bytes.reserve(bytes + 1);
    lines.index.rows.reserve(bytes / SHORTEST_ROW + 1);
}

bool DateScan::kept_day(QByteArrayView line) {
    if (starts_with_written_date(line)) {
        const WrittenDate date = written_date(line.data());
        if (date >= first_written && date <= last_written)
            return true;
        if (!date_exists(line.first(DATE_BYTES)))
            ++lines.undated_rows;
        return false;
    }
    const std::optional<QDate> date = parse_date(line_field(line, DATE_FIELD));
    if (!date) {
        ++lines.undated_rows;
        return false;
    }
    return (!days.first.isValid() || *date >= days.first) &&
           (!days.last.isValid() || *date <= days.last);
}

void DateScan::take_line(QByteArrayView bytes, const LineScan& scan) {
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
    lines.index.rows.append({quint32(lines.bytes.size()), quint32(line.size())});
    lines.bytes.append(line);
    lines.bytes.append(LINE_BREAK);
}

void DateScan::scan(QByteArrayView bytes) {
    for (qsizetype from = 0; from < bytes.size();) {
        qsizetype not_utf8_start = -1;
        scan_lines(bytes, from, bytes.size(), [&](const LineScan& line) {
            ++lines.index.lines;
            if (!line.valid_utf8) {
                not_utf8_start = line.start;
                return false;
            }
            take_line(bytes, line);
            return true;
        });
        if (not_utf8_start < 0)
            return;
        // Passed over: the next line starts after this one's break.
        lines.index.lines_not_utf8.append(lines.index.lines);
        const qsizetype line_end =
            std::find_if(bytes.begin() + not_utf8_start, bytes.end(), is_line_end) - bytes.begin();
        from = line_end < bytes.size() ? after_line_end(bytes, line_end) : bytes.size();
    }
}

void append_dated(DatedLines& first, DatedLines second) {
    ParsedLog& log = first.index;
    const ParsedLog& more = second.index;
    if (more.running_row >= 0) {
        log.running_row = log.rows.size() + more.running_row;
        first.running_elsewhere = false;
    } else if (second.running_elsewhere) {
        log.running_row = -1;
        first.running_elsewhere = true;
    }
    if (log.rows.isEmpty() && first.bytes.isEmpty()) {
        // Nothing to shift: a month often lies in one part.
        log.rows = std::move(second.index.rows);
        first.bytes = std::move(second.bytes);
    }
    const auto shift = quint32(first.bytes.size());
    for (LineSpan span : more.rows) {
        span.offset += shift;
        log.rows.append(span);
    }
    first.bytes.append(second.bytes.view());
    log.skipped_lines += more.skipped_lines;
    for (const qsizetype line : more.lines_not_utf8)
        log.lines_not_utf8.append(log.lines + line);
    log.lines += more.lines;
    first.undated_rows += second.undated_rows;
}

DatedLines dated_lines(QByteArrayView bytes, const DatedRows& days) {
    DateScan scan(days, bytes.size());
    scan.scan(bytes);
    return std::move(scan).finish();
}
