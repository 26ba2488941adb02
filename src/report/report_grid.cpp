// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_grid.h"

#include "report/report_range.h"

#include <QHash>
#include <algorithm>

namespace {

void add_to_row(GridRow& row, int day, qint64 seconds) {
    row.seconds[day] = add_saturating(row.seconds[day], seconds);
    row.days |= quint8(1 << day);
    row.sum = add_saturating(row.sum, seconds);
}

void merge_row(GridRow& into, const GridRow& from) {
    for (int day = 0; day < DAYS_PER_WEEK; ++day)
        if (from.has_day(day))
            add_to_row(into, day, from.seconds[day]);
    into.running = into.running || from.running;
    into.negative = into.negative || from.negative;
}

// Rows were gathered by the text's bytes, so that a million entries need no
// decoding; only the few distinct texts of a week are decoded and trimmed.
GridWeek finish_week(QDate monday, const QHash<QByteArrayView, GridRow>& by_field) {
    QHash<QString, GridRow> by_text;
    for (auto field = by_field.cbegin(); field != by_field.cend(); ++field) {
        const QString text = QString::fromUtf8(field.key()).trimmed();
        GridRow& row = by_text[text];
        row.text = text;
        merge_row(row, *field);
    }
    GridWeek week{monday, QList<GridRow>(by_text.cbegin(), by_text.cend()), {}};
    std::sort(week.rows.begin(), week.rows.end(), [](const GridRow& a, const GridRow& b) {
        return a.sum != b.sum ? a.sum > b.sum : a.text < b.text;
    });
    for (const GridRow& row : week.rows)
        merge_row(week.sums, row);
    return week;
}

} // namespace

QList<GridWeek> week_grid(const Report& report) {
    QList<GridWeek> weeks;
    QHash<QByteArrayView, GridRow> by_field;
    QDate monday;
    for (const ReportEntry& entry : report.entries) {
        const QDate entry_monday = iso_week(entry.date).first;
        if (entry_monday != monday) {
            if (!by_field.isEmpty())
                weeks.append(finish_week(monday, by_field));
            by_field.clear();
            monday = entry_monday;
        }
        GridRow& row = by_field[report.text_field(entry)];
        add_to_row(row, int(monday.daysTo(entry.date)), entry.seconds);
        row.running = row.running || entry.running;
        row.negative = row.negative || entry.seconds < 0;
    }
    if (!by_field.isEmpty())
        weeks.append(finish_week(monday, by_field));
    return weeks;
}
