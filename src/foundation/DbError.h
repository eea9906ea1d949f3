#pragma once
#include <QSqlError>
#include <QString>

namespace velk {

// The number shown for a general data error; SQL errors of the database are shown under it,
// so the cashier and the log see the one familiar number.
constexpr long long kGeneralDbError = -2147467259LL;

// Shows an error the way every database path of the program reports it, and returns.
void ShowDbError(long long number, const QString& description);
void ShowDbError(const QSqlError& error);

// What the cashier can act on when an error has such a cause: another desk holding the database
// past the busy timeout, a full disk, or a password that cannot be checked for want of the
// hashing library. Empty for any other error.
QString plainDbCause(const QSqlError& error);

// The text ShowDbError shows, for tests and logs.
QString dbErrorText(long long number, const QString& description);

} // namespace velk
