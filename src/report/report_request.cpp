// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_request.h"

#include "report/report_options.h"
#include "report/report_texts.h"
#include "tasklog/task_entry.h"

#include <QCommandLineParser>
#include <QRegularExpression>

namespace {

using namespace option_names;

struct RangeChoice {
    ReportRange range;
    std::optional<QString> error;
};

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

QList<ReportOption> valued_options() {
    return options_where([](const ReportOption& option) { return !option.value_name.isEmpty(); });
}

// QCommandLineParser explains in English; its two messages besides unknown
// options name the option in quotes.
QString parse_error(const QCommandLineParser& parser) {
    if (!parser.unknownOptionNames().isEmpty())
        return report_texts::unknown_option(dashed(parser.unknownOptionNames().first()));
    const QString error = parser.errorText();
    const QRegularExpressionMatch quoted =
        QRegularExpression(QStringLiteral("'(.*)'")).match(error);
    const QString option = quoted.hasMatch() ? quoted.captured(1) : QString();
    if (error.startsWith(QLatin1String("Missing value")))
        return report_texts::missing_value(option);
    if (error.startsWith(QLatin1String("Unexpected value")))
        return report_texts::unexpected_value(option);
    return report_texts::invalid_command_line(error);
}

std::optional<QDate> date_option(const QCommandLineParser& parser, const QString& name,
                                 std::optional<QString>& error) {
    if (!parser.isSet(name))
        return QDate();
    const QString value = parser.value(name);
    const std::optional<QDate> date = parse_date(value.toUtf8());
    if (!date)
        error = report_texts::not_a_date(value, dashed(name));
    return date;
}

// The range options given, shortcuts first.
QStringList chosen_ranges(const QCommandLineParser& parser) {
    QStringList chosen;
    for (const ReportOption& option : range_shortcuts())
        if (parser.isSet(option.names.first()))
            chosen << dashed(option.names.first());
    if (parser.isSet(FROM) || parser.isSet(TO))
        chosen << dashed(parser.isSet(FROM) ? FROM : TO);
    return chosen;
}

// The range of the shortcut given, or else this week.
ReportRange given_shortcut_range(const QCommandLineParser& parser, QDate today) {
    for (const ReportOption& option : range_shortcuts())
        if (parser.isSet(option.names.first()))
            return shortcut_range(*option.shortcut, today);
    return shortcut_range(RangeShortcut::Week, today);
}

RangeChoice choose_range(const QCommandLineParser& parser, QDate today) {
    const QStringList chosen = chosen_ranges(parser);
    if (chosen.size() > 1)
        return {{}, report_texts::one_range_only(chosen[0], chosen[1])};
    if (!parser.isSet(FROM) && !parser.isSet(TO))
        return {given_shortcut_range(parser, today), std::nullopt};

    std::optional<QString> error;
    const std::optional<QDate> first = date_option(parser, FROM, error);
    const std::optional<QDate> last = date_option(parser, TO, error);
    if (error)
        return {{}, error};
    if (first->isValid() && last->isValid() && *first > *last)
        return {{}, report_texts::empty_range(parser.value(FROM), parser.value(TO))};
    return {{*first, *last}, std::nullopt};
}

// QCommandLineParser hands out QStrings, in which bytes that are not UTF-8
// are lost; the file is opened by the bytes of its argument, found the way
// the parser went through them. Only after a successful parse: every
// argument is then an option or an option's value.
std::filesystem::path raw_value(const QList<QByteArray>& arguments, const QString& name) {
    const QByteArray option = "--" + name.toLatin1();
    for (qsizetype at = 1; at < arguments.size(); ++at) {
        const QByteArray& argument = arguments[at];
        if (argument.startsWith(option + '='))
            return argument.sliced(option.size() + 1).toStdString();
        if (argument == option && at + 1 < arguments.size())
            return arguments[at + 1].toStdString();
        for (const ReportOption& valued : valued_options())
            if (argument == "--" + valued.names.first().toLatin1())
                ++at;
    }
    return {};
}

bool parse(QCommandLineParser& parser, const QList<QByteArray>& arguments) {
    for (const OptionGroup& group : option_groups())
        for (const ReportOption& option : group.options)
            parser.addOption(
                QCommandLineOption(option.names, option.description, option.value_name));
    QStringList decoded;
    for (const QByteArray& argument : arguments)
        decoded << QString::fromLocal8Bit(argument);
    return parser.parse(decoded);
}

// Pairs of options of which only one may be given: two views, two formats,
// and a view beside the workbook, which holds them all.
std::optional<QString> conflict(const QCommandLineParser& parser) {
    static const QList<std::pair<QString, QString>> exclusive{
        {BY_TEXT, GRID}, {CSV, WORKBOOK}, {BY_TEXT, WORKBOOK}, {GRID, WORKBOOK}};
    for (const auto& [first, second] : exclusive)
        if (parser.isSet(first) && parser.isSet(second))
            return report_texts::exclusive_options(dashed(first), dashed(second));
    return std::nullopt;
}

constexpr int MOST_ROUND_MINUTES = 60;

// 0 when not given; nothing for a value that is no whole number of minutes
// from 1 to an hour: billing counts in parts of an hour, and a larger value
// is more likely a slip of the finger.
std::optional<int> round_minutes(const QCommandLineParser& parser) {
    if (!parser.isSet(ROUND))
        return 0;
    bool number = false;
    const int minutes = parser.value(ROUND).toInt(&number);
    if (!number || minutes < 1 || minutes > MOST_ROUND_MINUTES)
        return std::nullopt;
    return minutes;
}

ReportRequest::View chosen_view(const QCommandLineParser& parser) {
    if (parser.isSet(BY_TEXT))
        return ReportRequest::View::PerText;
    return parser.isSet(GRID) ? ReportRequest::View::Grid : ReportRequest::View::PerDay;
}

ReportRequest::Format chosen_format(const QCommandLineParser& parser) {
    if (parser.isSet(WORKBOOK))
        return ReportRequest::Format::Workbook;
    return parser.isSet(CSV) ? ReportRequest::Format::Csv : ReportRequest::Format::Table;
}

ParsedRequest wrong(const QString& why) {
    return {{}, why};
}

// Help or version, which ignore the rest of the command line.
ParsedRequest only(ReportRequest::Action action) {
    ReportRequest request;
    request.action = action;
    return {request, std::nullopt};
}

} // namespace

