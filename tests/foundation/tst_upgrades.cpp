/*
 * Tests the routines that bring a database file from an older build up to the current schema.
 * OldDb writes such a file into a temporary directory through a private connection, closes it,
 * then opens it with openDatabase, so the ensure functions and the execSql, scalar, columnExists
 * and runSql helpers all act on it. Each test runs an upgrade and checks the added columns,
 * defaults or copied rows. It then runs the upgrade again and compares dump() text before and
 * after, to show that the second run changes nothing. The final test does the same against TestDb,
 * where every upgrade is expected to leave the data as it is.
 */
#include "foundation/Database.h"
#include "foundation/Upgrades.h"
#include "support/TestSupport.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace velk;
using namespace velk::test;

namespace {

// A database file as older versions left it: hall tables without the reminder, billing-unit,
// minimum and table-card columns, operators without a discount, and no tariff-plan table.
class OldDb {
public:
    // The statements in extra run after the base script, so a test can add columns, tables or
    // indexes before the upgrade sees the file.
    explicit OldDb(const QStringList& extra = {})
    {
        // m_dir is a member, so it is constructed before this body runs and the file lands inside
        // it.
        m_path = m_dir.filePath("old.db");
        QStringList script = {
            "CREATE TABLE zhdy (zhao INTEGER NOT NULL PRIMARY KEY, mc TEXT, "
            "sybj INTEGER NOT NULL DEFAULT 0, fwfl REAL DEFAULT 0, point_h TEXT)",
            "CREATE TABLE jfbz (id INTEGER PRIMARY KEY AUTOINCREMENT, zhao INTEGER, hybz REAL, "
            "fhybz REAL, kssj TEXT, jssj TEXT, jfdw INTEGER, dwname TEXT)",
            "CREATE TABLE czyzd (czy_name TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, czy_pass TEXT, "
            "sys_tag INTEGER NOT NULL DEFAULT 0, zhda TEXT, fjda TEXT, zwcl TEXT, bbsc TEXT, xtgl "
            "TEXT)",
            "CREATE TABLE waimxd (id INTEGER PRIMARY KEY AUTOINCREMENT, zhao INTEGER, khao TEXT, "
            "ksrc TEXT, jsrc TEXT)",
            "CREATE TABLE stcs (id INTEGER PRIMARY KEY AUTOINCREMENT, lx TEXT, sm TEXT, "
            "valuenr TEXT, tooltiptext TEXT)",
            "INSERT INTO zhdy(zhao,mc) VALUES(1,'1号台'),(2,'2号台'),(3,'3号台')",
            "INSERT INTO jfbz(zhao,hybz,fhybz,kssj,jssj,jfdw,dwname) VALUES"
            "(2,9,9,'00:00:00','23:59:59',1,'小时'),"
            "(1,15,20,'00:00:00','12:00:00',1,'小时'),(1,25,35,'12:00:00','23:59:59',1,'小时')",
            "INSERT INTO czyzd(czy_name,sys_tag) VALUES('system',1),('li',0)",
        };
        script << extra;
        const QString name = "old-create";
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
            db.setDatabaseName(m_path);
            m_ok = db.open();
            QSqlQuery q(db);
            // Once one statement fails, m_ok is false and the rest of the script is skipped, so
            // only the first failure is reported.
            for (const QString& st : script)
                if (m_ok && !q.exec(st)) {
                    qWarning("%s: %s", qPrintable(st), qPrintable(q.lastError().text()));
                    m_ok = false;
                }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        QString error;
        // openDatabase is tried only when the whole script ran, so the helpers never act on a
        // half-built file.
        if (m_ok)
            m_ok = openDatabase(m_path, &error);
        if (!m_ok)
            qWarning("OldDb: %s", qPrintable(error));
    }
    // The destructor body runs before members are destroyed, so the file is closed before m_dir
    // removes its directory.
    ~OldDb() { closeDatabase(); }
    bool ok() const { return m_ok; }

private:
    // QTemporaryDir deletes the directory and old.db when it goes out of scope.
    QTemporaryDir m_dir;
    QString m_path;
    bool m_ok = false;
};

// The rows of a table as text, to see that a second run changes nothing.
QString dump(const QString& table)
{
    // Every value is followed by '|', and NULL is written as "<null>|", so NULL stays distinct
    // from an empty string. A row (1, 'a', NULL) gives "1|a|<null>|" and a newline. Rows come in
    // rowid order, so equal dumps mean the same rows in the same order.
    QString out;
    QSqlQuery q = execSql(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
    while (q.next()) {
        for (int i = 0; i < q.record().count(); ++i)
            out += q.value(i).isNull() ? QStringLiteral("<null>|") : q.value(i).toString() + '|';
        out += '\n';
    }
    return out;
}

QVariant at(const QString& sql) { return scalar(sql); }

} // namespace

class TestUpgrades : public QObject {
    Q_OBJECT
private slots:
    void reminderColumn()
    {
        // All three tables must come out with tx = 0. A second call must keep the 30 set in
        // between, so an existing column is neither added again nor reset.
        OldDb db;
        QVERIFY(db.ok());
        ensureZhdyReminderColumn();
        QVERIFY(columnExists("zhdy", "tx"));
        QCOMPARE(at("SELECT count(*) FROM zhdy WHERE tx=0").toInt(), 3);
        execSql("UPDATE zhdy SET tx=30 WHERE zhao=2");
        ensureZhdyReminderColumn();
        QCOMPARE(at("SELECT tx FROM zhdy WHERE zhao=2").toDouble(), 30.0);
    }

