// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdf_pages.h"

#include "timesheet/timesheet_texts.h"

#include <QFontMetricsF>
#include <QTextLayout>

namespace pdf_pages {

namespace {

const QString FONT_FAMILY = QStringLiteral("DejaVu Sans");

} // namespace

QFont font(qreal points, bool bold) {
    QFont chosen(FONT_FAMILY);
    chosen.setPointSizeF(points);
    chosen.setBold(bold);
    return chosen;
}

qreal line_height(const QFont& chosen, QPaintDevice* device) {
    return QFontMetricsF(chosen, device).lineSpacing();
}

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

void draw(QPainter& painter, const QFont& font, const QRectF& box, const QString& text,
          Qt::Alignment align) {
    painter.setFont(font);
    painter.drawText(box, int(align | Qt::AlignTop | Qt::TextSingleLine), text);
}

void draw_right(QPainter& painter, const QFont& font, qreal x, qreal width, qreal top,
                const QString& text) {
    draw(painter, font, {x, top, width - PAD, mm(10)}, text, Qt::AlignRight);
}

void rule(QPainter& painter, qreal y, bool strong) {
    const QPen before = painter.pen();
    painter.setPen(QPen(strong ? Qt::black : Qt::lightGray, strong ? mm(0.3) : mm(0.1)));
    painter.drawLine(QPointF(LEFT, y), QPointF(LEFT + WIDTH, y));
    painter.setPen(before);
}

qreal Block::height() const {
    qreal sum = 0;
    for (const Band& band : bands)
        sum += band.height;
    return sum;
}

Block text_block(const QString& text, const QFont& chosen, QPaintDevice* device) {
    Block block;
    for (const QString& line : wrapped(text, chosen, WIDTH, device))
        block.bands.append({line_height(chosen, device), [chosen, line](QPainter& painter, qreal top) {
                                draw(painter, chosen, {LEFT, top, WIDTH, mm(20)}, line);
                            }});
    return block;
}

Block space(qreal height) {
    return {{{height, [](QPainter&, qreal) {}}}};
}

void set_up(QPdfWriter& writer, const QString& title) {
    writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(QPageLayout::Portrait);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(DOTS_PER_INCH);
    writer.setTitle(title);
    writer.setCreator(timesheet_texts::CREATOR);
}

namespace {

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

} // namespace

bool paint(QPdfWriter& writer, const QList<Block>& blocks, const Band& table_heading) {
    Pages pages(table_heading);
    pages.place(blocks);
    QPainter painter(&writer);
    if (!painter.isActive())
        return false;
    const QFont foot = font(8);
    int page = 0;
    const auto paint_foot = [&] {
        draw(painter, foot, {LEFT, FOOT, WIDTH, mm(6)},
             timesheet_texts::page_of(page + 1, pages.count), Qt::AlignRight);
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

} // namespace pdf_pages
