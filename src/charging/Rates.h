#pragma once
#include <QDateTime>
#include <QSqlError>
#include <QTime>
#include <QVariant>

namespace velk {

// Member and non-member hourly rate of hall table zhao at time of day t: the first period of jfbz
// holding t, from its start second up to but not including its end; 0 when none. The times are
// compared as their stored HH:mm:ss text, so a period that wraps midnight or ends at 00:00:00
// holds nothing.
double GetHybz(const QTime& t, int zhao);
double GetFhybz(const QTime& t, int zhao);

// The same lookup for the open command and the charging: false on a database error or when the
// matching period has no rate (Null), with the reason in *error; rate is 0 when no period matches.
bool lookupRate(bool member, const QTime& t, int zhao, double& rate, QSqlError* error = nullptr);

// The stored start (kssj) of the period lookupRate finds for t; Null when no period holds t.
// False on a database error.
bool periodStartAt(const QTime& t, int zhao, QVariant& start, QSqlError* error = nullptr);

// The minute number of a wall-clock date and time, with no time-zone conversion: GetFzs is the
// difference of two.
qint64 wallMinute(const QDate& date, const QTime& time);

// Minutes from d1 to d2, counted as minute boundaries crossed (negative when d2 is earlier).
qint64 GetFzs(const QDateTime& d1, const QDateTime& d2);

} // namespace velk
