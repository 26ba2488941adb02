// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// An option as the command line may write it: its names, a one-letter one
// before the long one, and whether it takes a value.
struct OptionSpelling {
    QStringList names;
    bool takes_value = false;
};

// Why a command line could not be read as options, and the option it names
// as the user wrote it ("--von", "-x"), as bytes, which need not be UTF-8.
struct CommandLineError {
    enum class Kind { UnknownOption, MissingValue, UnexpectedValue };
    Kind kind;
    QByteArray option;
};

// A command line read against its options, every value as its bytes.
struct GivenOptions {
    // By an option's long name: one value each time it was given, an empty
    // one for an option that takes none.
    QHash<QString, QList<QByteArray>> values;
    // What is neither an option nor an option's value, in order.
    QList<QByteArray> arguments;
    // Only from a settings file: by an option's long name, each group's name
    // and the value for that group ("satz Kunde Müller = 95"), in order.
    QHash<QString, QList<std::pair<QString, QByteArray>>> group_values;
    // Whether the options stand in a settings file, whose lines name them
    // without dashes.
    bool from_settings = false;

    bool has(const QString& name) const { return values.contains(name); }
    // The last value given: as bytes, decoded for reading, or as a message
    // shows it, its control characters and bytes that are not UTF-8 escaped.
    QByteArray bytes(const QString& name) const;
    QString text(const QString& name) const;
    QString shown(const QString& name) const;
    // An option's name as the place it was given writes it: "--runden" on
    // the command line, "runden" in the settings.
    QString written(const QString& name) const;
    // Each value of a repeatable option, appended to `values`; an empty one
    // is most likely a quoting slip, and is named as a missing value.
    std::optional<QString> nonblank_values(const QString& name, QStringList& values) const;
};

struct ScannedCommandLine {
    GivenOptions given;
    std::optional<CommandLineError> error;
};

// "-h" or "--help", as a help and the messages write a name.
QString dashed(const QString& name);

// `arguments` with the program's name first. "--name=value" and "--name
// value" give a value, "-hv" two one-letter options, and "--" ends the
// options. Only options without a value have one letter. Reading stops at
// the first error.
ScannedCommandLine scan_command_line(const QList<QByteArray>& arguments,
                                     const QList<OptionSpelling>& options);
