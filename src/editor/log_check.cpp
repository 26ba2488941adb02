// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_check.h"

#include "tasklog/line_format.h"
#include "tasklog/lines.h"
#include "tasklog/task_entry.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <optional>
#include <variant>

namespace {

using Kind = LineProblem::Kind;

constexpr qint64 DAY_MSECS = qint64(24) * 60 * 60 * 1000;

// What an edit must change to change the log: the lines that are not blank,
// without the spaces at their ends, which the window drops as well.
QList<QByteArrayView> content_lines(QByteArrayView bytes) {
    QList<QByteArrayView> content;
    for (const Line& line : split_lines(bytes))
        if (!trimmed_line(line.bytes).isEmpty())
            content.append(trimmed_line(line.bytes));
    return content;
}

// A line that is not blank, as text, and as an entry when it has seven fields.
struct Row {
    qsizetype number = 0;
    QString text;
    std::optional<TaskEntry> entry;
    // A running entry with an end typed in, stopped there.
    bool ended = false;
};

Row row_of(const Line& line) {
    Row row{line.number, QString::fromUtf8(line.bytes).trimmed(), std::nullopt};
    const QStringList fields = row.text.split(QLatin1Char(FIELD_SEPARATOR));
    if (fields.size() == TaskEntry::FIELD_COUNT) {
        row.entry.emplace();
        for (int field = 0; field < TaskEntry::FIELD_COUNT; ++field)
            (*row.entry)[field] = fields[field];
    }
    return row;
}

// A running entry may have an end, which stops it, but no total without one.
std::optional<Kind> entry_fault(const TaskEntry& entry) {
    if (!is_written_date(entry.Datum))
        return Kind::Date;
    if (!is_written_time(entry.Start_Uhrzeit))
        return Kind::Start;
    if (check_task_text(entry.Text.trimmed()) == TextProblem::Empty)
        return Kind::EmptyText;
    const bool running = entry.Status == QLatin1String(STATUS_RUNNING);
    if (!running && entry.Status != QLatin1String(STATUS_STOPPED))
        return Kind::Status;
    if (running && entry.Ende_Uhrzeit.isEmpty())
        return entry.Zeit_gesamt.isEmpty() ? std::nullopt : std::optional(Kind::RunningWithTotal);
    if (!is_written_time(entry.Ende_Uhrzeit))
        return Kind::End;
    if (!entry.Zeit_gesamt.isEmpty() && !parse_total(entry.Zeit_gesamt.toUtf8()))
        return Kind::Total;
    return std::nullopt;
}

bool blank(const QString& field) {
    return field.trimmed().isEmpty();
}

// The fields around the text fit their places, and no part of the text
// between two "|" is blank.
bool bar_in_text(const QStringList& fields) {
    const qsizetype text_fields = fields.size() - TaskEntry::FIELD_COUNT + 1;
    const QStringList text = fields.mid(TEXT_FIELD, text_fields);
    TaskEntry entry;
    for (int field = DATE_FIELD; field < TEXT_FIELD; ++field)
        entry[field] = fields[field];
    entry.Text = text.join(QLatin1Char(FIELD_SEPARATOR));
    entry.Picture = fields[fields.size() - 2];
    entry.Status = fields.last();
    return std::none_of(text.begin(), text.end(), blank) && !blank(entry.Picture) &&
           !entry_fault(entry);
}

Kind count_fault(const QStringList& fields) {
    if (fields.size() < TaskEntry::FIELD_COUNT)
        return Kind::FieldCount;
    return bar_in_text(fields) ? Kind::BarInText : Kind::ExtraFields;
}

// A line break in a text leaves the fields before it on one line and those
// after it on the next, which share the text's field.
bool split_by_break(const QStringList& fields, const QList<Line>& lines, qsizetype next) {
    if (next >= lines.size() || fields.size() >= TaskEntry::FIELD_COUNT)
        return false;
    const qsizetype after = lines[next].bytes.count(FIELD_SEPARATOR) + 1;
    return fields.size() + after - 1 == TaskEntry::FIELD_COUNT;
}

LineProblem problem_at(qsizetype line, Kind kind, qsizetype fields = 0) {
    LineProblem problem;
    problem.line = line;
    problem.kind = kind;
    problem.fields = fields;
    return problem;
}

// A wrong date says which part of it does not exist, where its form is right.
LineProblem entry_problem(qsizetype line, Kind kind, const TaskEntry& entry) {
    LineProblem problem = problem_at(line, kind);
    if (kind != Kind::Date)
        return problem;
    problem.date = read_log_date(entry.Datum.toUtf8());
    if (problem.date.problem != DateReading::Problem::Form) {
        problem.kind = Kind::NoSuchDate;
        problem.given = entry.Datum;
    }
    return problem;
}

// A person who types an end into the running line means to stop it there.
Row stopped_if_ended(Row row) {
    TaskEntry& entry = *row.entry;
    if (entry.Status == QLatin1String(STATUS_RUNNING) && !entry.Ende_Uhrzeit.isEmpty()) {
        entry.Status = QLatin1String(STATUS_STOPPED);
        row.ended = true;
    }
    return row;
}

struct CheckedRows {
    // Those without a fault.
    QList<Row> rows;
    QList<LineProblem> problems;
};

CheckedRows check_rows(QByteArrayView edited) {
    CheckedRows checked;
    const QList<Line> lines = split_lines(edited);
    for (qsizetype at = 0; at < lines.size(); ++at) {
        const Line& line = lines[at];
        if (!line.bytes.isValidUtf8()) {
            checked.problems.append(problem_at(line.number, Kind::NotUtf8));
            continue;
        }
        const Row row = row_of(line);
        if (row.text.isEmpty())
            continue;
        if (row.entry) {
            if (const std::optional<Kind> fault = entry_fault(*row.entry))
                checked.problems.append(entry_problem(line.number, *fault, *row.entry));
            else
                checked.rows.append(stopped_if_ended(row));
            continue;
        }
        const QStringList fields = row.text.split(QLatin1Char(FIELD_SEPARATOR));
        if (split_by_break(fields, lines, at + 1)) {
            checked.problems.append(problem_at(line.number, Kind::BreakInText));
            ++at;
            continue;
        }
        checked.problems.append(problem_at(line.number, count_fault(fields), fields.size()));
    }
    return checked;
}

bool is_running(const Row& row) {
    return row.entry->Status == QLatin1String(STATUS_RUNNING);
}

// The window stops the last running entry; any other would run on unseen.
void check_running(const QList<Row>& rows, QList<LineProblem>& problems) {
    const auto last = std::find_if(rows.rbegin(), rows.rend(), is_running);
    if (last == rows.rend())
        return;
    for (auto row = std::next(last); row != rows.rend(); ++row)
        if (is_running(*row))
            problems.append({row->number, Kind::SecondRunning, 0, {}, {}, last->number, {}});
}

using Key = QString (*)(const Row&);

QString whole_line(const Row& row) {
    return row.text;
}

QString date_and_start(const Row& row) {
    return row.entry ? row.entry->Datum + u'|' + row.entry->Start_Uhrzeit : QString();
}

QString date_and_end(const Row& row) {
    return row.entry && !row.entry->Ende_Uhrzeit.isEmpty()
               ? row.entry->Datum + u'|' + row.entry->Ende_Uhrzeit
               : QString();
}

QString start_and_end(const Row& row) {
    return row.entry ? row.entry->Start_Uhrzeit + u'|' + row.entry->Ende_Uhrzeit : QString();
}

// Pairs each row of `after` not yet paired with the first unused row of
// `before` of the same key; -1 stands for none.
void pair_by(Key key, const QList<Row>& before, const QList<Row>& after,
             QList<qsizetype>& paired, QList<bool>& used) {
    QHash<QString, QList<qsizetype>> unused;
    for (qsizetype at = 0; at < before.size(); ++at) {
        const QString found = key(before[at]);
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

QList<Row> rows_of(QByteArrayView bytes) {
    QList<Row> rows;
    for (const Line& line : split_lines(bytes)) {
        Row row = row_of(line);
        if (!row.text.isEmpty())
            rows.append(std::move(row));
    }
    return rows;
}

// The entry as Stop would have ended it at its end time, as a naive reading
// like the window's: on its start day, or on the next when that time is
// earlier than its start.
QString derived_total(const TaskEntry& entry) {
    const QTime end = entry_time(entry.Ende_Uhrzeit);
    const int next_day = end < entry_time(entry.Start_Uhrzeit) ? 1 : 0;
    const QDateTime ended(entry_date(entry.Datum).addDays(next_day), end,
                          Qt::UTC);
    return stopped_entry(entry, ended)->Zeit_gesamt;
}

bool same_times(const TaskEntry& one, const TaskEntry& other) {
    return one.Start_Uhrzeit == other.Start_Uhrzeit && one.Ende_Uhrzeit == other.Ende_Uhrzeit &&
           one.Zeit_gesamt == other.Zeit_gesamt;
}

bool ends_before_start(const TaskEntry& entry) {
    return is_written_time(entry.Ende_Uhrzeit) &&
           entry_time(entry.Ende_Uhrzeit) < entry_time(entry.Start_Uhrzeit);
}

// The total a stopped entry keeps, and whether start and end gave it.
struct Total {
    QString text;
    bool derived = false;
};

// Its own where no time changed or where start and end give it, give or take
// whole days; the derived one where it is empty or as before.
std::variant<Total, LineProblem> total_of(const Row& row, const std::optional<TaskEntry>& before) {
    const TaskEntry& entry = *row.entry;
    if (before && same_times(entry, *before))
        return Total{entry.Zeit_gesamt};
    const QString derived = derived_total(entry);
    if (entry.Zeit_gesamt.isEmpty() || (before && entry.Zeit_gesamt == before->Zeit_gesamt))
        return Total{derived, true};
    const qint64 given = *parse_total(entry.Zeit_gesamt.toUtf8());
    if (given >= 0 && (given - *parse_total(derived.toUtf8())) % DAY_MSECS == 0)
        return Total{entry.Zeit_gesamt};
    LineProblem problem = problem_at(row.number, ends_before_start(entry) ? Kind::EndBeforeStart
                                                                          : Kind::TotalContradicts);
    problem.given = entry.Zeit_gesamt;
    problem.derived = derived;
    return problem;
}

// An end before the start that made a total over midnight asks first, unless
// the entry ran over midnight before the edit too.
std::optional<Doubt> doubt_of(const TaskEntry& entry, const Total& total,
                              const std::optional<TaskEntry>& before, qsizetype line) {
    if (!total.derived || !ends_before_start(entry) || (before && ends_before_start(*before)))
        return std::nullopt;
    Doubt doubt;
    doubt.line = line;
    doubt.start = entry.Start_Uhrzeit;
    doubt.end = entry.Ende_Uhrzeit;
    doubt.total = total.text;
    return doubt;
}

// The entry to write, with its total, the note on it and the doubt about it;
// a problem with its total instead.
void write_row(const Row& row, const std::optional<TaskEntry>& before, CheckedLog& checked) {
    TaskEntry entry = *row.entry;
    const auto total =
        is_running(row) ? std::variant<Total, LineProblem>(Total{}) : total_of(row, before);
    if (const LineProblem* problem = std::get_if<LineProblem>(&total)) {
        checked.problems.append(*problem);
        return;
    }
    const Total& kept = std::get<Total>(total);
    if (const std::optional<Doubt> doubt = doubt_of(entry, kept, before, row.number))
        checked.doubts.append(*doubt);
    if (row.ended)
        checked.ended.append({row.number, entry.Ende_Uhrzeit, kept.text});
    else if (kept.text != entry.Zeit_gesamt)
        checked.derived.append({row.number, kept.text});
    entry.Zeit_gesamt = kept.text;
    checked.bytes += format_line(entry) + LINE_BREAK;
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

// The entries to write, with their totals; problems with totals go to
// `checked`, and so do the notes, the doubts and the counts.
void write_rows(const QList<Row>& before, const QList<Row>& after, CheckedLog& checked) {
    const QList<qsizetype> paired = pair_rows(before, after);
    for (qsizetype at = 0; at < after.size(); ++at) {
        const Row* original = paired[at] >= 0 ? &before[paired[at]] : nullptr;
        write_row(after[at], original ? original->entry : std::nullopt, checked);
        if (!original)
            ++checked.added;
        else if (original->text != after[at].text)
            ++checked.changed;
    }
    checked.deleted = before.size() - (after.size() - checked.added);
    if (const std::optional<Doubt> doubt = deletion_doubt(before.size(), checked.deleted))
        checked.doubts.prepend(*doubt);
}

} // namespace

CheckedLog check_edited_log(QByteArrayView original, QByteArrayView edited) {
    CheckedLog checked;
    if (content_lines(original) == content_lines(edited)) {
        checked.unchanged = true;
        return checked;
    }
    CheckedRows rows = check_rows(edited);
    checked.problems = std::move(rows.problems);
    check_running(rows.rows, checked.problems);
    write_rows(rows_of(original), rows.rows, checked);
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
