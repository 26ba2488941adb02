// SPDX-License-Identifier: GPL-3.0-or-later
#include "typed_dates.h"

#include <QRegularExpression>

DateReading read_typed_date(QByteArrayView text) {
    return read_date(text);
}

// ASCII digits only: a regular expression's \d would take other scripts' too.
TypedTimeReading read_typed_time(QByteArrayView text) {
    static const QRegularExpression form(
        QStringLiteral("^(?:([0-9]{4}-[0-9]{2}-[0-9]{2}|[0-9]{1,2}\\.[0-9]{1,2}\\.[0-9]{4}) )?"
                       "([0-9]{1,2}):([0-9]{2})(?::([0-9]{2}))?$"));
    const QRegularExpressionMatch match = form.match(QString::fromUtf8(text));
    if (!text.isValidUtf8() || !match.hasMatch())
        return {};
    const auto number = [&](int group) { return match.captured(group).toInt(); };
    TypedTime typed{std::nullopt, QTime(number(2), number(3), number(4))};
    if (match.hasCaptured(1)) {
        const DateReading day = read_typed_date(match.captured(1).toLatin1());
        if (!day.date.isValid())
            return {std::nullopt, day};
        typed.day = day.date;
    }
    if (!typed.time.isValid())
        return {};
    return {typed, std::nullopt};
}
