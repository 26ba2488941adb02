// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QDate>

// The value of --von or --bis: "2026-12-14" as the log writes dates, or
// "14.12.2026" as the report prints them (day and month may have one digit).
struct DateOption {
    // Why there is no date: not one of the forms, or a form naming a day,
    // month or year that does not exist ("31.11.2026", "2026-13-01").
    enum class Problem { None, Form, NoSuchDay, NoSuchMonth, NoSuchYear };
    QDate date;
    Problem problem = Problem::None;
    // As written, for the message of a day the month does not have.
    int year = 0;
    int month = 0;
};

DateOption read_date_option(QByteArrayView value);