    // Columns already there keep their values; only a column just added gets its default.
    void hallTableRuleColumns_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("minimum");
        QTest::newRow("all three missing") << QStringList{} << 15 << 60;
        QTest::newRow("only the table card missing") << QStringList{"zxjffz", "zdxffz"} << 10 << 30;
        QTest::newRow("minimum and card missing") << QStringList{"zxjffz"} << 10 << 60;
    }
    void hallTableRuleColumns()
    {
        QFETCH(QStringList, present);
        QFETCH(int, unit);
        QFETCH(int, minimum);
        // Columns listed as present are created and filled with 10 and 30 before the upgrade.
        // These differ from the defaults 15 and 60, so any reset would show. For example, in
        // "minimum and card missing" zxjffz stays 10 and only zdxffz gets 60.
        QStringList extra;
        if (present.contains("zxjffz"))
            extra << "ALTER TABLE zhdy ADD COLUMN zxjffz INTEGER"
                  << "UPDATE zhdy SET zxjffz=10";
        if (present.contains("zdxffz"))
            extra << "ALTER TABLE zhdy ADD COLUMN zdxffz INTEGER"
                  << "UPDATE zhdy SET zdxffz=30";
        OldDb db(extra);
        QVERIFY(db.ok());

        // ktkh is missing in every row, so the first run always has work to do and returns true.
        QVERIFY(ensureZhdyRuleColumns());
        QCOMPARE(at("SELECT count(*) FROM zhdy WHERE zxjffz=" + QString::number(unit)).toInt(), 3);
        QCOMPARE(at("SELECT count(*) FROM zhdy WHERE zdxffz=" + QString::number(minimum)).toInt(),
                 3);
        QCOMPARE(at("SELECT count(*) FROM zhdy WHERE ktkh IS NULL").toInt(), 3);

        // Configured afterwards, then upgraded again: nothing changes.
        execSql("UPDATE zhdy SET zxjffz=20, zdxffz=0, ktkh='CARD1' WHERE zhao=1");
        const QString before = dump("zhdy");
        // With all columns present the call returns false and the rows are byte-for-byte
        // unchanged.
        QVERIFY(!ensureZhdyRuleColumns());
        QCOMPARE(dump("zhdy"), before);
        // The table card keeps its length limit.
        QVERIFY(!runSql("UPDATE zhdy SET ktkh=? WHERE zhao=2", {QString(21, QLatin1Char('9'))}));
    }

