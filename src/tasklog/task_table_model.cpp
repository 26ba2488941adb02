// SPDX-License-Identifier: GPL-3.0-or-later
#include "task_table_model.h"


#include <new>

namespace {

// Below this, stale bytes are not worth a rewrite of the buffer.
constexpr qsizetype MIN_COMPACTION_BYTES = 64 * 1024;
constexpr qsizetype BREAK_SIZE = sizeof(LINE_BREAK) - 1;

// The field as the table shows it. Only the characters shown are decoded, so a
// huge field costs no more than a short one.
QString display_text(QByteArrayView field) {
    // Never more characters than bytes: a short field needs no counting.
    if (field.size() <= TaskTableModel::DISPLAY_CHARACTERS)
        return QString::fromUtf8(field);
    qsizetype characters = 0;
    for (qsizetype at = 0; at < field.size(); ++at) {
        if (is_utf8_continuation(field[at]))
            continue;
        if (characters == TaskTableModel::DISPLAY_CHARACTERS)
            return QString::fromUtf8(field.first(at)) + u'…';
        ++characters;
    }
    return QString::fromUtf8(field);
}

} // namespace

int TaskTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows.size());
}

int TaskTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : TaskEntry::FIELD_COUNT;
}

QVariant TaskTableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    if (role == Qt::DisplayRole)
        return display_text(line_field(line(index.row()), index.column()));
    return {};
}

QVariant TaskTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= TaskEntry::FIELD_COUNT)
        return {};
    if (role == Qt::DisplayRole)
        return headings.at(section);
    return {};
}

bool TaskTableModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                                   int role) {
    if (orientation != Qt::Horizontal || section < 0 || section >= TaskEntry::FIELD_COUNT ||
        (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    headings.at(section) = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

Qt::ItemFlags TaskTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

QModelIndex TaskTableModel::append_entry(const TaskEntry& entry) {
    const int row = rowCount();
    // Growing may fail; it must fail before the views hear of a new row.
    rows.reserve(rows.size() + 1);
    const LineSpan span = store_line(format_line(entry));
    beginInsertRows({}, row, row);
    rows.append(span);
    endInsertRows();
    return index(row, 0);
}

TaskEntry TaskTableModel::entry(int row) const {
    return parse_line(line(row));
}

void TaskTableModel::replace_entry(int row, const TaskEntry& entry) {
    const QByteArray line = format_line(entry);
    // Room first: a failure after the old line is dropped would leave the row
    // pointing at bytes the next line overwrites.
    make_room(line.size() + BREAK_SIZE);
    drop_line(row);
    rows[row] = store_line(line);
    compact_if_wasteful();
    emit dataChanged(index(row, 0), index(row, TaskEntry::FIELD_COUNT - 1));
}

void TaskTableModel::remove_entry(int row) {
    beginRemoveRows({}, row, row);
    drop_line(row);
    rows.remove(row);
    compact_if_wasteful();
    endRemoveRows();
}

void TaskTableModel::remove_all() {
    beginResetModel();
    buffer.clear();
    rows.clear();
    unused_bytes = 0;
    rows_fill_bytes = true;
    endResetModel();
}

void TaskTableModel::replace_lines(PageBuffer bytes, ParsedLog parsed) {
    beginResetModel();
    buffer = std::move(bytes);
    rows = std::move(parsed.rows);
    unused_bytes = 0;
    rows_fill_bytes = parsed.rows_fill_bytes;
    endResetModel();
}

QByteArrayView TaskTableModel::log_bytes() {
    if (!rows_fill_bytes)
        rewrite_as_log();
    return buffer.view();
}

QByteArrayView TaskTableModel::line(int row) const {
    const LineSpan& span = rows.at(row);
    return buffer.view().sliced(span.offset, span.length);
}

void TaskTableModel::make_room(qsizetype bytes) {
    const qsizetype needed = buffer.size() + bytes;
    if (needed > MAX_LINES_BYTES)
        throw std::bad_alloc();
    buffer.reserve(needed);
}

LineSpan TaskTableModel::store_line(QByteArrayView line) {
    make_room(line.size() + BREAK_SIZE);
    const LineSpan span{quint32(buffer.size()), quint32(line.size())};
    buffer.append(line);
    buffer.append(QByteArrayView(LINE_BREAK, BREAK_SIZE));
    return span;
}

bool TaskTableModel::ends_buffer(int row) const {
    const LineSpan& span = rows.at(row);
    return qsizetype(span.offset) + span.length + BREAK_SIZE == buffer.size();
}

// The running entry is nearly always the newest, so Stop replaces the end of
// the buffer and, when it was in log form, keeps it so.
void TaskTableModel::drop_line(int row) {
    if (ends_buffer(row)) {
        buffer.truncate(rows.at(row).offset);
        return;
    }
    unused_bytes += rows.at(row).length + BREAK_SIZE;
    rows_fill_bytes = false;
}

void TaskTableModel::compact_if_wasteful() {
    if (unused_bytes < MIN_COMPACTION_BYTES || unused_bytes < buffer.size() / 2)
        return;
    // Compacting only saves memory; the change it follows has been made, and
    // the views must still hear of it. A later change tries again.
    try {
        rewrite_as_log();
    } catch (const std::bad_alloc&) {
    }
}

void TaskTableModel::rewrite_as_log() {
    qsizetype size = 0;
    for (const LineSpan& span : rows)
        size += span.length + BREAK_SIZE;
    PageBuffer log;
    log.reserve(size);
    for (LineSpan& span : rows) {
        const auto offset = quint32(log.size());
        log.append(buffer.view().sliced(span.offset, span.length));
        log.append(QByteArrayView(LINE_BREAK, BREAK_SIZE));
        span.offset = offset;
    }
    buffer = std::move(log);
    unused_bytes = 0;
    rows_fill_bytes = true;
}
