/*
 * Tests the program's start. It covers where the database location is read from settings, how the
 * default file is made when absent, and how a missing or foreign configured file is refused. It
 * also covers how damage is found at the open or by a background check, the one-time upgrade, the
 * short-date check that runs before any database work, and the texts of database errors.
 * initTestCase redirects settings into a temporary folder. cleanup closes the database, restores
 * the yyyy-MM-dd pattern and clears the stored location, so each test starts from nothing.
 * MessageRecorder captures what the start shows, and FakeClock supplies the current time.
 */
#include "foundation/Database.h"
#include "foundation/DbError.h"
#include "foundation/Maintenance.h"
#include "foundation/Parameters.h"
#include "foundation/Session.h"
#include "foundation/Startup.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <memory>

using namespace velk;
using namespace velk::test;

namespace {
// The exact text shown when the short date pattern is refused.
const QString kDateMessage =
    QStringLiteral("请在“控制面板”中的“区域设置” 中“日期”中设置“短日期样式”为：yyyy-mm-dd");
}

class TestStartup : public QObject {
    Q_OBJECT

    // The per-user settings of these tests live here, never in the user's own store.
    QTemporaryDir m_settingsDir;

    // Rewrites the program's settings group. Everything in the group is removed first, then path
    // and data are stored only when given, so an invalid QVariant leaves that key absent rather
    // than empty. sync writes the store before the start reads it.
    void setLocation(const QVariant& path, const QVariant& data)
    {
        std::unique_ptr<QSettings> s(openSettings());
        s->beginGroup(settingsGroup());
        s->remove(QString());
        if (path.isValid())
            s->setValue(QStringLiteral("path"), path);
        if (data.isValid())
            s->setValue(QStringLiteral("data"), data);
        s->endGroup();
        s->sync();
    }

private slots:
    // Both formats point at the temporary folder, and the file-name check proves that openSettings
    // really uses it.
    void initTestCase()
    {
        QVERIFY(m_settingsDir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
        std::unique_ptr<QSettings> s(openSettings());
        QVERIFY2(s->fileName().startsWith(m_settingsDir.path()), qPrintable(s->fileName()));
    }

    void cleanup()
    {
        closeDatabase();
        setShortDatePattern(QStringLiteral("yyyy-MM-dd"));
        setLocation({}, {});
    }

    void locationFromSettings_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("full");
        QTest::addColumn<bool>("isDefault");
        QTest::newRow("folder and file") << "/srv/hall"
                                         << "velk.db"
                                         << "/srv/hall"
                                         << "velk.db"
                                         << "/srv/hall/velk.db" << false;
        // With no stored path, the program folder with a slash appended and dorvserver.db are
        // used, and the location counts as default.
        QTest::newRow("nothing stored") << ""
                                        << ""
                                        << "/opt/velk/"
                                        << "dorvserver.db"
                                        << "/opt/velk/dorvserver.db" << true;
        // A stored file name without a folder is not used: the default takes its place.
        QTest::newRow("file name without folder is ignored") << ""
                                                             << "other.db"
                                                             << "/opt/velk/"
                                                             << "dorvserver.db"
                                                             << "/opt/velk/dorvserver.db" << true;
        // A folder without a file name is taken as is, leaving a path that ends in a slash and is
        // not the default.
        QTest::newRow("folder without file name") << "/srv/hall"
                                                  << ""
                                                  << "/srv/hall"
                                                  << ""
                                                  << "/srv/hall/" << false;
    }
    void locationFromSettings()
    {
        QFETCH(QString, path);
        QFETCH(QString, data);
        QFETCH(QString, folder);
        QFETCH(QString, file);
        QFETCH(QString, full);
        QFETCH(bool, isDefault);
        // Through the settings store, as the start reads it.
        setLocation(path.isEmpty() ? QVariant() : QVariant(path),
                    data.isEmpty() ? QVariant() : QVariant(data));
        const DbLocation loc = resolveDbLocation(QStringLiteral("/opt/velk"));
        QCOMPARE(loc.folder, folder);
        QCOMPARE(loc.file, file);
        QCOMPARE(loc.path, full);
        QCOMPARE(loc.isDefault, isDefault);
    }

