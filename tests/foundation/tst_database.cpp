/*
 * Checks the program's database as each test's TestDb opens it: the shipped seed rows, the
 * waimxdall and ckv_zcall views, every table and column the program uses, column defaults, the
 * pr_codedict column lists for the member queries, and openDatabase's handling of a bad path. Each
 * test creates its own TestDb before it queries through scalar, runSql, execSql or dbConn, so no
 * test depends on rows that another test wrote. The data-driven schema test pairs a _data
 * function, which builds one row per table, with a body that fetches that row by column name.
 */
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "support/TestSupport.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace velk;
using namespace velk::test;

class TestDatabase : public QObject {
    Q_OBJECT
private slots:
    // Pins the seed exactly: eight zhdy rows, zhao 1 named "1号台", and one czyzd row for system
    // with a nonzero sys_tag. Changing the shipped seed means changing these numbers.
    void shippedDatabaseHasSeed()
    {
        TestDb db;
        QVERIFY(db.ok());
        QCOMPARE(scalar("SELECT count(*) FROM zhdy").toInt(), 8);
        QCOMPARE(scalar("SELECT mc FROM zhdy WHERE zhao=1").toString(), QStringLiteral("1号台"));
        QCOMPARE(
            scalar("SELECT count(*) FROM czyzd WHERE czy_name='system' AND sys_tag<>0").toInt(), 1);
    }

    void viewsShowOnlySettledRows()
    {
        TestDb db;
        // The first bill leaves jsrc, je and rc NULL and the second fills them. Among the table
        // goods, 可乐 has jzbj 0 and 雪碧 has jzbj 1, so each view has one row to leave out.
        db.exec("INSERT INTO waimxd(zhao,ksrc,jsrc,je,czyname,rc) VALUES(1,'2026-01-01 "
                "10:00:00',NULL,NULL,'system',NULL)");
        db.exec("INSERT INTO waimxd(zhao,ksrc,jsrc,je,czyname,rc) VALUES(2,'2026-01-01 "
                "10:00:00','2026-01-01 11:00:00',30,'system','2026-01-01')");
        db.exec("INSERT INTO ckv_zc(wlcode,amount,zhao,jzbj) VALUES('可乐',5,'1',0)");
        db.exec("INSERT INTO ckv_zc(wlcode,amount,zhao,jzbj) VALUES('雪碧',6,'2',1)");
        // A counter sale is settled when it is written.
        db.exec("INSERT INTO ckv_zc(rc,wlcode,\"count\",price,amount,czyname,fkfs,jzbj,dzbj) "
                "VALUES('2026-01-01','矿泉水',2,1.5,3,'system','现金',1,'1')");
        // Only the second bill is settled, so the view yields one row, worth 30.
        QCOMPARE(scalar("SELECT count(*) FROM waimxdall").toInt(), 1);
        QCOMPARE(scalar("SELECT je FROM waimxdall").toDouble(), 30.0);
        // 可乐 is left out, and 雪碧 and the counter sale remain; in id order they join as "雪碧,矿泉水".
        QCOMPARE(scalar("SELECT count(*) FROM ckv_zcall").toInt(), 2);
        QCOMPARE(
            scalar("SELECT group_concat(wlcode) FROM (SELECT wlcode FROM ckv_zcall ORDER BY id)")
                .toString(),
            QStringLiteral("雪碧,矿泉水"));

        // The views follow the tables: settling the open bill and the table's goods shows them.
        db.exec(
            "UPDATE waimxd SET jsrc='2026-01-01 12:00:00', je=20, rc='2026-01-01' WHERE zhao=1");
        db.exec("UPDATE ckv_zc SET jzbj=1 WHERE zhao='1'");
        // Both bills are now settled under system on 2026-01-01, so the sum is 30 + 20 = 50.
        QCOMPARE(scalar("SELECT sum(je) FROM waimxdall WHERE czyname='system' AND rc='2026-01-01'")
                     .toDouble(),
                 50.0);
        // The sum is 5 + 6 + 3 = 14. The IS NULL branch is needed because the table goods were
        // inserted without a czyname.
        QCOMPARE(
            scalar("SELECT sum(amount) FROM ckv_zcall WHERE czyname IS NULL OR czyname='system'")
                .toDouble(),
            14.0);

        // The columns the shift and daily reports read.
        QVERIFY(runSql("SELECT je, czyname, rc FROM waimxdall"));
        // runSql succeeding is the check itself: a missing column makes the SELECT fail. "count"
        // is quoted because it is also an SQL function name.
        QVERIFY(runSql("SELECT rc, wlcode, \"count\", price, amount, czyname FROM ckv_zcall"));
    }

