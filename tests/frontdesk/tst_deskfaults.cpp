// Desks under faults: a settling desk killed at random moments, and two desks on one file.
// The test runs itself again as the desk: "tst_deskfaults --desk <db> <seed> <rounds>" and
// "tst_deskfaults --crash <db> <seed>" (which works until it is killed).

#include "support/TestSupport.h"

#include "charging/Settlement.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/IncomeLedger.h"
#include "foundation/Parameters.h"
#include "foundation/Session.h"
#include "frontdesk/TableCommands.h"

#include "foundation/DbError.h"
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QThread>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <sys/types.h>
#include <thread>

using namespace velk;
using namespace velk::test;

namespace {

// Each step picks a table from 1 to kTables.
const int kTables = 6;
// Opens draw any of the three entries. Top-ups draw only C001 or C002, the two cards makeHall
// inserts.
const char* const kCards[] = {"", "C001", "C002"};
// The balance invariant hard-codes 100000 as each card's start, so this value must stay equal to
// it.
const double kStartBalance = 100000;

// Exits with code 3 if the file cannot be opened, so the parent sees the failure. Parameters are
// loaded only after the database is open and the session is set.
void startDesk(const QString& path)
{
    QString error;
    if (!openDatabase(path, &error)) {
        std::fprintf(stderr, "desk: %s\n", qPrintable(error));
        std::exit(3);
    }
    session().czyName = QStringLiteral("system");
    session().yyDate = QDate::currentDate();
    LoadSystemParameters();
}

// Gives the card of the table's oldest open bill, so the settle step uses the card the bill was
// opened with.
QString openCard(int table)
{
    return scalar(QStringLiteral(
                      "SELECT khao FROM waimxd WHERE jsrc IS NULL AND zhao=? ORDER BY id LIMIT 1"),
                  {table})
        .toString();
}

// One random step of a desk; prints what it did, one line each.
void deskStep(QRandomGenerator& rnd)
{
    const int table = 1 + static_cast<int>(rnd.bounded(kTables));
    const QString t = QString::number(table);
    // Values 0-2 open a table and 3-5 settle one, each three chances in eight. Value 6 adds goods
    // and value 7 makes a top-up, each one chance in eight.
    switch (rnd.bounded(8)) {
    case 0:
    case 1:
    case 2: {
        const QString card = QString::fromLatin1(kCards[rnd.bounded(3)]);
        const OpenTableResult r = TableCommands::openTable(
            OpenTableRequest::current(t, card, QString(), QString(), QString()));
        // Only successes and database errors are printed. Other refusals, such as opening a table
        // already in use, leave no line.
        if (r.ok())
            std::printf("open %lld %d\n", r.billId, table);
        else if (r.status == TableCommandResult::Status::DbError)
            std::printf("error %s\n", qPrintable(r.error.text()));
        break;
    }
    case 3:
    case 4:
    case 5: {
        const TableCommands::SettleCommand c = TableCommands::settle(
            SettleRequest::current(t, openCard(table), QString(), QString(), QString()));
        // ran false means no settle was attempted, so nothing is printed.
        if (c.ran && c.settle.ok())
            std::printf("settle %lld %d\n", c.settle.billId, table);
        else if (c.ran && c.settle.status == SettleResult::Status::DbError)
            std::printf("error %s\n", qPrintable(c.settle.error.text()));
        break;
    }
    case 6: {
        // A goods line on a table in use.
        Transaction tx;
        // The goods row is inserted and committed only when the table has an open bill. This keeps
        // "unsettled goods without bill" from firing.
        if (tx.ok() &&
            scalar(QStringLiteral("SELECT count(*) FROM waimxd WHERE jsrc IS NULL AND zhao=?"),
                   {table})
                    .toInt() > 0) {
            // zhao is written as text, which is why the invariant casts ckv_zc.zhao to an integer
            // before comparing.
            runSql(
                QStringLiteral(
                    "INSERT INTO ckv_zc(rc, wlcode, \"count\", price, amount, czyname, zhao, jzbj) "
                    "VALUES(?, '可乐', 1, 5, 5, 'system', ?, 0)"),
                {toDbDate(session().yyDate), t});
            tx.commit();
        }
        break;
    }
    default: {
        // A top-up of a stored-value card with its income row.
        const QString card = QString::fromLatin1(kCards[1 + rnd.bounded(2)]);
        const double amount = 10 + static_cast<double>(rnd.bounded(90));
        Transaction tx;
        // The balance update and its income row are committed only when both succeed. The card's
        // yk then always matches start plus top-ups minus charges.
        if (tx.ok() &&
            runSql(QStringLiteral("UPDATE user_lb SET yk=yk+? WHERE khao=?"), {amount, card}) &&
            AddIncomeRowWithBalance(session().yyDate, QStringLiteral("system"),
                                    Money::fromDouble(amount), 0, QStringLiteral("加款"), card,
                                    Money::fromDouble(amount)))
            tx.commit();
        break;
    }
    }
    // Flushes after every step, so each printed line reaches the parent even when SIGKILL ends the
    // process.
    std::fflush(stdout);
}

// args holds the program, the mode, the file, the seed and the rounds. rounds of zero or less
// loops forever, which the crash mode relies on.
int deskMain(const QStringList& args)
{
    startDesk(args.value(2));
    QRandomGenerator rnd(args.value(3).toUInt());
    const int rounds = args.value(4).toInt();
    // "ready" is printed only after the database is open. The parent waits for it before timing a
    // kill.
    std::printf("ready\n");
    std::fflush(stdout);
    for (int i = 0; rounds <= 0 || i < rounds; ++i)
        deskStep(rnd);
    closeDatabase();
    return 0;
}

// The invariants of a hall file after anything happened to its desks. Empty when all hold.
QStringList hallInvariants(const QString& path)
{
    // Uses its own named connection, which does not touch the default connection that the test's
    // commands use.
    QStringList broken;
    const QString name = QStringLiteral("invariants");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            return {QStringLiteral("cannot open: ") + db.lastError().text()};
        QSqlQuery q(db);
        // Returns each row as its columns joined by spaces. A query that fails returns its error
        // as one row, so the failure is reported as broken.
        auto rows = [&](const QString& sql) {
            QStringList out;
            if (!q.exec(sql)) {
                out << sql + QStringLiteral(": ") + q.lastError().text();
                return out;
            }
            while (q.next()) {
                QStringList cols;
                for (int i = 0; i < q.record().count(); ++i)
                    cols << q.value(i).toString();
                out << cols.join(QLatin1Char(' '));
            }
            return out;
        };
        const QStringList integrity = rows(QStringLiteral("PRAGMA integrity_check"));
        // integrity_check returns the single row "ok" when the file is sound. Anything else is
        // reported in full.
        if (integrity != QStringList{QStringLiteral("ok")})
            broken << QStringLiteral("integrity: ") + integrity.join(QLatin1Char(';'));
        // Each query lists offending rows; an empty result means the rule holds. For example, an
        // open bill must have no je or rc, and a settled bill must have je, rc, sc and dzbj. The
        // balance check allows a difference of 0.005.
        const struct {
            const char* what;
            const char* sql;
        } checks[] = {
            {"half bill",
             "SELECT id FROM waimxd WHERE jsrc IS NULL AND (je IS NOT NULL OR rc IS NOT NULL) "
             "OR jsrc IS NOT NULL AND (je IS NULL OR rc IS NULL OR sc IS NULL OR dzbj IS NULL)"},
            {"two open bills",
             "SELECT zhao FROM waimxd WHERE jsrc IS NULL GROUP BY zhao HAVING count(*) > 1"},
            {"in-use mark without bill",
             "SELECT zhao FROM zhdy z WHERE sybj<>0 AND NOT EXISTS "
             "(SELECT 1 FROM waimxd w WHERE w.jsrc IS NULL AND w.zhao=z.zhao)"},
            {"open bill on a free table",
             "SELECT zhao FROM zhdy z WHERE sybj=0 AND EXISTS "
             "(SELECT 1 FROM waimxd w WHERE w.jsrc IS NULL AND w.zhao=z.zhao)"},
            {"unsettled goods without bill",
             "SELECT id FROM ckv_zc c WHERE jzbj=0 AND NOT EXISTS "
             "(SELECT 1 FROM waimxd w WHERE w.jsrc IS NULL AND w.zhao=CAST(c.zhao AS INTEGER))"},
            {"balance",
             "SELECT khao, yk, start + topups - charges FROM "
             "(SELECT u.khao, u.yk, 100000 AS start, "
             " (SELECT coalesce(sum(kzje),0) FROM srmx s WHERE s.khao=u.khao AND s.xm='加款') AS "
             "topups, "
             " (SELECT coalesce(sum(je),0) FROM waimxd w WHERE w.khao=u.khao AND w.jsrc IS NOT "
             "NULL) "
             " AS charges FROM user_lb u) WHERE abs(yk - (start + topups - charges)) > 0.005"},
            {"table opened twice", "SELECT bill FROM twice"},
        };
        // Only the first five offending rows of a check are reported.
        for (const auto& c : checks) {
            const QStringList found = rows(QString::fromUtf8(c.sql));
            if (!found.isEmpty())
                broken << QString::fromUtf8(c.what) + QStringLiteral(": ") +
                              found.mid(0, 5).join(QLatin1Char(','));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return broken;
}

} // namespace

class tst_DeskFaults : public QObject {
    Q_OBJECT

private:
    // Owns the temporary hall file and is reset after every test.
    std::unique_ptr<TestDb> m_db;

