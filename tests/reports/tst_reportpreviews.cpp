// The previews of the reports: open beside the report window under the report's caption, and
// the bill's, with the print button in sight on a 1024x768 screen.
#include "app/Form_main.h"
#include "printing/BandReport.h"
#include "printing/ui/ReportPreview.h"
#include "support/DeskFixture.h"

#include <QAction>
#include <QDateEdit>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrintPreviewDialog>
#include <QScreen>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace velk;
using namespace velk::test;

namespace {

QScreen* smallScreen()
{
    for (QScreen* s : QGuiApplication::screens())
        if (s->geometry().size() == QSize(1024, 768))
            return s;
    return nullptr;
}

// Why the print button is not in sight: it must be on the preview's toolbar itself, not behind
// its overflow arrow, and inside the window. Empty when it is.
QString printHidden(QPrintPreviewDialog* dialog)
{
    auto* bar = dialog ? dialog->findChild<QToolBar*>() : nullptr;
    auto* print = dialog ? dialog->findChild<QAction*>(QStringLiteral("print")) : nullptr;
    if (!bar || !print)
        return QStringLiteral("no toolbar or no action \"print\"");
    QWidget* button = bar->widgetForAction(print);
    if (!button || !QTest::qWaitFor([button] { return button->isVisible(); }))
        return QStringLiteral("print is in the overflow of a toolbar %1 wide in a window %2 wide")
            .arg(bar->width())
            .arg(dialog->window()->width());
    auto* overflow = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    if (overflow && overflow->isVisible())
        return QStringLiteral("the toolbar overflows");
    const QRect inWindow(button->mapTo(dialog->window(), QPoint(0, 0)), button->size());
    if (!dialog->window()->rect().contains(inWindow))
        return QStringLiteral("print is outside the window");
    return QString();
}

} // namespace

