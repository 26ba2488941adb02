// SPDX-License-Identifier: GPL-3.0-or-later
#include "flat_widgets.h"

#include "window/styles.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

// Four antialiased rectangles, the upright ones over the whole height. Where
// a border covers part of a pixel at a fractional scale, it blends with what
// lies below, as a style sheet's border does.
void draw_border(QPainter& painter, const QRectF& rect, qreal width, const QColor& colour) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRect(QRectF(rect.left(), rect.bottom() - width, rect.width(), width));
    painter.drawRect(QRectF(rect.right() - width, rect.top(), width, rect.height()));
    painter.drawRect(QRectF(rect.left(), rect.top(), width, rect.height()));
    painter.drawRect(QRectF(rect.left(), rect.top(), rect.width(), width));
    painter.restore();
}

QColor field_border(bool focused) {
    return QColor(focused ? PRIMARY_COLOR : BORDER_COLOR);
}

const QMargins BUTTON_MARGINS(BUTTON_EDGE + BUTTON_PADDING_X, BUTTON_EDGE + BUTTON_PADDING_Y,
                              BUTTON_EDGE + BUTTON_PADDING_X, BUTTON_EDGE + BUTTON_PADDING_Y);

} // namespace

FlatButton::FlatButton(const QString& text, QColor colour, QColor active_colour, QWidget* parent)
    : QPushButton(text, parent)
    , colour(colour)
    , active_colour(active_colour) {
    // Hover events repaint it. With mouse tracking, QPushButton counts it as
    // hovered only once the pointer has moved onto it, not when it appears
    // under a resting pointer.
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    QPalette palette;
    palette.setColor(QPalette::ButtonText, Qt::white);
    setPalette(palette);
}

QSize FlatButton::sizeHint() const {
    ensurePolished();
    const QSize text_size = fontMetrics().size(Qt::TextShowMnemonic, text());
    return text_size.grownBy(BUTTON_MARGINS);
}

QSize FlatButton::minimumSizeHint() const {
    return sizeHint();
}

void FlatButton::paintEvent(QPaintEvent*) {
    QStyleOptionButton option;
    initStyleOption(&option);
    const bool active = option.state & (QStyle::State_MouseOver | QStyle::State_Sunken);
    QPainter painter(this);
    painter.fillRect(rect(), active ? active_colour : colour);
    if (option.state & QStyle::State_HasFocus)
        draw_border(painter, rect(), BUTTON_EDGE,
                    active ? QColor(Qt::white) : QColor(SECONDARY_COLOR));
    style()->drawItemText(&painter, rect().marginsRemoved(BUTTON_MARGINS),
                          Qt::AlignCenter | Qt::TextShowMnemonic, palette(), isEnabled(), text(),
                          QPalette::ButtonText);
}

BorderedLineEdit::BorderedLineEdit(QWidget* parent)
    : QLineEdit(parent) {
    // The border is drawn here, so the style's own frame stays off; the text
    // keeps its distance through the margins.
    setFrame(false);
    setTextMargins(1 + INPUT_PADDING_X, 1 + INPUT_PADDING_Y, 1 + INPUT_PADDING_X,
                   1 + INPUT_PADDING_Y);
    QPalette palette;
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, QColor(TEXT_COLOR));
    setPalette(palette);
    setAutoFillBackground(true);
}

QSize BorderedLineEdit::sizeHint() const {
    return {QLineEdit::sizeHint().width(), field_height()};
}

QSize BorderedLineEdit::minimumSizeHint() const {
    return {QLineEdit::minimumSizeHint().width(), field_height()};
}

// The text, the pixel QLineEdit keeps above and below it, and the margins.
// The style would add room for its own frame, which the field does not draw.
int BorderedLineEdit::field_height() const {
    const QMargins margins = textMargins();
    return fontMetrics().height() + 2 + margins.top() + margins.bottom();
}

void BorderedLineEdit::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    draw_border(painter, rect(), 1, field_border(hasFocus()));
}

AlignedCells::AlignedCells(Qt::Alignment alignment, QObject* parent)
    : QStyledItemDelegate(parent), alignment(alignment) {}

void AlignedCells::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    option->displayAlignment = alignment;
}

BorderedTableView::BorderedTableView(QWidget* parent)
    : QTableView(parent) {
    // Room for the border; the frame itself is never drawn.
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
}

bool BorderedTableView::event(QEvent* event) {
    // The view's own area shows only its frame: the cells, header and scroll
    // bar are child widgets, and the corner between two scroll bars never
    // shows, as the table scrolls only up and down.
    if (event->type() != QEvent::Paint)
        return QTableView::event(event);
    QPainter painter(this);
    draw_border(painter, rect(), 1, field_border(hasFocus()));
    return true;
}
