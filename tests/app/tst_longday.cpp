// A desk that is never restarted: bills settled and previewed, windows opened and closed from
// the frame, timers ticking. After a warm-up the program's heap, objects, open files and
// prepared statements stay where they were. VELK_LONGDAY=full runs a whole day (2,000 bills,
// 7,500 windows) and prints the figures.
#include "app/Form_main.h"
#include "foundation/Database.h"
#include "foundation/Parameters.h"
#include "foundation/Session.h"
#include "foundation/ui/Desktop.h"
#include "frontdesk/ui/Form_menu.h"
#include "printing/ui/BandRenderer.h"
#include "support/DeskFixture.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <malloc.h>
#include <memory>
#include <sqlite3.h>

// Qt's hook table for object tracking tools (QtCore's qhooks_p.h): slots 3 and 4 are called as
// each QObject is made and goes.
extern Q_CORE_EXPORT quintptr qtHookData[];

using namespace velk;
using namespace velk::test;

namespace {

constexpr int kAddQObjectHook = 3;
constexpr int kRemoveQObjectHook = 4;
qint64 liveObjects = 0;
quintptr chainedAdd = 0;
quintptr chainedRemove = 0;

void objectAdded(QObject* o)
{
    ++liveObjects;
    if (chainedAdd)
        reinterpret_cast<void (*)(QObject*)>(chainedAdd)(o);
}
void objectRemoved(QObject* o)
{
    --liveObjects;
    if (chainedRemove)
        reinterpret_cast<void (*)(QObject*)>(chainedRemove)(o);
}

// What the process holds at one moment.
struct Holding {
    qint64 heap = 0; // bytes in use
    qint64 objects = 0;
    qint64 files = 0;
    qint64 statements = 0; // prepared on dbConn

    static Holding now()
    {
        // Windows closed go with the deferred deletions; give them their turn first.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            flushDeletes();
        }
        Holding h;
        h.heap = qint64(mallinfo2().uordblks);
        h.objects = liveObjects;
        h.files = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot).size();
        const QVariant v = dbConn().driver()->handle();
        if (auto* db = *static_cast<sqlite3* const*>(v.constData()))
            for (sqlite3_stmt* s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s))
                ++h.statements;
        return h;
    }
    QString text() const
    {
        return QStringLiteral("heap %1 KB, %2 objects, %3 files, %4 statements")
            .arg(heap / 1024)
            .arg(objects)
            .arg(files)
            .arg(statements);
    }
};

bool fullDay() { return qgetenv("VELK_LONGDAY") == "full"; }

// Closes the next modal dialog once it is on the screen, as the cashier does after reading it;
// counts it in *closed. Stops looking when the returned flag is cleared.
std::shared_ptr<bool> closeNextModal(int* closed)
{
    auto looking = std::make_shared<bool>(true);
    struct Attempt {
        static void run(int* closed, std::weak_ptr<bool> looking)
        {
            const std::shared_ptr<bool> still = looking.lock();
            if (!still || !*still)
                return;
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d) {
                QTimer::singleShot(0, [closed, looking] { run(closed, looking); });
                return;
            }
            *still = false;
            if (QTest::qWaitForWindowExposed(d))
                ++*closed;
            d->reject();
        }
    };
    std::weak_ptr<bool> weak = looking;
    QTimer::singleShot(0, [closed, weak] { Attempt::run(closed, weak); });
    return looking;
}

// The hall's tables one after another: opened, played half an hour, settled.
struct Day {
    DeskFixture fixture;
    QTemporaryDir dir;
    Form_menu* desk = nullptr;
    int table = 0;
    int previewsClosed = 0;

    Day()
    {
        session().yyDate = QDate(2026, 3, 2);
        params().printerType = QStringLiteral("0");
        params().choosePrinter = false;
        setSystemPrinterPdfTarget(dir.filePath(QStringLiteral("bill.pdf")));
        desk = fixture.open();
        if (!desk->printOn())
            desk->action(QStringLiteral("print"))->trigger();
    }
    ~Day() { setSystemPrinterPdfTarget(QString()); }

    void press(const char* key) { desk->action(QString::fromLatin1(key))->trigger(); }

    // One bill; false, with the message the desk gave, when it did not settle quietly.
    bool settle(QString* why)
    {
        table = table % 8 + 1;
        QComboBox* c = desk->DataCombo1();
        c->setCurrentIndex(c->findText(QString::number(table)));
        emit c->activated(c->currentIndex());
        desk->Txtkhao()->clear();
        desk->Txtpassword()->clear();
        desk->Txtyj()->setText(QStringLiteral("50"));
        desk->Txttx()->setText(QStringLiteral("0"));
        press("js");
        fixture.clock.advanceMinutes(30);
        const int before = previewsClosed;
        const auto looking = closeNextModal(&previewsClosed);
        press("jz");
        *looking = false;
        fixture.clock.advanceMinutes(1);
        if (params().billPreview && previewsClosed != before + 1) {
            *why = QStringLiteral("the bill's preview did not show");
            return false;
        }
        if (!fixture.messages.messages.isEmpty()) {
            *why = fixture.messages.lastText();
            return false;
        }
        return true;
    }

    // The timers of a few minutes of the day, ticked at once.
    void tick()
    {
        for (QTimer* t : Form_main::instance()->findChildren<QTimer*>())
            if (t->isActive())
                QMetaObject::invokeMethod(t, "timeout");
    }

