// SPDX-License-Identifier: GPL-3.0-or-later
#include "billed_doubts.h"

#include "tasklog/line_format.h"
#include "tasklog/task_entry.h"
#include "wording/visible_text.h"

#include <QHash>

namespace {

// How often each line stands in the log, by its checksum.
QHash<QByteArray, qsizetype> lines_of(QByteArrayView log) {
    const ParsedLog parsed = parse_log(log);
    QHash<QByteArray, qsizetype> lines;
    for (const LineSpan& span : parsed.rows)
        ++lines[billed_entry_of(log.sliced(span.offset, span.length)).checksum];
    return lines;
}

QString shown_day(QByteArrayView field) {
    const std::optional<QDate> day = parse_date(field);
    return day ? day->toString(QStringLiteral("dd.MM.yyyy")) : visible_bytes(field);
}

} // namespace

QList<Doubt> billed_doubts(const BillingRecord& record, QByteArrayView original,
                           QByteArrayView edited) {
    if (record.bills.isEmpty())
        return {};
    const QHash<QByteArray, qsizetype> before = lines_of(original);
    const QHash<QByteArray, qsizetype> after = lines_of(edited);
    QList<Doubt> doubts;
    for (const Bill& bill : record.bills) {
        Doubt doubt;
        doubt.kind = Doubt::Kind::BilledChanged;
        doubt.bill = visible_text(bill.number);
        for (const BilledEntry& entry : bill.entries) {
            if (before.value(entry.checksum) <= after.value(entry.checksum))
                continue;
            if (doubt.entries++ > 0)
                continue;
            doubt.date = shown_day(entry.date);
            doubt.start = visible_bytes(entry.start);
            doubt.text = visible_text(entry.text);
        }
        if (doubt.entries > 0)
            doubts.append(doubt);
    }
    return doubts;
}
