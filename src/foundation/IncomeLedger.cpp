/*
 * Writes rows of the srmx ledger through CachedQuery on dbConn. The two public functions differ
 * only in whether kzje is written, and both report failure through insertRow. Dates go through
 * toDbDate and amounts through Money::toSql, so every row is stored in the same form.
 */
#include "foundation/IncomeLedger.h"

#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Money.h"
#include "foundation/VbText.h"

#include <QSqlQuery>

namespace velk {

namespace {
bool insertRow(const QString& sql, const QVariantList& values, QSqlError* error)
{
    // The statement runs on construction, so any error is already set here; no rows are read, and
    // the cached statement is reset when q leaves the scope.
    CachedQuery q(sql, values);
    if (q.lastError().isValid()) {
        // A null error pointer still gives false; only the detail is dropped.
        if (error)
            *error = q.lastError();
        return false;
    }
    return true;
}
} // namespace

bool AddIncomeRow(const QDate& rc, const QString& czyname, Money je, qint64 js, const QString& xm,
                  const QString& khao, QSqlError* error)
{
    // kzje is absent from the column list, so this row takes the column's default there.
    return insertRow(QStringLiteral("INSERT INTO srmx (rc, czyname, je, js, xm, khao) "
                                    "VALUES (?, ?, ?, ?, ?, ?)"),
                     {toDbDate(rc), czyname, je.toSql(), js, xm, khao}, error);
}

bool AddIncomeRowWithBalance(const QDate& rc, const QString& czyname, Money je, qint64 js,
                             const QString& xm, const QString& khao, Money kzje, QSqlError* error)
{
    // The seven values bind to the seven placeholders in order; kzje is last in both lists.
    return insertRow(QStringLiteral("INSERT INTO srmx (rc, czyname, je, js, xm, khao, kzje) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {toDbDate(rc), czyname, je.toSql(), js, xm, khao, kzje.toSql()}, error);
}

} // namespace velk
