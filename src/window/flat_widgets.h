// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window's controls draw their flat look themselves. A style sheet would
// do the same in a few lines, but its engine polishes every widget of the
// window at start-up and costs milliseconds before the window shows.

#include <QColor>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>

// A flat coloured button with white bold text. It takes `active_colour` while
// hovered or pressed and shows keyboard focus as an edge inside its rectangle,
// dark on the colour, white on the active colour.
class FlatButton : public QPushButton {
public:
    FlatButton(const QString& text, QColor colour, QColor active_colour, QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour;
    QColor active_colour;
};

// A white entry field in a 1 px border that turns the primary colour while
// the field has focus.
class BorderedLineEdit : public QLineEdit {
public:
    explicit BorderedLineEdit(QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int field_height() const;
};

// Draws its column's values lined up as `alignment` says, whatever the model
// holds: how a value lines up is the window's matter.
class AlignedCells : public QStyledItemDelegate {
public:
    AlignedCells(Qt::Alignment alignment, QObject* parent);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    Qt::Alignment alignment;
};

// A table in the same border as the entry field.
class BorderedTableView : public QTableView {
public:
    explicit BorderedTableView(QWidget* parent);

protected:
    // The frame is painted by the scroll area's own paint event, not by
    // paintEvent, which paints the cells.
    bool event(QEvent* event) override;
};
