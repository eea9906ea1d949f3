/*
 * Tests the maintenance functions. It checks that income ledger rows join the caller's transaction
 * and store bound values unchanged, and it checks the hourly backup file names. Backups run while
 * another connection writes, stay owner-only through their side file and survive being stopped at
 * the sync or rename steps. The purge form deletes bills before the chosen date in one
 * transaction, and the database location form refuses files that are no database and accepts a
 * real one. initTestCase runs first and points QSettings at a temporary folder, so the setting
 * helpers here never touch the user's own settings.
 */
#include "foundation/Database.h"
#include "foundation/IncomeLedger.h"
#include "foundation/Maintenance.h"
#include "foundation/Session.h"
#include "foundation/Startup.h"
#include "foundation/ui/FrmClearData.h"
#include "foundation/ui/Frm_pathset.h"
#include "support/TestSupport.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <atomic>
#include <memory>
#include <sys/stat.h>
#include <thread>

using namespace velk;
using namespace velk::test;

namespace {

// A backup as the windows run it: its outcome shown, true when the copy was made.
bool backupShown()
{
    // A failed backup still has its outcome shown, which the failure test relies on for its
    // critical message.
    const Outcome o = BackupDatabase();
    showOutcome(o);
    return o.succeeded();
}

int count(const QString& table)
{
    // The table name is pasted into the statement, so only fixed names from the tests belong here.
    return scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt();
}

// Keeps inserting income rows on a connection of its own until stopped; lastCommitted is the
// js of the newest committed row.
class Writer : public QThread {
public:
    explicit Writer(const QString& path) : m_path(path) {}
    // Atomic because the test thread reads it while run() writes it; it stays 0 until the first
    // row is committed.
    std::atomic<int> lastCommitted{0};
    // Set by the test thread and checked before each insert.
    std::atomic<bool> stop{false};
    // Written only by run() and read only after wait() has returned.
    QString failure;

protected:
    void run() override
    {
        // A connection name of its own, because a Qt database connection may only be used from the
        // thread that created it.
        const QString name = QStringLiteral("writer");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(m_path);
            if (!db.open()) {
                failure = db.lastError().text();
                return;
            }
            QSqlQuery q(db);
            // Lets an insert wait up to 5000 ms for a lock held by the backup instead of failing
            // at once as busy.
            q.exec(QStringLiteral("PRAGMA busy_timeout=5000"));
            // Each exec runs in autocommit, so once it returns, row i is committed and js counts
            // 1, 2, 3 and so on.
            for (int i = 1; !stop; ++i) {
                q.prepare(QStringLiteral("INSERT INTO srmx (rc, czyname, je, js, xm, khao) "
                                         "VALUES ('2026-01-01', 'w', 1, ?, '加款', '0001')"));
                q.addBindValue(i);
                if (!q.exec()) {
                    failure = q.lastError().text();
                    break;
                }
                lastCommitted = i;
            }
            // The inner scope ends the query and database handles before removeDatabase, which Qt
            // requires for that name.
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

private:
    QString m_path;
};

// The first value a statement reads from a backup file, on a connection of its own.
QVariant valueIn(const QString& file, const QString& sql)
{
    // Stays invalid when the file cannot be opened or the statement yields no row, so rowsIn then
    // gives 0.
    QVariant v;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bak"));
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql) && q.next())
                v = q.value(0);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bak"));
    return v;
}

int rowsIn(const QString& file, const QString& sql) { return valueIn(file, sql).toInt(); }

QString setting(const char* key)
{
    // The QSettings object is destroyed on return, which writes any changed value to storage.
    std::unique_ptr<QSettings> s(openSettings());
    s->beginGroup(settingsGroup());
    return s->value(QLatin1String(key)).toString();
}

void setSetting(const char* key, const QString& value)
{
    std::unique_ptr<QSettings> s(openSettings());
    s->beginGroup(settingsGroup());
    s->setValue(QLatin1String(key), value);
}

} // namespace

class TestMaintenance : public QObject {
    Q_OBJECT
    QTemporaryDir m_settingsDir;

private slots:
    void initTestCase()
    {
        // Never the real user's settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
        // Both formats are redirected, since openSettings may use either one.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
        QVERIFY(openSettings()->fileName().startsWith(m_settingsDir.path()));
    }

