/*
 * Tests the front desk board against a TestDb whose zhdy rows are tables and whose waimxd rows are
 * bills. openBill writes an open bill and marks its table in use, then a Board is loaded,
 * refreshed at a fixed time and its cell texts, picture, color and inUse flag are checked.
 * fullRefresh pads minutes to two digits, while refreshRow and readBoardList write them plain.
 * Reminder text comes from reminderFor, and fullRefresh hands a row whose reminder is due to an
 * optional DueHandler once that row is written.
 */
#include "foundation/Database.h"
#include "frontdesk/Board.h"
#include "support/TestSupport.h"

#include <QTest>

using namespace velk;
using namespace velk::test;

namespace {
// khao defaults to a null QVariant, so the bill has no card; dj is the rate the list shows and dj1
// the rate the board's rate column shows.
void openBill(TestDb& db, int zhao, const char* ksrc, const QVariant& khao = {}, double dj = 20,
              double dj1 = 30)
{
    db.exec(
        "INSERT INTO waimxd(zhao, khao, ksrc, dj, dj1, czyname) VALUES(?, ?, ?, ?, ?, 'system')",
        {zhao, khao, QString::fromLatin1(ksrc), dj, dj1});
    // sybj=-1 is the in-use mark that readBoardList reports back as the item's sybj.
    db.exec("UPDATE zhdy SET sybj=-1 WHERE zhao=?", {zhao});
}
} // namespace

class TestBoard : public QObject {
    Q_OBJECT
private slots:
    void freeAndOpenTables()
    {
        TestDb db;
        // The bill opens at 10:00 and the refresh runs at 11:05, so 65 minutes elapse and the
        // board shows "1:05".
        openBill(db, 2, "2026-03-02 10:00:00", "00012345", 25, 35.5);
        db.exec("UPDATE zhdy SET tx=90 WHERE zhao=2");
        Board b;
        b.load();
        // The test database holds eight tables, one row each, numbered from 1, so row(n) here is
        // table n.
        QCOMPARE(b.rowCount(), 8);
        b.fullRefresh(dt("2026-03-02 11:05:00"));

        const BoardRow& free = b.row(1);
        QCOMPARE(free.cell[ColTable], QStringLiteral("1"));
        QCOMPARE(free.cell[ColName], QStringLiteral("1号台"));
        QCOMPARE(free.cell[ColState], QString());
        QCOMPARE(free.picture(), 1);
        // A free row takes picture 1 and this pale color, and an open row takes picture 2 and
        // pink.
        QCOMPARE(free.color(), QColor(0xFD, 0xFB, 0xE3));

        const BoardRow& open = b.row(2);
        QCOMPARE(open.cell[ColStart], QStringLiteral("2026-03-02 10:00:00"));
        QCOMPARE(open.cell[ColEnd], QString());
        QCOMPARE(open.cell[ColDuration], QStringLiteral("1:05"));
        QCOMPARE(open.cell[ColRate], QStringLiteral("35.5")); // the non-member rate
        QCOMPARE(open.cell[ColCard], QStringLiteral("00012345"));
        QCOMPARE(open.cell[ColState], QStringLiteral("使用"));
        QCOMPARE(open.cell[ColName], QStringLiteral("2号台"));
        QCOMPARE(open.cell[ColReminder], QStringLiteral("90"));
        QCOMPARE(open.picture(), 2);
        QCOMPARE(open.color(), QColor(0xFF, 0xC0, 0xC0));
        QCOMPARE(b.rowOfTable(2), 2);
        // rowOfTable gives 0 for a table with no row, since rows start at 1.
        QCOMPARE(b.rowOfTable(99), 0);

        // The list shows the member rate and the plain duration.
        const QList<BoardListItem> list = readBoardList(dt("2026-03-02 11:05:00"));
        QCOMPARE(list.size(), 8);
        QVERIFY(!list[0].open);
        QVERIFY(list[1].open && list[1].sybj);
        // The list is zero-based, so item 1 is table 2, showing dj 25 and not the board's 35.5.
        QCOMPARE(list[1].duration, QStringLiteral("1:5"));
        QCOMPARE(list[1].rate, QStringLiteral("25"));
        QCOMPARE(list[1].card, QStringLiteral("00012345"));
    }

