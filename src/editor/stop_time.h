// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "command/typed_dates.h"
#include "tasklog/line_format.h"
#include "tasklog/task_entry.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <optional>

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
StoppedLog stop_running_entry(QByteArrayView log, const ParsedLog& index, const TypedTime& at,
                              const QDateTime& now);
