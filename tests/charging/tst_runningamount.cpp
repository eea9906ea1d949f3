// The running amount of an open table, shown on a board click.
#include "HallFixture.h"
#include "charging/RunningAmount.h"
#include "foundation/Parameters.h"

#include <QTest>

using namespace velk;
using namespace velk::test;

namespace {

// The board's running amount of table 1 on the card, against the row's total and its two spans.
void expectRunningAmount(const QString& card, const MessageRecorder& rec)
{
    // The card and the table number are set before GETJe, whose outcome goes through showOutcome
    // like a board click.
    ClsDQje je;
    je.setStrkh(card);
    je.setStrZh("1");
    showOutcome(je.GETJe());
    // showOutcome puts up a message on a failure, so an empty recorder shows GETJe succeeded.
    QVERIFY(rec.messages.isEmpty());
    // QTEST reads the total, first and second columns of the current data row, so this helper only
    // works inside a data-driven test that declares them.
    QTEST(je.intzje().toDouble(), "total");
    QTEST(je.intQdje().toDouble(), "first");
    QTEST(je.intHdje().toDouble(), "second");
}

} // namespace

class TestRunningAmount : public QObject {
    Q_OBJECT
private slots:
    // Each period string is "start-end=a/b": a member rate a and a non-member rate b per hour,
    // with periods separated by semicolons. A start or now of eight characters is a time on
    // 2026-03-02; longer values are full date-times.
    void amounts_data()
    {
        QTest::addColumn<QString>("start"); // "" = no open bill
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("periods");
        QTest::addColumn<QString>("card"); // "" none; "C1" a card of kind
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("precision");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("second");
        const QString plan = "08:00:00-18:00:00=20/30;18:00:00-23:59:00=25/35";
        QTest::newRow("no open bill") << ""
                                      << "12:00:00" << plan << ""
                                      << "" << 0 << 0 << 0 << 0 << 0.0 << 0.0 << 0.0;
        // Without a card, 10:00 to 11:00 is one hour at the non-member rate of 30.
        QTest::newRow("no card: non-member") << "10:00:00"
                                             << "11:00:00" << plan << ""
                                             << "" << 0 << 0 << 0 << 0 << 30.0 << 0.0 << 0.0;
        QTest::newRow("现金卡: non-member") << "10:00:00"
                                            << "11:00:00" << plan << "C1"
                                            << "现金卡" << 0 << 0 << 0 << 0 << 30.0 << 0.0 << 0.0;
        // 优惠卡 and 现金优惠卡 are charged the member rate of 20, 现金卡 the non-member 30, while a 现金 card
        // and a card missing from the members both give 0.
        QTest::newRow("优惠卡: member") << "10:00:00"
                                        << "11:00:00" << plan << "C1"
                                        << "优惠卡" << 0 << 0 << 0 << 0 << 20.0 << 0.0 << 0.0;
        QTest::newRow("现金优惠卡: member")
            << "10:00:00"
            << "11:00:00" << plan << "C1"
            << "现金优惠卡" << 0 << 0 << 0 << 0 << 20.0 << 0.0 << 0.0;
        QTest::newRow("现金 card: 0") << "10:00:00"
                                      << "11:00:00" << plan << "C1"
                                      << "现金" << 0 << 0 << 0 << 0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("card not in the members: 0") << "10:00:00"
                                                    << "11:00:00" << plan << "C9"
                                                    << "" << 0 << 0 << 0 << 0 << 0.0 << 0.0 << 0.0;
        // With five free minutes, 3 minutes costs nothing, but 6 minutes is charged the full
        // 60-minute minimum: 30.
        QTest::newRow("minimum 60: 3 minutes free") << "10:00:00"
                                                    << "10:03:00" << plan << ""
                                                    << "" << 60 << 0 << 0 << 0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("minimum 60: 6 minutes is an hour")
            << "10:00:00"
            << "10:06:00" << plan << ""
            << "" << 60 << 0 << 0 << 0 << 30.0 << 0.0 << 0.0;
        // Without a unit, 106 minutes is charged as 120, so 2 × 30 = 60; with a 15-minute unit, 79
        // minutes counts as 75, so 75 / 60 × 30 = 37.5 at one decimal.
        QTest::newRow("no unit: 1:46 is 2 hours") << "10:00:00"
                                                  << "11:46:00" << plan << ""
                                                  << "" << 0 << 0 << 0 << 0 << 60.0 << 0.0 << 0.0;
        QTest::newRow("unit 15: 1:19 is 1:15") << "10:00:00"
                                               << "11:19:00" << plan << ""
                                               << "" << 0 << 15 << 0 << 1 << 37.5 << 0.0 << 0.0;
        // Half an hour at 25 is 12.5 and at 27 is 13.5; at precision 0 these show as 12 and 14, so
        // halves go to the even whole number.
        QTest::newRow("12.5 shows 12") << "10:00:00"
                                       << "10:30:00"
                                       << "08:00:00-18:00:00=20/25"
                                       << ""
                                       << "" << 0 << 0 << 0 << 0 << 12.0 << 0.0 << 0.0;
        QTest::newRow("13.5 shows 14") << "10:00:00"
                                       << "10:30:00"
                                       << "08:00:00-18:00:00=20/27"
                                       << ""
                                       << "" << 0 << 0 << 0 << 0 << 14.0 << 0.0 << 0.0;
        QTest::newRow("fractional rate kept") << "10:00:00"
                                              << "11:00:00"
                                              << "08:00:00-18:00:00=20/25.5"
                                              << ""
                                              << "" << 0 << 0 << 0 << 1 << 25.5 << 0.0 << 0.0;
        // Each side of 18:00 is billed at its own period's rate: one hour at 10 plus one hour at
        // 15 gives first 10, second 15 and total 25.
        QTest::newRow("crossing a period") << "17:00:00"
                                           << "19:00:00"
                                           << "08:00:00-18:00:00=5/10;18:00:00-23:59:00=5/15"
                                           << ""
                                           << "" << 0 << 0 << 0 << 0 << 25.0 << 10.0 << 15.0;
        // From 17:10 to 18:20, mode 3 bills 50 minutes at 30 = 25 and 20 minutes at 35 = 11.67,
        // shown as 12, for a total of 37. Mode 1 bills the first part as a full 30, giving 42.
        QTest::newRow("crossing, mode 3: exact") << "17:10:00"
                                                 << "18:20:00" << plan << ""
                                                 << "" << 0 << 0 << 3 << 0 << 37.0 << 25.0 << 12.0;
        QTest::newRow("crossing, mode 1") << "17:10:00"
                                          << "18:20:00" << plan << ""
                                          << "" << 0 << 0 << 1 << 0 << 42.0 << 30.0 << 12.0;
        // At precision 2 the total is 25 + 11.67 = 36.67, the sum of the two rounded spans and not
        // a whole number.
        QTest::newRow("crossing, precision 2: total not made whole")
            << "17:10:00"
            << "18:20:00" << plan << ""
            << "" << 0 << 0 << 3 << 2 << 36.67 << 25.0 << 11.67;
        // 50 minutes at 35 is 29.1666…, shown to three places as 29.167.
        QTest::newRow("precision 3 is thousandths")
            << "19:00:00"
            << "19:50:00" << plan << ""
            << "" << 0 << 1 << 0 << 3 << 29.167 << 0.0 << 0.0;
        // At 23:59:30 no period covers the present moment, so the whole stay of 6 h 59.5 min is
        // billed at the start period's 30, which is 209.75 and shows as 210.
        QTest::newRow("no period now: start rate") << "17:00:00"
                                                   << "23:59:30" << plan << ""
                                                   << "" << 0 << 0 << 0 << 0 << 210.0 << 0.0 << 0.0;
        // Thirty days is 720 hours; 720 × 30 = 21600, billed as one span.
        QTest::newRow("thirty days") << "2026-02-01 10:00:00"
                                     << "2026-03-03 10:00:00" << plan << ""
                                     << "" << 0 << 0 << 0 << 0 << 21600.0 << 0.0 << 0.0;
    }
    void amounts()
    {
        QFETCH(QString, start);
        QFETCH(QString, now);
        QFETCH(QString, periods);
        QFETCH(QString, card);
        QFETCH(QString, kind);
        QFETCH(int, minimum);
        QFETCH(int, unit);
        QFETCH(int, mode);
        QFETCH(int, precision);
        TestDb db;
        MessageRecorder rec;
        // The free minutes, the minimum-charge mode and the precision are global parameters, set
        // for each row before the bill is read.
        params().freeMinutes = 5;
        params().minChargeMode = static_cast<qint16>(mode);
        params().settlePrecision = static_cast<qint16>(precision);
        setPeriods(db, 1, periods);
        // zdxffz takes the row's minimum and zxjffz its unit for table 1.
        db.exec("UPDATE zhdy SET zdxffz=?, zxjffz=? WHERE zhao=1", {minimum, unit});
        if (!kind.isEmpty())
            addCard(db, kind);
        const QString d = "2026-03-02 ";
        if (!start.isEmpty())
            addOpenBill(db, 1, start.size() == 8 ? d + start : start, card);
        // The fake clock is set last, to the row's present moment.
        FakeClock clock(dt(qPrintable(now.size() == 8 ? d + now : now)));

        expectRunningAmount(card, rec);
    }

