// SPDX-License-Identifier: GPL-3.0-or-later
#include "stop_time.h"

#include "tasklog/line_format.h"

namespace {

// Naive readings, as the window's totals compare them: a change to or from
// summer time moves neither side.
QDateTime naive(const QDate& day, const QTime& time) {
    return QDateTime(day, time, Qt::UTC);
}

QDateTime moment_of(const TypedTime& at, const QDateTime& start) {
    if (at.day)
        return naive(*at.day, at.time);
    return naive(start.date().addDays(at.time < start.time() ? 1 : 0), at.time);
}

} // namespace

StoppedLog stop_running_entry(QByteArrayView log, const ParsedLog& index, const TypedTime& at,
                              const QDateTime& now) {
    if (index.running_row < 0)
        return {};
    const LineSpan span = index.rows.at(index.running_row);
    const TaskEntry running = parse_line(log.sliced(span.offset, span.length));
    const QDate day = entry_date(running.Datum);
    const QTime time = entry_time(running.Start_Uhrzeit);
    if (!day.isValid() || !time.isValid())
        return {StoppedLog::Outcome::UnreadableStart, running, {}, {}};
    const QDateTime start = naive(day, time);
    const QDateTime end = moment_of(at, start);
    if (end < start)
        return {StoppedLog::Outcome::BeforeStart, running, end, {}};
    if (end > naive(now.date(), now.time()))
        return {StoppedLog::Outcome::InFuture, running, end, {}};
    const TaskEntry stopped = *stopped_entry(running, end);
    const QByteArray bytes =
        log.first(span.offset).toByteArray() + format_line(stopped) +
        log.sliced(span.offset + span.length).toByteArray();
    return {StoppedLog::Outcome::Stopped, stopped, end, bytes};
}
