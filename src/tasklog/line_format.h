// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tasklog/page_buffer.h"
#include "tasklog/task_entry.h"

#include <QByteArray>
#include <QByteArrayView>
#include <limits>
#include <optional>

// The reader takes CR LF and lone CR as well.
inline constexpr char LINE_BREAK[] = "\n";

inline constexpr char FIELD_SEPARATOR = '|';

// A byte inside a UTF-8 sequence, after its first.
inline bool is_utf8_continuation(char byte) {
    return (uchar(byte) & 0xC0) == 0x80;
}

// Where one row's line (trimmed, without its line break) stands in a buffer.
// Four-byte numbers halve the index of a long log, and with it the memory
// that opening it must fill; no buffer of lines may pass MAX_LINES_BYTES.
struct LineSpan {
    quint32 offset = 0;
    quint32 length = 0;
    friend bool operator==(const LineSpan&, const LineSpan&) = default;
};

inline constexpr qsizetype MAX_LINES_BYTES = std::numeric_limits<quint32>::max();

struct ParsedLog {
    PageArray<LineSpan> rows;
    // Index into `rows` of the last entry whose status is "Running", or -1.
    qsizetype running_row = -1;
    // Lines that are not blank but were not loaded; saving would lose them.
    qsizetype skipped_lines = 0;
    // 1-based number of the first line that is not valid UTF-8; reading stops
    // before it, so rows of earlier lines are kept.
    std::optional<qsizetype> invalid_line;
    // Lines read, blank ones included; with an invalid line, up to that one.
    qsizetype lines = 0;
    // The rows, each followed by a line feed, are all of the bytes in order:
    // the bytes are the log as it is saved.
    bool rows_fill_bytes = false;
};

// Indexes the rows of a log file's bytes: lines end at LF, CR LF or a lone CR,
// are trimmed of white space at both ends and become a row when they split
// into exactly seven fields at "|". Throws std::bad_alloc for more than
// MAX_LINES_BYTES. A log of tens of megabytes is read in two halves at once.
ParsedLog parse_log(QByteArrayView bytes);
// The same, with the second half starting at the first line after `split`;
// for tests, which compare it with one reading from start to end.
ParsedLog parse_log_split(QByteArrayView bytes, qsizetype split);

// The newest lines of a log, copied out and indexed on their own, for a window
// to show before the whole log is read and indexed. They start just after a
// line feed, where the whole reading starts a line too, so each of their rows
// reads there as it does here.
struct NewestLines {
    PageBuffer bytes;
    ParsedLog parsed;
    // The log is no longer than what was asked for; nothing was copied, and
    // the whole reading is as quick as this one would be.
    bool whole_log = true;
};

// The lines within the last `wanted` bytes; none when a line longer than that
// ends the log.
NewestLines newest_lines(QByteArrayView bytes, qsizetype wanted);

QByteArray format_line(const TaskEntry& entry);

// The given field of a line that has seven fields.
QByteArrayView line_field(QByteArrayView line, int field);

TaskEntry parse_line(QByteArrayView line);
