// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tasklog/page_buffer.h"
#include "tasklog/task_entry.h"

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

// The reader takes CR LF and lone CR as well.
inline constexpr char LINE_BREAK[] = "\n";

inline constexpr char FIELD_SEPARATOR = '|';

// Where one row's line (trimmed, without its line break) stands in a buffer.
struct LineSpan {
    qsizetype offset = 0;
    qsizetype length = 0;
    friend bool operator==(const LineSpan&, const LineSpan&) = default;
};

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
};

// Indexes the rows of a log file's bytes: lines end at LF, CR LF or a lone CR,
// are trimmed of white space at both ends and become a row when they split
// into exactly seven fields at "|".
ParsedLog parse_log(QByteArrayView bytes);

QByteArray format_line(const TaskEntry& entry);

// The given field of a line that has seven fields.
QByteArrayView line_field(QByteArrayView line, int field);

TaskEntry parse_line(QByteArrayView line);
