// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit_request.h"

#include "editor/editor_texts.h"
#include "wording/visible_text.h"
#include "wording/wording.h"

#include <array>

namespace {

// An option that takes a value, as "--name=VALUE" or "--name VALUE".
struct ValuedOption {
    QByteArrayView name;
    std::optional<QByteArray> value;
};

ParsedEditRequest wrong(const QString& why) {
    return {{}, why};
}

// Help or version, which ignore the rest of the command line.
ParsedEditRequest only(EditRequest::Action action) {
    EditRequest request;
    request.action = action;
    return {request, std::nullopt};
}

ValuedOption* option_named(QByteArrayView argument, std::array<ValuedOption, 2>& options) {
    for (ValuedOption& option : options) {
        const bool with_value = argument.startsWith(option.name) &&
                                argument.sliced(option.name.size()).startsWith('=');
        if (argument == option.name || with_value)
            return &option;
    }
    return nullptr;
}

// The value from the argument at `at` or, without "=", from the next one.
std::optional<QString> take_value(const QList<QByteArray>& arguments, qsizetype& at,
                                  ValuedOption& option) {
    const QString name = QString::fromLatin1(option.name);
    if (option.value)
        return editor_texts::given_twice(name);
    const QByteArray& argument = arguments[at];
    if (argument.size() > option.name.size())
        option.value = argument.sliced(option.name.size() + 1);
    else if (at + 1 < arguments.size())
        option.value = arguments[++at];
    if (!option.value || option.value->isEmpty())
        return wording::missing_value(name);
    return std::nullopt;
}

ParsedEditRequest request_from(const ValuedOption& file, const ValuedOption& stop) {
    EditRequest request;
    if (file.value)
        request.file = file.value->toStdString();
    if (!stop.value)
        return {request, std::nullopt};
    const ParsedStopTime parsed = parse_stop_time(*stop.value);
    if (parsed.impossible_day)
        return wrong(
            editor_texts::no_such_stop_day(visible_bytes(*stop.value), *parsed.impossible_day));
    if (!parsed.at)
        return wrong(editor_texts::not_a_stop_time(visible_bytes(*stop.value)));
    request.action = EditRequest::Action::StopRunning;
    request.stop_at = *parsed.at;
    return {request, std::nullopt};
}

} // namespace

ParsedEditRequest parse_edit_request(const QList<QByteArray>& arguments) {
    std::array<ValuedOption, 2> options{
        {{editor_texts::FILE_OPTION, {}}, {editor_texts::STOP_OPTION, {}}}};
    for (qsizetype at = 1; at < arguments.size(); ++at) {
        const QByteArray& argument = arguments[at];
        if (argument == "-h" || argument == "--help")
            return only(EditRequest::Action::Help);
        if (argument == "-v" || argument == "--version")
            return only(EditRequest::Action::Version);
        ValuedOption* option = option_named(argument, options);
        if (!option && argument.startsWith('-'))
            return wrong(wording::unknown_option(visible_bytes(argument)));
        if (!option)
            return wrong(wording::unexpected_argument(visible_bytes(argument)));
        if (const std::optional<QString> error = take_value(arguments, at, *option))
            return wrong(*error);
    }
    return request_from(options[0], options[1]);
}
