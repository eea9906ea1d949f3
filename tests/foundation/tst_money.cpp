/*
 * Tests the money type, which keeps an amount as a whole count of units, each worth 0.0001 of a
 * yuan: "0.0001" parses to 1 unit and Money::yuan(2) holds 20000. Each _data function builds a
 * table whose rows QFETCH and QTEST feed to the slot of the same name. The tables cover typed
 * text, rounding to fewer decimals, multiplying by a double factor, formatting, converting from
 * doubles and variants, and a single-precision view. Every tie rounds half to even. The last test
 * sums amounts in SQL with moneySumSql and reads the sum back with moneyFromSum.
 */
#include "foundation/Database.h"
#include "foundation/Money.h"
#include "support/TestSupport.h"

#include <QSqlQuery>
#include <QTest>

using namespace velk;
using namespace velk::test;

namespace {

Money units(qint64 u) { return Money::fromUnits(u); }

} // namespace

class TestMoney : public QObject {
    Q_OBJECT
private slots:
    // What a cashier may type in an amount box, and what it is worth.
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("units");
        QTest::newRow("whole") << "12" << true << qint64(120000);
        QTest::newRow("decimals") << "12.5" << true << qint64(125000);
        // The smallest step the type can hold, one unit.
        QTest::newRow("four decimals") << "0.0001" << true << qint64(1);
        QTest::newRow("point first") << ".5" << true << qint64(5000);
        QTest::newRow("point last") << "7." << true << qint64(70000);
        QTest::newRow("blanks around") << "  8.25 " << true << qint64(82500);
        QTest::newRow("plus") << "+3" << true << qint64(30000);
        QTest::newRow("minus") << "-3.5" << true << qint64(-35000);
        // A blank between the sign and the digits is accepted, unlike a blank between digits.
        QTest::newRow("blank after the sign") << "- 2" << true << qint64(-20000);
        QTest::newRow("leading zeros") << "007.10" << true << qint64(71000);
        QTest::newRow("fifth decimal below half") << "1.00004" << true << qint64(10000);
        QTest::newRow("fifth decimal above half") << "1.00006" << true << qint64(10001);
        // 1.00005 is 10000.5 units; the tie goes to the even neighbour 10000, while 1.00015
        // (10001.5) goes up to 10002.
        QTest::newRow("half to the even below") << "1.00005" << true << qint64(10000);
        QTest::newRow("half to the even above") << "1.00015" << true << qint64(10002);
        // Any digit past the tie breaks it, so 10000.50001 units rounds up to 10001.
        QTest::newRow("just over half") << "1.000050001" << true << qint64(10001);
        // Ties are even in magnitude for negatives too: -1.5 units becomes -2.
        QTest::newRow("negative half to even") << "-0.00015" << true << qint64(-2);
        QTest::newRow("fourteen whole digits")
            << "99999999999999" << true << qint64(999999999999990000);
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("blanks only") << "   " << false << qint64(0);
        QTest::newRow("point only") << "." << false << qint64(0);
        QTest::newRow("sign only") << "-" << false << qint64(0);
        QTest::newRow("letters") << "12a" << false << qint64(0);
        QTest::newRow("letters first") << "abc" << false << qint64(0);
        QTest::newRow("two points") << "1.2.3" << false << qint64(0);
        QTest::newRow("two signs") << "--1" << false << qint64(0);
        QTest::newRow("blank inside") << "1 2" << false << qint64(0);
        QTest::newRow("comma") << "1,5" << false << qint64(0);
        QTest::newRow("exponent") << "1e3" << false << qint64(0);
        // Only ASCII digits count, so full-width digits are refused even though they read as
        // numbers.
        QTest::newRow("full-width digits") << QString::fromUtf8("１２") << false << qint64(0);
        QTest::newRow("fifteen whole digits") << "100000000000000" << false << qint64(0);
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        const std::optional<Money> m = Money::parse(text);
        QCOMPARE(m.has_value(), valid);
        // An invalid row's units column is never compared, so the 0 in those rows is only filler.
        if (valid)
            QTEST(m->units(), "units");
    }

    void rounded_data()
    {
        QTest::addColumn<qint64>("units");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<qint64>("expected");
        // 25000 units is 2.5; rounding to whole yuan gives the even 2 (20000), while 35000 (3.5)
        // goes up to 4.
        QTest::newRow("half to even down") << qint64(25000) << 0 << qint64(20000);
        QTest::newRow("half to even up") << qint64(35000) << 0 << qint64(40000);
        QTest::newRow("above half") << qint64(25001) << 0 << qint64(30000);
        QTest::newRow("negative half") << qint64(-25000) << 0 << qint64(-20000);
        QTest::newRow("negative above half") << qint64(-25001) << 0 << qint64(-30000);
        // 2.675 to two decimals: the kept digit 7 is odd, so the tie goes up to 2.68 (26800);
        // 2.665 keeps the even 6.
        QTest::newRow("cents half even") << qint64(26750) << 2 << qint64(26800);
        QTest::newRow("cents half even down") << qint64(26650) << 2 << qint64(26600);
        QTest::newRow("one decimal") << qint64(12345) << 1 << qint64(12000);
        QTest::newRow("four decimals unchanged") << qint64(12345) << 4 << qint64(12345);
        // More than four decimals is treated as four, so the value comes back unchanged.
        QTest::newRow("beyond four clamps") << qint64(12345) << 6 << qint64(12345);
        // Fewer than zero decimals is treated as zero: 1.5 rounds to the even 2.
        QTest::newRow("below zero clamps") << qint64(15000) << -1 << qint64(20000);
    }
    void rounded()
    {
        QFETCH(qint64, units);
        QFETCH(int, decimals);
        QTEST(Money::fromUnits(units).rounded(decimals).units(), "expected");
    }

    // A factor is taken as the decimal it was written as: 0.9 × 0.0005 lands on a half.
    void times_data()
    {
        QTest::addColumn<qint64>("units");
        QTest::addColumn<double>("factor");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("eight tenths") << qint64(300000) << 0.8 << qint64(240000);
        QTest::newRow("seven tenths") << qint64(100000) << 0.7 << qint64(70000);
        // 5 units × 0.9 is exactly 4.5 when the factor is read as written, so it rounds to the
        // even 4; 15 × 0.9 = 13.5 goes to 14.
        QTest::newRow("half to even down") << qint64(5) << 0.9 << qint64(4);
        QTest::newRow("half to even up") << qint64(15) << 0.9 << qint64(14);
        QTest::newRow("hours") << qint64(300000) << 1.5 << qint64(450000);
        // 300000 × (1/3) lands just off 100000 in binary and still rounds to exactly 100000 units.
        QTest::newRow("a third of an hour") << qint64(300000) << 1.0 / 3.0 << qint64(100000);
        QTest::newRow("negative") << qint64(-5) << 0.9 << qint64(-4);
        QTest::newRow("zero") << qint64(123) << 0.0 << qint64(0);
        QTest::newRow("large") << qint64(999999999999990000) << 1.0 << qint64(999999999999990000);
        // A product past the qint64 range comes out as zero, not as a wrapped or clamped value.
        QTest::newRow("beyond the range") << qint64(10000) << 1e300 << qint64(0);
        QTest::newRow("tiny factor") << qint64(10000) << 1e-30 << qint64(0);
    }
    void times()
    {
        QFETCH(qint64, units);
        QFETCH(double, factor);
        QTEST(Money::fromUnits(units).times(factor).units(), "expected");
    }

    void texts_data()
    {
        QTest::addColumn<qint64>("units");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("fixed");
        QTest::addColumn<QString>("text");
        // Each row gives toString(decimals), always padded to that many decimals, then toText(),
        // which keeps all four places and drops trailing zeros.
        QTest::newRow("whole") << qint64(120000) << 2 << "12.00"
                               << "12";
        QTest::newRow("half") << qint64(125000) << 2 << "12.50"
                              << "12.5";
        QTest::newRow("below one") << qint64(5000) << 2 << "0.50"
                                   << "0.5";
        QTest::newRow("negative below one") << qint64(-2500) << 2 << "-0.25"
                                            << "-0.25";
        QTest::newRow("negative whole") << qint64(-30000) << 0 << "-3"
                                        << "-3";
        QTest::newRow("rounds half to even") << qint64(26750) << 2 << "2.68"
                                             << "2.675";
        QTest::newRow("four decimals") << qint64(1) << 4 << "0.0001"
                                       << "0.0001";
        // -0.0001 rounds to zero at two decimals and is shown without a minus sign, while toText
        // keeps it.
        QTest::newRow("small negative rounds to zero") << qint64(-1) << 2 << "0.00"
                                                       << "-0.0001";
        QTest::newRow("zero") << qint64(0) << 2 << "0.00"
                              << "0";
    }
    void texts()
    {
        QFETCH(qint64, units);
        QFETCH(int, decimals);
        QTEST(Money::fromUnits(units).toString(decimals), "fixed");
        QTEST(Money::fromUnits(units).toText(), "text");
    }

    // A double is worth the decimal it was written as, whatever its binary noise.
    void fromDouble_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("units");
        QTest::newRow("0.1") << 0.1 << qint64(1000);
        QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << qint64(3000);
        // The double nearest 2.675 lies just below it, yet it becomes 26750 units, not 26749.
        QTest::newRow("2.675") << 2.675 << qint64(26750);
        QTest::newRow("1.005") << 1.005 << qint64(10050);
        QTest::newRow("negative") << -19.99 << qint64(-199900);
        // 0.00005 is half a unit, so it rounds to the even 0; 0.00015 (1.5 units) rounds to 2.
        QTest::newRow("fifth decimal half to even") << 0.00005 << qint64(0);
        QTest::newRow("fifth decimal half up to even") << 0.00015 << qint64(2);
        // Widening the float nearest 2.675 to double carries single-precision error, which still
        // reads back as 26750.
        QTest::newRow("single noise") << double(2.675f) << qint64(26750);
        // NaN and an amount too large for a qint64 of units both come out as zero.
        QTest::newRow("not a number") << std::nan("") << qint64(0);
        QTest::newRow("beyond the range") << 1e20 << qint64(0);
    }
    void fromDouble()
    {
        QFETCH(double, value);
        QTEST(Money::fromDouble(value).units(), "units");
    }

    void fromVariant_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<qint64>("units");
        // A null variant is zero; text goes through the same reading as parse(), and text that
        // fails to parse gives zero.
        QTest::newRow("null") << QVariant() << qint64(0);
        QTest::newRow("integer") << QVariant(qint64(7)) << qint64(70000);
        QTest::newRow("real") << QVariant(0.1) << qint64(1000);
        QTest::newRow("text") << QVariant(QStringLiteral("12.5")) << qint64(125000);
        QTest::newRow("unreadable text") << QVariant(QStringLiteral("abc")) << qint64(0);
    }
    void fromVariant()
    {
        QFETCH(QVariant, value);
        QTEST(Money::fromVariant(value).units(), "units");
    }

    // The figures a bill held in single precision: seven significant digits.
    void singleView_data()
    {
        QTest::addColumn<qint64>("units");
        QTest::addColumn<double>("figure");
        QTest::addColumn<qint64>("back");
        QTest::newRow("exact in a single") << qint64(575000) << 57.5 << qint64(575000);
        QTest::newRow("a tenth") << qint64(1000) << 0.1 << qint64(1000);
        QTest::newRow("cents survive") << qint64(1234567) << 123.4567 << qint64(1234567);
        // 12345.675 keeps seven significant digits as 12345.67, so going through single precision
        // gives back 123456700 units.
        QTest::newRow("seven digits") << qint64(123456750) << 12345.67 << qint64(123456700);
        // 123456789 yuan keeps seven digits as 123456800, which is 1234568000000 units on the way
        // back.
        QTest::newRow("large whole")
            << qint64(1234567890000) << 123456800.0 << qint64(1234568000000);
        QTest::newRow("negative") << qint64(-99999) << -9.9999 << qint64(-99999);
    }
    void singleView()
    {
        QFETCH(qint64, units);
        const Money m = Money::fromUnits(units);
        QTEST(m.singleFigure(), "figure");
        QTEST(m.throughSingle().units(), "back");
        QCOMPARE(m.toSingle(), static_cast<float>(m.toDouble()));
    }

    void arithmetic()
    {
        QCOMPARE((units(1000) + units(2000)).units(), qint64(3000));
        QCOMPARE((units(1000) - units(2500)).units(), qint64(-1500));
        QCOMPARE((-units(5)).units(), qint64(-5));
        QCOMPARE((units(5) * 3).units(), qint64(15));
        Money m = Money::yuan(2);
        m += units(5);
        m -= units(10);
        // yuan(2) is 20000 units; +5 then -10 leaves 19995.
        QCOMPARE(m.units(), qint64(19995));
        QVERIFY(units(1) < units(2));
        QVERIFY(Money().isZero());
        QVERIFY(units(-1).isNegative());
        QCOMPARE(Money::yuan(3).toSql().toDouble(), 3.0);
    }

    // 30,000 rows of 0.1 add up to 3000 exactly, where a sum of doubles drifts.
    void sqlSumIsExact()
    {
        TestDb db(false);
        db.exec("CREATE TABLE amounts(x REAL, t TEXT)");
        // One transaction around the 30,000 inserts, committed once below.
        QVERIFY(dbConn().transaction());
        QSqlQuery q(dbConn());
        q.prepare("INSERT INTO amounts(x, t) VALUES(?, ?)");
        for (int i = 0; i < 30000; ++i) {
            q.addBindValue(0.1);
            // Every other row stores the text "0.1" and the rest store NULL, so the text column
            // holds 15000 values.
            q.addBindValue(i % 2 ? QVariant() : QVariant(QStringLiteral("0.1")));
            QVERIFY(q.exec());
        }
        QVERIFY(dbConn().commit());
        QSqlQuery sum = execSql("SELECT " + moneySumSql("x") + ", " + moneySumSql("t") +
                                ", SUM(x) FROM amounts");
        QVERIFY(sum.next());
        // Checked both as a Money and as four-decimal text, so any drift in the last place would
        // show.
        QCOMPARE(moneyFromSum(sum.value(0)), Money::yuan(3000));
        QCOMPARE(moneyFromSum(sum.value(0)).toString(4), QStringLiteral("3000.0000"));
        // Text values count, Null ones do not.
        QCOMPARE(moneyFromSum(sum.value(1)), Money::yuan(1500));
        // An empty set sums to zero, not Null.
        QSqlQuery none = execSql("SELECT " + moneySumSql("x") + " FROM amounts WHERE x > 1");
        // No row has x > 1, yet the query still returns one row with zero in it.
        QVERIFY(none.next());
        QCOMPARE(moneyFromSum(none.value(0)), Money());
    }
};

QTEST_MAIN(TestMoney)
#include "tst_money.moc"
