// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_settings.h"

#include "command/command_line.h"
#include "report/report_options.h"
#include "report/report_texts.h"
#include "wording/visible_text.h"

#include <QHash>
#include <algorithm>

namespace {

using namespace option_names;

// A file that named the log, the workbook or a timesheet would make every
// report read or replace that one, one that billed would record every report
// as a bill, help and version report nothing, and the status is for the
// program that starts a report alone.
bool only_on_command_line(const QString& name) {
    static const QStringList names{HELP,       VERSION,     LOG,       WORKBOOK, TIMESHEET,
                                   TIMESHEETS, NO_SETTINGS, STATUS_FD, BILL,     BILL_AGAIN};
    return names.contains(name);
}

const ReportOption* long_option(const QString& name) {
    for (const OptionGroup& group : option_groups())
        for (const ReportOption& option : group.options)
            if (option.names.last() == name && name.size() > 1)
                return &option;
    return nullptr;
}

// A line that names an option, as the command line would give it.
struct SettingsLine {
    qsizetype number = 0;
    QString name;
    // For "satz Kunde Müller = 95", "Kunde Müller"; empty for other lines.
    QString group;
    // Empty for an option without a value.
    QByteArray value;
    // The value as the line writes it, only the blanks around it left out.
    QString written;
};

struct SettingsLines {
    QList<SettingsLine> lines;
    // Where each group's line stands, by option and group.
    QHash<QString, qsizetype> group_lines;
};

// Why the line "name [group] [= value]" names no option, or nothing.
std::optional<QString> refusal(const QString& name, const QString& group,
                               const std::optional<QString>& value) {
    namespace texts = report_texts;
    if (name.isEmpty())
        return texts::SETTING_WITHOUT_NAME;
    if (name.startsWith(u'-'))
        return texts::setting_refused(texts::SettingRefusal::Dashes, name);
    const ReportOption* option = long_option(name);
    if (!group.isEmpty() && name != RATE && name != TARGET)
        return texts::setting_refused(texts::SettingRefusal::Group, name);
    if (!option && group.isEmpty())
        return texts::setting_refused(texts::SettingRefusal::Unknown, name);
    if (group.isEmpty() && only_on_command_line(name))
        return texts::setting_refused(texts::SettingRefusal::OnlyOnCommandLine, name);
    const bool takes_value = !group.isEmpty() || !option->value_name.isEmpty();
    if (takes_value && (!value || value->isEmpty()))
        return texts::setting_refused(texts::SettingRefusal::NoValue, name);
    if (!takes_value && value)
        return texts::setting_refused(texts::SettingRefusal::Value, name);
    return std::nullopt;
}

// What stands after the first "=" of `line`, without the spaces and tabs
// around it: white space of other kinds, such as a form feed, is a control
// character that trimming alone would hide.
QString written_value(QStringView line) {
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    QStringView value = line.sliced(line.indexOf(u'=') + 1);
    while (!value.isEmpty() && blank(value.front()))
        value = value.sliced(1);
    while (!value.isEmpty() && blank(value.back()))
        value.chop(1);
    return value.toString();
}

// Adds the line's option, if it names one, to `read`, or says why not. A
// comment may be in any encoding, as it is never used.
std::optional<QString> read_line(qsizetype number, QByteArrayView raw, SettingsLines& read) {
    const QByteArray bare = raw.toByteArray().trimmed();
    if (bare.isEmpty() || bare.startsWith('#'))
        return std::nullopt;
    if (!raw.isValidUtf8())
        return report_texts::SETTING_NOT_UTF8;
    const QString text = QString::fromUtf8(bare).trimmed();
    const qsizetype equals = text.indexOf(u'=');
    const QString key = (equals < 0 ? text : text.first(equals)).trimmed();
    const std::optional<QString> value =
        equals < 0 ? std::nullopt : std::optional(text.sliced(equals + 1).trimmed());
    const qsizetype gap =
        std::find_if(key.cbegin(), key.cend(), [](QChar c) { return c.isSpace(); }) - key.cbegin();
    const QString name = key.first(gap);
    const QString group = key.sliced(gap).trimmed();
    if (const std::optional<QString> why =
            refusal(visible_text(name), visible_text(group), value))
        return why;
    if (!group.isEmpty()) {
        const QString key_of_group = name + u' ' + group;
        if (const qsizetype first = read.group_lines.value(key_of_group); first > 0)
            return report_texts::setting_given_twice(visible_text(key_of_group), first);
        read.group_lines.insert(key_of_group, number);
    }
    read.lines.append({number, name, group, value.value_or(QString()).toUtf8(),
                       value ? written_value(QString::fromUtf8(raw)) : QString()});
    return std::nullopt;
}

struct ReadSettings {
    QList<SettingsLine> lines;
    std::optional<SettingsError> error;
};

// Lines end at LF or CR LF; an editor on Windows may begin the file with a
// byte-order mark.
ReadSettings read_lines(QByteArrayView bytes) {
    if (bytes.startsWith("\xef\xbb\xbf"))
        bytes = bytes.sliced(3);
    SettingsLines read;
    qsizetype number = 0;
    for (QByteArrayView rest = bytes; !rest.isEmpty();) {
        const qsizetype end = rest.indexOf('\n');
        QByteArrayView line = end < 0 ? rest : rest.first(end);
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        if (const std::optional<QString> why = read_line(++number, line, read))
            return {{}, SettingsError{number, *why}};
    }
    return {read.lines, std::nullopt};
}

GivenOptions given_by(QList<SettingsLine>::const_iterator begin,
                      QList<SettingsLine>::const_iterator end) {
    GivenOptions given;
    given.from_settings = true;
    for (auto line = begin; line != end; ++line) {
        if (line->group.isEmpty())
            given.values[line->name] << line->value;
        else
            given.group_values[line->name].append({line->group, line->value});
    }
    return given;
}

// Why the checks refuse `count` lines from `first` on, or nothing.
std::optional<QString> failure(const QList<SettingsLine>& lines, qsizetype first, qsizetype count,
                               QDate today) {
    const auto begin = lines.cbegin() + first;
    return request_from(given_by(begin, begin + count), today, OptionsGiven::Some).usage_error;
}

// Why the line's value holds a control character, or nothing. No option's
// value has one, though a check may stop short of it: a number is read up to
// a NUL.
std::optional<QString> control_character(const SettingsLine& line) {
    if (std::none_of(line.written.cbegin(), line.written.cend(), is_control_character))
        return std::nullopt;
    return report_texts::setting_with_control(line.written, line.name);
}

// The first line the checks refuse, alone or after the lines before it. A
// line added never makes options that were refused right, so the shortest
// refused beginning of the file ends at that line. An option that needs
// another may have it from a later line or the command line.
std::optional<SettingsError> first_refused(const QList<SettingsLine>& lines, QDate today) {
    for (qsizetype index = 0; index < lines.size(); ++index) {
        if (const std::optional<QString> why = failure(lines, index, 1, today))
            return SettingsError{lines[index].number, *why};
        if (const std::optional<QString> why = control_character(lines[index]))
            return SettingsError{lines[index].number, *why};
    }
    if (!failure(lines, 0, lines.size(), today))
        return std::nullopt;
    qsizetype passes = 1;
    qsizetype fails = lines.size();
    while (fails - passes > 1) {
        const qsizetype middle = passes + (fails - passes) / 2;
        (failure(lines, 0, middle, today) ? fails : passes) = middle;
    }
    return SettingsError{lines[fails - 1].number, *failure(lines, 0, fails, today)};
}

// Whether an option the command line gives replaces the setting `name`: a
// view replaces every view, also the grid's --nach-gruppe.
bool replaced(const QString& name, const GivenOptions& command_line) {
    for (auto given = command_line.values.cbegin(); given != command_line.values.cend(); ++given)
        if (given.key() == name || exclude_each_other(given.key(), name) ||
            (names_the_range(given.key()) && names_the_range(name)) ||
            (names_a_view(given.key()) && names_a_view(name)))
            return true;
    return false;
}

GivenOptions merged(const GivenOptions& settings, const GivenOptions& command_line) {
    GivenOptions given = command_line;
    for (auto setting = settings.values.cbegin(); setting != settings.values.cend(); ++setting)
        if (!replaced(setting.key(), command_line))
            given.values.insert(setting.key(), setting.value());
    for (auto setting = settings.group_values.cbegin(); setting != settings.group_values.cend();
         ++setting)
        if (!replaced(setting.key(), command_line))
            given.group_values.insert(setting.key(), setting.value());
    return given;
}

// The line that makes the settings wrong only beside the command line, for a
// check of the whole request (runden-je needs runden, which neither gives):
// the first beginning of the file that fails for the same reason as all of it.
std::optional<SettingsError> refused_beside(const QList<SettingsLine>& lines,
                                            const GivenOptions& command_line, QDate today) {
    const auto why = [&](qsizetype count) {
        GivenOptions given = merged(given_by(lines.cbegin(), lines.cbegin() + count), command_line);
        given.from_settings = true;
        return request_from(given, today).usage_error;
    };
    const std::optional<QString> whole = why(lines.size());
    if (!whole || request_from(command_line, today).usage_error)
        return std::nullopt;
    qsizetype count = 1;
    while (count < lines.size() && why(count) != whole)
        ++count;
    return SettingsError{lines[count - 1].number, *whole};
}

} // namespace

SettingsRequest apply_settings(const QList<QByteArray>& arguments, QByteArrayView bytes,
                               QDate today) {
    const ScannedCommandLine scanned = scan_command_line(arguments, option_spellings());
    if (scanned.error)
        return {parse_request(arguments, today), std::nullopt};
    const ReadSettings read = read_lines(bytes);
    if (read.error)
        return {{}, read.error};
    if (const std::optional<SettingsError> error = first_refused(read.lines, today))
        return {{}, error};
    if (const std::optional<SettingsError> error = refused_beside(read.lines, scanned.given, today))
        return {{}, error};
    const GivenOptions settings = given_by(read.lines.cbegin(), read.lines.cend());
    SettingsRequest applied{request_from(merged(settings, scanned.given), today), std::nullopt};
    for (const SettingsLine& line : read.lines)
        if (line.group.isEmpty() && !replaced(line.name, scanned.given))
            applied.value_lines[line.name].append(line.number);
    return applied;
}
