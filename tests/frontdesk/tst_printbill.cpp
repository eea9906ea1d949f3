/*
 * Checks the front desk's bill printing: the change worked out from deposit and amounts, the page
 * layout's lines and font size, the report layout as printed, the choice between direct printing,
 * printer dialog and preview, the layouts chosen by printer type code, and how failures are shown
 * while printing goes on. System printer output is redirected to a PDF file with
 * setSystemPrinterPdfTarget, and the ticket port LPT1 to a temporary file with setDeviceOverride;
 * pdfLines and pdfText read the PDF back. init resets the three print parameters before each test
 * and cleanup drops both redirections, since params() and the overrides outlive a single test.
 * MessageRecorder catches whatever showOutcome displays. A band report test checks paging, page
 * numbers and totals.
 */
#include "devices/DeviceMap.h"
#include "foundation/Parameters.h"
#include "foundation/VbText.h"
#include "frontdesk/BillPrint.h"
#include "frontdesk/ui/BillPrinter.h"
#include "printing/ui/BandRenderer.h"
#include "support/PdfText.h"
#include "support/WindowSupport.h"

#include <QDialog>
#include <QFile>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace velk;
using namespace velk::test;

// Registers BillLayout so QList<BillLayout> can serve as a data column in layoutsByPrinterType.
Q_DECLARE_METATYPE(velk::BillLayout)

namespace {

// An amount of the bill, as the settlement hands it over.
Money billAmount(const QString& text) { return Money::fromDouble(vbVal(text)); }
Money billAmount(double value) { return Money::fromDouble(value); }

// A printing as the window runs it: its failure shown, true when it printed.
bool shown(const Outcome& o)
{
    showOutcome(o);
    return o.succeeded();
}

BillData sampleBill()
{
    // The shared bill: table 30 plus goods 12.5 (2 × 3.5 and 1 × 5.5) gives the total 42.5, and a
    // deposit of 100 leaves change 57.5, which pageLines and the report tests expect.
    BillData b;
    b.coName = "星光台球";
    b.coTel = "0571-88886666";
    b.coAddress = "文一路8号";
    b.operatorName = "system";
    b.tableNo = "3";
    b.cardNo = "0000000123";
    b.discount = "8";
    b.startText = "2026-12-09 14:05:00";
    b.endText = "2026-12-09 15:35:00";
    b.timeUsed = "1:30";
    b.tableAmount = billAmount("30");
    b.goodsAmount = billAmount("12.5");
    b.total = billAmount("42.5");
    b.deposit = billAmount("100");
    b.goods = {{"可乐", 2, billAmount(3.5), billAmount(7)},
               {"矿泉水", 1, billAmount(5.5), billAmount(5.5)}};
    return b;
}

} // namespace

