#include "charging/Rates.h"

#include "foundation/Clock.h"
#include "foundation/Database.h"

namespace velk {

namespace {
double rateAt(const char* field, const QTime& t, int zhao)
{
    const QString sql = QStringLiteral("SELECT %1 FROM jfbz WHERE zhao=? AND kssj<? AND jssj>? ORDER BY id LIMIT 1")
                            .arg(QLatin1String(field));
    const QString time = toDbTime(t);
    const QVariant v = scalar(sql, {zhao, time, time});
    return v.isValid() ? v.toDouble() : 0.0;
}

qint64 minuteCount(const QDateTime& d)
{
    // Seconds since the epoch of the wall-clock value, so that a change of daylight time does
    // not shift the count.
    const QDateTime utcWall(d.date(), QTime(d.time().hour(), d.time().minute()), Qt::UTC);
    return utcWall.toSecsSinceEpoch() / 60;
}
} // namespace

double GetHybz(const QTime& t, int zhao) { return rateAt("hybz", t, zhao); }
double GetFhybz(const QTime& t, int zhao) { return rateAt("fhybz", t, zhao); }

qint64 GetFzs(const QDateTime& d1, const QDateTime& d2) { return minuteCount(d2) - minuteCount(d1); }

} // namespace velk