    void operatorDiscountColumn()
    {
        OldDb db;
        QVERIFY(db.ok());
        ensureOperatorDiscountColumn();
        // Both existing operators get zk = 0. The later 'wang' row gets NULL, so the 0 is written
        // into the rows present at upgrade time rather than coming from a column default.
        QCOMPARE(at("SELECT count(*) FROM czyzd WHERE zk=0").toInt(), 2);
        // A later operator without a discount, and a discount set below 0, stay as they are.
        execSql("INSERT INTO czyzd(czy_name) VALUES('wang')");
        execSql("UPDATE czyzd SET zk=-1 WHERE czy_name='li'");
        const QString before = dump("czyzd");
        ensureOperatorDiscountColumn();
        QCOMPARE(dump("czyzd"), before);
        QVERIFY(at("SELECT zk FROM czyzd WHERE czy_name='wang'").isNull());
    }

    void tariffPlanTable()
    {
        OldDb db;
        QVERIFY(db.ok());
        // Only the two jfbz rows for table 1 are copied, keeping their jfbz ids 2 and 3 (id 1
        // belongs to table 2). They get the same plan name and kind.
        ensureTariffPlanTable();
        QSqlQuery q = execSql(
            "SELECT id, hybz, fhybz, kssj, jssj, zhao, name, lx FROM jfbzfa ORDER BY rowid");
        QStringList rows;
        while (q.next()) {
            QStringList r;
            // 8 matches the eight columns selected above; REAL values such as 15.0 come back as
            // "15".
            for (int i = 0; i < 8; ++i)
                r << q.value(i).toString();
            rows << r.join(',');
        }
        QCOMPARE(rows, (QStringList{"2,15,20,00:00:00,12:00:00,1,标准方案1,标准",
                                    "3,25,35,12:00:00,23:59:59,1,标准方案1,标准"}));

        // A plan table that exists is kept as it is, a row without a name included.
        execSql("INSERT INTO jfbzfa(name,lx,hybz,fhybz,kssj,jssj) "
                "VALUES('夜场','标准',10,10,'00:01:00','23:59:00')");
        // A row with no name goes in as well. The second run must not fill it, so an existing plan
        // table with these columns is left as it is.
        execSql("INSERT INTO jfbzfa(hybz,fhybz,kssj,jssj) VALUES(5,5,'01:00:00','02:00:00')");
        const QString before = dump("jfbzfa");
        ensureTariffPlanTable();
        QCOMPARE(dump("jfbzfa"), before);
    }

    void tariffPlanTableWithoutNames()
    {
        // A plan table made before plans had names and kinds.
        OldDb db({"CREATE TABLE jfbzfa (id INTEGER, hybz REAL, fhybz REAL, kssj TEXT, jssj TEXT, "
                  "zhao INTEGER)",
                  "INSERT INTO jfbzfa SELECT id,hybz,fhybz,kssj,jssj,zhao FROM jfbz WHERE zhao=1"});
        QVERIFY(db.ok());
        ensureTariffPlanTable();
        QCOMPARE(at("SELECT count(*) FROM jfbzfa WHERE name='标准方案1' AND lx='标准'").toInt(), 2);
        const QString before = dump("jfbzfa");
        ensureTariffPlanTable();
        QCOMPARE(dump("jfbzfa"), before);
    }

