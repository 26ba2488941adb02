// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_check.h"

#include "editor/edited_lines.h"
#include "editor/edited_rows.h"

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

using namespace edited_lines;

constexpr qint64 DAY_SECONDS = qint64(24) * 60 * 60;

// ---- Rows ----

// A person who types an end into the running line means to stop it there.
bool ended_by_hand(const Fields& entry) {
    return is_running(entry) && !entry[END_FIELD].isEmpty();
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
        if (row.ended) {
            mark_unwritten(line);
            checked.aligned_ended.append({line.number, QString::fromLatin1(entry[END_FIELD]),
                                          QString::fromLatin1(entry[TOTAL_FIELD])});
        }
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
