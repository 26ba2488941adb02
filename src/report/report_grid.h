// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "report/report.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>

inline constexpr int DAYS_PER_WEEK = 7;

// One line of a week's grid: a task text's or a group's time on each day,
// Monday first.
struct GridRow {
    // The text, or the group's name.
    QString text;
    // Its number: the text's in RangeEntries::texts, or the group's, counted
    // in the order the groups' texts are numbered there.
    int name = 0;
    std::array<qint64, DAYS_PER_WEEK> seconds{};
    // Bit d is set when day d has entries, so a day of 0:00:00 entries shows
    // 0:00:00 and a day without any stays empty.
    quint8 days = 0;
    qint64 sum = 0;
    bool running = false;
    bool negative = false;

    bool has_day(int day) const { return (days >> day) & 1; }
};

struct GridWeek {
    // The Monday of the ISO week.
    QDate monday;
    // One row per distinct trimmed text, or per group, the largest sum first,
    // as the views per text and per group order them.
    QList<GridRow> rows;
    // Each day's sum and the week's; its text stays empty.
    GridRow sums;
};

enum class GridRows { PerText, PerGroup };

// The weeks that hold entries of the report, in order. The rows of all
// weeks add up to the sums per text (or per group), and their sums to the
// grand total.
QList<GridWeek> week_grid(const RangeEntries& report, GridRows rows = GridRows::PerText);
