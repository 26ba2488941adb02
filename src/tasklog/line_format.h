// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tasklog/lines.h"
#include "tasklog/page_buffer.h"
#include "tasklog/task_entry.h"

#include <QByteArray>
#include <QByteArrayView>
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

// One part of a log's lines indexed as its bytes come in, so that each piece
// is indexed while it is still in the processor's cache. The offsets are
// those in the bytes given, which are the same buffer each time.
class PartIndex {
public:
    // The part's first line starts at `begin`; `log_size` sizes the row
    // index up front.
    PartIndex(qsizetype begin, qsizetype log_size);
    // Indexes the lines from where the last call stopped up to `end`, which
    // starts a line or is the end of `bytes`, all of which have been read.
    // Lines past an invalid one are not indexed.
    void index_up_to(QByteArrayView bytes, qsizetype end);
    // Where the next call goes on.
    qsizetype indexed_to() const { return next; }
    ParsedLog finish() &&;

private:
    ParsedLog log;
    qsizetype next = 0;
    bool rows_fill_bytes = true;
};

// The second part's rows, line numbers and running row come after the first's.
void append_part(ParsedLog& first, ParsedLog second);

// From this size on, a log is read as two parts at once: about 400,000
// entries, where it halves a report's reading. Below it, the second thread
// only competes with the window's start for the processor.
inline constexpr qsizetype SPLIT_BYTES = qsizetype(32) << 20;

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
