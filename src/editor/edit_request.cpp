// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit_request.h"

#include "command/command_line.h"
#include "command/command_texts.h"
#include "editor/editor_texts.h"
#include "wording/visible_text.h"

namespace {

namespace texts = editor_texts;

const QList<OptionSpelling>& edit_options() {
    static const QList<OptionSpelling> options{{{texts::FILE_OPTION}, true},
                                               {{texts::STOP_OPTION}, true},
                                               HELP_SPELLING,
                                               VERSION_SPELLING};
    return options;
}

ParsedEditRequest wrong(const QString& why) {
    return refused<EditRequest>(why);
}

// Each option once, with a value that is not empty.
std::optional<QString> value_problem(const GivenOptions& given) {
    for (const QString& name : {texts::FILE_OPTION, texts::STOP_OPTION}) {
        if (given.values.value(name).size() > 1)
            return command_texts::given_twice(dashed(name));
        if (given.has(name) && given.bytes(name).isEmpty())
            return command_texts::missing_value(dashed(name));
    }
    return std::nullopt;
}

ParsedEditRequest request_from(const GivenOptions& given) {
    EditRequest request;
    if (given.has(texts::FILE_OPTION))
        request.file = given.bytes(texts::FILE_OPTION).toStdString();
    if (!given.has(texts::STOP_OPTION))
        return {request, std::nullopt};
    const QByteArray stop = given.bytes(texts::STOP_OPTION);
    const TypedTimeReading read = read_typed_time(stop);
    if (read.impossible_day)
        return wrong(texts::no_such_stop_day(visible_bytes(stop), *read.impossible_day));
    if (!read.at)
        return wrong(texts::not_a_stop_time(visible_bytes(stop)));
    request.action = EditRequest::Action::StopRunning;
    request.stop_at = *read.at;
    return {request, std::nullopt};
}

} // namespace

ParsedEditRequest parse_edit_request(const QList<QByteArray>& arguments) {
    const ScannedCommandLine scanned = scan_command_line(arguments, edit_options());
    if (scanned.error)
        return wrong(command_texts::scan_error(*scanned.error));
    const GivenOptions& given = scanned.given;
    if (const std::optional<ParsedEditRequest> first = decided_first<EditRequest>(given))
        return *first;
    if (const std::optional<QString> problem = value_problem(given))
        return wrong(*problem);
    return request_from(given);
}
