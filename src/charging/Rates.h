#pragma once
#include <QDateTime>
#include <QSqlError>
#include <QTime>

namespace velk {

// Member and non-member hourly rate of hall table zhao at time of day t: the period of jfbz
// whose start and end lie strictly before and after t (the first such row); 0 when none.
double GetHybz(const QTime& t, int zhao);
double GetFhybz(const QTime& t, int zhao);

// The same lookup for the open command and the charging: false on a database error or when the
// matching period has no rate (Null), with the reason in *error; rate is 0 when no period matches.
bool lookupRate(bool member, const QTime& t, int zhao, double& rate, QSqlError* error = nullptr);

// The minute number of a wall-clock date and time, with no time-zone conversion: GetFzs is the
// difference of two.
qint64 wallMinute(const QDate& date, const QTime& time);

// Minutes from d1 to d2, counted as minute boundaries crossed (negative when d2 is earlier).
qint64 GetFzs(const QDateTime& d1, const QDateTime& d2);

} // namespace velk
