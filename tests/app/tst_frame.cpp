// The main frame on the screens a hall really has, and the end of the program.
#include "app/Form_main.h"
#include "foundation/Database.h"
#include "foundation/Parameters.h"
#include "foundation/Session.h"
#include "foundation/ui/FrmClearData.h"
#include "foundation/ui/Frm_czy_setup.h"
#include "foundation/ui/frm_czy_password.h"
#include "frontdesk/ui/Form_menu.h"
#include "support/DeskFixture.h"

#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using namespace velk;
using namespace velk::test;

namespace {
QRect globalRect(QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }
QScreen* screenOfSize(const QSize& size)
{
    for (QScreen* s : QGuiApplication::screens())
        if (s->geometry().size() == size)
            return s;
    return nullptr;
}
// The frame fitted to screen s, and the front desk reached through the login.
Form_menu* loginOn(QScreen* s, DeskFixture& desk)
{
    Form_main* f = Form_main::instance();
    f->setScreen(s);
    f->fitToScreen(s);
    Form_menu* menu = desk.login();
    return QTest::qWaitForWindowExposed(f) ? menu : nullptr;
}
} // namespace

class TestFrame : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        Form_main::destroyInstance();
        flushDeletes();
    }

    // The frame fits the screen it opens on, small or large; it can be resized and maximized,
    // and its status bar is on the screen.
    void frameFitsTheScreen_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("maximized");
        QTest::newRow("1024x768") << QSize(1024, 768) << true;
        QTest::newRow("1366x768") << QSize(1366, 768) << true;
        QTest::newRow("1920x1080") << QSize(1920, 1080) << false;
    }
    void frameFitsTheScreen()
    {
        QFETCH(QSize, screen);
        QFETCH(bool, maximized);
        QScreen* s = screenOfSize(screen);
        if (!s)
            QSKIP("no such screen on this display");
        TestDb db;
        Form_main* f = Form_main::instance();
        f->setScreen(s);
        f->fitToScreen(s);
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        const QRect free = s->availableGeometry();
        QVERIFY(free.contains(f->frameGeometry()));
        QVERIFY(f->minimumSizeHint().width() <= free.width());
        QVERIFY(f->minimumSizeHint().height() <= free.height());
        QCOMPARE(f->isMaximized(), maximized);
        QVERIFY(f->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(f->statusBar()->isVisible());
        QVERIFY(free.contains(globalRect(f->statusBar())));
        // Its normal size fits too, when the operator restores it.
        f->showNormal();
        QTRY_VERIFY(!f->isMaximized());
        QTRY_VERIFY(free.contains(f->frameGeometry()));
        QTRY_VERIFY(free.contains(globalRect(f->statusBar())));
    }

    // Small windows open at their own size in the middle of the frame, over a front desk that
    // fills it, not maximized; closing one goes back to the one before.
    void smallWindowsOpenAtTheirSizeCentred()
    {
        QScreen* s = screenOfSize(QSize(1024, 768));
        if (!s)
            QSKIP("no 1024x768 screen on this display");
        DeskFixture desk;
        QVERIFY(loginOn(s, desk));
        QMdiArea* area = Form_main::instance()->mdiArea();
        QList<QMdiSubWindow*> opened;
        for (QWidget* w : {static_cast<QWidget*>(frm_czy_password::open()),
                           static_cast<QWidget*>(FrmClearData::open())}) {
            auto* sw = qobject_cast<QMdiSubWindow*>(w->parentWidget());
            QVERIFY(sw);
            QTRY_VERIFY(sw->isVisible());
            QVERIFY2(!sw->isMaximized(), qPrintable(w->objectName()));
            QCOMPARE(w->size(), w->sizeHint().expandedTo(w->minimumSizeHint()));
            const QPoint offset = sw->geometry().center() - area->viewport()->rect().center();
            QVERIFY2(offset.manhattanLength() <= 2, qPrintable(w->objectName()));
            opened << sw;
        }
        // Closing one goes back to the one the cashier came from (a preview to its report), not
        // to the front desk that was opened first.
        QTRY_COMPARE(area->activeSubWindow(), opened[1]);
        opened[1]->close();
        QTRY_COMPARE(area->activeSubWindow(), opened[0]);
    }

    // Right after the login the maximized front desk has its own buttons in the frame's menu
    // bar, and its close key asks the exit question; No keeps everything.
    void deskHasItsOwnCloseRightAfterTheLogin()
    {
        QScreen* s = screenOfSize(QSize(1024, 768));
        if (!s)
            QSKIP("no 1024x768 screen on this display");
        DeskFixture desk;
        Form_menu* menu = loginOn(s, desk);
        QVERIFY(menu);
        Form_main* f = Form_main::instance();
        auto* sw = qobject_cast<QMdiSubWindow*>(menu->parentWidget());
        QVERIFY(sw);
        QTRY_VERIFY(sw->isMaximized());
        QWidget* buttons = f->menuBar()->cornerWidget(Qt::TopRightCorner);
        QVERIFY(buttons);
        QTRY_VERIFY(buttons->isVisible());

        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f));
        desk.messages.answerNext(false);
        QTest::keyClick(menu, Qt::Key_F4, Qt::ControlModifier);
        QTRY_COMPARE(desk.messages.texts(), QStringList{"是否退出Velkora？"});
        QCoreApplication::processEvents();
        QCOMPARE(Form_menu::instance(), menu);
        QVERIFY(sw->isVisible());
        QCOMPARE(EndRecorder::count(), 0);
    }

    // The windows closed at the end write their operator-log rows before the backup is taken,
    // so the copy holds no open row.
    void exitBacksUpAfterTheWindowsClosed()
    {
        TestDb db;
        MessageRecorder messages;
        EndRecorder ends;
        FakeClock clock(dt("2026-03-02 22:00:00"));
        Form_main::instance()->show();
        Frm_czy_setup::open();
        frm_czy_password::open();
        QCOMPARE(scalar("SELECT count(*) FROM czyrzh WHERE last_time IS NULL").toInt(), 2);
        params().autoBackup = true;
        QVERIFY(Form_main::instance()->confirmExit());
        QCOMPARE(EndRecorder::count(), 1);
        const QString backup = db.folder() + QStringLiteral("/data20263222.bak");
        QVERIFY2(QFile::exists(backup), qPrintable(messages.texts().join('|')));
        {
            QSqlDatabase copy = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "copy");
            copy.setDatabaseName(backup);
            QVERIFY(copy.open());
            QSqlQuery q(copy);
            QVERIFY(q.exec("SELECT count(*), count(last_time) FROM czyrzh"));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), 2);
            QCOMPARE(q.value(1).toInt(), 2);
            copy.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("copy"));
        params().autoBackup = false;
    }
};

int main(int argc, char* argv[])
{
    // Three screens of the sizes halls use, when run headless.
    QTemporaryDir dir;
    useOffscreenScreens(dir, R"([
        {"name": "small", "x": 0, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96},
        {"name": "wide", "x": 1024, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96},
        {"name": "large", "x": 2390, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96}
    ])");
    QApplication app(argc, argv);
    TestFrame t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_frame.moc"
