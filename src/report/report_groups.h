// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "report/report.h"
#include "report/report_amounts.h"

// A group's sum, its name in `sum.text`, and the sums of its texts.
struct GroupSum {
    TextSum sum;
    // The largest first, as text_sums orders them.
    QList<TextSum> texts;

    const QString& name() const { return sum.text; }
    // A text without a group, the only one of its group: one line says all.
    bool alone() const { return texts.size() == 1 && texts.first().text == name(); }
};

// One sum per group (group_of), the largest first; equal sums in the order of
// their names.
QList<GroupSum> group_sums(const RangeEntries& report);

// What a text says under its group: "Angebot" for "Kunde Müller: Angebot";
// a text that is its group's name, whole.
QString task_of(const QString& text, const QString& group);

// What a group and each of its texts bill: the texts' hours add up to their
// group's, the groups' to the grand total's, whose cents are the groups'.
// Each line's cents are its own hours at its group's rate.
struct GroupBilled {
    Billed group;
    QList<Billed> texts;
};
struct GroupsBilled {
    Billed total;
    QList<GroupBilled> groups;
};
GroupsBilled billed_groups(const RangeEntries& report, const QList<GroupSum>& groups);
