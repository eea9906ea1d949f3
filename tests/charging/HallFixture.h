#pragma once
// A hall for the charging tests: table 1's periods and rules, one member card "C1" (password
// "1") and an open bill, on a fresh database.
#include "foundation/Database.h"
#include "support/TestSupport.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace velk::test {

// "08:00:00-18:00:00=20/30;18:00:00-23:59:59=25/35": member/non-member rates per period.
inline void setPeriods(TestDb& db, int zhao, const QString& plan)
{
    db.exec("DELETE FROM jfbz WHERE zhao=?", {zhao});
    for (const QString& p : plan.split(';', Qt::SkipEmptyParts)) {
        const QString times = p.section('=', 0, 0);
        const QString rates = p.section('=', 1, 1);
        db.exec("INSERT INTO jfbz(zhao,hybz,fhybz,kssj,jssj) VALUES(?,?,?,?,?)",
                {zhao, rates.section('/', 0, 0).toDouble(), rates.section('/', 1, 1).toDouble(),
                 times.section('-', 0, 0), times.section('-', 1, 1)});
    }
}

inline void addCard(TestDb& db, const QString& kind, double zk = 0, double yk = 0,
                    const QString& khao = "C1")
{
    db.exec("INSERT INTO user_lb(khao,mm,klx,zk,yk,jslj,jelj) VALUES(?,'1',?,?,?,0,0)",
            {khao, kind, zk, yk});
}

inline qint64 addOpenBill(TestDb& db, int zhao, const QString& start,
                          const QString& card = QString(), double dj1 = 30)
{
    db.exec("INSERT INTO waimxd(zhao,khao,ksrc,dj,dj1,czyname) VALUES(?,?,?,?,?,'system')",
            {zhao, card.isEmpty() ? QVariant() : QVariant(card), start, dj1, dj1});
    db.exec("UPDATE zhdy SET sybj=1, fwfl=50, tx=60 WHERE zhao=?", {zhao});
    return scalar("SELECT max(id) FROM waimxd").toLongLong();
}

// Every row of the tables a settlement or a table command touches, as text.
inline QStringList snapshot()
{
    QStringList out;
    for (const char* sql :
         {"SELECT * FROM waimxd ORDER BY id", "SELECT * FROM user_lb ORDER BY khao",
          "SELECT * FROM ckv_zc ORDER BY id", "SELECT * FROM zhdy ORDER BY zhao"}) {
        QSqlQuery q = execSql(sql);
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
            out << QString::fromLatin1(sql).section(' ', 3, 3) + ": " + cells.join('|');
        }
    }
    return out;
}

} // namespace velk::test
