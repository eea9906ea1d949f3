/*
 * Presents a ReportTable to Qt item views and converts it to a BandReport for printing. The model
 * keeps its own copy of the table: view rows 0 to n-1 are the table's rows and, when there are
 * totals, row n is the totals row. Display texts come from cellText and totalsRowText, so screen
 * and paper share one formatting. ValueRole gives the raw values and GroupRole gives each column's
 * group heading.
 */
#include "printing/ReportTableModel.h"

#include <QFont>

namespace velk {

namespace {

// Group headings and subtotals are bold both on screen (FontRole) and on paper (boldRows).
bool boldRow(const ReportTableRow& row) { return row.kind != ReportTableRow::Kind::Detail; }

} // namespace

ReportTableModel::ReportTableModel(QObject* parent) : QAbstractTableModel(parent) {}

ReportTableModel::ReportTableModel(const ReportTable& table, QObject* parent)
    : QAbstractTableModel(parent), m_table(table)
{}

void ReportTableModel::setTable(const ReportTable& table)
{
    // The reset brackets the copy so that views drop what they hold, since both the row count and
    // the column count may change.
    beginResetModel();
    m_table = table;
    endResetModel();
}

bool ReportTableModel::isTotalsRow(int row) const
{
    // The totals row comes right after the last table row; with 5 rows it is row 5.
    return m_table.hasTotals() && row == m_table.rows.size();
}

int ReportTableModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat, so any valid parent has no children.
    if (parent.isValid())
        return 0;
    return int(m_table.rows.size()) + (m_table.hasTotals() ? 1 : 0);
}

int ReportTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_table.columns.size());
}

QVariant ReportTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= m_table.columns.size())
        return {};
    const int r = index.row();
    const int c = index.column();
    const bool totals = isTotalsRow(r);
    // Apart from the totals row, rows past the end give nothing, which keeps rows[r] below in
    // range.
    if (!totals && (r < 0 || r >= m_table.rows.size()))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return totals ? m_table.totalsRowText(c) : m_table.cellText(r, c);
    case ValueRole:
        // value() gives an invalid QVariant when a row or the totals hold fewer values than there
        // are columns.
        return totals ? m_table.totals.value(c) : m_table.rows[r].values.value(c);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(m_table.columns[c].align | Qt::AlignVCenter);
    case Qt::FontRole:
        if (totals || boldRow(m_table.rows[r])) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    default:
        return {};
    }
}

QVariant ReportTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and out-of-range sections keep the base class's default header data.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_table.columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const ReportTableColumn& c = m_table.columns[section];
    switch (role) {
    case Qt::DisplayRole:
        return c.caption;
    case GroupRole:
        return c.group;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(c.align | Qt::AlignVCenter);
    default:
        return {};
    }
}

BandReport reportTableBand(const ReportTable& t)
{
    BandReport r;
    r.title = t.title;
    r.headerLines = t.headerLines;
    r.footerLines = t.footerLines;
    // columnGroups is kept only if at least one column has a group, because an empty list tells
    // the renderer to draw a single line of heads.
    bool groups = false;
    for (const ReportTableColumn& c : t.columns) {
        r.columns << ReportColumn{c.caption, c.width, c.align};
        r.columnGroups << c.group;
        groups = groups || !c.group.isEmpty();
    }
    if (!groups)
        r.columnGroups.clear();
    for (int i = 0; i < t.rows.size(); ++i) {
        QStringList cells;
        for (int c = 0; c < t.columns.size(); ++c)
            cells << t.cellText(i, c);
        r.rows << cells;
        // Bold rows are recorded by their index in the table's rows, and the band's detail rows
        // use those same indices.
        if (boldRow(t.rows[i]))
            r.boldRows << i;
    }
    if (t.hasTotals()) {
        for (int c = 0; c < t.columns.size(); ++c)
            r.totals << t.totalsRowText(c);
        // The printed totals row is always bold, matching the bold font the model gives it on
        // screen.
        r.boldTotals = true;
    }
    return r;
}

} // namespace velk
