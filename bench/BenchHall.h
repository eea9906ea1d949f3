#pragma once
// The generated hall the benchmarks run on: 48 tables with the shipped plan, five years of
// settled history (450,000 bills, 1.3 million goods rows) and a dozen tables in use since the
// evening of 2026-11-30 (tables 4, 8, ... 48).

#include "foundation/Database.h"

#include <QSqlError>
#include <cstdio>

namespace velk::bench {

inline bool run(const char* sql)
{
    QSqlError e;
    if (!runSql(QString::fromUtf8(sql), {}, &e)) {
        std::fprintf(stderr, "%s\n%s\n", sql, qPrintable(e.text()));
        return false;
    }
    return true;
}

inline bool buildHall()
{
    Transaction t;
    const bool ok =
        run("WITH RECURSIVE n(zhao) AS (SELECT 9 UNION ALL SELECT zhao + 1 FROM n WHERE zhao < 48) "
            "INSERT INTO zhdy (zhao, mc, sybj, fwfl, tx) SELECT zhao, zhao || '号台', 0, 0, 0 FROM "
            "n") &&
        run("INSERT INTO jfbz (zhao, hybz, fhybz, kssj, jssj, jfdw, dwname) "
            "SELECT z.zhao, p.hybz, p.fhybz, p.kssj, p.jssj, 1, '小时' FROM zhdy z CROSS JOIN "
            "jfbzfa p "
            "WHERE z.zhao > 8 AND p.name = '标准方案1'")
        // Five years of settled bills: one every 350 seconds, an hour each.
        &&
        run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 450000) "
            "INSERT INTO waimxd (zhao, khao, ksrc, jsrc, dj, dj1, sc, sc1, je, rc, czyname, dzbj, "
            "fkfs) "
            "SELECT i % 48 + 1, CASE WHEN i % 5 = 0 THEN printf('%010d', i % 3000) END, "
            "datetime('2021-12-01 00:00:00', '+' || (i * 350) || ' seconds'), "
            "datetime('2021-12-01 01:00:00', '+' || (i * 350) || ' seconds'), 20, 30, 60, '1:00', "
            "30, "
            "date('2021-12-01', '+' || (i * 350 / 86400) || ' days'), 'system', '3', '现金' FROM n")
        // Goods sold to those tables, settled.
        && run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1300000) "
               "INSERT INTO ckv_zc (dj_id, rc, wlcode, count, price, amount, czyname, fkfs, zhao, "
               "jzbj, dzbj) "
               "SELECT i / 3, date('2021-12-01', '+' || (i * 121 / 86400) || ' days'), "
               "CASE i % 3 WHEN 0 THEN '可乐' WHEN 1 THEN '矿泉水' ELSE '香烟' END, 1, 5, 5, "
               "'system', '刷卡', "
               "CAST(i % 48 + 1 AS TEXT), 1, '3' FROM n")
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

} // namespace velk::bench
