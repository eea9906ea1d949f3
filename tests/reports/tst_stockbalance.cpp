// The stock balance: figures per goods equal to sums taken here from the voucher rows, the
// boundaries of the range, hidden zero lines, goods no longer in the catalogue, the empty
// range, and the window that prints only after a balance.
#include "foundation/Database.h"
#include "foundation/Session.h"
#include "printing/ui/BandRenderer.h"
#include "reports/StockBalance.h"
#include "reports/ui/Form_sfjcJs.h"
#include "support/DeskFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <array>

using namespace velk;
using namespace velk::test;

namespace {

// Three catalogue goods go in, with 香烟 coded 0101 ahead of 可乐 coded 0102 although inserted after
// it. The vouchers touch both edges of March and the day after it, and 旧货 has vouchers but no
// catalogue entry.
void fixture()
{
    execSql("INSERT INTO spzd(headcode, name, spdw, spdj) VALUES('0102', '可乐', '瓶', 5), "
            "('0101', '香烟', '包', 20), ('0201', '矿泉水', '瓶', 2)");
    // Each entry is name|date|count|amount. The price is always 1 and the amount is given on its
    // own.
    const char* in[] = {"可乐|2026-02-10|24|60", "可乐|2026-03-01|12|30", "香烟|2026-03-15|10|150",
                        "矿泉水|2026-02-01|5|5", "旧货|2026-03-05|3|9",   "可乐|2026-04-01|50|99"};
    for (const char* r : in) {
        const QStringList f = QString::fromUtf8(r).split('|');
        execSql(
            "INSERT INTO ckv_sr(dj_id, rc, wlcode, \"count\", price, amount) VALUES(1, ?, ?, ?, "
            "1, ?)",
            {f[1], f[0], f[2].toDouble(), f[3].toDouble()});
    }
    // The fifth field is jzbj. The 2026-03-31 row has jzbj 0, and expected() still counts it as
    // issued.
    const char* out[] = {"可乐|2026-02-20|4|20|1", "可乐|2026-03-31|2|10|0",
                         "香烟|2026-03-16|1|25.5|1", "矿泉水|2026-02-05|5|5|1",
                         "可乐|2026-04-02|1|5|1"};
    for (const char* r : out) {
        const QStringList f = QString::fromUtf8(r).split('|');
        execSql(
            "INSERT INTO ckv_zc(dj_id, rc, wlcode, \"count\", price, amount, jzbj) VALUES(1, ?, "
            "?, ?, 1, ?, ?)",
            {f[1], f[0], f[2].toDouble(), f[3].toDouble(), f[4].toInt()});
    }
}

// Brought forward, received, issued (quantity, amount) per goods, summed here from the rows.
QMap<QString, std::array<double, 6>> expected(const QString& start, const QString& end)
{
    // Any row, even one after the end, creates a zeroed entry for its goods. That is why 矿泉水 and
    // 旧货 are always keys.
    QMap<QString, std::array<double, 6>> m;
    for (const char* table : {"ckv_sr", "ckv_zc"}) {
        const bool in = QByteArray(table) == "ckv_sr";
        QSqlQuery q = execSql(QString("SELECT wlcode, rc, \"count\", amount FROM %1").arg(table));
        while (q.next()) {
            auto& f = m[q.value(0).toString()];
            const QString rc = q.value(1).toString();
            const double n = q.value(2).toDouble(), a = q.value(3).toDouble();
            // The dates are yyyy-MM-dd text, so string order is date order. Rows after end fall
            // through both branches and are ignored.
            if (rc < start) {
                f[0] += in ? n : -n;
                f[1] += in ? a : -a;
            } else if (rc <= end) {
                // Slots 2/3 hold the received quantity and amount, slots 4/5 the issued ones.
                // Issued rows before the start are subtracted from brought forward instead. For 可乐
                // in March: brought forward 24-4=20 and 60-20=40, received 12 and 30, issued 2 and
                // 10.
                f[in ? 2 : 4] += n;
                f[in ? 3 : 5] += a;
            }
        }
    }
    return m;
}

// A goods line: its figures as computed, not rounded.
QString line(const QString& name, const std::array<double, 6>& f)
{
    QStringList cells{name};
    for (double v : f)
        cells << QString::number(v, 'g', 15);
    // The balance is brought forward plus received minus issued, so the nine cells read name, then
    // quantity and amount pairs. For 可乐: 20+12-2=30 and 40+30-10=60.
    cells << QString::number(f[0] + f[2] - f[4], 'g', 15)
          << QString::number(f[1] + f[3] - f[5], 'g', 15);
    return cells.join('|');
}

QStringList lines(const StockBalance& s)
{
    QStringList out;
    // The nine columns are read through cellText, so this compares the text the report would show.
    for (int r = 0; r < s.table.rows.size(); ++r) {
        QStringList cells;
        for (int c = 0; c < 9; ++c)
            cells << s.table.cellText(r, c);
        out << cells.join('|');
    }
    return out;
}

} // namespace

