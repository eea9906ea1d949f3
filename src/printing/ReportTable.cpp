#include "printing/ReportTable.h"

#include <QDate>
#include <QDateTime>

namespace velk {

int ReportTable::columnIndex(const QString& key) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].key == key)
            return i;
    return -1;
}

QString ReportTable::valueText(const QVariant& v, int column) const
{
    if (!v.isValid() || v.isNull() || column < 0 || column >= columns.size())
        return {};
    const ReportTableColumn& c = columns[column];
    switch (c.kind) {
    case ReportTableColumn::Kind::Money:
        return c.decimals < 0 ? Money::fromUnits(v.toLongLong()).toText()
                              : Money::fromUnits(v.toLongLong()).toString(c.decimals);
    case ReportTableColumn::Kind::Number:
        return QString::number(v.toDouble(), 'f', c.decimals);
    case ReportTableColumn::Kind::Date:
        return v.typeId() == QMetaType::QDate ? v.toDate().toString(QStringLiteral("yyyy-MM-dd"))
                                              : v.toString();
    case ReportTableColumn::Kind::DateTime:
        return v.typeId() == QMetaType::QDateTime
                   ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                   : v.toString();
    case ReportTableColumn::Kind::Text:
        return v.toString();
    }
    return v.toString();
}

QString ReportTable::cellText(int row, int column) const
{
    if (row < 0 || row >= rows.size() || column < 0 || column >= rows[row].values.size())
        return {};
    return valueText(rows[row].values[column], column);
}

QString ReportTable::totalText(int column) const
{
    return column >= 0 && column < totals.size() ? valueText(totals[column], column) : QString();
}

QString ReportTable::totalsRowText(int column) const
{
    const QString t = totalText(column);
    return column == 0 && t.isEmpty() ? totalsCaption : t;
}

} // namespace velk