    // A hall of a few tables with two stored-value cards, and a record of every moment a table
    // held two open bills.
    void makeHall()
    {
        m_db = std::make_unique<TestDb>();
        QVERIFY(m_db->ok());
        // Both cards start at kStartBalance, matching the 100000 in the balance invariant.
        m_db->exec(
            QStringLiteral(
                "INSERT INTO user_lb(khao, yhm, klx, yk, zk, jslj, jelj) VALUES "
                "('C001', 'a', '现金卡', ?, 0, 0, 0), ('C002', 'b', '现金优惠卡', ?, 0, 0, 0)"),
            {kStartBalance, kStartBalance});
        // twice is filled by the two triggers below. It exists only in halls made here, so "table
        // opened twice" fails with an error on any other file.
        m_db->exec(QStringLiteral("CREATE TABLE twice(bill INTEGER)"));
        // Fires when an insert or a move to another table leaves the table with more than one open
        // bill. The twice row is written in the same transaction, so only committed double bills
        // stay recorded.
        m_db->exec(QStringLiteral(
            "CREATE TRIGGER twice_open AFTER INSERT ON waimxd WHEN NEW.jsrc IS NULL AND "
            "(SELECT count(*) FROM waimxd WHERE jsrc IS NULL AND zhao=NEW.zhao) > 1 "
            "BEGIN INSERT INTO twice VALUES(NEW.id); END"));
        m_db->exec(QStringLiteral(
            "CREATE TRIGGER twice_moved AFTER UPDATE OF zhao ON waimxd WHEN NEW.jsrc IS NULL AND "
            "(SELECT count(*) FROM waimxd WHERE jsrc IS NULL AND zhao=NEW.zhao) > 1 "
            "BEGIN INSERT INTO twice VALUES(NEW.id); END"));
        closeDatabase(); // the desks have the file to themselves
    }