class TestReportPreviews : public QObject {
    Q_OBJECT
private slots:
    // Each report's preview is a window of the frame beside the report window, under the
    // caption of its report layout; the cashier goes on in the report window while it stays,
    // and asking again brings the one preview back with the report of the moment.
    void previewStaysOpenBesideTheReport_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("preview");
        QTest::addColumn<QString>("caption");
        QTest::newRow("revenue") << "find_3"
                                 << "Form_yyfx"
                                 << "Report_yyfx" << QStringLiteral("营业报告");
        QTest::newRow("goods sales") << "find_4"
                                     << "Form_yyfxsp"
                                     << "Report_yyfx" << QStringLiteral("营业报告");
        QTest::newRow("shift statement") << "find_1"
                                         << "Form_dtrb"
                                         << "Report_rb" << QStringLiteral("营业报告");
        QTest::newRow("daily report") << "find_2"
                                      << "Form_rb"
                                      << "Report_rb" << QStringLiteral("营业报告");
        QTest::newRow("stock balance") << "spgl_4"
                                       << "Form_sfjcJs"
                                       << "Report_sfjc" << QStringLiteral("收发结存表");
    }
    void previewStaysOpenBesideTheReport()
    {
        QFETCH(QString, entry);
        QFETCH(QString, window);
        QFETCH(QString, preview);
        QFETCH(QString, caption);
        QScreen* s = smallScreen();
        if (!s)
            QSKIP("no 1024x768 screen on this display");
        DeskFixture d;
        d.db.exec("INSERT INTO ckv_sr(dj_id, rc, wlcode, \"count\", price, amount) "
                  "VALUES(1, '2026-03-01', '可乐', 12, 2.5, 30)");
        Form_main* frame = Form_main::instance();
        frame->setScreen(s);
        frame->fitToScreen(s);
        QTemporaryDir dir;
        setSystemPrinterPdfTarget(dir.filePath("preview.pdf"));
        d.open()->action(entry)->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        QWidget* w = frame->findSubWindow(window);
        QVERIFY(w);
        if (auto* start = w->findChild<QDateEdit*>("DTP1")) {
            start->setDate(QDate(2026, 3, 1));
            w->findChild<QDateEdit*>("DTP2")->setDate(QDate(2026, 3, 31));
            w->findChild<QAction*>("Find")->trigger();
        }
        DialogAnswerer modal([](QDialog*) { return int(QDialog::Rejected); });
        QAction* view = w->findChild<QAction*>("PrintView");
        QVERIFY(view->isEnabled());
        view->trigger();
        QCOMPARE(modal.count, 0);
        QVERIFY(!QApplication::activeModalWidget());
        auto* p = qobject_cast<ReportPreview*>(frame->findSubWindow(preview));
        QVERIFY(p);
        auto* sw = qobject_cast<QMdiSubWindow*>(p->parentWidget());
        QVERIFY(sw);
        QCOMPARE(sw->windowTitle(), caption);
        QCOMPARE(sw->windowModality(), Qt::NonModal);
        QCOMPARE(frame->mdiArea()->activeSubWindow(), sw);
        // On the small screen it takes the frame's work area, and its print button shows.
        QVERIFY(frame->mdiArea()->viewport()->rect().contains(sw->geometry()));
        QVERIFY(sw->width() >= frame->mdiArea()->viewport()->width() - 2);
        const QString hidden = printHidden(p->previewDialog());
        QVERIFY2(hidden.isEmpty(), qPrintable(hidden));

        // The cashier goes back to the report window; the preview stays open behind it.
        frame->showSubWindow(w);
        QCOMPARE(frame->mdiArea()->activeSubWindow(), w->parentWidget());
        QVERIFY(sw->isVisible());
        view->trigger();
        QCOMPARE(modal.count, 0);
        QCOMPARE(frame->mdiArea()->activeSubWindow(), sw);
        int previews = 0;
        for (QMdiSubWindow* o : frame->mdiArea()->subWindowList())
            previews += o->widget() && o->widget()->objectName() == preview;
        QCOMPARE(previews, 1);

        // Esc in the preview closes it.
        QTest::keyClick(p->previewDialog(), Qt::Key_Escape);
        QTRY_VERIFY(!frame->findSubWindow(preview));
        setSystemPrinterPdfTarget(QString());
    }

    // The bill's preview, modal, opens with its print button in sight on a 1024x768 screen.
    void billPreviewShowsPrintOnSmallScreen()
    {
        QScreen* s = smallScreen();
        if (!s || QGuiApplication::primaryScreen() != s)
            QSKIP("no 1024x768 screen on this display");
        BandReport bill;
        bill.title = QStringLiteral("结帐单");
        bill.columns = {{QStringLiteral("项目"), 2}, {QStringLiteral("金额"), 1, Qt::AlignRight}};
        bill.rows = {{QStringLiteral("台费"), QStringLiteral("30.00")}};
        QTemporaryDir dir;
        setSystemPrinterPdfTarget(dir.filePath("bill.pdf"));
        QRect shown;
        QString hidden = QStringLiteral("not shown");
        DialogAnswerer answer([&](QDialog* dialog) {
            dialog->show();
            if (QTest::qWaitForWindowExposed(dialog)) {
                shown = dialog->frameGeometry();
                hidden = printHidden(qobject_cast<QPrintPreviewDialog*>(dialog));
            }
            dialog->hide();
            return int(QDialog::Rejected);
        });
        previewBandReport(bill);
        setSystemPrinterPdfTarget(QString());
        QCOMPARE(answer.count, 1);
        QVERIFY2(hidden.isEmpty(), qPrintable(hidden));
        QVERIFY(s->availableGeometry().contains(shown));
    }
};

int main(int argc, char* argv[])
{
    // The small screen of a hall, when run headless.
    QTemporaryDir dir;
    useOffscreenScreens(dir, R"([
        {"name": "small", "x": 0, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96}
    ])");
    QApplication app(argc, argv);
    TestReportPreviews t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_reportpreviews.moc"