ParsedRequest parse_request(const QList<QByteArray>& arguments, QDate today) {
    QCommandLineParser parser;
    if (!parse(parser, arguments))
        return wrong(parse_error(parser));
    if (parser.isSet(HELP))
        return only(ReportRequest::Action::Help);
    if (parser.isSet(VERSION))
        return only(ReportRequest::Action::Version);
    if (!parser.positionalArguments().isEmpty())
        return wrong(report_texts::unexpected_argument(parser.positionalArguments().first()));
    for (const ReportOption& valued : valued_options())
        if (parser.values(valued.names.first()).size() > 1)
            return wrong(report_texts::given_twice(dashed(valued.names.first())));
    if (const std::optional<QString> error = conflict(parser))
        return wrong(*error);
    if (parser.isSet(WORKBOOK) && parser.value(WORKBOOK).isEmpty())
        return wrong(report_texts::missing_value(dashed(WORKBOOK)));
    const RangeChoice range = choose_range(parser, today);
    if (range.error)
        return wrong(*range.error);
    const std::optional<int> minutes = round_minutes(parser);
    if (!minutes)
        return wrong(report_texts::not_round_minutes(parser.value(ROUND), MOST_ROUND_MINUTES));
    ReportRequest request;
    request.range = range.range;
    request.view = chosen_view(parser);
    request.format = chosen_format(parser);
    request.round_minutes = *minutes;
    if (parser.isSet(LOG))
        request.file = raw_value(arguments, LOG);
    if (parser.isSet(WORKBOOK))
        request.workbook = raw_value(arguments, WORKBOOK);
    return {request, std::nullopt};
}
