#include "foundation/Upgrades.h"

#include "foundation/Database.h"
#include "foundation/Money.h"
#include "foundation/Passwords.h"

namespace velk {

void ensureZhdyReminderColumn()
{
    if (!columnExists(QStringLiteral("zhdy"), QStringLiteral("tx")))
        runSql(QStringLiteral("ALTER TABLE zhdy ADD COLUMN tx REAL DEFAULT 0"));
}

bool ensureZhdyRuleColumns()
{
    bool added = false;
    if (!columnExists(QStringLiteral("zhdy"), QStringLiteral("ktkh"))) {
        runSql(QStringLiteral("ALTER TABLE zhdy ADD COLUMN ktkh TEXT COLLATE NOCASE "
                              "CHECK (ktkh IS NULL OR length(ktkh) <= 20)"));
        added = true;
    }
    if (!columnExists(QStringLiteral("zhdy"), QStringLiteral("zxjffz"))) {
        runSql(QStringLiteral("ALTER TABLE zhdy ADD COLUMN zxjffz INTEGER DEFAULT 0"));
        runSql(QStringLiteral("UPDATE zhdy SET zxjffz=15"));
        added = true;
    }
    if (!columnExists(QStringLiteral("zhdy"), QStringLiteral("zdxffz"))) {
        runSql(QStringLiteral("ALTER TABLE zhdy ADD COLUMN zdxffz INTEGER DEFAULT 0"));
        runSql(QStringLiteral("UPDATE zhdy SET zdxffz=60"));
        added = true;
    }
    return added;
}

bool ensureOperatorDiscountColumn()
{
    if (columnExists(QStringLiteral("czyzd"), QStringLiteral("zk")))
        return false;
    runSql(QStringLiteral("ALTER TABLE czyzd ADD COLUMN zk REAL"));
    runSql(QStringLiteral("UPDATE czyzd SET zk=0 WHERE zk<0 OR zk IS NULL"));
    return true;
}

void ensureTariffPlanTable()
{
    const QString name = QStringLiteral("标准方案1");
    const QString kind = QStringLiteral("标准");
    if (!tableExists(QStringLiteral("jfbzfa"))) {
        runSql(QStringLiteral(
            "CREATE TABLE jfbzfa (id INTEGER, hybz REAL, fhybz REAL, kssj TEXT, jssj TEXT, "
            "zhao INTEGER, name TEXT CHECK (name IS NULL OR length(name) <= 15), "
            "lx TEXT CHECK (lx IS NULL OR length(lx) <= 10))"));
        runSql(QStringLiteral("INSERT INTO jfbzfa(id,hybz,fhybz,kssj,jssj,zhao,name,lx) "
                              "SELECT id,hybz,fhybz,kssj,jssj,zhao,?,? FROM jfbz WHERE zhao=1 "
                              "ORDER BY id"),
               {name, kind});
        return;
    }
    // A plan table made before plans had names and kinds gets them; a table that has the
    // columns is left as it is.
    if (!columnExists(QStringLiteral("jfbzfa"), QStringLiteral("name"))) {
        runSql(QStringLiteral("ALTER TABLE jfbzfa ADD COLUMN name TEXT "
                              "CHECK (name IS NULL OR length(name) <= 15)"));
        runSql(QStringLiteral("UPDATE jfbzfa SET name=?"), {name});
    }
    if (!columnExists(QStringLiteral("jfbzfa"), QStringLiteral("lx"))) {
        runSql(QStringLiteral("ALTER TABLE jfbzfa ADD COLUMN lx TEXT "
                              "CHECK (lx IS NULL OR length(lx) <= 10)"));
        runSql(QStringLiteral("UPDATE jfbzfa SET lx=?"), {kind});
    }
}

bool stockSummaryKeyed()
{
    return scalar(
               QStringLiteral("SELECT count(*) FROM pragma_table_info('ckv_day') WHERE name = 'k'"))
               .toInt() > 0;
}

namespace {

// Runs the statements in one transaction: all of them, or none when one fails.
bool runAllOrNone(const QStringList& statements, QSqlError* error)
{
    Transaction t;
    if (!t.ok()) {
        if (error)
            *error = t.lastError();
        return false;
    }
    for (const QString& st : statements)
        if (!runSql(st, {}, error))
            return false; // the transaction rolls back: the file keeps what it had
    if (!t.commit()) {
        if (error)
            *error = t.lastError();
        return false;
    }
    return true;
}

// The date a settled goods row was paid on, its index and the stored query of settled sales that
// counts on it, as a new file has them; rows settled until now keep it empty.
QStringList goodsMoneyDateStatements()
{
    QStringList st{QStringLiteral("ALTER TABLE ckv_zc ADD COLUMN jzrc TEXT"),
                   QStringLiteral("DROP VIEW IF EXISTS ckv_zcall")};
    for (const QString& s : splitStatements(shippedSchema()))
        if (s.contains(QStringLiteral("ckv_zc_jzrc")) ||
            s.startsWith(QStringLiteral("CREATE VIEW ckv_zcall")))
            st << s;
    return st;
}

// The summaries' triggers of an older file give way to those of a new file; a summary made while
// its index compared the names without case also gets the folded key and its index.
QStringList summaryUpgradeStatements(bool keyed)
{
    QStringList ddl, made;
    if (!keyed)
        ddl << QStringLiteral("DROP INDEX IF EXISTS ckv_day_key");
    for (const QString& st : splitStatements(shippedSchema())) {
        if (!st.contains(QStringLiteral("ckv_day")))
            continue;
        if (st.startsWith(QStringLiteral("CREATE TRIGGER"))) {
            ddl << QStringLiteral("DROP TRIGGER IF EXISTS ") + st.section(QLatin1Char(' '), 2, 2);
            made << st;
        } else if (!keyed && st.contains(QStringLiteral("ckv_day_key"))) {
            made << st;
        }
    }
    if (!keyed)
        ddl << QStringLiteral("ALTER TABLE ckv_day ADD COLUMN k TEXT")
            << QStringLiteral("UPDATE ckv_day SET k = lower(wlcode)");
    return ddl << made;
}

} // namespace

bool ensureStockSummary(QSqlError* error)
{
    // Rows settled before the money date existed count on rc, as the summaries already have them.
    const bool dated = columnExists(QStringLiteral("ckv_zc"), QStringLiteral("jzrc"));
    QStringList ddl = dated ? QStringList() : goodsMoneyDateStatements();
    if (tableExists(QStringLiteral("ckv_day"))) {
        const bool keyed = stockSummaryKeyed();
        if (dated && keyed)
            return true;
        return runAllOrNone(ddl << summaryUpgradeStatements(keyed), error);
    }
    // The monthly summaries of older files give way to the daily ones.
    for (const char* name :
         {"ckv_sr_ym_insert", "ckv_sr_ym_update", "ckv_sr_ym_delete", "ckv_zc_ym_insert",
          "ckv_zc_ym_update", "ckv_zc_ym_delete", "ckv_zc_ym_close"})
        ddl << QStringLiteral("DROP TRIGGER IF EXISTS ") + QLatin1String(name);
    ddl << QStringLiteral("DROP TABLE IF EXISTS ckv_ym")
        << QStringLiteral("DROP TABLE IF EXISTS ckv_goods");
    // The summary's table, indexes and triggers are those of a new file; the indexes are made
    // after the fill, which is quicker.
    QStringList after;
    for (const QString& st : splitStatements(shippedSchema()))
        if (st.contains(QStringLiteral("ckv_day")))
            (st.startsWith(QStringLiteral("CREATE TABLE")) ? ddl : after) << st;
    // Each sales row counts its stock on rc and, once closed, its money on the day it was paid.
    const QString closed = QStringLiteral("coalesce(jzbj <> 0 AND (dzbj = '2' OR dzbj = '3'), 0)");
    const QString rows =
        QStringLiteral("SELECT rc, wlcode, 1 AS one, \"count\" AS sr_q, amount AS sr_a, "
                       "NULL AS zc_q, NULL AS zc_a, NULL AS jz_a, 0 AS jz FROM ckv_sr UNION ALL "
                       "SELECT rc, wlcode, 1, NULL, NULL, \"count\", amount, NULL, 0 FROM ckv_zc "
                       "UNION ALL SELECT coalesce(jzrc, rc), wlcode, 0, NULL, NULL, NULL, NULL, "
                       "amount, 1 FROM ckv_zc WHERE %1")
            .arg(closed);
    const QString perDay =
        QStringLiteral("SELECT rc, wlcode, sum(one) AS n, %1 AS sr_sl, %2 AS sr_je, %3 AS zc_sl, "
                       "%4 AS zc_je, %5 AS jz_je, count(jz_a) AS jz_n, sum(jz) AS jz_c FROM (")
            .arg(moneySumSql(QStringLiteral("sr_q")), moneySumSql(QStringLiteral("sr_a")),
                 moneySumSql(QStringLiteral("zc_q")), moneySumSql(QStringLiteral("zc_a")),
                 moneySumSql(QStringLiteral("jz_a"))) +
        rows + QStringLiteral(") WHERE rc IS NOT NULL GROUP BY rc, wlcode COLLATE NOCASE");
    ddl << QStringLiteral(
               "INSERT INTO ckv_day (rc, k, wlcode, n, sr_sl, sr_je, zc_sl, zc_je, jz_je, jz_n, "
               "jz_c, t_n, t_sr_sl, t_sr_je, t_zc_sl, t_zc_je) SELECT rc, lower(wlcode), wlcode, "
               "n, sr_sl, sr_je, zc_sl, zc_je, jz_je, jz_n, jz_c, sum(n) OVER w, sum(sr_sl) OVER "
               "w, sum(sr_je) OVER w, sum(zc_sl) OVER w, sum(zc_je) OVER w FROM (") +
               perDay +
               QStringLiteral(") WINDOW w AS (PARTITION BY wlcode COLLATE NOCASE ORDER BY rc ROWS "
                              "UNBOUNDED PRECEDING)");
    ddl << after;
    return runAllOrNone(ddl, error);
}

bool ensureGoodsMoneyDate(QSqlError* error)
{
    if (columnExists(QStringLiteral("ckv_zc"), QStringLiteral("jzrc")))
        return true;
    // The summaries' triggers must follow the new column in the same step.
    if (tableExists(QStringLiteral("ckv_day")))
        return ensureStockSummary(error);
    return runAllOrNone(goodsMoneyDateStatements(), error);
}

bool ensureReportIndexes(QSqlError* error)
{
    if (!ensureStockSummary(error))
        return false;
    // Indexes no statement needs any more cost every settlement and close a write each.
    const char* const statements[] = {
        "CREATE INDEX IF NOT EXISTS waimxd_unclosed ON waimxd(dzbj, czyname) WHERE dzbj='1' OR "
        "dzbj='2'",
        "CREATE INDEX IF NOT EXISTS ckv_zc_unclosed ON ckv_zc(dzbj, czyname) WHERE dzbj='1' OR "
        "dzbj='2'",
        "CREATE INDEX IF NOT EXISTS waimxd_period ON waimxd(rc, dzbj, zhao, je)",
        "CREATE INDEX IF NOT EXISTS ckv_zc_rc ON ckv_zc(rc)",
        "CREATE INDEX IF NOT EXISTS waimxd_day ON waimxd(czyname, rc)",
        "CREATE INDEX IF NOT EXISTS waimxd_member ON waimxd(zhao) WHERE khao IS NOT NULL",
        "DROP INDEX IF EXISTS waimxd_rc",
        "DROP INDEX IF EXISTS waimxd_zhao",
        "DROP INDEX IF EXISTS waimxd_mark",
        "DROP INDEX IF EXISTS ckv_zc_mark",
        "DROP INDEX IF EXISTS ckv_zc_period"};
    for (const char* st : statements)
        if (!runSql(QString::fromLatin1(st), {}, error))
            return false;
    return true;
}

bool upgradeOnce(const QString& name, const std::function<bool()>& upgrade)
{
    const QString done = QStringLiteral("SELECT count(*) FROM velk_upgrades WHERE name=?");
    if (tableExists(QStringLiteral("velk_upgrades")) && scalar(done, {name}).toInt() > 0)
        return true;
    if (!upgrade())
        return false; // tried again at the next start
    return runSql(QStringLiteral("CREATE TABLE IF NOT EXISTS velk_upgrades (name TEXT PRIMARY KEY, "
                                 "done TEXT DEFAULT (datetime('now', 'localtime')))")) &&
           runSql(QStringLiteral("INSERT OR IGNORE INTO velk_upgrades (name) VALUES (?)"), {name});
}

void runOneTimeUpgrades()
{
    upgradeOnce(QStringLiteral("hashed passwords"), [] { return upgradePlainPasswords(); });
}

} // namespace velk
