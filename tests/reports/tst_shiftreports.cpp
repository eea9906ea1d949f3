// The shift statement and the daily report: their lines and totals, the ticket and the report,
// the shift close and the day close, and the plans of their statements on a file without
// statistics.
#include "charging/Settlement.h"
#include "devices/DeviceMap.h"
#include "foundation/Database.h"
#include "foundation/Parameters.h"
#include "foundation/Session.h"
#include "foundation/Upgrades.h"
#include "printing/ui/BandRenderer.h"
#include "reports/RevenueAnalysis.h"
#include "reports/ShiftReports.h"
#include "reports/StockBalance.h"
#include "reports/ui/Form_dtrb.h"
#include "reports/ui/Form_rb.h"
#include "support/DeskFixture.h"
#include "support/PdfText.h"
#include "support/TicketWire.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace velk;
using namespace velk::test;

namespace {

const QDate kDay(2026, 3, 2);

// A settled bill written straight into the database.
void bill(int zhao, const char* jsrc, double je, const char* op, const char* rc = "2026-03-02",
          const char* dzbj = "1", const char* sc1 = " 1: 0")
{
    execSql("INSERT INTO waimxd(zhao, ksrc, jsrc, dj, sc1, je, rc, czyname, dzbj) "
            "VALUES(?, ?, ?, 20, ?, ?, ?, ?, ?)",
            {zhao, QString::fromLatin1(jsrc), QString::fromLatin1(jsrc), QString::fromUtf8(sc1), je,
             QString::fromLatin1(rc), QString::fromUtf8(op), QString::fromLatin1(dzbj)});
}

// A goods sale row; settled unless jzbj is 0.
void goods(const char* name, double count, double price, double amount, const char* op,
           const char* rc = "2026-03-02", int jzbj = 1, const char* dzbj = "1")
{
    execSql("INSERT INTO ckv_zc(dj_id, rc, wlcode, \"count\", price, amount, czyname, fkfs, jzbj, "
            "dzbj) VALUES(1, ?, ?, ?, ?, ?, ?, '现金', ?, ?)",
            {QString::fromLatin1(rc), QString::fromUtf8(name), count, price, amount,
             QString::fromUtf8(op), jzbj, jzbj ? QVariant(QString::fromLatin1(dzbj)) : QVariant()});
}

QStringList lines(const Statement& s)
{
    QStringList out;
    for (int r = 0; r < s.table.rows.size(); ++r) {
        QStringList cells;
        for (int c = 0; c < s.table.columns.size(); ++c)
            cells << s.table.cellText(r, c);
        out << cells.join('|');
    }
    return out;
}

QString marks()
{
    QStringList out;
    QSqlQuery q = execSql("SELECT k || id || ':' || coalesce(dzbj, '-') FROM (SELECT 'b' AS k, "
                          "id, dzbj FROM waimxd UNION ALL SELECT 'g', id, dzbj FROM ckv_zc) "
                          "ORDER BY k, id");
    while (q.next())
        out << q.value(0).toString();
    return out.join(' ');
}

QString simplified(const QString& text)
{
    // pdftotext names some ideographs by the radical sharing their glyph; 长 has no
    // decomposition to read it back by.
    QString t = text;
    t.replace(QChar(0x2ED3), QChar(0x957F));
    return t.normalized(QString::NormalizationForm_KC).simplified();
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// The plan of a statement as one text.
QString plan(const QString& sql, const QVariantList& values)
{
    QSqlQuery q = execSql("EXPLAIN QUERY PLAN " + sql, values);
    QStringList out;
    while (q.next())
        out << q.value(3).toString();
    return out.join(" / ");
}

template <class W> W* child(QWidget* w, const char* name)
{
    W* c = w->findChild<W*>(QString::fromLatin1(name));
    if (!c)
        qWarning("no child %s", name);
    return c;
}

QString grid(QWidget* w)
{
    const QAbstractItemModel* m = child<QTableView>(w, "MSGrid")->model();
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c)
            cells << m->index(r, c).data().toString();
        out << cells.join('|');
    }
    return out.join('\n');
}

QString boxes(QWidget* w)
{
    return child<QLineEdit>(w, "Text2")->text() + "|" + child<QLineEdit>(w, "Text1")->text() + "|" +
           child<QLineEdit>(w, "Text4")->text();
}

QByteArray wire(const QStringList& lines)
{
    QByteArray out = QByteArray::fromHex("1b63010d0a1b57020d0a"); // reset, double size 2
    for (const QString& l : lines)
        out += wireLine(l);
    return out;
}

} // namespace

