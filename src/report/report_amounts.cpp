// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_amounts.h"

#include <QSet>
#include <vector>

namespace {

constexpr qint64 HUNDREDTHS_PER_HOUR = 100;

} // namespace

std::optional<qint64> amount_of(qint64 hundredths, std::optional<qint64> rate) {
    if (!rate)
        return std::nullopt;
    return rounded_quotient(Wide(hundredths) * *rate, HUNDREDTHS_PER_HOUR);
}

std::optional<qint64> rate_of_text(const RangeEntries& report, const QString& text) {
    if (!report.rates.any())
        return std::nullopt;
    return report.rates.for_group(group_of(text));
}

QStringList rates_without_entries(const RangeEntries& report) {
    // A text the filter left out keeps its number but has no entries.
    std::vector<bool> counted(std::size_t(report.texts.size()));
    for (const ReportEntry& entry : report.entries)
        counted[std::size_t(entry.text)] = true;
    QSet<QString> groups;
    for (int number = 0; number < report.texts.size(); ++number)
        if (counted[std::size_t(number)])
            groups.insert(rate_key(group_of(report.texts.text(number))));
    QStringList unmatched;
    for (const GroupRate& rate : report.rates.by_group)
        if (!groups.contains(rate_key(rate.group)))
            unmatched << rate.group;
    return unmatched;
}

Billed total_hours(const RangeEntries& report) {
    // A report with rates bills 0,00 € where no line has one.
    return {rounded_quotient(total_seconds(report), SECONDS_PER_HUNDREDTH),
            report.rates.any() ? std::optional<qint64>(0) : std::nullopt};
}

QList<Billed> billed_lines(const QList<qint64>& seconds, const QList<std::optional<qint64>>& rates,
                           qint64 above) {
    QList<Billed> lines;
    const QList<qint64> hundredths = apportion_hundredths(seconds, above);
    for (qsizetype line = 0; line < hundredths.size(); ++line)
        lines.append({hundredths[line], amount_of(hundredths[line], rates[line])});
    return lines;
}

Billed with_cents_of(Billed above, const QList<Billed>& lines) {
    for (const Billed& line : lines)
        if (line.cents)
            above.cents = above.cents.value_or(0) + *line.cents;
    return above;
}

LinesBilled billed_texts(const RangeEntries& report, const QList<TextSum>& sums) {
    QList<qint64> seconds;
    QList<std::optional<qint64>> rates;
    for (const TextSum& sum : sums) {
        seconds.append(sum.seconds);
        rates.append(rate_of_text(report, sum.text));
    }
    const Billed total = total_hours(report);
    const QList<Billed> lines = billed_lines(seconds, rates, total.hundredths);
    return {with_cents_of(total, lines), lines};
}

WeeksBilled billed_weeks(const RangeEntries& report, const QList<GridWeek>& weeks) {
    QList<qint64> week_seconds;
    for (const GridWeek& week : weeks)
        week_seconds.append(week.sums.sum);
    const Billed total = total_hours(report);
    const QList<qint64> week_hundredths = apportion_hundredths(week_seconds, total.hundredths);
    // A text's rate once, not again in every week.
    QHash<QString, std::optional<qint64>> known_rates;
    WeeksBilled billed;
    QList<Billed> week_lines;
    for (qsizetype at = 0; at < weeks.size(); ++at) {
        QList<qint64> seconds;
        QList<std::optional<qint64>> rates;
        for (const GridRow& row : weeks[at].rows) {
            auto rate = known_rates.constFind(row.text);
            if (rate == known_rates.cend())
                rate = known_rates.insert(row.text, rate_of_text(report, row.text));
            seconds.append(row.sum);
            rates.append(*rate);
        }
        const QList<Billed> rows = billed_lines(seconds, rates, week_hundredths[at]);
        billed.weeks.append({with_cents_of({week_hundredths[at], std::nullopt}, rows), rows});
        week_lines.append(billed.weeks.last().week);
    }
    billed.total = with_cents_of(total, week_lines);
    return billed;
}
