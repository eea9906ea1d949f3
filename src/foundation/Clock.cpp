/*
 * Supplies "now" for business logic, with a process-wide override that tests set, move forward or
 * clear. It also converts times to and from their stored text forms. fromDbDateTime first tries
 * the exact fixed-width reader readStoredDateTime, then looser Qt formats. pinLocalTimeZone only
 * touches the environment and must run before the application object is made.
 */
#include "foundation/Clock.h"

#include <optional>

#include <QFileInfo>
#include <ctime>

namespace velk {

void pinLocalTimeZone()
{
    // A TZ the user already set is left alone, and nothing is done when there is no zone file.
    if (qEnvironmentVariableIsSet("TZ") || !QFileInfo::exists(QStringLiteral("/etc/localtime")))
        return;
    qputenv("TZ", ":/etc/localtime");
    // tzset makes the C library read the new TZ now rather than at its next conversion.
    tzset();
}


namespace {
std::optional<QDateTime>& fixedNow()
{
    // Empty means the system clock; every Clock function reads and writes this one value.
    static std::optional<QDateTime> t;
    return t;
}

// Digits of s from position at, or -1 when one of them is not a digit.
int digitsAt(const QString& s, qsizetype at, int count)
{
    // There is no bounds check: the caller has already checked the length is 19.
    int n = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const char16_t c = s.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

} // namespace

// The general parser costs far more than the figures; the board reads every open bill's start
// at every refresh.
bool readStoredDateTime(const QString& s, QDate& date, QTime& time)
{
    // Separators sit at fixed positions, so "yyyy-MM-dd HH:mm:ss" is the only accepted shape.
    if (s.size() != 19 || s.at(4) != u'-' || s.at(7) != u'-' || s.at(10) != u' ' || s.at(13) != u':' ||
        s.at(16) != u':')
        return false;
    const int y = digitsAt(s, 0, 4), mo = digitsAt(s, 5, 2), d = digitsAt(s, 8, 2);
    const int h = digitsAt(s, 11, 2), mi = digitsAt(s, 14, 2), sec = digitsAt(s, 17, 2);
    if (y < 0 || mo < 0 || d < 0 || h < 0 || mi < 0 || sec < 0)
        return false;
    date = QDate(y, mo, d);
    time = QTime(h, mi, sec);
    // Figures that are all digits can still be impossible, such as month 13 or hour 25; QDate and
    // QTime reject them.
    return date.isValid() && time.isValid();
}

namespace {

QDateTime storedDateTime(const QString& s)
{
    QDate date;
    QTime time;
    if (!readStoredDateTime(s, date, time))
        return {};
    return QDateTime(date, time);
}
} // namespace

QDateTime Clock::now()
{
    // A fixed time is returned exactly as set, without cutting it to whole seconds.
    if (fixedNow())
        return *fixedNow();
    QDateTime t = QDateTime::currentDateTime();
    // Stored forms carry whole seconds only.
    t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    return t;
}

void Clock::setFixed(const QDateTime& t) { fixedNow() = t; }
// When the clock is not fixed, this starts from the system time and leaves the clock fixed from
// then on.
void Clock::advance(qint64 seconds) { fixedNow() = now().addSecs(seconds); }
void Clock::useSystem() { fixedNow().reset(); }
bool Clock::isFixed() { return fixedNow().has_value(); }

QString toDbDateTime(const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }
QString toDbDate(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
QString toDbTime(const QTime& t) { return t.toString(QStringLiteral("HH:mm:ss")); }

QDateTime fromDbDateTime(const QString& s)
{
    if (const QDateTime d = storedDateTime(s); d.isValid())
        return d;
    // The fallbacks accept a 'T' separator, a time without seconds, or a bare date read as
    // midnight; otherwise an invalid QDateTime is returned.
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
    // Only the first ten characters are read, so a stored date-time yields its date.
    QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    return d;
}

QTime fromDbTime(const QString& s)
{
    QString t = s.trimmed();
    // A time of day may come stored with a date part.
    if (t.size() > 8 && t.contains(QLatin1Char(' ')))
        t = t.section(QLatin1Char(' '), -1);
    // Formats are tried from strictest to loosest: "9:05" fails the first three and matches H:mm.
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
