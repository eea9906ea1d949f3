#pragma once

#include <QList>
#include <QSqlError>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace velk {

// The rows of a query, read whole, with a position that is a real row or -1 on an empty list.
// Moves stop at either end.
class RecordCursor {
public:
    void setQuery(const QString& sql, const QVariantList& values = {});
    // Reads the rows again; the position is kept where it still exists, else clamped.
    bool requery(QSqlError* error = nullptr);

    int count() const { return int(m_data.size()); }
    bool isEmpty() const { return m_data.isEmpty(); }
    int pos() const { return m_pos; }
    bool atFirst() const { return m_pos == 0; }
    bool atLast() const { return m_pos >= 0 && m_pos == count() - 1; }

    void first() { moveTo(0); }
    void last() { moveTo(count() - 1); }
    void previous() { moveTo(m_pos - 1); }
    void next() { moveTo(m_pos + 1); }
    void moveTo(int pos);
    // Moves to the first row whose column equals value (as text); false and no move when none.
    bool find(const QString& column, const QVariant& value);

    QSqlRecord current() const { return m_pos < 0 ? QSqlRecord() : record(m_pos); }
    QVariant value(const QString& column) const;
    QSqlRecord record(int row) const;
    // Every row as a record (made when first asked for after a read).
    const QList<QSqlRecord>& rows() const;
    // A value without making a record: the column's index in the rows, then the value.
    int fieldIndex(const QString& column) const { return m_shape.indexOf(column); }
    QVariant valueAt(int row, int field) const;

private:
    QString m_sql;
    QVariantList m_binds;
    QSqlRecord m_shape;         // the fields of a row, without values
    QList<QVariantList> m_data; // the rows' values
    mutable QList<QSqlRecord> m_records;
    mutable bool m_recordsMade = false;
    int m_pos = -1;
};

} // namespace velk