    // On the shipped plan: a period holds its first second, for a stay opened on it and for
    // the present moment; a span of 0 minutes into the present period shows nothing of it.
    void shippedPlanFirstSeconds_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("kind"); // "" = no card
        // grace feeds freeMinutes, as the fixed 5 does in amounts().
        QTest::addColumn<int>("grace");
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("second");
        auto row = [](const char* name, QString start, QString now, QString kind, int grace,
                      int unit, int mode, double total, double first, double second) {
            QTest::newRow(name) << start << now << kind << grace << unit << mode << total << first
                                << second;
        };
        row("opened 00:00:00, at 09:00", "00:00:00", "09:00:00", "", 5, 0, 0, 190, 160, 30);
        row("opened 00:00:00, 优惠卡", "00:00:00", "09:00:00", "优惠卡", 5, 0, 0, 140, 120, 20);
        // First 300 and second 35 match ten hours at 30 before 18:00 and one hour at 35 after it.
        row("opened 08:00:00, at 19:00", "08:00:00", "19:00:00", "", 5, 0, 0, 335, 300, 35);
        row("opened 08:00:00, 现金优惠卡", "08:00:00", "19:00:00", "现金优惠卡", 5, 0, 0, 225, 200,
            25);
        row("opened 18:00:00, after midnight", "2026-03-01 18:00:00", "01:00:00", "", 5, 0, 0, 230,
            210, 20);
        row("opened 18:00:00, 优惠卡", "2026-03-01 18:00:00", "01:00:00", "优惠卡", 5, 0, 0, 165,
            150, 15);
        // A stay inside a single period shows only a total; first and second stay 0.
        row("opened 18:00:00, within its period", "18:00:00", "19:00:00", "", 5, 0, 0, 35, 0, 0);
        row("now 18:00:00", "17:00:00", "18:00:00", "", 5, 0, 0, 30, 30, 0);
        row("now 00:00:00", "2026-03-01 23:00:00", "00:00:00", "", 5, 0, 0, 35, 35, 0);
        // Even with no grace, a 15-minute unit and mode 2, zero minutes into the present period
        // adds no unit, so the second span stays 0.
        row("now 18:00:00: no unit for 0 minutes", "17:00:00", "18:00:00", "", 0, 15, 2, 30, 30, 0);
    }
    // No setPeriods call is made, so table 1 keeps the plan TestDb ships with; the minimum is 0
    // and the precision 0, so only grace, unit and mode vary. Here now is always a time on
    // 2026-03-02, while start may be a full date-time on the day before.
    void shippedPlanFirstSeconds()
    {
        QFETCH(QString, start);
        QFETCH(QString, now);
        QFETCH(QString, kind);
        QFETCH(int, grace);
        QFETCH(int, unit);
        QFETCH(int, mode);
        TestDb db;
        MessageRecorder rec;
        params().freeMinutes = static_cast<qint16>(grace);
        params().minChargeMode = static_cast<qint16>(mode);
        params().settlePrecision = 0;
        db.exec("UPDATE zhdy SET zdxffz=0, zxjffz=? WHERE zhao=1", {unit});
        const QString card = kind.isEmpty() ? QString() : QStringLiteral("C1");
        if (!kind.isEmpty())
            addCard(db, kind);
        const QString d = "2026-03-02 ";
        addOpenBill(db, 1, start.size() == 8 ? d + start : start, card);
        FakeClock clock(dt(qPrintable(d + now)));

        expectRunningAmount(card, rec);
    }

    // A NULL fhybz in table 1's rate rows makes the non-member lookup fail for a stay without a
    // card; showOutcome then shows exactly one Critical message and the total stays 0.
    void databaseErrorIsShown()
    {
        TestDb db;
        MessageRecorder rec;
        addOpenBill(db, 1, "2026-03-02 10:00:00");
        db.exec("UPDATE jfbz SET fhybz=NULL WHERE zhao=1");
        FakeClock clock(dt("2026-03-02 11:00:00"));
        ClsDQje je;
        je.setStrZh("1");
        showOutcome(je.GETJe());
        QCOMPARE(je.intzje().toDouble(), 0.0);
        QCOMPARE(rec.messages.size(), 1);
        QCOMPARE(rec.messages.first().icon, MsgIcon::Critical);
    }
};

QTEST_MAIN(TestRunningAmount)
#include "tst_runningamount.moc"
