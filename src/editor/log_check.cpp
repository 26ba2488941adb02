// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_check.h"

#include "tasklog/line_format.h"
#include "tasklog/line_scan.h"
#include "tasklog/lines.h"
#include "tasklog/task_entry.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <bitset>
#include <cstring>
#include <limits>
#include <optional>
#include <variant>

namespace {

using Kind = LineProblem::Kind;

constexpr qint64 DAY_SECONDS = qint64(24) * 60 * 60;
constexpr QByteArrayView BYTE_ORDER_MARK = "\xef\xbb\xbf";

// ---- Lines as bytes ----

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

// The fields of a text with exactly seven.
using Fields = std::array<QByteArrayView, TaskEntry::FIELD_COUNT>;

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

LineProblem problem_at(qsizetype line, Kind kind, qsizetype fields = 0) {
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

// ---- Rows ----

// A line that is not blank: its text, and whether it is an entry.
struct Row {
    qsizetype number = 0;
    QByteArrayView text;
    bool entry = false;
    // A running entry with an end typed in, stopped there.
    bool ended = false;
};

// A person who types an end into the running line means to stop it there.
bool ended_by_hand(const Fields& entry) {
    return is_running(entry) && !entry[END_FIELD].isEmpty();
}

// Where the edit and the log it came from are the same, byte for byte:
// [0, prefix) in both, and from the suffixes to their ends. Each starts a
// line in both.
struct Alignment {
    qsizetype prefix = 0;
    qsizetype edited_suffix = 0;
    qsizetype original_suffix = 0;
};

constexpr qsizetype COMPARED_BLOCK = 4096;

// The length of the bytes both start with.
qsizetype common_start(QByteArrayView one, QByteArrayView other) {
    const qsizetype length = std::min(one.size(), other.size());
    qsizetype at = 0;
    while (at + COMPARED_BLOCK <= length &&
           std::memcmp(one.data() + at, other.data() + at, COMPARED_BLOCK) == 0)
        at += COMPARED_BLOCK;
    while (at < length && one[at] == other[at])
        ++at;
    return at;
}

// The length of the bytes both end with, no more than `most`.
qsizetype common_end(QByteArrayView one, QByteArrayView other, qsizetype most) {
    const char* one_end = one.data() + one.size();
    const char* other_end = other.data() + other.size();
    qsizetype length = 0;
    while (length + COMPARED_BLOCK <= most &&
           std::memcmp(one_end - length - COMPARED_BLOCK, other_end - length - COMPARED_BLOCK,
                       COMPARED_BLOCK) == 0)
        length += COMPARED_BLOCK;
    while (length < most && one_end[-length - 1] == other_end[-length - 1])
        ++length;
    return length;
}

// Line feeds alone mark the ends of what is the same: a CR there may be the
// first half of a CR LF on one side only.
Alignment aligned(QByteArrayView original, QByteArrayView edited) {
    const qsizetype same_start = common_start(original, edited);
    const qsizetype feed = edited.first(same_start).lastIndexOf('\n');
    Alignment alignment;
    alignment.prefix = feed + 1;
    const qsizetype most = std::min(original.size(), edited.size()) - alignment.prefix;
    const qsizetype tail = edited.size() - common_end(original, edited, most);
    const qsizetype tail_feed = edited.indexOf('\n', tail);
    alignment.edited_suffix = tail_feed < 0 ? edited.size() : tail_feed + 1;
    alignment.original_suffix = alignment.edited_suffix + original.size() - edited.size();
    return alignment;
}

// What an edit must change to change the log: the lines that are not blank,
// without the spaces at their ends, which the window drops as well.
QList<QByteArrayView> content_lines(QByteArrayView bytes) {
    QList<QByteArrayView> content;
    for (const Line& line : split_lines(bytes))
        if (!trimmed_line(line.bytes).isEmpty())
            content.append(trimmed_line(line.bytes));
    return content;
}

// The lines around the middles are the same on both sides.
bool same_content(QByteArrayView original, QByteArrayView edited, const Alignment& at) {
    return content_lines(original.sliced(at.prefix, at.original_suffix - at.prefix)) ==
           content_lines(edited.sliced(at.prefix, at.edited_suffix - at.prefix));
}

// The rows of the log between the alignment's ends. A line that is not
// UTF-8 reads as QString::fromUtf8 reads it, its bytes kept in `decoded`.
QList<Row> original_rows(QByteArrayView original, const Alignment& at, QList<QByteArray>& decoded) {
    QList<Row> rows;
    for_each_line(original, at.prefix, at.original_suffix, 1, [&](const RawLine& line) {
        QByteArrayView text = row_text(raw_bytes(original, line));
        if (!line.valid_utf8) {
            decoded.append(QString::fromUtf8(raw_bytes(original, line)).trimmed().toUtf8());
            text = decoded.back();
        }
        if (!text.isEmpty())
            rows.append({line.number, text, text.count(FIELD_SEPARATOR) == TaskEntry::FIELD_COUNT - 1});
    });
    return rows;
}

// What the check of every line of the edit found.
struct CheckedLines {
    // Fault-free rows between the alignment's ends.
    QList<Row> middle;
    QList<LineProblem> problems;
    // The lines of the fault-free running entries, in order.
    QList<qsizetype> running;
    // Rows in the same bytes as the log's: fault-free, and only stopped where
    // an end was typed into a running one.
    qsizetype aligned_rows = 0;
    QList<EndedRunning> aligned_ended;
    // A line in the same bytes as the log's that is wrong, or a row there
    // whose text stands in a middle too: where the alignment must end.
    std::optional<qsizetype> first_wrong_before;
    std::optional<qsizetype> last_wrong_after;
    bool suffix_shares_text = false;
    // The lines not yet as the log is written: blank, trimmed, not ended by a
    // line feed alone, in a middle, or stopped.
    qsizetype unwritten_from = std::numeric_limits<qsizetype>::max();
    qsizetype unwritten_to = 0;
    qsizetype unwritten_line = 1;
};

// The line's problem, or nothing where it is a row; `skip_next` where the
// next line is part of it.
std::optional<LineProblem> line_problem(QByteArrayView edited, const RawLine& line,
                                        QByteArrayView text, const std::optional<Fields>& entry,
                                        bool& skip_next) {
    if (!line.valid_utf8)
        return problem_at(line.number, Kind::NotUtf8);
    if (entry) {
        if (const std::optional<Kind> fault = entry_fault(*entry))
            return entry_problem(line.number, *fault, *entry);
        return std::nullopt;
    }
    const QList<QByteArrayView> fields = split_fields(text);
    if (split_by_break(fields.size(), edited, line)) {
        skip_next = true;
        return problem_at(line.number, Kind::BreakInText);
    }
    return problem_at(line.number, count_fault(text, fields), fields.size());
}

class LineChecker {
public:
    LineChecker(QByteArrayView edited, const Alignment& at, const QList<Row>& original_middle)
        : edited(edited)
        , at(at) {
        for (const Row& row : original_middle)
            add_middle_text(row.text);
    }

    CheckedLines run() && {
        for_each_line(edited, 0, edited.size(), 1, [this](const RawLine& line) { check(line); });
        return std::move(checked);
    }

private:
    bool in_middle(const RawLine& line) const {
        return line.start >= at.prefix && line.start < at.edited_suffix;
    }

    void mark_unwritten(const RawLine& line) {
        if (line.start < checked.unwritten_from)
            checked.unwritten_line = line.number;
        checked.unwritten_from = std::min(checked.unwritten_from, line.start);
        checked.unwritten_to = std::max(checked.unwritten_to, line.next);
    }

    void mark_wrong(const RawLine& line) {
        if (line.start < at.prefix && !checked.first_wrong_before)
            checked.first_wrong_before = line.start;
        if (line.start >= at.edited_suffix)
            checked.last_wrong_after = line.next;
    }

    void check(const RawLine& line) {
        if (skip_next) {
            skip_next = false;
            if (!in_middle(line))
                mark_wrong(line);
            return;
        }
        const QByteArrayView text = line.valid_utf8 ? row_text(raw_bytes(edited, line)) : "";
        const bool as_written = !text.isEmpty() && text.size() == line.end - line.start &&
                                line.next == line.end + 1 &&
                                edited[line.end] == LINE_BREAK[0];
        if (!as_written || in_middle(line))
            mark_unwritten(line);
        if (line.valid_utf8 && text.isEmpty())
            return;
        const std::optional<Fields> entry =
            line.valid_utf8 && line.separators == TaskEntry::FIELD_COUNT - 1
                ? std::optional(fields_of(text))
                : std::nullopt;
        if (const std::optional<LineProblem> problem =
                line_problem(edited, line, text, entry, skip_next)) {
            checked.problems.append(*problem);
            if (!in_middle(line))
                mark_wrong(line);
            return;
        }
        add_row(line, text, *entry);
    }

    void add_row(const RawLine& line, QByteArrayView text, const Fields& entry) {
        Row row{line.number, text, true, ended_by_hand(entry)};
        if (is_running(entry) && !row.ended)
            checked.running.append(line.number);
        if (in_middle(line)) {
            checked.middle.append(row);
            add_middle_text(text);
            return;
        }
        ++checked.aligned_rows;
        if (line.start >= at.edited_suffix && in_a_middle(text))
            checked.suffix_shares_text = true;
        if (row.ended)
            mark_unwritten(line);
        if (row.ended)
            checked.aligned_ended.append({line.number, QString::fromLatin1(entry[END_FIELD]),
                                          QString::fromLatin1(entry[TOTAL_FIELD])});
    }

    void add_middle_text(QByteArrayView text) {
        middle_texts.insert(text);
        middle_lengths.set(std::size_t(text.size()) % middle_lengths.size());
    }

    // By its length first, which spares the rows at the end a hash each.
    bool in_a_middle(QByteArrayView text) const {
        return middle_lengths.test(std::size_t(text.size()) % middle_lengths.size()) &&
               middle_texts.contains(text);
    }

    QByteArrayView edited;
    Alignment at;
    QSet<QByteArrayView> middle_texts;
    std::bitset<4096> middle_lengths;
    CheckedLines checked;
    bool skip_next = false;
};

// The window stops the last running entry; any other would run on unseen.
void check_running(const QList<qsizetype>& running, QList<LineProblem>& problems) {
    for (qsizetype at = 0; at + 1 < running.size(); ++at)
        problems.append({running[at], Kind::SecondRunning, 0, {}, {}, running.last(), {}});
}

// ---- Pairing the middles ----

using Key = QByteArray (*)(const Row&);

QByteArray whole_line(const Row& row) {
    return QByteArray::fromRawData(row.text.data(), row.text.size());
}

// The text from the start of field `from` to the end of field `to`.
QByteArray field_span(const Row& row, int from, int to) {
    const Fields fields = fields_of(row.text);
    const char* start = fields[from].data();
    return QByteArray::fromRawData(start, fields[to].data() + fields[to].size() - start);
}

QByteArray date_and_start(const Row& row) {
    return row.entry ? field_span(row, DATE_FIELD, START_FIELD) : QByteArray();
}

QByteArray date_and_end(const Row& row) {
    if (!row.entry)
        return {};
    const Fields fields = fields_of(row.text);
    return fields[END_FIELD].isEmpty()
               ? QByteArray()
               : fields[DATE_FIELD].toByteArray() + FIELD_SEPARATOR + fields[END_FIELD].toByteArray();
}

QByteArray start_and_end(const Row& row) {
    return row.entry ? field_span(row, START_FIELD, END_FIELD) : QByteArray();
}

// Pairs each row of `after` not yet paired with the first unused row of
// `before` of the same key; -1 stands for none.
void pair_by(Key key, const QList<Row>& before, const QList<Row>& after,
             QList<qsizetype>& paired, QList<bool>& used) {
    QHash<QByteArray, QList<qsizetype>> unused;
    for (qsizetype at = 0; at < before.size(); ++at) {
        const QByteArray found = key(before[at]);
        if (!used[at] && !found.isEmpty())
            unused[found].append(at);
    }
    for (qsizetype at = 0; at < after.size(); ++at) {
        if (paired[at] >= 0)
            continue;
        const auto found = unused.find(key(after[at]));
        if (found == unused.end() || found->isEmpty())
            continue;
        paired[at] = found->takeFirst();
        used[paired[at]] = true;
    }
}

// For each edited row, the row of the log it came from, or -1 for a new one:
// the same line first, then the same date and start, date and end, or start
// and end.
QList<qsizetype> pair_rows(const QList<Row>& before, const QList<Row>& after) {
    QList<qsizetype> paired(after.size(), -1);
    QList<bool> used(before.size(), false);
    for (const Key key :
         std::array<Key, 4>{whole_line, date_and_start, date_and_end, start_and_end})
        pair_by(key, before, after, paired, used);
    return paired;
}

// ---- Totals ----

std::optional<qint64> seconds_of(QByteArrayView total) {
    const std::optional<qint64> msecs = parse_total(total);
    return msecs ? std::optional(*msecs / 1000) : std::nullopt;
}

// The entry as Stop would have ended it at its end time, as a naive reading
// like the window's: on its start day, or on the next when that time is
// earlier than its start.
qint64 derived_seconds(const Fields& entry) {
    const int start = *written_time_seconds(entry[START_FIELD]);
    const int end = *written_time_seconds(entry[END_FIELD]);
    return end - start + (end < start ? DAY_SECONDS : 0);
}

bool same_times(const Fields& one, const Fields& other) {
    return one[START_FIELD] == other[START_FIELD] && one[END_FIELD] == other[END_FIELD] &&
           one[TOTAL_FIELD] == other[TOTAL_FIELD];
}

bool ends_before_start(const Fields& entry) {
    const std::optional<int> start = written_time_seconds(entry[START_FIELD]);
    const std::optional<int> end = written_time_seconds(entry[END_FIELD]);
    return start && end && *end < *start;
}

// The total a stopped entry keeps, and whether start and end gave it.
struct Total {
    QByteArray text;
    bool derived = false;
};

// Its own where no time changed or where start and end give it, give or take
// whole days; the derived one where it is empty or as before.
std::variant<Total, LineProblem> total_of(const Row& row, const Fields& entry,
                                          const std::optional<Fields>& before) {
    const QByteArray own = entry[TOTAL_FIELD].toByteArray();
    if (before && same_times(entry, *before))
        return Total{own};
    const qint64 derived = derived_seconds(entry);
    const QByteArray derived_text = total_text(derived).view().toByteArray();
    if (own.isEmpty() || (before && entry[TOTAL_FIELD] == (*before)[TOTAL_FIELD]))
        return Total{derived_text, true};
    const qint64 given = *seconds_of(own);
    if (given >= 0 && (given - derived) % DAY_SECONDS == 0)
        return Total{own};
    LineProblem problem = problem_at(row.number, ends_before_start(entry) ? Kind::EndBeforeStart
                                                                          : Kind::TotalContradicts);
    problem.given = QString::fromLatin1(own);
    problem.derived = QString::fromLatin1(derived_text);
    return problem;
}

// An end before the start that made a total over midnight asks first, unless
// the entry ran over midnight before the edit too.
std::optional<Doubt> doubt_of(const Fields& entry, const Total& total,
                              const std::optional<Fields>& before, qsizetype line) {
    if (!total.derived || !ends_before_start(entry) || (before && ends_before_start(*before)))
        return std::nullopt;
    Doubt doubt;
    doubt.line = line;
    doubt.start = QString::fromLatin1(entry[START_FIELD]);
    doubt.end = QString::fromLatin1(entry[END_FIELD]);
    doubt.total = QString::fromLatin1(total.text);
    return doubt;
}

// The total of an edited row, the note on it and the doubt about it; a
// problem with its total instead.
void check_row(const Row& row, const std::optional<Fields>& before, CheckedLog& checked) {
    const Fields entry = fields_of(row.text);
    if (is_running(entry) && !row.ended)
        return;
    const auto total = total_of(row, entry, before);
    if (const LineProblem* problem = std::get_if<LineProblem>(&total)) {
        checked.problems.append(*problem);
        return;
    }
    const Total& kept = std::get<Total>(total);
    if (const std::optional<Doubt> doubt = doubt_of(entry, kept, before, row.number))
        checked.doubts.append(*doubt);
    if (row.ended)
        checked.ended.append(
            {row.number, QString::fromLatin1(entry[END_FIELD]), QString::fromLatin1(kept.text)});
    else if (kept.text != entry[TOTAL_FIELD])
        checked.derived.append({row.number, QString::fromLatin1(kept.text)});
}

// Deleting every entry or more than half of them asks first.
std::optional<Doubt> deletion_doubt(qsizetype entries, qsizetype deleted) {
    if (entries == 0 || deleted * 2 <= entries)
        return std::nullopt;
    Doubt doubt;
    doubt.kind = deleted == entries ? Doubt::Kind::AllDeleted : Doubt::Kind::ManyDeleted;
    doubt.deleted = deleted;
    doubt.entries = entries;
    return doubt;
}

// The middles' rows paired and checked; the rows the same on both sides
// count as neither changed nor deleted.
void check_middle(const QList<Row>& before, const CheckedLines& lines, CheckedLog& checked) {
    const QList<Row>& after = lines.middle;
    const QList<qsizetype> paired = pair_rows(before, after);
    for (qsizetype at = 0; at < after.size(); ++at) {
        const Row* original = paired[at] >= 0 ? &before[paired[at]] : nullptr;
        const std::optional<Fields> fields =
            original && original->entry ? std::optional(fields_of(original->text)) : std::nullopt;
        check_row(after[at], fields, checked);
        if (!original)
            ++checked.added;
        else if (original->text != after[at].text)
            ++checked.changed;
    }
    checked.deleted = before.size() - (after.size() - checked.added);
    const qsizetype entries = before.size() + lines.aligned_rows;
    if (const std::optional<Doubt> doubt = deletion_doubt(entries, checked.deleted))
        checked.doubts.prepend(*doubt);
}

// The alignment drawn back to the wrong lines in it, or given up at the end
// where a row there has the text of one in a middle, which would pair with it
// there first.
std::optional<Alignment> narrowed(Alignment at, const CheckedLines& lines, qsizetype original_size,
                                  qsizetype edited_size) {
    if (!lines.first_wrong_before && !lines.last_wrong_after && !lines.suffix_shares_text)
        return std::nullopt;
    if (lines.first_wrong_before)
        at.prefix = *lines.first_wrong_before;
    if (lines.last_wrong_after)
        at.edited_suffix = *lines.last_wrong_after;
    if (lines.suffix_shares_text)
        at.edited_suffix = edited_size;
    at.original_suffix = at.edited_suffix + original_size - edited_size;
    return at;
}

} // namespace

CheckedLog check_edited_log(QByteArrayView original, QByteArrayView edited) {
    CheckedLog checked;
    Alignment at = aligned(original, edited);
    if (same_content(original, edited, at)) {
        checked.unchanged = true;
        return checked;
    }
    QList<QByteArray> decoded;
    QList<Row> before;
    CheckedLines lines;
    for (;;) {
        before = original_rows(original, at, decoded);
        lines = LineChecker(edited, at, before).run();
        const std::optional<Alignment> narrower =
            narrowed(at, lines, original.size(), edited.size());
        if (!narrower)
            break;
        at = *narrower;
    }
    checked.problems = std::move(lines.problems);
    check_running(lines.running, checked.problems);
    checked.ended = lines.aligned_ended;
    checked.unwritten_from = std::min(lines.unwritten_from, lines.unwritten_to);
    checked.unwritten_to = lines.unwritten_to;
    checked.unwritten_line = lines.unwritten_line;
    check_middle(before, lines, checked);
    std::stable_sort(checked.ended.begin(), checked.ended.end(),
                     [](const EndedRunning& one, const EndedRunning& other) {
                         return one.line < other.line;
                     });
    std::stable_sort(checked.problems.begin(), checked.problems.end(),
                     [](const LineProblem& one, const LineProblem& other) {
                         return one.line < other.line;
                     });
    if (checked.problems.isEmpty())
        return checked;
    CheckedLog refused;
    refused.problems = std::move(checked.problems);
    return refused;
}

namespace {

// A row written otherwise than it stands: its total, and stopped.
struct Rewrite {
    qsizetype line = 0;
    QByteArray total;
    bool stopped = false;
};

QList<Rewrite> rewrites_of(const CheckedLog& checked) {
    QList<Rewrite> rewrites;
    for (const DerivedTotal& total : checked.derived)
        rewrites.append({total.line, total.total.toLatin1(), false});
    for (const EndedRunning& ended : checked.ended)
        rewrites.append({ended.line, ended.total.toLatin1(), true});
    std::sort(rewrites.begin(), rewrites.end(),
              [](const Rewrite& one, const Rewrite& other) { return one.line < other.line; });
    return rewrites;
}

QByteArray rewritten(QByteArrayView text, const Rewrite& rewrite) {
    Fields fields = fields_of(text);
    fields[TOTAL_FIELD] = rewrite.total;
    if (rewrite.stopped)
        fields[STATUS_FIELD] = STATUS_STOPPED;
    QByteArray line;
    for (const QByteArrayView field : fields) {
        line += field;
        line += FIELD_SEPARATOR;
    }
    line.chop(1);
    return line;
}

// Writes lines into the buffer they are read from, each no earlier than the
// place it is read from allows; what does not fit yet waits, as where a
// total grew, until the lines after it leave room.
class InPlace {
public:
    // The bytes before `from` are written already.
    InPlace(PageBuffer& buffer, qsizetype from)
        : buffer(buffer)
        , written(from) {}

