// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "command/command_line.h"
#include "command/command_texts.h"

#include <QString>
#include <optional>

// The options every program takes, by their long names.
inline const QString HELP_OPTION = QStringLiteral("help");
inline const QString VERSION_OPTION = QStringLiteral("version");
inline const OptionSpelling HELP_SPELLING{{QStringLiteral("h"), HELP_OPTION}, false};
inline const OptionSpelling VERSION_SPELLING{{QStringLiteral("v"), VERSION_OPTION}, false};

// A command line as a program's request, whose Action has Help and Version,
// or why it is wrong, in the words the user reads.
template <typename Request> struct ParsedCommand {
    Request request;
    std::optional<QString> usage_error;
};

template <typename Request> ParsedCommand<Request> refused(const QString& why) {
    return {{}, why};
}

// What every program decides first: help or version, which ignore the rest
// of the command line, or an argument that no program takes.
template <typename Request>
std::optional<ParsedCommand<Request>> decided_first(const GivenOptions& given) {
    const auto only = [](typename Request::Action action) {
        ParsedCommand<Request> parsed;
        parsed.request.action = action;
        return parsed;
    };
    if (given.has(HELP_OPTION))
        return only(Request::Action::Help);
    if (given.has(VERSION_OPTION))
        return only(Request::Action::Version);
    if (!given.arguments.isEmpty())
        return refused<Request>(command_texts::unexpected_argument(given.arguments.first()));
    return std::nullopt;
}
