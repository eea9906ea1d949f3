#pragma once
// The generated hall the benchmarks run on: 48 tables with the shipped plan, years of settled
// history (five by default: 450,000 bills, 1.3 million goods rows) and a dozen tables in use since
// the evening of 2026-11-30 (tables 4, 8, ... 48).

#include "foundation/Database.h"
#include "foundation/Parameters.h"
#include "foundation/Session.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <cstdio>
#include <functional>
#include <vector>

namespace velk::bench {

// Windows of a bench run headless (unless a platform is named), without the headless platform's
// notice about size hints for every window shown. Call before the application is made.
inline void headlessWindows()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& msg) {
        if (!msg.contains(QLatin1String("propagateSizeHints")))
            std::fprintf(stderr, "%s\n", qPrintable(msg));
    });
}

// A new database at path from the shipped schema, opened as dbConn, with the parameters loaded
// and "system" logged in on the benches' business date; false, with why on stderr, when not.
inline bool startFresh(const QString& path)
{
    QFile::remove(path);
    QString error;
    if (!createDatabase(path, &error) || !openDatabase(path, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    LoadSystemParameters();
    session().czyName = QStringLiteral("system");
    session().yyDate = QDate(2026, 12, 1);
    return true;
}

inline bool run(const char* sql)
{
    QSqlError e;
    if (!runSql(QString::fromUtf8(sql), {}, &e)) {
        std::fprintf(stderr, "%s\n%s\n", sql, qPrintable(e.text()));
        return false;
    }
    return true;
}

inline bool run(const QString& sql, const QVariantList& values)
{
    QSqlError e;
    if (!runSql(sql, values, &e)) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(sql), qPrintable(e.text()));
        return false;
    }
    return true;
}

// The yearly rates of a busy hall; a hall of any age ends on 2026-12-01.
constexpr int kBillsPerYear = 90000;
constexpr int kGoodsRowsPerYear = 260000;
constexpr int kStockLinesPerYear = 12000;
constexpr int kIncomeRowsPerYear = 5000;
constexpr int kLogRowsPerYear = 7300;