    // `line` and its line feed, in the bytes before `free_to`.
    void put(QByteArrayView line, qsizetype free_to) {
        if (waiting.isEmpty() && written + line.size() + 1 <= free_to) {
            if (line.data() != buffer.data() + written)
                std::memmove(buffer.data() + written, line.data(), std::size_t(line.size()));
            written += line.size();
            buffer.data()[written++] = LINE_BREAK[0];
            return;
        }
        waiting += line;
        waiting += LINE_BREAK[0];
        const qsizetype room = std::min(waiting.size(), free_to - written);
        std::memcpy(buffer.data() + written, waiting.constData(), std::size_t(room));
        written += room;
        waiting.remove(0, room);
    }

    // The bytes from `rest` on are written as they stand, after what waits.
    void finish(qsizetype rest) {
        const qsizetype rest_size = buffer.size() - rest;
        const qsizetype end = written + waiting.size() + rest_size;
        if (end > buffer.size())
            buffer.resize(end);
        char* data = buffer.data();
        if (written + waiting.size() != rest)
            std::memmove(data + written + waiting.size(), data + rest, std::size_t(rest_size));
        if (!waiting.isEmpty())
            std::memcpy(data + written, waiting.constData(), std::size_t(waiting.size()));
        buffer.truncate(end);
    }

private:
    PageBuffer& buffer;
    qsizetype written = 0;
    QByteArray waiting;
};

} // namespace

void write_checked_log(const CheckedLog& checked, PageBuffer& edited) {
    const QList<Rewrite> rewrites = rewrites_of(checked);
    auto rewrite = rewrites.begin();
    InPlace out(edited, checked.unwritten_from);
    // A line is written once the next has been found, so that its break is
    // read before anything is written over it.
    std::optional<QByteArray> held;
    QByteArrayView last;
    const auto put_last = [&](qsizetype free_to) {
        if (!last.isNull())
            out.put(held ? QByteArrayView(*held) : last, free_to);
    };
    for_each_line(edited.view(), checked.unwritten_from, checked.unwritten_to,
                  checked.unwritten_line,
                  [&](const RawLine& line) {
                      put_last(line.start);
                      last = row_text(raw_bytes(edited.view(), line));
                      held.reset();
                      while (rewrite != rewrites.end() && rewrite->line < line.number)
                          ++rewrite;
                      if (last.isEmpty())
                          last = QByteArrayView();
                      else if (rewrite != rewrites.end() && rewrite->line == line.number)
                          held = rewritten(last, *rewrite);
                  });
    put_last(checked.unwritten_to);
    out.finish(checked.unwritten_to);
}
