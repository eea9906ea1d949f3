// Opening, moving, exchanging and settling tables from the front desk's commands.
#include "charging/HallFixture.h"
#include "foundation/Parameters.h"
#include "frontdesk/TableCommands.h"

#include <QSqlQuery>
#include <QTest>

using namespace velk;
using namespace velk::test;
using Status = TableCommandResult::Status;

namespace {
// Reads a table's zhdy row as "sybj/fwfl/tx", so one compare checks the in-use mark, the deposit
// and the reminder together. For example, a table opened with deposit 80 and reminder 90 reads
// "1/80.0/90.0".
QString tableRow(int zhao)
{
    // SQLite's || turns stored reals into text such as "100.0", which is why every expected value
    // carries ".0".
    return scalar("SELECT sybj || '/' || fwfl || '/' || tx FROM zhdy WHERE zhao=?", {zhao})
        .toString();
}
} // namespace

// Calls TableCommands directly against a fresh TestDb in each test, with no window involved.
// Refusals and failures are checked by comparing snapshot() before and after the call, so any
// stray write shows up as a difference.
class TestTableCommands : public QObject {
    Q_OBJECT
private slots:
    // The time of day `at` on 2026-03-02 selects the tariff period whose rates the bill records.
    // dj is the rate charged and dj1 the non-member rate. Without a card both columns hold the
    // non-member rate; with card C1 and password 1, dj holds the member rate.
    void open_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("at");
        QTest::addColumn<bool>("lamp");
        QTest::addColumn<double>("dj");
        QTest::addColumn<double>("dj1");
        // The lamp column sets the lampControl parameter and is also the expected lampOn, so the
        // lamp follows the parameter alone.
        QTest::newRow("no card: non-member rate twice") << ""
                                                        << ""
                                                        << "10:00:00" << true << 30.0 << 30.0;
        QTest::newRow("member card: member and non-member") << "C1"
                                                            << "1"
                                                            << "19:00:00" << false << 25.0 << 35.0;
        // A period's first second already belongs to that period: 18:00:00 gives the same 25/35 as
        // 19:00:00.
        QTest::newRow("a period's first second: its rates") << "C1"
                                                            << "1"
                                                            << "18:00:00" << true << 25.0 << 35.0;
        QTest::newRow("midnight: the night's rate") << ""
                                                    << ""
                                                    << "00:00:00" << true << 20.0 << 20.0;
        QTest::newRow("08:00:00: the day's rate") << ""
                                                  << ""
                                                  << "08:00:00" << true << 30.0 << 30.0;
        // A time covered by no period records 0 for both rates; the open itself still succeeds.
        QTest::newRow("outside every period: 0") << ""
                                                 << ""
                                                 << "23:59:59" << true << 0.0 << 0.0;
    }
    // Checks a successful open. The boxes txttx and txtzk read "0", the table row is marked in use
    // with fwfl 100, and exactly one waimxd row exists. That row carries the bill id returned, the
    // clock's time as ksrc, operator "system" and a null jsrc.
    void open()
    {
        QFETCH(QString, card);
        QFETCH(QString, password);
        QFETCH(QString, at);
        QFETCH(bool, lamp);
        TestDb db;
        MessageRecorder rec;
        params().lampControl = lamp;
        // Card C1 exists in every row, so the rows with an empty card show that an existing card
        // is not used unless it is typed.
        addCard(db, "现金卡", 8.5);
        // The fake clock fixes "now" for the rest of the test, which makes ksrc equal the date
        // plus `at`.
        FakeClock clock(dt(qPrintable("2026-03-02 " + at)));
        const OpenTableResult r =
            TableCommands::openTable(OpenTableRequest::current("3", card, password, "", "100"));
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(r.txttx, QString("0"));
        QCOMPARE(r.txtzk.value_or("?"), QString("0"));
        QCOMPARE(r.lampOn, lamp);
        QCOMPARE(tableRow(3), QString("1/100.0/0.0"));
        QSqlQuery q = execSql("SELECT id, zhao, khao, ksrc, dj, dj1, czyname, jsrc FROM waimxd");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toLongLong(), r.billId);
        QCOMPARE(q.value(1).toInt(), 3);
        // With no card, khao must be NULL. The null is mapped to an empty QString so it compares
        // equal to the empty card in the data.
        QCOMPARE(q.value(2).isNull() ? QString() : q.value(2).toString(), card);
        QCOMPARE(q.value(3).toString(), "2026-03-02 " + at);
        QTEST(q.value(4).toDouble(), "dj");
        QTEST(q.value(5).toDouble(), "dj1");
        QCOMPARE(q.value(6).toString(), QString("system"));
        // A null jsrc is what marks the bill as still open; the other tests count open bills the
        // same way.
        QVERIFY(q.value(7).isNull());
        QVERIFY(!q.next());
        QVERIFY(rec.messages.isEmpty());
    }

    // Every row must leave the database unchanged. Refused rows carry a message, while Nothing
    // rows are silent. A wrong password, an unknown card and a card containing a quote and a
    // DELETE all get the same text, trailing space included.
    void openRefusals_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        const QString wrong = "会员卡号错误，请重新输入 ";
        QTest::newRow("wrong password") << "3"
                                        << "C1"
                                        << "2" << int(Status::Refused) << wrong;
        QTest::newRow("unknown card") << "3"
                                      << "C9"
                                      << "" << int(Status::Refused) << wrong;
        QTest::newRow("a quote in the card") << "3"
                                             << "C1'); DELETE FROM zhdy; --"
                                             << "1" << int(Status::Refused) << wrong;
        // Table 2 keeps its open bill but has sybj reset to 0, so the open bill alone is enough to
        // block a second bill.
        QTest::newRow("already open") << "1"
                                      << ""
                                      << "" << int(Status::Nothing) << "";
        QTest::newRow("open bill, not marked in use") << "2"
                                                      << ""
                                                      << "" << int(Status::Nothing) << "";
        // A table text that is not a number gives Nothing rather than a refusal.
        QTest::newRow("table is no number") << "3 or 1=1"
                                            << ""
                                            << "" << int(Status::Nothing) << "";
        // An unknown table number is refused with this database-error text, compared exactly.
        QTest::newRow("no such table")
            << "99"
            << ""
            << "" << int(Status::Refused)
            << "Either BOF or EOF is True, or the current record has been deleted. "
               "Requested operation requires a current record.  3021";
    }
    // Tables 1 and 2 hold open bills before each row runs. Lamp control is on, so a false lampOn
    // shows that no refusal turns a lamp on.
    void openRefusals()
    {
        QFETCH(QString, table);
        QFETCH(QString, card);
        QFETCH(QString, password);
        QFETCH(QString, message);
        TestDb db;
        params().lampControl = true;
        addCard(db, "优惠卡");
        addOpenBill(db, 1, "2026-03-02 09:00:00");
        addOpenBill(db, 2, "2026-03-02 09:00:00");
        db.exec("UPDATE zhdy SET sybj=0 WHERE zhao=2");
        FakeClock clock(dt("2026-03-02 10:00:00"));
        const QStringList before = snapshot();
        const OpenTableResult r =
            TableCommands::openTable(OpenTableRequest::current(table, card, password, "60", "50"));
        QTEST(int(r.status), "status");
        QCOMPARE(r.message, message);
        QVERIFY(!r.lampOn);
        QCOMPARE(snapshot(), before);
    }

    // Table 4 is marked in use but has no bill, and it still opens: the open bill, not the sybj
    // mark, decides.
    void tableMarkedInUseWithoutBillOpens()
    {
        TestDb db;
        db.exec("UPDATE zhdy SET sybj=1 WHERE zhao=4");
        FakeClock clock(dt("2026-03-02 10:00:00"));
        QVERIFY(TableCommands::openTable(OpenTableRequest::current("4", "", "", "45", "20")).ok());
        QCOMPARE(tableRow(4), QString("1/20.0/45.0"));
        QCOMPARE(scalar("SELECT count(*) FROM waimxd WHERE zhao=4 AND jsrc IS NULL").toInt(), 1);
    }

    // The trigger aborts every insert into waimxd. The result is DbError with the database's own
    // text and an exclamation icon, and the unchanged snapshot shows that no zhdy change is left
    // behind.
    void openFailureWritesNothing()
    {
        TestDb db;
        db.exec("CREATE TRIGGER boom BEFORE INSERT ON waimxd BEGIN SELECT RAISE(ABORT, 'no room'); "
                "END");
        FakeClock clock(dt("2026-03-02 10:00:00"));
        const QStringList before = snapshot();
        const OpenTableResult r =
            TableCommands::openTable(OpenTableRequest::current("3", "", "", "", "50"));
        QCOMPARE(r.status, Status::DbError);
        QVERIFY(r.message.contains("no room"));
        QCOMPARE(r.messageIcon, MsgIcon::Exclamation);
        QCOMPARE(snapshot(), before);
    }

    // The panel shows only for a table with an open bill. The free list leaves out tables 1 and 5,
    // which have bills, and table 7, which is marked in use without a bill. Once every table is
    // marked, no panel shows because nothing is free.
    void transferPanel()
    {
        TestDb db;
        addOpenBill(db, 1, "2026-03-02 09:00:00");
        addOpenBill(db, 5, "2026-03-02 09:00:00");
        db.exec("UPDATE zhdy SET sybj=1 WHERE zhao=7"); // marked without a bill: not free
        const TransferPanel p = TableCommands::transferPanel("1");
        QVERIFY(p.show);
        QCOMPARE(p.table, QString("1"));
        QCOMPARE(p.freeTables, QStringList({"2", "3", "4", "6", "8"}));
        QVERIFY(!TableCommands::transferPanel("2").show); // a free table
        QVERIFY(!TableCommands::transferPanel("7").show); // marked, no bill
        QVERIFY(!TableCommands::transferPanel("x").show);
        db.exec("UPDATE zhdy SET sybj=1");
        QVERIFY(!TableCommands::transferPanel("1").show); // nothing free
    }

    // The bill id and the unsettled goods (jzbj 0) move to table 3, while the settled goods line
    // (jzbj 1) stays on table 1. Table 1 is reset to 0/0.0/0.0 and table 3 takes the deposit 80
    // and reminder 90. With lamp control on, lampOnTable names the target.
    void transferMovesBillGoodsDepositAndReminder()
    {
        TestDb db;
        params().lampControl = true;
        const qint64 id = addOpenBill(db, 1, "2026-03-02 09:00:00");
        db.exec("UPDATE zhdy SET fwfl=80, tx=90 WHERE zhao=1");
        db.exec("INSERT INTO ckv_zc(wlcode,amount,zhao,jzbj) VALUES('可乐',5,'1',0)");
        db.exec("INSERT INTO ckv_zc(wlcode,amount,zhao,jzbj) VALUES('雪碧',6,'1',1)");
        const MoveResult r = TableCommands::transferTable("1", "3");
        QVERIFY(r.ok());
        // The text has two spaces on each side of the target number and is compared exactly.
        QCOMPARE(r.message, QString("1 号桌的客人的账单已改为  3  号台。"));
        QCOMPARE(r.messageIcon, MsgIcon::Information);
        QCOMPARE(r.lampOnTable, 3);
        QCOMPARE(scalar("SELECT zhao FROM waimxd WHERE id=?", {id}).toInt(), 3);
        QCOMPARE(scalar("SELECT zhao FROM ckv_zc WHERE wlcode='可乐'").toString(), QString("3"));
        QCOMPARE(scalar("SELECT zhao FROM ckv_zc WHERE wlcode='雪碧'").toString(),
                 QString("1")); // settled stays
        QCOMPARE(tableRow(1), QString("0/0.0/0.0"));
        QCOMPARE(tableRow(3), QString("1/80.0/90.0"));
    }

    // Only a known target table that has no open bill is accepted. Table 2 (open) and table 99
    // (unknown) are refused with a message naming the target. An empty or non-numeric target, or a
    // source table without a bill, gives Nothing.
    void transferRefusals_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("target taken meanwhile")
            << "1"
            << "2" << int(Status::Refused) << "2 号台不是空闲台位，请重新选择。";
        QTest::newRow("target unknown")
            << "1"
            << "99" << int(Status::Refused) << "99 号台不是空闲台位，请重新选择。";
        QTest::newRow("nothing chosen") << "1"
                                        << "" << int(Status::Nothing) << "";
        QTest::newRow("typed text") << "1"
                                    << "3 or 1=1" << int(Status::Nothing) << "";
        QTest::newRow("source without bill") << "4"
                                             << "3" << int(Status::Nothing) << "";
    }
    void transferRefusals()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        TestDb db;
        addOpenBill(db, 1, "2026-03-02 09:00:00");
        addOpenBill(db, 2, "2026-03-02 09:30:00");
        const QStringList before = snapshot();
        const MoveResult r = TableCommands::transferTable(from, to);
        QTEST(int(r.status), "status");
        QCOMPARE(r.message, message);
        QCOMPARE(snapshot(), before);
    }

    // The trigger aborts only when table 3's zhdy row is updated. DbError together with an
    // unchanged snapshot shows that whatever steps ran before it are undone as a whole.
    void transferErrorRollsBack()
    {
        TestDb db;
        addOpenBill(db, 1, "2026-03-02 09:00:00");
        db.exec("INSERT INTO ckv_zc(wlcode,amount,zhao,jzbj) VALUES('可乐',5,'1',0)");
        db.exec("CREATE TRIGGER boom BEFORE UPDATE ON zhdy WHEN NEW.zhao=3 BEGIN SELECT "
                "RAISE(ABORT, 'x'); END");
        const QStringList before = snapshot();
        QCOMPARE(TableCommands::transferTable("1", "3").status, Status::DbError);
        QCOMPARE(snapshot(), before);
    }

    // Tables 1, 2 and 6 all hold open bills, so the partners of 1 are 2 and 6. The exchange swaps
    // the bill ids, the goods and the fwfl/tx values between 1 and 2 and leaves table 6's bill
    // alone. lampOnTable is 0 because both tables stay in use.
    void exchangeSwapsBillsGoodsDepositsAndReminders()
    {
        TestDb db;
        params().lampControl = true;
        const qint64 a = addOpenBill(db, 1, "2026-03-02 09:00:00");
        const qint64 b = addOpenBill(db, 2, "2026-03-02 09:30:00");
        addOpenBill(db, 6, "2026-03-02 09:40:00");
        db.exec("UPDATE zhdy SET fwfl=80, tx=90 WHERE zhao=1");
        db.exec("UPDATE zhdy SET fwfl=20, tx=0 WHERE zhao=2");
        db.exec("INSERT INTO ckv_zc(wlcode,amount,zhao,jzbj) VALUES('可乐',5,'1',0)");
        db.exec("INSERT INTO ckv_zc(wlcode,amount,zhao,jzbj) VALUES('雪碧',6,'2',0)");
        QCOMPARE(TableCommands::exchangePartners("1"), QStringList({"2", "6"}));
        const MoveResult r = TableCommands::exchangeTables("1", "2");
        QVERIFY(r.ok());
        QCOMPARE(r.message, QString("1 号桌的客人的账单已改为  2  号台。"));
        QCOMPARE(r.lampOnTable, 0);
        QCOMPARE(scalar("SELECT zhao FROM waimxd WHERE id=?", {a}).toInt(), 2);
        QCOMPARE(scalar("SELECT zhao FROM waimxd WHERE id=?", {b}).toInt(), 1);
        QCOMPARE(scalar("SELECT zhao FROM ckv_zc WHERE wlcode='可乐'").toString(), QString("2"));
        QCOMPARE(scalar("SELECT zhao FROM ckv_zc WHERE wlcode='雪碧'").toString(), QString("1"));
        QCOMPARE(tableRow(1), QString("1/20.0/0.0"));
        QCOMPARE(tableRow(2), QString("1/80.0/90.0"));
        QCOMPARE(scalar("SELECT zhao FROM waimxd WHERE ksrc='2026-03-02 09:40:00'").toInt(), 6);
    }

    // An exchange needs an open bill on both sides. Table 3, marked in use without a bill, an
    // empty target and the same table all give Nothing and write nothing.
    void exchangeNeedsTwoOpenBills()
    {
        TestDb db;
        addOpenBill(db, 1, "2026-03-02 09:00:00");
        db.exec("UPDATE zhdy SET sybj=1 WHERE zhao=3");
        const QStringList before = snapshot();
        QCOMPARE(TableCommands::exchangeTables("1", "3").status, Status::Nothing);
        QCOMPARE(TableCommands::exchangeTables("1", "").status, Status::Nothing);
        QCOMPARE(TableCommands::exchangeTables("1", "1").status, Status::Nothing);
        QCOMPARE(snapshot(), before);
        // The partner list asked for "9" still offers table 1.
        QVERIFY(TableCommands::exchangePartners("9").contains("1"));
    }

    // Operator li may discount down to 8. A free table does not settle at all. A discount of 7 is
    // refused with li's limit in the text and the table stays in use. A discount of 9 settles, and
    // 27 matches one hour at 30 taken at 9 tenths: 30 × 0.9 = 27.
    void settleCommand()
    {
        TestDb db;
        db.exec("INSERT INTO czyzd(czy_name,zk) VALUES('li',8)");
        addOpenBill(db, 1, "2026-03-02 09:00:00");
        FakeClock clock(dt("2026-03-02 10:00:00"));
        SettleRequest free = SettleRequest::current("2", "", "", "0", "");
        QVERIFY(!TableCommands::settle(free).ran);

        SettleRequest deep = SettleRequest::current("1", "", "", "7", "");
        deep.operatorName = "li";
        const auto refused = TableCommands::settle(deep);
        QVERIFY(!refused.ran);
        QCOMPARE(refused.discount.message, QString("折扣率超过你的最大折扣权限8  ，请重新设定。"));
        QVERIFY(TableInUse("1"));

        // The request carries the discount both as a number and as typed text, so both are set.
        deep.discount = 9;
        deep.discountText = "9";
        const auto done = TableCommands::settle(deep);
        QVERIFY(done.ran);
        QVERIFY(done.settle.ok());
        // txtmony is optional in the boxes, hence the dereference; it is set after a run.
        QCOMPARE(*TableCommands::settleBoxes(done.settle).txtmony, QString("27"));
        QVERIFY(!TableInUse("1"));
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file; QTEST_MAIN
// runs every private slot.
QTEST_MAIN(TestTableCommands)
#include "tst_tablecommands.moc"