    // Durations count whole minute marks crossed, not seconds: 10:00:59 to 10:01:00 is "0:01".
    // Hours do not wrap at 24, so 03-01 10:00 to 03-02 12:03 is 26 hours 3 minutes, "26:03".
    void durations_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("padded");
        QTest::addColumn<QString>("plain");
        QTest::newRow("just opened") << "2026-03-02 10:00:00"
                                     << "2026-03-02 10:00:30"
                                     << "0:00"
                                     << "0:0";
        QTest::newRow("a minute boundary crossed") << "2026-03-02 10:00:59"
                                                   << "2026-03-02 10:01:00"
                                                   << "0:01"
                                                   << "0:1";
        QTest::newRow("65 minutes") << "2026-03-02 10:00:00"
                                    << "2026-03-02 11:05:00"
                                    << "1:05"
                                    << "1:5";
        QTest::newRow("across midnight") << "2026-03-02 23:50:00"
                                         << "2026-03-03 00:15:00"
                                         << "0:25"
                                         << "0:25";
        QTest::newRow("past a day") << "2026-03-01 10:00:00"
                                    << "2026-03-02 12:03:00"
                                    << "26:03"
                                    << "26:3";
        QTest::newRow("several days") << "2026-02-27 08:00:00"
                                      << "2026-03-02 08:10:00"
                                      << "72:10"
                                      << "72:10";
    }

    void durations()
    {
        QFETCH(QString, start);
        QFETCH(QString, now);
        QFETCH(QString, padded);
        QFETCH(QString, plain);
        TestDb db;
        openBill(db, 1, start.toLatin1().constData());
        Board b;
        b.load();
        const QDateTime at = fromDbDateTime(now);
        b.fullRefresh(at);
        QCOMPARE(b.text(1, ColDuration), padded);
        // refreshRow takes the row, the table, the reminder box text, the clear-on-settle flag and
        // the time, and rewrites the duration in the plain form.
        b.refreshRow(1, 1, "0", false, at);
        QCOMPARE(b.text(1, ColDuration), plain);
        QCOMPARE(readBoardList(at)[0].duration, plain);
    }

    // Null or 0 gives "0" and is never due. A reminder is due once the elapsed minutes reach tx,
    // so 60 is due at 60 and 1.5 only at 2, and a due text gains " 分钟已到".
    void reminderText_data()
    {
        QTest::addColumn<QVariant>("tx");
        QTest::addColumn<int>("elapsed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("due");
        QTest::newRow("no reminder") << QVariant(0) << 500 << "0" << false;
        QTest::newRow("Null reminder") << QVariant() << 500 << "0" << false;
        QTest::newRow("a minute before") << QVariant(60) << 59 << "60" << false;
        QTest::newRow("exactly due") << QVariant(60) << 60 << "60 分钟已到" << true;
        QTest::newRow("long past") << QVariant(60) << 1500 << "60 分钟已到" << true;
        QTest::newRow("fraction of a minute") << QVariant(1.5) << 1 << "1.5" << false;
        QTest::newRow("fraction passed") << QVariant(1.5) << 2 << "1.5 分钟已到" << true;
    }

    void reminderText()
    {
        QFETCH(QVariant, tx);
        QFETCH(int, elapsed);
        QFETCH(QString, text);
        QFETCH(bool, due);
        const Reminder r = reminderFor(tx, elapsed);
        QCOMPARE(r.text, text);
        QCOMPARE(r.due, due);
    }

    void reminderIsCheckedDuringTheFullRefresh()
    {
        TestDb db;
        openBill(db, 3, "2026-03-02 10:00:00");
        db.exec("UPDATE zhdy SET tx=60 WHERE zhao=3");
        Board b;
        b.load();
        QList<int> asked;
        // The handler gets the row, the table and the due text; returning false here leaves the
        // row as fullRefresh painted it.
        const Board::DueHandler onDue = [&](int row, int zhao, const QString& text) {
            asked << row << zhao;
            // The row is already written when the question comes.
            [&] {
                QCOMPARE(b.text(row, ColState), QStringLiteral("使用"));
                QCOMPARE(text, QStringLiteral("60 分钟已到"));
            }();
            return false;
        };
        // 10:00 to 10:59:59 crosses only 59 minute marks, so a 60-minute reminder is not yet due
        // and no question is asked.
        b.fullRefresh(dt("2026-03-02 10:59:59"), onDue);
        QVERIFY(asked.isEmpty());
        QCOMPARE(b.text(3, ColReminder), QStringLiteral("60"));
        b.fullRefresh(dt("2026-03-02 11:00:00"), onDue);
        QCOMPARE(asked, (QList<int>{3, 3}));
        QCOMPARE(b.text(3, ColReminder), QStringLiteral("60 分钟已到"));
        QVERIFY(b.row(3).inUse);
    }

    // The handler settles and refreshes the row itself and returns true, so fullRefresh must not
    // write the due reminder or the in-use state back over it.
    void rowSettledFromTheQuestionIsNotPaintedBack()
    {
        TestDb db;
        openBill(db, 3, "2026-03-02 10:00:00");
        db.exec("UPDATE zhdy SET tx=30 WHERE zhao=3");
        Board b;
        b.load();
        b.fullRefresh(dt("2026-03-02 11:00:00"), [&](int row, int zhao, const QString&) {
            // What a settle does: closes the bill, frees the table and refreshes the row.
            db.exec("UPDATE waimxd SET jsrc='2026-03-02 11:00:00' WHERE zhao=?", {zhao});
            db.exec("UPDATE zhdy SET sybj=0 WHERE zhao=?", {zhao});
            b.refreshRow(row, zhao, "0", false, dt("2026-03-02 11:00:00"));
            return true;
        });
        QVERIFY(!b.row(3).inUse);
        QCOMPARE(b.text(3, ColState), QString());
        QCOMPARE(b.text(3, ColReminder), QString());
    }

    void cardColumnFollowsTheOpenBill()
    {
        TestDb db;
        openBill(db, 1, "2026-03-02 09:00:00", "0000777");
        Board b;
        b.load();
        b.fullRefresh(dt("2026-03-02 10:00:00"));
        QCOMPARE(b.text(1, ColCard), QStringLiteral("0000777"));

        // The member leaves; the next guest plays without a card.
        db.exec("UPDATE waimxd SET jsrc='2026-03-02 10:00:00' WHERE zhao=1");
        // Only jsrc is set and sybj stays -1, so this refresh sees no open bill for table 1.
        b.fullRefresh(dt("2026-03-02 10:01:00"));
        QCOMPARE(b.text(1, ColCard), QStringLiteral("0000777")); // a free row keeps its texts
        openBill(db, 1, "2026-03-02 10:05:00");
        b.fullRefresh(dt("2026-03-02 10:06:00"));
        // A new bill with a null khao empties the card column, both in the full refresh and in the
        // row refresh.
        QCOMPARE(b.text(1, ColCard), QString());
        b.refreshRow(1, 1, "0", false, dt("2026-03-02 10:06:00"));
        QCOMPARE(b.text(1, ColCard), QString());
    }

    void rowRefreshAfterSettle_data()
    {
        QTest::addColumn<bool>("clearOnSettle");
        QTest::newRow("keep the settled texts") << false;
        QTest::newRow("clear them") << true;
    }

    void rowRefreshAfterSettle()
    {
        QFETCH(bool, clearOnSettle);
        TestDb db;
        openBill(db, 4, "2026-03-02 09:00:00", "88");
        Board b;
        b.load();
        // The bill opened at 09:00, so 10:05 gives "1:5" in the plain row form, and the reminder
        // cell shows "45" as passed in.
        b.refreshRow(4, 4, "45", clearOnSettle, dt("2026-03-02 10:05:00"));
        QCOMPARE(b.text(4, ColDuration), QStringLiteral("1:5"));
        QCOMPARE(b.text(4, ColReminder), QStringLiteral("45")); // the reminder box as typed
        QVERIFY(b.row(4).inUse);

        // The settle writes end and amount, then the row is refreshed.
        db.exec("UPDATE waimxd SET jsrc='2026-03-02 10:05:00' WHERE zhao=4");
        // The end and amount are written straight into the row, as a settle does, before the row
        // refresh decides whether to keep them.
        b.setText(4, ColEnd, "2026-03-02 10:05:00");
        b.setText(4, ColAmount, "33");
        b.refreshRow(4, 4, "45", clearOnSettle, dt("2026-03-02 10:05:00"));
        QVERIFY(!b.row(4).inUse);
        QCOMPARE(b.text(4, ColState), QString());
        QCOMPARE(b.text(4, ColReminder), QString());
        const QStringList kept{
            "2026-03-02 09:00:00", "2026-03-02 10:05:00", "1:5", "30", "33", "88"};
        // kept is indexed with c - 1, so ColStart must be 1 and the six columns from start to card
        // must be contiguous. The rate "30" is openBill's default dj1.
        for (int c = ColStart; c <= ColCard; ++c)
            QCOMPARE(b.text(4, c), clearOnSettle ? QString() : kept[c - 1]);
        QCOMPARE(b.text(4, ColName), QStringLiteral("4号台"));
    }

    void unreadableBillsLeaveTheBoardAsItWas()
    {
        TestDb db;
        openBill(db, 2, "2026-03-02 10:00:00");
        Board b;
        b.load();
        // The returned value is invalid when the bills were read, and valid when reading failed.
        QVERIFY(!b.fullRefresh(dt("2026-03-02 10:30:00")).isValid());
        // With waimxd renamed, reads fail: row 2 keeps "0:30" from the 10:30 refresh and stays in
        // use, even though clearOnSettle is true.
        db.exec("ALTER TABLE waimxd RENAME TO waimxd_away");
        QVERIFY(b.fullRefresh(dt("2026-03-02 10:45:00")).isValid());
        QVERIFY(b.refreshRow(2, 2, "0", true, dt("2026-03-02 10:45:00")).isValid());
        QCOMPARE(b.text(2, ColDuration), QStringLiteral("0:30"));
        QVERIFY(b.row(2).inUse);
    }

    void oldFileGetsTheReminderColumn()
    {
        TestDb db;
        // Without tx, Board adds the column back and reads the reminder as "0".
        db.exec("ALTER TABLE zhdy DROP COLUMN tx");
        openBill(db, 1, "2026-03-02 09:00:00");
        Board b;
        b.load();
        b.fullRefresh(dt("2026-03-02 10:00:00"));
        QCOMPARE(b.text(1, ColReminder), QStringLiteral("0"));
        QVERIFY(columnExists("zhdy", "tx"));
    }
};

// QTEST_MAIN builds the application object and runs each private slot as a test, with the _data
// slots feeding the rows.
QTEST_MAIN(TestBoard)
#include "tst_board.moc"
