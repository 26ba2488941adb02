// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_grid.h"

#include "report/report_billing.h"
#include "report/report_range.h"

#include <algorithm>
#include <utility>
#include <vector>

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

// What a row is named by: each text's row, numbered from 0, and each
// row's name.
struct RowNames {
    std::vector<int> row_of_text;
    QList<QString> names;
};

RowNames row_names(const RangeEntries& report, GridRows rows) {
    RowNames names;
    if (rows == GridRows::PerText) {
        for (int text = 0; text < report.texts.size(); ++text) {
            names.row_of_text.push_back(text);
            names.names.append(report.texts.text(text));
        }
        return names;
    }
    QHash<QString, int> by_group;
    for (int text = 0; text < report.texts.size(); ++text) {
        const QString group = group_of(report.texts.text(text));
        const auto known = by_group.constFind(group);
        const int number = known != by_group.cend() ? *known : int(names.names.size());
        if (number == names.names.size()) {
            by_group.insert(group, number);
            names.names.append(group);
        }
        names.row_of_text.push_back(number);
    }
    return names;
}

// The rows of the week being summed, found by their names' numbers.
class WeekRows {
public:
    explicit WeekRows(const RowNames& names)
        : names(names), row_of_number(names.names.size(), -1) {}

    GridRow& row_of_text(int text) {
        const int number = names.row_of_text[std::size_t(text)];
        int& at = row_of_number[std::size_t(number)];
        if (at < 0) {
            at = int(rows.size());
            rows.append(GridRow{names.names[number], number});
            numbers_in_week.append(number);
        }
        return rows[at];
    }
    bool isEmpty() const { return rows.isEmpty(); }

    GridWeek finish(QDate monday) {
        GridWeek week{monday, std::exchange(rows, {}), {}};
        // Weeks are alike: room for as many rows spares growing a list each.
        rows.reserve(week.rows.size());
        for (const int number : std::exchange(numbers_in_week, {}))
            row_of_number[std::size_t(number)] = -1;
        std::sort(week.rows.begin(), week.rows.end(), [](const GridRow& a, const GridRow& b) {
            return a.sum != b.sum ? a.sum > b.sum : a.text < b.text;
        });
        for (const GridRow& row : week.rows)
            merge_row(week.sums, row);
        return week;
    }

private:
    const RowNames& names;
    QList<GridRow> rows;
    QList<int> numbers_in_week;
    // Index into `rows`, or -1 for a text not seen this week.
    std::vector<int> row_of_number;
};

} // namespace

QList<GridWeek> week_grid(const RangeEntries& report, GridRows rows) {
    QList<GridWeek> weeks;
    const RowNames names = row_names(report, rows);
    WeekRows week(names);
    QDate monday;
    for (const ReportEntry& entry : report.entries) {
        const QDate entry_monday = iso_week(entry.date).first;
        if (entry_monday != monday) {
            if (!week.isEmpty())
                weeks.append(week.finish(monday));
            monday = entry_monday;
        }
        GridRow& row = week.row_of_text(entry.text);
        add_to_row(row, int(monday.daysTo(entry.date)), entry.seconds);
        row.running = row.running || entry.running;
        row.negative = row.negative || entry.seconds < 0;
    }
    if (!week.isEmpty())
        weeks.append(week.finish(monday));
    return weeks;
}
