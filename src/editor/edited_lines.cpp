// SPDX-License-Identifier: GPL-3.0-or-later
#include "edited_lines.h"

#include "tasklog/date_reading.h"
#include "tasklog/line_format.h"

#include <cstring>
#include <string>

namespace edited_lines {

namespace {

// Where the next "|" from `from` is, which the line holds.
qsizetype separator_after(QByteArrayView text, qsizetype from) {
    while (text[from] != FIELD_SEPARATOR)
        ++from;
    return from;
}

qsizetype separator_before(QByteArrayView text, qsizetype from) {
    while (text[from] != FIELD_SEPARATOR)
        --from;
    return from;
}

} // namespace

QByteArrayView raw_bytes(QByteArrayView bytes, const RawLine& line) {
    return bytes.sliced(line.start, line.end - line.start);
}

// A line's text as the window takes it: QString::fromUtf8 skips the
// byte-order mark that starts it, then the line is trimmed.
QByteArrayView row_text(QByteArrayView line) {
    if (!line.isEmpty() && line.front() == BYTE_ORDER_MARK.front() &&
        line.startsWith(BYTE_ORDER_MARK))
        line = line.sliced(BYTE_ORDER_MARK.size());
    return trimmed_line(line);
}

// Compared inline, as every line's status is.
bool is_status(QByteArrayView field, const char* status) {
    constexpr auto length = std::char_traits<char>::length(STATUS_RUNNING);
    static_assert(length == std::char_traits<char>::length(STATUS_STOPPED));
    return field.size() == qsizetype(length) && std::memcmp(field.data(), status, length) == 0;
}

// The fields of a text with exactly seven, found from both ends, as all but
// the text are short.
Fields fields_of(QByteArrayView text) {
    Fields fields;
    qsizetype start = 0;
    for (int field = DATE_FIELD; field < TEXT_FIELD; ++field) {
        const qsizetype end = separator_after(text, start);
        fields[field] = text.sliced(start, end - start);
        start = end + 1;
    }
    const qsizetype status = separator_before(text, text.size() - 1);
    const qsizetype picture = separator_before(text, status - 1);
    fields[TEXT_FIELD] = text.sliced(start, picture - start);
    fields[PICTURE_FIELD] = text.sliced(picture + 1, status - picture - 1);
    fields[STATUS_FIELD] = text.sliced(status + 1);
    return fields;
}

bool is_running(const Fields& fields) {
    return is_status(fields[STATUS_FIELD], STATUS_RUNNING);
}

bool blank(QByteArrayView field) {
    return trimmed_line(field).isEmpty();
}

// ---- The faults of a line ----

// A running entry may have an end, which stops it, but no total without one.
std::optional<Kind> entry_fault(const Fields& entry) {
    if (!is_written_date(entry[DATE_FIELD]))
        return Kind::Date;
    if (!written_time_seconds(entry[START_FIELD]))
        return Kind::Start;
    if (blank(entry[TEXT_FIELD]))
        return Kind::EmptyText;
    const bool running = is_running(entry);
    if (!running && !is_status(entry[STATUS_FIELD], STATUS_STOPPED))
        return Kind::Status;
    if (running && entry[END_FIELD].isEmpty())
        return entry[TOTAL_FIELD].isEmpty() ? std::nullopt : std::optional(Kind::RunningWithTotal);
    if (!written_time_seconds(entry[END_FIELD]))
        return Kind::End;
    if (!entry[TOTAL_FIELD].isEmpty() && !parse_total(entry[TOTAL_FIELD]))
        return Kind::Total;
    return std::nullopt;
}

QList<QByteArrayView> split_fields(QByteArrayView text) {
    QList<QByteArrayView> fields;
    for (qsizetype start = 0;;) {
        const qsizetype end = text.indexOf(FIELD_SEPARATOR, start);
        fields.append(text.sliced(start, (end < 0 ? text.size() : end) - start));
        if (end < 0)
            return fields;
        start = end + 1;
    }
}

// The fields around the text fit their places, and no part of the text
// between two "|" is blank.
bool bar_in_text(QByteArrayView text, const QList<QByteArrayView>& fields) {
    const qsizetype text_fields = fields.size() - TaskEntry::FIELD_COUNT + 1;
    const QList<QByteArrayView> parts = fields.mid(TEXT_FIELD, text_fields);
    Fields entry;
    for (int field = DATE_FIELD; field < TEXT_FIELD; ++field)
        entry[field] = fields[field];
    const qsizetype text_start = parts.front().data() - text.data();
    entry[TEXT_FIELD] = text.sliced(text_start, parts.back().data() + parts.back().size() -
                                                    parts.front().data());
    entry[PICTURE_FIELD] = fields[fields.size() - 2];
    entry[STATUS_FIELD] = fields.last();
    return std::none_of(parts.begin(), parts.end(), blank) && !blank(entry[PICTURE_FIELD]) &&
           !entry_fault(entry);
}

Kind count_fault(QByteArrayView text, const QList<QByteArrayView>& fields) {
    if (fields.size() < TaskEntry::FIELD_COUNT)
        return Kind::FieldCount;
    return bar_in_text(text, fields) ? Kind::BarInText : Kind::ExtraFields;
}

// A line break in a text leaves the fields before it on one line and those
// after it on the next, which share the text's field.
bool split_by_break(qsizetype fields, QByteArrayView bytes, const RawLine& line) {
    if (line.next >= bytes.size() || fields >= TaskEntry::FIELD_COUNT)
        return false;
    const auto next_end =
        std::find_if(bytes.begin() + line.next, bytes.end(), is_line_end) - bytes.begin();
    const qsizetype after = bytes.sliced(line.next, next_end - line.next).count(FIELD_SEPARATOR) + 1;
    return fields + after - 1 == TaskEntry::FIELD_COUNT;
}

LineProblem problem_at(qsizetype line, Kind kind, qsizetype fields) {
    LineProblem problem;
    problem.line = line;
    problem.kind = kind;
    problem.fields = fields;
    return problem;
}

// A wrong date says which part of it does not exist, where its form is right.
LineProblem entry_problem(qsizetype line, Kind kind, const Fields& entry) {
    LineProblem problem = problem_at(line, kind);
    if (kind != Kind::Date)
        return problem;
    problem.date = read_log_date(entry[DATE_FIELD]);
    if (problem.date.problem != DateReading::Problem::Form) {
        problem.kind = Kind::NoSuchDate;
        problem.given = QString::fromUtf8(entry[DATE_FIELD]);
    }
    return problem;
}

} // namespace edited_lines
