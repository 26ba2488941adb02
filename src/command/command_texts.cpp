// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_texts.h"

#include "wording/visible_text.h"

namespace command_texts {

namespace {

QString unexpected_value(const QString& option) {
    return QStringLiteral("„%1“ nimmt keinen Wert.").arg(option);
}

} // namespace

QString scan_error(const CommandLineError& error) {
    const QString option = visible_bytes(error.option);
    switch (error.kind) {
    case CommandLineError::Kind::UnknownOption:
        return unknown_option(option);
    case CommandLineError::Kind::MissingValue:
        return missing_value(option);
    case CommandLineError::Kind::UnexpectedValue:
        return unexpected_value(option);
    }
    Q_UNREACHABLE();
}

QString unknown_option(const QString& option) {
    return QStringLiteral("Unbekannte Option „%1“.").arg(option);
}

QString missing_value(const QString& option) {
    return QStringLiteral("Nach „%1“ fehlt der Wert.").arg(option);
}

QString unexpected_argument(const QByteArray& argument) {
    return QStringLiteral("Unerwartetes Argument „%1“.").arg(visible_bytes(argument));
}

QString given_twice(const QString& option) {
    return QStringLiteral("„%1“ ist mehrfach angegeben.").arg(option);
}

QString help_hint(const char* program) {
    return QStringLiteral("Hilfe mit „%1 --help“.").arg(QLatin1StringView(program));
}

} // namespace command_texts
