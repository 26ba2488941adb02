// SPDX-License-Identifier: GPL-3.0-or-later
#include "timesheet_pdf.h"

#include "report/report_output.h"
#include "report/view_parts.h"
#include "timesheet/timesheet_texts.h"
#include "wording/visible_text.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <functional>

namespace {

namespace texts = timesheet_texts;

constexpr int DOTS_PER_INCH = 300;
constexpr qreal MM_PER_INCH = 25.4;
const QString FONT_FOLDER = QStringLiteral("/usr/share/fonts/truetype/dejavu/");
const QString FONT_FAMILY = QStringLiteral("DejaVu Sans");

qreal mm(qreal millimetres) {
    return millimetres * DOTS_PER_INCH / MM_PER_INCH;
}

// The page's frame: A4 with margins of 20 mm, the foot in the lowest 12 mm.
const qreal LEFT = mm(20);
const qreal WIDTH = mm(210 - 40);
const qreal TOP = mm(20);
const qreal BOTTOM = mm(297 - 22);
const qreal FOOT = mm(297 - 12);
const qreal PAD = mm(1.5);

QFont font(qreal points, bool bold = false) {
    QFont chosen(FONT_FAMILY);
    chosen.setPointSizeF(points);
    chosen.setBold(bold);
    return chosen;
}

const qreal BODY_POINTS = 9;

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

// `text` in lines no wider than `width`, broken between words where it can
// and inside a word where it must.
QStringList wrapped(const QString& text, const QFont& font, qreal width, QPaintDevice* device) {
    QTextLayout layout(text, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    if (lines.isEmpty())
        lines << QString();
    return lines;
}

using Paint = std::function<void(QPainter& painter, qreal top)>;

// A strip of a page, as high as one line of its text.
struct Band {
    qreal height = 0;
    Paint paint;
};

// Bands that stand together where a page has room for them all; a table's
// continue under the table's heading on the next page.
struct Block {
    QList<Band> bands;
    bool in_table = false;
    // A heading, which never ends a page alone.
    bool keep_with_next = false;

    qreal height() const {
        qreal sum = 0;
        for (const Band& band : bands)
            sum += band.height;
        return sum;
    }
};

void draw(QPainter& painter, const QFont& font, const QRectF& box, const QString& text,
          Qt::Alignment align = Qt::AlignLeft) {
    painter.setFont(font);
    painter.drawText(box, int(align | Qt::AlignTop | Qt::TextSingleLine), text);
}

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
        Block heading = text_block(texts::customer(visible_text(group.name)), font(11, true));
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
                right(painter, bold, columns.time_x(), columns.time, top, texts::TIME_HEADING);
                right(painter, bold, columns.hours_x(), columns.hours, top, texts::HOURS_HEADING);
                if (head.amounts)
                    right(painter, bold, columns.amount_x(), columns.amount, top,
                          texts::AMOUNT_HEADING);
                painter.drawLine(QPointF(LEFT, top + height + PAD / 2),
                                 QPointF(LEFT + WIDTH, top + height + PAD / 2));
            }};
    }

private:
    qreal line_height(const QFont& chosen) const {
        return QFontMetricsF(chosen, &writer).lineSpacing();
    }

    static void right(QPainter& painter, const QFont& chosen, qreal x, qreal width, qreal top,
                      const QString& text) {
        draw(painter, chosen, {x, top, width - PAD, mm(10)}, text, Qt::AlignRight);
    }

    Block text_block(const QString& text, const QFont& chosen) const {
        Block block;
        for (const QString& line : wrapped(text, chosen, WIDTH, &writer))
            block.bands.append({line_height(chosen), [chosen, line](QPainter& painter, qreal top) {
                                    draw(painter, chosen, {LEFT, top, WIDTH, mm(20)}, line);
                                }});
        return block;
    }

    void add_text(const QString& text, const QFont& chosen) {
        blocks.append(text_block(text, chosen));
    }

    void add_space(qreal height) {
        blocks.append({{{height, [](QPainter&, qreal) {}}}});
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
        right(painter, chosen, columns.time_x(), columns.time, top, view_parts::total(seconds));
        right(painter, chosen, columns.hours_x(), columns.hours, top,
              decimal_hundredths(billed.hundredths));
        if (head.amounts && billed.cents)
            right(painter, chosen, columns.amount_x(), columns.amount, top,
                  report_texts::euros(*billed.cents));
    }

    static void rule(QPainter& painter, qreal y, bool strong) {
        const QPen before = painter.pen();
        painter.setPen(QPen(strong ? Qt::black : Qt::lightGray, strong ? mm(0.3) : mm(0.1)));
        painter.drawLine(QPointF(LEFT, y), QPointF(LEFT + WIDTH, y));
        painter.setPen(before);
    }

    QPdfWriter& writer;
    const TimesheetHead& head;
    const Columns columns;
};

// A band's place: its page, counted from 0, and its top there.
struct Placed {
    int page = 0;
    qreal top = 0;
    Band band;
};

class Pages {
public:
    explicit Pages(Band table_heading)
        : table_heading(std::move(table_heading)) {}

    void place(const QList<Block>& blocks) {
        for (qsizetype at = 0; at < blocks.size(); ++at) {
            const Block& block = blocks[at];
            qreal needed = std::min(block.height(), BOTTOM - TOP - table_heading.height);
            if (block.keep_with_next && at + 1 < blocks.size())
                needed += blocks[at + 1].bands.first().height;
            if (top + needed > BOTTOM && !empty)
                next_page(block.in_table);
            for (const Band& band : block.bands) {
                if (top + band.height > BOTTOM && !empty)
                    next_page(block.in_table);
                put(band);
            }
        }
    }

    QList<Placed> placed;
    int count = 1;

private:
    void put(const Band& band) {
        placed.append({count - 1, top, band});
        top += band.height;
        empty = false;
    }

    void next_page(bool in_table) {
        ++count;
        top = TOP;
        empty = true;
        if (in_table)
            put(table_heading);
        empty = true;
    }

    Band table_heading;
    qreal top = TOP;
    bool empty = true;
};

bool paint_pages(QPdfWriter& writer, const Pages& pages) {
    QPainter painter(&writer);
    if (!painter.isActive())
        return false;
    const QFont foot = font(8);
    int page = 0;
    const auto paint_foot = [&] {
        draw(painter, foot, {LEFT, FOOT, WIDTH, mm(6)}, texts::page_of(page + 1, pages.count),
             Qt::AlignRight);
    };
    for (const Placed& placed : pages.placed) {
        while (placed.page > page) {
            paint_foot();
            writer.newPage();
            ++page;
        }
        placed.band.paint(painter, placed.top);
    }
    paint_foot();
    return painter.end();
}

} // namespace

bool write_timesheet_pdf(const Timesheet& sheet, const TimesheetHead& head, QIODevice& device) {
    QPdfWriter writer(&device);
    writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(QPageLayout::Portrait);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(DOTS_PER_INCH);
    writer.setTitle(head.title);
    writer.setCreator(texts::CREATOR);
    Layout layout(writer, head);
    layout.add_head();
    for (const TimesheetGroup& group : sheet.groups)
        layout.add_group(group);
    layout.add_total(sheet);
    Pages pages(layout.heading_band());
    pages.place(layout.blocks);
    return paint_pages(writer, pages);
}

std::optional<QString> load_fonts() {
    for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        const QString path = FONT_FOLDER + QString::fromLatin1(name);
        if (QFontDatabase::addApplicationFont(path) < 0)
            return path;
    }
    return std::nullopt;
}
