// Opening and settling one table on a hall with years of history, on the file with
// synchronous=FULL, as the front desk does it. Prints the time per open+settle pair.
//
//   bench_settle [years] [pairs] [folder]
//
// Years of history (default 3, about 300 bills and 600 goods lines a day on 48 tables),
// pairs timed (default 200); the database is made in a temporary folder unless one is named.
#include "charging/Settlement.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Parameters.h"
#include "foundation/Session.h"
#include "frontdesk/TableCommands.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace velk;

namespace {

bool fill(int years)
{
    Transaction tx;
    QSqlQuery q(dbConn());
    // 48 tables with the shipped plan; 20,000 members.
    for (int z = 9; z <= 48; ++z) {
        q.prepare("INSERT INTO zhdy(zhao,mc,sybj,fwfl,tx,zxjffz,zdxffz) VALUES(?,?,0,0,0,15,60)");
        q.addBindValue(z);
        q.addBindValue(QString::number(z) + QStringLiteral("号台"));
        if (!q.exec())
            return false;
    }
    if (!q.exec("INSERT INTO jfbz(zhao,hybz,fhybz,kssj,jssj,jfdw,dwname) "
                "SELECT z.zhao,p.hybz,p.fhybz,p.kssj,p.jssj,1,'小时' FROM zhdy z CROSS JOIN jfbzfa p "
                "WHERE z.zhao>8 AND p.name='标准方案1'"))
        return false;
    q.prepare("INSERT INTO user_lb(khao,mm,klx,zk,yk,jslj,jelj) VALUES(?,'1',?,0,1000000,0,0)");
    for (int i = 0; i < 20000; ++i) {
        q.addBindValue(QStringLiteral("%1").arg(i, 10, 10, QLatin1Char('0')));
        q.addBindValue(i % 2 ? QStringLiteral("现金优惠卡") : QStringLiteral("优惠卡"));
        if (!q.exec())
            return false;
    }
    q.prepare("INSERT INTO spzd(headcode,name,spdj,sp_max,sp_mix) VALUES(?,?,5,1,0)");
    for (int i = 0; i < 200; ++i) {
        q.addBindValue(QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("商品%1").arg(i));
        if (!q.exec())
            return false;
    }
    QSqlQuery bill(dbConn()), goods(dbConn());
    bill.prepare("INSERT INTO waimxd(zhao,khao,ksrc,jsrc,dj,dj1,sc,sc1,je,je1,djid,rc,czyname,dzbj,fkfs) "
                 "VALUES(?,?,?,?,30,30,1.5,' 1: 30',45,45,0,?,'system','3','现金')");
    goods.prepare("INSERT INTO ckv_zc(dj_id,rc,wlcode,\"count\",price,amount,czyname,fkfs,zhao,jzbj,dzbj) "
                  "VALUES(?,?,?,2,5,10,'system','刷卡',?,1,'3')");
    const QDate first = QDate(2026, 3, 1).addYears(-years);
    qint64 n = 0;
    for (QDate d = first; d < QDate(2026, 3, 1); d = d.addDays(1)) {
        for (int i = 0; i < 300; ++i, ++n) {
            const int zhao = 1 + int(n % 48);
            const QDateTime start(d, QTime(8 + i % 14, (i * 7) % 60));
            bill.addBindValue(zhao);
            bill.addBindValue(i % 3 ? QVariant() : QVariant(QStringLiteral("%1").arg(n % 20000, 10, 10, QLatin1Char('0'))));
            bill.addBindValue(toDbDateTime(start));
            bill.addBindValue(toDbDateTime(start.addSecs(5400)));
            bill.addBindValue(toDbDate(d));
            if (!bill.exec())
                return false;
            for (int g = 0; g < 2; ++g) {
                goods.addBindValue(n * 2 + g);
                goods.addBindValue(toDbDate(d));
                goods.addBindValue(QStringLiteral("商品%1").arg((n + g) % 200));
                goods.addBindValue(QString::number(zhao));
                if (!goods.exec())
                    return false;
            }
        }
    }
    return tx.commit() && q.exec("ANALYZE");
}

void plan(const char* sql)
{
    QSqlQuery q(dbConn());
    q.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + QString::fromUtf8(sql));
    while (q.next())
        std::printf("  plan: %s\n", qPrintable(q.value(3).toString()));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int years = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    const int pairs = argc > 2 ? std::max(1, atoi(argv[2])) : 200;
    QTemporaryDir tmp;
    const QString folder = argc > 3 ? QString::fromLocal8Bit(argv[3]) : tmp.path();
    const QString path = folder + QStringLiteral("/bench-settle.db");
    QFile::remove(path);
    QString error;
    if (!createDatabase(path, &error) || !openDatabase(path, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    session().czyName = QStringLiteral("system");
    session().yyDate = QDate(2026, 3, 2);
    LoadSystemParameters();

    QElapsedTimer fillTime;
    fillTime.start();
    if (!fill(years)) {
        std::fprintf(stderr, "fill failed: %s\n", qPrintable(dbConn().lastError().text()));
        return 1;
    }
    std::printf("history: %lld bills, %lld goods rows in %.1f s; synchronous=%s\n",
                scalar("SELECT count(*) FROM waimxd").toLongLong(), scalar("SELECT count(*) FROM ckv_zc").toLongLong(),
                fillTime.elapsed() / 1000.0, qPrintable(scalar("PRAGMA synchronous").toString()));
    plan("SELECT id, ksrc, dj1 FROM waimxd WHERE jsrc IS NULL AND zhao=1 ORDER BY id");
    plan("SELECT id, wlcode, \"count\", price, amount FROM ckv_zc WHERE jzbj=0 AND zhao='1' ORDER BY id");
    plan("SELECT kssj FROM jfbz WHERE kssj<'10:00:00' AND jssj>'10:00:00' AND zhao=1 ORDER BY id LIMIT 1");

    QList<double> ms;
    QDateTime now(QDate(2026, 3, 2), QTime(9, 0));
    for (int i = 0; i < pairs; ++i) {
        const QString table = QString::number(1 + i % 48);
        const QString card = i % 2 ? QStringLiteral("%1").arg(i, 10, 10, QLatin1Char('0')) : QString();
        Clock::setFixed(now);
        // A goods line sold to the table while it plays (not timed).
        QElapsedTimer t;
        t.start();
        const OpenTableResult opened = TableCommands::openTable(OpenTableRequest::current(table, card, card.isEmpty() ? "" : "1", "60", "50"));
        qint64 elapsed = t.nsecsElapsed();
        if (!opened.ok()) {
            std::fprintf(stderr, "open failed: %s %s\n", qPrintable(opened.message), qPrintable(opened.error.text()));
            return 1;
        }
        runSql("INSERT INTO ckv_zc(rc,wlcode,\"count\",price,amount,czyname,fkfs,zhao,jzbj) "
               "VALUES('2026-03-02','商品1',1,5,5,'system','刷卡',?,0)",
               {table});
        Clock::setFixed(now.addSecs(5400 + 37));
        t.restart();
        const SettleResult settled = settleTable(SettleRequest::current(table, card, card.isEmpty() ? "" : "1", "0", "50"));
        elapsed += t.nsecsElapsed();
        if (!settled.ok()) {
            std::fprintf(stderr, "settle failed: %s %s\n", qPrintable(settled.message), qPrintable(settled.error.text()));
            return 1;
        }
        ms << elapsed / 1e6;
        now = now.addSecs(60);
    }
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double v : ms)
        sum += v;
    std::printf("open+settle, %d pairs: mean %.2f ms, median %.2f ms, p95 %.2f ms, max %.2f ms (limit 5 ms)\n", pairs,
                sum / ms.size(), ms[ms.size() / 2], ms[int(ms.size() * 0.95)], ms.last());
    closeDatabase();
    return ms[int(ms.size() * 0.95)] < 5.0 ? 0 : 2;
}
