// The per-goods stock summaries: equal to sums over the voucher rows after every kind of write,
// made for an older file in one transaction, read by the balance without scanning the voucher
// rows, and giving the same balance as the rows for ranges cut anywhere in a month.
#include "foundation/Database.h"
#include "foundation/Maintenance.h"
#include "foundation/Upgrades.h"
#include "reports/RevenueAnalysis.h"
#include "reports/StockBalance.h"
#include "support/TestSupport.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace velk;
using namespace velk::test;

namespace {

const char* const kUnits = "coalesce(CAST(ROUND(%1 * 10000) AS INTEGER), 0)";

QString units(const char* column)
{
    return QString::fromLatin1(kUnits).arg(QString::fromLatin1(column));
}

// Rows of a query as text, for comparing whole tables.
QStringList rowsOf(const QString& sql)
{
    QStringList out;
    QSqlQuery q = execSql(sql);
    while (q.next()) {
        QStringList f;
        for (int i = 0; i < q.record().count(); ++i)
            f << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
        out << f.join(QLatin1Char('|'));
    }
    return out;
}

// The summaries as they are, and as summed here from the rows.
QStringList monthsStored()
{
    return rowsOf(
        "SELECT ym, lower(wlcode), n, sr_sl, sr_je, zc_sl, zc_je, jz_je, jz_n, jz_c FROM ckv_ym "
        "ORDER BY ym, lower(wlcode)");
}

QStringList monthsFromRows()
{
    const QString closed = "coalesce(jzbj <> 0 AND (dzbj = '2' OR dzbj = '3'), 0)";
    return rowsOf(
        QString("SELECT ym, lower(w), count(*), sum(a), sum(b), sum(c), sum(d), sum(e), sum(f), "
                "sum(g) FROM ("
                "SELECT substr(rc, 1, 7) AS ym, wlcode AS w, %1 AS a, %2 AS b, 0 AS c, 0 AS d, "
                "0 AS e, 0 AS f, 0 AS g FROM ckv_sr UNION ALL SELECT substr(rc, 1, 7), wlcode, 0, "
                "0, %1, "
                "%2, CASE WHEN %3 THEN %2 ELSE 0 END, CASE WHEN %3 AND amount IS NOT NULL THEN 1 "
                "ELSE 0 END, CASE WHEN %3 THEN 1 ELSE 0 END FROM ckv_zc) GROUP BY ym, lower(w) "
                "ORDER BY ym, lower(w)")
            .arg(units("\"count\""), units("amount"), closed));
}

QStringList goodsStored()
{
    return rowsOf("SELECT lower(wlcode), n, sr_sl, sr_je, zc_sl, zc_je FROM ckv_goods ORDER BY 1");
}

QStringList goodsFromRows()
{
    return rowsOf(QString("SELECT lower(w), count(*), sum(a), sum(b), sum(c), sum(d) FROM ("
                          "SELECT rc, wlcode AS w, %1 AS a, %2 AS b, 0 AS c, 0 AS d FROM ckv_sr "
                          "UNION ALL SELECT rc, wlcode, 0, 0, %1, %2 FROM ckv_zc) WHERE rc IS NOT "
                          "NULL GROUP BY lower(w) ORDER BY 1")
                      .arg(units("\"count\""), units("amount")));
}

void history()
{
    for (int i = 0; i < 40; ++i) {
        const QString rc = QDate(2025, 1, 1).addDays(i * 13).toString("yyyy-MM-dd");
        const QString goods = QStringList{"可乐", "香烟", "矿泉水", "Cola", "cola"}[i % 5];
        execSql(
            "INSERT INTO ckv_sr(dj_id, rc, wlcode, \"count\", price, amount) VALUES(?, ?, ?, ?, "
            "1, ?)",
            {i, rc, goods, 10 + i % 7, 2.5 * (i % 9) + 0.125});
        execSql("INSERT INTO ckv_zc(dj_id, rc, wlcode, \"count\", price, amount, czyname, zhao, "
                "jzbj, dzbj) VALUES(?, ?, ?, ?, 1, ?, 'system', '3', ?, ?)",
                {100 + i, rc, goods, 1 + i % 3, 0.35 * i, i % 4 != 0 ? 1 : 0,
                 QString::number(1 + i % 3)});
    }
}

QStringList balanceLines(const QDate& start, const QDate& end)
{
    const StockBalance s = stockBalance(start, end, true);
    QStringList out;
    for (const ReportTableRow& r : s.table.rows) {
        QStringList f;
        for (const QVariant& v : r.values)
            f << v.toString();
        out << f.join(QLatin1Char('|'));
    }
    out << QStringList(s.totals.begin(), s.totals.end()).join(QLatin1Char('|'))
        << (s.empty ? "empty" : "rows");
    return out;
}

QStringList goodsAnalysisLines(const QDate& start, const QDate& end)
{
    const Analysis a =
        revenueAnalysis(AnalysisKind::Goods, AnalysisGrouping::ByKey, start, end, true);
    QStringList out;
    for (const ReportTableRow& r : a.table.rows)
        out << r.values.value(0).toString() + "|" + r.values.value(1).toString();
    out << a.totalText();
    return out;
}

} // namespace