class TestShiftReports : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        clearDeviceOverrides();
        setSystemPrinterPdfTarget(QString());
    }

    // The operator's lines of the date: bills by settlement time, then goods in voucher order;
    // other operators, dates, open bills and unsettled goods stay out; a name with a quote is
    // just a name.
    void shiftStatementLines()
    {
        TestDb db;
        const char* op = "o'neil";
        bill(7, "2026-03-02 11:00:00", 30, op);
        bill(12, "2026-03-02 09:30:00", 12.5, op, "2026-03-02", "2"); // closed shift: still listed
        bill(3, "2026-03-02 10:00:00", 99, "li");
        bill(4, "2026-03-01 22:00:00", 77, op, "2026-03-01");
        execSql(
            "INSERT INTO waimxd(zhao, ksrc, rc, czyname, dzbj) VALUES(5, '2026-03-02 12:00:00', "
            "'2026-03-02', ?, '1')",
            {QString::fromUtf8(op)}); // an open bill
        goods("  可乐 ", 2, 5, 10, op);
        goods("香烟", 0.125, 20, 2.5, op);
        goods("矿泉水", 1, 3, 3, op, "2026-03-02", 0); // not settled
        goods("矿泉水", 1, 3, 3, "li");

        const Statement s = shiftStatement(QString::fromUtf8(op), kDay);
        QVERIFY(s.ok());
        QCOMPARE(lines(s),
                 (QStringList{"2026-03-02|12|1: 0|20|12.5|2", "2026-03-02|7|1: 0|20|30|1",
                              "2026-03-02|可乐|2.00|5|10|", "2026-03-02|香烟|0.13|20|2.5|"}));
        QCOMPARE(s.tableFeeText(), QStringLiteral("42.5"));
        QCOMPARE(s.otherText(), QStringLiteral("12.5"));
        QCOMPARE(s.totalText(), QStringLiteral("55"));

        // No row for the operator: empty totals, a grand total of 0.
        const Statement none = shiftStatement(QStringLiteral("nobody"), kDay);
        QVERIFY(none.ok());
        QVERIFY(none.table.rows.isEmpty());
        QCOMPARE(none.tableFeeText() + "|" + none.otherText() + "|" + none.totalText(),
                 QStringLiteral("||0"));
        QCOMPARE(
            statementTicket(none, StatementKind::Shift, "星光", kDay, QTime(23, 5, 9), "nobody"),
            (QStringList{"=====星光台球对账单=====", "2026-03-02  23:05:09", "操作员： nobody",
                         "台位费：       元", "其他费：       元", QString(24, '='),
                         "合  计：      0 元", " ", " ", " ", " "}));
    }

    // A goods quantity shows "##0.00", halves away from zero on the decimal figure, in the
    // shift statement and the daily report alike.
    void goodsQuantity_data()
    {
        QTest::addColumn<double>("count");
        QTest::addColumn<QString>("shown");
        QTest::newRow("half") << 0.125 << "0.13";
        QTest::newRow("half below in binary") << 2.675 << "2.68";
        QTest::newRow("fen half") << 1.005 << "1.01";
        QTest::newRow("negative half") << -1.005 << "-1.01";
        QTest::newRow("not a half") << 1.0049 << "1.00";
        QTest::newRow("whole") << 12345.0 << "12345.00";
        QTest::newRow("a dozen whole digits") << 938075518401.235 << "938075518401.24";
    }
    void goodsQuantity()
    {
        QFETCH(double, count);
        QFETCH(QString, shown);
        TestDb db;
        goods("可乐", count, 5, 5, "system");
        const Statement shift = shiftStatement("system", kDay);
        const Statement day = dailyReport(kDay);
        QCOMPARE(lines(shift), QStringList{"2026-03-02|可乐|" + shown + "|5|5|"});
        QCOMPARE(lines(day), lines(shift));
    }

    // The daily report: every operator; one date or a span of settlement times; goods always of
    // the start's date; the table-fee total is "0" without a bill.
    void dailyReportModes()
    {
        TestDb db;
        bill(1, "2026-03-02 10:00:00", 30, "system");
        bill(2, "2026-03-02 23:30:00", 20, "li");
        bill(3, "2026-03-03 01:30:00", 15, "li", "2026-03-03");
        bill(4, "2026-03-03 07:00:00", 40, "li", "2026-03-03");
        goods("可乐", 1, 5, 5, "system");
        goods("香烟", 1, 20, 20, "li", "2026-03-03");

        const Statement day = dailyReport(kDay);
        QVERIFY(day.ok());
        QCOMPARE(lines(day), (QStringList{"2026-03-02|1|1: 0|20|30|1", "2026-03-02|2|1: 0|20|20|2",
                                          "2026-03-02|可乐|1.00|5|5|"}));
        QCOMPARE(day.tableFeeText() + "|" + day.otherText() + "|" + day.totalText(),
                 QStringLiteral("50|5|55"));

        const Statement night = dailyReport(kDay, QDateTime(kDay, QTime(22, 0)),
                                            QDateTime(kDay.addDays(1), QTime(6, 0)));
        QCOMPARE(lines(night),
                 (QStringList{"2026-03-02|2|1: 0|20|20|2", "2026-03-03|3|1: 0|20|15|3",
                              "2026-03-02|可乐|1.00|5|5|"}));
        QCOMPARE(night.totalText(), QStringLiteral("40"));

        // An end before the start lists no bill; a day without bills shows 0, not empty.
        const Statement backwards =
            dailyReport(kDay, QDateTime(kDay, QTime(23, 0)), QDateTime(kDay, QTime(1, 0)));
        QCOMPARE(backwards.table.rows.size(), 1);
        QCOMPARE(backwards.tableFeeText(), QStringLiteral("0"));
        const Statement empty = dailyReport(QDate(2026, 3, 9));
        QCOMPARE(empty.tableFeeText() + "|" + empty.otherText() + "|" + empty.totalText(),
                 QStringLiteral("0||0"));
    }

    // 30,000 bills of one decimal add up to the cent, in the shift statement and the daily
    // report alike; a negative goods total lowers the grand total.
    void exactTotals()
    {
        TestDb db;
        QVERIFY(runSql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                       "i < 30000) INSERT INTO waimxd(zhao, ksrc, jsrc, dj, sc1, je, rc, czyname, "
                       "dzbj) SELECT i % 40 + 1, '2026-03-02 10:00:00', '2026-03-02 11:00:00', 20, "
                       "'1:00', (i % 1000) * 24.7 + 0.1, '2026-03-02', 'system', '1' FROM n"));
        goods("折扣", 1, -80.3, -80.3, "system");
        // Sum of (i mod 1000) * 247 + 1 tenths over i = 1..30000, in whole tenths.
        qint64 tenths = 0;
        for (int i = 1; i <= 30000; ++i)
            tenths += (i % 1000) * 247 + 1;
        const Money expected = Money::fromUnits(tenths * 1000);
        const Statement shift = shiftStatement("system", kDay);
        const Statement day = dailyReport(kDay);
        QCOMPARE(shift.tableFee->units(), expected.units());
        QCOMPARE(day.tableFee->units(), expected.units());
        QCOMPARE(day.tableFeeText(), expected.toText());
        QCOMPARE(shift.otherText(), QStringLiteral("-80.3"));
        QCOMPARE(day.totalText(), (expected - Money::fromUnits(803000)).toText());
    }

    // The closes as a before/after table of marks.
    void closesMoveTheMarks()
    {
        TestDb db;
        bill(1, "2026-03-02 10:00:00", 30, "system");                    // b1
        bill(2, "2026-02-20 10:00:00", 30, "system", "2026-02-20");      // b2: another date
        bill(3, "2026-03-02 10:00:00", 30, "li");                        // b3
        bill(4, "2026-03-01 10:00:00", 30, "li", "2026-03-01", "2");     // b4: li closed before
        bill(5, "2026-03-01 10:00:00", 30, "system", "2026-03-01", "3"); // b5: day closed
        execSql("INSERT INTO waimxd(zhao, ksrc, czyname, dzbj) VALUES(6, '2026-03-02 12:00:00', "
                "'system', '1')");                         // b6: open
        goods("可乐", 1, 5, 5, "system");                  // g1
        goods("可乐", 1, 5, 5, "system", "2026-03-02", 0); // g2: unsettled
        goods("可乐", 1, 5, 5, "li");                      // g3
        const QString start = "b1:1 b2:1 b3:1 b4:2 b5:3 b6:1 g1:1 g2:- g3:1";
        QCOMPARE(marks(), start);

        Outcome o = closeShift("SYSTEM"); // names compare without case
        QCOMPARE(int(o.kind), int(Outcome::Kind::Message));
        QCOMPARE(o.text, QStringLiteral("当前营业员，账务已结清，可以下班了!"));
        QCOMPARE(int(o.icon), int(MsgIcon::Information));
        const QString shiftClosed = "b1:2 b2:2 b3:1 b4:2 b5:3 b6:1 g1:2 g2:- g3:1";
        QCOMPARE(marks(), shiftClosed);
        QCOMPARE(closeShift("system").text, o.text); // twice: nothing more, the message again
        QCOMPARE(marks(), shiftClosed);

        o = closeDay();
        QCOMPARE(o.text, QStringLiteral("当前营业日，账务已结清，可以下班了!"));
        QCOMPARE(marks(), QStringLiteral("b1:3 b2:3 b3:1 b4:3 b5:3 b6:1 g1:3 g2:- g3:1"));
        // Li closes after the day close: the row waits for the next day close.
        closeShift("li");
        QCOMPARE(marks(), QStringLiteral("b1:3 b2:3 b3:2 b4:3 b5:3 b6:1 g1:3 g2:- g3:2"));

        // A failing second statement leaves every mark as it was and reports the error.
        execSql("CREATE TRIGGER no_goods_close BEFORE UPDATE OF dzbj ON ckv_zc "
                "BEGIN SELECT RAISE(ABORT, 'goods locked'); END");
        const QString before = marks();
        o = closeDay();
        QVERIFY(o.isDbError());
        QVERIFY2(o.error.text().contains("goods locked"), qPrintable(o.error.text()));
        QCOMPARE(marks(), before);
        bill(7, "2026-03-02 13:00:00", 30, "li");
        goods("可乐", 1, 5, 5, "li");
        o = closeShift("li");
        QVERIFY(o.isDbError());
        QCOMPARE(marks(),
                 before.section(" g", 0, 0) + " b7:1 g" + before.section(" g", 1) + " g4:1");
    }

    // A hall open all night: goods sold to table 5 on 03-09, whose day is closed at midnight,
    // and settled by the night shift on 03-10 count in the reports of 03-10 and its settler, and
    // the closed day keeps what its report showed at its close. Rows paid before the settlement
    // kept a date (矿泉水) count on their voucher date.
    void goodsCountOnTheDayTheyArePaid_data()
    {
        QTest::addColumn<int>("report");
        QTest::addColumn<QString>("figures");
        const QString paid = "2026-03-10|可乐|5.00|23.5|117.5|\n2026-03-10|香烟|1.00|24|24|\n"
                             "2026-03-10|茶|1.00|68.4|68.4|";
        QTest::newRow("settler's shift statement") << 0 << "209.9\n" + paid;
        QTest::newRow("next day's report") << 1 << "209.9\n" + paid;
        QTest::newRow("next day's report, the night's range") << 2 << "209.9\n" + paid;
        QTest::newRow("closed day's report, as at its close")
            << 3 << "41.4\n2026-03-09|1|1: 0|20|300|1\n2026-03-09|矿泉水|1.00|41.4|41.4|";
        QTest::newRow("goods analysis per date, after the settler's shift close")
            << 4 << "2026-03-09=41.4 2026-03-10=209.9|251.3";
    }
    void goodsCountOnTheDayTheyArePaid()
    {
        QFETCH(int, report);
        TestDb db;
        const QDate sold(2026, 3, 9), paid(2026, 3, 10);
        session().yyDate = sold;
        session().czyName = "li";
        bill(1, "2026-03-09 20:00:00", 300, "li", "2026-03-09");
        goods("矿泉水", 1, 41.4, 41.4, "li", "2026-03-09");
        execSql("INSERT INTO waimxd(zhao, ksrc, dj, dj1, czyname) VALUES(5, '2026-03-09 "
                "22:30:00', 20, 30, 'li')");
        execSql("UPDATE zhdy SET sybj=1 WHERE zhao=5");
        execSql(
            "INSERT INTO ckv_zc(dj_id, rc, wlcode, \"count\", price, amount, czyname, fkfs, "
            "zhao, jzbj) VALUES(2, '2026-03-09', '可乐', 5, 23.5, 117.5, 'li', '刷卡', '5', 0), "
            "(3, '2026-03-09', '香烟', 1, 24, 24, 'li', '刷卡', '5', 0)");
        QVERIFY(!closeShift("li").isDbError());
        QVERIFY(!closeDay().isDbError());
        const QStringList atClose = lines(dailyReport(sold));

        // The night shift on the next business date.
        session().yyDate = paid;
        session().czyName = "wang";
        goods("茶", 1, 68.4, 68.4, "wang", "2026-03-10");
        FakeClock clock(dt("2026-03-10 00:30:00"));
        QVERIFY(settleTable(SettleRequest::current("5", "", "", "0", "0")).ok());

        auto statement = [](const Statement& s) {
            QStringList goodsLines;
            for (const QString& l : lines(s))
                if (!l.section('|', 1, 1).toInt())
                    goodsLines << l;
            return s.otherText() + "\n" + goodsLines.join('\n');
        };
        QString figures;
        switch (report) {
        case 0:
            figures = statement(shiftStatement("wang", paid));
            break;
        case 1:
            figures = statement(dailyReport(paid));
            break;
        case 2:
            figures = statement(dailyReport(paid, QDateTime(paid, QTime(0, 0)),
                                            QDateTime(paid.addDays(1), QTime(6, 0))));
            break;
        case 3: {
            const Statement closed = dailyReport(sold);
            QCOMPARE(lines(closed), atClose);
            figures = closed.otherText() + "\n" + lines(closed).join('\n');
            break;
        }
        default: {
            QVERIFY(!closeShift("wang").isDbError());
            const Analysis a =
                revenueAnalysis(AnalysisKind::Goods, AnalysisGrouping::ByDate, sold, paid, true);
            QStringList out;
            for (int r = 0; r < a.table.rows.size(); ++r)
                out << a.table.cellText(r, 0) + "=" + a.table.cellText(r, 1);
            figures = out.join(' ') + "|" + a.totalText();
        }
        }
        QTEST(figures, "figures");

        // The stock keeps them on the day they left the shelf: the amounts sold each day.
        QCOMPARE(stockBalance(sold, sold, true).totals[6], QStringLiteral("182.90"));
        QCOMPARE(stockBalance(paid, paid, true).totals[6], QStringLiteral("68.40"));
    }

    // On a file without statistics no statement of the statements and closes reads the history
    // tables whole: each finds its rows through an index of its own condition.
    void plansWithoutStatistics_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QString>("index");
        const QVariantList opDay{"system", "2026-03-02"};
        const QVariantList day{"2026-03-02"};
        QTest::newRow("shift fee total")
            << "SELECT count(je), " + moneySumSql("je") + " FROM waimxdall WHERE czyname=? AND rc=?"
            << opDay << "waimxd_day";
        QTest::newRow("shift goods total")
            << "SELECT count(amount) FROM ckv_zcall WHERE czyname=? AND rc=?" << opDay
            << "ckv_zc_jzrc";
        QTest::newRow("shift bill lines")
            << "SELECT rc, zhao, sc1, dj, je, id FROM waimxd WHERE rc=? AND czyname=? AND jsrc IS "
               "NOT NULL ORDER BY jsrc, id"
            << QVariantList{"2026-03-02", "system"} << "waimxd_";
        QTest::newRow("shift goods lines")
            << "SELECT rc, wlcode FROM ckv_zcall WHERE rc=? AND czyname=? ORDER BY id"
            << QVariantList{"2026-03-02", "system"} << "ckv_zc_jzrc";
        QTest::newRow("day bill lines")
            << "SELECT rc, zhao, sc1, dj, je, id FROM waimxd WHERE rc=? AND jsrc IS NOT NULL "
               "ORDER BY jsrc, id"
            << day << "waimxd_";
        QTest::newRow("day range lines")
            << "SELECT rc, zhao, sc1, dj, je, id FROM waimxd WHERE jsrc BETWEEN ? AND ? ORDER BY "
               "jsrc, id"
            << QVariantList{"2026-03-02 00:00:00", "2026-03-03 06:00:00"} << "waimxd_jsrc";
        QTest::newRow("day goods lines")
            << "SELECT rc, wlcode FROM ckv_zcall WHERE rc=? ORDER BY id" << day << "ckv_zc_jzrc";
        const QVariantList year{"2025-01-01", "2025-12-31"};
        QTest::newRow("analysis fees, every mark")
            << "SELECT zhao, " + moneySumSql("je") +
                   " FROM waimxd WHERE rc>=? AND rc<=? GROUP BY "
                   "zhao ORDER BY zhao"
            << year << "waimxd_period";
        QTest::newRow("analysis fees, closed")
            << "SELECT rc, " + moneySumSql("je") +
                   " FROM waimxd WHERE (dzbj='2' OR dzbj='3') AND "
                   "rc>=? AND rc<=? GROUP BY rc ORDER BY rc"
            << year << "waimxd_period";
        QTest::newRow("analysis goods")
            << "SELECT wlcode, " + moneySumSql("amount") +
                   " FROM ckv_zc WHERE jzbj<>0 AND (dzbj='2' OR dzbj='3') AND coalesce(jzrc, "
                   "rc)>=? AND coalesce(jzrc, rc)<=? GROUP BY wlcode ORDER BY wlcode"
            << year << "ckv_zc_jzrc";
        QTest::newRow("stock received before") << "SELECT wlcode, \"count\", amount FROM ckv_sr "
                                                  "WHERE rc < ?"
                                               << QVariantList{"2026-03-01"} << "ckv_sr_rc";
        QTest::newRow("stock sold in range")
            << "SELECT wlcode, \"count\", amount FROM ckv_zc "
               "WHERE rc BETWEEN ? AND ?"
            << QVariantList{"2026-03-01", "2026-03-31"} << "ckv_zc_";
        // Every bill of a member; with no condition at all the query lists every card bill,
        // read as the grid scrolls.
        QTest::newRow("member bills")
            << "SELECT waimxd.id FROM user_lb INNER JOIN waimxd ON user_lb.khao = waimxd.khao "
               "WHERE \"user_lb\".\"khao\"=?"
            << QVariantList{"0001"} << "waimxd_khao";
        QTest::newRow("shift close bills")
            << "UPDATE waimxd SET dzbj='2' WHERE dzbj='1' AND jsrc IS NOT NULL AND czyname=?"
            << QVariantList{"system"} << "waimxd_";
        QTest::newRow("shift close goods")
            << "UPDATE ckv_zc SET dzbj='2' WHERE dzbj='1' AND jzbj<>0 AND czyname=?"
            << QVariantList{"system"} << "ckv_zc_";
        QTest::newRow("day close bills")
            << "UPDATE waimxd SET dzbj='3' WHERE dzbj='2' AND jsrc IS NOT NULL" << QVariantList{}
            << "waimxd_unclosed (dzbj=?)";
        QTest::newRow("day close goods") << "UPDATE ckv_zc SET dzbj='3' WHERE dzbj='2' AND jzbj<>0"
                                         << QVariantList{} << "ckv_zc_unclosed (dzbj=?)";
    }
    void plansWithoutStatistics()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, values);
        QFETCH(QString, index);
        TestDb db;
        QVERIFY(!tableExists("sqlite_stat1"));
        const QString p = plan(sql, values);
        QVERIFY2(!p.contains("SCAN waimxd") && !p.contains("SCAN ckv_zc"), qPrintable(p));
        QVERIFY2(p.contains("USING INDEX " + index) || p.contains("USING COVERING INDEX " + index),
                 qPrintable(p));
        if (!sql.contains("BETWEEN"))
            QVERIFY2(!p.contains("jsrc>?"), qPrintable(p)); // "not null" read as a range
    }

    // An older file without the indexes of the rows not yet closed gets them, once.
    void olderFileGetsTheIndexes()
    {
        TestDb db;
        for (const char* index :
             {"waimxd_unclosed", "ckv_zc_unclosed", "waimxd_period", "ckv_zc_rc"})
            execSql(QString("DROP INDEX %1").arg(index));
        QVERIFY(ensureReportIndexes());
        QVERIFY(ensureReportIndexes());
        QCOMPARE(scalar("SELECT count(*) FROM sqlite_master WHERE type='index' AND name IN "
                        "('waimxd_unclosed', 'ckv_zc_unclosed') AND sql LIKE '%dzbj=''1'' OR "
                        "dzbj=''2''%'")
                     .toInt(),
                 2);
        QCOMPARE(scalar("SELECT count(*) FROM sqlite_master WHERE type='index' AND name IN "
                        "('waimxd_period', 'ckv_zc_rc')")
                     .toInt(),
                 2);
    }

    // The indexes no statement needs any more are dropped from an older file: each costs every
    // settlement or close a write.
    void olderFileLosesUnusedIndexes()
    {
        TestDb db;
        db.exec("CREATE INDEX waimxd_rc ON waimxd(rc)");
        db.exec("CREATE INDEX waimxd_zhao ON waimxd(zhao, jsrc)");
        db.exec("DROP INDEX waimxd_day");
        db.exec("CREATE INDEX waimxd_mark ON waimxd(czyname, dzbj)");
        db.exec("CREATE INDEX ckv_zc_mark ON ckv_zc(czyname, dzbj)");
        db.exec("CREATE INDEX ckv_zc_period ON ckv_zc(rc, jzbj, dzbj, wlcode, amount)");
        QVERIFY(ensureReportIndexes());
        QCOMPARE(scalar("SELECT count(*) FROM sqlite_master WHERE name IN ('waimxd_rc', "
                        "'waimxd_zhao', 'waimxd_mark', 'ckv_zc_mark', 'ckv_zc_period')")
                     .toInt(),
                 0);
        QCOMPARE(scalar("SELECT count(*) FROM sqlite_master WHERE name='waimxd_day'").toInt(), 1);
    }

    // The shift statement window: boxes, grid, ticket bytes, the report's PDF, the close.
    void shiftWindow()
    {
        DeskFixture d;
        session().yyDate = kDay;
        params().coName = QStringLiteral("星光");
        bill(7, "2026-03-02 11:00:00", 30, "system");
        goods("可乐", 2, 5, 10, "system");
        d.open();
        d.clock.set(dt("2026-03-02 23:05:09"));
        Form_dtrb* w = Form_dtrb::open();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("操作员营业日报"));
        QCOMPARE(child<QLineEdit>(w, "Text5")->text(), QStringLiteral("system"));
        QVERIFY(child<QCheckBox>(w, "Check1")->isChecked());
        QCOMPARE(grid(w), QStringLiteral("2026-03-02|7|1: 0|20|30|1\n2026-03-02|可乐|2.00|5|10|"));
        QCOMPARE(boxes(w), QStringLiteral("30|10|40"));
        QCOMPARE(child<QAction>(w, "Add")->toolTip(), QStringLiteral("对账换班"));

        QTemporaryDir dir;
        const QString lp = dir.filePath("lp0");
        QFile(lp).open(QIODevice::WriteOnly);
        setDeviceOverride("LPT1", lp);
        child<QAction>(w, "print")->trigger();
        QCOMPARE(readAll(lp),
                 wire({"=====星光台球对账单=====", "2026-03-02  23:05:09", "操作员： system",
                       "位号  时长  单价  金额", "7     1: 0   20   30", "可乐     2.00   5   10",
                       "台位费：      30 元", "其他费：      10 元", QString(24, '='),
                       "合  计：      40 元", " ", " ", " ", " "}));
        QVERIFY2(d.messages.messages.isEmpty(), qPrintable(d.messages.lastText()));

        // No port: nothing printed, a message.
        setDeviceOverride("LPT1", dir.filePath("missing"));
        child<QAction>(w, "print")->trigger();
        QVERIFY(d.messages.lastText().contains(QStringLiteral("小票未打印")));
        QVERIFY(!QFile::exists(dir.filePath("missing")));
        d.messages.clear();

        // Unticked: the report on the system printer (here a PDF).
        const QString pdf = dir.filePath("rb.pdf");
        setSystemPrinterPdfTarget(pdf);
        DialogAnswerer ok([](QDialog*) { return int(QDialog::Accepted); });
        child<QCheckBox>(w, "Check1")->setChecked(false);
        child<QAction>(w, "print")->trigger();
        const QString text = simplified(pdfText(pdf));
        for (const char* part : {"营业员收款式报告", "system", "日 期", "时长 数量", "金 额",
                                 "2026-03-02 7 1: 0 20 30", "2026-03-02 可乐 2.00 5 10",
                                 "台位费用 30 其他消费 10 合计金额 40"})
            QVERIFY2(text.contains(QString::fromUtf8(part)),
                     qPrintable(part + QString(" in ") + text));

        // The close marks, says so, and leaves the screen as it was.
        child<QAction>(w, "Add")->trigger();
        QCOMPARE(d.messages.texts(), QStringList{"当前营业员，账务已结清，可以下班了!"});
        QCOMPARE(marks(), QStringLiteral("b1:2 g1:2"));
        QCOMPARE(boxes(w), QStringLiteral("30|10|40"));

        // The entry again brings the same window without computing it again.
        bill(8, "2026-03-02 12:00:00", 50, "system");
        d.open()->action("find_1")->trigger();
        QCOMPARE(Form_main::instance()->findSubWindow("Form_dtrb"), w);
        QCOMPARE(boxes(w), QStringLiteral("30|10|40"));
        child<QAction>(w, "Quit")->trigger();
        flushDeletes();
        d.open()->action("find_1")->trigger();
        auto* again = Form_main::instance()->findSubWindow("Form_dtrb");
        QVERIFY(again);
        QCOMPARE(boxes(again), QStringLiteral("80|10|90"));
    }

    // The daily report window: the range check box, "查询", the ticket without the operator,
    // the close, and a failed query shown as an error with no lines.
    void dailyWindow()
    {
        DeskFixture d;
        session().yyDate = kDay;
        params().coName = QStringLiteral("星光");
        bill(1, "2026-03-02 10:00:00", 30, "system");
        bill(2, "2026-03-03 01:30:00", 15, "li", "2026-03-03", "2");
        goods("可乐", 1, 5, 5, "li");
        d.open();
        d.clock.set(dt("2026-03-03 02:00:00"));
        Form_rb* w = Form_rb::open();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("营业日报"));
        QVERIFY(!child<QCheckBox>(w, "ChckTime")->isChecked());
        QCOMPARE(grid(w), QStringLiteral("2026-03-02|1|1: 0|20|30|1\n2026-03-02|可乐|1.00|5|5|"));
        QCOMPARE(boxes(w), QStringLiteral("30|5|35"));

        // Ticking changes the display only; "查询" computes the night.
        auto* from = child<QDateTimeEdit>(w, "drc");
        auto* to = child<QDateTimeEdit>(w, "Drc1");
        child<QCheckBox>(w, "ChckTime")->setChecked(true);
        QCOMPARE(from->displayFormat(), QStringLiteral("yyyy-MM-dd HH:mm"));
        QCOMPARE(from->text(), QStringLiteral("2026-03-02 00:00"));
        QCOMPARE(to->text(), QStringLiteral("2026-03-03 06:00"));
        QCOMPARE(boxes(w), QStringLiteral("30|5|35"));
        from->setDateTime(QDateTime(kDay, QTime(12, 0)));
        child<QAction>(w, "Find")->trigger();
        QCOMPARE(grid(w), QStringLiteral("2026-03-03|2|1: 0|20|15|2\n2026-03-02|可乐|1.00|5|5|"));
        QCOMPARE(boxes(w), QStringLiteral("15|5|20"));

        QTemporaryDir dir;
        const QString lp = dir.filePath("lp0");
        QFile(lp).open(QIODevice::WriteOnly);
        setDeviceOverride("LPT1", lp);
        child<QAction>(w, "print")->trigger();
        QCOMPARE(readAll(lp),
                 wire({"====星光台球日报====", "2026-03-02  02:00:00", "位号  时长  单价  金额",
                       "2     1: 0   20   15", "可乐     1.00   5   5", "台位费：      15 元",
                       "其他费：      5 元", QString(24, '='), "合  计：      20 元", " ", " ", " ",
                       " "}));

        child<QAction>(w, "Add")->trigger();
        QCOMPARE(d.messages.texts(), QStringList{"当前营业日，账务已结清，可以下班了!"});
        QCOMPARE(marks(), QStringLiteral("b1:1 b2:3 g1:1"));
        d.messages.clear();

        // A query that fails: the error, and no statement that looks complete.
        execSql("DROP VIEW ckv_zcall");
        child<QAction>(w, "Find")->trigger();
        QCOMPARE(d.messages.messages.size(), 1);
        QCOMPARE(int(d.messages.messages[0].icon), int(MsgIcon::Critical));
        QCOMPARE(grid(w), QString());
        QCOMPARE(boxes(w), QStringLiteral("||"));
    }

    // A day at the front desk by two operators: tables opened and settled with goods, a counter
    // sale; each operator's statement and the daily report add up what the desk showed at each
    // settlement, on screen, on the ticket and on paper, and the closes set the marks.
    void dayOfTwoOperators()
    {
        DeskFixture d;
        session().yyDate = kDay;
        params().coName = QStringLiteral("星光");
        d.db.exec("INSERT INTO czyzd(czy_name, czy_pass, sys_tag, zk, xtgl) VALUES('li', NULL, 0, "
                  "0, 'AB')");
        Form_menu* desk = d.open();
        if (desk->printOn())
            desk->action("menu_yygl_6")->trigger();
        struct Settled {
            QString op;
            int zhao;
            QString fee, goods;
        };
        QList<Settled> settled;
        auto play = [&](const char* op, int zhao, const char* start, const char* end,
                        double goodsAmount) {
            session().czyName = QString::fromLatin1(op);
            d.clock.set(dt(start));
            QComboBox* c = desk->DataCombo1();
            c->setCurrentIndex(c->findText(QString::number(zhao)));
            emit c->activated(c->currentIndex());
            desk->Txtkhao()->clear();
            desk->Txtyj()->setText("100");
            desk->Txttx()->setText("0");
            desk->action("js")->trigger();
            if (goodsAmount != 0)
                execSql(
                    "INSERT INTO ckv_zc(dj_id, rc, wlcode, \"count\", price, amount, czyname, "
                    "fkfs, zhao, jzbj) VALUES(1, '2026-03-02', '可乐', 2, ?, ?, 'system', '刷卡', "
                    "?, 0)",
                    {goodsAmount / 2, goodsAmount, QString::number(zhao)});
            d.clock.set(dt(end));
            desk->action("jz")->trigger();
            settled << Settled{session().czyName, zhao, desk->Txtmony()->text(),
                               desk->TxtCkv_zc()->text()};
        };
        play("system", 1, "2026-03-02 10:00:00", "2026-03-02 11:30:00", 10);
        play("system", 3, "2026-03-02 14:00:00", "2026-03-02 14:40:00", 0);
        play("li", 2, "2026-03-02 12:00:00", "2026-03-02 13:15:00", 7.5);
        // Li's counter sale.
        goods("矿泉水", 3, 2.5, 7.5, "li");
        QVERIFY2(d.messages.messages.isEmpty(), qPrintable(d.messages.lastText()));

        auto sumOf = [&](const QString& op, bool goodsToo) {
            Money m;
            for (const Settled& s : settled)
                if (op.isEmpty() || s.op == op)
                    m += *Money::parse(goodsToo ? (s.goods.isEmpty() ? "0" : s.goods) : s.fee);
            return m;
        };
        const Money sysFee = sumOf("system", false), liFee = sumOf("li", false);
        const Money sysGoods = sumOf("system", true);
        const Money liGoods = sumOf("li", true) + *Money::parse("7.5"); // with the counter sale
        QVERIFY(!sysFee.isZero() && !liFee.isZero());

        // Li's statement, and its ticket.
        desk->action("find_1")->trigger();
        auto* w = Form_main::instance()->findSubWindow("Form_dtrb");
        QVERIFY(w);
        QCOMPARE(boxes(w),
                 liFee.toText() + "|" + liGoods.toText() + "|" + (liFee + liGoods).toText());
        QCOMPARE(child<QTableView>(w, "MSGrid")->model()->rowCount(),
                 3); // one bill, two goods lines
        QTemporaryDir dir;
        const QString lp = dir.filePath("lp0");
        QFile(lp).open(QIODevice::WriteOnly);
        setDeviceOverride("LPT1", lp);
        d.clock.set(dt("2026-03-02 22:00:00"));
        child<QAction>(w, "print")->trigger();
        const QByteArray ticket = readAll(lp);
        QVERIFY(ticket.contains(wireLine("操作员： li")));
        QVERIFY(ticket.contains(wireLine("合  计：      " + (liFee + liGoods).toText() + " 元")));
        QVERIFY(ticket.contains(wireLine("矿泉水     3.00   2.5   7.5")));
        child<QAction>(w, "Add")->trigger();
        child<QAction>(w, "Quit")->trigger();
        flushDeletes();

        // System's statement.
        session().czyName = "system";
        desk->action("find_1")->trigger();
        w = Form_main::instance()->findSubWindow("Form_dtrb");
        QCOMPARE(boxes(w),
                 sysFee.toText() + "|" + sysGoods.toText() + "|" + (sysFee + sysGoods).toText());
        QCOMPARE(child<QTableView>(w, "MSGrid")->model()->rowCount(),
                 3); // two bills, one goods line

        // The day: on screen and on paper.
        desk->action("find_2")->trigger();
        auto* day = Form_main::instance()->findSubWindow("Form_rb");
        QVERIFY(day);
        const Money fee = sysFee + liFee, other = sysGoods + liGoods;
        QCOMPARE(boxes(day), fee.toText() + "|" + other.toText() + "|" + (fee + other).toText());
        QCOMPARE(child<QTableView>(day, "MSGrid")->model()->rowCount(), 6);
        const QString pdf = dir.filePath("day.pdf");
        setSystemPrinterPdfTarget(pdf);
        DialogAnswerer ok([](QDialog*) { return int(QDialog::Accepted); });
        child<QCheckBox>(day, "Check1")->setChecked(false);
        child<QAction>(day, "print")->trigger();
        const QString text = simplified(pdfText(pdf));
        QVERIFY2(text.contains("台位费用 " + fee.toText() + " 其他消费 " + other.toText() +
                               " 合计金额 " + (fee + other).toText()),
                 qPrintable(text));

        // Li closed the shift, system did not: the day close takes li's rows only.
        d.messages.clear();
        child<QAction>(day, "Add")->trigger();
        QCOMPARE(d.messages.texts(), QStringList{"当前营业日，账务已结清，可以下班了!"});
        QCOMPARE(scalar("SELECT group_concat(czyname || dzbj, ' ') FROM (SELECT czyname, dzbj FROM "
                        "waimxd WHERE jsrc IS NOT NULL UNION ALL SELECT czyname, dzbj FROM ckv_zc "
                        "ORDER BY 1, 2)")
                     .toString(),
                 QStringLiteral("li3 li3 li3 system1 system1 system1"));
    }
};

QTEST_MAIN(TestShiftReports)
#include "tst_shiftreports.moc"
