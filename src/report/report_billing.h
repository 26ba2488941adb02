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

// Hourly rates in cents: one for every group, and one for some groups by
// name (as group_of names them), which the settings file gives.
struct Rates {
    std::optional<qint64> per_hour;
    QHash<QString, qint64> by_group;

    bool any() const { return per_hour.has_value() || !by_group.isEmpty(); }
    std::optional<qint64> for_group(const QString& group) const;
};

// Euros as a person writes them, "85", "85,5" or "85.50", in cents; nothing
// for anything else, a sign or a thousands separator among them.
std::optional<qint64> parse_euros(QByteArrayView text);
