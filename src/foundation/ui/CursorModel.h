#pragma once

#include "foundation/ui/RecordCursor.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

namespace velk {

// A read-only table model over a cursor's rows: one column per field, with its heading. The
// window calls refresh() when the cursor's rows were read again.
class CursorModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString field;
        QString caption;
        // A figure: aligned right, shown as it is ("1.005", "10"); no format rounds it.
        bool figure = false;
    };
    CursorModel(const RecordCursor* cursor, QList<Column> columns, QObject* parent = nullptr);
    void refresh();
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    QString text(int row, int column) const;

private:
    const RecordCursor* m_cursor;
    QList<Column> m_columns;
    QList<int> m_fieldIndex; // column -> index in the records, -1 when absent
};

} // namespace velk
