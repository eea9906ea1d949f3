#pragma once
// A report table on screen: one view row per table row, then the totals row. Headings, cell
// texts and alignment are the table's own (ReportTable::cellText), the same texts
// reportTableBand() prints, so a window prints what it shows.

#include "printing/BandReport.h"
#include "printing/ReportTable.h"

#include <QAbstractTableModel>

namespace velk {

class ReportTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The raw value of a cell (Money columns: units); the totals row gives its totals.
    static constexpr int ValueRole = Qt::UserRole;
    // The heading above the column (ReportTableColumn::group), through headerData.
    static constexpr int GroupRole = Qt::UserRole + 1;

    explicit ReportTableModel(QObject* parent = nullptr);
    explicit ReportTableModel(const ReportTable& table, QObject* parent = nullptr);

    // Shows another table (a new period, a new query): the view starts again.
    void setTable(const ReportTable& table);
    const ReportTable& table() const { return m_table; }
    bool isTotalsRow(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    ReportTable m_table;
};

// The band report of a table: title, header and footer lines, the columns with their groups,
// a detail row per table row (group headings and subtotals bold), and the totals row, every
// text as the model shows it. Print, preview or write it with the band-report functions.
BandReport reportTableBand(const ReportTable& table);

} // namespace velk
