#pragma once
// One table behind a report's screen and its paper: the logic fills it (columns, rows, groups
// and totals), a window shows it through ReportTableModel, and the band-report renderer prints
// and previews the same table, so what is printed is what is shown.

#include "foundation/Money.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <Qt>

namespace velk {

struct ReportTableColumn {
    enum class Kind { Text, Number, Money, Date, DateTime };
    QString key;     // field name, for tests and for finding a column
    QString caption; // heading on screen and paper
    Kind kind = Kind::Text;
    int width = 1; // relative width on paper
    // Number and Money: fixed decimals, halves away from zero as the masks round (vbFormat);
    // -1: the figure as it is ("20", "12.5").
    int decimals = 2;
    Qt::Alignment align = Qt::AlignLeft;
    // A heading above several columns (the stock balance's two-level head); columns that share
    // it stand side by side.
    QString group;
};

struct ReportTableRow {
    QVariantList values; // one per column; Money columns hold Money::units() as qint64
    // A group's heading or subtotal row shows in bold and is not a detail line.
    enum class Kind { Detail, GroupHeading, Subtotal } kind = Kind::Detail;
};

struct ReportTable {
    QString title;
    QStringList headerLines; // under the title: period, operator, printed by ...
    QList<ReportTableColumn> columns;
    QList<ReportTableRow> rows;
    QVariantList totals; // one per column (invalid: blank); empty: no totals row
    // The Format mask of the Number and Money totals ("##########0.00"); empty: as the cells.
    QString totalMask;
    QString totalsCaption = QStringLiteral("合计");
    QStringList footerLines;

    int columnIndex(const QString& key) const;
    // The text of a cell as shown and printed (money and numbers at their decimals).
    QString cellText(int row, int column) const;
    QString totalText(int column) const;
    // The totals row as shown and printed: the totals, and the caption in the first column
    // when that column has no total.
    QString totalsRowText(int column) const;
    bool hasTotals() const { return !totals.isEmpty(); }
    QString valueText(const QVariant& value, int column) const;
};

} // namespace velk
