// Opening and settling one table on halls of 1, 5 and 20 years, on the file with
// synchronous=FULL, as the front desk does it: the open command, a goods line sold to the table
// (not timed), then the settle command with its checks. Beside them, their floor measured in the
// same run: one commit of three rows, which pays the same one fsync, through Qt SQL and through
// the SQLite C API. Prints the medians and the ratios to each floor.
//
//   bench_settle [pairs] [years...]
//
// Pairs timed per hall (default 300).
#include "charging/MemberCard.h"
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
#include <vector>

using namespace velk;

namespace {

// Members for the card numbers the history carries, and the goods it sold.
bool addMembersAndGoods()
{
    Transaction tx;
    QSqlQuery q(dbConn());
    // Password "1", stored as the program stores it: a hash of its own for each of the first
    // cards the pairs use, one shared by the rest to keep the fill short.
    const QString shared = hashCardPassword(QStringLiteral("1"));
    q.prepare("INSERT INTO user_lb(khao,mm,klx,zk,yk,jslj,jelj) VALUES(?,?,?,0,1000000,0,0)");
    for (int i = 0; i < 3000; ++i) {
        q.addBindValue(QStringLiteral("%1").arg(i, 10, 10, QLatin1Char('0')));
        q.addBindValue(i < 1000 ? hashCardPassword(QStringLiteral("1")) : shared);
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

// The tables that are free; the dozen in use stay open all along.
QStringList freeTables()
{
    QStringList free;
    QSqlQuery q = execSql("SELECT zhao FROM zhdy z WHERE NOT EXISTS (SELECT 1 FROM waimxd w "
                          "WHERE w.jsrc IS NULL AND w.zhao=z.zhao) ORDER BY zhao");
    while (q.next())
        free << q.value(0).toString();
    return free;
}

} // namespace

int main(int argc, char** argv)
{
    pinLocalTimeZone(); // as the program's main() does
    QCoreApplication app(argc, argv);
    const int pairs = argc > 1 ? std::max(1, atoi(argv[1])) : 300;
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("bench-settle.db"));

    // Guests with a card are timed apart: their password goes through the key derivation once,
    // at the open.
    std::printf("%5s %9s %8s %8s %9s %9s %8s %8s %8s %8s %9s %9s\n", "years", "bills", "Qt fl.",
                "C fl.", "open ms", "settle ms", "open/Qt", "sett/Qt", "open/C", "sett/C",
                "card op/C", "card st/C");
    for (const int years : bench::yearCounts(argc, argv, 2)) {
        if (!bench::openHall(years, path, "settle, hashed cards", addMembersAndGoods))
            return 1;
        session().czyName = QStringLiteral("system");
        session().yyDate = QDate(2026, 12, 1);
        LoadSystemParameters();
        if (scalar("PRAGMA synchronous").toInt() != 2)
            std::fprintf(stderr, "synchronous is not FULL\n");
        const long long bills = scalar("SELECT count(*) FROM waimxd").toLongLong();
        const QStringList free = freeTables();

        std::vector<double> opens, settles, cardOpens, cardSettles, floors, cFloors;
        {
            bench::CommitFloor floor;
            bench::CApiCommitFloor cFloor;
            QDateTime now(QDate(2026, 12, 1), QTime(9, 0));
            for (int i = 0; i < pairs + 10; ++i) {
                const bool timed = i >= 10; // the first few warm the file and the statements
                const double floorMs = floor.once();
                const double cFloorMs = cFloor.once();
                const QString table = free.at(i % free.size());
                const QString card =
                    i % 2 ? QStringLiteral("%1").arg(i % 3000, 10, 10, QLatin1Char('0'))
                          : QString();
                const QString password = card.isEmpty() ? QString() : QStringLiteral("1");
                Clock::setFixed(now);
                QElapsedTimer t;
                t.start();
                const OpenTableResult opened = TableCommands::openTable(
                    OpenTableRequest::current(table, card, password, "60", "50"));
                const double openMs = t.nsecsElapsed() / 1e6;
                if (!opened.ok()) {
                    std::fprintf(stderr, "open failed: %s %s\n", qPrintable(opened.message),
                                 qPrintable(opened.error.text()));
                    return 1;
                }
                runSql(
                    "INSERT INTO ckv_zc(rc,wlcode,\"count\",price,amount,czyname,fkfs,zhao,jzbj) "
                    "VALUES('2026-12-01','可乐',1,5,5,'system','刷卡',?,0)",
                    {table});
                Clock::setFixed(now.addSecs(5400 + 37));
                t.restart();
                const TableCommands::SettleCommand settled =
                    TableCommands::settle(SettleRequest::current(table, card, password, "0", "50"));
                const double settleMs = t.nsecsElapsed() / 1e6;
                if (!settled.ran || !settled.settle.ok()) {
                    std::fprintf(stderr, "settle failed: %s %s\n",
                                 qPrintable(settled.settle.message),
                                 qPrintable(settled.settle.error.text()));
                    return 1;
                }
                if (timed) {
                    floors.push_back(floorMs);
                    cFloors.push_back(cFloorMs);
                    (card.isEmpty() ? opens : cardOpens).push_back(openMs);
                    (card.isEmpty() ? settles : cardSettles).push_back(settleMs);
                }
                now = now.addSecs(60);
            }
        }
        const double open = bench::medianOf(opens), settle = bench::medianOf(settles),
                     floor = bench::medianOf(floors), cFloor = bench::medianOf(cFloors);
        std::printf("%5d %9lld %8.3f %8.3f %9.3f %9.3f %8.2f %8.2f %8.2f %8.2f %9.2f %9.2f\n",
                    years, bills, floor, cFloor, open, settle, open / floor, settle / floor,
                    open / cFloor, settle / cFloor, bench::medianOf(cardOpens) / cFloor,
                    bench::medianOf(cardSettles) / cFloor);
        std::fflush(stdout);
        closeDatabase();
    }
    std::printf("floors: one fsync'd WAL commit of three rows through Qt SQL and through the "
                "SQLite C API (goal: open and settle each at most 2.5 times the C floor)\n");
    return 0;
}
