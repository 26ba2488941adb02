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

namespace {

// The value of two ASCII digits at `at`, or -1.
int two_digits(QByteArrayView field, qsizetype at) {
    const auto digit = [&](qsizetype place) {
        return field[place] >= '0' && field[place] <= '9' ? field[place] - '0' : -1;
    };
    const int tens = digit(at);
    const int ones = digit(at + 1);
    return tens < 0 || ones < 0 ? -1 : tens * 10 + ones;
}

} // namespace

bool is_written_date(QByteArrayView field) {
    if (field.size() != 10 || field[4] != '-' || field[7] != '-')
        return false;
    const int century = two_digits(field, 0);
    const int year = two_digits(field, 2);
    const int month = two_digits(field, 5);
    const int day = two_digits(field, 8);
    return century >= 0 && year >= 0 && month >= 0 && day >= 0 &&
           QDate::isValid(century * 100 + year, month, day);
}

std::optional<int> written_time_seconds(QByteArrayView field) {
    if (field.size() != 8 || field[2] != ':' || field[5] != ':')
        return std::nullopt;
    const int hours = two_digits(field, 0);
    const int minutes = two_digits(field, 3);
    const int seconds = two_digits(field, 6);
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59)
        return std::nullopt;
    return (hours * 60 + minutes) * 60 + seconds;
}
