// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logfile/fault.h"

#include <QDate>
#include <QString>
#include <QStringList>

// Every text of pensumo-bericht about bills: the options, the notes on billed
// entries, and what recording a bill says.
namespace bill_texts {

inline const QString BILL_HEADING = QStringLiteral("Abrechnung:");
inline const QString NUMBER_VALUE = QStringLiteral("NUMMER");
inline const QString BILL_HELP =
    QStringLiteral("verzeichnet die Einträge des Berichts als\nabgerechnet mit der Rechnung "
                   "NUMMER, neben dem\nProtokoll; ein schon abgerechneter Eintrag wird\n"
                   "abgelehnt");
inline const QString OPEN_HELP =
    QStringLiteral("nur die Einträge, die noch nicht abgerechnet sind");
inline const QString BILL_AGAIN_HELP =
    QStringLiteral("mit --abrechnen auch Einträge, die schon auf\neiner Rechnung stehen");

// A billed entry's note, as "läuft" stands in the same field.
QString billed_note(const QStringList& bills);
QString changed_note(const QString& bill);

// Standard error: an entry of the report's range that is no longer as it was
// billed. `day`, `start` and `text` as the bill has them.
QString changed_after_bill(const QString& bill, const QString& day, const QString& start,
                           const QString& text);
QString deleted_after_bill(const QString& bill, const QString& day, const QString& start,
                           const QString& text);
QString record_damaged(const QString& record, qsizetype line);
QString record_unreadable(const QString& record, const Fault& reason);
QString billed_left_out(qsizetype entries);

// Why a bill is not recorded, before anything is written.
QString bad_bill_number(const QString& number, const QString& option);
QString bill_again_alone(const QString& option, const QString& bill_option);
QString number_used(const QString& number, QDate made);
QString nothing_to_bill(const QString& number);
QString running_not_billed(const QString& number, const QString& day, const QString& start);
QString already_billed(const QString& number, qsizetype entries, const QStringList& bills,
                       const QString& day, const QString& start, const QString& text);
QString record_refused(const QString& number, const QString& record, const Fault& reason);

// What recording the bill came to, after the report was written.
QString bill_recorded(const QString& number, qsizetype entries, const QString& record);
QString damaged_record_kept(const QString& copy);
QString bill_not_recorded(const QString& number, const QString& record, const Fault& reason);

// A timesheet's head line where all its entries are on one bill.
QString timesheet_bill(const QString& number);

} // namespace bill_texts
