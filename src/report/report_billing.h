// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

// What a rounded time is rounded up as: each entry, the entries of one text
// on one day together, or all entries of a day together.
enum class RoundingLevel { Entry, TextAndDay, Day };

// The texts a report keeps: with `only`, those that match one of its
// patterns; never one that matches a pattern of `without`.
struct TextFilter {
    QStringList only;
    QStringList without;

    bool filters() const { return !only.isEmpty() || !without.isEmpty(); }
    bool keeps(const QString& text) const;
};

// Whether `pattern` matches the whole of `text`, ignoring case and white
// space at either end of both; "*" matches any run of characters.
bool matches_pattern(const QString& pattern, const QString& text);

// "Kunde Müller" for "Kunde Müller: Angebot", the part before the first ": ";
// a text without one is a group of its own, named by the whole text.
QString group_of(const QString& text);

// A group's rate as it was given: the group's name as written, its cents.
struct GroupRate {
    QString group;
    qint64 cents = 0;

    bool operator==(const GroupRate&) const = default;
};

// What a rate's group and a group of the log are compared as: without white
// space, quotes or a colon around it, ignoring case, how a letter with
// diaeresis is encoded and whether it is written as one ("Müller", "Mueller").
QString rate_key(const QString& group);

// Hourly rates in cents: one for every group, and one for some groups by
// name, in the order given.
struct Rates {
    std::optional<qint64> per_hour;
    QList<GroupRate> by_group;

    bool any() const { return per_hour.has_value() || !by_group.isEmpty(); }
    // The rate of the group group_of names, its own where one matches it.
    std::optional<qint64> for_group(const QString& group) const;
};

// Euros as a person writes them, "85", "85,5" or "85.50", in cents; nothing
// for anything else, a sign or a thousands separator among them.
std::optional<qint64> parse_euros(QByteArrayView text);
