// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_options.h"

#include "report/bill_texts.h"
#include "report/report_texts.h"
#include "report/worktime_texts.h"
#include "wording/wording.h"

namespace {

constexpr int HELP_COLUMN = 24;

ReportOption shortcut(const QString& description, RangeShortcut range) {
    return {{wording::shortcut_name(range)}, {}, description, range};
}

QList<OptionGroup> make_option_groups() {
    using namespace option_names;
    namespace texts = report_texts;
    return {
        {texts::RANGE_HEADING,
         {
             {{FROM}, texts::DATE_VALUE, texts::FROM_HELP, {}},
             {{TO}, texts::DATE_VALUE, texts::TO_HELP, {}},
             shortcut(texts::TODAY_HELP, RangeShortcut::Today),
             shortcut(texts::YESTERDAY_HELP, RangeShortcut::Yesterday),
             shortcut(texts::WEEK_HELP, RangeShortcut::Week),
             shortcut(texts::LAST_WEEK_HELP, RangeShortcut::LastWeek),
             shortcut(texts::MONTH_HELP, RangeShortcut::Month),
             shortcut(texts::LAST_MONTH_HELP, RangeShortcut::LastMonth),
         }},
        {texts::CHOICE_HEADING,
         {
             {{ONLY}, texts::PATTERN_VALUE, texts::ONLY_HELP, {}, true},
             {{WITHOUT}, texts::PATTERN_VALUE, texts::WITHOUT_HELP, {}, true},
         }},
        {texts::VIEW_HEADING,
         {
             {{BY_DAY}, {}, texts::BY_DAY_HELP, {}},
             {{BY_TEXT}, {}, texts::BY_TEXT_HELP, {}},
             {{GRID}, {}, texts::GRID_HELP, {}},
             {{ROUND}, texts::MINUTES_VALUE, texts::ROUND_HELP, {}},
             {{ROUND_PER}, texts::LEVEL_VALUE, texts::ROUND_PER_HELP, {}},
             {{BY_GROUP}, {}, texts::BY_GROUP_HELP, {}},
             {{RATE}, texts::AMOUNT_VALUE, texts::RATE_HELP, {}, true},
         }},
        {work_time_texts::HEADING,
         {
             {{WORK_TIME}, {}, work_time_texts::WORK_TIME_HELP, {}},
             {{TARGET}, work_time_texts::DURATION_VALUE, work_time_texts::TARGET_HELP, {}, true},
             {{STATE}, work_time_texts::STATE_VALUE, work_time_texts::STATE_HELP, {}},
             {{BREAKS}, texts::PATTERN_VALUE, work_time_texts::BREAKS_HELP, {}, true},
             {{LEAVE}, texts::PATTERN_VALUE, work_time_texts::LEAVE_HELP, {}, true},
             {{SICKNESS}, texts::PATTERN_VALUE, work_time_texts::SICKNESS_HELP, {}, true},
             {{CARRIED_BALANCE}, work_time_texts::DURATION_VALUE, work_time_texts::CARRIED_HELP,
              {}},
         }},
        {texts::FORMAT_HEADING,
         {
             {{CSV}, {}, texts::CSV_HELP, {}},
             {{WORKBOOK}, texts::FILE_VALUE, texts::WORKBOOK_HELP, {}},
             {{TIMESHEET}, texts::FILE_VALUE, texts::TIMESHEET_HELP, {}},
             {{TIMESHEETS}, texts::FOLDER_VALUE, texts::TIMESHEETS_HELP, {}},
             {{SENDER}, texts::LINE_VALUE, texts::SENDER_HELP, {}, true},
         }},
        {bill_texts::BILL_HEADING,
         {
             {{BILL}, bill_texts::NUMBER_VALUE, bill_texts::BILL_HELP, {}},
             {{OPEN}, {}, bill_texts::OPEN_HELP, {}},
             {{BILL_AGAIN}, {}, bill_texts::BILL_AGAIN_HELP, {}},
         }},
        {texts::LOG_HEADING, {{{LOG}, texts::PATH_VALUE, texts::FILE_HELP, {}}}},
        {texts::OTHER_HEADING,
         {
             {{NO_SETTINGS}, {}, texts::NO_SETTINGS_HELP, {}},
             {{QStringLiteral("h"), HELP}, {}, texts::HELP_HELP, {}},
             {{QStringLiteral("v"), VERSION}, {}, texts::VERSION_HELP, {}},
             {{STATUS_FD}, texts::DESCRIPTOR_VALUE, {}, {}, false, false},
         }},
    };
}

// A long option alone lines up with the long name after a short one.
QString option_label(const ReportOption& option) {
    QStringList names;
    for (const QString& name : option.names)
        names << dashed(name);
    QString label = names.join(QStringLiteral(", "));
    if (!option.value_name.isEmpty())
        label += u'=' + option.value_name;
    return (option.names.first().size() == 1 ? QStringLiteral("  ") : QStringLiteral("      ")) +
           label;
}

// A label too long for its column has its description on the lines under it.
QString option_help(const ReportOption& option) {
    const QStringList lines = option.description.split(u'\n');
    const QString label = option_label(option);
    QString text = label.size() < HELP_COLUMN - 1
                       ? label.leftJustified(HELP_COLUMN - 1) + u' ' + lines.first() + u'\n'
                       : label + u'\n' + QString(HELP_COLUMN, u' ') + lines.first() + u'\n';
    for (qsizetype line = 1; line < lines.size(); ++line)
        text += QString(HELP_COLUMN, u' ') + lines[line] + u'\n';
    return text;
}

} // namespace

const QList<OptionGroup>& option_groups() {
    static const QList<OptionGroup> groups = make_option_groups();
    return groups;
}

const QList<OptionSpelling>& option_spellings() {
    static const QList<OptionSpelling> spellings = [] {
        QList<OptionSpelling> spellings;
        for (const OptionGroup& group : option_groups())
            for (const ReportOption& option : group.options)
                spellings.append({option.names, !option.value_name.isEmpty()});
        return spellings;
    }();
    return spellings;
}

QString help_text() {
    QString text = report_texts::help_intro();
    for (const OptionGroup& group : option_groups()) {
        text += u'\n' + group.heading + u'\n';
        for (const ReportOption& option : group.options)
            if (option.listed)
                text += option_help(option);
    }
    return text + report_texts::help_rules() + work_time_texts::help_rules();
}
