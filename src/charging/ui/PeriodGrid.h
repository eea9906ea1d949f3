#pragma once
// The in-place grid of the tariff period and tariff plan editors: rows read from a query,
// edited in the grid, and handed back as the new and changed rows for the window to store.

#include "charging/PeriodRows.h"
#include "foundation/VbText.h"
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class QTableWidget;

namespace velk {

struct GridColumn {
    enum Kind { Whole, Number, Time, Text };
    QString field;
    QString heading;
    Kind kind = Text;
    bool required = false;
};

class PeriodGrid : public QObject {
    Q_OBJECT
public:
    // keyField names the row key the query returns (not shown).
    PeriodGrid(QTableWidget* grid, QList<GridColumn> columns, QString keyField,
               QObject* parent = nullptr);

    // Shows the rows (the key field among their fields), first row current.
    void show(const QList<QSqlRecord>& rows);
    void setEditable(bool editable);
    // The grid's width with every column whole and room for its vertical scroll bar.
    int widthNeeded() const;
    // Appends an empty row and makes it current; extra values go with it when it is stored.
    void addRow(const QVariantMap& extra = {});

    using Change = PeriodChange;
    // Rows added or changed since the last load; refusal text in *refusal when one of them
    // cannot be stored (the values come back in their stored forms: times HH:mm:ss).
    QList<Change> changes(QString* refusal) const;

    int rowCount() const;
    int currentRow() const;
    void setCurrentRow(int row);
    // First, previous, next, last; previous and next stop at the ends.
    void move(int index);
    QVariant key(int row) const;
    void removeRow(int row);
    QTableWidget* grid() const { return m_grid; }

private:
    QTableWidget* m_grid;
    QList<GridColumn> m_columns;
    QString m_keyField;
};

} // namespace velk
