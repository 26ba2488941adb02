// SPDX-License-Identifier: GPL-3.0-or-later
#include "worktime_pdf.h"

#include "report/report_range.h"
#include "report/report_texts.h"
#include "report/worktime_texts.h"
#include "timesheet/pdf_pages.h"
#include "timesheet/timesheet_pdf.h"
#include "timesheet/timesheet_texts.h"
#include "timesheet/timesheet_writer.h"
#include "wording/visible_text.h"

#include <array>

namespace {

namespace texts = work_time_texts;
using namespace pdf_pages;

constexpr qreal TABLE_POINTS = 8;

// The widths of Datum, Beginn, Ende, Pausen, Arbeitszeit, Soll and Saldo;
// Hinweis has the rest of the frame, wide enough for a note's words.
constexpr std::array<qreal, 7> FIGURE_COLUMNS{mm(25), mm(13), mm(12), mm(14), mm(20), mm(13), mm(15)};

constexpr qreal column_x(std::size_t column) {
    qreal x = LEFT;
    for (std::size_t at = 0; at < column; ++at)
        x += FIGURE_COLUMNS[at];
    return x;
}

constexpr qreal NOTES_X = column_x(FIGURE_COLUMNS.size());
constexpr qreal NOTES_WIDTH = LEFT + WIDTH - NOTES_X;
// The sums' labels and their figures, right-aligned at the end.
constexpr qreal SUMS_WIDTH = mm(80);

// The date left, the six figures right-aligned, each in its column.
void paint_cells(QPainter& painter, const QFont& chosen, qreal top, const QString& date,
                 const QStringList& figures) {
    draw(painter, chosen, {LEFT + PAD, top, FIGURE_COLUMNS[0], mm(10)}, date);
    for (std::size_t at = 1; at < FIGURE_COLUMNS.size(); ++at)
        draw_right(painter, chosen, column_x(at), FIGURE_COLUMNS[at], top,
                   figures.value(qsizetype(at - 1)));
}

class Form {
public:
    explicit Form(QPdfWriter& writer)
        : writer(writer) {}

    QList<Block> blocks;

    void add_head(const WorkTimeReport& report, const QStringList& sender) {
        for (const QString& line : sender)
            blocks.append(text_block(visible_text(line), font(8), &writer));
        if (!sender.isEmpty())
            blocks.append(space(mm(6)));
        blocks.append(text_block(texts::TITLE, font(16, true), &writer));
        blocks.append(space(mm(2)));
        for (const QString& line : work_time_head_lines(report))
            blocks.append(text_block(visible_text(line), font(BODY_POINTS), &writer));
        blocks.append(space(mm(5)));
        Block heading{{heading_band()}, false, true};
        blocks.append(heading);
    }

    void add_day(const WorkTimeReport& report, const WorkDay& day) {
        const QFont chosen = font(TABLE_POINTS);
        const QStringList notes =
            wrapped(visible_text(day_notes(report, day).join(texts::NOTES_SEPARATOR)), chosen,
                    NOTES_WIDTH - 2 * PAD, &writer);
        const QString date = work_day_label(day.date);
        const QStringList figures = work_day_figures(day);
        const qreal height = line_height(chosen, &writer);
        Block row;
        row.in_table = true;
        for (qsizetype at = 0; at < notes.size(); ++at) {
            const bool first = at == 0;
            const bool last = at == notes.size() - 1;
            const QString note = notes[at];
            row.bands.append({height + (last ? PAD : 0), [=](QPainter& painter, qreal top) {
                                  draw(painter, chosen, {NOTES_X + PAD, top, NOTES_WIDTH, height},
                                       note);
                                  if (first)
                                      paint_cells(painter, chosen, top, date, figures);
                                  if (last)
                                      rule(painter, top + height + PAD / 2, false);
                              }});
        }
        blocks.append(row);
    }

    // The sums and the lines to sign under them, which stand together.
    void add_sums_and_signatures(const WorkTimeReport& report) {
        blocks.append(space(mm(6)));
        Block sums;
        const QFont chosen = font(BODY_POINTS);
        const QFont bold = font(BODY_POINTS, true);
        sums.bands.append({line_height(bold, &writer) + PAD, [bold](QPainter& painter, qreal top) {
                               draw(painter, bold, {LEFT, top, WIDTH, mm(10)}, texts::TOTAL);
                           }});
        for (const WorkSum& sum : work_time_sums(report))
            sums.bands.append({line_height(chosen, &writer), [chosen, sum](QPainter& painter,
                                                                          qreal top) {
                                   draw(painter, chosen, {LEFT, top, SUMS_WIDTH, mm(10)},
                                        sum.label + u':');
                                   draw_right(painter, chosen, LEFT, SUMS_WIDTH, top, sum.value);
                               }});
        sums.bands.append(signatures_band());
        blocks.append(sums);
    }

private:
    // Room to sign above two lines, each with its words under it.
    Band signatures_band() const {
        const QFont chosen = font(BODY_POINTS);
        const qreal room = mm(16);
        const qreal half = (WIDTH - mm(10)) / 2;
        return {room + line_height(chosen, &writer) + PAD,
                                 [=](QPainter& painter, qreal top) {
                                     const qreal y = top + room;
                                     for (const auto& [x, words] :
                                          {std::pair{LEFT, texts::EMPLOYEE_SIGNATURE},
                                           std::pair{LEFT + WIDTH - half,
                                                     texts::EMPLOYER_SIGNATURE}}) {
                                         painter.drawLine(QPointF(x, y), QPointF(x + half, y));
                                         draw(painter, chosen, {x, y + PAD, half, mm(10)}, words);
                                     }
                                 }};
    }

public:
    // The table's heading row, atop every page the table goes on.
    Band heading_band() const {
        const QFont bold = font(TABLE_POINTS, true);
        return {line_height(bold, &writer) + PAD, [bold](QPainter& painter, qreal top) {
                    const QStringList& headings = texts::COLUMNS;
                    paint_cells(painter, bold, top, headings.first(), headings.sliced(1, 6));
                    draw(painter, bold, {NOTES_X + PAD, top, NOTES_WIDTH, mm(10)},
                         headings.last());
                    const qreal y = top + QFontMetricsF(bold, painter.device()).lineSpacing();
                    painter.drawLine(QPointF(LEFT, y + PAD / 2), QPointF(LEFT + WIDTH, y + PAD / 2));
                }};
    }

private:
    QPdfWriter& writer;
};

} // namespace

bool write_work_time_pdf(const WorkTimeReport& report, const QStringList& sender,
                         QIODevice& device) {
    QPdfWriter writer(&device);
    set_up(writer, texts::TITLE + u' ' + describe_range(report.range));
    Form form(writer);
    form.add_head(report, sender);
    for (const WorkDay& day : report.record.days)
        form.add_day(report, day);
    form.add_sums_and_signatures(report);
    return paint(writer, form.blocks, form.heading_band());
}

TimesheetsWritten write_work_time_form(const WorkTimeReport& report, const ReportRequest& request,
                                       const std::vector<KeptFile>& kept) {
    if (const std::optional<QString> missing = load_fonts())
        return {{timesheet_texts::font_missing(*missing)}, {}, true};
    const QString path = visible_absolute_path(request.timesheet);
    const std::optional<OutputFailure> failure =
        write_pdf_into_place(request.timesheet, kept, [&](QIODevice& device) {
            return write_work_time_pdf(report, request.sender, device);
        });
    if (failure)
        return {{report_texts::output_not_written(path, *failure)}, {}, true};
    return {{work_time_texts::form_written(path)}, {path}, false};
}
