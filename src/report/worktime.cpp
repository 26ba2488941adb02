// SPDX-License-Identifier: GPL-3.0-or-later
#include "worktime.h"

#include "report/report_billing.h"
#include "report/worktime_rules.h"

#include <QMap>
#include <algorithm>

namespace {

// A span of time in seconds of the naive readings, `from` to `to`.
struct Span {
    qint64 from;
    qint64 to;
};

qint64 seconds_of(const QDateTime& reading) {
    return reading.toSecsSinceEpoch();
}

bool matches_any(const QStringList& patterns, const QString& text) {
    return std::any_of(patterns.begin(), patterns.end(),
                       [&](const QString& pattern) { return matches_pattern(pattern, text); });
}

// Sorted, with spans that overlap or touch made one.
QList<Span> merged(QList<Span> spans) {
    std::sort(spans.begin(), spans.end(), [](Span a, Span b) { return a.from < b.from; });
    QList<Span> result;
    for (Span span : spans) {
        if (!result.isEmpty() && span.from <= result.last().to)
            result.last().to = std::max(result.last().to, span.to);
        else
            result.append(span);
    }
    return result;
}

// The parts of `spans` that none of `cuts` covers; both merged.
QList<Span> without(const QList<Span>& spans, const QList<Span>& cuts) {
    QList<Span> result;
    for (Span span : spans) {
        for (Span cut : cuts) {
            if (cut.to <= span.from || cut.from >= span.to)
                continue;
            if (cut.from > span.from)
                result.append({span.from, cut.from});
            span.from = std::max(span.from, cut.to);
        }
        if (span.to > span.from)
            result.append(span);
    }
    return result;
}

std::optional<Absence> absence_of(const QString& text, const WorkRules& rules) {
    if (matches_any(rules.sickness_patterns, text))
        return Absence::Sickness;
    if (matches_any(rules.leave_patterns, text))
        return Absence::Leave;
    return std::nullopt;
}

// Working time, breaks between work that count, and the longest stretch,
// from the spans of work.
void measure_work(WorkDay& day, const QList<Span>& work) {
    qint64 stretch = 0;
    for (qsizetype at = 0; at < work.size(); ++at) {
        const qint64 gap = at == 0 ? 0 : work[at].from - work[at - 1].to;
        if (gap >= SHORTEST_COUNTED_BREAK_SECONDS) {
            day.counted_break_seconds += gap;
            stretch = 0;
        }
        stretch += work[at].to - work[at].from;
        day.work_seconds += work[at].to - work[at].from;
        day.longest_stretch_seconds = std::max(day.longest_stretch_seconds, stretch);
    }
}

// The day's spans of work and breaks, its begin, end and absence.
void lay_out_entries(WorkDay& day, const QList<WorkEntry>& entries, const WorkRules& rules) {
    QList<Span> work;
    QList<Span> breaks;
    for (const WorkEntry& entry : entries) {
        if (const auto absence = absence_of(entry.text, rules)) {
            if (!day.absence || *absence == Absence::Sickness)
                day.absence = absence;
            continue;
        }
        const Span span{seconds_of(entry.start), seconds_of(entry.end)};
        (matches_any(rules.break_patterns, entry.text) ? breaks : work).append(span);
        if (!day.begin || entry.start < *day.begin)
            day.begin = entry.start;
        if (!day.end || entry.end > *day.end)
            day.end = entry.end;
    }
    measure_work(day, without(merged(work), merged(breaks)));
    if (day.begin)
        day.break_seconds = day.begin->secsTo(*day.end) - day.work_seconds;
}

void count_target(WorkDay& day, const WorkRules& rules) {
    if (rules.state)
        day.holiday = public_holiday_on(day.date, *rules.state);
    day.target_seconds = day.holiday ? 0 : rules.contract.target_on(day.date);
    if (day.absence)
        day.absence_seconds = day.target_seconds;
    day.balance_seconds = day.work_seconds + day.absence_seconds - day.target_seconds;
}

using EntriesByDay = QMap<QDate, QList<WorkEntry>>;

// The end of the last day before `first` that had work.
std::optional<QDateTime> last_end_before(QDate first, const EntriesByDay& by_day,
                                         const WorkRules& rules) {
    for (auto day = by_day.lowerBound(first); day != by_day.cbegin();) {
        --day;
        const WorkDay before = work_day(day.key(), day.value(), rules, std::nullopt);
        if (before.worked())
            return before.end;
    }
    return std::nullopt;
}

void add_to_record(WorkRecord& record, const WorkDay& day) {
    record.days.append(day);
    record.work_seconds += day.work_seconds;
    record.target_seconds += day.target_seconds;
    record.absence_seconds += day.absence_seconds;
    record.balance_seconds += day.balance_seconds;
    if (day.absence && day.target_seconds > 0)
        ++(*day.absence == Absence::Leave ? record.leave_days : record.sick_days);
}

} // namespace

std::optional<WorkEntry> work_entry(const TaskEntry& entry, const QDateTime& now) {
    const auto date = parse_date(entry.Datum.toUtf8());
    const QTime start_time = QTime::fromString(entry.Start_Uhrzeit, QLatin1String(TIME_FORMAT));
    if (!date || !start_time.isValid())
        return std::nullopt;
    const QDateTime start(*date, start_time, Qt::UTC);
    QDateTime end;
    if (entry.Status == QLatin1String(STATUS_RUNNING)) {
        end = QDateTime(now.date(), now.time(), Qt::UTC);
    } else if (const auto total = parse_total(entry.Zeit_gesamt.toUtf8())) {
        end = start.addMSecs(*total);
    } else {
        return std::nullopt;
    }
    return WorkEntry{start, std::max(start, end), entry.Text.trimmed()};
}

WorkContract WorkContract::weekdays(qint64 seconds) {
    return {{seconds, seconds, seconds, seconds, seconds, 0, 0}};
}

WorkDay work_day(QDate date, const QList<WorkEntry>& entries, const WorkRules& rules,
                 std::optional<QDateTime> previous_end) {
    WorkDay day;
    day.date = date;
    lay_out_entries(day, entries, rules);
    if (day.worked() && previous_end) {
        day.previous_end = previous_end;
        day.rest_seconds = previous_end->secsTo(*day.begin);
    }
    count_target(day, rules);
    return day;
}

WorkRecord work_record(QDate first, QDate last, const QList<WorkEntry>& entries,
                       const WorkRules& rules, qint64 carried_balance_seconds) {
    EntriesByDay by_day;
    for (const WorkEntry& entry : entries)
        by_day[entry.start.date()].append(entry);
    WorkRecord record;
    record.carried_balance_seconds = carried_balance_seconds;
    record.balance_seconds = carried_balance_seconds;
    std::optional<QDateTime> previous_end = last_end_before(first, by_day, rules);
    for (QDate date = first; date <= last; date = date.addDays(1)) {
        const WorkDay day = work_day(date, by_day.value(date), rules, previous_end);
        if (day.worked())
            previous_end = day.end;
        add_to_record(record, day);
    }
    return record;
}
