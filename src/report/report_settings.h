// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "report/report_request.h"

#include <QByteArrayView>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// A line of the settings file that the report cannot use: its number,
// counted from 1, and why, in the words the user reads.
struct SettingsError {
    qsizetype line = 0;
    QString why;
};

struct SettingsRequest {
    ParsedRequest parsed;
    std::optional<SettingsError> error;
    // By option, the line of each value the settings give and the command
    // line leaves, in order.
    QHash<QString, QList<qsizetype>> value_lines = {};
};

// The request of `arguments`, which parse_request has taken, with the
// settings file's `bytes` where the command line leaves them. Each line is
// "name = value" for an option's long name and value, the name alone for an
// option without one, "satz GROUP = value" for one group's rate or "soll DAY =
// value" for one weekday's target; blank
// lines and lines that begin with "#" count for nothing. The lines go
// through the command line's checks, each alone and after those before it,
// so a line is refused by the same rules as an option. An option given on
// the command line replaces all of its lines (an option that may be given
// several times too), and those of any option it excludes; one that names
// the range replaces every line that does.
SettingsRequest apply_settings(const QList<QByteArray>& arguments, QByteArrayView bytes,
                               QDate today);
