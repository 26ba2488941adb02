// SPDX-License-Identifier: GPL-3.0-or-later
#include "timesheet_pdf.h"

#include "report/report_output.h"
#include "report/view_parts.h"
#include "timesheet/pdf_pages.h"
#include "timesheet/timesheet_texts.h"
#include "wording/visible_text.h"

#include <QFontDatabase>
#include <QPdfWriter>

namespace {

namespace texts = timesheet_texts;
using namespace pdf_pages;

const QString FONT_FOLDER = QStringLiteral("/usr/share/fonts/truetype/dejavu/");

// The table's columns, left to right: date, task, time, hours, amount.
struct Columns {
    qreal date = mm(22);
    qreal time = mm(20);
    qreal hours = mm(17);
    qreal amount = 0;
    qreal task = 0;

    explicit Columns(bool amounts) {
        amount = amounts ? mm(26) : 0;
        task = WIDTH - date - time - hours - amount;
    }
    qreal task_x() const { return LEFT + date; }
    qreal time_x() const { return task_x() + task; }
    qreal hours_x() const { return time_x() + time; }
    qreal amount_x() const { return hours_x() + hours; }
};

class Layout {
public:
    Layout(QPdfWriter& writer, const TimesheetHead& head)
        : writer(writer)
        , head(head)
        , columns(head.amounts) {}

    QList<Block> blocks;

    void add_head() {
        for (const QString& line : head.sender)
            add_text(visible_text(line), font(8));
        if (!head.sender.isEmpty())
            add_space(mm(6));
        add_text(texts::TITLE, font(16, true));
        add_space(mm(2));
        for (const QString& line : head.lines)
            add_text(line, font(BODY_POINTS));
        add_text(texts::made_on(head.made), font(BODY_POINTS));
    }

    void add_group(const TimesheetGroup& group) {
        add_space(mm(6));
        Block heading =
            text_block(texts::customer(visible_text(group.name)), font(11, true), &writer);
        heading.bands.append(heading_band());
        heading.keep_with_next = true;
        blocks.append(heading);
        for (const TimesheetLine& line : group.lines)
            add_row(report_texts::german_date(line.date),
                    visible_text(line.text) + view_parts::marks(line.running, line.negative),
                    line.seconds, line.billed, font(BODY_POINTS));
        add_row({},
                texts::group_total(visible_text(group.name)) + QStringLiteral(": ") +
                    texts::hours(group.billed.hundredths),
                group.seconds, group.billed, font(BODY_POINTS, true));
    }

    void add_total(const Timesheet& sheet) {
        add_space(mm(6));
        if (sheet.groups.isEmpty())
            add_text(texts::NO_ENTRIES, font(BODY_POINTS));
        QString total =
            texts::DOCUMENT_TOTAL + QStringLiteral(": ") + texts::hours(sheet.billed.hundredths);
        if (sheet.billed.cents)
            total += QStringLiteral(", ") + report_texts::euros(*sheet.billed.cents);
        add_text(total, font(11, true));
    }

    // The table's heading row, atop every page the table goes on.
    Band heading_band() const {
        const QFont bold = font(BODY_POINTS, true);
        return {
            line_height(bold) + PAD, [this, bold](QPainter& painter, qreal top) {
                const qreal height = line_height(bold);
                draw(painter, bold, {LEFT + PAD, top, columns.date, height}, texts::DATE_HEADING);
                draw(painter, bold, {columns.task_x() + PAD, top, columns.task, height},
                     texts::TASK_HEADING);
                draw_right(painter, bold, columns.time_x(), columns.time, top, texts::TIME_HEADING);
                draw_right(painter, bold, columns.hours_x(), columns.hours, top,
                           texts::HOURS_HEADING);
                if (head.amounts)
                    draw_right(painter, bold, columns.amount_x(), columns.amount, top,
                          texts::AMOUNT_HEADING);
                painter.drawLine(QPointF(LEFT, top + height + PAD / 2),
                                 QPointF(LEFT + WIDTH, top + height + PAD / 2));
            }};
    }

private:
    qreal line_height(const QFont& chosen) const {
        return pdf_pages::line_height(chosen, &writer);
    }

    void add_text(const QString& text, const QFont& chosen) {
        blocks.append(text_block(text, chosen, &writer));
    }

    void add_space(qreal height) {
        blocks.append(space(height));
    }

    // A row: its first band holds every column, the others the rest of its
    // text; a rule under the last.
    void add_row(const QString& date, const QString& text, qint64 seconds, const Billed& billed,
                 const QFont& chosen) {
        const bool total = date.isEmpty();
        const qreal text_width = (total ? columns.date + columns.task : columns.task) - 2 * PAD;
        const QStringList lines = wrapped(text, chosen, text_width, &writer);
        const qreal x = total ? LEFT + PAD : columns.task_x() + PAD;
        const qreal height = line_height(chosen);
        Block row;
        row.in_table = true;
        for (qsizetype at = 0; at < lines.size(); ++at) {
            const bool first = at == 0;
            const bool last = at == lines.size() - 1;
            const QString line = lines[at];
            row.bands.append({height + (last ? PAD : 0), [=, this](QPainter& painter, qreal top) {
                                  draw(painter, chosen, {x, top, text_width, height}, line);
                                  if (first)
                                      paint_figures(painter, chosen, top, date, seconds, billed);
                                  if (last)
                                      rule(painter, top + height + PAD / 2, total);
                              }});
        }
        blocks.append(row);
    }

    void paint_figures(QPainter& painter, const QFont& chosen, qreal top, const QString& date,
                       qint64 seconds, const Billed& billed) const {
        draw(painter, chosen, {LEFT + PAD, top, columns.date, mm(10)}, date);
        draw_right(painter, chosen, columns.time_x(), columns.time, top,
                   view_parts::total(seconds));
        draw_right(painter, chosen, columns.hours_x(), columns.hours, top,
              decimal_hundredths(billed.hundredths));
        if (head.amounts && billed.cents)
            draw_right(painter, chosen, columns.amount_x(), columns.amount, top,
                  report_texts::euros(*billed.cents));
    }

    QPdfWriter& writer;
    const TimesheetHead& head;
    const Columns columns;
};

} // namespace

bool write_timesheet_pdf(const Timesheet& sheet, const TimesheetHead& head, QIODevice& device) {
    QPdfWriter writer(&device);
    set_up(writer, head.title);
    Layout layout(writer, head);
    layout.add_head();
    for (const TimesheetGroup& group : sheet.groups)
        layout.add_group(group);
    layout.add_total(sheet);
    return paint(writer, layout.blocks, layout.heading_band());
}

std::optional<QString> load_fonts() {
    for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        const QString path = FONT_FOLDER + QString::fromLatin1(name);
        if (QFontDatabase::addApplicationFont(path) < 0)
            return path;
    }
    return std::nullopt;
}
