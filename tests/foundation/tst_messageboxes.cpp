// The program's message boxes as they appear on screen.
#include "foundation/Messages.h"
#include "foundation/ui/MessageBoxes.h"
#include "support/WindowSupport.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTest>

using namespace velk;
using namespace velk::test;

class TestMessageBoxes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installMessageBoxes(); }

    // A short message still leaves its title bar room for the whole title beside the window's
    // icon and buttons (about 120 pixels on the window managers in use).
    void titleShowsWhole_data()
    {
        QTest::addColumn<bool>("question");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::newRow("notice") << false << QStringLiteral("好") << appTitle();
        QTest::newRow("question") << true << QStringLiteral("删除?") << appTitle();
        QTest::newRow("long title")
            << false << QStringLiteral("完成") << QStringLiteral("会员消费查询列表 - 打印与预览");
    }
    void titleShowsWhole()
    {
        QFETCH(bool, question);
        QFETCH(QString, text);
        QFETCH(QString, title);
        SeenBox seen;
        onNextBox(&seen);
        if (question)
            Messages::question(text, title);
        else
            Messages::info(text, title);
        QCOMPARE(seen.title, title);
        QFont bold = QApplication::font("QMdiSubWindowTitleBar");
        bold.setBold(true);
        const int titleWidth = QFontMetrics(bold).horizontalAdvance(title);
        QVERIFY2(
            seen.width >= titleWidth + 120,
            qPrintable(QStringLiteral("box %1 px, title %2 px").arg(seen.width).arg(titleWidth)));
    }
};

QTEST_MAIN(TestMessageBoxes)
#include "tst_messageboxes.moc"
