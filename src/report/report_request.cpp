// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_request.h"

#include "command/command_line.h"
#include "command/command_texts.h"
#include "command/typed_dates.h"
#include "report/bill_texts.h"
#include "report/report_options.h"
#include "report/report_texts.h"
#include "wording/visible_text.h"
#include "wording/wording.h"

namespace {

using namespace option_names;

// The chosen range, or in `error` why there is none; with an error the range is a default one and
// must not be used.
struct RangeChoice {
    ReportRange range;
    std::optional<QString> error;
};

// Copies of the options that pass the test, in the order of option_groups(). That order decides
// which option an error message names first.
QList<ReportOption> options_where(bool (*wanted)(const ReportOption&)) {
    QList<ReportOption> options;
    for (const OptionGroup& group : option_groups())
        for (const ReportOption& option : group.options)
            if (wanted(option))
                options << option;
    return options;
}

QList<ReportOption> range_shortcuts() {
    return options_where([](const ReportOption& option) { return option.shortcut.has_value(); });
}

// Options that take one value; request_from refuses a second value for them. Flags without a value
// and repeatable options are left out.
QList<ReportOption> single_valued_options() {
    return options_where([](const ReportOption& option) {
        return !option.value_name.isEmpty() && !option.repeatable;
    });
}

std::optional<QDate> date_option(const GivenOptions& given, const QString& name,
                                 std::optional<QString>& error) {
    if (!given.has(name))
        return QDate();
    const DateReading date = read_typed_date(given.bytes(name));
    if (date.problem == DateReading::Problem::None)
        return date.date;
    error = date.problem == DateReading::Problem::Form
                ? report_texts::not_a_date(given.shown(name), given.written(name))
                : wording::no_such_date(given.shown(name), given.written(name), date);
    return std::nullopt;
}

// The range options given, shortcuts first.
QStringList chosen_ranges(const GivenOptions& given) {
    QStringList chosen;
    for (const ReportOption& option : range_shortcuts())
        if (given.has(option.names.last()))
            chosen << given.written(option.names.last());
    if (given.has(FROM) || given.has(TO))
        chosen << given.written(given.has(FROM) ? FROM : TO);
    return chosen;
}

// The range of the shortcut given, or else this week.
ReportRange given_shortcut_range(const GivenOptions& given, QDate today) {
    for (const ReportOption& option : range_shortcuts())
        if (given.has(option.names.last()))
            return shortcut_range(*option.shortcut, today);
    return shortcut_range(RangeShortcut::Week, today);
}

RangeChoice choose_range(const GivenOptions& given, QDate today) {
    const QStringList chosen = chosen_ranges(given);
    if (chosen.size() > 1)
        return {{}, report_texts::one_range_only(chosen[0], chosen[1])};
    if (!given.has(FROM) && !given.has(TO))
        return {given_shortcut_range(given, today), std::nullopt};

    std::optional<QString> error;
    const std::optional<QDate> first = date_option(given, FROM, error);
    const std::optional<QDate> last = date_option(given, TO, error);
    if (error)
        return {{}, error};
    if (first->isValid() && last->isValid() && *first > *last)
        return {{},
                report_texts::empty_range(given.written(FROM), given.shown(FROM), given.written(TO),
                                          given.shown(TO))};
    return {{*first, *last}, std::nullopt};
}

// Pairs of options of which only one may be given: two views (--nach-gruppe
// makes the grid one per group), two formats,
// and a view beside the workbook, which holds them all, or beside a
// timesheet, which has a layout of its own (the working-time record prints
// as a form of its own with --pdf).
const QList<std::pair<QString, QString>>& exclusive_pairs() {
    static const QList<std::pair<QString, QString>> pairs{
        {BY_TEXT, GRID},     {CSV, WORKBOOK},      {BY_TEXT, WORKBOOK}, {GRID, WORKBOOK},
        {BY_TEXT, BY_GROUP}, {BY_GROUP, WORKBOOK}, {BY_DAY, BY_TEXT},   {BY_DAY, GRID},
        {BY_DAY, BY_GROUP},  {BY_DAY, WORKBOOK},
        // The working-time record counts every entry as it is: it neither
        // rounds, chooses nor bills.
        {WORK_TIME, BY_DAY}, {WORK_TIME, BY_TEXT}, {WORK_TIME, GRID},    {WORK_TIME, BY_GROUP},
        {WORK_TIME, ROUND},  {WORK_TIME, ROUND_PER}, {WORK_TIME, RATE}, {WORK_TIME, ONLY},
        {WORK_TIME, WITHOUT}, {WORK_TIME, BILL}, {WORK_TIME, OPEN}, {WORK_TIME, BILL_AGAIN}};
    static const QList<std::pair<QString, QString>> with_timesheets = [] {
        QList<std::pair<QString, QString>> all = pairs;
        for (const QString& timesheet : {TIMESHEET, TIMESHEETS})
            for (const QString& other : {BY_DAY, BY_TEXT, GRID, BY_GROUP, CSV, WORKBOOK})
                all.append({other, timesheet});
        // The record prints as one form, never one per group.
        all.append({WORK_TIME, TIMESHEETS});
        all.append({TIMESHEET, TIMESHEETS});
        return all;
    }();
    return with_timesheets;
}

std::optional<QString> conflict(const GivenOptions& given) {
    for (const auto& [first, second] : exclusive_pairs())
        if (given.has(first) && given.has(second))
            return report_texts::exclusive_options(given.written(first), given.written(second));
    return std::nullopt;
}

constexpr int MOST_ROUND_MINUTES = 60;

// 0 when not given; nothing for a value that is no whole number of minutes
// from 1 to an hour: billing counts in parts of an hour, and a larger value
// is more likely a slip of the finger.
std::optional<int> round_minutes(const GivenOptions& given) {
    if (!given.has(ROUND))
        return 0;
    bool number = false;
    // toInt also clears `number` for text such as "7,5" and for values too large for an int. A
    // given 0 is refused, so that 0 in the result can only mean that the option is missing; 60
    // passes, 61 does not.
    const int minutes = given.text(ROUND).toInt(&number);
    if (!number || minutes < 1 || minutes > MOST_ROUND_MINUTES)
        return std::nullopt;
    return minutes;
}

// Nothing for a level --runden-je does not know.
std::optional<RoundingLevel> rounding_level(const GivenOptions& given) {
    static const QHash<QString, RoundingLevel> levels{
        {QStringLiteral("eintrag"), RoundingLevel::Entry},
        {QStringLiteral("text-und-tag"), RoundingLevel::TextAndDay},
        {QStringLiteral("tag"), RoundingLevel::Day}};
    if (!given.has(ROUND_PER))
        return RoundingLevel::Entry;
    // The word must match exactly, including case: "tag" is found, "Tag" is not.
    const auto level = levels.constFind(given.text(ROUND_PER));
    return level == levels.cend() ? std::nullopt : std::optional(*level);
}


// A group's rate, "Kunde Müller=95" on the command line or "satz Kunde
// Müller = 95" in the settings: a rate for no group, or a second for a group
// in another spelling, is most likely a slip.
std::optional<QString> group_rate(const GivenOptions& given, const QString& group,
                                  const QByteArray& amount, Rates& rates) {
    const std::optional<qint64> cents = parse_euros(amount);
    if (!cents)
        return report_texts::not_a_rate(visible_bytes(amount), given.written(RATE));
    if (rate_key(group).isEmpty())
        return report_texts::rate_without_group(visible_text(group) + u'=' + visible_bytes(amount),
                                                given.written(RATE));
    for (const GroupRate& earlier : rates.by_group)
        if (rate_key(earlier.group) == rate_key(group))
            return report_texts::group_rated_twice(visible_text(earlier.group),
                                                   visible_text(group));
    rates.by_group.append({group.trimmed(), *cents});
    return std::nullopt;
}

// --satz BETRAG once, --satz GRUPPE=BETRAG for each group, and the settings'
// lines "satz GRUPPE = BETRAG". An amount holds no "=", a group's name may.
std::optional<QString> rates(const GivenOptions& given, Rates& rates) {
    for (const QByteArray& value : given.values.value(RATE)) {
        const qsizetype equals = value.lastIndexOf('=');
        if (equals >= 0) {
            if (const auto error = group_rate(given, QString::fromLocal8Bit(value.first(equals)),
                                              value.sliced(equals + 1), rates))
                return error;
            continue;
        }
        if (rates.per_hour)
            return command_texts::given_twice(given.written(RATE));
        rates.per_hour = parse_euros(value);
        if (!rates.per_hour)
            return report_texts::not_a_rate(visible_bytes(value), given.written(RATE));
    }
    for (const auto& [group, amount] : given.group_values.value(RATE))
        if (const auto error = group_rate(given, group, amount, rates))
            return error;
    return std::nullopt;
}

// Rounding level, filter and rate, into `request`; why not, in words.
std::optional<QString> billing(const GivenOptions& given, OptionsGiven part,
                               ReportRequest& request) {
    const std::optional<RoundingLevel> level = rounding_level(given);
    if (!level)
        return report_texts::not_a_level(given.shown(ROUND_PER), given.written(ROUND_PER));
    if (part == OptionsGiven::All && given.has(ROUND_PER) && !given.has(ROUND))
        return report_texts::level_without_rounding(given.written(ROUND_PER), given.written(ROUND));
    request.round_per = *level;
    if (const auto error = given.nonblank_values(ONLY, request.filter.only))
        return error;
    if (const auto error = given.nonblank_values(WITHOUT, request.filter.without))
        return error;
    return rates(given, request.rates);
}

// --abrechnen, --offen and --erneut-abrechnen, into `request`. A number is
// a person's to type, but one that is empty or holds a control character is
// a slip no invoice carries.
std::optional<QString> bill_options(const GivenOptions& given, ReportRequest& request) {
    request.open_only = given.has(OPEN);
    request.bill_again = given.has(BILL_AGAIN);
    if (request.bill_again && !given.has(BILL))
        return bill_texts::bill_again_alone(given.written(BILL_AGAIN), dashed(BILL));
    if (!given.has(BILL))
        return std::nullopt;
    const QString number = QString::fromUtf8(given.bytes(BILL)).trimmed();
    // A CSV's or a workbook's note names the bill as it stands: its field's
    // separator or a quote would split or end the field.
    const auto unfit = [](QChar c) { return is_control_character(c) || c == u';' || c == u'"'; };
    if (number.isEmpty() || !given.bytes(BILL).isValidUtf8() ||
        std::any_of(number.begin(), number.end(), unfit))
        return bill_texts::bad_bill_number(visible_bytes(given.bytes(BILL)), given.written(BILL));
    request.bill = number;
    return std::nullopt;
}

ReportRequest::View chosen_view(const GivenOptions& given) {
    if (given.has(WORK_TIME))
        return ReportRequest::View::WorkTime;
    if (given.has(BY_TEXT))
        return ReportRequest::View::PerText;
    if (given.has(BY_GROUP))
        return given.has(GRID) ? ReportRequest::View::GridPerGroup : ReportRequest::View::PerGroup;
    return given.has(GRID) ? ReportRequest::View::Grid : ReportRequest::View::PerDay;
}

ReportRequest::Format chosen_format(const GivenOptions& given) {
    if (given.has(WORKBOOK))
        return ReportRequest::Format::Workbook;
    if (given.has(TIMESHEET))
        return ReportRequest::Format::Timesheet;
    if (given.has(TIMESHEETS))
        return ReportRequest::Format::Timesheets;
    return given.has(CSV) ? ReportRequest::Format::Csv : ReportRequest::Format::Table;
}

// Nothing for what is no whole number of a descriptor.
std::optional<int> descriptor(const QByteArray& value) {
    bool number = false;
    const int descriptor = value.toInt(&number);
    if (!number || descriptor < 0)
        return std::nullopt;
    return descriptor;
}

// The log, the workbook or the timesheets, the settings and the status's
// descriptor, into `request`; why not, in words.
std::optional<QString> files(const GivenOptions& given, ReportRequest& request) {
    if (given.has(LOG))
        request.file = given.bytes(LOG).toStdString();
    if (given.has(WORKBOOK))
        request.workbook = given.bytes(WORKBOOK).toStdString();
    for (const QString& timesheet : {TIMESHEET, TIMESHEETS})
        if (given.has(timesheet))
            request.timesheet = given.bytes(timesheet).toStdString();
    request.reads_settings = !given.has(NO_SETTINGS);
    if (!given.has(STATUS_FD))
        return std::nullopt;
    request.status_fd = descriptor(given.bytes(STATUS_FD));
    if (!request.status_fd)
        return report_texts::not_a_descriptor(given.shown(STATUS_FD), given.written(STATUS_FD));
    return std::nullopt;
}

ParsedRequest wrong(const QString& why) {
    return refused<ReportRequest>(why);
}

} // namespace