    // Runs this same executable again; main turns the --desk or --crash argument into a desk. The
    // channels stay separate, so warnings on stderr never mix with the step lines read from
    // stdout.
    QProcess* startDesk(const QStringList& args)
    {
        auto* p = new QProcess(this);
        p->setProgram(QCoreApplication::applicationFilePath());
        p->setArguments(args);
        p->setProcessChannelMode(QProcess::SeparateChannels);
        p->start();
        return p;
    }

private slots:
    void cleanup() { m_db.reset(); }

    void killedDeskLosesNothing()
    {
        makeHall();
        const QString path = m_db->path();
        // A fixed seed repeats the same sequence of desk seeds and kill delays each run.
        QRandomGenerator rnd(20261212);
        QElapsedTimer clock;
        clock.start();
        int kills = 0;
        // Stops at 300 kills or after 60 seconds, whichever comes first.
        while (kills < 300 && clock.elapsed() < 60000) {
            QProcess* desk =
                startDesk({QStringLiteral("--crash"), path, QString::number(rnd.generate())});
            QVERIFY(desk->waitForStarted(5000));
            QVERIFY(desk->waitForReadyRead(10000));
            // The kill lands at a random point up to 30 ms after "ready", somewhere inside the
            // desk's steps.
            QThread::usleep(rnd.bounded(30000u));
            ::kill(static_cast<pid_t>(desk->processId()), SIGKILL);
            QVERIFY(desk->waitForFinished(5000));
            QCOMPARE(desk->exitStatus(), QProcess::CrashExit);
            delete desk;
            ++kills;
            const QStringList broken = hallInvariants(path);
            QVERIFY2(broken.isEmpty(), qPrintable(QStringLiteral("after kill %1: ").arg(kills) +
                                                  broken.join(QStringLiteral("; "))));
        }
        // The time limit could end the loop early, so at least 100 kills are still required.
        QVERIFY(kills >= 100);
        // The desks got work done between the kills.
        QVERIFY(openDatabase(path, nullptr));
        QVERIFY(
            scalar(QStringLiteral("SELECT count(*) FROM waimxd WHERE jsrc IS NOT NULL")).toInt() >
            50);
        QVERIFY(scalar(QStringLiteral("SELECT count(*) FROM srmx")).toInt() > 10);
        qInfo("%d kills in %lld ms", kills, static_cast<long long>(clock.elapsed()));
    }

