// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_amounts.h"

#include <vector>

namespace {

// Hours printed with two decimals, rounded half away from zero.
qint64 hundredths(qint64 seconds) {
    return rounded_quotient(seconds, SECONDS_PER_HUNDREDTH);
}

std::optional<Wide> sum_of(const QList<std::optional<Wide>>& amounts) {
    std::optional<Wide> sum;
    for (const std::optional<Wide>& amount : amounts)
        if (amount)
            sum = sum.value_or(0) + *amount;
    return sum;
}

} // namespace

std::optional<Wide> exact_amount(qint64 seconds, std::optional<qint64> rate) {
    if (!rate)
        return std::nullopt;
    return Wide(seconds) * *rate;
}

std::optional<qint64> rate_of_text(const RangeEntries& report, const QString& text) {
    if (!report.rates.any())
        return std::nullopt;
    return report.rates.for_group(group_of(text));
}

Billed billed_total(const RangeEntries& report) {
    Billed total{hundredths(total_seconds(report)), std::nullopt};
    if (!report.rates.any())
        return total;
    // Each text's rate is looked up once, however many entries it has.
    std::vector<std::optional<qint64>> rates;
    for (int number = 0; number < report.texts.size(); ++number)
        rates.push_back(rate_of_text(report, report.texts.text(number)));
    Wide amount = 0;
    for (const ReportEntry& entry : report.entries)
        amount += exact_amount(entry.seconds, rates[std::size_t(entry.text)]).value_or(0);
    total.cents = rounded_quotient(amount, SECONDS_PER_HOUR);
    return total;
}

QList<Billed> billed_lines(const QList<qint64>& seconds, const QList<std::optional<Wide>>& amounts,
                           const Billed& above) {
    QList<Billed> lines;
    for (const qint64 hundredths : apportion_hundredths(seconds, above.hundredths))
        lines.append({hundredths, std::nullopt});
    if (!above.cents)
        return lines;
    QList<Wide> parts;
    for (const std::optional<Wide>& amount : amounts)
        if (amount)
            parts.append(*amount);
    const QList<qint64> cents = apportion(parts, SECONDS_PER_HOUR, *above.cents);
    qsizetype next = 0;
    for (qsizetype line = 0; line < lines.size(); ++line)
        if (amounts[line])
            lines[line].cents = cents[next++];
    return lines;
}

QList<Billed> billed_texts(const RangeEntries& report, const QList<TextSum>& sums, const Billed& above) {
    QList<qint64> seconds;
    QList<std::optional<Wide>> amounts;
    for (const TextSum& sum : sums) {
        seconds.append(sum.seconds);
        amounts.append(exact_amount(sum.seconds, rate_of_text(report, sum.text)));
    }
    return billed_lines(seconds, amounts, above);
}

QList<WeekBilled> billed_weeks(const RangeEntries& report, const QList<GridWeek>& weeks,
                               const Billed& above) {
    QList<qint64> week_seconds;
    QList<std::optional<Wide>> week_amounts;
    QList<QList<std::optional<Wide>>> row_amounts;
    // A text's rate once, not again in every week.
    QHash<QString, std::optional<qint64>> rates;
    for (const GridWeek& week : weeks) {
        QList<std::optional<Wide>> amounts;
        for (const GridRow& row : week.rows) {
            auto rate = rates.constFind(row.text);
            if (rate == rates.cend())
                rate = rates.insert(row.text, rate_of_text(report, row.text));
            amounts.append(exact_amount(row.sum, *rate));
        }
        week_seconds.append(week.sums.sum);
        week_amounts.append(sum_of(amounts));
        row_amounts.append(amounts);
    }
    const QList<Billed> billed = billed_lines(week_seconds, week_amounts, above);
    QList<WeekBilled> result;
    for (qsizetype week = 0; week < weeks.size(); ++week) {
        QList<qint64> seconds;
        for (const GridRow& row : weeks[week].rows)
            seconds.append(row.sum);
        result.append({billed[week], billed_lines(seconds, row_amounts[week], billed[week])});
    }
    return result;
}