class TestStockBalance : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { setSystemPrinterPdfTarget(QString()); }

    void figures()
    {
        TestDb db;
        fixture();
        const auto e = expected("2026-03-01", "2026-03-31");
        // Catalogue code order; 矿泉水 closes at 0 and is hidden; 旧货 is in no catalogue.
        const StockBalance s = stockBalance(QDate(2026, 3, 1), QDate(2026, 3, 31), false);
        QVERIFY(s.ok());
        // Only 香烟 and 可乐 appear. 矿泉水 ends March at 5-5=0 and is hidden, and 旧货 has no catalogue
        // entry.
        QCOMPARE(lines(s), (QStringList{line("香烟", e["香烟"]), line("可乐", e["可乐"])}));
        QCOMPARE(lines(s)[1], QStringLiteral("可乐|20|40|12|30|2|10|30|60"));
        const StockBalance all = stockBalance(QDate(2026, 3, 1), QDate(2026, 3, 31), true);
        // Showing zero lines adds 矿泉水 last, by its code 0201. 旧货 still has no line.
        QCOMPARE(lines(all).size(), 3);
        QCOMPARE(lines(all)[2], line("矿泉水", e["矿泉水"]));

        // Totals over every goods, the hidden and the uncatalogued included.
        std::array<double, 8> sum{};
        for (const auto& f : e) {
            // The totals are all quantities first, then all amounts, unlike the interleaved order
            // of a goods line.
            const double v[8] = {f[0], f[2], f[4], f[0] + f[2] - f[4],
                                 f[1], f[3], f[5], f[1] + f[3] - f[5]};
            for (int i = 0; i < 8; ++i)
                sum[i] += v[i];
        }
        // The fixture's sums (20, 25, 3, 42, 40, 189, 35.5, 193.5) have at most one decimal, so
        // this formatting never meets a rounding half.
        for (int i = 0; i < 8; ++i)
            QCOMPARE(s.totals[i], QString::number(sum[i], 'f', 2));

        // A range with no voucher at all, and a start after the end (brought forward only).
        QVERIFY(stockBalance(QDate(2020, 1, 1), QDate(2020, 1, 31), false).empty);
        // With the start after the end, every row before 2026-03-31 is brought forward. No date is
        // both at or after the start and at or before the end, so the received quantity totals 0.
        const StockBalance backwards = stockBalance(QDate(2026, 3, 31), QDate(2026, 3, 1), true);
        QVERIFY(!backwards.empty);
        QCOMPARE(backwards.totals[1], QStringLiteral("0.00"));
    }

    // One voucher row: its goods line shows the figures as computed; the eight totals show
    // "##########0.00", halves away from zero on the decimal figure.
    void linesAndTotals_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("rc");
        // The same value is written as both count and amount, so quantity and amount cells match.
        QTest::addColumn<double>("amount"); // the quantity too
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("totals");
        const QString z = QStringLiteral("0.00");
        QTest::newRow("received on a half")
            << "ckv_sr"
            << "2026-03-02" << 2.125 << "可乐|0|0|2.125|2.125|0|0|2.125|2.125"
            << QStringList{z, "2.13", z, "2.13", z, "2.13", z, "2.13"};
        // An issue dated before the range lowers brought forward below zero. 1.005 lies just under
        // the half in binary, yet the total reads -1.01.
        QTest::newRow("brought forward below zero")
            << "ckv_zc"
            << "2026-02-01" << 1.005 << "可乐|-1.005|-1.005|0|0|0|0|-1.005|-1.005"
            << QStringList{"-1.01", z, z, "-1.01", "-1.01", z, z, "-1.01"};
        // 2.675 is stored as slightly less than 2.675, but the total rounds the decimal figure up
        // to 2.68. The balance figures come out negative.
        QTest::newRow("sold, a half below in binary")
            << "ckv_zc"
            << "2026-03-31" << 2.675 << "可乐|0|0|0|0|2.675|2.675|-2.675|-2.675"
            << QStringList{z, z, "2.68", "-2.68", z, z, "2.68", "-2.68"};
        // Dated on the first day of the range, so it counts as received, not brought forward.
        QTest::newRow("not a half")
            << "ckv_sr"
            << "2026-03-01" << 0.1249 << "可乐|0|0|0.1249|0.1249|0|0|0.1249|0.1249"
            << QStringList{z, "0.12", z, "0.12", z, "0.12", z, "0.12"};
    }
    void linesAndTotals()
    {
        QFETCH(QString, table);
        QFETCH(QString, rc);
        QFETCH(double, amount);
        QFETCH(QString, line);
        QFETCH(QStringList, totals);
        TestDb db;
        execSql("INSERT INTO spzd(headcode, name, spdw, spdj) VALUES('0102', '可乐', '瓶', 5)");
        execSql(QString("INSERT INTO %1(dj_id, rc, wlcode, \"count\", price, amount) "
                        "VALUES(1, ?, '可乐', ?, 1, ?)")
                    .arg(table),
                {rc, amount, amount});
        // Zero lines are shown, so each row yields exactly one goods line.
        const StockBalance s = stockBalance(QDate(2026, 3, 1), QDate(2026, 3, 31), true);
        QVERIFY(s.ok());
        QCOMPARE(lines(s), QStringList{line});
        QCOMPARE(QStringList(s.totals.begin(), s.totals.end()), totals);
    }

    void window()
    {
        DeskFixture d;
        // The working date is set before the window opens.
        session().yyDate = QDate(2026, 3, 20);
        fixture();
        // An eighth more cigarettes: a line of three decimals, totals on a half.
        execSql("INSERT INTO ckv_sr(dj_id, rc, wlcode, \"count\", price, amount) "
                "VALUES(2, '2026-03-20', '香烟', 0.125, 1, 0.125)");
        d.open()->action("spgl_4")->trigger();
        auto* w = qobject_cast<Form_sfjcJs*>(Form_main::instance()->findSubWindow("Form_sfjcJs"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("收发结存"));
        // Printing stays disabled until a balance has been shown.
        QVERIFY(!w->findChild<QAction*>("print")->isEnabled());
        QVERIFY(!w->findChild<QAction*>("PrintView")->isEnabled());
        auto* grid = w->findChild<QTableView*>("FlGridZb");
        auto cell = [grid](int r, int c) { return grid->model()->index(r, c).data().toString(); };
        // The grid has two header rows. Column 0 spans both, and the brought-forward header spans
        // a quantity and an amount column, so goods rows start at row 2.
        QCOMPARE(cell(0, 1), QStringLiteral(" 上期"));
        QCOMPARE(grid->columnSpan(0, 1), 2);
        QCOMPARE(grid->rowSpan(0, 0), 2);

        // Nothing in the range: the message, nothing changes.
        w->findChild<QDateEdit*>("DTP1")->setDate(QDate(2020, 1, 1));
        w->findChild<QDateEdit*>("DTP2")->setDate(QDate(2020, 1, 31));
        w->findChild<QAction*>("Find")->trigger();
        QCOMPARE(d.messages.texts(), QStringList{"本月无业务发生！"});
        // The empty range leaves only the two header rows in place.
        QCOMPARE(grid->model()->rowCount(), 2);
        QVERIFY(!w->findChild<QAction*>("print")->isEnabled());

        w->findChild<QDateEdit*>("DTP1")->setDate(QDate(2026, 3, 1));
        w->findChild<QDateEdit*>("DTP2")->setDate(QDate(2026, 3, 31));
        w->findChild<QAction*>("Find")->trigger();
        // Two header rows plus 香烟 and 可乐, in catalogue code order.
        QCOMPARE(grid->model()->rowCount(), 4);
        QCOMPARE(cell(3, 0), QStringLiteral("可乐"));
        QCOMPARE(cell(3, 8), QStringLiteral("60"));
        // Row 2 is 香烟 and column 4 its received amount: 150 plus 0.125.
        QCOMPARE(cell(2, 4), QStringLiteral("150.125")); // the line as computed
        // The boxes: "##########0.00", halves away from zero.
        QStringList boxes;
        for (int i = 0; i < 8; ++i)
            boxes << w->findChild<QLineEdit*>(QString("Txtdate_%1").arg(2 + i))->text();
        // The boxes Txtdate_2 to Txtdate_9 hold the totals in the same order as totals[].
        QCOMPARE(boxes, (QStringList{"20.00", "25.13", "3.00", "42.13", "40.00", "189.13", "35.50",
                                     "193.63"}));
        const StockBalance s = stockBalance(QDate(2026, 3, 1), QDate(2026, 3, 31), false);
        for (int i = 0; i < 8; ++i)
            QCOMPARE(w->findChild<QLineEdit*>(QString("Txtdate_%1").arg(2 + i))->text(),
                     s.totals[i]);

        QTemporaryDir dir;
        const QString pdf = dir.filePath("sfjc.pdf");
        setSystemPrinterPdfTarget(pdf);
        // Every dialog raised while printing is accepted, so the print runs without a user.
        DialogAnswerer ok([](QDialog*) { return int(QDialog::Accepted); });
        QVERIFY(w->findChild<QAction*>("print")->isEnabled());
        w->findChild<QAction*>("print")->trigger();
        QProcess p;
        // pdftotext -layout keeps each printed line's cells in order on one text line.
        p.start("pdftotext", {"-layout", pdf, "-"});
        QVERIFY(p.waitForFinished(20000));
        // NFKC folds full-width forms and simplified() collapses runs of blanks, so the parts
        // below can be matched with single spaces.
        const QString text = QString::fromUtf8(p.readAllStandardOutput())
                                 .normalized(QString::NormalizationForm_KC)
                                 .simplified();
        // The printed totals row interleaves quantity and amount per column group, so totals[] is
        // reordered to 0,4,1,5,2,6,3,7.
        for (const QString& part :
             {QStringLiteral("商品结存表"), QStringLiteral("2026-03-31"),
              QStringLiteral("香烟 0 0 10.125 150.125 1 25.5 9.125 124.625 包"),
              QStringLiteral("可乐 20 40 12 30 2 10 30 60 瓶"),
              QStringLiteral("上期结余 本期领入 本期销售 结 余"),
              "合 计: " + QStringList{s.totals[0], s.totals[4], s.totals[1], s.totals[5],
                                      s.totals[2], s.totals[6], s.totals[3], s.totals[7]}
                              .join(' ')})
            QVERIFY2(text.contains(part), qPrintable(part + " in " + text));
    }

    // A hall's yearly figures and a long goods name show whole in the grid, not cut to "…".
    void largeFiguresShowWhole()
    {
        DeskFixture d;
        session().yyDate = QDate(2026, 3, 20);
        execSql("INSERT INTO spzd(headcode, name, spdw, spdj) VALUES('0102', '可乐', '瓶', 5), "
                "('0103', '进口矿泉水（大瓶装，整箱）', '箱', 60)");
        execSql("INSERT INTO ckv_sr(dj_id, rc, wlcode, \"count\", price, amount) VALUES"
                "(1, '2026-02-01', '可乐', 11200, 11.29, 126450.78), "
                "(1, '2026-03-02', '进口矿泉水（大瓶装，整箱）', 3, 60, 180)");
        execSql("INSERT INTO ckv_zc(dj_id, rc, wlcode, \"count\", price, amount, jzbj) VALUES"
                "(1, '2026-03-05', '可乐', 4, 5, 20, 1)");
        d.open()->action("spgl_4")->trigger();
        auto* w = qobject_cast<Form_sfjcJs*>(Form_main::instance()->findSubWindow("Form_sfjcJs"));
        QVERIFY(w);
        w->findChild<QDateEdit*>("DTP1")->setDate(QDate(2026, 3, 1));
        w->findChild<QDateEdit*>("DTP2")->setDate(QDate(2026, 3, 31));
        w->findChild<QAction*>("Find")->trigger();
        auto* grid = w->findChild<QTableView*>("FlGridZb");
        QCOMPARE(grid->model()->rowCount(), 4);
        const QFontMetrics fm(grid->font());
        // Rows 0 and 1 are headers, so only goods rows are checked. Each cell's text needs its
        // pixel width plus 6 within the column.
        for (int r = 2; r < grid->model()->rowCount(); ++r)
            for (int c = 0; c < grid->model()->columnCount(); ++c) {
                const QString text = grid->model()->index(r, c).data().toString();
                QVERIFY2(grid->columnWidth(c) >= fm.horizontalAdvance(text) + 6, qPrintable(text));
            }
    }
};

QTEST_MAIN(TestStockBalance)
#include "tst_stockbalance.moc"