    // Another desk holds the write lock: the open waits for it, and past the busy timeout the
    // cashier reads that the database is busy, not that the input was wrong.
    void busyFileWaitsThenSaysBusy()
    {
        TestDb db;
        QVERIFY(db.ok());
        MessageRecorder messages;
        std::atomic<bool> locked{false}, release{false};
        std::thread other([&] {
            const QString name = QStringLiteral("other-desk");
            {
                QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                d.setDatabaseName(db.path());
                d.open();
                QSqlQuery q(d);
                // BEGIN IMMEDIATE plus an update matching no row holds the write lock without
                // changing data.
                q.exec(QStringLiteral("BEGIN IMMEDIATE"));
                q.exec(QStringLiteral("UPDATE stcs SET lx=lx WHERE 0"));
                locked = true;
                while (!release)
                    QThread::msleep(2);
                q.exec(QStringLiteral("COMMIT"));
                d.close();
            }
            QSqlDatabase::removeDatabase(name);
        });
        // The first open must run only once the other connection holds the lock.
        while (!locked)
            QThread::msleep(1);

        // With a 300 ms busy timeout, the first open waits that long and then fails with a busy
        // error.
        QVERIFY(runSql(QStringLiteral("PRAGMA busy_timeout=300")));
        const OpenTableResult refused = TableCommands::openTable(OpenTableRequest::current(
            QStringLiteral("1"), QString(), QString(), QString(), QString()));
        QCOMPARE(refused.status, TableCommandResult::Status::DbError);
        QVERIFY(isBusyError(refused.error));
        QCOMPARE(refused.message,
                 QStringLiteral("数据库正忙（另一台收银台正在写入），请稍后重试。"));
        // The refused open wrote nothing.
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM waimxd")).toInt(), 0);
        ShowDbError(refused.error);
        QCOMPARE(messages.lastText(),
                 QStringLiteral("数据库正忙（另一台收银台正在写入），请稍后重试。"));

        // The lock is released after 100 ms, inside the busy timeout, so the second open waits and
        // then succeeds. The 80 ms check shows it waited, with room for timer jitter.
        std::thread releaser([&] {
            QThread::msleep(100);
            release = true;
        });
        QElapsedTimer waited;
        waited.start();
        const OpenTableResult opened = TableCommands::openTable(OpenTableRequest::current(
            QStringLiteral("1"), QString(), QString(), QString(), QString()));
        QCOMPARE(opened.status, TableCommandResult::Status::Done);
        QVERIFY(waited.elapsed() >= 80);
        releaser.join();
        other.join();
    }

