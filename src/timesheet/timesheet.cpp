// SPDX-License-Identifier: GPL-3.0-or-later
#include "timesheet.h"

#include "report/report_groups.h"
#include "report/report_rounding.h"

#include <vector>

namespace {

// Where each text's group stands among `groups`, by the text's number.
std::vector<qsizetype> group_of_texts(const RangeEntries& report, const QList<GroupSum>& groups) {
    QHash<QString, qsizetype> by_name;
    for (qsizetype at = 0; at < groups.size(); ++at)
        by_name.insert(groups[at].name(), at);
    std::vector<qsizetype> of_text(std::size_t(report.texts.size()), -1);
    for (int number = 0; number < report.texts.size(); ++number)
        of_text[std::size_t(number)] = by_name.value(group_of(report.texts.text(number)), -1);
    return of_text;
}

struct LineMaker {
    const RangeEntries& report;
    const QList<GroupSum>& groups;
    const std::vector<qsizetype> group_of_text;
    QList<QList<TimesheetLine>> lines;

    QString task(int text) const {
        const qsizetype group = group_of_text[std::size_t(text)];
        return task_of(report.texts.text(text), groups[group].name());
    }

    void add(int text, TimesheetLine line) {
        line.text = task(text);
        lines[group_of_text[std::size_t(text)]].append(line);
    }

    void add_entries(const DaySum& day) {
        for (qsizetype index = day.first; index < day.first + day.count; ++index) {
            const ReportEntry& entry = report.entries[index];
            add(entry.text, {day.date, {}, entry.seconds, entry.running, entry.seconds < 0, {}});
        }
    }

    void add_blocks(const DaySum& day) {
        for (const DayBlock& block : day_blocks(report, day))
            add(block.text, {day.date, {}, block.seconds, block.running, block.negative, {}});
    }

    // The day's line of each group, its texts in the order they came.
    void add_day(const DaySum& day) {
        QHash<qsizetype, TimesheetLine> of_group;
        QList<qsizetype> order;
        for (const DayBlock& block : day_blocks(report, day)) {
            const qsizetype group = group_of_text[std::size_t(block.text)];
            if (!of_group.contains(group)) {
                order.append(group);
                of_group.insert(group, {day.date, {}, 0, false, false, {}});
            }
            TimesheetLine& line = of_group[group];
            if (!line.text.isEmpty())
                line.text += QStringLiteral(", ");
            line.text += task(block.text);
            line.seconds = add_saturating(line.seconds, block.seconds);
            line.running = line.running || block.running;
            line.negative = line.negative || block.negative;
        }
        for (const qsizetype group : order)
            lines[group].append(of_group.value(group));
    }
};

QList<QList<TimesheetLine>> lines_of_groups(const RangeEntries& report,
                                            const QList<GroupSum>& groups) {
    LineMaker maker{report, groups, group_of_texts(report, groups), {}};
    maker.lines.resize(groups.size());
    const RoundingLevel level = report.rounded() ? report.round_per : RoundingLevel::Entry;
    for (const DaySum& day : day_sums(report)) {
        if (level == RoundingLevel::Entry)
            maker.add_entries(day);
        else if (level == RoundingLevel::TextAndDay)
            maker.add_blocks(day);
        else
            maker.add_day(day);
    }
    return maker.lines;
}

} // namespace

Timesheet timesheet_of(const RangeEntries& report) {
    const QList<GroupSum> groups = group_sums(report);
    const GroupsBilled billed = billed_groups(report, groups);
    QList<QList<TimesheetLine>> lines = lines_of_groups(report, groups);
    Timesheet sheet{{}, total_seconds(report), {}};
    QList<Billed> groups_billed;
    for (qsizetype at = 0; at < groups.size(); ++at) {
        QList<qint64> seconds;
        for (const TimesheetLine& line : lines[at])
            seconds.append(line.seconds);
        const QList<std::optional<qint64>> rates(seconds.size(),
                                                 rate_of_text(report, groups[at].name()));
        const qint64 hundredths = billed.groups[at].group.hundredths;
        const QList<Billed> line_billed = billed_lines(seconds, rates, hundredths);
        for (qsizetype line = 0; line < line_billed.size(); ++line)
            lines[at][line].billed = line_billed[line];
        groups_billed.append(with_cents_of({hundredths, std::nullopt}, line_billed));
        sheet.groups.append(
            {groups[at].name(), lines[at], groups[at].sum.seconds, groups_billed.last()});
    }
    // With rates, 0,00 € where no group has one, as every view bills.
    sheet.billed = with_cents_of(total_hours(report), groups_billed);
    return sheet;
}

Timesheet of_group(const TimesheetGroup& group) {
    return {{group}, group.seconds, group.billed};
}
