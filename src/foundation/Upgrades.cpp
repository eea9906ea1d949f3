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

void ensureOperatorDiscountColumn()
{
    if (!columnExists(QStringLiteral("czyzd"), QStringLiteral("zk"))) {
        runSql(QStringLiteral("ALTER TABLE czyzd ADD COLUMN zk REAL"));
        runSql(QStringLiteral("UPDATE czyzd SET zk=0 WHERE zk<0 OR zk IS NULL"));
    }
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

bool ensureStockSummary(QSqlError* error)
{
    if (tableExists(QStringLiteral("ckv_ym")))
        return true;
    // The summary's tables, index and triggers are those of a new file.
    QStringList ddl;
    for (const QString& st : splitStatements(shippedSchema()))
        if (st.contains(QStringLiteral("ckv_ym")) || st.contains(QStringLiteral("ckv_goods")))
            ddl << st;
    const QString units =
        QStringLiteral("coalesce(%1, 0)").arg(moneyUnitsSql(QStringLiteral("%1")));
    const QString closed = QStringLiteral("coalesce(jzbj <> 0 AND (dzbj = '2' OR dzbj = '3'), 0)");
    const QString rows =
        QStringLiteral("SELECT rc, wlcode, %1 AS sr_sl, %2 AS sr_je, 0 AS zc_sl, 0 AS zc_je, "
                       "0 AS jz_je, 0 AS jz_n, 0 AS jz_c FROM ckv_sr UNION ALL "
                       "SELECT rc, wlcode, 0, 0, %1, %2, CASE WHEN %3 THEN %2 ELSE 0 END, "
                       "CASE WHEN %3 AND amount IS NOT NULL THEN 1 ELSE 0 END, "
                       "CASE WHEN %3 THEN 1 ELSE 0 END FROM ckv_zc")
            .arg(units.arg(QStringLiteral("\"count\"")), units.arg(QStringLiteral("amount")),
                 closed);
    ddl << QStringLiteral("INSERT INTO ckv_ym (ym, wlcode, n, sr_sl, sr_je, zc_sl, zc_je, jz_je, "
                          "jz_n, jz_c) SELECT substr(rc, 1, 7), wlcode, count(*), sum(sr_sl), "
                          "sum(sr_je), sum(zc_sl), sum(zc_je), sum(jz_je), sum(jz_n), sum(jz_c) "
                          "FROM (") +
               rows + QStringLiteral(") GROUP BY substr(rc, 1, 7), wlcode COLLATE NOCASE");
    ddl << QStringLiteral(
               "INSERT INTO ckv_goods (wlcode, n, sr_sl, sr_je, zc_sl, zc_je) SELECT "
               "wlcode, count(*), sum(sr_sl), sum(sr_je), sum(zc_sl), sum(zc_je) FROM (") +
               rows + QStringLiteral(") WHERE rc IS NOT NULL GROUP BY wlcode COLLATE NOCASE");
    Transaction t;
    if (!t.ok()) {
        if (error)
            *error = t.lastError();
        return false;
    }
    for (const QString& st : ddl)
        if (!runSql(st, {}, error))
            return false; // the transaction rolls back: nothing of the summary stays
    if (!t.commit()) {
        if (error)
            *error = t.lastError();
        return false;
    }
    return true;
}

bool ensureReportIndexes(QSqlError* error)
{
    return ensureStockSummary(error) &&
           runSql(QStringLiteral("CREATE INDEX IF NOT EXISTS waimxd_unclosed ON waimxd(dzbj, "
                                 "czyname) WHERE dzbj='1' OR dzbj='2'"),
                  {}, error) &&
           runSql(QStringLiteral("CREATE INDEX IF NOT EXISTS ckv_zc_unclosed ON ckv_zc(dzbj, "
                                 "czyname) WHERE dzbj='1' OR dzbj='2'"),
                  {}, error) &&
           runSql(QStringLiteral("CREATE INDEX IF NOT EXISTS waimxd_period ON waimxd(rc, dzbj, "
                                 "zhao, je)"),
                  {}, error) &&
           runSql(QStringLiteral("CREATE INDEX IF NOT EXISTS ckv_zc_period ON ckv_zc(rc, jzbj, "
                                 "dzbj, wlcode, amount)"),
                  {}, error);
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
