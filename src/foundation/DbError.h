#pragma once
#include <QSqlError>
#include <QString>

namespace velk {

// The number the original database reported for its general data error; SQL errors of the
// database are shown under it.
constexpr long long kGeneralDbError = -2147467259LL;

// Shows an error the way every database path of the program reports it, and returns.
void ShowDbError(long long number, const QString& description);
void ShowDbError(const QSqlError& error);

// What the cashier can act on when an error has such a cause: another desk holding the database
// past the busy timeout, or a full disk. Empty for any other error.
QString plainDbCause(const QSqlError& error);

// The text ShowDbError shows, for tests and logs.
QString dbErrorText(long long number, const QString& description);

} // namespace velk