    // A window of the desk's menus opened, looked at, and closed; a report window shows its
    // preview too. False when the entry opened nothing.
    bool openAndClose(const QString& entry)
    {
        QMdiArea* area = Form_main::instance()->mdiArea();
        const qsizetype before = area->subWindowList().size();
        desk->action(entry)->trigger();
        QList<QMdiSubWindow*> opened;
        for (QMdiSubWindow* sw : area->subWindowList())
            if (sw->widget() != desk)
                opened << sw;
        if (area->subWindowList().size() <= before)
            return false;
        for (QMdiSubWindow* sw : std::as_const(opened))
            if (auto* view = sw->widget()->findChild<QAction*>(QStringLiteral("PrintView"));
                view && view->isEnabled()) {
                const auto looking = closeNextModal(&previewsClosed);
                view->trigger();
                *looking = false;
            }
        for (QMdiSubWindow* sw : area->subWindowList())
            if (sw->widget() != desk)
                sw->close();
        return true;
    }
};

// Windows the cashier opens from the desk's menus through a day.
const QStringList kWindows = {
    QStringLiteral("gl_1"),    QStringLiteral("spgl_1"),  QStringLiteral("spgl_2"),
    QStringLiteral("spgl_3"),  QStringLiteral("spgl_4"),  QStringLiteral("find_1"),
    QStringLiteral("find_2"),  QStringLiteral("find_3"),  QStringLiteral("find_4"),
    QStringLiteral("find_5"),  QStringLiteral("find_6"),  QStringLiteral("czygl_1"),
    QStringLiteral("czygl_2"), QStringLiteral("czygl_3"), QStringLiteral("mset_2"),
    QStringLiteral("mset_4"),  QStringLiteral("mset_8"),
};

} // namespace

namespace {

// Growth allowed after the warm-up: what the database's own pages take as the day's rows come,
// and no more. A preview or window left behind takes several KB each.
constexpr qint64 kHeapSlack = 256 * 1024;
constexpr qint64 kHeapPerOperation = 512;
constexpr qint64 kObjectSlack = 4;

QString growth(const Holding& start, const Holding& end, int operations)
{
    return QStringLiteral("%1 operations: from %2 to %3 (%4 bytes each)")
        .arg(operations)
        .arg(start.text(), end.text())
        .arg((end.heap - start.heap) / qMax(1, operations));
}

} // namespace

class TestLongDay : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        setUpDesktop(); // the look the program runs with, its style's icons among it
        chainedAdd = qtHookData[kAddQObjectHook];
        chainedRemove = qtHookData[kRemoveQObjectHook];
        qtHookData[kAddQObjectHook] = reinterpret_cast<quintptr>(&objectAdded);
        qtHookData[kRemoveQObjectHook] = reinterpret_cast<quintptr>(&objectRemoved);
    }
    void cleanupTestCase()
    {
        qtHookData[kAddQObjectHook] = chainedAdd;
        qtHookData[kRemoveQObjectHook] = chainedRemove;
    }

    // Bills settled one after another, every other one previewed (and the preview closed) and
    // the rest printed, with the desk's timers ticking between them.
    void settlementsLeaveNothingBehind()
    {
        const int bills = fullDay() ? 2000 : 200;
        Day day;
        QString why;
        for (int i = 0; i < 20; ++i) {
            params().billPreview = i % 2 == 0;
            QVERIFY2(day.settle(&why), qPrintable(why));
        }
        const Holding start = Holding::now();
        for (int i = 0; i < bills; ++i) {
            params().billPreview = i % 2 == 0;
            QVERIFY2(day.settle(&why), qPrintable(QStringLiteral("bill %1: ").arg(i) + why));
            day.tick();
        }
        const Holding end = Holding::now();
        qInfo().noquote() << growth(start, end, bills);
        QCOMPARE(day.previewsClosed, 10 + bills / 2);
        QVERIFY2(end.objects - start.objects <= kObjectSlack,
                 qPrintable(growth(start, end, bills)));
        QCOMPARE(end.files, start.files);
        QCOMPARE(end.statements, start.statements);
        QVERIFY2(end.heap - start.heap <= kHeapSlack + kHeapPerOperation * bills,
                 qPrintable(growth(start, end, bills)));
    }

    // The windows of the desk's menus opened and closed in turn, the reports with their
    // previews.
    void windowOpeningsLeaveNothingBehind()
    {
        const int openings = fullDay() ? 7500 : 340;
        Day day;
        for (int round = 0; round < 2; ++round)
            for (const QString& e : kWindows)
                QVERIFY2(day.openAndClose(e), qPrintable(e));
        const Holding start = Holding::now();
        for (int i = 0; i < openings; ++i) {
            const QString& e = kWindows[i % kWindows.size()];
            QVERIFY2(day.openAndClose(e), qPrintable(e));
        }
        const Holding end = Holding::now();
        qInfo().noquote() << growth(start, end, openings);
        QVERIFY2(end.objects - start.objects <= kObjectSlack,
                 qPrintable(growth(start, end, openings)));
        QCOMPARE(end.files, start.files);
        QCOMPARE(end.statements, start.statements);
        QVERIFY2(end.heap - start.heap <= kHeapSlack + kHeapPerOperation * openings,
                 qPrintable(growth(start, end, openings)));
    }
};

QTEST_MAIN(TestLongDay)
#include "tst_longday.moc"
