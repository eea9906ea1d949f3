#include "charging/Rates.h"

#include "foundation/Clock.h"
#include "foundation/Database.h"

#include <QSqlQuery>

namespace velk {

namespace {
double rateAt(bool member, const QTime& t, int zhao)
{
    double rate = 0;
    lookupRate(member, t, zhao, rate);
    return rate;
}

// The first period of table zhao holding a time of day, bound twice: from its start second up to
// but not including its end.
QString periodHolding(const char* column)
{
    return QStringLiteral("SELECT %1 FROM jfbz WHERE zhao=? AND kssj<=? AND jssj>? ORDER BY id "
                          "LIMIT 1")
        .arg(QLatin1String(column));
}

qint64 minuteCount(const QDateTime& d)
{
    // Minutes of the wall-clock value, so that a change of daylight time does not shift the
    // count; counted from the day number, with no time-zone conversion.
    return d.isValid() ? wallMinute(d.date(), d.time()) : 0;
}
} // namespace

bool lookupRate(bool member, const QTime& t, int zhao, double& rate, QSqlError* error)
{
    static const QString hySql = periodHolding("hybz");
    static const QString fhySql = periodHolding("fhybz");
    rate = 0;
    const QString time = toDbTime(t);
    CachedQuery q(member ? hySql : fhySql, {zhao, time, time});
    if (q.lastError().isValid()) {
        if (error)
            *error = q.lastError();
        return false;
    }
    if (!q.next())
        return true;
    if (q.value(0).isNull()) {
        if (error)
            *error = QSqlError(QString(), QStringLiteral("Invalid use of Null"),
                               QSqlError::UnknownError, QStringLiteral("94"));
        return false;
    }
    rate = q.value(0).toDouble();
    return true;
}

bool periodStartAt(const QTime& t, int zhao, QVariant& start, QSqlError* error)
{
    static const QString sql = periodHolding("kssj");
    const QString time = toDbTime(t);
    CachedQuery q(sql, {zhao, time, time});
    if (q.lastError().isValid()) {
        if (error)
            *error = q.lastError();
        return false;
    }
    start = q.next() ? q.value(0) : QVariant();
    return true;
}

qint64 wallMinute(const QDate& date, const QTime& time)
{
    return date.toJulianDay() * 1440 + time.hour() * 60 + time.minute();
}

double GetHybz(const QTime& t, int zhao) { return rateAt(true, t, zhao); }
double GetFhybz(const QTime& t, int zhao) { return rateAt(false, t, zhao); }

qint64 GetFzs(const QDateTime& d1, const QDateTime& d2)
{
    return minuteCount(d2) - minuteCount(d1);
}

} // namespace velk
