#pragma once
#include <QDateTime>
#include <QTime>

namespace velk {

// Member and non-member hourly rate of hall table zhao at time of day t: the period of jfbz
// whose start and end lie strictly before and after t (the first such row); 0 when none.
double GetHybz(const QTime& t, int zhao);
double GetFhybz(const QTime& t, int zhao);

// Minutes from d1 to d2, counted as minute boundaries crossed (negative when d2 is earlier).
qint64 GetFzs(const QDateTime& d1, const QDateTime& d2);

} // namespace velk
