// The band report's print preview.
#include "printing/ui/BandRenderer.h"
#include "support/WindowSupport.h"

#include <QAction>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace velk;
using namespace velk::test;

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
        QPrintPreviewWidget::ZoomMode mode = QPrintPreviewWidget::CustomZoom;
        bool widthChecked = false;
        DialogAnswerer answerer([&](QDialog* d) {
            if (auto* w = d->findChild<QPrintPreviewWidget*>())
                mode = w->zoomMode();
            if (auto* a = d->findChild<QAction*>(QStringLiteral("fitWidthAction")))
                widthChecked = a->isChecked();
            return int(QDialog::Rejected);
        });
        previewBandReport(report);
        QCOMPARE(answerer.count, 1);
        QCOMPARE(mode, QPrintPreviewWidget::FitToWidth);
        QVERIFY(widthChecked);
        setSystemPrinterPdfTarget(QString());
    }
};

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
