// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_status.h"

#include "wording/visible_text.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace {

constexpr QByteArrayView WORKBOOK = "workbook";
constexpr QByteArrayView TIMESHEET = "timesheet";
constexpr QByteArrayView NOT_IN_FORMAT = "lines-not-in-format";
// The count, then the first numbers.
constexpr QByteArrayView NOT_UTF8 = "lines-not-utf8";
constexpr QByteArrayView UNREADABLE = "unreadable-entries";
constexpr QByteArrayView RATE_WITHOUT_ENTRIES = "rate-without-entries";
// The option's long name, then the pattern.
constexpr QByteArrayView PATTERN_MATCHING_NOTHING = "pattern-matching-nothing";
constexpr QByteArrayView FAILURE = "failure";

QByteArray line(QByteArrayView key, const QString& value) {
    return key.toByteArray() + ' ' + visible_text(value).toUtf8() + '\n';
}

QByteArray count_line(QByteArrayView key, qsizetype count) {
    return count > 0 ? line(key, QString::number(count)) : QByteArray();
}

QString numbers(qsizetype count, const QList<qsizetype>& first) {
    QStringList words{QString::number(count)};
    for (const qsizetype number : first)
        words << QString::number(number);
    return words.join(u' ');
}

qsizetype count_of(QByteArrayView word) {
    return std::max<qsizetype>(0, word.toLongLong());
}

// A count below the numbers named, or without any, says nothing sure.
void take_numbers(QByteArrayView value, wording::SkippedLines& skipped) {
    const QList<QByteArray> words = value.toByteArray().split(' ');
    if (words.size() < 2)
        return;
    skipped.first_not_utf8.clear();
    for (const QByteArray& word :
         words.sliced(1).first(std::min(words.size() - 1, wording::MOST_LINES_NAMED)))
        skipped.first_not_utf8 << count_of(word);
    skipped.not_utf8 = std::max(count_of(words.first()), skipped.first_not_utf8.size());
}

// A value without the option's name before the pattern says nothing sure.
void take_pattern(const QString& value, QList<UnmatchedPattern>& patterns) {
    const qsizetype space = value.indexOf(u' ');
    if (space > 0)
        patterns.append({value.first(space), value.sliced(space + 1)});
}

void take(QByteArrayView key, QByteArrayView value, ReportStatus& status) {
    const QString text = QString::fromUtf8(value);
    if (key == WORKBOOK)
        status.workbook = text;
    else if (key == TIMESHEET)
        status.timesheets << text;
    else if (key == NOT_IN_FORMAT)
        status.skipped.not_in_format = count_of(value);
    else if (key == NOT_UTF8)
        take_numbers(value, status.skipped);
    else if (key == UNREADABLE)
        status.skipped.unreadable_entries = count_of(value);
    else if (key == RATE_WITHOUT_ENTRIES)
        status.rates_without_entries << text;
    else if (key == PATTERN_MATCHING_NOTHING)
        take_pattern(text, status.patterns_matching_nothing);
    else if (key == FAILURE)
        status.failure << text;
}

} // namespace

QByteArray status_lines(const ReportStatus& status) {
    const wording::SkippedLines& skipped = status.skipped;
    QByteArray lines = status.workbook.isEmpty() ? QByteArray() : line(WORKBOOK, status.workbook);
    for (const QString& timesheet : status.timesheets)
        lines += line(TIMESHEET, timesheet);
    lines += count_line(NOT_IN_FORMAT, skipped.not_in_format);
    if (skipped.not_utf8 > 0)
        lines += line(NOT_UTF8, numbers(skipped.not_utf8, skipped.first_not_utf8));
    lines += count_line(UNREADABLE, skipped.unreadable_entries);
    for (const QString& group : status.rates_without_entries)
        lines += line(RATE_WITHOUT_ENTRIES, group);
    for (const UnmatchedPattern& unmatched : status.patterns_matching_nothing)
        lines += line(PATTERN_MATCHING_NOTHING, unmatched.option + u' ' + unmatched.pattern);
    for (const QString& sentence : status.failure)
        lines += line(FAILURE, sentence);
    return lines;
}

ReportStatus read_status(QByteArrayView lines) {
    ReportStatus status;
    for (const QByteArray& line : lines.toByteArray().split('\n')) {
        const qsizetype space = line.indexOf(' ');
        if (space > 0)
            take(line.first(space), line.sliced(space + 1), status);
    }
    return status;
}

void send_status(int descriptor, const ReportStatus& status) {
    const QByteArray lines = status_lines(status);
    for (qsizetype sent = 0; sent < lines.size();) {
        const ssize_t written = ::write(descriptor, lines.constData() + sent, lines.size() - sent);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        sent += written;
    }
}
