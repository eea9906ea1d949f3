// The per-goods daily summaries and running totals: equal to sums over the voucher rows after
// every kind of write, made for an older file in one transaction, read by the balance and the
// goods analyses without scanning the voucher rows, and giving the same figures as the rows for
// ranges cut anywhere.
#include "foundation/Database.h"
#include "foundation/Maintenance.h"
#include "foundation/Upgrades.h"
#include "reports/RevenueAnalysis.h"
#include "reports/StockBalance.h"
#include "support/TestSupport.h"

#include <QRandomGenerator>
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
QStringList daysStored()
{
    // The index's key is the name folded as names compare.
    return rowsOf(
        "SELECT rc, CASE WHEN k IS lower(wlcode) THEN k ELSE 'key ' || k END, n, sr_sl, sr_je, "
        "zc_sl, zc_je, jz_je, jz_n, jz_c, t_n, t_sr_sl, t_sr_je, t_zc_sl, t_zc_je FROM ckv_day "
        "ORDER BY lower(wlcode), rc");
}

// The stock of a sales row counts on rc, its closed money on the day it was paid.
QStringList daysFromRows()
{
    const QString closed = "coalesce(jzbj <> 0 AND (dzbj = '2' OR dzbj = '3'), 0)";
    return rowsOf(
        QString(
            "SELECT rc, w, n, a, b, c, d, e, f, g, sum(n) OVER x, sum(a) OVER x, sum(b) OVER x, "
            "sum(c) OVER x, sum(d) OVER x FROM (SELECT rc, lower(w) AS w, sum(o) AS n, "
            "sum(a) AS a, sum(b) AS b, sum(c) AS c, sum(d) AS d, sum(e) AS e, sum(f) AS f, "
            "sum(g) AS g FROM ("
            "SELECT rc, wlcode AS w, 1 AS o, %1 AS a, %2 AS b, 0 AS c, 0 AS d, "
            "0 AS e, 0 AS f, 0 AS g FROM ckv_sr UNION ALL SELECT rc, wlcode, 1, 0, 0, %1, "
            "%2, 0, 0, 0 FROM ckv_zc UNION ALL SELECT coalesce(jzrc, rc), wlcode, 0, 0, 0, 0, 0, "
            "%2, amount IS NOT NULL, 1 FROM ckv_zc WHERE %3) WHERE rc IS NOT NULL "
            "GROUP BY rc, lower(w)) WINDOW x AS (PARTITION BY w ORDER BY rc) ORDER BY w, rc")
            .arg(units("\"count\""), units("amount"), closed));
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

// The balance and the goods analyses per goods and per date of a range.
QStringList reportLines(const QDate& start, const QDate& end)
{
    QStringList out = balanceLines(start, end);
    for (AnalysisGrouping g : {AnalysisGrouping::ByKey, AnalysisGrouping::ByDate}) {
        const Analysis a = revenueAnalysis(AnalysisKind::Goods, g, start, end, true);
        for (const ReportTableRow& r : a.table.rows)
            out << r.values.value(0).toString() + "|" + r.values.value(1).toString();
        out << a.totalText();
    }
    return out;
}

// Drops the summary's triggers as a file of an earlier build lacks them, and names those that
// build had.
QStringList dropSummaryTriggers(TestDb& db)
{
    const QStringList earlier = {"ckv_sr_day_insert", "ckv_sr_day_update", "ckv_sr_day_delete",
                                 "ckv_zc_day_insert", "ckv_zc_day_update", "ckv_zc_day_delete",
                                 "ckv_zc_day_close"};
    for (const QString& name : earlier)
        db.exec("DROP TRIGGER " + name);
    db.exec("DROP TRIGGER ckv_zc_day_paid"); // none in an earlier build
    return earlier;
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
        // Goods paid on another day than they were sold: the money moves to a day that may hold
        // no row of its own, and leaves it again.
        row("settled the day after the sale, then closed",
            {"INSERT INTO ckv_zc(dj_id, rc, wlcode, \"count\", price, amount, zhao, jzbj) "
             "VALUES(0, '2025-08-08', '可乐', 1, 5, 5, '7', 0), (0, '2025-08-08', '新品', 2, 3, 6, "
             "'7', 0)",
             "UPDATE ckv_zc SET amount=4.5, jzbj=1, czyname='li', dzbj='1', jzrc='2025-08-09' "
             "WHERE zhao='7' AND jzbj=0",
             "UPDATE ckv_zc SET dzbj='2' WHERE dzbj='1' AND jzbj<>0 AND czyname='li'",
             "UPDATE ckv_zc SET dzbj='3' WHERE dzbj='2' AND jzbj<>0"});
        row("paid day moved, reopened, deleted",
            {"UPDATE ckv_zc SET jzrc='2025-12-31' WHERE dj_id=101",
             "UPDATE ckv_zc SET jzrc='2024-01-01', rc='2025-02-02' WHERE dj_id=102",
             "UPDATE ckv_zc SET jzrc='2027-01-01', amount=amount+1 WHERE dj_id=103",
             "UPDATE ckv_zc SET jzrc='2025-12-31', dzbj='1' WHERE dj_id=105",
             "UPDATE ckv_zc SET jzrc=NULL WHERE dj_id=101", "DELETE FROM ckv_zc WHERE dj_id=103",
             "INSERT INTO ckv_zc(dj_id, rc, wlcode, amount, jzbj, dzbj, jzrc) VALUES(1, NULL, "
             "'可乐', 1, 1, '3', '2025-05-05')",
             "DELETE FROM ckv_sr WHERE dj_id=0"});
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
        QCOMPARE(daysStored(), daysFromRows());
        {
            Transaction t;
            for (const QString& sql : statements)
                db.exec(sql);
            QVERIFY(t.commit());
        }
        if (purge)
            QVERIFY(purgeSettledBills(QDate(2026, 1, 1)));
        QCOMPARE(daysStored(), daysFromRows());
        QVERIFY(!daysStored().isEmpty());
    }

    // Ranges cut at every kind of day give the figures of the plain statements over the rows.
    void sameAsRows()
    {
        TestDb db;
        history();
        db.exec("UPDATE ckv_zc SET jzrc = date(rc, '+1 day') WHERE jzbj <> 0 AND dj_id % 5 = 1");
        // One goods listed twice, and goods without a code, which sort first by their names.
        db.exec("INSERT INTO spzd(headcode, name, spdw) VALUES('01', '可乐', '瓶'), ('02', 'cola', "
                "'罐'), (NULL, '矿泉水', '杯'), ('03', '矿泉水', '壶'), (NULL, '香烟', '包'), "
                "(NULL, 'Cola', '听')");
        const QList<std::pair<QDate, QDate>> ranges = {
            {QDate(2025, 3, 1), QDate(2025, 3, 31)},  {QDate(2025, 3, 2), QDate(2025, 3, 30)},
            {QDate(2025, 3, 28), QDate(2025, 4, 3)},  {QDate(2025, 2, 27), QDate(2025, 2, 28)},
            {QDate(2024, 1, 1), QDate(2026, 12, 31)}, {QDate(2025, 1, 20), QDate(2026, 6, 11)},
            {QDate(2025, 6, 15), QDate(2025, 6, 15)}, {QDate(2025, 12, 31), QDate(2026, 1, 1)},
            {QDate(2027, 1, 1), QDate(2027, 2, 1)},   {QDate(2020, 1, 1), QDate(2020, 1, 31)},
            {QDate(2025, 5, 20), QDate(2025, 5, 10)}};
        // A closed row without an amount is listed but not totalled; rows without a goods name
        // count in the totals.
        db.exec("INSERT INTO ckv_zc(dj_id, rc, wlcode, \"count\", amount, jzbj, dzbj) VALUES(1, "
                "'2025-03-31', '旧货', 1, NULL, 1, '3'), (2, '2025-04-02', NULL, 2, 3, 1, '2')");
        db.exec("INSERT INTO ckv_sr(dj_id, rc, wlcode, \"count\", amount) VALUES(3, '2025-01-05', "
                "NULL, 5, 7.5)");
        QCOMPARE(daysStored(), daysFromRows());
        QList<QStringList> fast;
        for (const auto& r : ranges)
            fast << reportLines(r.first, r.second);
        // Without the summaries the balance and the analyses read the rows.
        db.exec("DROP TABLE ckv_day");
        for (int i = 0; i < ranges.size(); ++i)
            QCOMPARE(fast[i], reportLines(ranges[i].first, ranges[i].second));
    }

    // Random writes of every kind keep the summaries equal to the rows, and the balance from them
    // equal to the balance from the rows.
    void randomEdits()
    {
        TestDb db;
        history();
        QRandomGenerator rng(20261201);
        const QStringList goods{"可乐", "香烟", "矿泉水", "Cola", "cola", "茶"};
        auto date = [&] {
            return QDate(2024, 12, 1).addDays(rng.bounded(800)).toString("yyyy-MM-dd");
        };
        for (int i = 0; i < 400; ++i) {
            const QString table = rng.bounded(2) ? "ckv_sr" : "ckv_zc";
            const int id = 1 + rng.bounded(int(scalar("SELECT max(id) FROM " + table).toInt()));
            switch (rng.bounded(6)) {
            case 0:
            case 1:
                execSql("INSERT INTO " + table +
                            "(dj_id, rc, wlcode, \"count\", amount) VALUES(?, ?, ?, ?, ?)",
                        {i, date(), goods[rng.bounded(goods.size())], rng.bounded(9) + 0.5,
                         rng.bounded(1000) / 8.0});
                break;
            case 2:
                execSql("UPDATE " + table + " SET rc=?, amount=amount+0.3333 WHERE id=?",
                        {date(), id});
                break;
            case 3:
                execSql("UPDATE " + table + " SET wlcode=?, \"count\"=\"count\"*2 WHERE id=?",
                        {goods[rng.bounded(goods.size())], id});
                break;
            case 4:
                execSql("DELETE FROM " + table + " WHERE id=?", {id});
                break;
            default:
                execSql("UPDATE ckv_zc SET jzbj=?, dzbj=?, jzrc=? WHERE id=?",
                        {rng.bounded(2), QString::number(rng.bounded(4)),
                         rng.bounded(3) ? QVariant(date()) : QVariant(), id});
            }
        }
        QVERIFY(purgeSettledBills(QDate(2025, 2, 1)));
        QCOMPARE(daysStored(), daysFromRows());
        QList<std::pair<QDate, QDate>> ranges;
        for (int i = 0; i < 30; ++i) {
            const QDate s = QDate(2024, 11, 1).addDays(rng.bounded(850));
            ranges << std::pair{s, s.addDays(rng.bounded(400))};
        }
        QList<QStringList> fast;
        for (const auto& r : ranges)
            fast << reportLines(r.first, r.second);
        // Which spelling names a goods written in several cases is arbitrary either way.
        db.exec("DROP TABLE ckv_day");
        for (int i = 0; i < ranges.size(); ++i)
            QCOMPARE(fast[i].join('\n').toLower(),
                     reportLines(ranges[i].first, ranges[i].second).join('\n').toLower());
    }

    void upgradeOfAnOlderFile()
    {
        TestDb db;
        // A file of the monthly summaries: their table and one of their triggers.
        for (const char* what :
             {"ckv_sr_day_insert", "ckv_sr_day_update", "ckv_sr_day_delete", "ckv_zc_day_insert",
              "ckv_zc_day_update", "ckv_zc_day_delete", "ckv_zc_day_close", "ckv_zc_day_paid"})
            db.exec(QString("DROP TRIGGER %1").arg(what));
        db.exec("DROP TABLE ckv_day");
        db.exec("CREATE TABLE ckv_ym (ym TEXT, wlcode TEXT, n INTEGER NOT NULL DEFAULT 0)");
        db.exec("CREATE TRIGGER ckv_sr_ym_insert AFTER INSERT ON ckv_sr BEGIN INSERT INTO "
                "ckv_ym(ym, wlcode, n) VALUES(substr(NEW.rc, 1, 7), NEW.wlcode, 1); END");
        history();
        // A name taken halfway through: the file stays as it was.
        db.exec("CREATE INDEX ckv_day_rc ON ckv_sr(abs)");
        QSqlError error;
        QVERIFY(!ensureStockSummary(&error));
        QVERIFY(error.isValid());
        QVERIFY(!tableExists("ckv_day"));
        QVERIFY(tableExists("ckv_ym"));
        QCOMPARE(scalar("SELECT count(*) FROM sqlite_master WHERE type='trigger'").toInt(), 1);
        db.exec("DROP INDEX ckv_day_rc");
        QVERIFY(ensureReportIndexes());
        QVERIFY(!tableExists("ckv_ym"));
        QCOMPARE(daysStored(), daysFromRows());
        QCOMPARE(scalar("SELECT count(*) FROM sqlite_master WHERE type='trigger' AND name LIKE "
                        "'ckv_%_day_%'")
                     .toInt(),
                 8);
        QCOMPARE(scalar("SELECT count(*) FROM sqlite_master WHERE type='trigger'").toInt(), 8);
        db.exec("DELETE FROM ckv_zc WHERE dj_id < 120");
        QCOMPARE(daysStored(), daysFromRows());
        QVERIFY(ensureStockSummary()); // once made, left alone
    }

    // A summary made while its index compared the names without case: its key is added and
    // filled, and the index and triggers of a new file replace the old ones.
    void foldedKeyOfAnOlderSummary()
    {
        TestDb db;
        history();
        const QStringList triggers = dropSummaryTriggers(db);
        db.exec("DROP INDEX ckv_day_key");
        db.exec("ALTER TABLE ckv_day DROP COLUMN k");
        db.exec("CREATE INDEX ckv_day_key ON ckv_day(wlcode, rc)");
        // Triggers of the same names that keep nothing: only the new ones keep the summary.
        for (const QString& name : triggers)
            db.exec("CREATE TRIGGER " + name + " AFTER INSERT ON ckv_sr BEGIN SELECT 1; END");
        // Until the key is there, the balance reads the rows.
        db.exec("INSERT INTO spzd(headcode, name, spdw) VALUES('01', '可乐', '瓶'), ('02', 'COLA', "
                "'罐')");
        const QStringList unfolded = balanceLines(QDate(2025, 1, 1), QDate(2025, 9, 30));
        QCOMPARE(unfolded.size(), 4);
        QVERIFY(ensureReportIndexes());
        QCOMPARE(balanceLines(QDate(2025, 1, 1), QDate(2025, 9, 30)), unfolded);
        QCOMPARE(daysStored(), daysFromRows());
        QCOMPARE(scalar("SELECT sql FROM sqlite_master WHERE name='ckv_day_key'").toString(),
                 QString("CREATE INDEX ckv_day_key ON ckv_day(k, rc)"));
        db.exec("INSERT INTO ckv_sr(dj_id, rc, wlcode, \"count\", amount) VALUES(7, '2025-02-02', "
                "'COLA', 4, 9.5)");
        db.exec("UPDATE ckv_zc SET wlcode='可乐', rc='2025-01-01' WHERE dj_id=103");
        db.exec("DELETE FROM ckv_sr WHERE dj_id=5");
        db.exec("UPDATE ckv_zc SET dzbj='3' WHERE jzbj<>0");
        QCOMPARE(daysStored(), daysFromRows());
        const QStringList fast = balanceLines(QDate(2025, 1, 1), QDate(2025, 9, 30));
        QVERIFY(ensureStockSummary()); // once folded, left alone
        db.exec("DROP TABLE ckv_day");
        QCOMPARE(fast, balanceLines(QDate(2025, 1, 1), QDate(2025, 9, 30)));
    }

    // A file of an earlier build: summaries and triggers without the day goods are paid on, and
    // no column for it. The first report window gives it the column, its index, the stored query
    // of settled sales and the new triggers in one transaction; rows settled before count on rc.
    void olderFileWithoutTheDayPaid()
    {
        TestDb db;
        history();
        const QStringList triggers = dropSummaryTriggers(db);
        db.exec("DROP VIEW ckv_zcall");
        db.exec("DROP INDEX ckv_zc_jzrc");
        db.exec("ALTER TABLE ckv_zc DROP COLUMN jzrc");
        db.exec("CREATE VIEW ckv_zcall AS SELECT * FROM ckv_zc WHERE jzbj <> 0");
        for (const QString& name : triggers)
            db.exec("CREATE TRIGGER " + name + " AFTER INSERT ON ckv_sr BEGIN SELECT 1; END");
        const QStringList days = daysStored();
        const QString older = "SELECT type, name, sql FROM sqlite_master ORDER BY type, name";
        const QStringList before = rowsOf(older);

        // A name taken halfway through: the file stays as it was.
        db.exec("CREATE INDEX ckv_zc_jzrc ON ckv_sr(abs)");
        QSqlError error;
        QVERIFY(!ensureReportIndexes(&error));
        QVERIFY(error.isValid());
        db.exec("DROP INDEX ckv_zc_jzrc");
        QCOMPARE(rowsOf(older), before);
        QCOMPARE(daysStored(), days);

        QVERIFY(ensureReportIndexes());
        QVERIFY(columnExists("ckv_zc", "jzrc"));
        QCOMPARE(daysStored(), days);
        QCOMPARE(daysStored(), daysFromRows());
        const QStringList made = rowsOf("SELECT sql FROM sqlite_master WHERE sql IS NOT NULL");
        for (const QString& st : splitStatements(shippedSchema()))
            if (st.startsWith("CREATE TRIGGER") || st.startsWith("CREATE VIEW") ||
                st.contains("ckv_zc_jzrc"))
                QVERIFY2(made.contains(st), qPrintable(st.left(60)));
        QCOMPARE(scalar("SELECT count(*) FROM sqlite_master WHERE type='trigger'").toInt(), 8);

        // Paid on another day from now on: the summaries follow.
        db.exec("UPDATE ckv_zc SET jzbj=1, dzbj='1', czyname='wang', jzrc='2026-06-01' WHERE "
                "dj_id=104");
        db.exec("UPDATE ckv_zc SET dzbj='2' WHERE dzbj='1' AND jzbj<>0 AND czyname='wang'");
        QCOMPARE(daysStored(), daysFromRows());
        const Analysis a = revenueAnalysis(AnalysisKind::Goods, AnalysisGrouping::ByDate,
                                           QDate(2026, 6, 1), QDate(2026, 6, 1), true);
        QCOMPARE(a.table.rows.size(), 1);
        QCOMPARE(a.totalText(), QStringLiteral("1.4"));
        QCOMPARE(scalar("SELECT count(*) FROM ckv_zcall WHERE rc='2026-06-01'").toInt(), 1);
        QVERIFY(ensureStockSummary()); // once upgraded, left alone
        QVERIFY(ensureGoodsMoneyDate());
    }

    // No statement of the balance or of the goods analyses scans a table of voucher rows or the
    // summary.
    void plans()
    {
        TestDb db;
        history();
        QStringList seen;
        setStatementObserver([&](const QString& sql) {
            // The look for the summary's key reads the schema, not the summary.
            if (sql.contains("ckv_day") && !sql.contains("pragma_table_info"))
                seen << sql;
        });
        stockBalance(QDate(2025, 3, 1), QDate(2025, 3, 31), true);
        stockBalance(QDate(2000, 1, 1), QDate(2026, 12, 1), true);
        for (AnalysisGrouping g : {AnalysisGrouping::ByKey, AnalysisGrouping::ByDate})
            revenueAnalysis(AnalysisKind::Goods, g, QDate(2025, 1, 1), QDate(2025, 6, 12), true);
        setStatementObserver({});
        QCOMPARE(seen.size(), 4);
        for (const QString& sql : seen) {
            QVariantList values;
            for (int i = sql.count(QLatin1Char('?')); i > 0; --i)
                values << QStringLiteral("2025-06-01");
            QSqlQuery q = execSql("EXPLAIN QUERY PLAN " + sql, values);
            QVERIFY2(!q.lastError().isValid(), qPrintable(q.lastError().text()));
            QStringList steps;
            while (q.next())
                steps << q.value(3).toString();
            const QString plan = steps.join(" / ");
            for (const char* table : {"ckv_sr", "ckv_zc", "ckv_day"})
                QVERIFY2(!plan.contains(QRegularExpression(QString("SCAN %1( |$)").arg(table))),
                         qPrintable(plan));
            QVERIFY2(plan.contains("ckv_day"), qPrintable(plan));
        }
    }
};

QTEST_GUILESS_MAIN(TestStockSummary)
#include "tst_stocksummary.moc"
