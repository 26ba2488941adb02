// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "report/report_options.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// Why a command line could not be read as options, and the option it names
// as the user wrote it ("--von", "-x").
struct CommandLineError {
    enum class Kind { UnknownOption, MissingValue, UnexpectedValue };
    Kind kind;
    QString option;
};

// A command line read against an option table, every value as its bytes.
struct GivenOptions {
    // By an option's long name: one value each time it was given, an empty
    // one for an option that takes none.
    QHash<QString, QList<QByteArray>> values;
    // What is neither an option nor an option's value, in order.
    QList<QByteArray> arguments;
    // Only from the settings: by an option's long name, each group's name
    // and the value for that group ("satz Kunde Müller = 95"), in order.
    QHash<QString, QList<std::pair<QString, QByteArray>>> group_values;
    // Whether the options stand in the settings, whose lines name them
    // without dashes.
    bool from_settings = false;

    bool has(const QString& name) const { return values.contains(name); }
    // The last value given, as bytes or decoded for the messages.
    QByteArray bytes(const QString& name) const;
    QString text(const QString& name) const;
    // An option's name as the place it was given writes it: "--runden" on
    // the command line, "runden" in the settings.
    QString written(const QString& name) const;
};

struct ScannedCommandLine {
    GivenOptions given;
    std::optional<CommandLineError> error;
};

// `arguments` with the program's name first. "--name=value" and "--name
// value" give a value, "-hv" two one-letter options, and "--" ends the
// options. Reading stops at the first error.
ScannedCommandLine scan_command_line(const QList<QByteArray>& arguments,
                                     const QList<OptionGroup>& groups);
