// The revenue analyses: periods, which rows each analysis counts, the grouping, and the windows
// showing and printing the same figures.
#include "foundation/Database.h"
#include "foundation/Parameters.h"
#include "foundation/Session.h"
#include "printing/ui/BandRenderer.h"
#include "reports/RevenueAnalysis.h"
#include "reports/ui/Form_yyfx.h"
#include "support/DeskFixture.h"
#include "support/PdfText.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace velk;
using namespace velk::test;

namespace {

// Bills and goods rows of March 2026 in every state the analyses tell apart.
void fixture()
{
    // Each entry is table, business date, amount and closing mark, split on '|'. The 02-28 and
    // 04-01 bills lie outside March, so every March period must leave out their 99 and 77. The
    // mark-1 bill of 30 on 03-01 is the one the closed-only rows drop.
    const char* bills[] = {// zhao, rc, je, dzbj
                           "1|2026-03-01|30|1", "2|2026-03-01|20.5|2", "1|2026-03-02|15|3",
                           "3|2026-03-31|40|2", "1|2026-02-28|99|3",   "2|2026-04-01|77|3"};
    // Each bill becomes one waimxd row; the fields are positional, so a wrong field count in a
    // literal would index past the split list.
    for (const char* b : bills) {
        // Latin-1 is enough here because the bill literals hold only ASCII digits, dates and
        // separators, unlike the goods below.
        const QStringList f = QString::fromLatin1(b).split('|');
        // The start and end times are built from the business date at 10:00 and 11:00, so each
        // bill stays inside its own day.
        execSql(
            "INSERT INTO waimxd(zhao, ksrc, jsrc, je, rc, czyname, dzbj) VALUES(?, ?, ?, ?, ?, "
            "'system', ?)",
            {f[0].toInt(), f[1] + " 10:00:00", f[1] + " 11:00:00", f[2].toDouble(), f[1], f[3]});
    }
    // Bill 4 is open: it has no amount, end time or business date. A date-bounded analysis can
    // therefore never count it, whatever its mark '1'.
    execSql("INSERT INTO waimxd(zhao, ksrc, czyname, dzbj) VALUES(4, '2026-03-02 12:00:00', "
            "'system', '1')"); // open: no business date
    // In March, only the rows with jzbj 1 and a mark of 2 or 3 reach the expected goods figures
    // (10+20 on 03-01, 3.5 on 03-31). The two 03-02 rows drop out: one has mark 1, the other jzbj
    // 0 and no mark.
    const char* goods[] = {    // wlcode, rc, amount, jzbj, dzbj
                           "可乐|2026-03-01|10|1|2",    "香烟|2026-03-01|20|1|3",
                           "可乐|2026-03-02|5|1|1",     "可乐|2026-03-02|7|0|",
                           "矿泉水|2026-03-31|3.5|1|3", "可乐|2026-04-01|9|1|3"};
    for (const char* g : goods) {
        // UTF-8 decoding keeps the Chinese goods names intact; Latin-1 would mangle them.
        const QStringList f = QString::fromUtf8(g).split('|');
        // Each sale is one unit at a price equal to its amount. An empty mark field becomes SQL
        // NULL rather than an empty string.
        execSql("INSERT INTO ckv_zc(dj_id, rc, wlcode, \"count\", price, amount, czyname, jzbj, "
                "dzbj) VALUES(1, ?, ?, 1, ?, ?, 'system', ?, ?)",
                {f[1], f[0], f[2].toDouble(), f[2].toDouble(), f[3].toInt(),
                 f[4].isEmpty() ? QVariant() : QVariant(f[4])});
    }
}

// Joins each row's first two cells as "key=amount" with single spaces. An analysis with no rows
// gives an empty string, which is what the empty-result cases expect.
QString rows(const Analysis& a)
{
    QStringList out;
    for (int r = 0; r < a.table.rows.size(); ++r)
        out << a.table.cellText(r, 0) + "=" + a.table.cellText(r, 1);
    return out.join(' ');
}

} // namespace

class TestRevenueAnalysis : public QObject {
    Q_OBJECT
private slots:
    // Runs after every test function, even one that stopped at a failed check, so a PDF printer
    // target never leaks into the next test.
    void cleanup() { setSystemPrinterPdfTarget(QString()); }

