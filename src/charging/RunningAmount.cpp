/*
 * ClsDQje computes the running charge of a hall table's open bill up to now. compute finds the
 * open bill's start, the rates for the card kind at the start and now, and the table's rules. It
 * then charges one span at the start rate, or two spans split where the period holding now begins.
 * Errors are kept in m_error, and GETJe turns the result into an Outcome. m_intzje holds the
 * total; a split also sets m_intHdje and m_intQdje.
 */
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
// Drops milliseconds so rate lookups compare whole seconds.
QTime timeOfDay(const QDateTime& t)
{
    return QTime(t.time().hour(), t.time().minute(), t.time().second());
}
} // namespace

Outcome ClsDQje::GETJe() { return compute() ? Outcome::ok() : Outcome::dbError(m_error); }

QString ClsDQje::getKlx(bool& ok)
{
    CachedQuery q(QStringLiteral("SELECT klx FROM user_lb WHERE khao=?"), {m_strkh});
    ok = !q.lastError().isValid();
    if (!ok) {
        m_error = q.lastError();
        return {};
    }
    // A card with no row or a Null klx counts as cash, "现金". ok is false only on a query error.
    m_kind = (q.next() && !q.value(0).isNull()) ? q.value(0).toString() : QStringLiteral("现金");
    return m_kind;
}

// Takes the earliest unsettled bill (lowest id) of the table. A start text that does not parse is
// reported as error 13 rather than charged.
bool ClsDQje::openBillStart(int zhao, QDateTime& ksrc, bool& found)
{
    CachedQuery q(
        QStringLiteral("SELECT ksrc FROM waimxd WHERE jsrc IS NULL AND zhao=? ORDER BY id LIMIT 1"),
        {zhao});
    if (q.lastError().isValid()) {
        m_error = q.lastError();
        return false;
    }
    found = q.next();
    if (!found)
        return true;
    ksrc = fromDbDateTime(q.value(0).toString());
    if (!ksrc.isValid()) {
        m_error = QSqlError(QString(), QStringLiteral("Type mismatch"), QSqlError::UnknownError,
                            QStringLiteral("13"));
        return false;
    }
    return true;
}

// The rates at the start and now by the card's kind, fractions kept; 0 for a kind without one.
bool ClsDQje::rates(int zhao, const QDateTime& ksrc, const QDateTime& now, double& r1, double& r2)
{
    // No card charges cash at non-member rates. 优惠卡 and 现金优惠卡 use member rates and 现金卡 uses
    // non-member rates. Any other kind leaves r1 and r2 at 0.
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
    if (rateKind == 0)
        return true;
    const bool member = rateKind == 1;
    if (!lookupRate(member, timeOfDay(ksrc), zhao, r1, &m_error) ||
        !lookupRate(member, timeOfDay(now), zhao, r2, &m_error))
        return false;
    r1 = toSingle(r1);
    r2 = toSingle(r2);
    return true;
}

namespace {
// Minutes are split into hours and minutes. The minute rules, with the free-minutes parameter,
// apply only when withRules is set. The result is then priced at the settle precision.
double spanCharge(qint64 minutes, double rate, const TableRules& rules, bool withRules)
{
    qint64 h = 0, m = 0;
    splitHours(minutes, h, m);
    if (withRules)
        applyMinuteRules(h, m, rules, params().freeMinutes);
    return spanAmount(h, m, rate, params().settlePrecision);
}
} // namespace

// The two spans of a stay that crosses into the period holding the present moment; split is
// false when no period holds it.
bool ClsDQje::splitAmounts(int zhao, const QDateTime& ksrc, const QDateTime& now, double r1,
                           double r2, const TableRules& rules, bool& split)
{
    QVariant start;
    if (!periodStartAt(timeOfDay(now), zhao, start, &m_error))
        return false;
    const QTime k = start.isNull() ? QTime() : fromDbTime(start.toString());
    split = k.isValid();
    if (!split)
        return true;
    // For example, a stay from 10:00 at rate 20, with now at 13:30 and the period holding 13:30
    // starting at 12:00 at rate 30, is charged as 120 minutes at 20 plus 90 minutes at 30. Whether
    // rules apply to each span is decided from minChargeMode and that span's length.
    const QDateTime boundary(now.date(), k);
    const int mode = params().minChargeMode;
    const qint64 firstMinutes = GetFzs(ksrc, boundary);
    const qint64 secondMinutes = GetFzs(boundary, now);
    const double first =
        spanCharge(firstMinutes, r1, rules, rulesOnSplitSpan(rulesOnFirstSpan(mode), firstMinutes));
    const double second = spanCharge(secondMinutes, r2, rules,
                                     rulesOnSplitSpan(rulesOnSecondSpan(mode), secondMinutes));
    // Only the total is rounded. The first-span amount is taken as the total minus the second, so
    // the two parts add up to the rounded total.
    const double total = chargeRounding(second + first, params().settlePrecision);
    m_intzje = Money::fromDouble(total);
    m_intHdje = Money::fromDouble(second);
    m_intQdje = Money::fromDouble(toSingle(total - second));
    return true;
}

bool ClsDQje::compute()
{
    const QDateTime now = Clock::now();
    const std::optional<int> table = wholeNumber(m_strZh);
    // A table text that is not a whole number succeeds without changing any amount.
    if (!table)
        return true; // no such table: no open bill
    const int zhao = *table;
    QDateTime ksrc;
    bool found = false;
    if (!openBillStart(zhao, ksrc, found))
        return false;
    // A clock behind the start has nothing to charge yet; the settlement refuses it.
    if (!found || GetFzs(ksrc, now) < 0)
        return true;
    double r1 = 0, r2 = 0;
    if (!rates(zhao, ksrc, now, r1, r2))
        return false;
    TableRules rules;
    if (!loadTableRules(zhao, rules, &m_error))
        return false;
    // Equal rates need no split. A split that finds no period also falls through to a single span.
    if (r1 != r2) {
        bool split = false;
        if (!splitAmounts(zhao, ksrc, now, r1, r2, rules, split))
            return false;
        if (split)
            return true;
        // No period holds the present moment: the whole stay at the start rate.
    }
    // A single span always applies the table's minute rules.
    m_intzje = Money::fromDouble(spanCharge(GetFzs(ksrc, now), r1, rules, true));
    return true;
}

} // namespace velk