// The hall with `years` of settled history at the yearly rates above (five years: 450,000 bills,
// 1.3 million goods rows), a catalogue of 5,000 goods (codes H0000..H4999, names 货品0..), four
// operators, stock receipts, income rows and the operator log. No ANALYZE: a cashier's file has
// no statistics.
inline bool buildHall(int years = 5)
{
    const QVariant y = years;
    const QString from = QStringLiteral("datetime('2026-12-01 00:00:00', '-' || ? || ' years')");
    const QString fromDate = QStringLiteral("date('2026-12-01', '-' || ? || ' years')");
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
        &&
        run(QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                "INSERT INTO waimxd (zhao, khao, ksrc, jsrc, dj, dj1, sc, sc1, je, rc, czyname, "
                "dzbj, "
                "fkfs) "
                "SELECT i % 48 + 1, CASE WHEN i % 5 = 0 THEN printf('%010d', i % 3000) END, "
                "datetime(START, '+' || (i * 350) || ' seconds'), "
                "datetime(START, '+' || (i * 350 + 3600) || ' seconds'), 20, 30, 60, '1:00', 30, "
                "date(START, '+' || (i * 350) || ' seconds'), "
                "CASE i % 4 WHEN 0 THEN 'system' ELSE 'op' || (i % 4) END, '3', '现金' FROM n")
                .replace(QStringLiteral("START"), from),
            {kBillsPerYear * years, y, y, y})
        // Goods sold to those tables, settled, paid on the day they were sold.
        &&
        run(QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                "INSERT INTO ckv_zc (dj_id, rc, wlcode, count, price, amount, czyname, fkfs, zhao, "
                "jzbj, dzbj, jzrc) "
                "SELECT i / 3, date(START, '+' || (i * 121) || ' seconds'), "
                "CASE i % 3 WHEN 0 THEN '可乐' WHEN 1 THEN '矿泉水' ELSE '香烟' END, 1, 5, 5, "
                "'system', '刷卡', CAST(i % 48 + 1 AS TEXT), 1, '3', "
                "date(START, '+' || (i * 121) || ' seconds') FROM n")
                .replace(QStringLiteral("START"), from),
            {kGoodsRowsPerYear * years, y, y})
        // The catalogue, its stock receipts, the other operators, income rows and the log.
        &&
        run("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 4999) "
            "INSERT INTO spzd (headcode, name, spjm, spdw, spdj, sp_max, sp_mix) "
            "SELECT printf('H%04d', i), '货品' || i, 'HP' || i, '个', 2 + i % 30, 0, 0 FROM n") &&
        run(QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                "INSERT INTO ckv_sr (dj_id, rc, wlcode, \"count\", price, amount, czyname) "
                "SELECT i / 20, date(START, '+' || (i * 2628) || ' seconds'), '货品' || (i * 7 % "
                "5000), "
                "12, 2, 24, 'system' FROM n")
                .replace(QStringLiteral("START"), fromDate),
            {kStockLinesPerYear * years, y}) &&
        run("INSERT INTO czyzd (czy_name, sys_tag, zk, zhda, fjda, zwcl, bbsc, xtgl) VALUES "
            "('op1', 0, 9, 'A', 'A', ' ', ' ', ' '), ('op2', 0, 9, 'A', 'A', ' ', ' ', ' '), "
            "('op3', 0, 8, 'A', 'A', ' ', 'A', ' ')") &&
        run(QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                "INSERT INTO srmx (rc, czyname, je, js, xm, khao) "
                "SELECT date(START, '+' || (i * 6307) || ' seconds'), 'system', 100, 1, "
                "CASE i % 10 WHEN 0 THEN '开户' ELSE '加款' END, printf('%010d', i % 3000) FROM n")
                .replace(QStringLiteral("START"), fromDate),
            {kIncomeRowsPerYear * years, y}) &&
        run(QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                "INSERT INTO czyrzh (tag, czyname, czyxm, init_time, last_time) "
                "SELECT i, CASE i % 4 WHEN 0 THEN 'system' ELSE 'op' || (i % 4) END, '前台', "
                "datetime(START, '+' || (i * 4320) || ' seconds'), "
                "datetime(START, '+' || (i * 4320 + 3600) || ' seconds') FROM n")
                .replace(QStringLiteral("START"), from),
            {kLogRowsPerYear * years, y, y})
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

// The generator's own version, part of a kept hall's name beside the schema it was built from:
// change it with buildHall so that no hall of an older kind is reused.
constexpr int kHallVersion = 3;

// A hall of the given years as a file at path, opened as dbConn; extra adds a bench's own rows.
// The first build of each year count (and extra's name) is kept in the temporary folder, named by
// the schema and the generator it was built from, and copied from then on: twenty years take a
// minute to generate.
inline bool openHall(int years, const QString& path, const char* extraName = "",
                     const std::function<bool()>& extra = {})
{
    const QByteArray key =
        QCryptographicHash::hash((shippedSchema() + shippedSeed()).toUtf8() + extraName +
                                     QByteArray::number(kHallVersion),
                                 QCryptographicHash::Sha1)
            .toHex()
            .left(12);
    const QString cached = QDir::temp().filePath(
        QStringLiteral("velk-bench-hall-%1y-%2.db").arg(years).arg(QString::fromLatin1(key)));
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
        const bool built = buildHall(years) && (!extra || extra());
        closeDatabase(); // the last connection folds the log into the file
        if (!built || !QFile::rename(part, cached)) {
            QFile::remove(part);
            return false;
        }
        std::printf("(the %d-year hall generated in %.1f s, kept as %s)\n", years,
                    timer.elapsed() / 1000.0, qPrintable(cached));
    }
    QFile::remove(path);
    if (!QFile::copy(cached, path) || !openDatabase(path, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    return true;
}

// The year counts a bench runs: those on its command line from argument first on, else 1, 5
// and 20.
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

} // namespace velk::bench
