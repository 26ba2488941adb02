// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tasklog/date_reading.h"
#include "tasklog/line_format.h"
#include "tasklog/task_entry.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <optional>

// When --beenden-um ends the running entry: a time of day alone, or with its
// day.
struct StopTime {
    std::optional<QDate> day;
    QTime time;
    friend bool operator==(const StopTime&, const StopTime&) = default;
};

struct ParsedStopTime {
    std::optional<StopTime> at;
    // Where there is none though the form is right: the day that does not
    // exist.
    std::optional<DateReading> impossible_day;
};

// "HH:MM" or "HH:MM:SS", alone or after "JJJJ-MM-TT " or "TT.MM.JJJJ ";
// nothing for anything else.
ParsedStopTime parse_stop_time(QByteArrayView text);

struct StoppedLog {
    enum class Outcome { Stopped, NothingRunning, UnreadableStart, BeforeStart, InFuture };
    Outcome outcome = Outcome::NothingRunning;
    // The running entry; stopped, when it was.
    TaskEntry entry;
    // The moment `at` named, as a naive wall-clock reading.
    QDateTime end;
    // The log with the entry stopped and every other byte as it was.
    QByteArray bytes;
};

// Stops the log's running entry, the last as in the window, as Stop would
// have at the moment `at` names: a time alone on the entry's start day, or on
// the next when it is earlier than the start. A moment before the start or
// after `now` is refused.
// `index` is the log's as the window reads it.
StoppedLog stop_running_entry(QByteArrayView log, const ParsedLog& index, const StopTime& at,
                              const QDateTime& now);