    // Each row gives today's date, the period text chosen and the expected "start end" pair; an
    // empty pair means no period was found.
    void periods_data()
    {
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("period");
        QTest::newRow("day") << "2026-03-17"
                             << "当天"
                             << "2026-03-17 2026-03-17";
        QTest::newRow("month so far") << "2026-03-17"
                                      << "当月迄今"
                                      << "2026-03-01 2026-03-17";
        QTest::newRow("month") << "2026-04-17"
                               << "本月"
                               << "2026-04-01 2026-04-30";
        QTest::newRow("year so far") << "2026-03-17"
                                     << "当年迄今"
                                     << "2026-01-01 2026-03-17";
        // The padded " 本年 " shows that the choice is matched after trimming spaces.
        QTest::newRow("year") << "2026-03-17"
                              << " 本年 "
                              << "2026-01-01 2026-12-31";
        // The four February rows cover the leap-year rules: 2000 is a leap year (divisible by
        // 400), 1900 is not (century), 2024 is, and 2026 is not.
        QTest::newRow("february of 2000") << "2000-02-03"
                                          << "本月"
                                          << "2000-02-01 2000-02-29";
        QTest::newRow("february of 1900") << "1900-02-03"
                                          << "本月"
                                          << "1900-02-01 1900-02-28";
        QTest::newRow("february of 2024") << "2024-02-03"
                                          << "本月"
                                          << "2024-02-01 2024-02-29";
        QTest::newRow("february of 2026") << "2026-02-03"
                                          << "本月"
                                          << "2026-02-01 2026-02-28";
        // An unknown choice gives no period, so the ternary below turns it into an empty string.
        QTest::newRow("other text") << "2026-03-17"
                                    << "上月"
                                    << "";
    }
    void periods()
    {
        QFETCH(QString, today);
        QFETCH(QString, choice);
        QFETCH(QString, period);
        const auto p = analysisPeriod(choice, QDate::fromString(today, Qt::ISODate));
        QCOMPARE(p ? p->first.toString(Qt::ISODate) + " " + p->second.toString(Qt::ISODate)
                   : QString(),
                 period);
        // Month 13 is out of range, and the day count for it is 0.
        QCOMPARE(f_Daysfunc(2026, 13), 0);
    }

