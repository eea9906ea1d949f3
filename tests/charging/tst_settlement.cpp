// Settling a table: the charge, the bill rows, the member and the stored value, the goods and
// the release, all in one transaction; and every refusal leaves the data as it was.
#include "HallFixture.h"
#include "charging/Settlement.h"
#include "foundation/Parameters.h"
#include "foundation/Session.h"
#include "foundation/VbText.h"
#include "frontdesk/TableCommands.h"

#include <QSet>
#include <QSqlQuery>
#include <QTest>

using namespace velk;
using namespace velk::test;

namespace {
// The plan a seeded table uses when a row gives no periods. Each entry is start-end=rate/rate. The
// rows below show that the first rate is the member rate and the second the non-member rate: 10:00
// without a card is charged 30, and 18:30 with a 优惠卡 is charged 25.
const char* kSeedPeriods =
    "00:00:00-08:00:00=15/20;08:00:00-18:00:00=20/30;18:00:00-23:59:59=25/35";

// Charging parameters that each test sets before settling. The defaults (grace 5, mode 0,
// precision 0) are what apply({}) gives to the tests that do not vary them.
struct Settings {
    int grace = 5;
    int mode = 0;
    int precision = 0;
};
// Writes the settings into the global parameters, narrowing each to qint16. Grace, mode and
// precision are set nowhere else in these tests, so it runs before each settlement.
void apply(const Settings& s)
{
    params().freeMinutes = static_cast<qint16>(s.grace);
    params().minChargeMode = static_cast<qint16>(s.mode);
    params().settlePrecision = static_cast<qint16>(s.precision);
}
} // namespace

// Each settling test builds its own TestDb, seeds rows through the fixture helpers and fixes the
// present moment with FakeClock before calling settleTable. It then compares the result object and
// the stored rows.
class TestSettlement : public QObject {
    Q_OBJECT
private slots:
    // The charging cases. The inputs are the bill's times, plan and table settings, the card and
    // the typed discount. The expectations are the total text, the row count, the first row's
    // fields, the second row's amount, the payment kind and the stored value afterwards.
    void bills_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("periods"); // "" = the shipped plan
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("grace");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("precision");
        QTest::addColumn<QString>("kind"); // "" = no card
        // The card's own discount. At 0 the typed discount stays in force; above 0 it replaces the
        // typed one, as bills() checks on the bill's discount text.
        QTest::addColumn<double>("cardZk");
        QTest::addColumn<double>("balance");
        QTest::addColumn<QString>("discount");
        // expected
        QTest::addColumn<QString>("mony");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("sc1");
        QTest::addColumn<double>("sc");
        QTest::addColumn<double>("dj");
        QTest::addColumn<double>("je");
        QTest::addColumn<double>("je2"); // second row, when split
        QTest::addColumn<QString>("fkfs");
        QTest::addColumn<double>("balanceAfter"); // -1: no stored value

