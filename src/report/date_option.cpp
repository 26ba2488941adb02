// SPDX-License-Identifier: GPL-3.0-or-later
#include "date_option.h"

#include <QByteArray>
#include <QRegularExpression>

namespace {

struct Numbers {
    int year = 0;
    int month = 0;
    int day = 0;
};

// ASCII digits only: a regular expression's \d would take other scripts' too.
std::optional<Numbers> numbers_in(QByteArrayView value) {
    static const QRegularExpression iso(
        QRegularExpression::anchoredPattern(QStringLiteral("([0-9]{4})-([0-9]{2})-([0-9]{2})")));
    static const QRegularExpression german(QRegularExpression::anchoredPattern(
        QStringLiteral("([0-9]{1,2})\\.([0-9]{1,2})\\.([0-9]{4})")));
    const QString text = QString::fromLatin1(value);
    if (const QRegularExpressionMatch match = iso.match(text); match.hasMatch())
        return Numbers{match.captured(1).toInt(), match.captured(2).toInt(),
                       match.captured(3).toInt()};
    if (const QRegularExpressionMatch match = german.match(text); match.hasMatch())
        return Numbers{match.captured(3).toInt(), match.captured(2).toInt(),
                       match.captured(1).toInt()};
    return std::nullopt;
}

} // namespace

DateOption read_date_option(QByteArrayView value) {
    const std::optional<Numbers> numbers = numbers_in(value);
    if (!numbers)
        return {{}, DateOption::Problem::Form};
    const auto refused = [&](DateOption::Problem why) {
        return DateOption{{}, why, numbers->year, numbers->month};
    };
    if (numbers->year == 0)
        return refused(DateOption::Problem::NoSuchYear);
    if (numbers->month < 1 || numbers->month > 12)
        return refused(DateOption::Problem::NoSuchMonth);
    const QDate date(numbers->year, numbers->month, numbers->day);
    if (!date.isValid())
        return refused(DateOption::Problem::NoSuchDay);
    return {date, DateOption::Problem::None, numbers->year, numbers->month};
}
