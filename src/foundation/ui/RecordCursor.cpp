/*
 * Reads a query's rows into memory on each requery and moves a position over them. setQuery only
 * stores the text and binds; requery runs them. The field list is kept once and each row is kept
 * as plain values. Records are built from the two only when asked for.
 */
#include "foundation/ui/RecordCursor.h"

#include "foundation/Database.h"

#include <QSqlQuery>

namespace velk {

void RecordCursor::setQuery(const QString& sql, const QVariantList& values)
{
    m_sql = sql;
    m_binds = values;
}

bool RecordCursor::requery(QSqlError* error)
{
    // Forward only: the rows are kept here, the query need not keep them too.
    QSqlQuery q(dbConn());
    q.setForwardOnly(true);
    if (q.prepare(m_sql)) {
        for (const QVariant& v : m_binds)
            q.addBindValue(v);
        q.exec();
    }
    // Old rows and cached records are dropped before the error check, so a failed read leaves an
    // empty cursor at -1.
    m_data.clear();
    m_records.clear();
    m_recordsMade = false;
    if (q.lastError().isValid()) {
        if (error)
            *error = q.lastError();
        m_shape = QSqlRecord();
        m_pos = -1;
        return false;
    }
    // The fields once; a row is its values alone until a record of it is asked for.
    m_shape = q.record();
    m_shape.clearValues();
    const int fields = m_shape.count();
    while (q.next()) {
        QVariantList row;
        row.reserve(fields);
        for (int i = 0; i < fields; ++i)
            row << q.value(i);
        m_data << row;
    }
    // The old position is clamped to the new rows. At position 7 with 5 rows left, it becomes 4;
    // with no rows, it becomes -1.
    moveTo(m_pos < 0 ? 0 : m_pos);
    return true;
}

QSqlRecord RecordCursor::record(int row) const
{
    if (row < 0 || row >= count())
        return QSqlRecord();
    QSqlRecord r = m_shape;
    const QVariantList& values = m_data[row];
    for (int i = 0; i < values.size(); ++i)
        r.setValue(i, values[i]);
    return r;
}

const QList<QSqlRecord>& RecordCursor::rows() const
{
    // The cache is rebuilt only after a requery has cleared it.
    if (!m_recordsMade) {
        m_records.clear();
        m_records.reserve(count());
        for (int i = 0; i < count(); ++i)
            m_records << record(i);
        m_recordsMade = true;
    }
    return m_records;
}

QVariant RecordCursor::value(const QString& column) const
{
    // An unknown column gives index -1, which valueAt answers with an empty QVariant.
    return m_pos < 0 ? QVariant() : valueAt(m_pos, fieldIndex(column));
}

QVariant RecordCursor::valueAt(int row, int field) const
{
    if (row < 0 || row >= count() || field < 0 || field >= m_data[row].size())
        return QVariant();
    return m_data[row][field];
}

void RecordCursor::moveTo(int pos)
{
    if (m_data.isEmpty())
        m_pos = -1;
    else
        m_pos = qBound(0, pos, count() - 1);
}

bool RecordCursor::find(const QString& column, const QVariant& value)
{
    const int field = fieldIndex(column);
    // Comparing as text lets an int 5 match the string "5".
    const QString wanted = value.toString();
    for (int i = 0; i < count(); ++i)
        if (valueAt(i, field).toString() == wanted) {
            m_pos = i;
            return true;
        }
    return false;
}

// ---- CursorModel

} // namespace velk