    // Sales rows of an earlier build get the day they are paid on, with its index and a stored
    // query of settled sales counting on it, in one step; rows settled before keep it empty and
    // count on their voucher date. A step that fails halfway leaves the file as it was.
    void goodsMoneyDate_data()
    {
        // When nameTaken is true, an index already uses the name the upgrade wants, which forces
        // the upgrade to fail partway.
        QTest::addColumn<bool>("nameTaken");
        QTest::newRow("added") << false;
        QTest::newRow("index name taken: nothing changes") << true;
    }
    void goodsMoneyDate()
    {
        QFETCH(bool, nameTaken);
        // One row is settled (jzbj 1) and one is not, so the view ckv_zcall starts with one row.
        QStringList old = {
            "CREATE TABLE ckv_zc (id INTEGER PRIMARY KEY AUTOINCREMENT, dj_id INTEGER, rc TEXT, "
            "wlcode TEXT, \"count\" REAL, price REAL, amount REAL, czyname TEXT, fkfs TEXT, "
            "jsr TEXT, abs TEXT, zhao TEXT, hyid INTEGER, jzbj INTEGER NOT NULL DEFAULT 0, "
            "dzbj TEXT)",
            "CREATE VIEW ckv_zcall AS SELECT * FROM ckv_zc WHERE jzbj <> 0",
            "INSERT INTO ckv_zc(rc, wlcode, amount, czyname, zhao, jzbj, dzbj) VALUES"
            "('2026-03-09', '可乐', 5, 'li', '5', 1, '3'), ('2026-03-09', '香烟', 24, 'li', '5', "
            "0, NULL)"};
        if (nameTaken)
            old << "CREATE INDEX ckv_zc_jzrc ON ckv_zc(abs)";
        OldDb db(old);
        QVERIFY(db.ok());
        const QString rows = dump("ckv_zc");
        // The return value is false only when the index name is taken. In that case the column,
        // the rows and the view's SQL must all be unchanged.
        QCOMPARE(ensureGoodsMoneyDate(), !nameTaken);
        QCOMPARE(columnExists("ckv_zc", "jzrc"), !nameTaken);
        QCOMPARE(at("SELECT count(*) FROM ckv_zcall").toInt(), 1);
        if (nameTaken) {
            QCOMPARE(dump("ckv_zc"), rows);
            QCOMPARE(at("SELECT sql FROM sqlite_master WHERE name='ckv_zcall'").toString(),
                     QString("CREATE VIEW ckv_zcall AS SELECT * FROM ckv_zc WHERE jzbj <> 0"));
            return;
        }
        // jzrc is appended as the last column and is NULL for both rows, so each dump line gains
        // one "<null>|" before its newline.
        QCOMPARE(dump("ckv_zc"), QString(rows).replace("|\n", "|<null>|\n"));
        // Paid the next day from now on; the row of the earlier build stays on its own date.
        execSql("UPDATE ckv_zc SET jzbj=1, dzbj='1', czyname='wang', jzrc='2026-03-10' WHERE "
                "wlcode='香烟'");
        // The rebuilt view shows the row settled afterwards under its jzrc in the rc column, while
        // the earlier settled row, whose jzrc is NULL, keeps its stored rc.
        QSqlQuery q = execSql("SELECT rc || ' ' || wlcode FROM ckv_zcall ORDER BY id");
        QStringList paid;
        while (q.next())
            paid << q.value(0).toString();
        QCOMPARE(paid, (QStringList{"2026-03-09 可乐", "2026-03-10 香烟"}));
        QVERIFY(at("SELECT count(*) FROM sqlite_master WHERE type='index' AND name='ckv_zc_jzrc' "
                   "AND sql LIKE '%coalesce(jzrc, rc)%'")
                    .toInt() == 1);
        const QString after = dump("ckv_zc");
        // Unlike ensureZhdyRuleColumns, a repeat run here returns true when the column is already
        // in place, and it still leaves the rows unchanged.
        QVERIFY(ensureGoodsMoneyDate());
        QCOMPARE(dump("ckv_zc"), after);
    }

    void shippedDatabaseNeedsNoUpgrade()
    {
        TestDb db;
        QVERIFY(db.ok());
        // These values differ from the upgrade defaults, and 'wang' gets no zk. Any upgrade that
        // rewrites columns or fills NULLs would therefore change a dump.
        db.exec("UPDATE zhdy SET zxjffz=10, zdxffz=30, tx=5 WHERE zhao=3");
        db.exec("INSERT INTO czyzd(czy_name) VALUES('wang')");
        const QStringList tables = {"zhdy", "czyzd", "jfbzfa"};
        QStringList before;
        for (const QString& t : tables)
            before << dump(t);
        ensureZhdyReminderColumn();
        QVERIFY(!ensureZhdyRuleColumns());
        ensureOperatorDiscountColumn();
        ensureTariffPlanTable();
        QStringList after;
        for (const QString& t : tables)
            after << dump(t);
        QCOMPARE(after, before);
    }
};

QTEST_MAIN(TestUpgrades)
#include "tst_upgrades.moc"