class TestPrintBill : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // params() outlives each test, so every test starts from direct printing at font size 9,
        // whatever the test before it changed.
        params().billPreview = false;
        params().choosePrinter = false;
        params().printer2FontSize = 9;
    }
    void cleanup()
    {
        setSystemPrinterPdfTarget({});
        clearDeviceOverrides();
    }

    void change_data()
    {
        QTest::addColumn<QString>("deposit");
        QTest::addColumn<QString>("goods");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("change");
        // Change is deposit minus goods minus table, e.g. 100 − 12.5 − 30 = 57.5; the text carries
        // a leading blank where a minus sign would stand, as in -10 for a deposit of 20 against a
        // table fee of 30.
        QTest::newRow("deposit covers") << "100"
                                        << "12.5"
                                        << "30"
                                        << " 57.5";
        QTest::newRow("no goods") << "50"
                                  << ""
                                  << "30"
                                  << " 20";
        QTest::newRow("exact") << "42.5"
                               << "12.5"
                               << "30"
                               << " 0";
        QTest::newRow("deposit short") << "20"
                                       << ""
                                       << "30"
                                       << "-10";
        // 100 − 12.3 − 30.1 must come out as exactly 57.6, which Money keeps where double
        // arithmetic could leave a tail of digits.
        QTest::newRow("decimals stay exact") << "100"
                                             << "12.3"
                                             << "30.1"
                                             << " 57.6";
        // Amounts pass through vbVal, so 100元 with a leading blank reads as 100 and abc as 0: 100
        // − 0 − 30.25 = 69.75.
        QTest::newRow("text forms") << " 100元"
                                    << "abc"
                                    << "30.25"
                                    << " 69.75";
    }
    void change()
    {
        QFETCH(QString, deposit);
        QFETCH(QString, goods);
        QFETCH(QString, table);
        BillData b;
        b.deposit = billAmount(deposit);
        b.goodsAmount = billAmount(goods);
        b.tableAmount = billAmount(table);
        QTEST(billChange(b), "change");
    }

    void pageFontSize_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("used");
        // Stored sizes are corrected before printing: 0 becomes 8, sizes above 11 become 11, and 9
        // to 11 stay as they are.
        QTest::newRow("0") << 0 << 8;
        QTest::newRow("9") << 9 << 9;
        QTest::newRow("11") << 11 << 11;
        QTest::newRow("12") << 12 << 11;
        QTest::newRow("14") << 14 << 11;
    }
    void pageFontSize()
    {
        QFETCH(int, stored);
        QFETCH(int, used);
        QTemporaryDir dir;
        setSystemPrinterPdfTarget(dir.filePath("page.pdf"));
        MessageRecorder messages;
        params().printer2FontSize = qint16(stored);
        QVERIFY(shown(ptprint40(sampleBill())));
        QCOMPARE(int(params().printer2FontSize), used); // kept for the rest of the run
        // pageLayout takes the corrected size as given and reports it back unchanged.
        QCOMPARE(pageLayout(sampleBill(), qint16(used)).fontSize, qint16(used));
    }

    void pageLines_data()
    {
        QTest::addColumn<QString>("deposit");
        QTest::addColumn<QStringList>("money");
        // Money lines appear only for a positive deposit, as the deposit and the change; a deposit
        // of 0 or empty text adds none.
        QTest::newRow("deposit") << "100" << QStringList{"押金100", "找零 57.5"};
        QTest::newRow("deposit 0") << "0" << QStringList{};
        QTest::newRow("no deposit") << "" << QStringList{};
    }
    void pageLines()
    {
        QFETCH(QString, deposit);
        QFETCH(QStringList, money);
        BillData b = sampleBill();
        b.deposit = billAmount(deposit);
        b.startText = "2026-12-09 14:05:00";
        // The page layout shows only hours and minutes of the times, joins discount and table fee
        // on one line, gives the telephone without the part before the dash, lists no goods
        // although sampleBill has two, and ends in five empty lines.
        const QStringList expected =
            QStringList{"星光台球",           "欢迎光临",         "操作员system",  "台位3",
                        "会员卡号0000000123", "-------",          "开始时间14:05", "结束时间15:35",
                        "所用时间1:30",       "折扣8台球消费30元"} +
            money + QStringList{"电话88886666", "", "", "", "", ""};
        QCOMPARE(pageLayout(b, 9).lines, expected);

        // Printed: the same lines, no goods.
        QTemporaryDir dir;
        setSystemPrinterPdfTarget(dir.filePath("page.pdf"));
        MessageRecorder messages;
        QVERIFY(shown(ptprint40(b)));
        // The PDF holds the layout without those five trailing empty lines, and printing must show
        // no message.
        QCOMPARE(pdfLines(dir.filePath("page.pdf")), expected.mid(0, expected.size() - 5));
        QVERIFY(messages.messages.isEmpty());
    }

    void reportLayoutPrinted()
    {
        FakeClock clock(dt("2026-12-12 16:00:05"));
        QTemporaryDir dir;
        const QString pdf = dir.filePath("bill.pdf");
        setSystemPrinterPdfTarget(pdf);
        MessageRecorder messages;
        QVERIFY(shown(ptprint(sampleBill())));
        QVERIFY(messages.messages.isEmpty());
        const QStringList lines = pdfLines(pdf);
        const QString all = lines.join('\n');
        QVERIFY2(lines.value(0) == "星光台球欢迎光临", qPrintable(all));
        for (const char* want :
             {"台位号 3", "营业员 system", "会员卡号 0000000123", "台位费：",
              "开始时间 09日14:05:00", "结束时间 09日15:35:00", "所用时间 1:30 折扣率:8",
              "台球消费 30 元", "商品名称 数", "单价 金额", "可乐 2 3.5 7", "矿泉水 1 5.5 5.5",
              "商品小计: 12.5", "总计:42.5押金:100 找零: 57.5", "电话:0571-88886666",
              "地址:文一路8号", "16:00:05 2026-12-12"})
            QVERIFY2(all.contains(QString::fromUtf8(want)),
                     qPrintable(QString::fromUtf8(want) + " in:\n" + all));
        // billReport's header captions, in order; the last two land together on one printed line.
        QStringList captions;
        for (const ReportField& f :
             billReport(sampleBill(), dt("2026-12-12 16:00:05")).headerFields)
            captions << f.caption;
        QCOMPARE(captions, (QStringList{"台位号", "营业员", "会员卡号", "台位费：", "名称"}));
        QVERIFY2(lines.contains("台位费： 名称"), qPrintable(all));
        // The goods come in their order, under the column heads.
        QVERIFY(all.indexOf("商品名称") < all.indexOf("可乐"));
        QVERIFY(all.indexOf("可乐") < all.indexOf("矿泉水"));
    }

    void reportWithoutDepositOrCompany()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath("bill.pdf");
        setSystemPrinterPdfTarget(pdf);
        MessageRecorder messages;
        BillData b = sampleBill();
        b.coName.clear();
        b.deposit = billAmount("0");
        b.goods.clear();
        // Dropping goodsAmount still prints a goods subtotal of 0, a zero deposit leaves no change
        // figure, and an empty company name leaves the welcome alone on the first line.
        b.goodsAmount.reset();
        b.total = billAmount("30");
        QVERIFY(shown(ptprint(b)));
        const QStringList lines = pdfLines(pdf);
        QCOMPARE(lines.value(0), QStringLiteral("欢迎光临"));
        QVERIFY(lines.contains("总计:30"));
        QVERIFY(!lines.join(' ').contains("找零"));
        QVERIFY(lines.contains("商品小计: 0"));
    }

    void reportChoosesPreviewOrPrinterDialog_data()
    {
        QTest::addColumn<bool>("preview");
        QTest::addColumn<bool>("choose");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("dialog"); // empty: none
        QTest::addColumn<bool>("printed");
        // direct prints without any dialog; with choosePrinter the print dialog decides; with
        // billPreview on, the preview dialog alone is shown even though choosePrinter is set, and
        // rejecting it prints nothing.
        QTest::newRow("direct") << false << false << int(QDialog::Accepted) << "" << true;
        QTest::newRow("printer dialog, OK")
            << false << true << int(QDialog::Accepted) << "QPrintDialog" << true;
        QTest::newRow("printer dialog, cancel")
            << false << true << int(QDialog::Rejected) << "QPrintDialog" << false;
        QTest::newRow("preview") << true << true << int(QDialog::Rejected) << "QPrintPreviewDialog"
                                 << false;
    }
    void reportChoosesPreviewOrPrinterDialog()
    {
        QFETCH(bool, preview);
        QFETCH(bool, choose);
        QFETCH(int, answer);
        QFETCH(QString, dialog);
        QFETCH(bool, printed);
        params().billPreview = preview;
        params().choosePrinter = choose;
        QTemporaryDir dir;
        const QString pdf = dir.filePath("bill.pdf");
        setSystemPrinterPdfTarget(pdf);
        MessageRecorder messages;
        int previewPages = 0;
        // updatePreview forces the preview to render so pageCount is real: sampleBill fits one
        // page, and without a preview the counter stays 0.
        DialogAnswerer answerer([answer, &previewPages](QDialog* d) {
            if (auto* w = d->findChild<QPrintPreviewWidget*>()) {
                w->updatePreview();
                previewPages = w->pageCount();
            }
            return answer;
        });
        // Even a cancelled print reports success, so only the PDF's existence tells whether it
        // went out.
        QVERIFY(shown(ptprint(sampleBill())));
        QCOMPARE(previewPages, preview ? 1 : 0);
        QCOMPARE(answerer.seen, dialog.isEmpty() ? QStringList() : QStringList{dialog});
        QCOMPARE(QFile::exists(pdf), printed);
        QVERIFY(messages.messages.isEmpty()); // a cancel is no failure
    }

    void layoutsByPrinterType_data()
    {
        QTest::addColumn<QString>("printerType");
        QTest::addColumn<QList<BillLayout>>("layouts");
        using L = QList<BillLayout>;
        // Only the exact codes 1, 0, 2 and 3 pick layouts, 3 giving ticket then report; a leading
        // blank, empty text or an unknown code falls back to the report.
        QTest::newRow("1") << "1" << L{BillLayout::Ticket};
        QTest::newRow("0") << "0" << L{BillLayout::Report};
        QTest::newRow("2") << "2" << L{BillLayout::Page};
        QTest::newRow("3") << "3" << L{BillLayout::Ticket, BillLayout::Report};
        QTest::newRow("blank 1") << " 1" << L{BillLayout::Report};
        QTest::newRow("empty") << "" << L{BillLayout::Report};
        QTest::newRow("4") << "4" << L{BillLayout::Report};
    }
    void layoutsByPrinterType()
    {
        QFETCH(QString, printerType);
        QTEST(billLayoutsFor(printerType), "layouts");
    }

    void printBillSendsEachLayout_data()
    {
        QTest::addColumn<QString>("printerType");
        QTest::addColumn<bool>("ticket");
        QTest::addColumn<QString>("pdfStartsWith"); // what the system printer got; empty: nothing
        // Code 1 writes the ticket only, so no PDF appears; 2 sends the page layout, whose first
        // line is the company name alone; 3 and 0 send the report, whose first line joins name and
        // welcome.
        QTest::newRow("1") << "1" << true << "";
        QTest::newRow("2") << "2" << false << "星光台球";
        QTest::newRow("3") << "3" << true << "星光台球欢迎光临";
        QTest::newRow("0") << "0" << false << "星光台球欢迎光临";
    }
    void printBillSendsEachLayout()
    {
        QFETCH(QString, printerType);
        QFETCH(bool, ticket);
        QFETCH(QString, pdfStartsWith);
        QTemporaryDir dir;
        const QString lpt1 = dir.filePath("lp0");
        // The port file is created empty first, because a missing device is not opened; a size
        // above zero afterwards shows the ticket was written.
        QFile(lpt1).open(QIODevice::WriteOnly);
        setDeviceOverride("LPT1", lpt1);
        const QString pdf = dir.filePath("bill.pdf");
        setSystemPrinterPdfTarget(pdf);
        MessageRecorder messages;
        QVERIFY(printBill(sampleBill(), printerType, showOutcome));
        QCOMPARE(QFileInfo(lpt1).size() > 0, ticket);
        QCOMPARE(QFile::exists(pdf), !pdfStartsWith.isEmpty());
        if (!pdfStartsWith.isEmpty())
            QCOMPARE(pdfLines(pdf).value(0), pdfStartsWith);
        QVERIFY(messages.messages.isEmpty());
    }

    void failuresAreShownAndPrintingGoesOn()
    {
        QTemporaryDir dir;
        // Neither output can be written: the LPT1 path does not exist and the PDF's folder is
        // missing.
        const QString lpt1 = dir.filePath("no-lp0");
        setDeviceOverride("LPT1", lpt1);
        const QString pdf = dir.filePath("no-such-folder/bill.pdf");
        setSystemPrinterPdfTarget(pdf);
        MessageRecorder messages;
        // printBill returns false, yet the report is still tried after the ticket fails: both
        // messages come, the ticket's first.
        QVERIFY(!printBill(sampleBill(), "3", showOutcome));
        QCOMPARE(messages.texts(),
                 (QStringList{QStringLiteral("小票打印机(LPT1 %1)无法打开，小票未打印。").arg(lpt1),
                              QStringLiteral("账单打印失败: 无法写入文件 ") + pdf}));
        QVERIFY(!QFile::exists(lpt1));

        messages.clear();
        QVERIFY(!printBill(sampleBill(), "2", showOutcome));
        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral("账单打印失败: 无法写入文件 ") + pdf});
        QCOMPARE(messages.messages[0].icon, MsgIcon::Critical);
    }

    void bandReportPagesAndNumbers()
    {
        BandReport r;
        r.title = "商品目录";
        r.columns = {
            {"编码", 1, Qt::AlignLeft}, {"名称", 3, Qt::AlignLeft}, {"单价", 1, Qt::AlignRight}};
        // 150 rows force at least three pages; their prices add up to 150 × 9.5 = 1425, the figure
        // in the totals row.
        for (int i = 1; i <= 150; ++i)
            r.rows << QStringList{QString::number(i), QStringLiteral("商品%1").arg(i), "9.5"};
        r.totals = {"合计", "", "1425"};
        r.footerLines = {"制表:system"};
        r.pageNumberFormat = QStringLiteral("第%1页 共%2页");
        QTemporaryDir dir;
        const QString pdf = dir.filePath("list.pdf");
        QString error;
        QVERIFY2(bandReportToPdf(r, pdf, &error), qPrintable(error));
        const QString text = pdfText(pdf);
        // pdfText separates pages with form feeds; empty pieces are dropped before the pages are
        // counted.
        const QStringList pages = text.split('\f', Qt::SkipEmptyParts);
        QVERIFY(pages.size() >= 3);
        const int n = int(pages.size());
        for (int p = 0; p < n; ++p) {
            // Page p of n gets p + 1 and n filled into the number format, e.g. the second of three
            // pages carries 2 and 3.
            QVERIFY2(pages[p].contains(QStringLiteral("第%1页 共%2页").arg(p + 1).arg(n)),
                     qPrintable(pages[p].right(300)));
            // Column heads repeat on every page.
            QVERIFY(pages[p].contains("编码"));
        }
        QVERIFY(pages.last().contains("商品150"));
        QVERIFY(pages.last().contains("制表:system"));
        QVERIFY(pages.last().contains("1425"));
        // The trailing blank requires each name to end before the next column, and exactly 150
        // matches means no row was lost or repeated at a page break.
        QCOMPARE(text.count(QRegularExpression("商品\\d+ ")), 150);
    }
};

QTEST_MAIN(TestPrintBill)
#include "tst_printbill.moc"
