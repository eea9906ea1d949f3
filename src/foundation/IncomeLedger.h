#pragma once
#include "foundation/Money.h"

#include <QDate>
#include <QSqlError>
#include <QString>

namespace velk {

// Rows of the income ledger srmx: money taken outside a table bill. Each writes one row on
// dbConn and opens no transaction of its own: the caller runs it inside the transaction of its
// own write and rolls both back when either fails. False (with the error) when the insert
// failed.
bool AddIncomeRow(const QDate& rc, const QString& czyname, Money je, qint64 js, const QString& xm,
                  const QString& khao, QSqlError* error = nullptr);
// As AddIncomeRow, with the amount credited to the card in kzje.
bool AddIncomeRowWithBalance(const QDate& rc, const QString& czyname, Money je, qint64 js,
                             const QString& xm, const QString& khao, Money kzje,
                             QSqlError* error = nullptr);

} // namespace velk
