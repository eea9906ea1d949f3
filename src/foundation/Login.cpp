/*
 * Reads the login screen's data from czyzd, bclx and mm in rowid order and picks the shift whose
 * span holds the current time. It checks a typed password through operatorPasswordMatches and
 * parses the business date typed at login.
 */
#include "foundation/Login.h"

#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Passwords.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace velk {

QList<LoginOperator> readLoginOperators()
{
    QList<LoginOperator> rows;
    CachedQuery q(QStringLiteral("SELECT czy_name, czy_pass, sys_tag FROM czyzd ORDER BY rowid"));
    while (q.next())
        rows << LoginOperator{q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
                              q.value(2).toLongLong() != 0};
    return rows;
}

QList<LoginShift> readLoginShifts()
{
    QList<LoginShift> rows;
    CachedQuery q(QStringLiteral("SELECT lxname, kssj, jssj FROM bclx ORDER BY rowid"));
    while (q.next()) {
        LoginShift s;
        s.name = q.value(0).toString().trimmed();
        // A NULL time leaves that end invalid, so the shift is never preselected.
        if (!q.value(1).isNull())
            s.start = fromDbTime(q.value(1).toString());
        if (!q.value(2).isNull())
            s.end = fromDbTime(q.value(2).toString());
        rows << s;
    }
    return rows;
}

LoginMm readLoginMm()
{
    LoginMm mm;
    CachedQuery q(
        QStringLiteral("SELECT sdmm, closemm, exitstmm, lsmm FROM mm ORDER BY rowid LIMIT 1"));
    // When mm has no row, all four fields stay empty.
    if (q.next())
        mm = LoginMm{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                     q.value(3).toString()};
    return mm;
}

int preselectShift(const QList<LoginShift>& shifts, const QTime& t)
{
    // Milliseconds are dropped, so a shift ending at 18:00:00 still holds a time of 18:00:00.500.
    const QTime now(t.hour(), t.minute(), t.second()); // the time of day to the second
    int chosen = -1;
    // Overlapping shifts go to the later row, and none gives -1. A span crossing midnight (start
    // after end) never matches.
    for (int i = 0; i < shifts.size(); ++i) {
        const LoginShift& s = shifts[i];
        if (s.start.isValid() && s.end.isValid() && s.start <= now && s.end >= now)
            chosen = i;
    }
    return chosen;
}

bool loginPasswordMatches(const QString& typed, const QString& stored)
{
    return operatorPasswordMatches(typed, stored);
}

std::optional<QDate> parseBusinessDate(const QString& text)
{
    // Four-digit year, with the same separator both times: yyyy-m-d and yyyy/mm/dd pass, while a
    // dash followed by a slash fails.
    static const QRegularExpression form(QStringLiteral("^(\\d{4})([-/])(\\d{1,2})\\2(\\d{1,2})$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    // The form allows month 13 or day 31 in any month; QDate rejects those.
    if (!d.isValid())
        return std::nullopt;
    return d;
}

} // namespace velk
