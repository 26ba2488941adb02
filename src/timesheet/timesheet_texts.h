// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "report/report_texts.h"

#include <QDate>
#include <QString>

// Every text a timesheet shows, and the report's lines about it. The
// report's own words (the range, the notes on rounding, selection and
// rates, euros) come from report_texts.
namespace timesheet_texts {

inline const QString TITLE = QStringLiteral("Stundennachweis");
inline const QString DATE_HEADING = QStringLiteral("Datum");
inline const QString TASK_HEADING = QStringLiteral("Tätigkeit");
using report_texts::AMOUNT_HEADING;
using report_texts::HOURS_HEADING;
using report_texts::TIME_HEADING;
using wording::NO_ENTRIES;
inline const QString DOCUMENT_TOTAL = QStringLiteral("Gesamt");
// The document's own name in the PDF's metadata.
inline const QString CREATOR = QStringLiteral("Pensumo");

QString customer(const QString& group);
QString made_on(QDate day);
// "103,25 Stunden": hundredths of an hour as a client reads them.
QString hours(qint64 hundredths);
QString group_total(const QString& group);
QString page_of(int page, int pages);

// The file of one group's timesheet: "Stundennachweis Kunde Müller
// 2026-12.pdf", "… KW51-2026.pdf", "… 2026-12-01 bis 2026-12-15.pdf"; a
// range open at one end "ab …" or "bis …", the whole log no period.
QString file_name(const QString& group, const ReportRange& range);

// The report's lines on standard error.
QString timesheet_written(const QString& path);
using wording::no_timesheets;
QString font_missing(const QString& path);

} // namespace timesheet_texts