    void incomeRowsFollowTheCallersRollback()
    {
        TestDb db;
        const QDate day(2026, 3, 7);
        {
            // Rows added inside the transaction are seen on the same connection, and the rollback
            // removes them together with the user_lb update.
            Transaction t;
            QVERIFY(t.ok());
            db.exec("UPDATE user_lb SET yk = yk + 100");
            QVERIFY(AddIncomeRow(day, "system", Money::yuan(50), 2, "开户", "0012"));
            QVERIFY(AddIncomeRowWithBalance(day, "system", Money::yuan(100), 0, "加款", "0012",
                                            Money::yuan(120)));
            QCOMPARE(count("srmx"), 2); // inside, on the same connection
            t.rollback();
        }
        QCOMPARE(count("srmx"), 0);

        // A failing insert reports its error so that the caller can undo its own write.
        db.exec("CREATE TRIGGER no_income BEFORE INSERT ON srmx BEGIN SELECT RAISE(ABORT, 'full'); "
                "END");
        QSqlError error;
        QVERIFY(!AddIncomeRow(day, "system", Money::yuan(5), 0, "商品现金", "0000", &error));
        QVERIFY(error.text().contains("full"));
        QVERIFY(!AddIncomeRowWithBalance(day, "system", Money::yuan(5), 0, "加款", "1",
                                         Money::yuan(5), &error));
    }

    void incomeRowsStoreExactValues()
    {
        TestDb db;
        const QDate day(2026, 3, 7);
        {
            Transaction t;
            QVERIFY(
                AddIncomeRow(day, "o'brien", Money::fromDouble(0.1 + 0.2), 0, "商品现金", "0000"));
            QVERIFY(AddIncomeRowWithBalance(day, "张三", Money::fromDouble(12.5), 0, "加款",
                                            "0012'", Money::fromDouble(55.55)));
            QVERIFY(t.commit());
        }
        QSqlQuery q = execSql("SELECT rc, czyname, je, js, xm, khao, kzje FROM srmx ORDER BY id");
        QVERIFY(q.next());
        // The day is stored as yyyy-MM-dd text.
        QCOMPARE(q.value(0).toString(), QStringLiteral("2026-03-07"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("o'brien"));
        QCOMPARE(q.value(2).toDouble(), 0.3);
        QCOMPARE(q.value(5).toString(), QStringLiteral("0000"));
        QCOMPARE(q.value(6).toDouble(), 0.0); // left to the database
        QVERIFY(q.next());
        QCOMPARE(q.value(2).toDouble(), 12.5);
        QCOMPARE(q.value(4).toString(), QStringLiteral("加款"));
        QCOMPARE(q.value(5).toString(), QStringLiteral("0012'"));
        QCOMPARE(q.value(6).toDouble(), 55.55);
    }

    void backupName_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("expected");
        QTest::newRow("beside a folder without a final slash")
            << "/srv/hall" << dt("2026-01-01 00:30:00") << "/srv/halldata2026110.bak";
        QTest::newRow("inside a folder saved with one")
            << "/srv/hall/" << dt("2025-03-07 09:59:59") << "/srv/hall/data2025379.bak";
        QTest::newRow("two-digit parts")
            << "/h/" << dt("2025-12-31 23:00:00") << "/h/data2025123123.bak";
    }
    void backupName()
    {
        QFETCH(QString, folder);
        QFETCH(QDateTime, when);
        QFETCH(QString, expected);
        QCOMPARE(backupTargetName(folder, when), expected);
    }

