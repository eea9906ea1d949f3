#include "foundation/Clock.h"

#include <optional>

#include <QFileInfo>
#include <ctime>

namespace velk {

void pinLocalTimeZone()
{
    if (qEnvironmentVariableIsSet("TZ") || !QFileInfo::exists(QStringLiteral("/etc/localtime")))
        return;
    qputenv("TZ", ":/etc/localtime");
    tzset();
}


namespace {
std::optional<QDateTime>& fixedNow()
{
    static std::optional<QDateTime> t;
    return t;
}
} // namespace

QDateTime Clock::now()
{
    if (fixedNow())
        return *fixedNow();
    QDateTime t = QDateTime::currentDateTime();
    // Stored forms carry whole seconds only.
    t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    return t;
}

void Clock::setFixed(const QDateTime& t) { fixedNow() = t; }
void Clock::advance(qint64 seconds) { fixedNow() = now().addSecs(seconds); }
void Clock::useSystem() { fixedNow().reset(); }
bool Clock::isFixed() { return fixedNow().has_value(); }

QString toDbDateTime(const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }
QString toDbDate(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
QString toDbTime(const QTime& t) { return t.toString(QStringLiteral("HH:mm:ss")); }

QDateTime fromDbDateTime(const QString& s)
{
    QString t = s.trimmed();
    t.replace(QLatin1Char('T'), QLatin1Char(' '));
    QDateTime d = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!d.isValid())
        d = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm"));
    if (!d.isValid()) {
        QDate day = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
        if (day.isValid())
            d = QDateTime(day, QTime(0, 0));
    }
    return d;
}

QDate fromDbDate(const QString& s)
{
    const QString t = s.trimmed();
    QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    return d;
}

QTime fromDbTime(const QString& s)
{
    QString t = s.trimmed();
    // A time of day may come stored with a date part.
    if (t.size() > 8 && t.contains(QLatin1Char(' ')))
        t = t.section(QLatin1Char(' '), -1);
    QTime r = QTime::fromString(t, QStringLiteral("HH:mm:ss"));
    if (!r.isValid())
        r = QTime::fromString(t, QStringLiteral("H:mm:ss"));
    if (!r.isValid())
        r = QTime::fromString(t, QStringLiteral("HH:mm"));
    if (!r.isValid())
        r = QTime::fromString(t, QStringLiteral("H:mm"));
    return r;
}

} // namespace velk