class TestStockSummary : public QObject {
    Q_OBJECT

private slots:
    void keptInStep_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<bool>("purge");
        auto row = [](const char* name, QStringList sql, bool purge = false) {
            QTest::newRow(name) << sql << purge;
        };
        row("voucher in", {"INSERT INTO ckv_sr(dj_id, rc, wlcode, \"count\", price, amount) "
                           "VALUES(900, '2025-06-30', '新品', 3, 2, 6.005)"});
        row("voucher out", {"INSERT INTO ckv_zc(dj_id, rc, wlcode, \"count\", price, amount, "
                            "czyname, jzbj) VALUES(901, '2025-07-01', '可乐', 2, 3, 6, 'li', 1)"});
        row("edit count, amount, goods and date",
            {"UPDATE ckv_sr SET \"count\"=\"count\"+1, amount=amount*2, wlcode='香烟', "
             "rc='2026-01-31' WHERE dj_id=3",
             "UPDATE ckv_zc SET \"count\"=7, amount=NULL WHERE dj_id=105"});
        row("delete a voucher and every row of a goods",
            {"DELETE FROM ckv_zc WHERE dj_id=110", "DELETE FROM ckv_sr WHERE wlcode='矿泉水'",
             "DELETE FROM ckv_zc WHERE wlcode='矿泉水'"});
        row("settlement", {"INSERT INTO ckv_zc(dj_id, rc, wlcode, \"count\", price, amount, zhao, "
                           "jzbj) VALUES(0, '2025-08-08', '可乐', 1, 5, 5, '7', 0)",
                           "UPDATE ckv_zc SET amount=4.5, jzbj=1, czyname='system', dzbj='1' "
                           "WHERE zhao='7' AND jzbj=0"});
        row("shift close and day close",
            {"UPDATE ckv_zc SET dzbj='2' WHERE dzbj='1' AND jzbj<>0 AND czyname='system'",
             "UPDATE ckv_zc SET dzbj='3' WHERE dzbj='2' AND jzbj<>0",
             "UPDATE ckv_zc SET amount=amount+1, dzbj='1' WHERE dj_id=101",
             "UPDATE ckv_zc SET dzbj='2', jzbj=0 WHERE dj_id=102"});
        row("transfer", {"UPDATE ckv_zc SET zhao='9' WHERE zhao='3' AND jzbj=0"});
        row("rows without a date or a name, case-only rename",
            {"INSERT INTO ckv_sr(dj_id, rc, wlcode, \"count\", amount) VALUES(1, NULL, '可乐', 1, "
             "1)",
             "INSERT INTO ckv_zc(dj_id, rc, wlcode, \"count\", amount, jzbj, dzbj) VALUES(1, "
             "'2025-03-03', NULL, 1, 1, 1, '3')",
             "UPDATE ckv_sr SET wlcode='COLA' WHERE wlcode='Cola'",
             "UPDATE ckv_zc SET rc=NULL WHERE dj_id=104"});
        row("purge of settled bills", {}, true);
    }

    void keptInStep()
    {
        QFETCH(QStringList, statements);
        QFETCH(bool, purge);
        TestDb db;
        history();
        QCOMPARE(monthsStored(), monthsFromRows());
        {
            Transaction t;
            for (const QString& sql : statements)
                db.exec(sql);
            QVERIFY(t.commit());
        }
        if (purge)
            QVERIFY(purgeSettledBills(QDate(2026, 1, 1)));
        QCOMPARE(monthsStored(), monthsFromRows());
        QCOMPARE(goodsStored(), goodsFromRows());
        QVERIFY(!monthsStored().isEmpty());
    }

    // Ranges cut at every kind of day give the figures of the plain statement over the rows.
    void sameAsRows()
    {
        TestDb db;
        history();
        db.exec("INSERT INTO spzd(headcode, name, spdw) VALUES('01', '可乐', '瓶'), ('02', 'cola', "
                "'罐')");
        const QList<std::pair<QDate, QDate>> ranges = {
            {QDate(2025, 3, 1), QDate(2025, 3, 31)},  {QDate(2025, 3, 2), QDate(2025, 3, 30)},
            {QDate(2025, 3, 28), QDate(2025, 4, 3)},  {QDate(2025, 2, 27), QDate(2025, 2, 28)},
            {QDate(2024, 1, 1), QDate(2026, 12, 31)}, {QDate(2025, 1, 20), QDate(2026, 6, 11)},
            {QDate(2025, 6, 15), QDate(2025, 6, 15)}, {QDate(2025, 12, 31), QDate(2026, 1, 1)},
            {QDate(2027, 1, 1), QDate(2027, 2, 1)},   {QDate(2020, 1, 1), QDate(2020, 1, 31)},
            {QDate(2025, 5, 20), QDate(2025, 5, 10)}};
        // A closed row without an amount is listed but not totalled.
        db.exec("INSERT INTO ckv_zc(dj_id, rc, wlcode, \"count\", amount, jzbj, dzbj) VALUES(1, "
                "'2025-03-31', '旧货', 1, NULL, 1, '3')");
        QList<QStringList> fast, goods;
        for (const auto& r : ranges) {
            fast << balanceLines(r.first, r.second);
            goods << goodsAnalysisLines(r.first, r.second);
        }
        // Without the summaries the balance and the analysis read the rows.
        db.exec("DROP TABLE ckv_ym");
        for (int i = 0; i < ranges.size(); ++i) {
            QCOMPARE(fast[i], balanceLines(ranges[i].first, ranges[i].second));
            QCOMPARE(goods[i], goodsAnalysisLines(ranges[i].first, ranges[i].second));
        }
    }

    void upgradeOfAnOlderFile()
    {
        TestDb db;
        for (const char* what :
             {"ckv_sr_ym_insert", "ckv_sr_ym_update", "ckv_sr_ym_delete", "ckv_zc_ym_insert",
              "ckv_zc_ym_update", "ckv_zc_ym_delete", "ckv_zc_ym_close"})
            db.exec(QString("DROP TRIGGER %1").arg(what));
        db.exec("DROP TABLE ckv_ym");
        db.exec("DROP TABLE ckv_goods");
        history();
        // A name taken halfway through: nothing of the summaries may stay.
        db.exec("CREATE INDEX ckv_ym_key ON ckv_sr(abs)");
        QSqlError error;
        QVERIFY(!ensureStockSummary(&error));
        QVERIFY(error.isValid());
        QCOMPARE(
            scalar("SELECT count(*) FROM sqlite_master WHERE name LIKE 'ckv_%ym%' OR name LIKE "
                   "'ckv_goods%'")
                .toInt(),
            1);
        QVERIFY(!tableExists("ckv_ym"));
        db.exec("DROP INDEX ckv_ym_key");
        QVERIFY(ensureReportIndexes());
        QCOMPARE(monthsStored(), monthsFromRows());
        QCOMPARE(goodsStored(), goodsFromRows());
        QCOMPARE(scalar("SELECT count(*) FROM sqlite_master WHERE type='trigger' AND name LIKE "
                        "'ckv_%_ym_%'")
                     .toInt(),
                 7);
        db.exec("DELETE FROM ckv_zc WHERE dj_id < 120");
        QCOMPARE(monthsStored(), monthsFromRows());
        QVERIFY(ensureStockSummary()); // once made, left alone
    }

    // No statement of the balance or of the goods analysis per goods scans a table of voucher rows.
    void plans()
    {
        TestDb db;
        history();
        QStringList seen;
        setStatementObserver([&](const QString& sql) {
            if (sql.contains("WITH mv") || sql.contains("WITH g("))
                seen << sql;
        });
        stockBalance(QDate(2025, 3, 1), QDate(2025, 3, 31), true);
        stockBalance(QDate(2025, 3, 12), QDate(2025, 11, 20), true);
        stockBalance(QDate(2000, 1, 1), QDate(2026, 12, 1), true);
        revenueAnalysis(AnalysisKind::Goods, AnalysisGrouping::ByKey, QDate(2025, 1, 1),
                        QDate(2025, 12, 31), true);
        revenueAnalysis(AnalysisKind::Goods, AnalysisGrouping::ByKey, QDate(2025, 1, 1),
                        QDate(2025, 6, 12), true);
        setStatementObserver({});
        QCOMPARE(seen.size(), 5);
        for (const QString& sql : seen) {
            QVariantList values;
            for (int i = sql.count(QLatin1Char('?')); i > 0; --i)
                values << QStringLiteral("2025-06");
            QSqlQuery q = execSql("EXPLAIN QUERY PLAN " + sql, values);
            QVERIFY2(!q.lastError().isValid(), qPrintable(q.lastError().text()));
            QStringList steps;
            while (q.next())
                steps << q.value(3).toString();
            const QString plan = steps.join(" / ");
            for (const char* table : {"ckv_sr", "ckv_zc", "ckv_ym"})
                QVERIFY2(!plan.contains(QRegularExpression(QString("SCAN %1( |$)").arg(table))),
                         qPrintable(plan));
            QVERIFY2(plan.contains("ckv_ym"), qPrintable(plan));
        }
    }
};

QTEST_GUILESS_MAIN(TestStockSummary)
#include "tst_stocksummary.moc"