        // Rows that give only a time are put on this day, the business date bills() sets on the
        // session. The split checks therefore compare date prefixes of end and boundary.
        const QString d = "2026-03-02 ";
        auto row = [&](const char* name, QString start, QString end, QString periods, int minimum,
                       int unit, int grace, int mode, int precision, QString kind, double zk,
                       double balance, QString discount, QString mony, int rows, QString sc1,
                       double sc, double dj, double je, double je2, QString fkfs,
                       double balanceAfter) {
            // A start or end of exactly eight characters is a bare hh:mm:ss and gets the day
            // prefixed. A full timestamp, as in the thirty-day and past-midnight rows, passes
            // unchanged.
            QTest::newRow(name) << (start.size() == 8 ? d + start : start)
                                << (end.size() == 8 ? d + end : end) << periods << minimum << unit
                                << grace << mode << precision << kind << zk << balance << discount
                                << mony << rows << sc1 << sc << dj << je << je2 << fkfs
                                << balanceAfter;
        };
        // One period, no card: the non-member rate.
        row("cash one hour", "10:00:00", "11:00:00", "", 0, 0, 5, 0, 0, "", 0, 0, "0", "30", 1,
            " 1: 0", 1, 30, 30, -1, "现金", -1);
        // With unit 0, a stay of 76.5 minutes is billed as 1:30, that is 1.5 hours at 30, giving
        // 45.
        row("no unit: 1:16 is 1:30", "10:00:00", "11:16:30", "", 0, 0, 5, 0, 0, "", 0, 0, "0", "45",
            1, " 1: 30", 1.5, 30, 45, -1, "现金", -1);
        // 80 minutes is 75 plus a 5-minute remainder. A remainder of at least the grace adds a
        // unit, so the stay counts as 90 minutes: 1.5 × 30 = 45.
        row("unit 15 grace 5: 1:20 is 1:30", "10:00:00", "11:20:00", "", 0, 15, 5, 0, 0, "", 0, 0,
            "0", "45", 1, " 1: 30", 1.5, 30, 45, -1, "现金", -1);
        // With grace 0 even a remainder of 0 adds a unit. 60 minutes become 75, and 1.25 × 30 =
        // 37.5, expected as 38.
        row("grace 0: exact hour gets one unit", "10:00:00", "11:00:00", "", 0, 15, 0, 0, 0, "", 0,
            0, "0", "38", 1, " 1: 15", 1.25, 30, 38, -1, "现金", -1);
        // 69 minutes is 65 plus 4. The 4 is under the grace of 5 and is dropped, and with the
        // grace equal to the unit every remainder is. 65 minutes × 30 = 32.5 is expected as 32, so
        // halves go to the even whole (37.5 → 38 above).
        row("grace at the unit: never up", "10:00:00", "11:09:00", "", 0, 5, 5, 0, 0, "", 0, 0, "0",
            "32", 1, " 1: 5", 1.0833, 30, 32, -1, "现金", -1);
        // With a minimum of 60 minutes, a 4-minute stay inside the grace is charged nothing. A
        // 10-minute stay, in the next row, is raised to the full hour.
        row("minimum: 4 minutes free", "10:00:00", "10:04:00", "", 60, 0, 5, 0, 0, "", 0, 0, "0",
            "0", 1, " 0: 0", 0, 30, 0, -1, "现金", -1);
        row("minimum: 10 minutes is an hour", "10:00:00", "10:10:00", "", 60, 0, 5, 0, 0, "", 0, 0,
            "0", "30", 1, " 1: 0", 1, 30, 30, -1, "现金", -1);
        // 50 minutes in the 18:00 period at the non-member 35 is 0.8333 × 35 = 29.1667. It is kept
        // to three decimals here and to two in the next row.
        row("precision 3 is thousandths", "19:00:00", "19:50:00", "", 0, 1, 5, 0, 3, "", 0, 0, "0",
            "29.167", 1, " 0: 50", 0.8333, 35, 29.167, -1, "现金", -1);
        row("precision 2", "19:00:00", "19:50:00", "", 0, 1, 5, 0, 2, "", 0, 0, "0", "29.17", 1,
            " 0: 50", 0.8333, 35, 29.17, -1, "现金", -1);
        // A fractional rate is made whole before use: 25.5 becomes 26, and half an hour gives 13.
        row("rate 25.5 is charged as 26", "10:00:00", "10:30:00", "08:00:00-18:00:00=20/25.5", 0, 0,
            5, 0, 1, "", 0, 0, "0", "13", 1, " 0: 30", 0.5, 26, 13, -1, "现金", -1);
        // The typed discount is in tenths: 8 charges 80%, so 30 × 0.8 = 24. Both 10 and a negative
        // value leave the charge unchanged.
        row("discount 8", "10:00:00", "11:00:00", "", 0, 0, 5, 0, 0, "", 0, 0, "8", "24", 1,
            " 1: 0", 1, 30, 24, -1, "现金", -1);
        row("discount 10 is none", "10:00:00", "11:00:00", "", 0, 0, 5, 0, 0, "", 0, 0, "10", "30",
            1, " 1: 0", 1, 30, 30, -1, "现金", -1);
        row("negative discount is none", "10:00:00", "11:00:00", "", 0, 0, 5, 0, 0, "", 0, 0, "-2",
            "30", 1, " 1: 0", 1, 30, 30, -1, "现金", -1);
        // Both periods hold 10:00. The first in the list supplies the rate, 30 rather than 50.
        row("overlapping periods: first wins", "10:00:00", "11:00:00",
            "08:00:00-18:00:00=20/30;09:00:00-12:00:00=40/50", 0, 0, 5, 0, 0, "", 0, 0, "0", "30",
            1, " 1: 0", 1, 30, 30, -1, "现金", -1);
        // Thirty days of 24 hours is 720 hours at 30, giving 21600. sc1 shows the hours without
        // wrapping at a day.
        row("thirty days open", "2026-02-01 10:00:00", "2026-03-03 10:00:00", "", 0, 0, 5, 0, 0, "",
            0, 0, "0", "21600", 1, " 720: 0", 720, 30, 21600, -1, "现金", -1);
        // Card kinds.
        row("优惠卡: member rate, 12.5 to 12", "18:30:00", "19:00:00", "", 0, 0, 5, 0, 0, "优惠卡",
            0, 0, "0", "12", 1, " 0: 30", 0.5, 25, 12, -1, "现金", -1);
        // 13.5 rounds to 14, while the row above rounds 12.5 to 12, so a half goes to the even
        // whole.
        row("优惠卡: 13.5 to 14", "10:00:00", "10:30:00", "08:00:00-18:00:00=27/40", 0, 0, 5, 0, 0,
            "优惠卡", 0, 0, "0", "14", 1, " 0: 30", 0.5, 27, 14, -1, "现金", -1);
        // The card's 8.5 wins over the typed 9. The member rate gives 20 × 0.85 = 17.
        row("card discount replaces the typed one", "10:00:00", "11:00:00", "", 0, 0, 5, 0, 0,
            "优惠卡", 8.5, 0, "9", "17", 1, " 1: 0", 1, 20, 17, -1, "现金", -1);
        // Stored-value kinds pay by card, and the charge comes off the balance. Here that is 100 −
        // 30 = 70; for the member kind below it is 100 − 20 = 80.
        row("现金卡: non-member rate, debited", "10:00:00", "11:00:00", "", 0, 0, 5, 0, 0, "现金卡",
            0, 100, "0", "30", 1, " 1: 0", 1, 30, 30, -1, "刷卡", 70);
        row("现金优惠卡: member rate, debited", "10:00:00", "11:00:00", "", 0, 0, 5, 0, 0,
            "现金优惠卡", 0, 100, "0", "20", 1, " 1: 0", 1, 20, 20, -1, "刷卡", 80);
        // A balance equal to the charge is enough and is left at 0. The refusals test covers a
        // charge above the balance.
        row("balance exactly enough", "10:00:00", "11:00:00", "", 0, 0, 5, 0, 0, "现金卡", 0, 30,
            "0", "30", 1, " 1: 0", 1, 30, 30, -1, "刷卡", 0);
        // A card of kind 现金 and a kind not known to the charging code both get rate 0. The unknown
        // kind also leaves the payment kind column NULL.
        row("现金 on a real card: rate 0", "10:00:00", "11:00:00", "", 0, 0, 5, 0, 0, "现金", 0, 0,
            "0", "0", 1, " 1: 0", 1, 0, 0, -1, "现金", -1);
        row("unknown kind: rate 0, no payment kind", "10:00:00", "11:00:00", "", 0, 0, 5, 0, 0,
            "金卡", 0, 0, "0", "0", 1, " 1: 0", 1, 0, 0, -1, "NULL", -1);
        // A bill that crosses into another period, split at the start of the current one.
        row("split 17:00-19:00", "17:00:00", "19:00:00", "", 0, 0, 5, 0, 0, "", 0, 0, "0", "65", 2,
            " 1: 0", 1, 30, 30, 35, "现金", -1);
        // 17:10 to 18:20 splits at 18:00 into 50 and 20 minutes. The mode rows show which part is
        // rounded up: mode 0 raises both (60 minutes → 30, and 30 minutes at 35 = 17.5 → 18), mode
        // 1 only the first, mode 2 only the second, and modes 3 and -1 neither (25 and 11.67 →
        // 12).
        row("split mode 0", "17:10:00", "18:20:00", "", 0, 0, 5, 0, 0, "", 0, 0, "0", "48", 2,
            " 0: 60", 1, 30, 30, 18, "现金", -1);
        row("split mode 1", "17:10:00", "18:20:00", "", 0, 0, 5, 1, 0, "", 0, 0, "0", "42", 2,
            " 0: 60", 1, 30, 30, 12, "现金", -1);
        row("split mode 2", "17:10:00", "18:20:00", "", 0, 0, 5, 2, 0, "", 0, 0, "0", "43", 2,
            " 0: 50", 0.8333333, 30, 25, 18, "现金", -1);
        row("split mode 3", "17:10:00", "18:20:00", "", 0, 0, 5, 3, 0, "", 0, 0, "0", "37", 2,
            " 0: 50", 0.8333333, 30, 25, 12, "现金", -1);
        row("split mode -1", "17:10:00", "18:20:00", "", 0, 0, 5, -1, 0, "", 0, 0, "0", "37", 2,
            " 0: 50", 0.8333333, 30, 25, 12, "现金", -1);
        // The expected total is the whole 40. The first row carries 25.5, so the second carries 40
        // − 25.5 = 14.5, and the two rows still sum to the total as bills() requires.
        row("split, discount, precision 2: whole total", "17:00:00", "18:20:00", "", 0, 0, 5, 0, 2,
            "", 0, 0, "8.5", "40", 2, " 1: 0", 1, 30, 25.5, 14.5, "现金", -1);
        // Both segments use member rates, 20 + 25 = 45, and the balance is debited from 100 to 55.
        row("split with a member card", "17:00:00", "19:00:00", "", 0, 0, 5, 0, 0, "现金优惠卡", 0,
            100, "0", "45", 2, " 1: 0", 1, 20, 20, 25, "刷卡", 55);
        // 12:10 falls in the gap before 12:30. The first row, up to 12:30, is charged 0 at rate 0,
        // and the 40 minutes from 12:30 at 30 give 20.
        row("start in a gap", "12:10:00", "13:10:00",
            "08:00:00-12:00:00=20/30;12:30:00-18:00:00=20/30", 0, 0, 5, 0, 0, "", 0, 0, "0", "20",
            2, " 0: 30", 0.5, 0, 0, 20, "现金", -1);
        // A period holds its first second: a stay opened on it is charged as one opened a second
        // later, and a settlement on it owes nothing of the period it reaches.
        row("opened on a period's first second", "18:00:00", "19:00:00", "", 0, 0, 5, 0, 0, "", 0,
            0, "0", "35", 1, " 1: 0", 1, 35, 35, -1, "现金", -1);
        // 00:00:00 is the first second of the first period, so the bill splits at 08:00: 8 hours
        // at 20 = 160, then one hour at 30 = 30, 190 in all. The member row below gives 8 × 15 +
        // 20 = 140.
        row("opened 00:00:00, settled 09:00", "00:00:00", "09:00:00", "", 0, 0, 5, 0, 0, "", 0, 0,
            "0", "190", 2, " 8: 0", 8, 20, 160, 30, "现金", -1);
        row("opened 00:00:00, member", "00:00:00", "09:00:00", "", 0, 0, 5, 0, 0, "优惠卡", 0, 0,
            "0", "140", 2, " 8: 0", 8, 15, 120, 20, "现金", -1);
        // The 10 hours to 18:00 at 30 make 300, and the hour after at 35 makes 35.
        row("opened 08:00:00, settled 19:00", "08:00:00", "19:00:00", "", 0, 0, 5, 0, 0, "", 0, 0,
            "0", "335", 2, " 10: 0", 10, 30, 300, 35, "现金", -1);
        row("opened 08:00:00, member, debited", "08:00:00", "19:00:00", "", 0, 0, 5, 0, 0,
            "现金优惠卡", 0, 1000, "0", "225", 2, " 10: 0", 10, 20, 200, 25, "刷卡", 775);
        // Opened the day before: 6 hours to midnight at 35 = 210, then one hour from 00:00 at 20,
        // 230 in all. The member row gives 6 × 25 + 15 = 165.
        row("opened 18:00:00, settled after midnight", "2026-03-01 18:00:00", "01:00:00", "", 0, 0,
            5, 0, 0, "", 0, 0, "0", "230", 2, " 6: 0", 6, 35, 210, 20, "现金", -1);
        row("opened 18:00:00, member, after midnight", "2026-03-01 18:00:00", "01:00:00", "", 0, 0,
            5, 0, 0, "优惠卡", 0, 0, "0", "165", 2, " 6: 0", 6, 25, 150, 15, "现金", -1);
        // Settled at exactly 18:00, the bill still splits. The second row holds no time and is
        // charged 0.
        row("settled on a period's first second", "17:00:00", "18:00:00", "", 0, 0, 5, 0, 0, "", 0,
            0, "0", "30", 2, " 1: 0", 1, 30, 30, 0, "现金", -1);
        row("00:00:00 to 08:00:00, member", "00:00:00", "08:00:00", "", 0, 0, 5, 0, 0, "优惠卡", 0,
            0, "0", "120", 2, " 8: 0", 8, 15, 120, 0, "现金", -1);
        // Its span of 0 minutes gets no unit, even where grace 0 gives an exact multiple one.
        row("settled on a first second: no unit", "17:00:00", "18:00:00", "", 0, 15, 0, 2, 0, "", 0,
            0, "0", "30", 2, " 1: 0", 1, 30, 30, 0, "现金", -1);
        // No period holds the present moment while the rates differ: one segment at the start rate.
        row("now on a period end", "17:00:00", "23:59:59", "", 0, 0, 5, 0, 0, "", 0, 0, "0", "210",
            1, " 6: 60", 7, 30, 210, -1, "现金", -1);
    }

    // Seeds one open bill on table 1 and settles it at the row's end time. It then checks the text
    // boxes, every waimxd row, the member's totals and the table's release.
    void bills()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, periods);
        QFETCH(int, minimum);
        QFETCH(int, unit);
        QFETCH(int, grace);
        QFETCH(int, mode);
        QFETCH(int, precision);
        QFETCH(QString, kind);
        QFETCH(double, cardZk);
        QFETCH(double, balance);
        QFETCH(QString, discount);
        QFETCH(QString, mony);
        QFETCH(int, rows);
        QFETCH(double, je);
        QFETCH(double, je2);
        QFETCH(QString, fkfs);
        QFETCH(double, balanceAfter);

        TestDb db;
        // Catches any message the settlement would show; a successful settlement is expected to
        // show none.
        MessageRecorder rec;
        apply({grace, mode, precision});
        // The business date, expected in every bill row's rc.
        session().yyDate = QDate(2026, 3, 2);
        setPeriods(db, 1, periods.isEmpty() ? QString(kSeedPeriods) : periods);
        // Table 1's minimum and unit, the columns the data rows call minimum and unit.
        db.exec("UPDATE zhdy SET zdxffz=?, zxjffz=? WHERE zhao=1", {minimum, unit});
        const QString card = kind.isEmpty() ? QString() : QStringLiteral("C1");
        // A card is added only for rows with a kind. The request below uses number C1 and password
        // "1", which that card has to match.
        if (!kind.isEmpty())
            addCard(db, kind, cardZk, balance);
        const qint64 id = addOpenBill(db, 1, start, card);
        // From here until the test returns, end is the settlement's present moment.
        FakeClock clock(dt(qPrintable(end)));

        // The arguments are table, card, password, typed discount and deposit. The password is
        // passed only when there is a card.
        const SettleResult res = settleTable(
            SettleRequest::current("1", card, card.isEmpty() ? "" : "1", discount, "100"));
        // On failure, prints the settlement's message and the database error text.
        QVERIFY2(res.ok(), qPrintable(res.message + res.error.text()));
        QVERIFY(rec.messages.isEmpty());
        QCOMPARE(TableCommands::settleBoxes(res).txtmony.value_or("?"), mony);
        // After a successful settlement the discount box reads "0", whatever discount was applied.
        QCOMPARE(TableCommands::settleBoxes(res).txtzk.value_or("?"), QString("0"));
        // The bill shows the discount applied: the card's own replaces the typed one.
        QCOMPARE(res.bill.discount, cardZk > 0 ? vbCStr(cardZk) : discount);
        // The board shows the same total text, and the settlement moment as the end.
        QCOMPARE(res.boardCharge(), mony);
        QCOMPARE(res.boardEnd(), end);

        // Reads every bill row in id order. The code below indexes the columns by their place in
        // this select, from 0 for id to 13 for zhao.
        QSqlQuery q = execSql(
            "SELECT id, ksrc, jsrc, sc1, sc, dj, je, fkfs, djid, rc, czyname, dzbj, khao, zhao "
            "FROM waimxd ORDER BY id");
        QList<QVariantList> got;
        while (q.next()) {
            QVariantList r;
            for (int i = 0; i < 14; ++i)
                r << q.value(i);
            got << r;
        }
        QCOMPARE(got.size(), rows);
        QCOMPARE(res.rows.size(), rows);
        const QVariantList& r1 = got.first();
        // The open row keeps its id and becomes the first segment.
        QCOMPARE(r1[0].toLongLong(), id);
        QTEST(r1[3].toString(), "sc1");
        QFETCH(double, sc);
        // sc is compared within 1e-4, because values such as 0.8333 are rounded in the data.
        QVERIFY2(qAbs(r1[4].toDouble() - sc) < 1e-4, qPrintable(r1[4].toString()));
        QTEST(r1[5].toDouble(), "dj");
        QCOMPARE(r1[6].toDouble(), je);
        QCOMPARE(r1[7].isNull() ? QString("NULL") : r1[7].toString(), fkfs);
        // Fields every row shares, split or not: djid points at the open bill, rc is the business
        // date, czyname is "system", dzbj is "1", khao is the card or NULL, and zhao is table 1.
        for (const QVariantList& r : got) {
            QCOMPARE(r[8].toLongLong(), id);
            QCOMPARE(r[9].toString(), QString("2026-03-02"));
            QCOMPARE(r[10].toString(), QString("system"));
            QCOMPARE(r[11].toString(), QString("1"));
            QCOMPARE(r[12].isNull() ? QString() : r[12].toString(), card);
            QCOMPARE(r[13].toInt(), 1);
        }
        // The last row ends at the settlement moment.
        QCOMPARE(got.last()[2].toString(), end);
        if (rows == 2) {
            QCOMPARE(got[1][6].toDouble(), je2);
            QCOMPARE(got[1][1].toString(),
                     got[0][2].toString()); // second starts where the first ends
            // The split is at the start, today, of the period holding the present moment.
            const QString boundary = got[0][2].toString();
            QCOMPARE(boundary.left(10), end.left(10));
            // The boundary has to be the start of exactly one period of table 1 that holds the end
            // time, so that kssj ≤ end < jssj.
            QCOMPARE(
                scalar("SELECT count(*) FROM jfbz WHERE zhao=1 AND kssj=? AND kssj<=? AND jssj>?",
                       {boundary.right(8), end.right(8), end.right(8)})
                    .toInt(),
                1);
            // The rows' amounts sum to the total text.
            QCOMPARE(je + je2, mony.toDouble());
        }
        // Member totals and stored value.
        if (!card.isEmpty()) {
            // jelj grows by the total and jslj by the hours, the sum of sc over all rows.
            QCOMPARE(scalar("SELECT jelj FROM user_lb WHERE khao='C1'").toDouble(),
                     mony.toDouble());
            const double hours = scalar("SELECT sum(sc) FROM waimxd").toDouble();
            QVERIFY(qAbs(scalar("SELECT jslj FROM user_lb WHERE khao='C1'").toDouble() - hours) <
                    1e-4);
            const double yk = scalar("SELECT yk FROM user_lb WHERE khao='C1'").toDouble();
            // The balance is untouched unless the row expects a debit (balanceAfter ≥ 0), and only
            // then does the bill report a balance.
            QCOMPARE(yk, balanceAfter < 0 ? balance : balanceAfter);
            QCOMPARE(res.bill.balance.has_value(), balanceAfter >= 0);
            if (res.bill.balance)
                QCOMPARE(res.bill.balance->toDouble(), balanceAfter);
        }
        // Without a card, the bill's kind is 现金.
        QCOMPARE(res.bill.cardKind, kind.isEmpty() ? QString("现金") : kind);
        // The table is free.
        QCOMPARE(
            scalar("SELECT sybj || '/' || fwfl || '/' || tx FROM zhdy WHERE zhao=1").toString(),
            QString("0/0.0/0.0"));
    }

    // The same goods on a member bill and a non-member bill. 可乐 is 4 × 5 = 20 less one reduction
    // for the line: sp_max 2 for the member gives 18, and sp_mix 0.5 otherwise gives 19.5. 雪碧,
    // with NULL reductions, and 香烟, with no catalogue row, stay at 6 and 15.5.
    void goodsAreSettledWithTheirReductions_data()
    {
        QTest::addColumn<bool>("withCard");
        QTest::addColumn<QList<double>>(
            "amounts"); // 可乐, 雪碧 (Null reductions), 香烟 (no catalogue row)
        QTest::addColumn<QString>("goodsText");
        QTest::addColumn<QString>("total");
        // Goods make 18 + 6 + 15.5 = 39.5, and the member's hour at 20 brings the total to 59.5.
        // The non-member's 41 plus 30 gives 71.
        QTest::newRow("member: sp_max") << true << QList<double>{18, 6, 15.5} << "39.5"
                                        << "59.5";
        QTest::newRow("non-member: sp_mix") << false << QList<double>{19.5, 6, 15.5} << "41"
                                            << "71";
    }
    void goodsAreSettledWithTheirReductions()
    {
        QFETCH(bool, withCard);
        QFETCH(QList<double>, amounts);
        TestDb db;
        apply({});
        db.exec("INSERT INTO spzd(headcode,name,sp_max,sp_mix) VALUES('01','可乐',2,0.5)");
        db.exec("INSERT INTO spzd(headcode,name,sp_max,sp_mix) VALUES('02','雪碧',NULL,NULL)");
        db.exec("INSERT INTO ckv_zc(wlcode,\"count\",price,amount,zhao,jzbj) "
                "VALUES('可乐',4,5,20,'1',0)");
        db.exec("INSERT INTO ckv_zc(wlcode,\"count\",price,amount,zhao,jzbj) "
                "VALUES('雪碧',2,3,6,'1',0)");
        db.exec("INSERT INTO ckv_zc(wlcode,\"count\",price,amount,zhao,jzbj) "
                "VALUES('香烟',1,15.5,15.5,'1',0)");
        // Table 2's goods, which have to stay unsettled.
        db.exec("INSERT INTO ckv_zc(wlcode,\"count\",price,amount,zhao,jzbj) "
                "VALUES('可乐',1,5,5,'2',0)");
        // A row that is already settled (jzbj 1, dzbj '2') and keeps its dzbj.
        db.exec("INSERT INTO ckv_zc(wlcode,\"count\",price,amount,zhao,jzbj,dzbj) "
                "VALUES('可乐',1,5,5,'1',1,'2')");
        QString card;
        if (withCard) {
            addCard(db, "优惠卡");
            card = "C1";
        }
        addOpenBill(db, 1, "2026-03-02 10:00:00", card);
        FakeClock clock(dt("2026-03-02 11:00:00"));
        const SettleResult res =
            settleTable(SettleRequest::current("1", card, withCard ? "1" : "", "0", "100"));
        QVERIFY(res.ok());
        QTEST(TableCommands::settleBoxes(res).txtCkvZc.value_or("?"), "goodsText");
        QTEST(TableCommands::settleBoxes(res).txtHj.value_or("?"), "total");
        // Three lines come back in insertion order, with 可乐 first, before any reduction of count
        // or price.
        QCOMPARE(res.bill.goods.size(), 3);
        QList<double> lines;
        for (const SettledGoodsLine& g : res.bill.goods)
            lines << g.amount.toDouble();
        QCOMPARE(lines, amounts);
        QCOMPARE(res.bill.goods.first().name, QString("可乐"));
        QCOMPARE(res.bill.goods.first().count, 4.0);
        QCOMPARE(res.bill.goods.first().price.toDouble(), 5.0);
        // Only ids 1 to 3 are table 1's unsettled goods. Each has its reduced amount written back,
        // a nonzero jzbj, the operator name and dzbj '1'.
        QSqlQuery q = execSql(
            "SELECT amount, jzbj, czyname, dzbj FROM ckv_zc WHERE zhao='1' AND id<=3 ORDER BY id");
        int i = 0;
        while (q.next()) {
            QCOMPARE(q.value(0).toDouble(), amounts[i++]);
            QVERIFY(q.value(1).toInt() != 0);
            QCOMPARE(q.value(2).toString(), QString("system"));
            QCOMPARE(q.value(3).toString(), QString("1"));
        }
        QCOMPARE(i, 3);
        // Another table's goods and goods settled before are left alone.
        QCOMPARE(scalar("SELECT jzbj FROM ckv_zc WHERE zhao='2'").toInt(), 0);
        QCOMPARE(scalar("SELECT dzbj FROM ckv_zc WHERE id=5").toString(), QString("2"));
    }

    // Goods are paid on the settling desk's business date, whatever day they were sold: a table
    // open across the day close pays on the next one. The day they left the shelf stays.
    void goodsArePaidOnTheBusinessDate_data()
    {
        QTest::addColumn<QString>("sold");
        QTest::addColumn<QString>("businessDate");
        QTest::newRow("sold the same day") << "2026-03-09"
                                           << "2026-03-09";
        QTest::newRow("sold before the day close") << "2026-03-09"
                                                   << "2026-03-10";
    }
    // Two goods sold on the sold day, plus one row already paid. Table 5 opens at 22:30 and
    // settles at 00:30, and the business date is set independently of the clock.
    void goodsArePaidOnTheBusinessDate()
    {
        QFETCH(QString, sold);
        QFETCH(QString, businessDate);
        TestDb db;
        apply({});
        db.exec("INSERT INTO ckv_zc(rc,wlcode,\"count\",price,amount,zhao,jzbj) "
                "VALUES(?,'可乐',5,23.5,117.5,'5',0), (?,'香烟',1,24,24,'5',0)",
                {sold, sold});
        // Paid before: keeps its date (none, from a file of an earlier build).
        db.exec("INSERT INTO ckv_zc(rc,wlcode,amount,zhao,czyname,jzbj,dzbj) "
                "VALUES('2026-03-01','可乐',5,'5','system',1,'3')");
        addOpenBill(db, 5, "2026-03-09 22:30:00");
        // The operator name is expected in czyname of both newly paid rows.
        session().czyName = "wang";
        session().yyDate = QDate::fromString(businessDate, Qt::ISODate);
        FakeClock clock(dt("2026-03-10 00:30:00"));
        QVERIFY(settleTable(SettleRequest::current("5", "", "", "0", "0")).ok());
        QSqlQuery q =
            execSql("SELECT rc || '|' || coalesce(jzrc, '-') || '|' || czyname || '|' || dzbj "
                    "FROM ckv_zc ORDER BY id");
        QStringList rows;
        while (q.next())
            rows << q.value(0).toString();
        // rc keeps the day of sale, and jzrc gets the business date.
        const QString paid = sold + "|" + businessDate + "|wang|1";
        // The row paid earlier keeps all its values; its NULL jzrc shows as "-" through coalesce.
        QCOMPARE(rows, (QStringList{paid, paid, "2026-03-01|-|system|3"}));
    }

    // Two hours at the non-member 30 give 60, with no goods.
    void tableWithoutGoodsShowsZeroGoods()
    {
        TestDb db;
        apply({});
        addOpenBill(db, 1, "2026-03-02 10:00:00");
        FakeClock clock(dt("2026-03-02 12:00:00"));
        const SettleResult res = settleTable(SettleRequest::current("1", "", "", "0", "50"));
        QVERIFY(res.ok());
        // With no goods, the goods box shows "0" rather than being left unset, and the total
        // equals the table charge.
        QCOMPARE(*TableCommands::settleBoxes(res).txtCkvZc, QString("0"));
        QCOMPARE(*TableCommands::settleBoxes(res).txtHj, QString("60"));
        QVERIFY(res.bill.goods.isEmpty());
        QCOMPARE(res.boardUsed(), QString("2:00"));
        QCOMPARE(res.bill.startText, QString("2026-03-02 10:00:00"));
        // The last request argument, "50", becomes the bill's deposit.
        QCOMPARE(res.bill.deposit, Money::yuan(50));
        // je1 holds 60, the charge at the non-member rate.
        QCOMPARE(scalar("SELECT je1 FROM waimxd").toDouble(), 60.0);
    }

    // Hours and minutes, with minutes padded to two digits. Seconds are dropped (1:05:30 →
    // "1:05"), and hours are not wrapped at a day (720:00).
    void boardTimeUsedIsPadded()
    {
        QCOMPARE(boardDuration(dt("2026-03-02 10:00:00"), dt("2026-03-02 11:05:30")),
                 QString("1:05"));
        QCOMPARE(boardDuration(dt("2026-02-01 10:00:00"), dt("2026-03-03 10:00:00")),
                 QString("720:00"));
    }

    void lampAfterwards_data()
    {
        QTest::addColumn<bool>("lampControl");
        QTest::newRow("lamp control on") << true;
        QTest::newRow("lamp control off") << false;
    }
    // lampOff follows params().lampControl for a successful settlement.
    void lampAfterwards()
    {
        QFETCH(bool, lampControl);
        TestDb db;
        apply({});
        params().lampControl = lampControl;
        addOpenBill(db, 1, "2026-03-02 10:00:00");
        FakeClock clock(dt("2026-03-02 11:00:00"));
        const SettleResult res = settleTable(SettleRequest::current("1", "", "", "0", ""));
        QVERIFY(res.ok());
        QCOMPARE(res.lampOff, lampControl);
    }

    // Refusals and errors: the table stays open and every row stays as it was.
    void refusals_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("txtmony"); // "-" unchanged
        QTest::addColumn<QString>("txtzk");   // "-" unchanged
        const int info = int(MsgIcon::Information), excl = int(MsgIcon::Exclamation);
        const QString wrongCard = "会员卡错误或密码错误,请重新输入!";
        using S = SettleResult::Status;
        QTest::newRow("wrong password") << "1"
                                        << "C1"
                                        << "2" << int(S::CardRefused) << wrongCard << info << "-"
                                        << "-";
        QTest::newRow("password without card")
            << "1"
            << ""
            << "1" << int(S::CardRefused) << wrongCard << info << "-"
            << "-";
        QTest::newRow("unknown card") << "1"
                                      << "C9"
                                      << "" << int(S::CardRefused) << wrongCard << info << "-"
                                      << "-";
        // A quote in the card number is refused like any unknown card, with the same message and
        // no change to the data.
        QTest::newRow("a quote in the card")
            << "1"
            << "C1' OR '1'='1"
            << "1" << int(S::CardRefused) << wrongCard << info << "-"
            << "-";
        // S1 holds 60 while the charge is 204, so the request is refused, and the money box shows
        // the charge.
        QTest::newRow("balance short")
            << "1"
            << "S1"
            << "1" << int(S::BalanceShort) << "金额不足，请先存款！" << excl << "204"
            << "-";
        // Table 2 has no open bill. There is no message, and the discount box is set to "0".
        QTest::newRow("no open bill") << "2"
                                      << ""
                                      << "" << int(S::NoOpenBill) << "" << info << "-"
                                      << "0";
        // A table text that is no number, or an empty one, is refused with NotATable and no
        // message.
        QTest::newRow("table is no number") << "1 or 1=1"
                                            << ""
                                            << "" << int(S::NotATable) << "" << info << "-"
                                            << "-";
        QTest::newRow("empty table") << ""
                                     << ""
                                     << "" << int(S::NotATable) << "" << info << "-"
                                     << "-";
    }
    // Every case has to leave the snapshot equal and no transaction open.
    void refusals()
    {
        QFETCH(QString, table);
        QFETCH(QString, card);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(QString, txtmony);
        QFETCH(QString, txtzk);
        TestDb db;
        apply({});
        addCard(db, "优惠卡", 0, 0, "C1");
        db.exec("INSERT INTO user_lb(khao,mm,klx,zk,yk,jslj,jelj) "
                "VALUES('S1','1','现金卡',8.5,60,0,0)");
        addOpenBill(db, 1, "2026-03-02 09:00:00");
        db.exec("INSERT INTO ckv_zc(wlcode,amount,zhao,jzbj) VALUES('可乐',5,'1',0)");
        // Table 1 is open for 8 hours and has one unsettled goods row, so every case has something
        // it could change.
        FakeClock clock(dt("2026-03-02 17:00:00")); // 8 hours: 240, 204 after the card's discount
        const QStringList before = snapshot();
        const SettleResult res =
            settleTable(SettleRequest::current(table, card, password, "0", ""));
        QTEST(int(res.status), "status");
        QCOMPARE(res.message, message);
        // The icon is checked only for cases that give a message.
        if (!message.isEmpty())
            QTEST(int(res.messageIcon), "icon");
        QCOMPARE(TableCommands::settleBoxes(res).txtmony.value_or("-"), txtmony);
        QCOMPARE(TableCommands::settleBoxes(res).txtzk.value_or("-"), txtzk);
        QCOMPARE(snapshot(), before);
        // transaction() is expected to succeed, which it does only when the settlement left no
        // transaction open.
        QVERIFY(dbConn().transaction()); // nothing left open
        dbConn().rollback();
    }

    // The desk's clock behind the bill's start (set back, or another desk's clock ahead): the
    // settlement writes nothing and says which times disagree; its own start minute settles.
    void clockBehindTheStart_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("kind"); // "" no card
        QTest::addColumn<bool>("settles");
        QTest::newRow("3 hours back, stored value") << "2026-03-02 20:00:00"
                                                    << "2026-03-02 17:00:00"
                                                    << "现金卡" << false;
        QTest::newRow("3 hours back, no card") << "2026-03-02 20:00:00"
                                               << "2026-03-02 17:00:00"
                                               << "" << false;
        QTest::newRow("30 minutes back") << "2026-03-02 17:30:00"
                                         << "2026-03-02 17:00:00"
                                         << "现金优惠卡" << false;
        QTest::newRow("1 minute back") << "2026-03-02 17:01:00"
                                       << "2026-03-02 17:00:59"
                                       << "现金卡" << false;
        QTest::newRow("a day back") << "2026-03-03 17:00:00"
                                    << "2026-03-02 17:00:00"
                                    << "" << false;
        QTest::newRow("its own start minute") << "2026-03-02 17:00:40"
                                              << "2026-03-02 17:00:10"
                                              << "现金卡" << true;
    }
    void clockBehindTheStart()
    {
        QFETCH(QString, start);
        QFETCH(QString, now);
        QFETCH(QString, kind);
        QFETCH(bool, settles);
        TestDb db;
        MessageRecorder rec;
        apply({});
        const QString card = kind.isEmpty() ? QString() : QStringLiteral("C1");
        if (!card.isEmpty())
            addCard(db, kind, 0, 5000);
        addOpenBill(db, 1, start, card);
        FakeClock clock(dt(qPrintable(now)));
        const QStringList before = snapshot();
        const SettleResult res =
            settleTable(SettleRequest::current("1", card, card.isEmpty() ? "" : "1", "0", ""));
        // Now and start fall in the same minute. The bill settles with 0 minutes and sc 0, its
        // amount is not negative, and the balance is no higher than before.
        if (settles) {
            QVERIFY2(res.ok(), qPrintable(res.message));
            QCOMPARE(res.bill.minutes, 0);
            QCOMPARE(scalar("SELECT sc FROM waimxd WHERE zhao=1").toDouble(), 0.0);
            QVERIFY(scalar("SELECT je FROM waimxd WHERE zhao=1").toDouble() >= 0);
            QVERIFY(scalar("SELECT yk FROM user_lb WHERE khao='C1'").toDouble() <= 5000);
            return;
        }
        // Otherwise the bill is refused with ClockBehind, and both times are named in the message.
        // No table amount is billed, and no row changes.
        QCOMPARE(res.status, SettleResult::Status::ClockBehind);
        QCOMPARE(res.messageIcon, MsgIcon::Critical);
        QVERIFY2(res.message.contains(start) && res.message.contains(now), qPrintable(res.message));
        QVERIFY2(res.message.contains(QStringLiteral("时钟")), qPrintable(res.message));
        QCOMPARE(res.outcome().isOk(), false);
        QVERIFY(!res.bill.tableAmount);
        QCOMPARE(snapshot(), before);
        QVERIFY(rec.messages.isEmpty()); // the window shows it
        QVERIFY(dbConn().transaction()); // nothing left open
        dbConn().rollback();
    }

    // Each trigger aborts a different write of the settlement: the goods row, the table release,
    // the debit of yk, or the insert of the second bill row. 17:00 to 19:00 crosses 18:00, so that
    // insert does take place.
    void databaseErrorRollsEverythingBack_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::newRow("goods row") << "BEFORE UPDATE ON ckv_zc";
        QTest::newRow("table release") << "BEFORE UPDATE ON zhdy";
        QTest::newRow("stored-value debit") << "BEFORE UPDATE OF yk ON user_lb";
        QTest::newRow("second bill row") << "BEFORE INSERT ON waimxd";
    }
    void databaseErrorRollsEverythingBack()
    {
        QFETCH(QString, trigger);
        TestDb db;
        MessageRecorder rec;
        apply({});
        addCard(db, "现金卡", 0, 500);
        addOpenBill(db, 1, "2026-03-02 17:00:00", "C1");
        db.exec("INSERT INTO ckv_zc(wlcode,amount,zhao,jzbj) VALUES('可乐',5,'1',0)");
        db.exec(QString("CREATE TRIGGER boom %1 BEGIN SELECT RAISE(ABORT, 'disk on fire'); END")
                    .arg(trigger));
        FakeClock clock(dt("2026-03-02 19:00:00"));
        const QStringList before = snapshot();
        const SettleResult res = settleTable(SettleRequest::current("1", "C1", "1", "0", ""));
        // The status is DbError, carrying the trigger's text, and no row has changed.
        QCOMPARE(res.status, SettleResult::Status::DbError);
        QVERIFY(res.error.text().contains("disk on fire"));
        QCOMPARE(snapshot(), before);
        QVERIFY(rec.messages.isEmpty()); // the window shows it
        db.exec("DROP TRIGGER boom");
        // With the trigger dropped, the same request settles, so the failed attempt left nothing
        // in the way.
        QVERIFY(settleTable(SettleRequest::current("1", "C1", "1", "0", "")).ok());
    }

    // A NULL fhybz in table 1's plan makes the settlement fail as DbError, with no data changed.
    void nullRateRollsBack()
    {
        TestDb db;
        apply({});
        addOpenBill(db, 1, "2026-03-02 10:00:00");
        db.exec("UPDATE jfbz SET fhybz=NULL WHERE zhao=1");
        FakeClock clock(dt("2026-03-02 11:00:00"));
        const QStringList before = snapshot();
        const SettleResult res = settleTable(SettleRequest::current("1", "", "", "0", ""));
        QCOMPARE(res.status, SettleResult::Status::DbError);
        QCOMPARE(snapshot(), before);
    }

    // A bill opened without its non-member rate: a one-segment bill cannot round it and stays
    // open; the rows of a split bill simply carry no non-member amount.
    void missingNonMemberRateOfTheBill_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("settled");
        QTest::newRow("one segment: stays open") << "2026-03-02 10:00:00"
                                                 << "2026-03-02 11:00:00" << false;
        QTest::newRow("split: settled") << "2026-03-02 17:00:00"
                                        << "2026-03-02 19:00:00" << true;
    }
    // dj1 is set to NULL on the open row. The one-hour bill is refused as DbError. The split bill
    // settles: the first row has a NULL je1, the second has 35, the total is 65, and no row is
    // left open.
    void missingNonMemberRateOfTheBill()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(bool, settled);
        TestDb db;
        apply({});
        addOpenBill(db, 1, start);
        db.exec("UPDATE waimxd SET dj1=NULL");
        FakeClock clock(dt(qPrintable(end)));
        const QStringList before = snapshot();
        const SettleResult res = settleTable(SettleRequest::current("1", "", "", "0", ""));
        QCOMPARE(res.ok(), settled);
        if (!settled) {
            QCOMPARE(res.status, SettleResult::Status::DbError);
            QCOMPARE(snapshot(), before);
            return;
        }
        QCOMPARE(*TableCommands::settleBoxes(res).txtmony, QString("65"));
        QVERIFY(scalar("SELECT je1 FROM waimxd ORDER BY id LIMIT 1").isNull());
        QCOMPARE(scalar("SELECT je1 FROM waimxd ORDER BY id DESC LIMIT 1").toDouble(), 35.0);
        QCOMPARE(scalar("SELECT count(*) FROM waimxd WHERE jsrc IS NULL").toInt(), 0);
    }

    // Table 1 has two open rows. The settlement makes the second one the 18:00 segment instead of
    // inserting a third, so there are still 2 rows and none is open.
    void secondOpenRowIsReusedForTheSplit()
    {
        TestDb db;
        apply({});
        const qint64 id = addOpenBill(db, 1, "2026-03-02 17:00:00");
        addOpenBill(db, 1, "2026-03-02 17:30:00");
        FakeClock clock(dt("2026-03-02 19:00:00"));
        const SettleResult res = settleTable(SettleRequest::current("1", "", "", "0", ""));
        QVERIFY(res.ok());
        QCOMPARE(scalar("SELECT count(*) FROM waimxd").toInt(), 2);
        QCOMPARE(scalar("SELECT ksrc FROM waimxd WHERE id=?", {id + 1}).toString(),
                 QString("2026-03-02 18:00:00"));
        QCOMPARE(scalar("SELECT count(*) FROM waimxd WHERE jsrc IS NULL").toInt(), 0);
    }

    // The desk names the bill it saw; by the time the settlement runs another desk may have
    // settled it or moved it away and the table may hold a new guest's bill.
    void namedBillMustStillBeOpenOnTheTable_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::newRow("settled, new guest")
            << "UPDATE waimxd SET jsrc='2026-03-02 11:00:00', je=20, rc='2026-03-02', "
               "sc=1, dzbj='1' WHERE id=:bill";
        QTest::newRow("moved away") << "UPDATE waimxd SET zhao=2 WHERE id=:bill";
    }
    // req is built while the bill is open, and its billId is checked to be that bill. After the
    // meanwhile statement, a new guest opens a bill. Settling the stale request is refused as
    // NoOpenBill and changes nothing, while a fresh request settles the new guest's bill.
    void namedBillMustStillBeOpenOnTheTable()
    {
        QFETCH(QString, meanwhile);
        TestDb db;
        apply({});
        FakeClock clock(dt("2026-03-02 12:00:00"));
        const qint64 bill = addOpenBill(db, 1, "2026-03-02 10:00:00");
        const SettleRequest req = SettleRequest::current("1", "", "", "0", "");
        QCOMPARE(req.billId, bill);
        db.exec(QString(meanwhile).replace(":bill", QString::number(bill)));
        const qint64 newGuest = addOpenBill(db, 1, "2026-03-02 11:30:00");
        const QStringList before = snapshot();
        const SettleResult res = settleTable(req);
        QCOMPARE(res.status, SettleResult::Status::NoOpenBill);
        QCOMPARE(snapshot(), before);

        const SettleResult again = settleTable(SettleRequest::current("1", "", "", "0", ""));
        QVERIFY(again.ok());
        QCOMPARE(again.billId, newGuest);
    }

    // A bill with a card and one without write through the same statement texts, so that each
    // is prepared once per connection rather than built again for every settlement.
    void writesUseTheSameStatementsWithOrWithoutCard()
    {
        // Both tables settle one hour inside a single period, so neither bill splits. Every UPDATE
        // waimxd text seen during both settlements is collected, and exactly one distinct text is
        // expected.
        TestDb db;
        apply({});
        addCard(db, "优惠卡", 0, 0, "C1");
        addOpenBill(db, 1, "2026-03-02 10:00:00", "C1");
        addOpenBill(db, 2, "2026-03-02 10:00:00");
        FakeClock clock(dt("2026-03-02 11:00:00"));
        QSet<QString> writes;
        setStatementObserver([&](const QString& sql) {
            if (sql.startsWith("UPDATE waimxd"))
                writes.insert(sql);
        });
        QVERIFY(settleTable(SettleRequest::current("1", "C1", "1", "0", "")).ok());
        QVERIFY(settleTable(SettleRequest::current("2", "", "", "0", "")).ok());
        // Clears the observer, so later statements no longer reach the lambda, which refers to
        // writes, a local of this test.
        setStatementObserver({});
        QCOMPARE(writes.size(), 1);
    }
};

QTEST_MAIN(TestSettlement)
#include "tst_settlement.moc"
