// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/report_output.h"
#include "report/report_texts.h"
#include "report/view_parts.h"
#include "wording/visible_text.h"

using namespace view_parts;

QByteArray texts_text(const RangeEntries& report, const ReportRange& range) {
    const QList<TextSum> sums = text_sums(report);
    const LinesBilled billed = billed_texts(report, sums);
    QList<SumLine> lines;
    for (qsizetype at = 0; at < sums.size(); ++at) {
        const TextSum& sum = sums[at];
        lines.append({visible_text(sum.text) + marks(sum.running, sum.negative), sum.seconds,
                      sum.entries, billed.lines[at]});
    }
    const QString text = head_lines(report, range, false) + u'\n' +
                         sum_table(report, lines, report_texts::TEXT_HEADING) + u'\n' +
                         grand_total_line(report, billed.total);
    return text.toUtf8();
}

namespace {

// With rounding, the time without it goes after the hours.
constexpr qsizetype TEXTS_CSV_UNROUNDED_COLUMN = 5;

QStringList text_row(const RangeEntries& report, const QString& kind, const QString& text,
                     const TextSum& sum, const Billed& billed) {
    return with_amount(report,
                       with_unrounded(report,
                                      {kind, text, QString::number(sum.entries), total(sum.seconds),
                                       csv_decimal(billed.hundredths),
                                       report_texts::notes(sum.running, sum.negative)},
                                      TEXTS_CSV_UNROUNDED_COLUMN, total(sum.exact_seconds)),
                       amount_field(billed));
}

} // namespace

QByteArray texts_csv(const RangeEntries& report) {
    QList<QStringList> rows{with_amount(report,
                                        with_unrounded(report, report_texts::TEXTS_CSV_HEADER,
                                                       TEXTS_CSV_UNROUNDED_COLUMN,
                                                       report_texts::UNROUNDED_HEADING),
                                        report_texts::AMOUNT_HEADING)};
    const QList<TextSum> sums = text_sums(report);
    const LinesBilled billed = billed_texts(report, sums);
    for (qsizetype at = 0; at < sums.size(); ++at)
        rows.append(text_row(report, report_texts::TEXT_ROW, csv_log_text(sums[at].text), sums[at],
                             billed.lines[at]));
    TextSum all;
    all.entries = report.entries.size();
    all.seconds = total_seconds(report);
    all.exact_seconds = exact_total_seconds(report);
    rows.append(text_row(report, report_texts::TOTAL_ROW, QString(), all, billed.total));
    return csv_lines(report, rows);
}
