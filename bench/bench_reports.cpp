// The end-of-day reports on full halls of 1, 5 and 20 years (stock receipts and sales in every
// year), without ANALYZE (the program never runs it, so a real file has no statistics): the daily
// report of one business date, the shift statement of one operator, the analyses of a year, the
// stock balance over several ranges, the shift close and the day close, on top of a business day
// of two operators. Prints each statement's plan and the median of each, then the figures with
// goals side by side for every hall.
//
//   bench_reports [runs] [years...]
//
// Runs per measure default to 51.
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Parameters.h"
#include "foundation/Session.h"
#include "reports/RevenueAnalysis.h"
#include "reports/ShiftReports.h"
#include "reports/StockBalance.h"

#include "BenchHall.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace velk;

namespace {

// A business day of two operators on 2026-12-01, not yet closed: 250 bills, 700 goods rows.
bool addBusinessDay()
{
    // The two inserts share one transaction, and commit is reached only when both succeed. Bills
    // go to 48 tables (i % 48 + 1) with starts 200 seconds apart: bill 1 starts at 09:03:20, and
    // bill 250 ends at 10:00:00 plus 50000 s, which is 23:53:20 on the same date. Even i goes to
    // 'system' and odd i to 'li', so each operator gets 125 bills and 350 goods rows. Goods take
    // dj_id 900001..900700, and every row is left at mark '1'.
    Transaction t;
    const bool ok =
        bench::run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 250) "
                   "INSERT INTO waimxd (zhao, ksrc, jsrc, dj, dj1, sc, sc1, je, rc, czyname, dzbj, "
                   "fkfs) SELECT i % 48 + 1, datetime('2026-12-01 09:00:00', '+' || (i * 200) || "
                   "' seconds'), datetime('2026-12-01 10:00:00', '+' || (i * 200) || ' seconds'), "
                   "20, 30, 60, '1:00', 30.1, '2026-12-01', CASE i % 2 WHEN 0 THEN 'system' ELSE "
                   "'li' END, '1', '现金' FROM n") &&
        bench::run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 700) "
                   "INSERT INTO ckv_zc (dj_id, rc, wlcode, count, price, amount, czyname, fkfs, "
                   "zhao, jzbj, dzbj, jzrc) SELECT 900000 + i, '2026-12-01', '可乐', 1, 5, 5, "
                   "CASE i % 2 WHEN 0 THEN 'system' ELSE 'li' END, '现金', CAST(i % 48 + 1 AS "
                   "TEXT), 1, '1', '2026-12-01' FROM n");
    return ok && t.commit();
}

// The statement is never executed; only SQLite's plan is read. Column 3 of EXPLAIN QUERY PLAN is
// the detail text, and each step of the plan is joined with " / " onto one line.
void plan(const char* what, const QString& sql, const QVariantList& values = {})
{
    // The values are bound just as the real statement would bind them, so the plan reflects
    // parameterised lookups rather than constants.
    QSqlQuery q = execSql(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, values);
    QStringList steps;
    while (q.next())
        steps << q.value(3).toString();
    std::printf("  plan %-18s %s\n", what, qPrintable(steps.join(QStringLiteral(" / "))));
}

