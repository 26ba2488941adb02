// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An edited log's lines as bytes and the faults of one line, which the
// check of the whole edit and the writing of the log it becomes share.

#include "editor/log_check.h"
#include "tasklog/line_scan.h"
#include "tasklog/lines.h"
#include "tasklog/task_entry.h"

#include <QByteArrayView>
#include <QList>
#include <algorithm>
#include <array>
#include <optional>

namespace edited_lines {

using Kind = LineProblem::Kind;

inline constexpr QByteArrayView BYTE_ORDER_MARK = "\xef\xbb\xbf";

// One line of a log: its bytes without the break, and where the next starts.
struct RawLine {
    qsizetype number = 0;
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype next = 0;
    qsizetype separators = 0;
    bool valid_utf8 = true;
};

// Calls `on_line(const RawLine&)` for every line in [from, to), which start
// lines, numbered on from `number`; a line that is not UTF-8 is handed on
// with `valid_utf8` false, and the reading goes on after it.
template <typename OnLine>
void for_each_line(QByteArrayView bytes, qsizetype from, qsizetype to, qsizetype number,
                   OnLine&& on_line) {
    while (from < to) {
        std::optional<qsizetype> invalid_start;
        scan_lines(bytes, from, to, [&](const LineScan& scan) {
            if (!scan.valid_utf8) {
                invalid_start = scan.start;
                return false;
            }
            const qsizetype next = scan.end < to ? after_line_end(bytes, scan.end) : scan.end;
            on_line(RawLine{number++, scan.start, scan.end, next, scan.separators, true});
            return true;
        });
        if (!invalid_start)
            return;
        const qsizetype end =
            std::find_if(bytes.begin() + *invalid_start, bytes.begin() + to, is_line_end) -
            bytes.begin();
        const qsizetype next = end < to ? after_line_end(bytes, end) : end;
        on_line(RawLine{number++, *invalid_start, end, next, 0, false});
        from = next;
    }
}

// The fields of a text with exactly seven.
using Fields = std::array<QByteArrayView, TaskEntry::FIELD_COUNT>;

QByteArrayView raw_bytes(QByteArrayView bytes, const RawLine& line);
// A line's text as the window takes it: QString::fromUtf8 skips the
// byte-order mark that starts it, then the line is trimmed.
QByteArrayView row_text(QByteArrayView line);
bool is_status(QByteArrayView field, const char* status);
// The fields of a text with exactly seven, found from both ends, as all but
// the text are short.
Fields fields_of(QByteArrayView text);
bool is_running(const Fields& fields);
bool blank(QByteArrayView field);

// A running entry may have an end, which stops it, but no total without one.
std::optional<Kind> entry_fault(const Fields& entry);
QList<QByteArrayView> split_fields(QByteArrayView text);
Kind count_fault(QByteArrayView text, const QList<QByteArrayView>& fields);
// A line break in a text leaves the fields before it on one line and those
// after it on the next, which share the text's field.
bool split_by_break(qsizetype fields, QByteArrayView bytes, const RawLine& line);
LineProblem problem_at(qsizetype line, Kind kind, qsizetype fields = 0);
// A wrong date says which part of it does not exist, where its form is right.
LineProblem entry_problem(qsizetype line, Kind kind, const Fields& entry);

} // namespace edited_lines
