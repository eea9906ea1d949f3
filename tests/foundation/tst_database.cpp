#include "foundation/Database.h"
#include "support/TestSupport.h"

#include <QSqlQuery>
#include <QTest>

using namespace velk;
using namespace velk::test;

class TestDatabase : public QObject {
    Q_OBJECT
private slots:
    void shippedDatabaseHasSeed()
    {
        TestDb db;
        QVERIFY(db.ok());
        QCOMPARE(scalar("SELECT count(*) FROM zhdy").toInt(), 8);
        QCOMPARE(scalar("SELECT mc FROM zhdy WHERE zhao=1").toString(), QStringLiteral("1号台"));
        QCOMPARE(scalar("SELECT count(*) FROM czyzd WHERE czy_name='system' AND sys_tag<>0").toInt(), 1);
    }

    void viewsShowOnlySettledRows()
    {
        TestDb db;
        db.exec("INSERT INTO waimxd(zhao,ksrc,jsrc,je,czyname,rc) VALUES(1,'2026-01-01 10:00:00',NULL,NULL,'system',NULL)");
        db.exec("INSERT INTO waimxd(zhao,ksrc,jsrc,je,czyname,rc) VALUES(2,'2026-01-01 10:00:00','2026-01-01 11:00:00',30,'system','2026-01-01')");
        db.exec("INSERT INTO ckv_zc(wlcode,amount,zhao,jzbj) VALUES('可乐',5,'1',0)");
        db.exec("INSERT INTO ckv_zc(wlcode,amount,zhao,jzbj) VALUES('雪碧',6,'2',1)");
        QCOMPARE(scalar("SELECT count(*) FROM waimxdall").toInt(), 1);
        QCOMPARE(scalar("SELECT je FROM waimxdall").toDouble(), 30.0);
        QCOMPARE(scalar("SELECT count(*) FROM ckv_zcall").toInt(), 1);
        QCOMPARE(scalar("SELECT wlcode FROM ckv_zcall").toString(), QStringLiteral("雪碧"));
    }

    void openRefusesMissingFileAndCreatesNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("nothere.db");
        QString error;
        QVERIFY(!openDatabase(path, &error));
        QVERIFY(error.contains(path));
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(!openDatabase(dir.path(), &error)); // a folder
    }
};

QTEST_MAIN(TestDatabase)
#include "tst_database.moc"
