/*
 * Tests the operator-log functions and widgets against a fresh TestDb in each test.
 * OpenOperatorLog inserts a czyrzh row with a tag, operator name, caption and start time, and
 * CloseOperatorLog stamps last_time on the matching open rows. OperatorLogVisit ties one such row
 * to a widget, ending it when the close is accepted or the widget is deleted. Frm_czyrz lists,
 * filters and deletes the closed rows. A FakeClock fixes the time, so the timestamps written can
 * be compared as exact strings.
 */
#include "foundation/Database.h"
#include "foundation/OperatorLog.h"
#include "foundation/Session.h"
#include "foundation/ui/Frm_czyrz.h"
#include "foundation/ui/WindowKit.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QCloseEvent>
#include <QDateEdit>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

using namespace velk;
using namespace velk::test;

namespace {
// Splices a raw SQL condition into the count query; the default "1" matches every row, so rows()
// gives the table's total.
int rows(const char* where = "1")
{
    return scalar(
               QStringLiteral("SELECT count(*) FROM czyrzh WHERE %1").arg(QString::fromUtf8(where)))
        .toInt();
}
// Fires a child QAction found by object name; the result of findChild is not checked, so a key the
// form lacks dereferences null.
void trigger(QWidget* w, const char* key) { w->findChild<QAction*>(QLatin1String(key))->trigger(); }
// A window that may refuse to close, as one with unsaved work would.
class Refusing : public QWidget {
public:
    // While true, closeEvent rejects the event and close() returns false; tests clear it to let a
    // later close through.
    bool refuse = true;

protected:
    void closeEvent(QCloseEvent* e) override { e->setAccepted(!refuse); }
};
} // namespace

class TestOperatorLog : public QObject {
    Q_OBJECT
private slots:
    // The first row gets tag 0 and the next gets tag 1. With the session name untouched here, the
    // operator written is "system", init_time is the fake clock's text, and last_time stays null
    // until a close.
    void tagsCountFromZero()
    {
        TestDb db;
        FakeClock clock(dt("2026-03-01 09:00:00"));
        QVERIFY(OpenOperatorLog(QStringLiteral("位号设置")));
        clock.advanceMinutes(1);
        QVERIFY(OpenOperatorLog(QStringLiteral("操作员日志")));
        QCOMPARE(scalar("SELECT tag FROM czyrzh WHERE czyxm='位号设置'").toInt(), 0);
        QCOMPARE(scalar("SELECT tag FROM czyrzh WHERE czyxm='操作员日志'").toInt(), 1);
        QCOMPARE(scalar("SELECT czyname FROM czyrzh WHERE tag=0").toString(),
                 QStringLiteral("system"));
        QCOMPARE(scalar("SELECT init_time FROM czyrzh WHERE tag=0").toString(),
                 QStringLiteral("2026-03-01 09:00:00"));
        QVERIFY(scalar("SELECT last_time FROM czyrzh WHERE tag=0").isNull());
    }

    // Four open rows: three by "system" (two with one caption, one with another) and one by "li"
    // after the session name changes.
    void closeEndsEveryOpenRowOfThePair()
    {
        TestDb db;
        FakeClock clock(dt("2026-03-01 09:00:00"));
        OpenOperatorLog(QStringLiteral("位号设置")); // left open by an earlier run
        OpenOperatorLog(QStringLiteral("位号设置"));
        OpenOperatorLog(QStringLiteral("操作员日志"));
        session().czyName = QStringLiteral("li");
        OpenOperatorLog(QStringLiteral("位号设置"));
        clock.set(dt("2026-03-01 10:30:00"));
        // The blanks around the name still match the stored "system", so both system rows with
        // this caption end (count 2), while li's row and the other caption stay open (count 2).
        QVERIFY(CloseOperatorLog(QStringLiteral(" system "), QStringLiteral("位号设置")));
        QCOMPARE(rows("last_time='2026-03-01 10:30:00'"), 2);
        QCOMPARE(rows("last_time IS NULL"), 2); // the other caption and the other operator
    }

    // The visit ends when the window's close is accepted (not when the window is deleted
    // later), and once only: a refused close leaves it open, and the row takes the operator and
    // the time of the close.
    void visitEndsWithTheAcceptedClose()
    {
        TestDb db;
        FakeClock clock(dt("2026-03-01 09:00:00"));
        auto* w = new Refusing;
        // Constructing the visit writes its open row at once, stamped with the clock's current
        // time.
        auto* visit = new OperatorLogVisit(w, QStringLiteral("位号设置"));
        QCOMPARE(rows("czyxm='位号设置' AND last_time IS NULL AND init_time='2026-03-01 09:00:00'"),
                 1);
        // The refused close leaves the visit open, so the row keeps a null last_time.
        QVERIFY(!w->close());
        QVERIFY(!visit->closed());
        QCOMPARE(rows("last_time IS NULL"), 1);
        clock.set(dt("2026-03-01 09:20:00"));
        w->refuse = false;
        QVERIFY(w->close());
        QVERIFY(visit->closed());
        QCOMPARE(rows("last_time='2026-03-01 09:20:00'"), 1);
        clock.set(dt("2026-03-01 09:30:00"));
        OpenOperatorLog(QStringLiteral("位号设置")); // a later visit of the same window
        // Deleting a window whose close was already accepted must not end the newer open row of
        // the same caption, so one null last_time remains.
        delete w;
        QCOMPARE(rows("last_time IS NULL"), 1);

        // A window deleted without a close ends its visit as it goes.
        auto* quiet = new QWidget;
        new OperatorLogVisit(quiet, QStringLiteral("操作员日志"));
        // No close event here; the deletion alone ends the visit, using the clock time at the
        // moment of deletion.
        delete quiet;
        QCOMPARE(rows("czyxm='操作员日志' AND last_time='2026-03-01 09:30:00'"), 1);
    }

