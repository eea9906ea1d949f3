#pragma once
#include <QDateTime>

namespace velk {

// The one source of "now" for business logic. Tests fix it and move it forward.
class Clock {
public:
    static QDateTime now();
    static QDate today() { return now().date(); }
    static QTime time() { return now().time(); }

    static void setFixed(const QDateTime& t);
    static void advance(qint64 seconds);
    static void useSystem();
    static bool isFixed();
};

// Makes the C library read the local time zone once: with TZ unset it checks the zone file again
// at every local-time conversion. Sets TZ to the system's zone file when it is unset. Call at the
// start of main(), before any thread runs.
void pinLocalTimeZone();

// Stored text forms of time values.
QString toDbDateTime(const QDateTime& t);  // yyyy-MM-dd HH:mm:ss
QString toDbDate(const QDate& d);          // yyyy-MM-dd
QString toDbTime(const QTime& t);          // HH:mm:ss
QDateTime fromDbDateTime(const QString& s);
// The stored form "yyyy-MM-dd HH:mm:ss" read into its figures, with no time-zone conversion;
// false for any other text or an impossible date or time.
bool readStoredDateTime(const QString& s, QDate& date, QTime& time);
QDate fromDbDate(const QString& s);
QTime fromDbTime(const QString& s);

} // namespace velk
