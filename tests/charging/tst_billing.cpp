// The rules below the settlement: rate lookup, minute count, unit rounding, minimum and grace,
// amounts, card check and the table checks.
#include "charging/BillingRules.h"
#include "charging/MemberCard.h"
#include "charging/Rates.h"
#include "charging/TableChecks.h"
#include "foundation/Database.h"
#include "foundation/Parameters.h"
#include "foundation/VbText.h"
#include "support/TestSupport.h"

#include <QTest>

using namespace velk;
using namespace velk::test;

// Tests the billing rules as plain functions through data rows, then the lookups that read the
// database. Each database test gets a fresh TestDb, so rows one test changes do not reach the
// next.
class TestBilling : public QObject {
    Q_OBJECT
private slots:
    // Counts minute boundaries crossed, not seconds elapsed. The one second from 10:00:59 to
    // 10:01:00 counts 1, while 59 seconds inside 10:00 count 0. From 23:50:30 to 00:10:00 crosses
    // 23:51 through 00:10, which is 20.
    void minutesCrossed_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<qint64>("minutes");
        QTest::newRow("one boundary") << "2026-03-01 10:00:59"
                                      << "2026-03-01 10:01:00" << qint64(1);
        QTest::newRow("none") << "2026-03-01 10:00:00"
                              << "2026-03-01 10:00:59" << qint64(0);
        QTest::newRow("backwards") << "2026-03-01 10:05:00"
                                   << "2026-03-01 10:00:00" << qint64(-5);
        QTest::newRow("over midnight") << "2026-03-01 23:50:30"
                                       << "2026-03-02 00:10:00" << qint64(20);
        // February 2026 has 28 days, so 1 February to 3 March is 30 days, and 30 × 1440 = 43200.
        QTest::newRow("thirty days") << "2026-02-01 10:00:00"
                                     << "2026-03-03 10:00:00" << qint64(43200);
    }
    void minutesCrossed()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(qint64, minutes);
        // The rows use qint64 because QCOMPARE needs both sides to have the same type.
        QCOMPARE(GetFzs(dt(qPrintable(from)), dt(qPrintable(to))), minutes);
    }

    // Trace: 20 minutes in units of 15 is one unit with 5 over; 5 reaches the grace of 5, so one
    // more unit makes 30. 19 leaves 4 over and stays 15. With grace 0, even a remainder of 0
    // reaches it, so 30 becomes 45 and 0 becomes 15.
    void unitRounding_data()
    {
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<double>("unit");
        QTest::addColumn<qint64>("grace");
        QTest::addColumn<qint64>("charged");
        QTest::newRow("remainder at grace: one unit more")
            << qint64(20) << 15.0 << qint64(5) << qint64(30);
        QTest::newRow("remainder below grace") << qint64(19) << 15.0 << qint64(5) << qint64(15);
        QTest::newRow("exact multiple") << qint64(45) << 15.0 << qint64(5) << qint64(45);
        QTest::newRow("exact multiple, grace 0: one unit more")
            << qint64(30) << 15.0 << qint64(0) << qint64(45);
        QTest::newRow("zero minutes, grace 0") << qint64(0) << 15.0 << qint64(0) << qint64(15);
        // With unit 5 the remainder is at most 4, so it never reaches a grace of 5, and 9 gives 5.
        // A unit of 0 or below leaves the minutes as they are.
        QTest::newRow("grace equal to unit never rounds up")
            << qint64(9) << 5.0 << qint64(5) << qint64(5);
        QTest::newRow("grace above unit") << qint64(14) << 5.0 << qint64(7) << qint64(10);
        QTest::newRow("no unit") << qint64(7) << 0.0 << qint64(5) << qint64(7);
        QTest::newRow("negative unit") << qint64(7) << -15.0 << qint64(5) << qint64(7);
        // The divisor is the unit rounded half to even; the product uses the unit as stored.
        QTest::newRow("unit 2.5 divides by 2, 2.5 rounds to 2")
            << qint64(2) << 2.5 << qint64(5) << qint64(2);
        // Traces: 2 minutes over divisor 2 is one unit with remainder 0, below grace 5, so 1 × 2.5
        // = 2.5, rounded half to even to 2. 5 minutes over 2 is two units with 1 over, which
        // reaches grace 1, so 3 × 2.5 = 7.5, rounded to 8.
        QTest::newRow("unit 2.5, 7.5 rounds to 8") << qint64(5) << 2.5 << qint64(1) << qint64(8);
    }
    void unitRounding()
    {
        QFETCH(qint64, minutes);
        QFETCH(double, unit);
        QFETCH(qint64, grace);
        QFETCH(qint64, charged);
        QCOMPARE(roundToUnit(minutes, unit, grace), charged);
    }

    // Below the minimum, a stay up to and including the grace is free (3 and 5 give 0:00). One
    // minute past the grace is charged the minimum: 6 gives 1:00, or 1:30 with a minimum of 90.
    // With no minimum the grace is not used, so 4 minutes stay 4.
    void minuteRules_data()
    {
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("unit");
        QTest::addColumn<qint64>("grace");
        QTest::addColumn<qint64>("h");
        QTest::addColumn<qint64>("m");
        QTest::newRow("below minimum within grace: free")
            << qint64(3) << 60.0 << 0.0 << qint64(5) << qint64(0) << qint64(0);
        QTest::newRow("below minimum at grace: free")
            << qint64(5) << 60.0 << 0.0 << qint64(5) << qint64(0) << qint64(0);
        QTest::newRow("below minimum past grace: minimum")
            << qint64(6) << 60.0 << 0.0 << qint64(5) << qint64(1) << qint64(0);
        QTest::newRow("minimum 90")
            << qint64(10) << 90.0 << 0.0 << qint64(5) << qint64(1) << qint64(30);
        QTest::newRow("past minimum: unit rounding")
            << qint64(61) << 60.0 << 15.0 << qint64(5) << qint64(1) << qint64(0);
        QTest::newRow("no minimum: grace does not apply")
            << qint64(4) << 0.0 << 0.0 << qint64(5) << qint64(0) << qint64(4);
        QTest::newRow("no unit 1:15 stays")
            << qint64(75) << 0.0 << 0.0 << qint64(5) << qint64(1) << qint64(15);
        // Without a unit the rest goes to quarter hours as the rows show: 15 and 45 stay, 16
        // through 29 go to 30, and 46 goes to 60.
        QTest::newRow("no unit 1:16 to half hour")
            << qint64(76) << 0.0 << 0.0 << qint64(5) << qint64(1) << qint64(30);
        QTest::newRow("no unit 1:29 to half hour")
            << qint64(89) << 0.0 << 0.0 << qint64(5) << qint64(1) << qint64(30);
        QTest::newRow("no unit 1:45 stays")
            << qint64(105) << 0.0 << 0.0 << qint64(5) << qint64(1) << qint64(45);
        QTest::newRow("no unit 1:46 to full hour")
            << qint64(106) << 0.0 << 0.0 << qint64(5) << qint64(1) << qint64(60);
        // With unit 15 only the rest minutes are rounded. For 80 the rest is 20: one unit with 5
        // over, which reaches grace 5, so 30. For 79 the rest is 19 with 4 over, so 15. At 120 the
        // rest is 0, and grace 0 still adds a unit.
        QTest::newRow("unit 15 1:20")
            << qint64(80) << 0.0 << 15.0 << qint64(5) << qint64(1) << qint64(30);
        QTest::newRow("unit 15 1:19")
            << qint64(79) << 0.0 << 15.0 << qint64(5) << qint64(1) << qint64(15);
        QTest::newRow("unit on rest minutes only")
            << qint64(120) << 0.0 << 15.0 << qint64(0) << qint64(2) << qint64(15);
        // 43220 minutes is 720 hours and 20 minutes, and the 20 rounds like the 1:20 row to 30.
        QTest::newRow("long stay, no overflow")
            << qint64(43200 + 20) << 0.0 << 15.0 << qint64(5) << qint64(720) << qint64(30);
    }
    void minuteRules()
    {
        QFETCH(qint64, minutes);
        QFETCH(double, minimum);
        QFETCH(double, unit);
        QFETCH(qint64, grace);
        qint64 h = 0, m = 0;
        splitHours(minutes, h, m);
        // The two counts are changed in place, then compared with the data columns of the same
        // names.
        applyMinuteRules(h, m, TableRules{minimum, unit}, grace);
        QTEST(h, "h");
        QTEST(m, "m");
    }

    // Amounts are rounded half to even at the given decimals. 30 minutes at 25 is 12.5, which goes
    // to 12; at 27 it is 13.5, which goes to 14. At 24.69 it is 12.345, which goes to 12.34. 12.75
    // is not a half and goes to 12.8.
    void amounts_data()
    {
        QTest::addColumn<qint64>("h");
        QTest::addColumn<qint64>("m");
        QTest::addColumn<double>("rate");
        QTest::addColumn<int>("precision");
        QTest::addColumn<double>("amount");
        QTest::newRow("12.5 to even 12") << qint64(0) << qint64(30) << 25.0 << 0 << 12.0;
        QTest::newRow("13.5 to even 14") << qint64(0) << qint64(30) << 27.0 << 0 << 14.0;
        QTest::newRow("tenths, half to even") << qint64(0) << qint64(30) << 25.5 << 1 << 12.8;
        QTest::newRow("hundredths 12.345 to 12.34")
            << qint64(0) << qint64(30) << 24.69 << 2 << 12.34;
        QTest::newRow("sixty minutes as rest") << qint64(1) << qint64(60) << 30.0 << 0 << 60.0;
        // 21 x 10/60 is 3.4999... in binary; the stored bills read it as 3.5 and charge 4.
        QTest::newRow("decimal half, not binary") << qint64(0) << qint64(10) << 21.0 << 0 << 4.0;
    }
    void amounts()
    {
        QFETCH(qint64, h);
        QFETCH(qint64, m);
        QFETCH(double, rate);
        QFETCH(int, precision);
        QFETCH(double, amount);
        // QCOMPARE on doubles is fuzzy, so an amount off only in its last binary digits still
        // matches.
        QCOMPARE(spanAmount(h, m, rate, precision), amount);
    }

    // Rates are made whole the same way: 12.5 goes to 12, 13.5 to 14, and 22.4, not a half, to the
    // nearest, 22.
    void ratesAreWholeUnitsHalfToEven()
    {
        QCOMPARE(wholeRate(12.5), 12);
        QCOMPARE(wholeRate(13.5), 14);
        QCOMPARE(wholeRate(22.4), 22);
    }

    // Mode 0 applies the rules on both spans, 1 on the first only, 2 on the second only, and 3 or
    // an unknown -1 on neither.
    void modeTable()
    {
        const QList<int> modes{0, 1, 2, 3, -1};
        const QList<bool> first{true, true, false, false, false};
        const QList<bool> second{true, false, true, false, false};
        for (int i = 0; i < modes.size(); ++i) {
            QCOMPARE(rulesOnFirstSpan(modes[i]), first[i]);
            QCOMPARE(rulesOnSecondSpan(modes[i]), second[i]);
        }
    }

    // Against the three periods set up below, a period holds from its start up to but not
    // including its end. Where two overlap, as at 13:00, the row inserted first gives the rate,
    // and a time in no period gives 0.
    void rateLookup_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<double>("member");
        QTest::addColumn<double>("nonMember");
        QTest::newRow("inside") << "10:00:00" << 20.0 << 30.0;
        QTest::newRow("on a start: its first second") << "08:00:00" << 20.0 << 30.0;
        QTest::newRow("on an end: not held") << "12:00:00" << 0.0 << 0.0;
        QTest::newRow("in the gap") << "12:10:00" << 0.0 << 0.0;
        QTest::newRow("overlap: first row wins") << "13:00:00" << 40.0 << 50.0;
        QTest::newRow("outside all") << "23:00:00" << 0.0 << 0.0;
    }
    void rateLookup()
    {
        TestDb db;
        // Table 2's existing periods are removed so only the three below count; their insertion
        // order is what makes 40/50 the first row at 13:00.
        db.exec("DELETE FROM jfbz WHERE zhao=2");
        db.exec(
            "INSERT INTO jfbz(zhao,hybz,fhybz,kssj,jssj) VALUES(2,20,30,'08:00:00','12:00:00')");
        db.exec(
            "INSERT INTO jfbz(zhao,hybz,fhybz,kssj,jssj) VALUES(2,40,50,'12:30:00','18:00:00')");
        db.exec(
            "INSERT INTO jfbz(zhao,hybz,fhybz,kssj,jssj) VALUES(2,60,70,'12:45:00','14:00:00')");
        QFETCH(QString, time);
        const QTime t = QTime::fromString(time, "HH:mm:ss");
        QTEST(GetHybz(t, 2), "member");
        QTEST(GetFhybz(t, 2), "nonMember");
    }

    // The shipped plan (table 1): each period from its first second; the plan's last period
    // ends at 23:59:59, so that one second of the day is in no period.
    void shippedPlanRates_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<double>("member");
        QTest::addColumn<double>("nonMember");
        QTest::newRow("midnight") << "00:00:00" << 15.0 << 20.0;
        QTest::newRow("last second of the night") << "07:59:59" << 15.0 << 20.0;
        QTest::newRow("08:00:00") << "08:00:00" << 20.0 << 30.0;
        QTest::newRow("18:00:00") << "18:00:00" << 25.0 << 35.0;
        QTest::newRow("23:59:59, the plan's end") << "23:59:59" << 0.0 << 0.0;
    }
    void shippedPlanRates()
    {
        TestDb db;
        QFETCH(QString, time);
        const QTime t = QTime::fromString(time, "HH:mm:ss");
        QTEST(GetHybz(t, 1), "member");
        QTEST(GetFhybz(t, 1), "nonMember");
        // periodStartAt succeeds for every row, and start is null exactly when the time is in no
        // period, which is where both rates read 0.
        QVariant start;
        QVERIFY(periodStartAt(t, 1, start));
        QFETCH(double, member);
        QCOMPARE(start.isNull(), member == 0.0);
    }

    void rateLookupReportsNullRateAndEmptyTable()
    {
        TestDb db;
        // A table with no periods gives a rate of 0 rather than a failure.
        QCOMPARE(GetFhybz(QTime(10, 0), 99), 0.0); // no periods
        db.exec("UPDATE jfbz SET hybz=NULL WHERE zhao=3");
        double rate = -1;
        QSqlError error;
        // A NULL member rate makes the member lookup fail with a valid error, while the same
        // period's non-member rate is still read as 30.
        QVERIFY(!lookupRate(true, QTime(10, 0), 3, rate, &error));
        QVERIFY(error.isValid());
        QVERIFY(lookupRate(false, QTime(10, 0), 3, rate, &error));
        QCOMPARE(rate, 30.0);
    }

    void tableRulesLoad()
    {
        TestDb db;
        db.exec("UPDATE zhdy SET zdxffz=60, zxjffz=15 WHERE zhao=1");
        db.exec("UPDATE zhdy SET zdxffz=NULL, zxjffz=NULL WHERE zhao=2");
        params().freeMinutes = 5;
        ClsZdxf z;
        QVERIFY(z.GetZdxf("1"));
        QCOMPARE(z.zdxffz(), 60.0);
        QCOMPARE(z.zxjffz(), 15.0);
        // Reading table 2, whose columns are NULL, keeps table 1's values in the same object,
        // while a table with no row resets both to 0.
        QVERIFY(z.GetZdxf("2")); // Null keeps what the object held
        QCOMPARE(z.zdxffz(), 60.0);
        QCOMPARE(z.zxjffz(), 15.0);
        QVERIFY(z.GetZdxf("99")); // no row: no minimum, no unit
        QCOMPARE(z.zdxffz(), 0.0);
        QCOMPARE(z.zxjffz(), 0.0);
        // After table 99 the object holds 0 and 0, yet 20 minutes give 30. So the call takes table
        // 1's unit of 15 and the grace of 5: 20 is one unit with 5 over, which becomes two. jsmm
        // then returns the same 30.
        QCOMPARE(z.getZDjffz(20, "1"), qint64(30));
        QCOMPARE(z.jsmm(), qint64(30));
        ClsZdxf fresh;
        QCOMPARE(fresh.getZDjffz(7, "2"), qint64(7)); // Null unit on a new object counts as 0
    }

    // The discount is compared as text through vbCStr, with "-" standing for a card that gives
    // none.
    void memberCard_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("discount"); // "-" for none
        QTest::newRow("right password") << "A1"
                                        << "123" << true << "优惠卡"
                                        << "8.5";
        QTest::newRow("blanks around the password") << "A1"
                                                    << " 123 " << true << "优惠卡"
                                                    << "8.5";
        QTest::newRow("wrong password") << "A1"
                                        << "124" << false << ""
                                        << "-";
        // Only blanks are trimmed, so a trailing tab is refused, and "ABC" against "abc" is
        // refused too.
        QTest::newRow("only blanks are trimmed, not a tab") << "A1"
                                                            << "123\t" << false << ""
                                                            << "-";
        QTest::newRow("case counts") << "B1"
                                     << "ABC" << false << ""
                                     << "-";
        // A card with a NULL password accepts any text, empty included, while a card with no kind
        // is refused even without a password.
        QTest::newRow("no password on card: any") << "C1"
                                                  << "whatever" << true << "现金卡"
                                                  << "-";
        QTest::newRow("no password on card: empty") << "C1"
                                                    << "" << true << "现金卡"
                                                    << "-";
        QTest::newRow("no kind: refused") << "D1"
                                          << "" << false << ""
                                          << "-";
        QTest::newRow("unknown card") << "Z9"
                                      << "" << false << ""
                                      << "-";
        // The card number is used as text: one with quotes matches no card and is refused without
        // a database error.
        QTest::newRow("a quote in the number") << "A1' OR '1'='1"
                                               << "123" << false << ""
                                               << "-";
    }
    void memberCard()
    {
        TestDb db;
        db.exec("INSERT INTO user_lb(khao,mm,klx,zk) VALUES('A1','123','优惠卡',8.5)");
        db.exec("INSERT INTO user_lb(khao,mm,klx,zk) VALUES('B1','abc','优惠卡',0)");
        db.exec("INSERT INTO user_lb(khao,mm,klx,zk) VALUES('C1',NULL,'现金卡',NULL)");
        db.exec("INSERT INTO user_lb(khao,mm,klx,zk) VALUES('D1',NULL,NULL,0)");
        QFETCH(QString, card);
        QFETCH(QString, password);
        QFETCH(QString, discount);
        const MemberCardCheck c = CheckMemberCard(card, password);
        QTEST(c.accepted, "accepted");
        QTEST(c.kind, "kind");
        // A discount that is present shows through vbCStr, 8.5 for A1; C1's NULL discount and
        // every refused card give none.
        QCOMPARE(c.discount ? vbCStr(*c.discount) : QString("-"), discount);
        QVERIFY(!c.error.isValid());
    }

    // Table 1 has two bills without an end, table 2 only a settled bill, and table 3 the in-use
    // flag but no bill.
    void tableInUse()
    {
        TestDb db;
        db.exec("INSERT INTO waimxd(zhao,ksrc) VALUES(1,'2026-03-01 10:00:00')");
        db.exec("INSERT INTO waimxd(zhao,ksrc) VALUES(1,'2026-03-01 11:00:00')");
        db.exec("INSERT INTO waimxd(zhao,ksrc,jsrc) VALUES(2,'2026-03-01 10:00:00','2026-03-01 "
                "11:00:00')");
        db.exec("UPDATE zhdy SET sybj=1 WHERE zhao=3");
        QVERIFY(TableInUse("1"));
        QVERIFY(!TableInUse("2")); // settled only
        QVERIFY(!TableInUse("3")); // marked in use without a bill
        QVERIFY(!TableInUse("1 or 1=1"));
        QVERIFY(!TableInUse(""));
    }

    // For li with limit 8, rates from 8 up to 9.9 pass, 7 and 10 are refused, and 0 passes. A NULL
    // limit refuses even 0, and an unknown operator or a quoted name is refused with no message.
    void discountAllowed_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<double>("rate");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QString>("message");
        const QString over8 = "折扣率超过你的最大折扣权限8  ，请重新设定。";
        QTest::newRow("at the limit") << "li" << 8.0 << true << "";
        QTest::newRow("above the limit") << "li" << 8.5 << true << "";
        QTest::newRow("9.9") << "li" << 9.9 << true << "";
        QTest::newRow("deeper than the limit") << "li" << 7.0 << false << over8;
        QTest::newRow("10 never") << "li" << 10.0 << false << over8;
        QTest::newRow("0 always") << "li" << 0.0 << true << "";
        QTest::newRow("limit 8.5 shown as such")
            << "wang" << 8.0 << false << "折扣率超过你的最大折扣权限8.5  ，请重新设定。";
        QTest::newRow("no limit set, even for 0")
            << "zhao" << 0.0 << false << "折扣率权限未设定，请重新设定。";
        QTest::newRow("unknown operator: silent") << "nobody" << 0.0 << false << "";
        QTest::newRow("a quote in the name") << "li' OR '1'='1" << 9.0 << false << "";
    }
    void discountAllowed()
    {
        TestDb db;
        db.exec("INSERT INTO czyzd(czy_name,zk) VALUES('li',8)");
        db.exec("INSERT INTO czyzd(czy_name,zk) VALUES('wang',8.5)");
        db.exec("INSERT INTO czyzd(czy_name,zk) VALUES('zhao',NULL)");
        QFETCH(QString, op);
        QFETCH(double, rate);
        QFETCH(bool, allowed);
        QFETCH(QString, message);
        MessageRecorder rec;
        // Deciding and showing are separate calls: the verdict comes from checkDiscount, and any
        // message only appears once showOutcome runs while the recorder exists.
        const DiscountCheck check = checkDiscount(op, rate);
        showOutcome(check.outcome());
        QCOMPARE(check.allowed, allowed);
        if (message.isEmpty()) {
            QVERIFY(rec.messages.isEmpty());
        } else {
            QCOMPARE(rec.messages.size(), 1);
            QCOMPARE(rec.lastText(), message);
            QCOMPARE(rec.messages.last().icon, MsgIcon::Exclamation);
        }
    }
};

QTEST_MAIN(TestBilling)
#include "tst_billing.moc"
