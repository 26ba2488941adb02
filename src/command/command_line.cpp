// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_line.h"

#include "command/command_texts.h"
#include "wording/visible_text.h"

namespace {

const OptionSpelling* find_option(const QList<OptionSpelling>& options, const QString& name) {
    for (const OptionSpelling& option : options)
        if (option.names.contains(name))
            return &option;
    return nullptr;
}

class Scanner {
public:
    Scanner(const QList<QByteArray>& arguments, const QList<OptionSpelling>& options)
        : arguments_(arguments)
        , options_(options) {}

    ScannedCommandLine scan() {
        for (at_ = 1; at_ < arguments_.size() && !result_.error; ++at_) {
            const QByteArray& argument = arguments_[at_];
            if (argument == "--")
                return rest_as_arguments();
            if (argument.startsWith("--"))
                long_option(argument.sliced(2));
            else if (argument.startsWith('-') && argument.size() > 1)
                short_options(argument.sliced(1));
            else
                result_.given.arguments << argument;
        }
        return result_;
    }

private:
    ScannedCommandLine rest_as_arguments() {
        result_.given.arguments << arguments_.sliced(at_ + 1);
        return result_;
    }

    void long_option(const QByteArray& after_dashes) {
        const qsizetype equals = after_dashes.indexOf('=');
        const QByteArray name_bytes = after_dashes.first(equals < 0 ? after_dashes.size() : equals);
        const QString name = QString::fromLocal8Bit(name_bytes);
        const OptionSpelling* option = find_option(options_, name);
        const QByteArray written = "--" + name_bytes;
        if (!option || name.size() == 1)
            return fail(CommandLineError::Kind::UnknownOption, written);
        if (!option->takes_value && equals >= 0)
            return fail(CommandLineError::Kind::UnexpectedValue, written);
        if (!option->takes_value)
            return give(*option, {});
        if (equals >= 0)
            return give(*option, after_dashes.sliced(equals + 1));
        if (at_ + 1 == arguments_.size())
            return fail(CommandLineError::Kind::MissingValue, written);
        give(*option, arguments_[++at_]);
    }

    void short_options(const QByteArray& letters) {
        for (const QChar letter : QString::fromLocal8Bit(letters)) {
            const QString name(letter);
            const OptionSpelling* option = find_option(options_, name);
            if (!option || option->takes_value)
                return fail(CommandLineError::Kind::UnknownOption, (u'-' + name).toUtf8());
            give(*option, {});
        }
    }

    void give(const OptionSpelling& option, const QByteArray& value) {
        result_.given.values[option.names.last()] << value;
    }

    void fail(CommandLineError::Kind kind, const QByteArray& written) {
        result_.error = CommandLineError{kind, written};
    }

    const QList<QByteArray>& arguments_;
    const QList<OptionSpelling>& options_;
    qsizetype at_ = 1;
    ScannedCommandLine result_;
};

} // namespace

QByteArray GivenOptions::bytes(const QString& name) const {
    const QList<QByteArray> given = values.value(name);
    return given.isEmpty() ? QByteArray() : given.last();
}

QString GivenOptions::text(const QString& name) const {
    return QString::fromLocal8Bit(bytes(name));
}

QString GivenOptions::shown(const QString& name) const {
    return visible_bytes(bytes(name));
}

QString GivenOptions::written(const QString& name) const {
    return from_settings ? name : dashed(name);
}

QString dashed(const QString& name) {
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

ScannedCommandLine scan_command_line(const QList<QByteArray>& arguments,
                                     const QList<OptionSpelling>& options) {
    return Scanner(arguments, options).scan();
}

std::optional<QString> GivenOptions::nonblank_values(const QString& name,
                                                     QStringList& found) const {
    for (const QByteArray& value : values.value(name)) {
        found << QString::fromLocal8Bit(value);
        if (found.last().trimmed().isEmpty())
            return command_texts::missing_value(written(name));
    }
    return std::nullopt;
}
