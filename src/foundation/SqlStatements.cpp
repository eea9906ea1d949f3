/*
 * Builds statement text from names given by code, one placeholder per value, so values are bound
 * in field order.
 */
#include "foundation/SqlStatements.h"

namespace velk {

QString updateStatement(const QString& table, const QStringList& fields, const QString& key)
{
    QStringList sets;
    for (const QString& f : fields)
        sets << f + QStringLiteral("=?");
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3=?")
        .arg(table, sets.join(QLatin1Char(',')), key);
}

QString insertStatement(const QString& table, const QStringList& fields)
{
    // One ? per field, joined by commas: three fields give ?,?,?.
    return QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
        .arg(table, fields.join(QLatin1Char(',')),
             QStringList(fields.size(), QStringLiteral("?")).join(QLatin1Char(',')));
}

} // namespace velk