    void whatIsCounted_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("grouping");
        QTest::addColumn<bool>("useMark");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("total");
        // The enums are stored as ints because the data columns are declared int, and they are
        // cast back in whatTisCounted.
        const int fees = int(AnalysisKind::TableFees), goods = int(AnalysisKind::Goods);
        const int byDate = int(AnalysisGrouping::ByDate), byKey = int(AnalysisGrouping::ByKey);
        // Every mark: 03-01 is 30+20.5=50.5; then 15 and 40; the total is 105.5.
        QTest::newRow("fees per date, every mark") << fees << byDate << false << "2026-03-01"
                                                   << "2026-03-31"
                                                   << "2026-03-01=50.5 2026-03-02=15 2026-03-31=40"
                                                   << "105.5";
        // Closed only drops the mark-1 bill of 30, so 03-01 falls to 20.5 and the total to 75.5.
        QTest::newRow("fees per date, closed only") << fees << byDate << true << "2026-03-01"
                                                    << "2026-03-31"
                                                    << "2026-03-01=20.5 2026-03-02=15 2026-03-31=40"
                                                    << "75.5";
        // By table, table 1 is 30+15=45, while its 99 bill on 02-28 lies outside the period.
        QTest::newRow("fees per table") << fees << byKey << false << "2026-03-01"
                                        << "2026-03-31"
                                        << "1=45 2=20.5 3=40"
                                        << "105.5";
        // The goods rows give 33.5 here with the mark off, and the same 33.5 with it on in the
        // next row.
        QTest::newRow("goods per date, mark on or off") << goods << byDate << false << "2026-03-01"
                                                        << "2026-03-31"
                                                        << "2026-03-01=30 2026-03-31=3.5"
                                                        << "33.5";
        QTest::newRow("goods per goods") << goods << byKey << true << "2026-03-01"
                                         << "2026-03-31"
                                         << "可乐=10 矿泉水=3.5 香烟=20"
                                         << "33.5";
        // A reversed range still gives a valid analysis, but with no rows and an empty total text,
        // not "0".
        QTest::newRow("start after end") << fees << byDate << false << "2026-03-31"
                                         << "2026-03-01"
                                         << ""
                                         << "";
        QTest::newRow("an empty day") << goods << byKey << false << "2026-03-15"
                                      << "2026-03-15"
                                      << ""
                                      << "";
    }
    // Each data row builds a new TestDb and refills the fixture before running one analysis; it
    // then checks that the call succeeded and compares the joined rows and the total text.
    void whatIsCounted()
    {
        QFETCH(int, kind);
        QFETCH(int, grouping);
        QFETCH(bool, useMark);
        QFETCH(QString, start);
        QFETCH(QString, end);
        TestDb db;
        fixture();
        const Analysis a = revenueAnalysis(AnalysisKind(kind), AnalysisGrouping(grouping),
                                           QDate::fromString(start, Qt::ISODate),
                                           QDate::fromString(end, Qt::ISODate), useMark);
        QVERIFY(a.ok());
        QTEST(rows(a), "rows");
        QTEST(a.totalText(), "total");
    }

    // Goods count on the day they were paid, from the daily summaries and from the rows alike:
    // table goods sold on 03-09 and settled on 03-10 on 03-10, a counter sale on its voucher
    // date, a row settled before that day was kept (none) on its voucher date; a row closed only
    // after the settlement still counts where it was paid.
    void goodsOnTheDayPaid_data()
    {
        QTest::addColumn<int>("grouping");
        QTest::addColumn<bool>("summary");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("total");
        const int byDate = int(AnalysisGrouping::ByDate), byKey = int(AnalysisGrouping::ByKey);
        // Each case runs twice, once with the daily summary table and once with it dropped, and
        // both must give the same figures.
        for (bool summary : {true, false}) {
            // The suffix keeps the names of the two runs' data rows distinct.
            const QByteArray from = summary ? "" : ", from the rows";
            // The tea sale settles on 03-08. The water has no settlement date, so it stays on its
            // voucher date, 03-09 (41.4). 03-10 collects 117.5+24=141.5, which makes 188.9 in all.
            QTest::newRow("per date" + from) << byDate << summary << "2026-03-01"
                                             << "2026-03-31"
                                             << "2026-03-08=6 2026-03-09=41.4 2026-03-10=141.5"
                                             << "188.9";
            QTest::newRow("per goods, the day paid" + from) << byKey << summary << "2026-03-10"
                                                            << "2026-03-10"
                                                            << "可乐=117.5 香烟=24"
                                                            << "141.5";
            QTest::newRow("per goods, the day sold" + from) << byKey << summary << "2026-03-09"
                                                            << "2026-03-09"
                                                            << "矿泉水=41.4"
                                                            << "41.4";
        }
    }
    void goodsOnTheDayPaid()
    {
        QFETCH(int, grouping);
        QFETCH(bool, summary);
        QFETCH(QString, start);
        QFETCH(QString, end);
        TestDb db;
        // Fields are goods name, voucher date, settlement date, amount and mark. An empty
        // settlement date is stored as NULL.
        const char* goods[] = {// wlcode, rc, jzrc, amount, dzbj
                               "可乐|2026-03-09|2026-03-10|117.5|3",
                               "香烟|2026-03-09|2026-03-10|24|1", "矿泉水|2026-03-09||41.4|3",
                               "茶|2026-03-08|2026-03-08|6|2"};
        for (const char* g : goods) {
            const QStringList f = QString::fromUtf8(g).split('|');
            execSql("INSERT INTO ckv_zc(dj_id, rc, jzrc, wlcode, \"count\", price, amount, "
                    "czyname, jzbj, dzbj) VALUES(1, ?, ?, ?, 1, ?, ?, 'wang', 1, ?)",
                    {f[1], f[2].isEmpty() ? QVariant() : QVariant(f[2]), f[0], f[3].toDouble(),
                     f[3].toDouble(), f[4]});
        }
        // Raising the cigarettes' mark from 1 to 2 closes that row only after it was settled.
        // Under useMark it must still count on 03-10.
        execSql("UPDATE ckv_zc SET dzbj='2' WHERE dzbj='1'"); // the settler's shift close
        // With ckv_day gone, the analysis has to work from the goods rows themselves.
        if (!summary)
            db.exec("DROP TABLE ckv_day");
        const Analysis a = revenueAnalysis(AnalysisKind::Goods, AnalysisGrouping(grouping),
                                           QDate::fromString(start, Qt::ISODate),
                                           QDate::fromString(end, Qt::ISODate), true);
        QVERIFY(a.ok());
        QTEST(rows(a), "rows");
        QTEST(a.totalText(), "total");
    }

    // The window: the period choice computes, the grouping waits for "查询", an empty result
    // keeps ten empty rows, and the paper carries the figures on screen.
    void windowShowsAndPrints()
    {
        DeskFixture d;
        // Report parameter 报表是否使用结帐标记 is set to '0' and then reloaded, so the fee window counts
        // bills of every mark (105.5, not 75.5).
        d.db.exec("UPDATE stcs SET valuenr='0' WHERE sm='报表是否使用结帐标记'");
        d.db.reloadParameters();
        fixture();
        // The clock is fixed at 03-20, a day with no fixture bill, so the opening "today" query is
        // empty.
        d.clock.set(dt("2026-03-20 10:00:00"));
        d.open()->action("find_3")->trigger();
        auto* w = qobject_cast<Form_yyfx*>(Form_main::instance()->findSubWindow("Form_yyfx"));
        QVERIFY(w);
        const QAbstractItemModel* grid = w->findChild<QTableView*>("MSGrid")->model();
        auto cell = [grid](int r, int c) { return grid->index(r, c).data().toString(); };
        auto* total = w->findChild<QLineEdit*>("Text2");
        // An empty result still shows ten blank rows, and the total box is left empty.
        QCOMPARE(grid->rowCount(), 10); // today has no bill
        QCOMPARE(total->text(), QString());

        auto* period = w->findChild<QComboBox*>("CmdKind");
        // setCurrentIndex does not emit activated, which Qt sends only on user interaction, so the
        // signal is emitted by hand to run the period choice.
        period->setCurrentIndex(2); // 本月
        emit period->activated(2);
        QCOMPARE(w->findChild<QDateEdit*>("Pfinish")->date(), QDate(2026, 3, 31));
        QCOMPARE(grid->rowCount(), 3);
        QCOMPARE(cell(0, 0) + "=" + cell(0, 1), QStringLiteral("2026-03-01=50.5"));
        QCOMPARE(total->text(), QStringLiteral("105.5"));

        w->findChild<QRadioButton*>("Option2")->setChecked(true);
        // Checking the table grouping alone leaves the grid as it was, until Find is triggered.
        QCOMPARE(cell(0, 0), QStringLiteral("2026-03-01")); // not yet
        w->findChild<QAction*>("Find")->trigger();
        QCOMPARE(grid->headerData(0, Qt::Horizontal).toString(), QStringLiteral("台位号"));
        // The third row after grouping is table 3 with its single 40 bill.
        QCOMPARE(cell(2, 0) + "=" + cell(2, 1), QStringLiteral("3=40"));

        QTemporaryDir dir;
        const QString pdf = dir.filePath("yyfx.pdf");
        setSystemPrinterPdfTarget(pdf);
        // Every dialog the print action opens is accepted, so the report goes to the temporary
        // PDF.
        DialogAnswerer ok([](QDialog*) { return int(QDialog::Accepted); });
        w->findChild<QAction*>("print")->trigger();
        // simplified() collapses the extracted text's spacing, so "1 45" matches however the cells
        // are laid out.
        const QString text = pdfText(pdf).simplified();
        for (const QString& part :
             {QStringLiteral("收入分析报告"), QStringLiteral("日期从 2026-03-01 至 2026-03-31"),
              QStringLiteral("台位号"), QStringLiteral("1 45"), QStringLiteral("2 20.5"),
              QStringLiteral("3 40"), QStringLiteral("合计金额 105.5")})
            QVERIFY2(text.contains(part), qPrintable(part + " in " + text));

        // The goods window counts only closed, settled sales.
        d.open()->action("find_4")->trigger();
        // The goods window reads the parameter that was set to '0', yet still totals only the 33.5
        // of closed, settled sales.
        auto* g = Form_main::instance()->findSubWindow("Form_yyfxsp");
        QVERIFY(g);
        auto* gp = g->findChild<QComboBox*>("CmdKind");
        gp->setCurrentIndex(2);
        emit gp->activated(2);
        QCOMPARE(g->findChild<QLineEdit*>("Text2")->text(), QStringLiteral("33.5"));
        QCOMPARE(g->findChild<QRadioButton*>("Option2")->text(), QStringLiteral("按商品分类"));
    }
};

// QTEST_MAIN supplies main() with the application object that the widget tests need.
QTEST_MAIN(TestRevenueAnalysis)
#include "tst_revenueanalysis.moc"