    void aLogThatCannotBeWrittenStopsNoWindow()
    {
        TestDb db;
        // With the table gone every log write fails; both calls report false, but the viewer still
        // builds, gets its title and closes.
        db.exec("DROP TABLE czyrzh");
        QVERIFY(!OpenOperatorLog(QStringLiteral("操作员日志")));
        QVERIFY(!CloseOperatorLog(QStringLiteral("system"), QStringLiteral("操作员日志")));
        auto* w = new Frm_czyrz;
        QCOMPARE(w->windowTitle(), QStringLiteral("操作员日志"));
        QVERIFY(w->close());
        delete w;
    }

    void viewerListsFindsAndClearsClosedRows()
    {
        TestDb db;
        MessageRecorder msgs;
        FakeClock clock(dt("2026-03-01 09:00:00"));
        // Two closed rows and one open row; the viewer adds its own open row on construction,
        // which is why rows() counts 4 below.
        db.exec("INSERT INTO czyrzh VALUES(0,'system','位号设置','2026-02-27 08:00:00','2026-02-27 "
                "09:00:00')");
        db.exec("INSERT INTO czyrzh VALUES(1,'li','位号设置','2026-02-28 14:05:00','2026-02-28 "
                "15:00:00')");
        db.exec("INSERT INTO czyrzh VALUES(2,'system','操作员日志','2026-03-01 08:00:00',NULL)");
        {
            Frm_czyrz w;
            auto* grid = w.findChild<QTableWidget*>("MSGrid");
            // The start-date filter opens at a fixed early date, so every stored row passes the
            // first listing.
            QCOMPARE(w.findChild<QDateEdit*>("txtkssj")->date(), QDate(2003, 8, 7));
            QCOMPARE(grid->rowCount(), 2); // the open rows (its own included) are not listed
            QCOMPARE(grid->horizontalHeaderItem(2)->text(), QStringLiteral("内  容"));
            QCOMPARE(grid->item(1, 3)->text(), QStringLiteral("2026-02-28 14:05:00"));
            // Grid rows follow tag order: row 0 is tag 0, row 1 is tag 1; column 3 holds init_time
            // and column 4 last_time.
            QCOMPARE(grid->item(0, 4)->text(), QStringLiteral("2026-02-27 09:00:00"));

            // Moving the start date past the first row's day leaves only li's row.
            w.findChild<QDateEdit*>("txtkssj")->setDate(QDate(2026, 2, 28));
            trigger(&w, "find");
            QCOMPARE(grid->rowCount(), 1);
            QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("li"));

            w.findChild<QDateEdit*>("txtkssj")->setDate(QDate(2003, 8, 7));
            // With the early date restored, the name filter keeps only the system row, whose tag
            // shows in column 0.
            w.findChild<QLineEdit*>("txtname")->setText(QStringLiteral("system"));
            trigger(&w, "find");
            QCOMPARE(grid->rowCount(), 1);
            QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("0"));

            // Declining the question deletes nothing.
            msgs.answerNext(false);
            trigger(&w, "delete");
            QCOMPARE(msgs.lastText(), QStringLiteral("确认删除所有日志吗?"));
            QCOMPARE(msgs.messages.last().icon, MsgIcon::Question);
            QCOMPARE(rows(), 4);

            msgs.answerNext(true);
            // Accepting removes both closed rows; the two open rows stay and the grid empties.
            trigger(&w, "delete"); // all closed rows, whatever the find shows
            QCOMPARE(rows("last_time IS NOT NULL"), 0);
            QCOMPARE(rows(), 2);
            QCOMPARE(grid->rowCount(), 0);

            clock.set(dt("2026-03-01 09:15:00"));
            // Exit closes the viewer by "system" with its caption, which ends every open row of
            // that pair.
            trigger(&w, "exit");
        }
        // The viewer closed its own row and the one an earlier run left open.
        QCOMPARE(rows("czyxm='操作员日志' AND last_time='2026-03-01 09:15:00'"), 2);
    }
};

QTEST_MAIN(TestOperatorLog)
#include "tst_operatorlog.moc"
