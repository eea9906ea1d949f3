#pragma once
// The generated hall the benchmarks run on: 48 tables with the shipped plan, years of settled
// history ending on 2026-11-30 at the same yearly rates (90,000 bills and 260,000 goods rows a
// year) and a dozen tables in use since the evening of 2026-11-30 (tables 4, 8, ... 48).
// buildFullHall adds what a hall has besides: 5,000 goods, 3,000 members, four operators, and
// stock receipts, income rows and the operator log for the same years. No ANALYZE: a cashier's
// file never gets one.

#include "foundation/Database.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace velk::bench {

inline bool run(const char* sql, const QVariantList& values = {})
{
    QSqlError e;
    if (!runSql(QString::fromUtf8(sql), values, &e)) {
        std::fprintf(stderr, "%s\n%s\n", sql, qPrintable(e.text()));
        return false;
    }
    return true;
}

// The first day of the history of a hall of the given years.
inline QString historyStart(int years)
{
    return QStringLiteral("%1-12-01").arg(2026 - years);
}

inline bool buildHall(int years = 5)
{
    const QString start = historyStart(years);
    const QString startAt = start + QStringLiteral(" 00:00:00");
    const QString startEnd = start + QStringLiteral(" 01:00:00");
    Transaction t;
    const bool ok =
        run("WITH RECURSIVE n(zhao) AS (SELECT 9 UNION ALL SELECT zhao + 1 FROM n WHERE zhao < 48) "
            "INSERT INTO zhdy (zhao, mc, sybj, fwfl, tx) SELECT zhao, zhao || '号台', 0, 0, 0 FROM "
            "n") &&
        run("INSERT INTO jfbz (zhao, hybz, fhybz, kssj, jssj, jfdw, dwname) "
            "SELECT z.zhao, p.hybz, p.fhybz, p.kssj, p.jssj, 1, '小时' FROM zhdy z CROSS JOIN "
            "jfbzfa p "
            "WHERE z.zhao > 8 AND p.name = '标准方案1'")
        // Settled bills: one every 350 seconds, an hour each.
        && run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
               "INSERT INTO waimxd (zhao, khao, ksrc, jsrc, dj, dj1, sc, sc1, je, rc, czyname, dzbj, "
               "fkfs) "
               "SELECT i % 48 + 1, CASE WHEN i % 5 = 0 THEN printf('%010d', i % 3000) END, "
               "datetime(?, '+' || (i * 350) || ' seconds'), "
               "datetime(?, '+' || (i * 350) || ' seconds'), 20, 30, 60, '1:00', "
               "30, "
               "date(?, '+' || (i * 350 / 86400) || ' days'), 'system', '3', '现金' FROM n",
               {90000 * years, startAt, startEnd, start})
        // Goods sold to those tables, settled.
        && run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
               "INSERT INTO ckv_zc (dj_id, rc, wlcode, count, price, amount, czyname, fkfs, zhao, "
               "jzbj, dzbj) "
               "SELECT i / 3, date(?, '+' || (i * 121 / 86400) || ' days'), "
               "CASE i % 3 WHEN 0 THEN '可乐' WHEN 1 THEN '矿泉水' ELSE '香烟' END, 1, 5, 5, "
               "'system', '刷卡', "
               "CAST(i % 48 + 1 AS TEXT), 1, '3' FROM n",
               {260000 * years, start})
        // A dozen tables in use, some with a card and a reminder.
        && run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12) "
               "INSERT INTO waimxd (zhao, khao, ksrc, dj, dj1, czyname) "
               "SELECT i * 4, CASE WHEN i % 2 = 0 THEN printf('%010d', i) END, "
               "datetime('2026-11-30 18:00:00', '+' || (i * 7) || ' minutes'), 25, 35, 'system' "
               "FROM n") &&
        run("UPDATE zhdy SET sybj = -1, tx = CASE WHEN zhao % 8 = 0 THEN 600 ELSE 0 END "
            "WHERE zhao IN (SELECT zhao FROM waimxd WHERE jsrc IS NULL)");
    return ok && t.commit();
}

