// A hall set up only through its windows, then charged by the rate lookups.
#include "charging/Rates.h"
#include "charging/Settlement.h"
#include "charging/ui/Form_whdy.h"
#include "charging/ui/FrmsFbzFA.h"
#include "foundation/Database.h"
#include "foundation/VbText.h"
#include "frontdesk/TableCommands.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace velk;
using namespace velk::test;

class TestHallSetup : public QObject {
    Q_OBJECT
private slots:
    void newTableWithAPlanIsCharged()
    {
        TestDb db;
        MessageRecorder msgs;
        FakeClock clock(dt("2026-03-01 14:00:00"));

        // The owner adds table 9.
        {
            Form_whdy w;
            w.findChild<QAction*>("Add")->trigger();
            auto box = [&](int i) {
                return w.findChild<QLineEdit*>(QStringLiteral("Text1_%1").arg(i));
            };
            box(0)->setText("9");
            box(1)->setText("9号台");
            box(4)->setText("0");
            box(5)->setText("0");
            w.findChild<QAction*>("Save")->trigger();
            w.findChild<QAction*>("Quit")->trigger();
        }
        QCOMPARE(scalar("SELECT mc FROM zhdy WHERE zhao=9").toString(), QStringLiteral("9号台"));
        QCOMPARE(scalar("SELECT count(*) FROM jfbz WHERE zhao=9").toInt(), 0);

        // A plan "夜场" of two periods, assigned to table 9.
        {
            FrmsFbzFA w;
            w.findChild<QLineEdit*>("TxtFa")->setText("夜场");
            w.findChild<QPushButton*>("Command3")->click();
            auto* tabs = w.findChild<QTabWidget*>("SSTab1");
            tabs->setCurrentIndex(1);
            auto* plan = w.findChild<QComboBox*>("DataFA");
            plan->setCurrentText("夜场");
            emit plan->activated(plan->currentIndex());
            auto* grid = w.findChild<QTableWidget*>("DataGrid1");
            QCOMPARE(grid->rowCount(), 1);
            w.findChild<QPushButton*>("cmdxg")->click();
            const QStringList first{"12", "18", "00:00", "18:00"};
            for (int c = 0; c < 4; ++c)
                grid->item(0, c)->setText(first[c]);
            w.findChild<QPushButton*>("cmdbc")->click();
            w.findChild<QPushButton*>("cmdzj")->click();
            const QStringList second{"20", "30", "18:00", "23:59:59"};
            for (int c = 0; c < 4; ++c)
                grid->item(1, c)->setText(second[c]);
            w.findChild<QPushButton*>("cmdbc")->click();

            auto* tables = w.findChild<QListWidget*>("ListVzh");
            for (int i = 0; i < tables->count(); ++i)
                if (tables->item(i)->data(Qt::UserRole).toString() == QStringLiteral("R9"))
                    tables->item(i)->setCheckState(Qt::Checked);
            w.findChild<QPushButton*>("Command4")->click();
        }
        QCOMPARE(msgs.lastText(), QStringLiteral("夜场方案设定完成！"));
        QCOMPARE(
            scalar("SELECT count(*) FROM jfbz WHERE zhao=9 AND jfdw=1 AND dwname='小时'").toInt(),
            2);

        // An open bill of table 9, from 14:00 to 15:30.
        const OpenTableResult opened =
            TableCommands::openTable(OpenTableRequest::current("9", "", "", "", "50"));
        QCOMPARE(int(opened.status), int(OpenTableResult::Status::Done));
        const QDateTime start = fromDbDateTime(
            scalar("SELECT ksrc FROM waimxd WHERE zhao=9 AND jsrc IS NULL").toString());
        clock.advanceMinutes(90);
        const qint64 minutes = GetFzs(start, Clock::now());
        QCOMPARE(minutes, qint64(90));
        QCOMPARE(GetHybz(start.time(), 9), 12.0);
        QCOMPARE(GetFhybz(start.time(), 9), 18.0);
        QCOMPARE(roundHalfEven(GetFhybz(start.time(), 9) * minutes / 60.0, 2), 27.0);
        QCOMPARE(roundHalfEven(GetHybz(start.time(), 9) * minutes / 60.0, 2), 18.0);
        QCOMPARE(GetFhybz(QTime(19, 0), 9), 30.0);
        QCOMPARE(GetFhybz(QTime(18, 0), 9), 30.0); // a period holds its first second
        QCOMPARE(msgs.messages.size(), 3);         // plan saved, the question, plan assigned

        // Settled without a card: 90 minutes at the non-member rate of the plan.
        const SettleResult r = settleTable(SettleRequest::current("9", "", "", "0", "0"));
        QVERIFY2(r.ok(), qPrintable(r.error.text()));
        QCOMPARE(scalar("SELECT je FROM waimxd WHERE zhao=9").toDouble(), 27.0);
        QCOMPARE(scalar("SELECT fkfs FROM waimxd WHERE zhao=9").toString(), QStringLiteral("现金"));
        QCOMPARE(scalar("SELECT jsrc FROM waimxd WHERE zhao=9").toString(),
                 QStringLiteral("2026-03-01 15:30:00"));
        QCOMPARE(scalar("SELECT sybj FROM zhdy WHERE zhao=9").toInt(), 0);
    }
};

QTEST_MAIN(TestHallSetup)
#include "tst_hallsetup.moc"
