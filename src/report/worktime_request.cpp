// SPDX-License-Identifier: GPL-3.0-or-later
#include "worktime_request.h"

#include "command/command_line.h"
#include "command/command_texts.h"
#include "report/report_options.h"
#include "report/worktime_texts.h"
#include "wording/visible_text.h"

#include <QRegularExpression>

namespace {

using namespace option_names;

// Five digits of hours hold any balance a person carries, and no overflow.
const QRegularExpression& clock_form() {
    static const QRegularExpression form(QStringLiteral("^(-?)(\\d{1,5}):([0-5]\\d)$"));
    return form;
}

// Monday as 0; nothing for a name that is no weekday.
std::optional<int> weekday_named(const QString& name) {
    const qsizetype at = work_time_texts::WEEKDAY_NAMES.indexOf(name.trimmed().toLower());
    return at < 0 ? std::nullopt : std::optional(int(at));
}

// A day's target: none below zero, none longer than the day.
std::optional<qint64> target(const QByteArray& value) {
    const std::optional<qint64> seconds = parse_work_clock(value);
    if (!seconds || *seconds < 0 || *seconds > LONGEST_TARGET_SECONDS)
        return std::nullopt;
    return seconds;
}

// "soll = 8:00" from Monday to Friday, "soll freitag = 6:00" for one day,
// whichever line stands first: a day's own target wins.
std::optional<QString> targets(const GivenOptions& given, WorkContract& contract) {
    QList<std::pair<QString, QByteArray>> days = given.group_values.value(TARGET);
    std::optional<qint64> weekdays;
    for (const QByteArray& value : given.values.value(TARGET)) {
        const qsizetype equals = value.indexOf('=');
        if (equals >= 0) {
            days.append({QString::fromLocal8Bit(value.first(equals)), value.sliced(equals + 1)});
            continue;
        }
        if (weekdays)
            return command_texts::given_twice(given.written(TARGET));
        weekdays = target(value);
        if (!weekdays)
            return work_time_texts::not_a_target(visible_bytes(value), given.written(TARGET));
    }
    if (weekdays)
        contract = WorkContract::weekdays(*weekdays);
    std::array<bool, 7> named{};
    for (const auto& [day, value] : days) {
        const std::optional<int> weekday = weekday_named(day);
        if (!weekday)
            return work_time_texts::not_a_weekday(visible_text(day), given.written(TARGET));
        if (named[std::size_t(*weekday)])
            return command_texts::given_twice(given.written(TARGET) + u' ' +
                                              visible_text(day.trimmed()));
        named[std::size_t(*weekday)] = true;
        const std::optional<qint64> seconds = target(value);
        if (!seconds)
            return work_time_texts::not_a_target(visible_bytes(value), given.written(TARGET) + u' ' +
                                                                           visible_text(day.trimmed()));
        contract.target_seconds[std::size_t(*weekday)] = *seconds;
    }
    return std::nullopt;
}


std::optional<QString> state(const GivenOptions& given, std::optional<State>& state) {
    if (!given.has(STATE))
        return std::nullopt;
    state = state_from_code(given.text(STATE).trimmed());
    if (!state)
        return work_time_texts::not_a_state(given.shown(STATE), given.written(STATE));
    return std::nullopt;
}

std::optional<QString> carried(const GivenOptions& given, WorkTimeRequest& request) {
    if (!given.has(CARRIED_BALANCE))
        return std::nullopt;
    const std::optional<qint64> seconds = parse_work_clock(given.bytes(CARRIED_BALANCE));
    if (!seconds)
        return work_time_texts::not_a_balance(given.shown(CARRIED_BALANCE),
                                              given.written(CARRIED_BALANCE));
    request.carried_balance_seconds = *seconds;
    request.balance_carried = true;
    return std::nullopt;
}

} // namespace

std::optional<qint64> parse_work_clock(QByteArrayView text) {
    const QRegularExpressionMatch match =
        clock_form().match(QString::fromLatin1(text.trimmed()));
    if (!match.hasMatch())
        return std::nullopt;
    const qint64 seconds =
        match.captured(2).toLongLong() * SECONDS_PER_HOUR + match.captured(3).toLongLong() * 60;
    return match.captured(1).isEmpty() ? seconds : -seconds;
}

std::optional<QString> read_work_time_options(const GivenOptions& given,
                                              WorkTimeRequest& request) {
    WorkRules& rules = request.rules;
    if (const auto error = targets(given, rules.contract))
        return error;
    if (const auto error = state(given, rules.state))
        return error;
    if (const auto error = given.nonblank_values(BREAKS, rules.break_patterns))
        return error;
    if (const auto error = given.nonblank_values(LEAVE, rules.leave_patterns))
        return error;
    if (const auto error = given.nonblank_values(SICKNESS, rules.sickness_patterns))
        return error;
    return carried(given, request);
}
