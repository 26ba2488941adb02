// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_line.h"

namespace {

const ReportOption* find_option(const QList<OptionGroup>& groups, const QString& name) {
    for (const OptionGroup& group : groups)
        for (const ReportOption& option : group.options)
            if (option.names.contains(name))
                return &option;
    return nullptr;
}

class Scanner {
public:
    Scanner(const QList<QByteArray>& arguments, const QList<OptionGroup>& groups)
        : arguments_(arguments), groups_(groups) {}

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
        const QString name =
            QString::fromLocal8Bit(after_dashes.first(equals < 0 ? after_dashes.size() : equals));
        const ReportOption* option = find_option(groups_, name);
        const QString written_name = QStringLiteral("--") + name;
        if (!option || name.size() == 1)
            return fail(CommandLineError::Kind::UnknownOption, written_name);
        if (option->value_name.isEmpty() && equals >= 0)
            return fail(CommandLineError::Kind::UnexpectedValue, written_name);
        if (option->value_name.isEmpty())
            return give(*option, {});
        if (equals >= 0)
            return give(*option, after_dashes.sliced(equals + 1));
        if (at_ + 1 == arguments_.size())
            return fail(CommandLineError::Kind::MissingValue, written_name);
        give(*option, arguments_[++at_]);
    }

    // Only options without a value have one letter.
    void short_options(const QByteArray& letters) {
        for (const QChar letter : QString::fromLocal8Bit(letters)) {
            const QString name(letter);
            const ReportOption* option = find_option(groups_, name);
            if (!option || !option->value_name.isEmpty())
                return fail(CommandLineError::Kind::UnknownOption, u'-' + name);
            give(*option, {});
        }
    }

    void give(const ReportOption& option, const QByteArray& value) {
        result_.given.values[option.names.last()] << value;
    }

    void fail(CommandLineError::Kind kind, const QString& written) {
        result_.error = CommandLineError{kind, written};
    }

    const QList<QByteArray>& arguments_;
    const QList<OptionGroup>& groups_;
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

QString GivenOptions::written(const QString& name) const {
    return from_settings ? name : dashed(name);
}

ScannedCommandLine scan_command_line(const QList<QByteArray>& arguments,
                                     const QList<OptionGroup>& groups) {
    return Scanner(arguments, groups).scan();
}
