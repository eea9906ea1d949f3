// Opening and settling one table on the generated hall, on the file with synchronous=FULL, as the
// front desk does it: the open command, a goods line sold to the table (not timed), then the
// settle command with its checks. Prints the medians of the open and of the settle beside one
// fsync'd commit of three rows measured in the same run, and their ratios.
//
//   bench_settle [years] [pairs] [folder]
//
// Years of history (default 5), pairs timed (default 200); the database is made in a temporary
// folder unless one is named.
#include "charging/Settlement.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Parameters.h"
#include "foundation/Session.h"
#include "frontdesk/TableCommands.h"

#include "BenchFloor.h"
#include "BenchHall.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace velk;

namespace {

// Members for the card numbers the history carries, and the goods it sold.
bool addMembersAndGoods()
{
    Transaction tx;
    QSqlQuery q(dbConn());
    q.prepare("INSERT INTO user_lb(khao,mm,klx,zk,yk,jslj,jelj) VALUES(?,'1',?,0,1000000,0,0)");
    for (int i = 0; i < 3000; ++i) {
        q.addBindValue(QStringLiteral("%1").arg(i, 10, 10, QLatin1Char('0')));
        q.addBindValue(i % 2 ? QStringLiteral("现金优惠卡") : QStringLiteral("优惠卡"));
        if (!q.exec())
            return false;
    }
    q.prepare("INSERT INTO spzd(headcode,name,spdj,sp_max,sp_mix) VALUES(?,?,5,1,0)");
    const char* names[] = {"可乐", "矿泉水", "香烟"};
    for (int i = 0; i < 3; ++i) {
        q.addBindValue(QStringLiteral("%1").arg(i + 1, 4, 10, QLatin1Char('0')));
        q.addBindValue(QString::fromUtf8(names[i]));
        if (!q.exec())
            return false;
    }
    return tx.commit();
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
    pinLocalTimeZone();
    QCoreApplication app(argc, argv);
    const int years = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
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
    session().yyDate = QDate(2026, 12, 1);
    LoadSystemParameters();

    QElapsedTimer fillTime;
    fillTime.start();
    if (!bench::buildHall(years) || !addMembersAndGoods()) {
        std::fprintf(stderr, "fill failed: %s\n", qPrintable(dbConn().lastError().text()));
        return 1;
    }
    std::printf("hall of %d years: %lld bills, %lld goods rows in %.1f s; synchronous=%s (2 is FULL)\n",
                years, scalar("SELECT count(*) FROM waimxd").toLongLong(),
                scalar("SELECT count(*) FROM ckv_zc").toLongLong(), fillTime.elapsed() / 1000.0,
                qPrintable(scalar("PRAGMA synchronous").toString()));
    plan("SELECT id, ksrc, dj1 FROM waimxd WHERE jsrc IS NULL AND zhao=1 ORDER BY id");
    plan("SELECT id, wlcode, \"count\", price, amount FROM ckv_zc WHERE jzbj=0 AND zhao='1' "
         "ORDER BY id");
    plan("SELECT kssj FROM jfbz WHERE kssj<'10:00:00' AND jssj>'10:00:00' AND zhao=1 ORDER BY id "
         "LIMIT 1");

    // The tables that are free; the dozen in use stay open all along.
    QStringList free;
    {
        QSqlQuery q = execSql("SELECT zhao FROM zhdy z WHERE NOT EXISTS (SELECT 1 FROM waimxd w "
                              "WHERE w.jsrc IS NULL AND w.zhao=z.zhao) ORDER BY zhao");
        while (q.next())
            free << q.value(0).toString();
    }

    QList<double> ms;
    std::vector<double> openMs, settleMs, floorMs;
    bench::CommitFloor floor;
    QDateTime now(QDate(2026, 12, 1), QTime(9, 0));
    for (int i = 0; i < pairs; ++i) {
        const QString table = free.at(i % free.size());
        const QString card =
            i % 2 ? QStringLiteral("%1").arg(i % 3000, 10, 10, QLatin1Char('0')) : QString();
        const QString password = card.isEmpty() ? QString() : QStringLiteral("1");
        Clock::setFixed(now);
        floorMs.push_back(floor.once());
        QElapsedTimer t;
        t.start();
        const OpenTableResult opened =
            TableCommands::openTable(OpenTableRequest::current(table, card, password, "60", "50"));
        qint64 elapsed = t.nsecsElapsed();
        openMs.push_back(elapsed / 1e6);
        if (!opened.ok()) {
            std::fprintf(stderr, "open failed: %s %s\n", qPrintable(opened.message),
                         qPrintable(opened.error.text()));
            return 1;
        }
        runSql("INSERT INTO ckv_zc(rc,wlcode,\"count\",price,amount,czyname,fkfs,zhao,jzbj) "
               "VALUES('2026-12-01','可乐',1,5,5,'system','刷卡',?,0)",
               {table});
        Clock::setFixed(now.addSecs(5400 + 37));
        t.restart();
        const TableCommands::SettleCommand settled =
            TableCommands::settle(SettleRequest::current(table, card, password, "0", "50"));
        settleMs.push_back(t.nsecsElapsed() / 1e6);
        elapsed += t.nsecsElapsed();
        if (!settled.ran || !settled.settle.ok()) {
            std::fprintf(stderr, "settle failed: %s %s\n", qPrintable(settled.settle.message),
                         qPrintable(settled.settle.error.text()));
            return 1;
        }
        ms << elapsed / 1e6;
        now = now.addSecs(60);
    }
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double v : ms)
        sum += v;
    std::printf("open+settle, %d pairs: median %.2f ms, mean %.2f ms, p95 %.2f ms, max %.2f ms "
                "(limit 5 ms)\n",
                pairs, ms[ms.size() / 2], sum / ms.size(), ms[int(ms.size() * 0.95)], ms.last());
    const double floorMedian = bench::medianOf(floorMs);
    bench::printRatio("open", bench::medianOf(openMs), "commit of 3 rows", floorMedian);
    bench::printRatio("settle", bench::medianOf(settleMs), "commit of 3 rows", floorMedian);
    closeDatabase();
    return ms[int(ms.size() * 0.95)] < 5.0 ? 0 : 2;
}