// The rest of a hall of the given years, on top of buildHall(years).
inline bool addHallRecords(int years)
{
    const QString start = historyStart(years);
    Transaction t;
    const bool ok =
        // Four operators: the shipped one and three cashiers.
        run("INSERT INTO czyzd (czy_name, czy_pass, sys_tag, zk, zhda, fjda, zwcl, bbsc, xtgl) "
            "VALUES ('li', NULL, 0, 0, 'ABCDEFGHIJ', '', '', '', ''), "
            "('wang', NULL, 0, 0, 'ABCDEFGHIJ', '', '', '', ''), "
            "('zhao', NULL, 0, 0, 'ABCDEFGHIJ', '', '', '', '')") &&
        // Goods: the three the history sells, then the rest of the catalogue.
        run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
            "INSERT INTO spzd (headcode, name, spjm, spdj, sp_max, sp_mix) "
            "SELECT printf('%05d', i), CASE i WHEN 1 THEN '可乐' WHEN 2 THEN '矿泉水' WHEN 3 THEN "
            "'香烟' ELSE '商品' || i END, printf('SP%d', i), 5, 1000, 0 FROM n") &&
        // Members for the card numbers the history carries.
        run("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 2999) "
            "INSERT INTO user_lb (khao, mm, klx, zk, yk, jslj, jelj) "
            "SELECT printf('%010d', i), '1', CASE i % 2 WHEN 1 THEN '现金优惠卡' ELSE '优惠卡' END, "
            "0, 1000000, 0, 0 FROM n")
        // Stock receipts: about a hundred a week.
        && run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
               "INSERT INTO ckv_sr (dj_id, rc, wlcode, count, price, amount, czyname, fkfs, jsr) "
               "SELECT i / 10, date(?, '+' || (i * 6048 / 86400) || ' days'), "
               "CASE i % 3 WHEN 0 THEN '可乐' WHEN 1 THEN '矿泉水' ELSE '香烟' END, 24, 3, 72, "
               "'system', '现金', 'system' FROM n",
               {5200 * years, start})
        // Income rows: member top-ups and card sales, about sixty a day.
        && run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
               "INSERT INTO srmx (rc, czyname, je, js, xm, khao, kzje) "
               "SELECT date(?, '+' || (i * 1440 / 86400) || ' days'), "
               "CASE i % 4 WHEN 0 THEN 'system' WHEN 1 THEN 'li' WHEN 2 THEN 'wang' ELSE 'zhao' END, "
               "100, 0, CASE i % 10 WHEN 0 THEN '开户' ELSE '充值' END, printf('%010d', i % 3000), 100 "
               "FROM n",
               {21900 * years, start})
        // The operator log: three shifts a day, each logged on and off.
        && run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
               "INSERT INTO czyrzh (tag, czyname, czyxm, init_time, last_time) "
               "SELECT i, CASE i % 4 WHEN 0 THEN 'system' WHEN 1 THEN 'li' WHEN 2 THEN 'wang' ELSE "
               "'zhao' END, '收银', datetime(? || ' 00:00:00', '+' || (i * 8) || ' hours'), "
               "datetime(? || ' 00:00:00', '+' || (i * 8 + 8) || ' hours') FROM n",
               {1095 * years, start, start});
    return ok && t.commit();
}

inline bool buildFullHall(int years)
{
    return buildHall(years) && addHallRecords(years);
}

// A full hall of the given years as a file at path, opened as dbConn. The first build of each
// year count is kept in the temporary folder (by the schema it was built from) and copied from
// then on: twenty years take a minute to generate.
inline bool openFullHall(int years, const QString& path)
{
    const QByteArray key =
        QCryptographicHash::hash((shippedSchema() + shippedSeed()).toUtf8() + "hall-2", QCryptographicHash::Sha1)
            .toHex()
            .left(12);
    const QString cached =
        QDir::temp().filePath(QStringLiteral("velk-bench-hall-%1y-%2.db").arg(years).arg(QString::fromLatin1(key)));
    QString error;
    if (!QFileInfo::exists(cached)) {
        QElapsedTimer timer;
        timer.start();
        const QString part = cached + QStringLiteral(".part");
        QFile::remove(part);
        if (!createDatabase(part, &error) || !openDatabase(part, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return false;
        }
        const bool built = buildFullHall(years);
        closeDatabase(); // the last connection folds the log into the file
        if (!built || !QFile::rename(part, cached)) {
            QFile::remove(part);
            return false;
        }
        std::printf("(generated the %d-year hall in %.1f s: %s)\n", years, timer.elapsed() / 1000.0,
                    qPrintable(cached));
    }
    QFile::remove(path);
    if (!QFile::copy(cached, path) || !openDatabase(path, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    return true;
}

// The year counts a bench runs: those named on its command line, else 1, 5 and 20.
inline std::vector<int> yearCounts(int argc, char** argv, int first = 1)
{
    std::vector<int> years;
    for (int i = first; i < argc; ++i)
        if (const int y = std::atoi(argv[i]); y > 0)
            years.push_back(y);
    if (years.empty())
        years = {1, 5, 20};
    return years;
}

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The floor of a write: one commit of three rows on a table of its own, with the file's own
// synchronous setting (one fsync of the log per commit). Prepared once; in milliseconds.
class CommitFloor
{
public:
    CommitFloor()
    {
        runSql(QStringLiteral("CREATE TABLE IF NOT EXISTS bench_floor (a INTEGER, b TEXT, c REAL)"));
        m_begin = QSqlQuery(dbConn());
        m_insert = QSqlQuery(dbConn());
        m_commit = QSqlQuery(dbConn());
        m_begin.prepare(QStringLiteral("BEGIN IMMEDIATE"));
        m_insert.prepare(QStringLiteral("INSERT INTO bench_floor (a, b, c) VALUES (?, ?, ?)"));
        m_commit.prepare(QStringLiteral("COMMIT"));
    }
    double measure()
    {
        QElapsedTimer t;
        t.start();
        bool ok = m_begin.exec();
        for (int i = 0; i < 3; ++i) {
            m_insert.bindValue(0, ++m_n);
            m_insert.bindValue(1, QStringLiteral("row"));
            m_insert.bindValue(2, 1.5);
            ok = ok && m_insert.exec();
        }
        ok = ok && m_commit.exec();
        const double ms = t.nsecsElapsed() / 1e6;
        if (!ok)
            std::fprintf(stderr, "floor commit failed\n");
        return ms;
    }

private:
    QSqlQuery m_begin, m_insert, m_commit;
    int m_n = 0;
};

} // namespace velk::bench
