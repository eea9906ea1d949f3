#include "foundation/Upgrades.h"

#include "foundation/Database.h"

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

bool ensureReportIndexes(QSqlError* error)
{
    return runSql(QStringLiteral("CREATE INDEX IF NOT EXISTS waimxd_unclosed ON waimxd(dzbj, "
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

} // namespace velk
