/*
 * Shows a RecordCursor's rows as read-only table text. refresh maps each column's field name to a
 * field index once, and data and text then read values through the cursor by that index. Figure
 * columns are written by vbCStr and all other values by shownText.
 */
#include "foundation/ui/CursorModel.h"

#include "foundation/VbText.h"

namespace velk {

CursorModel::CursorModel(const RecordCursor* cursor, QList<Column> columns, QObject* parent)
    : QAbstractTableModel(parent), m_cursor(cursor), m_columns(std::move(columns))
{
    refresh();
}

void CursorModel::refresh()
{
    // The reset around the index rebuild makes views drop what they hold of the old rows and
    // columns.
    beginResetModel();
    m_fieldIndex.clear();
    for (const Column& c : m_columns)
        m_fieldIndex << m_cursor->fieldIndex(c.field);
    endResetModel();
}

int CursorModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_cursor->count();
}

int CursorModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QString CursorModel::text(int row, int column) const
{
    if (row < 0 || row >= m_cursor->count() || column < 0 || column >= m_columns.size())
        return {};
    // A column whose field the cursor lacks maps to -1 and shows empty.
    const int field = m_fieldIndex.value(column, -1);
    if (field < 0)
        return {};
    const QVariant v = m_cursor->valueAt(row, field);
    if (v.isNull())
        return {};
    if (m_columns[column].figure) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (ok)
            return vbCStr(d);
    }
    return shownText(v);
}

QVariant CursorModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::TextAlignmentRole && m_columns.value(index.column()).figure)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    return text(index.row(), index.column());
}

QVariant CursorModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Anything but a horizontal display heading within the columns goes to the base class.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_columns[section].caption;
}

// ---- NavButtons

} // namespace velk
