// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

// The log's date and time forms, as the window writes them into an entry.
inline constexpr auto DATE_FORMAT = "yyyy-MM-dd";
inline constexpr auto TIME_FORMAT = "HH:mm:ss";

// An entry's date and times as the window reads them back; not valid where
// there is none.
QDate entry_date(const QString& field);
QTime entry_time(const QString& field);
// Exactly as the window writes them, "2026-12-14" and "08:02:11", and read
// as QDate::fromString and QTime::fromString read those forms, by hand: an
// edited log of a million lines checks each.
bool is_written_date(QByteArrayView field);
// The seconds since midnight; nothing for any other field.
std::optional<int> written_time_seconds(QByteArrayView field);

// A date as the log writes it, "2026-12-14", or as the report prints it,
// "14.12.2026" (day and month may have one digit).
struct DateReading {
    // Why there is no date: not one of the forms, or a form naming a day,
    // month or year that does not exist ("31.11.2026", "2026-13-01").
    enum class Problem { None, Form, NoSuchDay, NoSuchMonth, NoSuchYear };
    QDate date;
    Problem problem = Problem::None;
    // As written, for the message of a day the month does not have.
    int year = 0;
    int month = 0;
    friend bool operator==(const DateReading&, const DateReading&) = default;
};

// Either form, as --von, --bis and --beenden-um take them.
DateReading read_date(QByteArrayView value);
// The log's form alone.
DateReading read_log_date(QByteArrayView value);
