// SPDX-License-Identifier: GPL-3.0-or-later
#include "bill_texts.h"

#include "logfile/reason_text.h"
#include "wording/wording.h"

namespace bill_texts {

namespace {

QString entry(const QString& day, const QString& start, const QString& text) {
    return QStringLiteral("%1 %2 „%3“").arg(day, start, text);
}

QString entries(qsizetype count) {
    return count == 1 ? QStringLiteral("1 Eintrag") : QStringLiteral("%1 Einträge").arg(count);
}

const QString NOTHING_BILLED = QStringLiteral(" Der Bericht zählt keinen Eintrag als abgerechnet.");

} // namespace

QString billed_note(const QStringList& bills) {
    return QStringLiteral("abgerechnet mit ") + bills.join(QStringLiteral(", "));
}

QString changed_note(const QString& bill) {
    return QStringLiteral("nach der Abrechnung %1 geändert").arg(bill);
}

QString changed_after_bill(const QString& bill, const QString& day, const QString& start,
                           const QString& text) {
    return QStringLiteral("Nach der Abrechnung %1 geändert: %2.")
        .arg(bill, entry(day, start, text));
}

QString deleted_after_bill(const QString& bill, const QString& day, const QString& start,
                           const QString& text) {
    return QStringLiteral("Nach der Abrechnung %1 gelöscht: %2.")
        .arg(bill, entry(day, start, text));
}

QString record_damaged(const QString& record, qsizetype line) {
    return QStringLiteral("Das Verzeichnis der Abrechnungen „%1“ ist beschädigt (Zeile %2).")
               .arg(record)
               .arg(line) +
           NOTHING_BILLED;
}

QString record_unreadable(const QString& record, const Fault& reason) {
    return QStringLiteral("Das Verzeichnis der Abrechnungen „%1“ kann nicht gelesen werden: %2")
               .arg(record, as_sentence(wording::fault(reason))) +
           NOTHING_BILLED;
}

QString billed_left_out(qsizetype count) {
    return count == 1 ? QStringLiteral("1 abgerechneter Eintrag ausgelassen.")
                      : QStringLiteral("%1 abgerechnete Einträge ausgelassen.").arg(count);
}

QString bad_bill_number(const QString& number, const QString& option) {
    return QStringLiteral("„%1“ bei %2 ist keine Rechnungsnummer: Sie darf weder leer sein noch "
                          "Steuerzeichen, „;“ oder „\"“ enthalten.")
        .arg(number, option);
}

QString bill_again_alone(const QString& option, const QString& bill_option) {
    return QStringLiteral("%1 gilt nur mit %2.").arg(option, bill_option);
}

QString number_used(const QString& number, QDate made) {
    return QStringLiteral("Die Rechnung %1 ist schon verzeichnet, vom %2; sie wird nicht noch "
                          "einmal verzeichnet.")
        .arg(number, made.toString(QStringLiteral("dd.MM.yyyy")));
}

QString nothing_to_bill(const QString& number) {
    return QStringLiteral("Der Bericht hat keine Einträge; die Rechnung %1 wird nicht verzeichnet.")
        .arg(number);
}

QString running_not_billed(const QString& number, const QString& day, const QString& start) {
    return QStringLiteral("Der Eintrag vom %1 %2 läuft noch; die Rechnung %3 wird nicht "
                          "verzeichnet. Bitte den Eintrag erst beenden.")
        .arg(day, start, number);
}

QString already_billed(const QString& number, qsizetype count, const QStringList& bills,
                       const QString& day, const QString& start, const QString& text) {
    const QString which = count == 1 ? QStringLiteral("Ein Eintrag des Berichts ist schon "
                                                      "abgerechnet mit %1: %2")
                                     : QStringLiteral("%3 Einträge des Berichts sind schon "
                                                      "abgerechnet mit %1, zuerst %2");
    return which.arg(bills.join(QStringLiteral(", ")), entry(day, start, text)).arg(count) +
           QStringLiteral("; die Rechnung %1 wird nicht verzeichnet. Mit --offen kommen nur die "
                          "offenen Einträge in die Rechnung, mit --erneut-abrechnen auch diese "
                          "noch einmal.")
               .arg(number);
}

QString record_refused(const QString& number, const QString& record, const Fault& reason) {
    return QStringLiteral("Die Rechnung %1 wird nicht verzeichnet: Das Verzeichnis der "
                          "Abrechnungen „%2“ kann nicht gelesen werden: %3")
        .arg(number, record, as_sentence(wording::fault(reason)));
}

QString bill_recorded(const QString& number, qsizetype count, const QString& record) {
    return QStringLiteral("Abgerechnet mit %1: %2, verzeichnet in „%3“.")
        .arg(number, entries(count), record);
}

QString damaged_record_kept(const QString& copy) {
    return QStringLiteral("Das beschädigte Verzeichnis der Abrechnungen liegt jetzt in „%1“.")
        .arg(copy);
}

QString bill_not_recorded(const QString& number, const QString& record, const Fault& reason) {
    return QStringLiteral("Die Rechnung %1 ist nicht verzeichnet: „%2“ kann nicht geschrieben "
                          "werden: %3")
        .arg(number, record, as_sentence(wording::fault(reason)));
}

QString timesheet_bill(const QString& number) {
    return QStringLiteral("Abgerechnet mit der Rechnung %1.").arg(number);
}

} // namespace bill_texts
