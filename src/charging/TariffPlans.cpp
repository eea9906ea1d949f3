/*
 * Keeps named tariff plans in jfbzfa, one row per period, and copies a plan's periods onto hall
 * tables in jfbz. A plan is read back with planPeriods and passed whole to assignPlan, which
 * checks every row before it touches any table.
 */
#include "charging/TariffPlans.h"

#include "foundation/Database.h"
#include "foundation/DbError.h"
#include "foundation/VbText.h"

#include <QSqlQuery>

namespace velk {

QStringList planNames()
{
    QStringList names;
    CachedQuery q(QStringLiteral("SELECT name FROM jfbzfa GROUP BY name ORDER BY name"));
    while (q.next())
        if (!q.value(0).isNull())
            names << q.value(0).toString();
    return names;
}

bool addPlan(const QString& name, QString* error)
{
    // The length is counted in UTF-16 units; error must point to a string here and below.
    if (name.size() > 15) {
        *error = QStringLiteral("计费方案名称不能超过15个字符，请重新输入！");
        return false;
    }
    if (name.contains(QLatin1Char('\'')) || name.contains(QLatin1Char('"'))) {
        *error = QStringLiteral("计费方案名称不能含有引号，请重新输入！");
        return false;
    }
    QSqlError err;
    if (!runSql(QStringLiteral("INSERT INTO jfbzfa(name,lx,hybz,fhybz,kssj,jssj) "
                               "VALUES(?,?,10,10,'00:01:00','23:59:00')"),
                {name, QStringLiteral("标准")}, &err)) {
        *error = dbErrorText(kGeneralDbError, err.text());
        return false;
    }
    return true;
}

QList<PlanPeriod> planPeriods(const QString& name)
{
    QList<PlanPeriod> out;
    CachedQuery q(
        QStringLiteral("SELECT hybz,fhybz,kssj,jssj FROM jfbzfa WHERE name=? ORDER BY rowid"),
        {name});
    while (q.next())
        out << PlanPeriod{q.value(0), q.value(1), q.value(2), q.value(3)};
    return out;
}

AssignResult assignPlan(const QList<PlanPeriod>& periods, const QList<int>& tables)
{
    AssignResult result;
    for (const PlanPeriod& p : periods) {
        bool rateOk1 = false, rateOk2 = false;
        p.hybz.toString().toDouble(&rateOk1);
        p.fhybz.toString().toDouble(&rateOk2);
        // A rate counts as readable when its text parses as a number, and a time when normalTime
        // gives a non-empty result; one bad row fails every table before anything is written.
        if (p.hybz.isNull() || p.fhybz.isNull() || !rateOk1 || !rateOk2 ||
            normalTime(p.kssj.toString()).isEmpty() || normalTime(p.jssj.toString()).isEmpty()) {
            result.failed = tables;
            result.error = QStringLiteral("方案中有收费标准或时间为空或无法识别的明细。");
            return result;
        }
    }
    // An empty periods list passes the check above, so each table then ends with no periods; an
    // empty table list returns an empty result.
    for (int zhao : tables) {
        Transaction t;
        QSqlError err;
        bool ok = t.ok() && runSql(QStringLiteral("DELETE FROM jfbz WHERE zhao=?"), {zhao}, &err);
        // ok stops the loop at the first failed insert, so nothing after it is tried for that
        // table.
        for (int i = 0; ok && i < periods.size(); ++i) {
            const PlanPeriod& p = periods[i];
            ok = runSql(QStringLiteral("INSERT INTO jfbz(zhao,hybz,fhybz,kssj,jssj,jfdw,dwname) "
                                       "VALUES(?,?,?,?,?,1,?)"),
                        {zhao, p.hybz.toDouble(), p.fhybz.toDouble(), normalTime(p.kssj.toString()),
                         normalTime(p.jssj.toString()), QStringLiteral("小时")},
                        &err);
        }
        if (ok)
            ok = t.commit();
        if (ok) {
            result.done << zhao;
        } else {
            t.rollback();
            result.failed << zhao;
            if (result.error.isEmpty())
                result.error = err.isValid() ? err.text() : t.lastError().text();
        }
    }
    return result;
}

} // namespace velk
