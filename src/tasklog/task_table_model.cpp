#include "task_table_model.h"

#include "tasklog/columns.h"

namespace {
// Below this, stale bytes are not worth a rewrite of the buffer.
constexpr qsizetype MIN_COMPACTION_BYTES = 64 * 1024;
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
        return QString::fromUtf8(line_field(line(index.row()), index.column()));
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(COLUMNS.at(index.column()).alignment);
    return {};
}

QVariant TaskTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= TaskEntry::FIELD_COUNT)
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(COLUMNS.at(section).heading);
    return {};
}

Qt::ItemFlags TaskTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

QModelIndex TaskTableModel::append_entry(const TaskEntry& entry) {
    const int row = rowCount();
    beginInsertRows({}, row, row);
    rows.append(store_line(format_line(entry)));
    endInsertRows();
    return index(row, 0);
}

TaskEntry TaskTableModel::entry(int row) const {
    return parse_line(line(row));
}

void TaskTableModel::replace_entry(int row, const TaskEntry& entry) {
    forget_line(row);
    rows[row] = store_line(format_line(entry));
    compact_if_wasteful();
    emit dataChanged(index(row, 0), index(row, TaskEntry::FIELD_COUNT - 1));
}

void TaskTableModel::remove_entry(int row) {
    beginRemoveRows({}, row, row);
    forget_line(row);
    rows.remove(row);
    compact_if_wasteful();
    endRemoveRows();
}

void TaskTableModel::remove_all() {
    beginResetModel();
    buffer = QByteArray();
    rows = {};
    unused_bytes = 0;
    endResetModel();
}

void TaskTableModel::append_lines(QByteArray bytes, const QList<LineSpan>& new_rows) {
    if (new_rows.isEmpty())
        return;
    beginInsertRows({}, rowCount(), rowCount() + int(new_rows.size()) - 1);
    if (rows.isEmpty()) {
        buffer = std::move(bytes);
        unused_bytes = 0;
        rows = new_rows;
    } else {
        for (const LineSpan& span : new_rows)
            rows.append(store_line(bytes.sliced(span.offset, span.length)));
    }
    endInsertRows();
}

QByteArray TaskTableModel::log_bytes() const {
    constexpr qsizetype break_size = sizeof(LINE_BREAK) - 1;
    qsizetype size = 0;
    for (const LineSpan& span : rows)
        size += span.length + break_size;
    QByteArray bytes;
    bytes.reserve(size);
    for (const LineSpan& span : rows) {
        bytes.append(buffer.constData() + span.offset, span.length);
        bytes.append(LINE_BREAK, break_size);
    }
    return bytes;
}

QByteArrayView TaskTableModel::line(int row) const {
    const LineSpan& span = rows.at(row);
    return QByteArrayView(buffer).sliced(span.offset, span.length);
}

LineSpan TaskTableModel::store_line(const QByteArray& line) {
    const LineSpan span{buffer.size(), line.size()};
    buffer.append(line);
    return span;
}

void TaskTableModel::forget_line(int row) {
    unused_bytes += rows.at(row).length;
}

void TaskTableModel::compact_if_wasteful() {
    if (unused_bytes < MIN_COMPACTION_BYTES || unused_bytes < buffer.size() / 2)
        return;
    QByteArray compacted;
    compacted.reserve(buffer.size() - unused_bytes);
    for (LineSpan& span : rows) {
        const qsizetype offset = compacted.size();
        compacted.append(buffer.constData() + span.offset, span.length);
        span.offset = offset;
    }
    buffer = std::move(compacted);
    unused_bytes = 0;
}
