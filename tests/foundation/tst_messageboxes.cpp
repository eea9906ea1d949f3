// The program's message boxes as they appear on screen.
#include "foundation/Messages.h"
#include "foundation/ui/MessageBoxes.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

using namespace velk;

namespace {

// The width of the next message box shown, read while it is on screen, then closed.
void onNextBox(int* width, QString* title)
{
    auto attempt = std::make_shared<std::function<void(int)>>();
    *attempt = [=](int tries) {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            if (tries > 0)
                QTimer::singleShot(10, [attempt, tries] { (*attempt)(tries - 1); });
            return;
        }
        *width = box->frameGeometry().width();
        *title = box->windowTitle();
        box->done(QMessageBox::No);
    };
    QTimer::singleShot(0, [attempt] { (*attempt)(300); });
}

} // namespace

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
        int width = 0;
        QString shownTitle;
        onNextBox(&width, &shownTitle);
        if (question)
            Messages::question(text, title);
        else
            Messages::info(text, title);
        QCOMPARE(shownTitle, title);
        QFont bold = QApplication::font("QMdiSubWindowTitleBar");
        bold.setBold(true);
        const int titleWidth = QFontMetrics(bold).horizontalAdvance(title);
        QVERIFY2(width >= titleWidth + 120,
                 qPrintable(QStringLiteral("box %1 px, title %2 px").arg(width).arg(titleWidth)));
    }
};

QTEST_MAIN(TestMessageBoxes)
#include "tst_messageboxes.moc"