    void defaultDatabaseIsMadeWhenMissing()
    {
        QTemporaryDir program;
        // The stray file name has no folder, so the start must ignore it and use the default name.
        setLocation({}, QStringLiteral("elsewhere.db"));
        MessageRecorder messages;
        // A missing default file is created without any message.
        QVERIFY(startUp(program.path()));
        QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.texts().join('|')));

        const QString path = program.filePath(QStringLiteral("dorvserver.db"));
        QVERIFY(QFileInfo(path).isFile());
        QVERIFY(!QFileInfo::exists(program.filePath(QStringLiteral("elsewhere.db"))));
        // The new file is readable and writable by its owner, and every group and other bit is
        // clear.
        const QFileDevice::Permissions perms = QFile::permissions(path);
        QVERIFY(perms.testFlag(QFileDevice::ReadOwner) && perms.testFlag(QFileDevice::WriteOwner));
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::WriteOther | QFileDevice::ExeOther;
        QCOMPARE(perms & others, QFileDevice::Permissions());

        // session keeps the folder with its trailing slash, the file name, and the joined path.
        QCOMPARE(session().dbFolder, program.path() + QLatin1Char('/'));
        QCOMPARE(session().dbFile, QStringLiteral("dorvserver.db"));
        QCOMPARE(session().dbPath, path);
        QVERIFY(dbConn().isOpen());
        QCOMPARE(scalar("SELECT count(*) FROM czyzd WHERE czy_name='system'").toInt(), 1);
        QCOMPARE(params().cardNoLen, qint16(10)); // parameters loaded from the new file

        // The next start opens the same file and keeps its rows.
        execSql("UPDATE stcs SET valuenr='8' WHERE sm='会员卡号长度'");
        closeDatabase();
        QVERIFY(startUp(program.path()));
        QCOMPARE(params().cardNoLen, qint16(8));
    }

    // A program folder whose name holds what an SQLite address gives a meaning to: the program
    // starts on its default database, makes no stray file beside the folder, and the backup
    // lands inside the folder, beside the database.
    void programFolderWithAddressCharacters_data()
    {
        QTest::addColumn<QString>("name");
        // Each name holds a character that SQLite's file addresses treat specially.
        QTest::newRow("hash") << "台球#1";
        QTest::newRow("percent") << "velk%41 100%";
        QTest::newRow("question mark") << "hall?mode=ro";
    }
    void programFolderWithAddressCharacters()
    {
        QFETCH(QString, name);
        QTemporaryDir parent;
        QVERIFY(QDir(parent.path()).mkdir(name));
        const QString program = parent.filePath(name);
        setLocation({}, {});
        MessageRecorder messages;
        // The fixed time determines the backup name data20263221.bak checked below.
        FakeClock clock(dt("2026-03-02 21:30:00"));
        QVERIFY2(startUp(program), qPrintable(messages.texts().join('|')));
        QVERIFY(messages.messages.isEmpty());
        QVERIFY(dbConn().isOpen());
        QVERIFY(execSql("UPDATE stcs SET valuenr='9' WHERE sm='会员卡号长度'").lastError().type() ==
                QSqlError::NoError); // opened for writing
        // The parent still holds only the program folder: nothing was made beside it.
        QCOMPARE(QDir(parent.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList{name});

        QVERIFY(BackupDatabase().succeeded());
        QVERIFY(QFileInfo(program + QStringLiteral("/data20263221.bak")).isFile());
        QCOMPARE(QDir(parent.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList{name});
        // The backup is itself recognised as a program database.
        QVERIFY(isVelkDatabase(program + QStringLiteral("/data20263221.bak")));

        // A missing file in such a folder is refused and nothing is made.
        closeDatabase();
        QString error;
        QVERIFY(!openDatabase(program + QStringLiteral("/none.db"), &error));
        QVERIFY(!QFileInfo::exists(program + QStringLiteral("/none.db")));
        QCOMPARE(QDir(parent.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList{name});
    }

    void configuredFileMustExist_data()
    {
        QTest::addColumn<QString>("data");
        QTest::newRow("missing file") << "missing.db";
        QTest::newRow("empty file name") << "";
    }
    void configuredFileMustExist()
    {
        QFETCH(QString, data);
        QTemporaryDir program;
        QTemporaryDir folder;
        setLocation(folder.path(), data);
        // The path the message must name; with an empty file name it is the folder with a trailing
        // slash.
        const QString path = folder.path() + QLatin1Char('/') + data;
        MessageRecorder messages;
        // A missing configured file stops the start with one critical message.
        QVERIFY(!startUp(program.path()));
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages[0].icon, MsgIcon::Critical);
        QCOMPARE(messages.messages[0].title, appTitle());
        QVERIFY2(messages.lastText().contains(path), qPrintable(messages.lastText()));
        QVERIFY(!dbConn().isOpen());
        // session still records the path that was looked for.
        QCOMPARE(session().dbPath, path);
        // Nothing made, neither where it was looked for nor as the default.
        QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList());
        QCOMPARE(QDir(program.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList());
    }

    void foreignFileIsRefused_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("asDefault");
        QTest::newRow("text file") << QByteArray("not a database\n") << false;
        QTest::newRow("empty file") << QByteArray() << false;
        // "sqlite" is a marker. That row writes a real SQLite database with an unrelated table
        // instead of these bytes.
        QTest::newRow("other sqlite database") << QByteArray("sqlite") << false;
        // The default name gives no exemption: an existing dorvserver.db that is not a program
        // database is refused as well.
        QTest::newRow("default name, not velk") << QByteArray("not a database\n") << true;
    }
    void foreignFileIsRefused()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, asDefault);
        QTemporaryDir program;
        const QString path = program.filePath(asDefault ? "dorvserver.db" : "foreign.db");
        if (content == "sqlite") {
            {
                QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "foreign");
                db.setDatabaseName(path);
                QVERIFY(db.open());
                QSqlQuery(db).exec("CREATE TABLE t(a)");
                db.close();
            }
            QSqlDatabase::removeDatabase("foreign");
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        // The bytes are kept to prove that the refused file is left exactly as it was.
        QFile before(path);
        QVERIFY(before.open(QIODevice::ReadOnly));
        const QByteArray bytes = before.readAll();
        before.close();

        // Only the non-default file needs a stored location; the default row relies on the empty
        // settings.
        if (!asDefault)
            setLocation(program.path(), QStringLiteral("foreign.db"));
        MessageRecorder messages;
        QVERIFY(!startUp(program.path()));
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages[0].icon, MsgIcon::Critical);
        QVERIFY2(messages.lastText().contains(path), qPrintable(messages.lastText()));
        QVERIFY(!dbConn().isOpen());
        QFile after(path);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), bytes);
    }

    // Damage is found with its cause: what the desk reads first at the open, the rest of the
    // file by the check in the background, which the open does not wait for.
    void damageIsFoundWithoutDelayingTheLogin_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("starts");
        QTest::addColumn<bool>("reported");
        QTest::newRow("whole") << "none" << true << false;
        QTest::newRow("pages in the middle") << "middle" << true << true;
        QTest::newRow("a table the desk reads first") << "zhdy" << false << false;
        QTest::newRow("cut short") << "truncated" << false << false;
    }
    void damageIsFoundWithoutDelayingTheLogin()
    {
        QFETCH(QString, fault);
        QFETCH(bool, starts);
        QFETCH(bool, reported);
        QTemporaryDir program;
        const QString path = program.filePath("hall.db");
        QString error;
        QVERIFY2(createDatabase(path, &error), qPrintable(error));
        QVERIFY(openDatabase(path, &error));
        // Three hundred thousand rows make a file of thousands of 4096-byte pages, so a damaged
        // page in the middle lies far from what the open reads.
        QVERIFY(runSql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                       "300000) INSERT INTO srmx (rc, czyname, je, js, xm, khao) SELECT "
                       "'2025-01-01', 'old', 1, i, 'x', printf('%010d', i) FROM n"));
        // The root page of table zhdy is the page overwritten for the zhdy row.
        const qint64 zhdyPage =
            scalar("SELECT rootpage FROM sqlite_master WHERE name='zhdy'").toLongLong();
        closeDatabase();
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        const qint64 pages = f.size() / 4096;
        QVERIFY(pages > 2000);
        // Fills one page with random bytes from a fixed seed, so every run damages it the same
        // way. Pages count from 1, hence the page - 1 offset.
        auto overwrite = [&](qint64 page) {
            QByteArray noise(4096, Qt::Uninitialized);
            QRandomGenerator rnd(12);
            rnd.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
            f.seek((page - 1) * 4096);
            f.write(noise);
        };
        if (fault == "middle")
            overwrite(pages / 2);
        else if (fault == "zhdy")
            overwrite(zhdyPage);
        else if (fault == "truncated")
            f.resize(f.size() / 2);
        f.close();

        setLocation(program.path(), QStringLiteral("hall.db"));
        MessageRecorder messages;
        QCOMPARE(startUp(program.path()), starts);
        const QString damaged = QStringLiteral("数据库文件已损坏：%1\n").arg(path);
        // A start that fails shows one critical message beginning with the damage text and the
        // path.
        if (!starts) {
            QCOMPARE(messages.messages.size(), 1);
            QCOMPARE(messages.messages[0].icon, MsgIcon::Critical);
            QVERIFY2(messages.lastText().startsWith(damaged), qPrintable(messages.lastText()));
            return;
        }
        QVERIFY(messages.messages.isEmpty());
        // Counted in pages, not time: the open reads a few, whatever the file's age.
        const qint64 opened = pagesRead(dbConn());
        // The open may read at most a tenth of the file's pages.
        QVERIFY2(opened > 0 && opened * 10 <= pages,
                 qPrintable(QStringLiteral("%1 of %2 pages").arg(opened).arg(pages)));
        // The check runs on its own thread; wait gives it up to a minute to finish.
        QThread* check = checkFileInBackground(path);
        QVERIFY(check->wait(60000));
        // The check read on a connection of its own, and what it found waits for this thread.
        QCOMPARE(pagesRead(dbConn()), opened);
        QVERIFY(messages.messages.isEmpty());
        QCoreApplication::sendPostedEvents(); // what the check found, shown on this thread
        if (!reported) {
            QVERIFY(messages.messages.isEmpty());
            return;
        }
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages[0].icon, MsgIcon::Critical);
        QVERIFY2(messages.lastText().startsWith(damaged), qPrintable(messages.lastText()));
        QVERIFY(dbConn().isOpen()); // the desk works on; the cashier knows
    }

    // An upgrade that reads whole tables runs at the first start of an older file only.
    void oneTimeUpgradeRunsOnce()
    {
        QTemporaryDir program;
        const QString path = program.filePath(defaultDbFileName());
        QString error;
        QVERIFY2(createDatabase(path, &error), qPrintable(error));
        QVERIFY(openDatabase(path, &error));
        // A card password stored as typed gives the first start something to upgrade, which the mm
        // check below confirms.
        QVERIFY(
            runSql("INSERT INTO user_lb(khao, mm, klx, zk) VALUES('C1', 'plain', '优惠卡', 0)"));
        closeDatabase();
        QStringList seen;
        // The observer keeps every statement that names user_lb, in any case.
        setStatementObserver([&seen](const QString& sql) {
            if (sql.contains("user_lb", Qt::CaseInsensitive))
                seen << sql;
        });
        QVERIFY(startUp(program.path()));
        QVERIFY(!seen.isEmpty());
        QVERIFY(scalar("SELECT mm <> 'plain' FROM user_lb").toBool());
        closeDatabase();
        seen.clear();
        // On the second start, the observer must see no statement on user_lb at all.
        QVERIFY(startUp(program.path()));
        setStatementObserver({});
        QCOMPARE(seen, QStringList());
    }

    void dateFormatCheck_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("today");
        QTest::addColumn<bool>("passes");
        QTest::newRow("program style") << "yyyy-MM-dd"
                                       << "2025-01-05" << true;
        // With yyyy-M-d, 2025-1-5 has 8 characters and fails, while 2025-10-5 has 9 and passes.
        QTest::newRow("short month and day, 8 characters") << "yyyy-M-d"
                                                           << "2025-01-05" << false;
        QTest::newRow("short month and day, 9 characters") << "yyyy-M-d"
                                                           << "2025-10-05" << true;
        // M/d/yy gives 12/12/26, which fails.
        QTest::newRow("two-digit year") << "M/d/yy"
                                        << "2026-12-12" << false;
    }
    void dateFormatCheck()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, today);
        QFETCH(bool, passes);
        // The clock sets today to 10:00 on the row's date, so the check formats that date.
        FakeClock clock(QDateTime(QDate::fromString(today, Qt::ISODate), QTime(10, 0)));
        setShortDatePattern(pattern);
        MessageRecorder messages;
        QCOMPARE(CheckDateFormat(), passes);
        if (passes) {
            QVERIFY(messages.messages.isEmpty());
        } else {
            QCOMPARE(messages.messages.size(), 1);
            QCOMPARE(messages.messages[0].icon, MsgIcon::Exclamation);
            QCOMPARE(messages.messages[0].title, appTitle());
            QCOMPARE(messages.lastText(), kDateMessage);
        }
    }

    void refusedDateFormatStopsBeforeTheDatabase()
    {
        QTemporaryDir program;
        setShortDatePattern(QStringLiteral("M/d/yy"));
        MessageRecorder messages;
        // The date check comes first: the start stops with only its message, and no database is
        // made or opened.
        QVERIFY(!startUp(program.path()));
        QCOMPARE(messages.texts(), QStringList{kDateMessage});
        QVERIFY(!QFileInfo::exists(program.filePath(QStringLiteral("dorvserver.db"))));
        QVERIFY(!dbConn().isOpen());
    }

    void dbErrorTexts_data()
    {
        QTest::addColumn<qlonglong>("number");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("text");
        // The general number gives 数据有误，请重新输入! followed by the number and the description; any
        // other number gives 错误号, the number, the description and ，退出.
        QTest::newRow("general error") << qlonglong(-2147467259) << "no such table: x"
                                       << "数据有误，请重新输入!-2147467259no such table: x";
        QTest::newRow("other error") << qlonglong(3021) << "无当前记录"
                                     << "错误号 3021无当前记录，退出";
    }
    void dbErrorTexts()
    {
        QFETCH(qlonglong, number);
        QFETCH(QString, description);
        QFETCH(QString, text);
        MessageRecorder messages;
        EndRecorder ends;
        ShowDbError(number, description);
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages[0].icon, MsgIcon::Critical);
        QCOMPARE(messages.messages[0].title, appTitle());
        QCOMPARE(messages.lastText(), text);
        QCOMPARE(EndRecorder::count(), 0);
    }

    void dbErrorOfAStatementIsTheGeneralError()
    {
        TestDb db;
        QSqlError error;
        // runSql reports the failure through the QSqlError it fills in.
        QVERIFY(!runSql("SELECT a FROM no_such_table", {}, &error));
        MessageRecorder messages;
        // A statement's QSqlError is shown in the general form, and the driver's text keeps the
        // table name.
        ShowDbError(error);
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY(messages.lastText().startsWith(QStringLiteral("数据有误，请重新输入!-2147467259")));
        QVERIFY2(messages.lastText().contains(QStringLiteral("no_such_table")),
                 qPrintable(messages.lastText()));
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