// The order of the two names does not matter. An option is not exclusive with itself, since no
// pair holds the same name twice.
bool exclude_each_other(const QString& first, const QString& second) {
    for (const auto& [one, other] : exclusive_pairs())
        if ((first == one && second == other) || (first == other && second == one))
            return true;
    return false;
}

bool names_a_view(const QString& name) {
    return name == BY_DAY || name == BY_TEXT || name == GRID || name == BY_GROUP ||
           name == WORK_TIME;
}

// A shortcut is recognised by the last of its names, the one under which it is looked up in the
// given options; its other names yield false.
bool names_the_range(const QString& name) {
    if (name == FROM || name == TO)
        return true;
    for (const ReportOption& option : range_shortcuts())
        if (option.names.last() == name)
            return true;
    return false;
}

ParsedRequest request_from(const GivenOptions& given, QDate today, OptionsGiven part) {
    if (const std::optional<ParsedRequest> first = decided_first<ReportRequest>(given))
        return *first;
    for (const ReportOption& valued : single_valued_options())
        if (given.values.value(valued.names.last()).size() > 1)
            return wrong(command_texts::given_twice(given.written(valued.names.last())));
    if (const std::optional<QString> error = conflict(given))
        return wrong(*error);
    for (const QString& output : {WORKBOOK, TIMESHEET, TIMESHEETS})
        if (given.has(output) && given.bytes(output).isEmpty())
            return wrong(command_texts::missing_value(dashed(output)));
    const RangeChoice range = choose_range(given, today);
    if (range.error)
        return wrong(*range.error);
    const std::optional<int> minutes = round_minutes(given);
    if (!minutes)
        return wrong(report_texts::not_round_minutes(given.shown(ROUND), given.written(ROUND),
                                                     MOST_ROUND_MINUTES));
    ReportRequest request;
    if (const std::optional<QString> error = billing(given, part, request))
        return wrong(*error);
    if (const std::optional<QString> error = given.nonblank_values(SENDER, request.sender))
        return wrong(*error);
    if (const std::optional<QString> error = read_work_time_options(given, request.work_time))
        return wrong(*error);
    if (const std::optional<QString> error = bill_options(given, request))
        return wrong(*error);
    request.range = range.range;
    request.view = chosen_view(given);
    request.format = chosen_format(given);
    request.round_minutes = *minutes;
    if (const std::optional<QString> error = files(given, request))
        return wrong(*error);
    return {request, std::nullopt};
}

ParsedRequest parse_request(const QList<QByteArray>& arguments, QDate today) {
    const ScannedCommandLine scanned = scan_command_line(arguments, option_spellings());
    if (scanned.error)
        return wrong(command_texts::scan_error(*scanned.error));
    return request_from(scanned.given, today);
}
