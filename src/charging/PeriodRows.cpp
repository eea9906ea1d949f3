/*
 * Reads the period rows of jfbz and jfbzfa as records and writes editor changes back with
 * statements built from a PeriodStorage. storePeriodChanges runs every change in one transaction
 * and stops at the first failure.
 */
#include "charging/PeriodRows.h"

#include "foundation/Database.h"
#include "foundation/SqlStatements.h"

#include <QSqlQuery>

namespace velk {

namespace {
// A query error gives an empty list with a dbError outcome. An empty list with an ok outcome means
// there are no rows.
QList<QSqlRecord> records(const QString& sql, const QVariantList& values, Outcome* outcome)
{
    CachedQuery q(sql, values);
    QList<QSqlRecord> rows;
    if (q.lastError().isValid()) {
        if (outcome)
            *outcome = Outcome::dbError(q.lastError());
        return rows;
    }
    while (q.next())
        rows << q.record();
    if (outcome)
        *outcome = Outcome::ok();
    return rows;
}
} // namespace

QList<QSqlRecord> tariffPeriodRows(Outcome* outcome)
{
    return records(QStringLiteral("SELECT * FROM jfbz ORDER BY zhao,id"), {}, outcome);
}

QList<QSqlRecord> planPeriodRows(const QString& name, Outcome* outcome)
{
    return records(QStringLiteral("SELECT rowid,* FROM jfbzfa WHERE name=? ORDER BY rowid"), {name},
                   outcome);
}

Outcome storePeriodChanges(const PeriodStorage& s, const QList<PeriodChange>& changes)
{
    // The insert writes fields first and newRowFields after, which is the order the values are
    // appended below.
    const QString update = updateStatement(s.table, s.fields, s.keyColumn);
    const QString insert = insertStatement(s.table, s.fields + s.newRowFields);

    Transaction t;
    // Every early return below leaves without commit, so nothing from this call is committed.
    if (!t.ok())
        return Outcome::dbError(t.lastError());
    QSqlError err;
    for (const PeriodChange& c : changes) {
        QVariantList values;
        for (const QString& f : s.fields)
            values << c.values.value(f);
        if (c.key.isValid()) {
            // The key goes after the fields to fill the WHERE placeholder.
            if (!runSql(update, values << c.key, &err))
                return Outcome::dbError(err);
        } else {
            for (const QString& f : s.newRowFields)
                values << c.values.value(f);
            if (!runSql(insert, values, &err))
                return Outcome::dbError(err);
        }
    }
    if (!t.commit())
        return Outcome::dbError(t.lastError());
    return Outcome::ok();
}

Outcome deletePeriodRow(const PeriodStorage& s, const QVariant& key)
{
    QSqlError err;
    if (!runSql(QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(s.table, s.keyColumn), {key}, &err))
        return Outcome::dbError(err);
    return Outcome::ok();
}

} // namespace velk
