// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The log's grammar of dates, read through this one include.
#include "tasklog/date_reading.h"

#include <QByteArrayView>
#include <QDate>
#include <QTime>
#include <optional>

// A day as a person types it: "14.12.2026" (day and month may have one
// digit) or "2026-12-14"; why there is none where there is not.
DateReading read_typed_date(QByteArrayView text);

// A time of day as a person types it, alone or with its day.
struct TypedTime {
    std::optional<QDate> day;
    QTime time;
    friend bool operator==(const TypedTime&, const TypedTime&) = default;
};

struct TypedTimeReading {
    std::optional<TypedTime> at;
    // Where there is none though the form is right: the day that does not
    // exist ("31.02.2027 10:00").
    std::optional<DateReading> impossible_day;
};

// "HH:MM" or "HH:MM:SS", alone or after "JJJJ-MM-TT " or "TT.MM.JJJJ ";
// nothing for anything else.
TypedTimeReading read_typed_time(QByteArrayView text);
