// Saving goods vouchers on the generated five-year hall, on the file with synchronous=FULL, as
// the voucher window does it: a sale to a table in use, and a counter sale with its income row.
// Prints the median time of each.
//
//   bench_vouchers [saves] [folder]
//
// Saves timed of each kind (default 200); the database is made in a temporary folder unless one
// is named.
#include "foundation/Database.h"
#include "foundation/Parameters.h"
#include "foundation/Session.h"
#include "membersgoods/Vouchers.h"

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

// Prints SQLite's plan for a statement, one line per plan row; column 3 of an EXPLAIN QUERY PLAN
// row is its detail text. Needs the database connection already open.
void plan(const char* sql)
{
    QSqlQuery q(dbConn());
    q.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + QString::fromUtf8(sql));
    while (q.next())
        std::printf("  plan: %s\n", qPrintable(q.value(3).toString()));
}

struct Stats {
    double median = 0, p95 = 0, max = 0;
};

// Takes the list by value, so sorting leaves the caller's list as it was. The median is the
// element at size/2 (index 100 of 200, the upper middle for an even count) and p95 is at int(size
// × 0.95), index 190 of 200. The list must not be empty; with one save all three figures are that
// save.
Stats stats(QList<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[int(ms.size() * 0.95)], ms.last()};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Never below 1, so stats always gets a non-empty list; a non-numeric argument gives atoi 0
    // and so one save.
    const int saves = argc > 1 ? std::max(1, atoi(argv[1])) : 200;
    // Made even when a folder is named; it and its files go when main returns.
    QTemporaryDir tmp;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : tmp.path();
    const QString path = folder + QStringLiteral("/bench-vouchers.db");
    if (!bench::startFresh(path))
        return 1;

    QElapsedTimer fillTime;
    fillTime.start();
    // The && chain stops at the first failing step. The recursive CTE adds 200,000 stock rows; the
    // day offset is integer i × 790 / 86400, about 109 rows per day, so the last row falls 1828
    // days after 2021-12-01, about five years.
    const bool filled =
        bench::buildHall() &&
        bench::run("INSERT INTO spzd(headcode, name, spjm, spdj, sp_max, sp_mix) VALUES "
                   "('0001', '可乐', 'KL', 5, 1, 0), ('0002', '矿泉水', 'KQS', 3, 0, 0), "
                   "('0003', '香烟', 'XY', 20, 2, 1)") &&
        bench::run(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) "
            "INSERT INTO ckv_sr (dj_id, rc, wlcode, \"count\", price, amount, czyname) "
            "SELECT i, date('2021-12-01', '+' || (i * 790 / 86400) || ' days'), "
            "CASE i % 3 WHEN 0 THEN '可乐' WHEN 1 THEN '矿泉水' ELSE '香烟' END, "
            "24, 5, 120, 'system' FROM n");
    if (!filled) {
        std::fprintf(stderr, "fill failed: %s\n", qPrintable(dbConn().lastError().text()));
        return 1;
    }
    // SQLite reports synchronous as a number, 2 being FULL, hence the note in the output.
    std::printf("hall: %lld bills, %lld sales rows, %lld stock rows in %.1f s; synchronous=%s "
                "(2 is FULL)\n",
                scalar("SELECT count(*) FROM waimxd").toLongLong(),
                scalar("SELECT count(*) FROM ckv_zc").toLongLong(),
                scalar("SELECT count(*) FROM ckv_sr").toLongLong(), fillTime.elapsed() / 1000.0,
                qPrintable(scalar("PRAGMA synchronous").toString()));
    // Printed before any timing, so a full table scan in one of these lookups shows next to the
    // times it causes.
    plan("SELECT max(dj_id) FROM ckv_zc");
    plan("SELECT name, spdj FROM spzd WHERE headcode='x' OR spjm='x' OR name='x' ORDER BY rowid "
         "LIMIT 1");
    plan("SELECT id FROM waimxd WHERE jsrc IS NULL AND zhao=4 ORDER BY id LIMIT 1");
    plan("SELECT id FROM ckv_zc WHERE (dj_id, id) > (5, 5) ORDER BY dj_id, id LIMIT 1");

    // Each sale to a table needs at least one table in use; without one the run ends with 1.
    const QStringList tables = openBillTables();
    if (tables.isEmpty()) {
        std::fprintf(stderr, "no table in use\n");
        return 1;
    }
    const Vouchers sales(VoucherMode::Sale);
    // Every save is 2 × 5 = 10; only the payment differs, one text for a counter sale (empty
    // table) and another for a sale to a table.
    auto input = [](const QString& goods, const QString& table) {
        VoucherInput in;
        in.goods = goods;
        in.count = QStringLiteral("2");
        in.price = QStringLiteral("5");
        in.amount = QStringLiteral("10");
        in.maker = QStringLiteral("system");
        in.payment = table.isEmpty() ? QStringLiteral("现金") : QStringLiteral("刷卡");
        in.table = table;
        return in;
    };
    // Goods named three ways in turn, a name, a short code in lower case and a head code, each
    // matching one of the three goods rows inserted above.
    const QString goods[] = {QStringLiteral("可乐"), QStringLiteral("kqs"), QStringLiteral("0003")};

    QList<double> toTable, counter;
    // Each round times one sale to a table, cycling through the tables with i % tables.size(),
    // then one counter sale, so both kinds see the same growing database.
    for (int i = 0; i < saves; ++i) {
        QElapsedTimer t;
        t.start();
        VoucherSaveResult r = sales.save(input(goods[i % 3], tables.at(i % tables.size())));
        // nsecsElapsed / 1e6 keeps fractions of a millisecond; the time is recorded before the
        // result is checked.
        toTable << t.nsecsElapsed() / 1e6;
        if (!r.ok()) {
            std::fprintf(stderr, "sale to a table failed: %s %s\n", qPrintable(r.outcome.text),
                         qPrintable(r.outcome.error.text()));
            return 1;
        }
        t.restart();
        r = sales.save(input(goods[i % 3], QString()));
        counter << t.nsecsElapsed() / 1e6;
        if (!r.ok()) {
            std::fprintf(stderr, "counter sale failed: %s %s\n", qPrintable(r.outcome.text),
                         qPrintable(r.outcome.error.text()));
            return 1;
        }
    }
    const Stats a = stats(toTable), b = stats(counter);
    std::printf("sale to a table, %d saves: median %.2f ms, p95 %.2f ms, max %.2f ms (goal 5 ms)\n",
                saves, a.median, a.p95, a.max);
    std::printf("counter sale,    %d saves: median %.2f ms, p95 %.2f ms, max %.2f ms (goal 5 ms)\n",
                saves, b.median, b.p95, b.max);
    closeDatabase();
    // 0 when both medians are under 5 ms, 2 when either is not; 1 is kept for failures, so a
    // script can tell slow from broken.
    return a.median < 5.0 && b.median < 5.0 ? 0 : 2;
}
