// No statement of the front desk reads a whole history table: on a file without statistics (as
// every cashier's file is), each statement run by the start, the login, the clock and board
// ticks, the open, the settlement, the transfer and the exchange is planned with an index.

#include "charging/Settlement.h"
#include "foundation/Database.h"
#include "foundation/Parameters.h"
#include "foundation/Passwords.h"
#include "frontdesk/Board.h"
#include "frontdesk/TableCommands.h"
#include "support/DeskFixture.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QTest>

using namespace velk;
using namespace velk::test;

// Runs every front-desk path once against a file that has thousands of history rows and no planner
// statistics, records each distinct SQL text the desk issues, and then asks SQLite for the plan of
// each one.
class TestDeskPlans : public QObject {
    Q_OBJECT
private slots:
    void noFrontDeskStatementScansHistory()
    {
        DeskFixture f;
        // Some history, and no ANALYZE.
        f.db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                  "INSERT INTO waimxd (zhao, khao, ksrc, jsrc, dj, dj1, sc, sc1, je, rc, czyname, dzbj) "
                  "SELECT i % 8 + 1, printf('C%d', i % 5), '2025-01-01 10:00:00', '2025-01-01 11:00:00', "
                  "20, 30, 1, '1:0', 30, '2025-01-01', 'system', '1' FROM n");
        // The same 2000-row count for the sales history, with the table number stored as text and
        // every row at jzbj 1.
        f.db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                  "INSERT INTO ckv_zc (rc, wlcode, \"count\", price, amount, czyname, zhao, jzbj) "
                  "SELECT '2025-01-01', '可乐', 1, 5, 5, 'system', CAST(i % 8 + 1 AS TEXT), 1 FROM n");
        // Card C1 is the member card that the first open and its settlement use.
        f.db.exec("INSERT INTO user_lb(khao, mm, klx, zk, yk, jslj, jelj) VALUES('C1', NULL, '现金卡', 0, 1000, 0, 0)");
        // With no sqlite_stat tables the planner has no row counts to go by, which is the case
        // this test is meant to cover.
        QVERIFY(scalar("SELECT count(*) FROM sqlite_master WHERE name LIKE 'sqlite_stat%'").toInt() == 0);

        QSet<QString> statements;
        // The set keeps one copy of each SQL text, so a statement that runs on every tick is
        // planned only once.
        setStatementObserver([&](const QString& sql) { statements.insert(sql); });
        // The start on this file: the connection opened again, then what the start runs on it.
        QString error;
        QVERIFY2(openDatabase(f.db.path(), &error), qPrintable(error));
        upgradePlainPasswords();
        LoadSystemParameters();
        Form_menu* desk = f.login();
        QVERIFY(desk);
        desk->onTimer2();
        desk->onTimer3();
        auto open = [](const char* table, const QString& card = QString()) {
            return TableCommands::openTable(
                OpenTableRequest::current(QString::fromLatin1(table), card, QString(), QString(), QString()));
        };
        QVERIFY(open("1", "C1").ok());
        // A sale on table 1 with jzbj 0, unlike the 2000 history rows, so the settlement has a
        // line of its own to take in.
        f.db.exec("INSERT INTO ckv_zc (rc, wlcode, \"count\", price, amount, czyname, zhao, jzbj) "
                  "VALUES('2026-03-02', '可乐', 1, 5, 5, 'system', '1', 0)");
        // Seventy minutes on the fixture's clock give the open bill charged time before the next
        // board tick and the settlement.
        f.clock.advanceMinutes(70);
        desk->onTimer3();
        QVERIFY(TableCommands::settle(SettleRequest::current("1", "C1", "", "0", "")).settle.ok());
        QVERIFY(open("2").ok());
        QVERIFY(TableCommands::transferPanel("2").show);
        QVERIFY(TableCommands::transferTable("2", "3").ok());
        QVERIFY(open("5").ok());
        QVERIFY(!TableCommands::exchangePartners("3").isEmpty());
        QVERIFY(TableCommands::exchangeTables("3", "5").ok());
        desk->onTimer3();
        QVERIFY(TableCommands::settle(SettleRequest::current("5", "", "", "0", "")).settle.ok());
        // The observer is removed before the loop, so the loop's own EXPLAIN statements are not
        // inserted into the set while it is being iterated.
        setStatementObserver({});
        // A small count would mean the observer missed the paths, and the check below would pass
        // on nothing.
        QVERIFY(statements.size() > 20);

        // A history table is named in the plan by its alias when the statement gives it one.
        static const QRegularExpression aliased(
            QStringLiteral("\\b(?:waimxd|ckv_zc|ckv_sr|srmx|czyrzh)\\s+(?:AS\\s+)?([A-Za-z_]\\w*)"),
            QRegularExpression::CaseInsensitiveOption);
        // These are words that can follow a table name without being an alias: in "waimxd WHERE"
        // the pattern captures WHERE, and this list drops it.
        static const QStringList keywords{"WHERE", "SET", "ON", "JOIN", "LEFT", "INNER", "CROSS", "ORDER",
                                          "GROUP", "LIMIT", "VALUES", "USING", "INDEXED", "NOT", "UNION"};
        // A scan of one of these indexes is accepted because the index does not hold the history
        // rows, so reading the whole index does not read the history.
        static const QRegularExpression partialIndex(
            QStringLiteral("USING (COVERING )?INDEX (waimxd_open|ckv_zc_open|czyrzh_open)\\b"));
        QStringList scans;
        for (const QString& sql : statements) {
            QStringList names{"waimxd", "ckv_zc", "ckv_sr", "srmx", "czyrzh"};
            for (auto m = aliased.globalMatch(sql); m.hasNext();) {
                const QString alias = m.next().captured(1);
                if (!keywords.contains(alias.toUpper()))
                    names << alias;
            }
            // For example, "FROM waimxd w" adds w to the names, so a plan line "SCAN w" matches
            // just as "SCAN waimxd" would.
            const QRegularExpression history(QStringLiteral("^SCAN (%1)\\b").arg(names.join(QLatin1Char('|'))));
            // Only statements that EXPLAIN QUERY PLAN can take are planned; any other text the
            // observer recorded is skipped.
            if (!QRegularExpression(QStringLiteral("^\\s*(SELECT|UPDATE|DELETE|INSERT|WITH)\\b"),
                                    QRegularExpression::CaseInsensitiveOption)
                     .match(sql)
                     .hasMatch())
                continue;
            QSqlQuery q(dbConn());
            QVERIFY2(q.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql), qPrintable(sql + q.lastError().text()));
            // Each ? is bound to NULL so that the prepared plan statement runs; the plan does not
            // depend on the values bound.
            for (qsizetype i = 0, n = sql.count(QLatin1Char('?')); i < n; ++i)
                q.addBindValue(QVariant());
            QVERIFY2(q.exec(), qPrintable(sql + q.lastError().text()));
            while (q.next()) {
                // Column 3 of an EXPLAIN QUERY PLAN row is its detail text, such as "SEARCH waimxd
                // USING INDEX ..." or "SCAN waimxd".
                const QString detail = q.value(3).toString();
                // SEARCH lines pass; a SCAN of a history table or its alias fails unless it goes
                // through one of the partial indexes.
                if (history.match(detail).hasMatch() && !partialIndex.match(detail).hasMatch())
                    scans << detail + QStringLiteral("  <=  ") + sql.simplified();
            }
        }
        // The failure message lists every offending plan line together with the simplified
        // statement that produced it.
        QVERIFY2(scans.isEmpty(), qPrintable(scans.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestDeskPlans)
#include "tst_deskplans.moc"
