/*
 * Checks, row by row, what showOutcome puts on screen for each kind of Outcome: whether the
 * outcome counts as done, and the text, icon and title of its single message, or that no message
 * appears at all. While a MessageRecorder lives, it captures the messages that showOutcome raises,
 * so each row is compared with what was recorded.
 */
#include "foundation/DbError.h"
#include "foundation/Outcome.h"
#include "support/TestSupport.h"

#include <QTest>

using namespace velk;
using namespace velk::test;

// Lets Outcome be stored in a QTest data column and read back with QFETCH.
Q_DECLARE_METATYPE(velk::Outcome)

class TestOutcome : public QObject {
    Q_OBJECT
private slots:
    // What the window shows for each outcome a piece of logic hands back.
    void shown_data()
    {
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("text"); // empty: nothing shown
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("title");
        // Rows that give no title expect the program's own title, so it is read once here.
        const QString app = appTitle();
        const int excl = int(MsgIcon::Exclamation), crit = int(MsgIcon::Critical),
                  info = int(MsgIcon::Information);
        // A plain success shows nothing, so icon 0 and the empty title are never compared: shown()
        // returns before it reaches them.
        QTest::newRow("ok") << Outcome::ok() << true << "" << 0 << "";
        QTest::newRow("notice") << Outcome::notice("备份完成") << true << "备份完成" << excl << app;
        QTest::newRow("notice with icon and title")
            << Outcome::notice("已保存", MsgIcon::Information, "会员") << true << "已保存" << info
            << "会员";
        QTest::newRow("refused") << Outcome::refused("打印失败") << false << "打印失败" << crit
                                 << app;
        QTest::newRow("refused as exclamation")
            << Outcome::refused("金额不足", MsgIcon::Exclamation) << false << "金额不足" << excl
            << app;
        QTest::newRow("database error")
            << Outcome::dbError(QSqlError("driver", "disk full")) << false
            << dbErrorText(kGeneralDbError, "disk full") << crit << app;
        // The numbered form joins 错误号, the number, the description as given (leading blank
        // included) and ，退出 into one text.
        QTest::newRow("numbered error") << Outcome::dbError(8002, " 灯光控制器端口无效") << false
                                        << "错误号 8002 灯光控制器端口无效，退出" << crit << app;
    }
    void shown()
    {
        QFETCH(Outcome, outcome);
        QFETCH(QString, text);
        MessageRecorder rec;
        showOutcome(outcome);
        QTEST(outcome.succeeded(), "done");
        // An empty expected text means the outcome must raise no message at all.
        if (text.isEmpty()) {
            QVERIFY(rec.messages.isEmpty());
            return;
        }
        QCOMPARE(rec.messages.size(), 1);
        QCOMPARE(rec.messages[0].text, text);
        QTEST(int(rec.messages[0].icon), "icon");
        QTEST(rec.messages[0].title, "title");
    }
};

QTEST_MAIN(TestOutcome)
#include "tst_outcome.moc"
