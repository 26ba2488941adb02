// SPDX-License-Identifier: GPL-3.0-or-later
#include "date_reading.h"

#include <QByteArray>
#include <QRegularExpression>

namespace {

struct Numbers {
    int year = 0;
    int month = 0;
    int day = 0;
};

// ASCII digits only: a regular expression's \d would take other scripts' too.
std::optional<Numbers> iso_numbers(const QString& text) {
    static const QRegularExpression iso(
        QRegularExpression::anchoredPattern(QStringLiteral("([0-9]{4})-([0-9]{2})-([0-9]{2})")));
    const QRegularExpressionMatch match = iso.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return Numbers{match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt()};
}

std::optional<Numbers> german_numbers(const QString& text) {
    static const QRegularExpression german(QRegularExpression::anchoredPattern(
        QStringLiteral("([0-9]{1,2})\\.([0-9]{1,2})\\.([0-9]{4})")));
    const QRegularExpressionMatch match = german.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return Numbers{match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt()};
}

DateReading date_of(const std::optional<Numbers>& numbers) {
    if (!numbers)
        return {{}, DateReading::Problem::Form};
    const auto refused = [&](DateReading::Problem why) {
        return DateReading{{}, why, numbers->year, numbers->month};
    };
    if (numbers->year == 0)
        return refused(DateReading::Problem::NoSuchYear);
    if (numbers->month < 1 || numbers->month > 12)
        return refused(DateReading::Problem::NoSuchMonth);
    const QDate date(numbers->year, numbers->month, numbers->day);
    if (!date.isValid())
        return refused(DateReading::Problem::NoSuchDay);
    return {date, DateReading::Problem::None, numbers->year, numbers->month};
}

} // namespace

DateReading read_date(QByteArrayView value) {
    const QString text = QString::fromLatin1(value);
    const std::optional<Numbers> iso = iso_numbers(text);
    return date_of(iso ? iso : german_numbers(text));
}

DateReading read_log_date(QByteArrayView value) {
    return date_of(iso_numbers(QString::fromLatin1(value)));
}

QDate entry_date(const QString& field) {
    return QDate::fromString(field, QLatin1String(DATE_FORMAT));
}

QTime entry_time(const QString& field) {
    return QTime::fromString(field, QLatin1String(TIME_FORMAT));
}

bool is_written_date(const QString& field) {
    return field.size() == 10 && entry_date(field).isValid();
}

bool is_written_time(const QString& field) {
    return field.size() == 8 && entry_time(field).isValid();
}
