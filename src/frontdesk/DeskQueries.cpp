/*
 * Wraps the front desk's small reads of czyzd and zhdy, each through a CachedQuery with bound
 * values, and returns plain structs. Where a struct has an error field, a failed read fills it and
 * also reads as not found.
 */
#include "frontdesk/DeskQueries.h"

#include "foundation/Database.h"

#include <QSqlQuery>

namespace velk {

OperatorRights readOperatorRights(const QString& operatorName)
{
    OperatorRights r;
    CachedQuery q(QStringLiteral("SELECT zk, zhda, fjda, zwcl, xtgl FROM czyzd WHERE czy_name=?"),
                  {operatorName});
    r.error = q.lastError();
    // A failed read or a missing operator leaves found false, zk Null and fields empty.
    if (r.error.isValid() || !q.next())
        return r;
    r.found = true;
    r.zk = q.value(0);
    static const char* const fields[] = {"zhda", "fjda", "zwcl", "xtgl"};
    for (int i = 0; i < 4; ++i)
        r.fields.append({QString::fromLatin1(fields[i]), q.value(i + 1)});
    return r;
}

QList<HallTableMark> readHallTables()
{
    QList<HallTableMark> tables;
    CachedQuery q(QStringLiteral("SELECT zhao, sybj FROM zhdy ORDER BY zhao"));
    while (q.next())
        tables.append({q.value(0).toInt(), q.value(1).toLongLong() != 0});
    return tables;
}

std::optional<double> readTableDeposit(int zhao)
{
    CachedQuery q(QStringLiteral("SELECT fwfl FROM zhdy WHERE zhao=?"), {zhao});
    // A Null fwfl gives no deposit rather than 0.
    if (q.next() && !q.value(0).isNull())
        return q.value(0).toDouble();
    return std::nullopt;
}

TableCard findTableCard(const QString& card)
{
    TableCard t;
    // When several tables share a card, the lowest table number wins.
    CachedQuery q(QStringLiteral("SELECT zhao, mc FROM zhdy WHERE ktkh=? ORDER BY zhao LIMIT 1"),
                  {card});
    t.error = q.lastError();
    if (!t.error.isValid() && q.next()) {
        t.found = true;
        t.zhao = q.value(0).toInt();
        t.mc = q.value(1).toString();
    }
    return t;
}

} // namespace velk
