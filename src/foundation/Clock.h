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

// Names the system's time-zone file in TZ once, when TZ is not set: glibc otherwise checks the
// file again at every local-time conversion (hundreds per board refresh). Call before the
// application object is made.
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
