/*
 * Turns the raw values of a ReportTable into the texts that the screen model and the printed band
 * report both use. valueText formats one value by its column's kind. cellText and totalText pick a
 * value from a row or from the totals and pass it through valueText. totalsRowText adds the
 * caption. Money values are stored as units and go through Money before any figure formatting.
 */
#include "printing/ReportTable.h"

#include "foundation/VbText.h"

#include <QDate>
#include <QDateTime>

namespace velk {

namespace {

// The figure a Number or Money cell holds (Money as its units).
double figure(const QVariant& v, const ReportTableColumn& c)
{
    // Money columns hold qint64 units, so they pass through Money::fromUnits before becoming a
    // double; Number values are read as a double directly.
    return c.kind == ReportTableColumn::Kind::Money ? Money::fromUnits(v.toLongLong()).toDouble()
                                                    : v.toDouble();
}

bool isFigure(const ReportTableColumn& c)
{
    return c.kind == ReportTableColumn::Kind::Money || c.kind == ReportTableColumn::Kind::Number;
}

} // namespace

int ReportTable::columnIndex(const QString& key) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].key == key)
            return i;
    return -1;
}

QString ReportTable::valueText(const QVariant& v, int column) const
{
    // Invalid or null values and out-of-range columns give an empty text, which is also how an
    // invalid totals entry stays blank.
    if (!v.isValid() || v.isNull() || column < 0 || column >= columns.size())
        return {};
    const ReportTableColumn& c = columns[column];
    switch (c.kind) {
    case ReportTableColumn::Kind::Money:
    case ReportTableColumn::Kind::Number:
        // Any negative decimals shows the figure without a mask (Money by its own text, Number by
        // vbCStr). Otherwise a mask is built from the count: 2 gives "0.00", 0 gives "0".
        if (c.decimals < 0)
            return c.kind == ReportTableColumn::Kind::Money
                       ? Money::fromUnits(v.toLongLong()).toText()
                       : vbCStr(v.toDouble());
        return vbFormat(figure(v, c), c.decimals > 0 ? QStringLiteral("0.") +
                                                           QString(c.decimals, QLatin1Char('0'))
                                                     : QStringLiteral("0"));
    case ReportTableColumn::Kind::Date:
        // Only real QDate values are reformatted; a value of any other type, such as a string, is
        // shown as its string.
        return v.typeId() == QMetaType::QDate ? v.toDate().toString(QStringLiteral("yyyy-MM-dd"))
                                              : v.toString();
    case ReportTableColumn::Kind::DateTime:
        return v.typeId() == QMetaType::QDateTime
                   ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                   : v.toString();
    case ReportTableColumn::Kind::Text:
        return shownText(v);
    }
    // Reached only when kind holds a value outside the enum.
    return shownText(v);
}

QString ReportTable::cellText(int row, int column) const
{
    // Out-of-range rows or columns, including a row holding fewer values than there are columns,
    // give an empty text.
    if (row < 0 || row >= rows.size() || column < 0 || column >= rows[row].values.size())
        return {};
    return valueText(rows[row].values[column], column);
}

QString ReportTable::totalText(int column) const
{
    if (column < 0 || column >= totals.size())
        return {};
    const QVariant& v = totals[column];
    // totalMask applies only to a Number or Money column with a real total; text columns, invalid
    // totals and an empty mask fall back to the cells' own formatting.
    if (!totalMask.isEmpty() && column < columns.size() && isFigure(columns[column]) &&
        v.isValid() && !v.isNull())
        return vbFormat(figure(v, columns[column]), totalMask);
    return valueText(v, column);
}

QString ReportTable::totalsRowText(int column) const
{
    const QString t = totalText(column);
    // The caption fills the first column only when that column's total is blank, for example a
    // text column whose totals entry is invalid.
    return column == 0 && t.isEmpty() ? totalsCaption : t;
}

} // namespace velk
