// SPDX-License-Identifier: GPL-3.0-or-later
#include "task_entry.h"

#include <charconv>

namespace {

// The value of `count` decimal digits at `at`, or -1 when one is not a digit.
qint64 digits_value(QByteArrayView text, qsizetype at, qsizetype count) {
    qint64 value = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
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
    const QDate date = entry_date(entry.Datum);
    const QTime time = entry_time(entry.Start_Uhrzeit);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return as_naive(date, time).msecsTo(as_naive(now.date(), now.time()));
}

qint64 floor_seconds(qint64 msecs) {
    const qint64 seconds = msecs / 1000;
    return (msecs % 1000 != 0 && msecs < 0) ? seconds - 1 : seconds;
}

QString format_total(qint64 msecs) {
    return format_total_seconds(floor_seconds(msecs));
}

QString format_total_seconds(qint64 seconds) {
    return QString::fromLatin1(total_text(seconds).view());
}

TotalText total_text(qint64 seconds) {
    // Unsigned, so that even the most negative value has a magnitude.
    const quint64 magnitude = seconds < 0 ? 0 - quint64(seconds) : quint64(seconds);
    TotalText text;
    char* end = text.chars.data();
    if (seconds < 0)
        *end++ = '-';
    end = std::to_chars(end, text.chars.data() + text.chars.size(), magnitude / 3600).ptr;
    for (const quint64 part : {magnitude % 3600 / 60, magnitude % 60}) {
        *end++ = ':';
        *end++ = char('0' + part / 10);
        *end++ = char('0' + part % 10);
    }
    text.size = end - text.chars.data();
    return text;
}

std::optional<qint64> parse_total(QByteArrayView field) {
    const bool negative = field.startsWith('-');
    const QByteArrayView magnitude = negative ? field.sliced(1) : field;
    // "MM:SS" after the hours and their colon.
    const qsizetype hour_digits = magnitude.size() - 6;
    constexpr qsizetype MAX_HOUR_DIGITS = 9;
    if (hour_digits < 1 || hour_digits > MAX_HOUR_DIGITS || magnitude[hour_digits] != ':' ||
        magnitude[hour_digits + 3] != ':')
        return std::nullopt;
    const qint64 hours = digits_value(magnitude, 0, hour_digits);
    const qint64 minutes = digits_value(magnitude, hour_digits + 1, 2);
    const qint64 seconds = digits_value(magnitude, hour_digits + 4, 2);
    if (hours < 0 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59)
        return std::nullopt;
    const qint64 msecs = ((hours * 60 + minutes) * 60 + seconds) * 1000;
    return negative ? -msecs : msecs;
}

std::optional<QDate> parse_date(QByteArrayView field) {
    // A byte-order mark before the first row stays in the log; its date reads
    // as in the window, where QString::fromUtf8 skips the mark.
    if (field.startsWith("\xef\xbb\xbf"))
        field = field.sliced(3);
    if (field.size() != 10 || field[4] != '-' || field[7] != '-')
        return std::nullopt;
    const qint64 year = digits_value(field, 0, 4);
    const qint64 month = digits_value(field, 5, 2);
    const qint64 day = digits_value(field, 8, 2);
    if (year < 0 || month < 0 || day < 0)
        return std::nullopt;
    const QDate date{int(year), int(month), int(day)};
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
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
