#include "task_entry.h"

namespace {

qint64 floor_div(qint64 value, qint64 divisor) {
    const qint64 quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

// Naive wall-clock arithmetic: both readings are placed on one fixed offset.
QDateTime as_naive(const QDate& date, const QTime& time) {
    return QDateTime(date, time, Qt::UTC);
}

} // namespace

QString& TaskEntry::operator[](int field) {
    return const_cast<QString&>(std::as_const(*this)[field]);
}

const QString& TaskEntry::operator[](int field) const {
    const std::array<const QString*, FIELD_COUNT> fields{
        &Datum, &Start_Uhrzeit, &Ende_Uhrzeit, &Zeit_gesamt, &Text, &Picture, &Status};
    return *fields.at(field);
}

TaskEntry make_running_entry(const QString& text, const QDateTime& now) {
    return TaskEntry{now.date().toString(DATE_FORMAT),
                     now.time().toString(TIME_FORMAT),
                     QString(),
                     QString(),
                     text,
                     NO_IMAGE,
                     STATUS_RUNNING};
}

TextProblem check_task_text(const QString& trimmed_text) {
    if (trimmed_text.isEmpty())
        return TextProblem::Empty;
    const bool unstorable =
        trimmed_text.contains(u'|') || trimmed_text.contains(u'\n') || trimmed_text.contains(u'\r');
    return unstorable ? TextProblem::Unstorable : TextProblem::None;
}

std::optional<qint64> elapsed_msecs(const TaskEntry& entry, const QDateTime& now) {
    const QDate date = QDate::fromString(entry.Datum, DATE_FORMAT);
    const QTime time = QTime::fromString(entry.Start_Uhrzeit, TIME_FORMAT);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return as_naive(date, time).msecsTo(as_naive(now.date(), now.time()));
}

QString format_total(qint64 msecs) {
    const qint64 seconds = floor_div(msecs, 1000);
    const qint64 magnitude = seconds < 0 ? -seconds : seconds;
    return QStringLiteral("%1%2:%3:%4")
        .arg(seconds < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 3600)
        .arg(magnitude % 3600 / 60, 2, 10, QLatin1Char('0'))
        .arg(magnitude % 60, 2, 10, QLatin1Char('0'));
}

std::optional<TaskEntry> stopped_entry(const TaskEntry& running, const QDateTime& now) {
    const std::optional<qint64> elapsed = elapsed_msecs(running, now);
    if (!elapsed)
        return std::nullopt;
    TaskEntry stopped = running;
    stopped.Ende_Uhrzeit = now.time().toString(TIME_FORMAT);
    stopped.Zeit_gesamt = format_total(*elapsed);
    stopped.Status = STATUS_STOPPED;
    return stopped;
}
