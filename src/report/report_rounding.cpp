// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_rounding.h"

#include "report/apportion.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// Beyond the largest multiple none is left to round up to.
qint64 rounded_up(qint64 exact, qint64 step) {
    // `step` must be above 0. Dividing before multiplying gives the largest multiple that fits, so
    // the last line cannot overflow. With a step of 900, 1323 becomes (1 + 1) * 900 = 1800, and
    // 1800 stays as it is.
    const qint64 largest = std::numeric_limits<qint64>::max() / step * step;
    if (exact <= 0 || exact % step == 0 || exact > largest)
        return exact;
    return (exact / step + 1) * step;
}

// The entries at `indices`, none of them negative, rounded up together: each
// gets its share of the rounded sum. `parts` is room kept from block to block.
void round_together(RangeEntries& report, const std::vector<qsizetype>& indices, qint64 step,
                    QList<Wide>& parts) {
    // Most blocks are one entry, which gets the rounded time itself.
    if (indices.size() == 1) {
        ReportEntry& entry = report.entries[indices.front()];
        entry.seconds = rounded_up(entry.exact_seconds, step);
        return;
    }
    qint64 exact = 0;
    for (const qsizetype index : indices)
        exact = add_saturating(exact, report.entries[index].exact_seconds);
    const qint64 rounded = rounded_up(exact, step);
    // round_day gave each entry its exact time.
    if (rounded == exact)
        return;
    parts.clear();
    for (const qsizetype index : indices)
        parts.append(Wide(report.entries[index].exact_seconds) * rounded);
    const QList<qint64> shares = apportion(parts, exact, rounded);
    for (std::size_t at = 0; at < indices.size(); ++at)
        report.entries[indices[at]].seconds = shares[qsizetype(at)];
}

// Entry `index` and its block: a text's number, or one block for the day.
struct Member {
    int block = 0;
    qsizetype index = 0;
};

// What a day's rounding keeps from day to day, so that its lists are not
// allocated anew for each of tens of thousands of days.
struct DayRoom {
    std::vector<Member> members;
    std::vector<qsizetype> indices;
    QList<Wide> parts;
};

// One day's entries from `first` to `end` in their blocks.
void round_day(RangeEntries& report, qsizetype first, qsizetype end, qint64 step,
               RoundingLevel level, DayRoom& room) {
    std::vector<Member>& members = room.members;
    members.clear();
    for (qsizetype index = first; index < end; ++index) {
        ReportEntry& entry = report.entries[index];
        entry.seconds = entry.exact_seconds;
        if (entry.exact_seconds < 0)
            continue;
        const bool by_text = level == RoundingLevel::TextAndDay;
        members.push_back({by_text ? entry.text : 0, index});
    }
    // By block, and within a block in the order of the log: the indices are
    // distinct, so no stable sort with its buffer is needed.
    std::sort(members.begin(), members.end(), [](const Member& a, const Member& b) {
        return a.block != b.block ? a.block < b.block : a.index < b.index;
    });
    std::vector<qsizetype>& indices = room.indices;
    indices.clear();
    for (std::size_t at = 0; at < members.size(); ++at) {
        indices.push_back(members[at].index);
        if (at + 1 == members.size() || members[at + 1].block != members[at].block) {
            round_together(report, indices, step, room.parts);
            indices.clear();
        }
    }
}

} // namespace

void round_entries(RangeEntries& report, int minutes, RoundingLevel level) {
    report.round_minutes = minutes;
    report.round_per = level;
    const qint64 step = qint64(minutes) * 60;
    if (level == RoundingLevel::Entry) {
        for (ReportEntry& entry : report.entries)
            entry.seconds = rounded_up(entry.exact_seconds, step);
        return;
    }
    DayRoom room;
    for (qsizetype first = 0; first < report.entries.size();) {
        const QDate day = report.entries[first].date;
        qsizetype end = first;
        while (end < report.entries.size() && report.entries[end].date == day)
            ++end;
        round_day(report, first, end, step, level, room);
        first = end;
    }
}

namespace {

// Appends a day's blocks to `blocks`.
void append_day_blocks(const RangeEntries& report, const DaySum& day, QList<DayBlock>& blocks) {
    const qsizetype first_block = blocks.size();
    for (qsizetype index = day.first; index < day.first + day.count; ++index) {
        const ReportEntry& entry = report.entries[index];
        // A day has a few texts: looking through its blocks is quicker than a hash.
        const auto found =
            std::find_if(blocks.begin() + first_block, blocks.end(),
                         [&](const DayBlock& block) { return block.text == entry.text; });
        DayBlock& block =
            found != blocks.end() ? *found : blocks.emplace_back(DayBlock{entry.text});
        ++block.entries;
        block.seconds = add_saturating(block.seconds, entry.seconds);
        block.exact_seconds = add_saturating(block.exact_seconds, entry.exact_seconds);
        block.running = block.running || entry.running;
        block.negative = block.negative || entry.seconds < 0;
    }
}

} // namespace

QList<DayBlock> day_blocks(const RangeEntries& report, const DaySum& day) {
    QList<DayBlock> blocks;
    append_day_blocks(report, day, blocks);
    return blocks;
}

DaysBlocks days_blocks(const RangeEntries& report, const QList<DaySum>& days) {
    DaysBlocks all;
    // Never more blocks than entries; the room not filled is never touched.
    all.blocks.reserve(report.entries.size());
    all.starts.reserve(days.size() + 1);
    for (const DaySum& day : days) {
        append_day_blocks(report, day, all.blocks);
        all.starts.append(all.blocks.size());
    }
    return all;
}
