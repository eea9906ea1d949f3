/*
 * Answers three questions from the database: whether a hall table has an open bill, whether an
 * operator's maximum discount (czyzd.zk) allows a given rate, and whether the operator may
 * discount at all. Each runs one parameterised cached query, and outcome() folds a DiscountCheck
 * into one Outcome, with the database error ranked before the refusal text.
 */
#include "charging/TableChecks.h"

#include "foundation/Database.h"
#include "foundation/VbText.h"

#include <QSqlQuery>

namespace velk {

bool TableInUse(const QString& table, QSqlError* error)
{
    // A table text that wholeNumber cannot read gives false at once and leaves *error untouched.
    const std::optional<int> zhao = wholeNumber(table);
    if (!zhao)
        return false;
    CachedQuery q(QStringLiteral("SELECT 1 FROM waimxd WHERE jsrc IS NULL AND zhao=? LIMIT 1"),
                  {*zhao});
    if (q.lastError().isValid()) {
        if (error)
            *error = q.lastError();
        return false;
    }
    return q.next();
}

DiscountCheck checkDiscount(const QString& operatorName, double rate)
{
    DiscountCheck r;
    CachedQuery q(QStringLiteral("SELECT zk FROM czyzd WHERE czy_name=?"), {operatorName});
    if (q.lastError().isValid()) {
        r.error = q.lastError();
        return r;
    }
    // No operator row gives allowed false with no message, so outcome() is ok.
    if (!q.next())
        return r;
    if (q.value(0).isNull()) {
        r.message = QStringLiteral("折扣率权限未设定，请重新设定。");
        return r;
    }
    // Compared as the single-precision figures they were.
    const float zk = q.value(0).toFloat();
    const float f = static_cast<float>(rate);
    // Allowed when the rate is at or above the operator's figure and below 10, or exactly 0: with
    // zk 8, rates 8 and 9.5 pass, and 7.5 and 10 are refused.
    if ((zk <= f && f < 10) || f == 0) {
        r.allowed = true;
        return r;
    }
    r.message = QStringLiteral("折扣率超过你的最大折扣权限") +
                vbCStr(QString::number(zk, 'g', 7).toDouble()) + QStringLiteral("  ，请重新设定。");
    return r;
}

bool mayGrantDiscount(const QString& operatorName, QSqlError* error)
{
    CachedQuery q(QStringLiteral("SELECT zk FROM czyzd WHERE czy_name=?"), {operatorName});
    if (q.lastError().isValid()) {
        if (error)
            *error = q.lastError();
        return false;
    }
    return q.next() && !q.value(0).isNull() && q.value(0).toFloat() > 0;
}

Outcome DiscountCheck::outcome() const
{
    if (error.isValid())
        return Outcome::dbError(error);
    if (!message.isEmpty())
        return Outcome::refused(message, MsgIcon::Exclamation);
    return Outcome::ok();
}

} // namespace velk
