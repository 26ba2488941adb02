// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tasklog/lines.h"
#include "tasklog/page_buffer.h"
#include "tasklog/task_entry.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QtEndian>
#include <functional>
#include <limits>
#include <optional>

inline constexpr char FIELD_SEPARATOR = '|';

// Where one row's line (trimmed, without its line break) stands in a buffer.
// Four-byte numbers halve the index of a long log, and with it the memory
// that opening it must fill; no buffer of lines may pass MAX_LINES_BYTES.
struct LineSpan {
    quint32 offset = 0;
    quint32 length = 0;
    friend bool operator==(const LineSpan&, const LineSpan&) = default;
};

inline constexpr qsizetype MAX_LINES_BYTES = std::numeric_limits<quint32>::max();

// Whether a line that is not UTF-8 ends the reading, as for the window, which
// must never save a log it could not show whole, or is passed over and
// counted, as for the report, which only reads.
enum class NotUtf8 { Stops, Skipped };

struct ParsedLog {
    PageArray<LineSpan> rows;
    // Index into `rows` of the last entry whose status is "Running", or -1.
    qsizetype running_row = -1;
    // Lines that are not blank but were not loaded; saving would lose them.
    qsizetype skipped_lines = 0;
    // 1-based number of the first line that is not valid UTF-8 where such a
    // line stops the reading; rows of earlier lines are kept.
    std::optional<qsizetype> invalid_line;
    // Where they are passed over instead: each one's number, counted from 1.
    QList<qsizetype> lines_not_utf8;
    // Lines read, blank ones included; with an invalid line, up to that one.
    qsizetype lines = 0;
    // The rows, each followed by a line feed, are all of the bytes in order:
    // the bytes are the log as it is saved.
    bool rows_fill_bytes = false;
};

// One part of a log's lines indexed as its bytes come in, so that each piece
// is indexed while it is still in the processor's cache. The offsets are
// those in the bytes given, which are the same buffer each time.
class PartIndex {
public:
    // The part's first line starts at `begin`; `log_size` sizes the row
    // index up front.
    PartIndex(qsizetype begin, qsizetype log_size, NotUtf8 not_utf8 = NotUtf8::Stops);
    // Indexes the lines from where the last call stopped up to `end`, which
    // starts a line or is the end of `bytes`, all of which have been read.
    // Where a line that is not UTF-8 stops the reading, no line after it is
    // indexed.
    void index_up_to(QByteArrayView bytes, qsizetype end);
    // Where the next call goes on.
    qsizetype indexed_to() const { return next; }
    ParsedLog finish() &&;

private:
    // Indexes from `from` up to `end`; where a line that is not UTF-8 ends
    // it, that line's start.
    std::optional<qsizetype> index_lines(QByteArrayView bytes, qsizetype from, qsizetype end);

    ParsedLog log;
    qsizetype next = 0;
    NotUtf8 not_utf8;
    bool rows_fill_bytes = true;
};

// The second part's rows, line numbers and running row come after the first's.
void append_part(ParsedLog& first, ParsedLog second);

// From this size on, a log is read as two parts at once: about 400,000
// entries, where it halves a report's reading. Below it, the second thread
// only competes with the window's start for the processor.
inline constexpr qsizetype SPLIT_BYTES = qsizetype(32) << 20;

// Brings the bytes [start, end) of the log into the buffer being indexed, as
// a file's are read into it; false when that failed, which ends the reading.
// The two halves of a long log call it from two threads at once.
using BringIn = std::function<bool(qsizetype start, qsizetype end)>;

// Indexes the log in `buffer`, its whole size, while `bring_in` fills it
// `piece` bytes at a time, each piece indexed at once. From the first line
// after `split`, when that is inside the buffer, a second half is brought in
// and indexed at the same time on a thread of its own, where the system
// grants one. Nothing when bring_in failed. Throws std::bad_alloc.
std::optional<ParsedLog> index_brought_in(QByteArrayView buffer, qsizetype split, qsizetype piece,
                                          NotUtf8 not_utf8, const BringIn& bring_in);

// Indexes the rows of a log's bytes in memory: lines end at LF, CR LF or a
// lone CR, are trimmed of white space at both ends (trimmed_line) and become
// a row when they split into exactly seven fields at "|". Throws
// std::bad_alloc for more than MAX_LINES_BYTES. A log of tens of megabytes
// is read in two halves at once.
ParsedLog parse_log(QByteArrayView bytes, NotUtf8 not_utf8 = NotUtf8::Stops);
// The same, with the second half starting at the first line after `split`;
// for tests, which compare it with one reading from start to end.
ParsedLog parse_log_split(QByteArrayView bytes, qsizetype split,
                          NotUtf8 not_utf8 = NotUtf8::Stops);

// Where the newest lines of a log within its last `wanted` bytes start, for
// a window to show them before the whole log is read: just after a line
// feed, where the whole reading starts a line too, so each of their rows
// reads there as it does in the whole log. 0 when the log is no longer than
// `wanted`; the end when a line longer than that ends it.
qsizetype newest_lines_start(QByteArrayView bytes, qsizetype wanted);

QByteArray format_line(const TaskEntry& entry);

// Whether a line of seven fields has the status "Running": its last eight
// bytes, "|Running", compared as one word. Inline, as every line read asks;
// a call to endsWith for every line was a tenth of reading a log.
inline bool has_running_status(QByteArrayView line) {
    static_assert(std::char_traits<char>::length(STATUS_RUNNING) + 1 == sizeof(quint64));
    // The word as a little-endian load reads "|Running".
    constexpr quint64 RUNNING_END = [] {
        quint64 word = 0;
        for (int at = sizeof(quint64) - 2; at >= 0; --at)
            word = word << 8 | uchar(STATUS_RUNNING[at]);
        return word << 8 | uchar(FIELD_SEPARATOR);
    }();
    return line.size() >= qsizetype(sizeof(quint64)) &&
           qFromLittleEndian<quint64>(line.data() + line.size() - sizeof(quint64)) == RUNNING_END;
}

// The given field of a line that has seven fields.
QByteArrayView line_field(QByteArrayView line, int field);

TaskEntry parse_line(QByteArrayView line);
