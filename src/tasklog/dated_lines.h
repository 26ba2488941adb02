// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tasklog/line_format.h"

#include <QDate>
#include <compare>
#include <vector>

struct LineScan;

// The days whose rows a reading keeps; a bound that is not valid is open.
struct DatedRows {
    QDate first;
    QDate last;
};

// What a reading by dates keeps of a log: the rows of its days, and of every
// other line what a whole reading counts of it, so that a report of a month
// says of the log what a report of all of it says.
struct DatedLines {
    // The rows kept, each followed by a line feed, in the order of the log,
    // once the parts are joined (DatedParts::join); a part's scan keeps them
    // in its room.
    PageBuffer bytes;
    // How many bytes the rows kept take.
    qsizetype kept_bytes = 0;
    // Their rows in `bytes`; the running row among them when the log's last
    // running row is one of them. The lines skipped, those not UTF-8 and the
    // lines read are counted over all the lines scanned.
    ParsedLog index;
    // Rows not kept whose date cannot be read.
    qsizetype undated_rows = 0;
    // The last running row scanned is not one kept.
    bool running_elsewhere = false;
};

// A date's ten bytes as written, "2026-12-14", in an order that compares as
// the bytes do.
struct WrittenDate {
    quint64 first_eight = 0;
    quint16 last_two = 0;
    friend auto operator<=>(const WrittenDate&, const WrittenDate&) = default;
};

// Scans a log's lines for the rows of the days asked for, and checks the
// lines that may hold one as a whole reading passing over lines that are not
// UTF-8 does. A line's day is found from its first eleven bytes where it
// starts with a date as the window writes it, "2026-12-14|", compared as ten
// bytes. A line of a day that exists but is not asked for is counted and
// read no further unless it ends as a running row does: whether it is in the
// log's format or UTF-8 says nothing of the range, and reading every byte of
// a long log was most of a month's report. Lines of another form, of a date
// that does not exist and running rows are checked whole. The log's order is
// not assumed: a log edited by hand may hold its days in any order.
class DateScan {
public:
    // Keeps the rows' bytes in `room`, which holds `bytes` and one more (each
    // row kept takes its line's break, or a byte more at the end); room for
    // their index is made up front, and pages never written cost nothing.
    DateScan(const DatedRows& days, qsizetype bytes, char* room);
    // Scans `bytes`, which are whole lines: only the log's last line may end
    // without a break.
    void scan(QByteArrayView bytes);
    DatedLines finish() &&;

private:
    // From `from`, a line's start: the lines passed over, then those read
    // whole up to the next line to pass over; each returns where it stopped.
    qsizetype pass_lines(QByteArrayView bytes, qsizetype from);
    qsizetype read_lines(QByteArrayView bytes, qsizetype from);
    // A line of a day not asked for, which exists, and not running.
    bool passed_over(QByteArrayView line);
    void take_line(QByteArrayView bytes, const LineScan& scan);
    bool kept_day(QByteArrayView line);
    // Whether the line starts with a written date, then the verdict on it in
    // `seen`, from the line before where it is the same.
    bool look_at(QByteArrayView line);

    DatedRows days;
    // The days' bounds as the log writes dates, ten bytes read as one
    // number, or a bound below or above every date so written.
    WrittenDate first_written;
    WrittenDate last_written;
    // The date of the row before and what was learnt of it: a log holds
    // each day's rows together, so most rows ask about the date just asked
    // about. No written date is all zero bytes.
    struct SeenDate {
        WrittenDate date;
        bool kept = false;
        bool exists = false;
    } seen;
    DatedLines lines;
    char* room;
};

// A log scanned by dates in parts, as a long one is, a thread a part. All
// the memory the parts' scans write is made here, before any thread starts.
// Each part keeps its rows in one buffer of the log's size, from its own
// start on and a byte on for each part before it, as a part's rows take at
// most its bytes and one more; the parts are joined where they were kept,
// so a range that keeps most of a long log is not copied once more.
class DatedParts {
public:
    // The parts of a log of `size` bytes start at `starts`, in order, the
    // first at 0, each at a line's start.
    DatedParts(const DatedRows& days, std::vector<qsizetype> starts, qsizetype size);
    std::size_t count() const { return scans.size(); }
    qsizetype start(std::size_t part) const { return starts[part]; }
    qsizetype end(std::size_t part) const;
    DateScan& scan(std::size_t part) { return scans[part]; }
    // The parts' rows one after the other from the buffer's start.
    DatedLines join() &&;

private:
    char* room(std::size_t part) { return kept.data() + starts[part] + qsizetype(part); }

    std::vector<qsizetype> starts;
    qsizetype size;
    PageBuffer kept;
    std::vector<DateScan> scans;
};


// The rows of `days` of a log in memory, scanned in parts starting at
// `starts` as a file is.
DatedLines dated_lines(QByteArrayView bytes, const DatedRows& days,
                       std::vector<qsizetype> starts = {0});
