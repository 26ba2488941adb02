// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "report/apportion.h"
#include "tasklog/holidays.h"
#include "tasklog/task_entry.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// The working-time record: each day's begin, end, breaks and working time,
// its target from the contract and its balance, and a range's balance.

// One entry as the record sees it. Its times are the wall-clock readings the
// log writes, held in UTC so that they are compared as readings: a
// daylight-saving change neither adds nor takes an hour, as everywhere in
// Pensumo.
struct WorkEntry {
    QDateTime start;
    QDateTime end;
    QString text;
};

// An entry of the log: its end is its start plus its stored total, so a run
// over midnight ends on the next day; the running entry ends at `now`.
// Nothing for an entry whose date, start or total cannot be read.
std::optional<WorkEntry> work_entry(const TaskEntry& entry, const QDateTime& now);

// The target of each weekday in seconds, Monday first.
struct WorkContract {
    std::array<qint64, 7> target_seconds{};

    // `seconds` from Monday to Friday, nothing at the weekend.
    static WorkContract weekdays(qint64 seconds);
    qint64 target_on(QDate day) const { return target_seconds[std::size_t(day.dayOfWeek() - 1)]; }
};

enum class Absence { Leave, Sickness };

struct WorkRules {
    WorkContract contract = WorkContract::weekdays(8 * SECONDS_PER_HOUR);
    // Entries whose texts match one of these, as --ohne matches
    // (matches_pattern), are breaks.
    QStringList break_patterns;
    // An entry that matches one of these makes its day a day of leave or
    // sickness (sickness first, since a sick day is no day of leave); such
    // an entry's own time is neither work nor break.
    QStringList leave_patterns;
    QStringList sickness_patterns;
    // Whose public holidays have no target; none without a state.
    std::optional<State> state;
};

struct WorkDay {
    QDate date;
    // The first entry's start and the last one's end, entries of absence
    // aside; none on a day without other entries.
    std::optional<QDateTime> begin;
    std::optional<QDateTime> end;
    // Begin to end without the breaks: the time of the entries that are no
    // breaks, each moment once where entries overlap.
    qint64 work_seconds = 0;
    // Begin to end less the working time: the gaps between entries and the
    // break entries.
    qint64 break_seconds = 0;
    // The breaks between work of at least 15 minutes each, the only ones
    // that count towards the least break.
    qint64 counted_break_seconds = 0;
    // The most working time between two counted breaks.
    qint64 longest_stretch_seconds = 0;
    // The end of the last working day before, and the rest from it to begin.
    std::optional<QDateTime> previous_end;
    std::optional<qint64> rest_seconds;
    std::optional<Holiday> holiday;
    std::optional<Absence> absence;
    // The contract's target, none on a public holiday; an absence counts as
    // its target; the balance is work and absence less the target.
    qint64 target_seconds = 0;
    qint64 absence_seconds = 0;
    qint64 balance_seconds = 0;

    bool worked() const { return work_seconds > 0; }
};

// The day `date` from its entries, those that start on it, in any order.
WorkDay work_day(QDate date, const QList<WorkEntry>& entries, const WorkRules& rules,
                 std::optional<QDateTime> previous_end);

struct WorkRecord {
    QList<WorkDay> days;
    qint64 work_seconds = 0;
    qint64 target_seconds = 0;
    qint64 absence_seconds = 0;
    // The balance carried into the range, and that balance with each day's.
    qint64 carried_balance_seconds = 0;
    qint64 balance_seconds = 0;
    // Days of leave and of sickness that had a target.
    int leave_days = 0;
    int sick_days = 0;

    // The balance of the range's own days, without what was carried in.
    qint64 period_balance_seconds() const { return balance_seconds - carried_balance_seconds; }
};

// Every day from `first` to `last`. Entries before `first` give only the
// rest of the first day.
WorkRecord work_record(QDate first, QDate last, const QList<WorkEntry>& entries,
                       const WorkRules& rules, qint64 carried_balance_seconds);