    // Every table and field the program reads or writes.
    void schemaHasEveryField_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("fields");
        // The row's tag is the table name. Fields are split on single spaces, so a doubled space
        // would add an empty field name, which indexOf never finds.
        auto row = [](const char* t, const char* f) {
            QTest::newRow(t) << QString::fromLatin1(t) << QString::fromLatin1(f).split(' ');
        };
        row("zhdy", "zhao mc sybj fwfl tx zxjffz zdxffz ktkh point_h");
        row("jfbz", "id zhao hybz fhybz kssj jssj jfdw dwname");
        row("jfbzfa", "id hybz fhybz kssj jssj zhao name lx");
        row("ztinfo", "ct_dm ct_name");
        row("waimxd", "id zhao khao ksrc jsrc dj dj1 sc sc1 je je1 djid rc czyname dzbj fkfs");
        row("waimxdall", "je czyname rc");
        row("spzd", "headcode name name_eng spdw spdj spjm spgg spcd sp_mix sp_max point_h bm_sort "
                    "bm_name zzbj used_tag bj");
        row("ckv_sr", "dj_id rc wlcode count price amount czyname fkfs jsr abs");
        row("ckv_zc",
            "id dj_id rc wlcode count price amount czyname fkfs jsr abs zhao hyid jzbj dzbj");
        row("ckv_zcall", "rc wlcode count price amount czyname");
        row("bmzd", "bmcode name zzbj used_tag");
        row("user_lb",
            "khao yhm mm xb csrc sfzh klx zt zk yk js jslj jelj yxrc djsj jbr zz bz hybj "
            "ct_dm khrc");
        row("klx", "klx");
        row("srmx", "rc czyname je js xm khao kzje");
        row("czyzd", "czy_name czy_pass sys_tag zk zhda fjda zwcl bbsc xtgl");
        row("czyrzh", "tag czyname czyxm init_time last_time");
        row("bclx", "lxname kssj jssj");
        row("mm", "sdmm closemm exitstmm lsmm");
        row("stcs", "id lx sm valuenr tooltiptext");
        row("pr_codedict",
            "xh table_code table_name colm_code colm_name colm_type colm_cd can_show "
            "sum_tag colm_dq");
        row("printbiao", "rcl zhao sc1 dj je id");
        row("sfjctemp", "headcode jysl jyje rksl rkje cksl ckje");
    }
    void schemaHasEveryField()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, fields);
        TestDb db;
        // The table's existence is checked first, so a missing table fails once, under its own
        // name, and not once per field of the empty record that record() would return.
        QVERIFY(tableExists(table));
        const QSqlRecord rec = dbConn().record(table);
        for (const QString& f : fields)
            QVERIFY2(rec.indexOf(f) >= 0, qPrintable(table + "." + f));
    }

    void newRowsTakeTheirDefaults()
    {
        TestDb db;
        db.exec("INSERT INTO waimxd(zhao,dj,dj1,czyname) VALUES(1,20,30,'system')");
        // ksrc was not given in the INSERT, so its value comes from the column default and must
        // parse with fromDbDateTime.
        const QDateTime ksrc = fromDbDateTime(scalar("SELECT ksrc FROM waimxd").toString());
        QVERIFY(ksrc.isValid()); // the database's own time, local, in the stored form
        // Two minutes either way allows for a slow run without letting a fixed or far-off default
        // pass.
        QVERIFY(qAbs(ksrc.secsTo(QDateTime::currentDateTime())) < 120);
        db.exec("INSERT INTO ckv_zc(wlcode,zhao) VALUES('可乐','1')");
        QCOMPARE(scalar("SELECT jzbj FROM ckv_zc").toInt(), 0);
        db.exec("INSERT INTO user_lb(khao) VALUES('0001')");
        QCOMPARE(scalar("SELECT jslj + jelj + yk FROM user_lb").toDouble(), 0.0);
        db.exec("INSERT INTO sfjctemp(headcode) VALUES('01')");
        QCOMPARE(scalar("SELECT jysl + jyje + rksl + rkje + cksl + ckje FROM sfjctemp").toDouble(),
                 0.0);
    }

    void memberQueryDictionary()
    {
        TestDb db;
        // The join has 14 columns. The hyxf entries must match them exactly once the window's own
        // rows are added.
        const QString detail = "SELECT waimxd.id, waimxd.ksrc,waimxd.jsrc,waimxd.sc,user_lb.yhm, "
                               "user_lb.khao, user_lb.sfzh, user_lb.xb, user_lb.csrc, waimxd.dj, "
                               "waimxd.je, waimxd.czyname, waimxd.rc, waimxd.sc1 FROM user_lb "
                               "INNER JOIN waimxd ON user_lb.khao = waimxd.khao";
        // Names are lowercased so that they compare with colm_code whatever case the driver
        // reports.
        auto columnsOf = [](const QString& sql) {
            QSqlQuery q = execSql(sql);
            QStringList names;
            for (int i = 0; i < q.record().count(); ++i)
                names << q.record().fieldName(i).toLower();
            return names;
        };
        // Returns colm_code values in xh order, which is the order the query windows use.
        auto codes = [](const char* code) {
            QStringList out;
            QSqlQuery q =
                execSql("SELECT colm_code FROM pr_codedict WHERE table_code=? ORDER BY xh", {code});
            while (q.next())
                out << q.value(0).toString();
            return out;
        };
        const QStringList members = columnsOf("SELECT * FROM user_lb");
        const QStringList details = columnsOf(detail);

        // Every code has rows, names a real column, offers no password, and prints what fits.
        for (const char* code : {"hyxflj", "hyxf", "hyxftj"}) {
            QVERIFY2(!codes(code).isEmpty(), code);
            QVERIFY(!codes(code).contains("mm"));
            // At most 16 columns may have can_show set for any of the three codes.
            QVERIFY(scalar("SELECT count(*) FROM pr_codedict WHERE table_code=? AND can_show='1'",
                           {code})
                        .toInt() <= 16);
            QCOMPARE(
                scalar("SELECT count(*) FROM pr_codedict WHERE table_code=? AND upper(colm_type) "
                       "NOT IN ('CHAR','DATE','NUME','INT','MON','BFL','DATETIME')",
                       {code})
                    .toInt(),
                0);
        }
        for (const QString& c : codes("hyxflj"))
            QVERIFY2(members.contains(c), qPrintable(c));
        for (const QString& c : codes("hyxf"))
            QVERIFY2(details.contains(c), qPrintable(c));
        // An entry for hyxftj only has to work inside a WHERE on the join; an unknown column makes
        // runSql fail and names the code.
        for (const QString& c : codes("hyxftj"))
            QVERIFY2(runSql(detail + " WHERE " + c + " IS NULL"), qPrintable(c));

        // The detail window adds its start, end and time rows itself, the first time it opens.
        QCOMPARE(scalar("SELECT count(*) FROM pr_codedict WHERE table_code='hyxf' AND colm_code IN "
                        "('ksrc','jsrc','sc')")
                     .toInt(),
                 0);
        // The bracket-quoted column names copy the statement the detail window runs.
        const QString head = "insert into pr_codedict "
                             "(xh,[TABLE_CODE],[TABLE_NAME],[COLM_CODE],[COLM_NAME],[COLM_TYPE],["
                             "COLM_CD],[CAN_SHOW]) ";
        db.exec(head + "values (40,'hyxf','会员消费','ksrc','开始时间','DATETIME',9,1)");
        db.exec(head + "values (45,'hyxf','会员消费','jsrc','结束时间','DATETIME',9,1)");
        db.exec(head + "values (50,'hyxf','会员消费','sc','时长','CHAR',4,1)");
        db.exec("update pr_codedict set colm_cd=7 where colm_code='sfzh' and table_code='hyxf'");
        db.exec("update pr_codedict set colm_cd=4,sum_tag='1' where colm_code='je' and "
                "table_code='hyxf'");
        db.exec("update pr_codedict set colm_cd=4 where colm_code='yhm' and table_code='hyxf'");
        db.exec("update pr_codedict set colm_cd=6 where colm_code='rc' and table_code='hyxf'");
        QStringList covered = codes("hyxf");
        // removeDuplicates returns how many entries it dropped, so 0 means no colm_code repeats.
        QCOMPARE(covered.removeDuplicates(), 0);
        covered.sort();
        QStringList all = details;
        all.sort();
        // Both lists are sorted so that the check is for the same set of columns in any xh order.
        QCOMPARE(covered, all);
        QVERIFY(scalar("SELECT count(*) FROM pr_codedict WHERE table_code='hyxf' AND can_show='1'")
                    .toInt() <= 16);
    }

    void openRefusesMissingFileAndCreatesNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("nothere.db");
        QString error;
        // The error text must name the path. The file must still be absent afterwards, so a failed
        // open does not leave an empty database behind. A folder is refused in the same way.
        QVERIFY(!openDatabase(path, &error));
        QVERIFY(error.contains(path));
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(!openDatabase(dir.path(), &error)); // a folder
    }
};

QTEST_MAIN(TestDatabase)
#include "tst_database.moc"