// Median milliseconds of work over runs; before (not timed) sets the rows up for each run.
double median(int runs, const std::function<bool()>& work, const std::function<void()>& before = {})
{
    QList<double> ms;
    for (int i = 0; i < runs; ++i) {
        // The setup runs before the timer starts, so only the work is measured.
        if (before)
            before();
        QElapsedTimer t;
        t.start();
        // A single failed run ends the whole program with exit code 1, and no further halls are
        // measured.
        if (!work()) {
            std::fprintf(stderr, "run failed\n");
            std::exit(1);
        }
        ms << t.nsecsElapsed() / 1e6;
    }
    // The list is sorted and the middle element is taken; for an even count this is the upper of
    // the two middle values. For example, 51 runs give index 25, the 26th smallest, and 1 run
    // gives index 0. The caller guarantees runs is at least 1.
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// The figures with goals, in the order printed at the end.
struct Row {
    const char* what;
    double goal; // ms
};
// measureHall stores figures by index into this array (0..2 for the balances, 3 for goods per
// date, 4 for the day close), so reordering the rows changes which figure is checked against which
// goal.
const Row kRows[] = {{"stock balance, 30 days mid-month to mid-month", 50},
                     {"stock balance, five years in the middle", 150},
                     {"stock balance, a calendar month", 50},
                     {"the year's goods analysis per date", 50},
                     {"day close", 5}};

// The measures on the open hall; the figures with goals go into table under their row.
bool measureHall(int years, int runs, QMap<QString, QMap<int, double>>& table)
{
    // The business day's rows are subtracted from the highest ids, so that id > lastBill and id >
    // lastGoods select the 250 bills and 700 goods rows that addBusinessDay added, provided those
    // rows hold the highest ids.
    const qlonglong lastBill = scalar("SELECT max(id) FROM waimxd").toLongLong() - 250;
    const qlonglong lastGoods = scalar("SELECT max(id) FROM ckv_zc").toLongLong() - 700;
    // "statistics: none" is printed unless a sqlite_stat1 table exists in the file.
    std::printf("\nhall: %d years, %lld bills, %lld goods rows, %lld stock rows from %s; "
                "statistics: %s\n",
                years, scalar("SELECT count(*) FROM waimxd").toLongLong(),
                scalar("SELECT count(*) FROM ckv_zc").toLongLong(),
                scalar("SELECT count(*) FROM ckv_sr").toLongLong(),
                qPrintable(scalar("SELECT min(rc) FROM ckv_sr").toString()),
                tableExists(QStringLiteral("sqlite_stat1")) ? "yes" : "none");

    // The same operator and date are bound in two orders, because the statements below name
    // czyname and rc in different orders.
    const QVariantList opDay{QStringLiteral("system"), QStringLiteral("2026-12-01")};
    const QVariantList dayOp{QStringLiteral("2026-12-01"), QStringLiteral("system")};
    const QVariantList day{QStringLiteral("2026-12-01")};
    plan("shift fee total",
         "SELECT count(je), " + moneySumSql("je") + " FROM waimxdall WHERE czyname=? AND rc=?",
         opDay);
    plan("shift goods total",
         "SELECT count(amount), " + moneySumSql("amount") +
             " FROM ckv_zcall WHERE czyname=? AND rc=?",
         opDay);
    plan("shift bill lines",
         "SELECT rc, zhao, sc1, dj, je, id FROM waimxd WHERE rc=? AND "
         "czyname=? AND jsrc IS NOT NULL ORDER BY jsrc, id",
         dayOp);
    plan("shift goods lines",
         "SELECT rc, wlcode, printf('%.2f', \"count\"), price, amount FROM "
         "ckv_zcall WHERE rc=? AND czyname=? ORDER BY id",
         dayOp);
    plan("day goods total",
         "SELECT count(amount), " + moneySumSql("amount") + " FROM ckv_zcall WHERE rc=?", day);
    plan("day bill lines",
         "SELECT rc, zhao, sc1, dj, je, id FROM waimxd WHERE rc=? AND jsrc IS "
         "NOT NULL ORDER BY jsrc, id",
         day);
    plan("day range lines",
         "SELECT rc, zhao, sc1, dj, je, id FROM waimxd WHERE jsrc BETWEEN ? "
         "AND ? ORDER BY jsrc, id",
         {QStringLiteral("2026-12-01 00:00:00"), QStringLiteral("2026-12-02 06:00:00")});
    plan("day goods lines", "SELECT rc, wlcode FROM ckv_zcall WHERE rc=? ORDER BY id", day);
    // The close UPDATEs are only planned here, not run; the real closes are timed further down.
    plan("shift close bills",
         "UPDATE waimxd SET dzbj='2' WHERE dzbj='1' AND jsrc IS NOT NULL AND "
         "czyname=?",
         {QStringLiteral("system")});
    plan("shift close goods", "UPDATE ckv_zc SET dzbj='2' WHERE dzbj='1' AND jzbj<>0 AND czyname=?",
         {QStringLiteral("system")});
    plan("day close bills", "UPDATE waimxd SET dzbj='3' WHERE dzbj='2' AND jsrc IS NOT NULL");
    plan("day close goods", "UPDATE ckv_zc SET dzbj='3' WHERE dzbj='2' AND jzbj<>0");

    const QDate d(2026, 12, 1);
    int lines = 0;
    // lines is overwritten on every run, so the printed count comes from the last run.
    const double daily = median(runs, [&] {
        const Statement s = dailyReport(d);
        lines = s.table.rows.size();
        return s.ok();
    });
    std::printf("daily report, one date (%d lines): median %.2f ms\n", lines, daily);
    const double range = median(runs, [&] {
        // The range runs from midnight to 06:00 the next day, which is 30 hours.
        const Statement s =
            dailyReport(d, QDateTime(d, QTime(0, 0)), QDateTime(d.addDays(1), QTime(6, 0)));
        lines = s.table.rows.size();
        return s.ok();
    });
    std::printf("daily report, a night's range (%d lines): median %.2f ms\n", lines, range);
    const double shift = median(runs, [&] {
        const Statement s = shiftStatement(QStringLiteral("system"), d);
        lines = s.table.rows.size();
        return s.ok();
    });
    std::printf("shift statement, one operator (%d lines): median %.2f ms\n", lines, shift);

    // The analyses of a year (the shift-closed marks counted, as with reportUseMark on).
    const QDate y0(2025, 12, 1), y1(2026, 11, 30);
    // Each entry pairs a label with the kind and grouping passed to revenueAnalysis.
    const struct {
        const char* what;
        AnalysisKind kind;
        AnalysisGrouping grouping;
    } analyses[] = {{"table fees per date", AnalysisKind::TableFees, AnalysisGrouping::ByDate},
                    {"table fees per table", AnalysisKind::TableFees, AnalysisGrouping::ByKey},
                    {"goods per date", AnalysisKind::Goods, AnalysisGrouping::ByDate},
                    {"goods per goods", AnalysisKind::Goods, AnalysisGrouping::ByKey}};
    for (const auto& a : analyses) {
        QString sql;
        // Each statement the call executes overwrites sql, so only the last one is kept and
        // planned. The observer is cleared before plan runs, so plan's own statement is not
        // captured.
        setStatementObserver([&](const QString& s) { sql = s; });
        revenueAnalysis(a.kind, a.grouping, y0, y1, true);
        setStatementObserver({});
        // The two dates are bound in the order start, end.
        plan(a.what, sql, {toDbDate(y0), toDbDate(y1)});
        // The analyses run at most 11 times, whatever runs is.
        const double ms = median(std::min(runs, 11), [&] {
            return revenueAnalysis(a.kind, a.grouping, y0, y1, true).ok();
        });
        std::printf("analysis of a year, %s: median %.2f ms\n", a.what, ms);
        // Of the four analyses, only goods per date goes into the goals table (kRows[3]).
        if (a.kind == AnalysisKind::Goods && a.grouping == AnalysisGrouping::ByDate)
            table[kRows[3].what][years] = ms;
    }

    // The stock balance over ranges of every kind: cut mid-month, five years in the middle of
    // the history (mid-month to mid-month), a calendar month, a year and all history.
    const QDate middle = QDate(2026 - years / 2 - 2, 3, 17);
    // A row of -1 keeps a range out of the goals table. The five-year range starts on 17 March of
    // 2026 − years/2 − 2: 20 years gives 2014-03-17..2019-03-16, 5 years gives
    // 2022-03-17..2027-03-16, and 1 year gives 2024-03-17..2029-03-16.
    const struct {
        const char* what;
        QDate start, end;
        int row;
    } balances[] = {{"30 days mid-month", QDate(2026, 10, 16), QDate(2026, 11, 14), 0},
                    {"five years, middle", middle, middle.addYears(5).addDays(-1), 1},
                    {"a month", QDate(2026, 11, 1), QDate(2026, 11, 30), 2},
                    {"a year", QDate(2025, 12, 1), QDate(2026, 11, 30), -1},
                    {"all history", QDate(1990, 1, 1), QDate(2026, 12, 1), -1}};
    for (const auto& b : balances) {
        QString sql;
        setStatementObserver([&](const QString& s) { sql = s; });
        stockBalance(b.start, b.end, true);
        setStatementObserver({});
        // Unlike the analyses, the balance's captured statement is bound with the end date first
        // and the start date second.
        plan(b.what, sql, {toDbDate(b.end), toDbDate(b.start)});
        int rows = 0;
        const double ms = median(std::min(runs, 11), [&] {
            const StockBalance s = stockBalance(b.start, b.end, true);
            rows = s.table.rows.size();
            return s.ok();
        });
        std::printf("stock balance, %s %s..%s (%d lines): median %.2f ms\n", b.what,
                    qPrintable(toDbDate(b.start)), qPrintable(toDbDate(b.end)), rows, ms);
        if (b.row >= 0)
            table[kRows[b.row].what][years] = ms;
    }

    // Each close on the day's rows, which are put back to their mark before every run.
    auto reset = [&](const char* mark) {
        // Only the business day's rows are reset, and the history keeps its marks.
        runSql(QStringLiteral("UPDATE waimxd SET dzbj=? WHERE id>?"),
               {QString::fromLatin1(mark), lastBill});
        runSql(QStringLiteral("UPDATE ckv_zc SET dzbj=? WHERE id>?"),
               {QString::fromLatin1(mark), lastGoods});
    };
    // Any outcome other than DbError counts as a successful run. The before step returns the day's
    // rows to '1' ahead of each run, so every run has all of the day's rows to mark.
    const double shiftClose = median(
        runs, [] { return closeShift(QStringLiteral("system")).kind != Outcome::Kind::DbError; },
        [&] { reset("1"); });
    // The count is taken after the last run and covers every row marked '2' in both tables, not
    // only the day's rows.
    std::printf("shift close, one operator (%lld rows): median %.2f ms\n",
                scalar("SELECT (SELECT count(*) FROM waimxd WHERE dzbj='2') + (SELECT count(*) "
                       "FROM ckv_zc WHERE dzbj='2')")
                    .toLongLong(),
                shiftClose);
    // Setting the rows to '2' first makes every row of the day look shift-closed, which gives the
    // day close the same 950 rows to mark on every run.
    const double dayClose = median(
        runs, [] { return closeDay().kind != Outcome::Kind::DbError; }, [&] { reset("2"); });
    std::printf("day close (%lld rows): median %.2f ms\n",
                scalar("SELECT (SELECT count(*) FROM waimxd WHERE id>? AND dzbj='3') + (SELECT "
                       "count(*) FROM ckv_zc WHERE id>? AND dzbj='3')",
                       {lastBill, lastGoods})
                    .toLongLong(),
                dayClose);
    table[kRows[4].what][years] = dayClose;
    // This runs without a reset, after the last day close has left the day's rows at '3'.
    const double idle = median(runs, [] { return closeDay().kind != Outcome::Kind::DbError; });
    std::printf("day close with nothing to mark: median %.2f ms\n", idle);
    // What any commit costs on this disk with synchronous=FULL, for comparison with the closes.
    const double commit = median(runs, [] {
        // The no-op update of one row in its own transaction measures what a single commit costs
        // on this file.
        Transaction t;
        return runSql(QStringLiteral("UPDATE waimxd SET dzbj=dzbj WHERE id=1")) && t.commit();
    });
    std::printf("one-row commit, for comparison: median %.2f ms\n", commit);
    // This figure is kept under its own key outside kRows; main prints it after the goals and
    // never checks it.
    table[QStringLiteral("floor: one fsync'd one-row commit")][years] = commit;
    // The slowest of these four medians is only printed. It does not affect the exit code.
    const double worst = std::max({daily, range, shift, shiftClose});
    std::printf("slowest median of the daily reports and the shift close %.2f ms (goal 5 ms)\n",
                worst);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // A non-numeric or zero first argument gives atoi 0, which is raised to 1 run.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 51;
    const std::vector<int> years = bench::yearCounts(argc, argv, 2);
    // Every hall is built at the same path inside this directory, and the directory is removed
    // when tmp is destroyed.
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("bench-reports.db"));
    QMap<QString, QMap<int, double>> table;
    for (const int y : years) {
        if (!bench::openHall(y, path, "reports, a business day", addBusinessDay))
            return 1;
        // The parameters and session are set after each hall opens and before it is measured, with
        // the operator and business date that the measures use.
        LoadSystemParameters();
        session().czyName = QStringLiteral("system");
        session().yyDate = QDate(2026, 12, 1);
        measureHall(y, runs, table);
        closeDatabase();
    }

    std::printf("\n%-48s", "median ms (goal)");
    for (const int y : years)
        std::printf(" %8dy", y);
    std::printf("\n");
    bool met = true;
    // met stays true only if every kRows figure is below its goal for every year. A figure that
    // was never stored reads 0 through operator[] and therefore counts as met.
    for (const Row& r : kRows) {
        std::printf("%-40s (%4.0f)", r.what, r.goal);
        for (const int y : years) {
            const double ms = table[r.what][y];
            met = met && ms < r.goal;
            std::printf(" %9.2f", ms);
        }
        std::printf("\n");
    }
    std::printf("%-47s", "floor: one fsync'd one-row commit");
    for (const int y : years)
        std::printf(" %9.2f", table[QStringLiteral("floor: one fsync'd one-row commit")][y]);
    std::printf("\n");
    // The program exits with 2 when any goal is missed and 0 when all are met.
    return met ? 0 : 2;
}
