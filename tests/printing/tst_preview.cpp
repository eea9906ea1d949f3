// The band report's print preview.
#include "printing/ui/BandRenderer.h"
#include "support/WindowSupport.h"

#include <QAction>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace velk;
using namespace velk::test;

// Each test points the system printer at a PDF in a temporary directory, so that previewBandReport
// has a printer to lay pages out for, and answers the modal preview with Rejected, so nothing is
// printed.
class TestPreview : public QObject {
    Q_OBJECT
private slots:
    // The preview opens at page width, where a bill's lines can be read.
    void previewOpensAtPageWidth()
    {
        BandReport report;
        report.title = QStringLiteral("结帐单");
        report.columns = {{QStringLiteral("项目"), 2}, {QStringLiteral("金额"), 1, Qt::AlignRight}};
        report.rows = {{QStringLiteral("台费"), QStringLiteral("30.00")}};
        QTemporaryDir dir;
        setSystemPrinterPdfTarget(dir.filePath(QStringLiteral("bill.pdf")));
        // These start at values the asserts reject (CustomZoom, unchecked), so the test passes
        // only if the answerer really found the widget and the action and read them.
        QPrintPreviewWidget::ZoomMode mode = QPrintPreviewWidget::CustomZoom;
        bool widthChecked = false;
        // The answerer runs while the preview dialog is open, which is the only time its widget
        // and fit-width action can be read.
        DialogAnswerer answerer([&](QDialog* d) {
            if (auto* w = d->findChild<QPrintPreviewWidget*>())
                mode = w->zoomMode();
            if (auto* a = d->findChild<QAction*>(QStringLiteral("fitWidthAction")))
                widthChecked = a->isChecked();
            return int(QDialog::Rejected);
        });
        previewBandReport(report);
        // A count of 1 shows that previewBandReport opened its dialog exactly once.
        QCOMPARE(answerer.count, 1);
        QCOMPARE(mode, QPrintPreviewWidget::FitToWidth);
        QVERIFY(widthChecked);
        // Resets the printer target before the temporary directory holding bill.pdf is removed at
        // the end of the scope.
        setSystemPrinterPdfTarget(QString());
    }

    // One preview serves every bill: the second shows its own report from its first page, in
    // the view a new preview has, whatever the cashier did in the one before.
    void previewIsMadeOnceAndStartsAfresh()
    {
        BandReport shortBill;
        shortBill.columns = {{QStringLiteral("项目"), 1}};
        shortBill.rows = {{QStringLiteral("台费")}};
        // The copy keeps the short bill's column and first row; 200 more rows make the preview run
        // over more than one page, which the check seen[0].pages > 1 relies on.
        BandReport longBill = shortBill;
        for (int i = 0; i < 200; ++i)
            longBill.rows << QStringList{QString::number(i)};
        QTemporaryDir dir;
        setSystemPrinterPdfTarget(dir.filePath(QStringLiteral("bill.pdf")));
        // Each field's default is the opposite of what the asserts expect (page 0, Landscape,
        // AllPagesView), so a value that was never read fails the test.
        struct Seen {
            QPointer<QDialog> dialog;
            int pages = 0;
            int page = 0;
            QPageLayout::Orientation orientation = QPageLayout::Landscape;
            QPrintPreviewWidget::ViewMode mode = QPrintPreviewWidget::AllPagesView;
        };
        QList<Seen> seen;
        DialogAnswerer answerer([&](QDialog* d) {
            // The dialog is shown and waited on so the preview widget is on screen before its page
            // count and current page are read.
            d->show();
            auto* w = d->findChild<QPrintPreviewWidget*>();
            if (!QTest::qWaitForWindowExposed(d) || !w)
                return int(QDialog::Rejected);
            // The state is recorded before the changes below, so the second entry shows how the
            // reused dialog starts, not what the first call left.
            seen << Seen{d, w->pageCount(), w->currentPage(), w->orientation(), w->viewMode()};
            // The cashier turns the page, lays it landscape and looks at all pages.
            w->setCurrentPage(w->pageCount());
            w->setLandscapeOrientation();
            if (auto* all = d->findChild<QAction*>(QStringLiteral("overviewModeAction")))
                all->trigger();
            d->hide();
            return int(QDialog::Rejected);
        });
        previewBandReport(longBill);
        previewBandReport(shortBill);
        setSystemPrinterPdfTarget(QString());
        QCOMPARE(seen.size(), 2);
        QVERIFY(seen[0].dialog);
        QCOMPARE(seen[1].dialog, seen[0].dialog);
        QVERIFY(seen[0].pages > 1);
        QCOMPARE(seen[1].pages, 1);
        for (const Seen& s : seen) {
            QCOMPARE(s.page, 1);
            QCOMPARE(s.orientation, QPageLayout::Portrait);
            QCOMPARE(s.mode, QPrintPreviewWidget::SinglePageView);
        }
    }
};

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