    // Another connection keeps writing while the backup runs: the copy is a whole database with
    // every row committed before it began.
    void backupWhileAnotherConnectionWrites()
    {
        TestDb db;
        MessageRecorder msgs;
        FakeClock clock(dt("2026-01-01 00:30:00"));
        // The folder ends with a slash, so the backup lands inside it as data2026110.bak for the
        // clock's 00:30.
        session().dbFolder = db.folder() + QLatin1Char('/');
        const QString target = db.folder() + QStringLiteral("/data2026110.bak");

        // Enough history that the copy takes a while.
        db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50000) "
                "INSERT INTO srmx (rc, czyname, je, js, xm, khao) "
                "SELECT '2025-01-01', 'old', 1, 0, '开户', printf('%010d', i) FROM n");
        Writer writer(db.path());
        writer.start();
        // Waits up to 20 seconds for 200 committed rows, or for the writer to stop early after a
        // failure.
        QTRY_VERIFY_WITH_TIMEOUT(writer.lastCommitted >= 200 || !writer.isRunning(), 20000);
        const int before = writer.lastCommitted;
        QVERIFY(backupShown());
        const int after = writer.lastCommitted;
        writer.stop = true;
        QVERIFY(writer.wait(20000));
        QVERIFY2(writer.failure.isEmpty(), qPrintable(writer.failure));
        QVERIFY(before > 0);

        QCOMPARE(msgs.texts(),
                 QStringList{QStringLiteral("数据备份完成!备份后的文件名称为： ") + target + "!"});
        QCOMPARE(msgs.messages[0].icon, MsgIcon::Exclamation);
        QVERIFY(isVelkDatabase(target));
        QCOMPARE(valueIn(target, "PRAGMA integrity_check").toString(), QStringLiteral("ok"));
        // Every row committed before the backup began, js 1 through before, must be in the copy.
        QCOMPARE(
            rowsIn(
                target,
                QStringLiteral("SELECT count(*) FROM srmx WHERE js BETWEEN 1 AND %1").arg(before)),
            before);
        // The copy cannot hold rows committed after the backup returned.
        QVERIFY(rowsIn(target, "SELECT count(*) FROM srmx WHERE js > 0") <= after);
        QCOMPARE(rowsIn(target, "SELECT count(*) FROM srmx WHERE js = 0"), 50000);
        // The busy cursor is restored once the backup has finished.
        QVERIFY(!QGuiApplication::overrideCursor());

        // A second backup in the same hour replaces the first.
        db.exec("INSERT INTO srmx (rc, czyname, je, js, xm, khao) VALUES ('2026-01-01', 'x', 1, "
                "-1, 'x', 'x')");
        // 00:59 is the same hour, so the second backup writes over the same file.
        clock.set(dt("2026-01-01 00:59:00"));
        QVERIFY(backupShown());
        QCOMPARE(rowsIn(target, "SELECT count(*) FROM srmx WHERE js = -1"), 1);
        QCOMPARE(rowsIn(target, "SELECT count(*) FROM srmx"), count("srmx"));
        // Neither a side file nor a second backup is left behind.
        QCOMPARE(QDir(db.folder()).entryList({"*.bak", "*.part"}, QDir::Files),
                 QStringList{"data2026110.bak"});
    }

    // The side file holds the whole database while it is written: nobody else may read it at
    // any moment, and one left by a killed backup of another hour goes.
    void backupSideFileIsOwnerOnly()
    {
        TestDb db;
        MessageRecorder msgs;
        FakeClock clock(dt("2026-01-01 00:30:00"));
        session().dbFolder = db.folder() + QLatin1Char('/');
        const QString stale = db.folder() + QStringLiteral("/data20251231223.bak.part");
        {
            QFile f(stale);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("a killed backup");
            // The stale side file is made readable by others; the backup must still remove it.
            f.setPermissions(f.permissions() | QFileDevice::ReadOther);
        }
        // 200000 rows keep the side file in existence long enough for the watcher to see it.
        db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) "
                "INSERT INTO srmx (rc, czyname, je, js, xm, khao) "
                "SELECT '2025-01-01', 'old', 1, 0, '开户', printf('%010d', i) FROM n");
        const QByteArray part =
            QFile::encodeName(db.folder() + QStringLiteral("/data2026110.bak.part"));
        std::atomic<bool> stop{false};
        std::atomic<int> seen{0}, open{0};
        // Polls the side file's mode in a tight loop, counting each sighting and each sighting
        // with any group or other permission bit (mask 0077).
        std::thread watcher([&] {
            while (!stop) {
                struct stat st;
                if (::stat(part.constData(), &st) == 0) {
                    ++seen;
                    if ((st.st_mode & 0077) != 0)
                        ++open;
                }
            }
        });
        const bool ok = backupShown();
        stop = true;
        watcher.join();
        QVERIFY(ok);
        // At least one sighting is needed, or a zero count of open modes would prove nothing.
        QVERIFY(seen > 0);
        QCOMPARE(open.load(), 0);
        QVERIFY(!QFileInfo::exists(stale));
        QCOMPARE(QDir(db.folder()).entryList({"*.bak", "*.part"}, QDir::Files),
                 QStringList{"data2026110.bak"});
        // The finished backup must also have no group or other read or write bits.
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ReadOther | QFileDevice::WriteOther;
        QCOMPARE(QFile::permissions(db.folder() + QStringLiteral("/data2026110.bak")) & others,
                 QFileDevice::Permissions());
    }

    // A backup killed before its copy is synced or at its rename leaves the older backup whole,
    // and the next backup keeps it until its own copy replaces it; a whole side file left
    // without its backup (by an older program killed after removing the backup) becomes it.
    void killedBackupLeavesAWholeOne()
    {
        TestDb db;
        MessageRecorder msgs;
        FakeClock clock(dt("2026-01-01 00:30:00"));
        session().dbFolder = db.folder() + QLatin1Char('/');
        const QString target = db.folder() + QStringLiteral("/data2026110.bak");
        const QString part = target + QStringLiteral(".part");
        auto addRow = [&](int js) {
            db.exec("INSERT INTO srmx (rc, czyname, je, js, xm, khao) VALUES ('2026-01-01', 'x', "
                    "1, ?, 'x', 'x')",
                    {js});
        };
        auto whole = [&](const QString& file) {
            return isVelkDatabase(file) &&
                   valueIn(file, "PRAGMA integrity_check").toString() == QStringLiteral("ok");
        };
        auto rowsOf = [&](const QString& file) {
            return rowsIn(file, "SELECT count(*) FROM srmx WHERE xm='x'");
        };
        addRow(1);
        QVERIFY(backupShown());
        QCOMPARE(rowsOf(target), 1);

        // Each round adds one row with js 2 and stops the backup at the given step. The old backup
        // must then stay whole with its single row, with the side file left behind.
        for (const BackupStep step :
             {BackupStep::Rename, BackupStep::Sync, BackupStep::Rename, BackupStep::Sync}) {
            addRow(2);
            // The hook is asked at each step and stops the backup where it returns true.
            setBackupStopHook([step](BackupStep at) { return at == step; });
            QString error;
            QVERIFY(!backupDatabaseTo(target, &error));
            setBackupStopHook(nullptr);
            QVERIFY2(whole(target), qPrintable(QString::number(int(step))));
            QCOMPARE(rowsOf(target), 1);
            QVERIFY(QFileInfo::exists(part)); // as the killed program left it
        }
        QVERIFY(backupShown());
        QVERIFY(whole(target));
        // One row from the start and four from the rounds make 5 once a backup completes.
        QCOMPARE(rowsOf(target), 5);
        QCOMPARE(QDir(db.folder()).entryList({"*.bak", "*.part"}, QDir::Files),
                 QStringList{"data2026110.bak"});

        // Only the side file is whole: it is kept as the backup while the new copy is made.
        QVERIFY(QFile::rename(target, part));
        const QString other = db.folder() + QStringLiteral("/data2025111.bak.part");
        QVERIFY(QFile::copy(part, other));
        setBackupStopHook([](BackupStep at) { return at == BackupStep::Sync; });
        // Stopped at Sync, this backup still turns the whole side file into the backup before
        // making its own copy, and the other hour's side file likewise becomes data2025111.bak.
        QVERIFY(!backupDatabaseTo(target, nullptr));
        setBackupStopHook(nullptr);
        QVERIFY(whole(target));
        QCOMPARE(rowsOf(target), 5);
        const QString otherBackup = db.folder() + QStringLiteral("/data2025111.bak");
        QVERIFY(whole(otherBackup));
        QVERIFY(!QFileInfo::exists(other));
        // The backup made from a side file gets no group or other read bit either.
        QCOMPARE(QFile::permissions(otherBackup) &
                     (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());
    }

    void failedBackupIsReported()
    {
        TestDb db;
        MessageRecorder msgs;
        FakeClock clock(dt("2026-01-01 00:30:00"));
        // The folder does not exist, so the backup fails with a critical message naming the full
        // target path.
        session().dbFolder = db.folder() + QStringLiteral("/missing/");
        QVERIFY(!backupShown());
        QCOMPARE(msgs.messages.size(), 1);
        QCOMPARE(msgs.messages[0].icon, MsgIcon::Critical);
        QVERIFY(msgs.lastText().contains(db.folder() + QStringLiteral("/missing/data2026110.bak")));
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void purgeKeepsGoodsAndOpenBills()
    {
        TestDb db;
        MessageRecorder msgs;
        // The purge form opens with the business date as its default date.
        session().yyDate = QDate(2026, 3, 10);
        // Bills bound in order: start time, end time and rc.
        const char* bill = "INSERT INTO waimxd (zhao, ksrc, jsrc, je, rc, czyname) VALUES (1, ?, "
                           "?, 10, ?, 'system')";
        db.exec(bill, {"2026-03-01 10:00:00", "2026-03-01 11:00:00", "2026-03-01"});
        db.exec(bill, {"2026-03-09 22:00:00", "2026-03-10 01:00:00", "2026-03-09"});
        db.exec(bill, {"2026-03-10 10:00:00", "2026-03-10 11:00:00", "2026-03-10"}); // that day
        // Typed null strings store NULL in jsrc and rc, which makes an unfinished bill.
        db.exec(bill, {"2026-03-01 10:00:00", QVariant(QMetaType(QMetaType::QString)),
                       QVariant(QMetaType(QMetaType::QString))}); // still open
        db.exec("INSERT INTO ckv_zc (rc, wlcode, amount, zhao, jzbj) VALUES ('2026-01-01', '可乐', "
                "5, '1', 1)");
        db.exec("INSERT INTO ckv_zc (rc, wlcode, amount, zhao, jzbj) VALUES ('2026-01-01', '雪碧', "
                "5, '1', 0)");
        db.exec("INSERT INTO ckv_sr (rc, wlcode, amount) VALUES ('2026-01-01', '可乐', 50)");

        FrmClearData w;
        auto* date = w.findChild<QDateEdit*>("dJzrc");
        QCOMPARE(date->date(), QDate(2026, 3, 10));
        auto* ok = w.findChild<QPushButton*>("Cmddate_0");

        // Declining the confirmation deletes nothing.
        msgs.answerNext(false);
        ok->click();
        QCOMPARE(msgs.texts(), QStringList{"确认删除数据吗?"});
        QCOMPARE(count("waimxd"), 4);

        // A failure part-way leaves every row in place.
        db.exec("CREATE TRIGGER keep_one BEFORE DELETE ON waimxd WHEN old.rc = '2026-03-09' "
                "BEGIN SELECT RAISE(ABORT, 'locked'); END");
        msgs.clear();
        ok->click();
        // The confirmation comes first, then the critical error.
        QCOMPARE(msgs.messages.size(), 2);
        QCOMPARE(msgs.messages[1].icon, MsgIcon::Critical);
        QVERIFY(!msgs.contains("数据清除完成"));
        QCOMPARE(count("waimxd"), 4);

        db.exec("DROP TRIGGER keep_one");
        msgs.clear();
        ok->click();
        QCOMPARE(msgs.texts(), (QStringList{"确认删除数据吗?", "数据清除完成"}));
        QCOMPARE(msgs.messages[1].icon, MsgIcon::Exclamation);
        // Only the bill of the chosen day and the open one remain; the bills before that day are
        // gone.
        QCOMPARE(scalar("SELECT group_concat(coalesce(rc, 'open'), ',') FROM "
                        "(SELECT rc FROM waimxd ORDER BY id)")
                     .toString(),
                 QStringLiteral("2026-03-10,open"));
        // The ckv_zc and ckv_sr rows are not touched by the purge.
        QCOMPARE(count("ckv_zc"), 2);
        QCOMPARE(count("ckv_sr"), 1);
    }

    void locationRefusesAFileThatIsNoDatabase_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("exists");
        QTest::newRow("text file") << QByteArray("not a database\n") << true;
        QTest::newRow("empty file") << QByteArray() << true;
        QTest::newRow("missing") << QByteArray() << false;
        // The value sqlite marks the row where the test builds a real SQLite file holding an
        // unrelated table.
        QTest::newRow("other sqlite file") << QByteArray("sqlite") << true;
    }
    void locationRefusesAFileThatIsNoDatabase()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, exists);
        QTemporaryDir dir;
        const QString file = dir.filePath("hall.db");
        if (content == "sqlite") {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "other");
            db.setDatabaseName(file);
            QVERIFY(db.open());
            QSqlQuery(db).exec("CREATE TABLE t (x)");
            db.close();
        } else if (exists) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        // Runs outside the branch, after db has gone out of scope, and also for rows that never
        // added the connection.
        QSqlDatabase::removeDatabase("other");
        // Old settings that a refused file must leave as they are.
        setSetting("path", "/old/");
        setSetting("data", "old.db");
        MessageRecorder msgs;
        EndRecorder ends;
        // fileChooser is a replaceable hook; it is restored right after the click, before any
        // check can fail, so later tests get the real one.
        const auto keep = Frm_pathset::fileChooser();
        Frm_pathset::fileChooser() = [&](QWidget*) { return file; };
        Frm_pathset w;
        w.findChild<QPushButton*>("CmdFlHelp")->click();
        Frm_pathset::fileChooser() = keep;

        QCOMPARE(msgs.messages.size(), 1);
        QCOMPARE(msgs.messages[0].icon, MsgIcon::Critical);
        QVERIFY(msgs.lastText().contains(file));
        QCOMPARE(setting("path"), QStringLiteral("/old/"));
        QCOMPARE(setting("data"), QStringLiteral("old.db"));
        QCOMPARE(EndRecorder::count(), 0);
        QVERIFY(w.findChild<QLineEdit*>("Text1")->text().isEmpty());
        // The refused file is neither created nor deleted.
        QCOMPARE(QFileInfo::exists(file), exists);
    }

    void locationAcceptsAnotherDatabaseAndEnds()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("hall.db");
        QString error;
        // createDatabase builds a full database, unlike the refused files.
        QVERIFY2(createDatabase(file, &error), qPrintable(error));
        setSetting("path", "/old/");
        setSetting("data", "old.db");
        MessageRecorder msgs;
        EndRecorder ends;
        const auto keep = Frm_pathset::fileChooser();
        // takeFirst hands out an empty name first, which counts as cancelling, and then the real
        // file.
        QStringList chosen{"", file};
        Frm_pathset::fileChooser() = [&](QWidget*) { return chosen.takeFirst(); };
        Frm_pathset w;
        auto* browse = w.findChild<QPushButton*>("CmdFlHelp");
        browse->click(); // cancelled: nothing changes
        QCOMPARE(setting("data"), QStringLiteral("old.db"));
        QCOMPARE(EndRecorder::count(), 0);
        browse->click();
        Frm_pathset::fileChooser() = keep;

        QVERIFY(msgs.messages.isEmpty());
        QCOMPARE(w.findChild<QLineEdit*>("Text1")->text(), file);
        // The path is stored with a final slash, and data holds only the file name.
        QCOMPARE(setting("path"), dir.path() + QLatin1Char('/'));
        QCOMPARE(setting("data"), QStringLiteral("hall.db"));
        // Accepting a new database ends the program once, so the next start opens it.
        QCOMPARE(EndRecorder::count(), 1);
        // The next start opens it.
        const DbLocation loc = resolveDbLocation(QStringLiteral("/nowhere"));
        QVERIFY(!loc.isDefault);
        // With the settings written, the start leaves the default location and opens the chosen
        // file.
        QVERIFY(startUp(QStringLiteral("/nowhere")));
        QCOMPARE(QFileInfo(session().dbPath).canonicalFilePath(),
                 QFileInfo(file).canonicalFilePath());
        // The connection's name is in URI form: the part before '?', minus its first five
        // characters, is the file path.
        QCOMPARE(QFileInfo(dbConn().databaseName().section('?', 0, 0).mid(5)).canonicalFilePath(),
                 QFileInfo(file).canonicalFilePath());
        // The 8 rows of zhdy come from createDatabase.
        QCOMPARE(scalar("SELECT count(*) FROM zhdy").toInt(), 8);
        // Closed so that later tests do not use this database.
        closeDatabase();
    }

    void locationButtons()
    {
        EndRecorder ends;
        Frm_pathset w;
        w.findChild<QPushButton*>("cmdOK")->click();
        // OK accepts the dialog without ending the program, while Cancel ends it once.
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(EndRecorder::count(), 0);
        w.findChild<QPushButton*>("cmdCancel")->click();
        QCOMPARE(EndRecorder::count(), 1);
    }
};

QTEST_MAIN(TestMaintenance)
#include "tst_maintenance.moc"
