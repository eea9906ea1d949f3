#include "charging/RunningAmount.h"

#include "charging/BillingRules.h"
#include "charging/Rates.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Parameters.h"
#include "foundation/VbText.h"

#include <QSqlQuery>

namespace velk {

namespace {
QTime timeOfDay(const QDateTime& t)
{
    return QTime(t.time().hour(), t.time().minute(), t.time().second());
}
} // namespace

Outcome ClsDQje::GETJe() { return compute() ? Outcome::ok() : Outcome::dbError(m_error); }

QString ClsDQje::getKlx(bool& ok)
{
    QSqlQuery q = execSql(QStringLiteral("SELECT klx FROM user_lb WHERE khao=?"), {m_strkh});
    ok = !q.lastError().isValid();
    if (!ok) {
        m_error = q.lastError();
        return {};
    }
    m_kind = (q.next() && !q.value(0).isNull()) ? q.value(0).toString() : QStringLiteral("现金");
    return m_kind;
}

bool ClsDQje::compute()
{
    const QDateTime now = Clock::now();
    const std::optional<int> table = wholeNumber(m_strZh);
    if (!table)
        return true; // no such table: no open bill
    const int zhao = *table;

    QSqlQuery q = execSql(
        QStringLiteral("SELECT ksrc FROM waimxd WHERE jsrc IS NULL AND zhao=? ORDER BY id LIMIT 1"),
        {zhao});
    if (q.lastError().isValid()) {
        m_error = q.lastError();
        return false;
    }
    if (!q.next())
        return true;
    const QDateTime ksrc = fromDbDateTime(q.value(0).toString());
    if (!ksrc.isValid()) {
        m_error = QSqlError(QString(), QStringLiteral("Type mismatch"), QSqlError::UnknownError,
                            QStringLiteral("13"));
        return false;
    }

    // Rates as the periods give them, fractions kept.
    double r1 = 0, r2 = 0;
    int rateKind = 0; // 0 none, 1 member, 2 non-member
    if (m_strkh.isEmpty()) {
        m_kind = QStringLiteral("现金");
        rateKind = 2;
    } else {
        bool ok = false;
        const QString kind = getKlx(ok);
        if (!ok)
            return false;
        if (kind == QStringLiteral("优惠卡") || kind == QStringLiteral("现金优惠卡"))
            rateKind = 1;
        else if (kind == QStringLiteral("现金卡"))
            rateKind = 2;
    }
    if (rateKind != 0) {
        const bool member = rateKind == 1;
        if (!lookupRate(member, timeOfDay(ksrc), zhao, r1, &m_error) ||
            !lookupRate(member, timeOfDay(now), zhao, r2, &m_error))
            return false;
        r1 = toSingle(r1);
        r2 = toSingle(r2);
    }

    TableRules rules;
    if (!loadTableRules(zhao, rules, &m_error))
        return false;
    const qint64 freeMinutes = params().freeMinutes;
    const int precision = params().settlePrecision;
    auto amount = [&](qint64 n, double rate, bool withRules) {
        qint64 h = 0, m = 0;
        splitHours(n, h, m);
        if (withRules)
            applyMinuteRules(h, m, rules, freeMinutes);
        return spanAmount(h, m, rate, precision);
    };

    if (r1 != r2) {
        const QString now8 = toDbTime(timeOfDay(now));
        QSqlQuery b = execSql(
            QStringLiteral(
                "SELECT kssj FROM jfbz WHERE kssj<? AND jssj>? AND zhao=? ORDER BY id LIMIT 1"),
            {now8, now8, zhao});
        if (b.lastError().isValid()) {
            m_error = b.lastError();
            return false;
        }
        const QTime k = b.next() ? fromDbTime(b.value(0).toString()) : QTime();
        if (k.isValid()) {
            const QDateTime boundary(now.date(), k);
            const int mode = params().minChargeMode;
            m_intQdje = amount(GetFzs(ksrc, boundary), r1, rulesOnFirstSpan(mode));
            m_intHdje = amount(GetFzs(boundary, now), r2, rulesOnSecondSpan(mode));
            m_intzje = toSingle(roundHalfEven(m_intHdje + m_intQdje, precision));
            m_intQdje = toSingle(m_intzje - m_intHdje);
            return true;
        }
        // No period holds the present moment: the whole stay at the start rate.
    }
    m_intzje = amount(GetFzs(ksrc, now), r1, true);
    return true;
}

} // namespace velk
