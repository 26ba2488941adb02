// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_groups.h"

#include <algorithm>

QList<GroupSum> group_sums(const RangeEntries& report) {
    QList<GroupSum> groups;
    QHash<QString, qsizetype> by_name;
    for (const TextSum& text : text_sums(report)) {
        const QString name = group_of(text.text);
        const auto known = by_name.constFind(name);
        const qsizetype at = known != by_name.cend() ? *known : groups.size();
        if (at == groups.size()) {
            by_name.insert(name, at);
            groups.append(GroupSum{TextSum{name}, {}});
        }
        TextSum& sum = groups[at].sum;
        sum.seconds = add_saturating(sum.seconds, text.seconds);
        sum.exact_seconds = add_saturating(sum.exact_seconds, text.exact_seconds);
        sum.entries += text.entries;
        sum.running = sum.running || text.running;
        sum.negative = sum.negative || text.negative;
        groups[at].texts.append(text);
    }
    std::stable_sort(groups.begin(), groups.end(), [](const GroupSum& a, const GroupSum& b) {
        return a.sum.seconds != b.sum.seconds ? a.sum.seconds > b.sum.seconds
                                              : a.name() < b.name();
    });
    return groups;
}

QString task_of(const QString& text, const QString& group) {
    if (text == group)
        return text;
    return text.sliced(text.indexOf(QStringLiteral(": ")) + 2).trimmed();
}

GroupsBilled billed_groups(const RangeEntries& report, const QList<GroupSum>& groups) {
    QList<qint64> seconds;
    QList<std::optional<qint64>> rates;
    for (const GroupSum& group : groups) {
        seconds.append(group.sum.seconds);
        rates.append(rate_of_text(report, group.name()));
    }
    const Billed total = total_hours(report);
    const QList<Billed> group_lines = billed_lines(seconds, rates, total.hundredths);
    GroupsBilled billed{with_cents_of(total, group_lines), {}};
    for (qsizetype at = 0; at < groups.size(); ++at) {
        QList<qint64> text_seconds;
        for (const TextSum& text : groups[at].texts)
            text_seconds.append(text.seconds);
        const QList<std::optional<qint64>> text_rates(text_seconds.size(), rates[at]);
        billed.groups.append(
            {group_lines[at], billed_lines(text_seconds, text_rates, group_lines[at].hundredths)});
    }
    return billed;
}
