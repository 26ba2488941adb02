// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QIODevice>
#include <QList>
#include <QPainter>
#include <QPdfWriter>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>

// The pieces every printed form of pensumo-bericht is laid out with: the A4
// page's frame, the fonts, text wrapped to a column, bands of a page that
// stand together, and their pages with a table's heading row atop each page
// the table goes on to and "Seite 1 von 3" at the foot.
namespace pdf_pages {

inline constexpr int DOTS_PER_INCH = 300;

constexpr qreal mm(qreal millimetres) {
    return millimetres * DOTS_PER_INCH / 25.4;
}

// The page's frame: A4 in portrait with margins of 20 mm, the foot in the
// lowest 12 mm.
inline constexpr qreal LEFT = mm(20);
inline constexpr qreal WIDTH = mm(210 - 40);
inline constexpr qreal TOP = mm(20);
inline constexpr qreal BOTTOM = mm(297 - 22);
inline constexpr qreal FOOT = mm(297 - 12);
inline constexpr qreal PAD = mm(1.5);
inline constexpr qreal BODY_POINTS = 9;

QFont font(qreal points, bool bold = false);
qreal line_height(const QFont& chosen, QPaintDevice* device);

// `text` in lines no wider than `width`, broken between words where it can
// and inside a word where it must; one empty line for no text.
QStringList wrapped(const QString& text, const QFont& font, qreal width, QPaintDevice* device);

// One line of `text` in `box`, from its top.
void draw(QPainter& painter, const QFont& font, const QRectF& box, const QString& text,
          Qt::Alignment align = Qt::AlignLeft);
// Right-aligned in the column from `x`, `width` wide, within its padding.
void draw_right(QPainter& painter, const QFont& font, qreal x, qreal width, qreal top,
                const QString& text);
// A rule across the frame: black under a sum, light grey between rows.
void rule(QPainter& painter, qreal y, bool strong);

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

    qreal height() const;
};

// Each line of `text` wrapped to the frame's width, as one block.
Block text_block(const QString& text, const QFont& chosen, QPaintDevice* device);
Block space(qreal height);

// The writer of a form on A4 in portrait into `device`: PDF/A-1b, without
// margins of Qt's own, `title` in its metadata.
void set_up(QPdfWriter& writer, const QString& title);

// Puts `blocks` on pages, under the frame's top, `table_heading` first on
// each page a table goes on to, and paints them with their feet. Whether
// the painter ended well.
bool paint(QPdfWriter& writer, const QList<Block>& blocks, const Band& table_heading);

} // namespace pdf_pages
