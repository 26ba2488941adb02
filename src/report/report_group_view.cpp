// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/report_groups.h"
#include "report/report_output.h"
#include "report/report_texts.h"
#include "report/view_parts.h"
#include "wording/visible_text.h"

using namespace view_parts;

namespace {

// Under its group a text is indented and named by what follows the group.
QList<SumLine> group_lines(const GroupSum& group, const GroupBilled& billed) {
    const TextSum& sum = group.sum;
    if (group.alone())
        return {{visible_text(group.name()) + marks(sum.running, sum.negative), sum.seconds,
                 sum.entries, billed.group}};
    QList<SumLine> lines{{visible_text(group.name()), sum.seconds, sum.entries, billed.group}};
    for (qsizetype at = 0; at < group.texts.size(); ++at) {
        const TextSum& text = group.texts[at];
        lines.append({INDENT + visible_text(task_of(text.text, group.name())) +
                          marks(text.running, text.negative),
                      text.seconds, text.entries, billed.texts[at]});
    }
    return lines;
}

// With rounding, the time without it goes after the hours.
constexpr qsizetype GROUPS_CSV_UNROUNDED_COLUMN = 6;

QStringList group_row(const RangeEntries& report, const QString& kind, const QString& group,
                      const QString& text, const TextSum& sum, const Billed& billed) {
    return with_amount(
        report,
        with_unrounded(report,
                       {kind, group, text, QString::number(sum.entries), total(sum.seconds),
                        csv_decimal(billed.hundredths),
                        report_texts::notes(sum.running, sum.negative)},
                       GROUPS_CSV_UNROUNDED_COLUMN, total(sum.exact_seconds)),
        amount_field(billed));
}

} // namespace

QByteArray groups_text(const RangeEntries& report, const ReportRange& range) {
    const QList<GroupSum> groups = group_sums(report);
    const GroupsBilled billed = billed_groups(report, groups);
    const QList<GroupBilled>& groups_billed = billed.groups;
    QList<SumLine> lines;
    for (qsizetype at = 0; at < groups.size(); ++at)
        lines += group_lines(groups[at], groups_billed[at]);
    const QString text = head_lines(report, range, false) + u'\n' +
                         sum_table(report, lines, report_texts::GROUP_AND_TEXT_HEADING) + u'\n' +
                         grand_total_line(report, billed.total);
    return text.toUtf8();
}

QByteArray groups_csv(const RangeEntries& report) {
    QList<QStringList> rows{with_amount(
        report,
        with_unrounded(report, report_texts::GROUPS_CSV_HEADER, GROUPS_CSV_UNROUNDED_COLUMN,
                       report_texts::UNROUNDED_HEADING),
        report_texts::AMOUNT_HEADING)};
    const QList<GroupSum> groups = group_sums(report);
    const GroupsBilled billed = billed_groups(report, groups);
    const QList<GroupBilled>& groups_billed = billed.groups;
    for (qsizetype at = 0; at < groups.size(); ++at) {
        const QString name = csv_log_text(groups[at].name());
        rows.append(group_row(report, report_texts::GROUP_ROW, name, QString(), groups[at].sum,
                              groups_billed[at].group));
        for (qsizetype text = 0; text < groups[at].texts.size(); ++text)
            rows.append(group_row(report, report_texts::TEXT_ROW, name,
                                  csv_log_text(groups[at].texts[text].text),
                                  groups[at].texts[text], groups_billed[at].texts[text]));
    }
    TextSum all;
    all.entries = report.entries.size();
    all.seconds = total_seconds(report);
    all.exact_seconds = exact_total_seconds(report);
    rows.append(
        group_row(report, report_texts::TOTAL_ROW, QString(), QString(), all, billed.total));
    return csv_lines(report, rows);
}