    // The disk fills up while the desk works: the failed command says so plainly, the log is
    // checkpointed into the file, and once there is room again the desk goes on.
    void fullDiskIsSaidPlainlyAndCheckpointed()
    {
        TestDb db;
        QVERIFY(db.ok());
        MessageRecorder messages;
        // With automatic checkpoints off, only the desk's own checkpoint can empty the -wal file.
        QVERIFY(runSql(QStringLiteral("PRAGMA wal_autocheckpoint=0")));
        const qint64 pages = scalar(QStringLiteral("PRAGMA page_count")).toLongLong();
        // Lets the file grow by only two pages, so writes soon fail as if the disk were full.
        QVERIFY(runSql(QStringLiteral("PRAGMA max_page_count=%1").arg(pages + 2)));
        const QString wal = db.path() + QStringLiteral("-wal");

        QSqlError failure;
        QString openMessage;
        // Opens and settles tables 1 to 8 in turn until one command fails, or for at most 2000
        // rounds.
        for (int round = 0; round < 2000 && !failure.isValid(); ++round) {
            const QString t = QString::number(1 + round % 8);
            const OpenTableResult opened = TableCommands::openTable(
                OpenTableRequest::current(t, QString(), QString(), QString(), QString()));
            if (opened.status == TableCommandResult::Status::DbError) {
                failure = opened.error;
                openMessage = opened.message;
                break;
            }
            const SettleResult settled =
                TableCommands::settle(
                    SettleRequest::current(t, QString(), QString(), QString(), QString()))
                    .settle;
            if (settled.status == SettleResult::Status::DbError)
                failure = settled.error;
        }
        const QString full = QStringLiteral("磁盘已满，刚才的操作没有保存。请腾出磁盘空间后重试。");
        QVERIFY(isDiskFullError(failure));
        // The failure may come from a settle, which leaves openMessage empty.
        if (!openMessage.isEmpty())
            QCOMPARE(openMessage, full);
        ShowDbError(failure);
        QCOMPARE(messages.lastText(), full);
        // A -wal file of size zero shows the log was checkpointed into the main file after the
        // failure.
        QCOMPARE(QFileInfo(wal).size(), 0);
        QCOMPARE(scalar(QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok"));
        // Open bills and in-use tables still match one to one, so the failed command left no half
        // state.
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM waimxd WHERE jsrc IS NULL")),
                 scalar(QStringLiteral("SELECT count(*) FROM zhdy WHERE sybj<>0")));

        // Once room is back, tables 1 and 2 must settle again on the same connection.
        QVERIFY(runSql(QStringLiteral("PRAGMA max_page_count=1000000")));
        for (const QString& t : {QStringLiteral("1"), QStringLiteral("2")}) {
            TableCommands::openTable(
                OpenTableRequest::current(t, QString(), QString(), QString(), QString()));
            QVERIFY(TableCommands::settle(
                        SettleRequest::current(t, QString(), QString(), QString(), QString()))
                        .settle.ok());
        }
    }

    // The log stays under its bound while the desk works, so that after a commit refused for
    // lack of space a little room is enough for the same connection to go on.
    void logStaysBoundedAndALittleRoomIsEnough()
    {
        TestDb db;
        QVERIFY(db.ok());
        const QString wal = db.path() + QStringLiteral("-wal");
        qint64 largest = 0;
        // Opens and settles tables 1 to 8 in turn and records the largest -wal size seen. It
        // returns the first database error, or an invalid error if every round succeeds.
        auto work = [&](int rounds) {
            for (int round = 0; round < rounds; ++round) {
                const QString t = QString::number(1 + round % 8);
                const OpenTableResult opened = TableCommands::openTable(
                    OpenTableRequest::current(t, QString(), QString(), QString(), QString()));
                if (opened.status == TableCommandResult::Status::DbError)
                    return opened.error;
                const SettleResult settled =
                    TableCommands::settle(
                        SettleRequest::current(t, QString(), QString(), QString(), QString()))
                        .settle;
                if (settled.status == SettleResult::Status::DbError)
                    return settled.error;
                largest = std::max(largest, QFileInfo(wal).size());
            }
            return QSqlError();
        };
        QVERIFY(!work(400).isValid());
        // logBoundBytes is the bound the log must stay under during normal work.
        QVERIFY2(largest <= logBoundBytes(), qPrintable(QString::number(largest)));

        const qint64 pages = scalar(QStringLiteral("PRAGMA page_count")).toLongLong();
        QVERIFY(runSql(QStringLiteral("PRAGMA max_page_count=%1").arg(pages + 2)));
        QVERIFY(isDiskFullError(work(2000)));
        // Room for a few dozen pages: the desk goes on, on the same connection.
        const qint64 full = scalar(QStringLiteral("PRAGMA page_count")).toLongLong();
        // Allows only 32 more pages. The desk must go on with that, which needs the log to have
        // stayed small.
        QVERIFY(runSql(QStringLiteral("PRAGMA max_page_count=%1").arg(full + 32)));
        largest = 0;
        QVERIFY(!work(100).isValid());
        QVERIFY2(largest <= logBoundBytes(), qPrintable(QString::number(largest)));
        QCOMPARE(scalar(QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok"));
    }

    void twoDesksOnOneFile()
    {
        makeHall();
        const QString path = m_db->path();
        QList<QProcess*> desks;
        // Two desks with seeds 1 and 2 each run 400 steps on the same file at the same time.
        for (int seed : {1, 2})
            desks << startDesk(
                {QStringLiteral("--desk"), path, QString::number(seed), QStringLiteral("400")});
        QStringList lines;
        for (QProcess* d : desks) {
            QVERIFY(d->waitForFinished(120000));
            QCOMPARE(d->exitStatus(), QProcess::NormalExit);
            QCOMPARE(d->exitCode(), 0);
            lines << QString::fromUtf8(d->readAllStandardOutput())
                         .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        }
        const QStringList broken = hallInvariants(path);
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QStringLiteral("; "))));

        QSet<qint64> opened, settled;
        for (const QString& l : lines) {
            const QStringList f = l.split(QLatin1Char(' '));
            // No step may fail with a database error, because the busy timeout makes each desk
            // wait for the other.
            QVERIFY2(f[0] != QStringLiteral("error"), qPrintable(l)); // a busy file waits
            if (f[0] == QStringLiteral("open"))
                opened << f[1].toLongLong();
            if (f[0] == QStringLiteral("settle")) {
                // Across both desks, no bill id may be settled twice.
                QVERIFY2(!settled.contains(f[1].toLongLong()),
                         qPrintable(l + QStringLiteral(" settled twice")));
                settled << f[1].toLongLong();
            }
        }
        QVERIFY(opened.size() > 50);
        QVERIFY(settled.size() > 50);
        // Every settled bill is one that one of the desks reported opening.
        QVERIFY(opened.contains(settled));

        // Every bill a desk opened is there: settled by one desk, or still open.
        QVERIFY(openDatabase(path, nullptr));
        // AND binds tighter than OR here. Each selected bill's open flag must match whether a desk
        // reported settling it.
        QSqlQuery q = execSql(QStringLiteral(
            "SELECT id, jsrc IS NULL FROM waimxd WHERE ksrc IS NOT NULL AND djid IS NULL "
            "OR djid=id"));
        QSet<qint64> stored;
        while (q.next()) {
            const qint64 id = q.value(0).toLongLong();
            stored << id;
            QCOMPARE(q.value(1).toBool(), !settled.contains(id));
        }
        // The stored ids equal the opened ids exactly, so no bill was lost and none appeared
        // unreported.
        QCOMPARE(stored, opened);
    }
};

int main(int argc, char** argv)
{
    // Desk modes need no GUI and run under a QCoreApplication. The test itself runs under
    // QGuiApplication.
    if (argc > 1 && (qstrcmp(argv[1], "--desk") == 0 || qstrcmp(argv[1], "--crash") == 0)) {
        QCoreApplication app(argc, argv);
        QStringList args = app.arguments();
        if (args.value(1) == QStringLiteral("--crash"))
            args.insert(4, QStringLiteral("0")); // works until it is killed
        return deskMain(args);
    }
    QGuiApplication app(argc, argv);
    tst_DeskFaults t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_deskfaults.moc"
