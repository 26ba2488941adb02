// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tasklog/line_format.h"
#include "tasklog/task_entry.h"

#include <QAbstractTableModel>
#include <array>

// The only in-memory store of entries. Each row is kept as the UTF-8 bytes of
// its log-file line inside one shared buffer; a field is decoded only when a
// view asks for it, so a log of years opens and saves at the speed of its bytes.
class TaskTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    // A cell shows a line a few hundred pixels wide; laying out a field of
    // megabytes for it froze the window. The table shows at most this many
    // characters of a field, then "…".
    static constexpr qsizetype DISPLAY_CHARACTERS = 3000;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // The view names the columns, in its own language.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Returns the new row's index in the first column.
    QModelIndex append_entry(const TaskEntry& entry);
    TaskEntry entry(int row) const;
    void replace_entry(int row, const TaskEntry& entry);
    void remove_entry(int row);
    void remove_all();

    // Shows the rows of a read log file in place of all others, taking over
    // its buffer.
    void replace_lines(PageBuffer bytes, ParsedLog parsed);
    // Every row as a line of the log file, top to bottom. Brings the buffer
    // into exactly that form first, so saves share it instead of copying it.
    QByteArrayView log_bytes();

private:
    std::array<QString, TaskEntry::FIELD_COUNT> headings;

    QByteArrayView line(int row) const;
    // Both throw std::bad_alloc and change nothing when the buffer cannot
    // grow, so a failure comes before the views hear of a change.
    void make_room(qsizetype bytes);
    LineSpan store_line(QByteArrayView line);
    bool ends_buffer(int row) const;
    void drop_line(int row);
    void compact_if_wasteful();
    void rewrite_as_log();

    PageBuffer buffer;
    PageArray<LineSpan> rows;
    // Bytes of replaced or removed lines still in the buffer.
    qsizetype unused_bytes = 0;
    // The rows, each followed by a line break, are all of the buffer in
    // order: the buffer is the log as it is saved.
    bool rows_fill_bytes = true;
};
