/*
 * Qt Test cases that drive the period editor (FrmsFbz) and the plan editor (FrmsFbzFA) by clicking
 * their buttons by object name, then check button states, grid text and the rows in the jfbz and
 * jfbzfa tables. Each case builds a TestDb and relies on its seeded data: 24 jfbz rows, three per
 * table, and a three-row plan named 标准方案1. MessageRecorder captures message boxes and supplies
 * answers to questions, and DialogAnswerer stands in for modal dialogs.
 */
#include "app/Form_main.h"
#include "charging/TariffPlans.h"
#include "charging/ui/FrmsFbz.h"
#include "charging/ui/FrmsFbzFA.h"
#include "charging/ui/PeriodGrid.h"
#include "foundation/Database.h"
#include "foundation/Session.h"
#include "support/WindowSupport.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace velk;
using namespace velk::test;

namespace {
// Clicks synchronously, so the slot has finished before the next check runs.
void click(QWidget* w, const char* name)
{
    w->findChild<QPushButton*>(QLatin1String(name))->click();
}
bool on(QWidget* w, const char* name)
{
    return w->findChild<QPushButton*>(QLatin1String(name))->isEnabled();
}
// Both windows name their grid DataGrid1, so one helper serves either.
QTableWidget* grid(QWidget* w) { return w->findChild<QTableWidget*>("DataGrid1"); }
// Fills cells from column 0 onward; the row's items must already exist, for example a row just
// added by cmdzj.
void setRow(QWidget* w, int row, const QStringList& cells)
{
    for (int c = 0; c < cells.size(); ++c)
        grid(w)->item(row, c)->setText(cells[c]);
}
// The default condition "1" counts every row; both arguments are pasted into the SQL as text.
int count(const char* table, const char* where = "1")
{
    return scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2")
                      .arg(QLatin1String(table), QString::fromUtf8(where)))
        .toInt();
}
// Joins one table's periods in id order as "hybz/fhybz kssj-jssj jfdw+dwname", separated by ';'.
// Rates come back in SQLite's real form, for example 15.0.
QString periodsOf(int zhao)
{
    return scalar("SELECT group_concat(hybz || '/' || fhybz || ' ' || kssj || '-' || jssj || ' ' "
                  "|| jfdw || dwname, ';') "
                  "FROM (SELECT * FROM jfbz WHERE zhao=? ORDER BY id)",
                  {zhao})
        .toString();
}
// The three periods every table holds in the seeded database, used to show that a table was left
// untouched.
const char* seeded = "15.0/20.0 00:00:00-08:00:00 1小时;20.0/30.0 08:00:00-18:00:00 "
                     "1小时;25.0/35.0 18:00:00-23:59:59 1小时";
// Moves to tab 1 first, since the marks are set there. It checks items whose UserRole text, minus
// its first character, is one of the given table numbers. It never unchecks anything.
void checkTables(FrmsFbzFA& w, const QList<int>& tables)
{
    w.findChild<QTabWidget*>("SSTab1")->setCurrentIndex(1);
    auto* list = w.findChild<QListWidget*>("ListVzh");
    for (int i = 0; i < list->count(); ++i)
        if (tables.contains(list->item(i)->data(Qt::UserRole).toString().mid(1).toInt()))
            list->item(i)->setCheckState(Qt::Checked);
}
} // namespace

// Each private slot is one test case; a slot ending in _data supplies the rows its namesake reads
// with QFETCH.
class TestTariffs : public QObject {
    Q_OBJECT
private slots:
    // ---- the period editor

    void periodsAddSaveAndModes()
    {
        TestDb db;
        MessageRecorder msgs;
        db.exec("DELETE FROM jfbz");
        FrmsFbz w;
        // The table is emptied before the window opens, so the grid starts with no rows.
        QCOMPARE(grid(&w)->rowCount(), 0);
        QVERIFY(!on(&w, "cmdbc") && !on(&w, "cmdqx") && on(&w, "cmdtc") && on(&w, "cmdgy"));
        // Adding enters edit mode: save and cancel turn on, and the exit and refresh buttons turn
        // off.
        click(&w, "cmdzj");
        QVERIFY(w.editing());
        QVERIFY(on(&w, "cmdbc") && on(&w, "cmdqx") && !on(&w, "cmdtc") && !on(&w, "cmdgy"));
        QVERIFY(on(&w, "cmdzj") && on(&w, "cmdxg") && on(&w, "cmdsc"));
        // An end before the start is stored as typed.
        setRow(&w, 0, {"3", "12", "18.5", "8:00", "07:00:00", "小时", "1"});
        click(&w, "cmdbc");
        QVERIFY(msgs.messages.isEmpty());
        QVERIFY(!w.editing() && !on(&w, "cmdbc") && on(&w, "cmdtc"));
        QCOMPARE(periodsOf(3), QStringLiteral("12.0/18.5 08:00:00-07:00:00 1小时"));
        // After a save the grid becomes read-only again.
        QCOMPARE(grid(&w)->editTriggers(), QAbstractItemView::NoEditTriggers);
    }

    void periodsChangeAndCancel()
    {
        TestDb db;
        MessageRecorder msgs;
        FrmsFbz w;
        QCOMPARE(grid(&w)->rowCount(), 24);
        QCOMPARE(grid(&w)->item(0, 3)->text(), QStringLiteral("00:00:00"));
        click(&w, "cmdxg");
        grid(&w)->item(0, 1)->setText("16");
        click(&w, "cmdqx");
        QVERIFY(!w.editing());
        // Cancel reloads the row from the database, so the typed 16 is lost and the stored rate
        // shows without ".0".
        QCOMPARE(grid(&w)->item(0, 1)->text(), QStringLiteral("15"));
        QCOMPARE(periodsOf(1), QString::fromUtf8(seeded));

        click(&w, "cmdxg");
        // Row 1 is table 1's 08:00:00 period; column 2 is its non-member rate.
        grid(&w)->item(1, 2)->setText("33");
        click(&w, "cmdbc");
        QCOMPARE(scalar("SELECT fhybz FROM jfbz WHERE zhao=1 AND kssj='08:00:00'").toDouble(),
                 33.0);
        QCOMPARE(count("jfbz"), 24); // only the changed row was written
        QVERIFY(msgs.messages.isEmpty());
    }

    // Rates of any size show as figures in the grid.
    void ratesShowAsFigures_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("shown");
        // Each expected text is the plain figure, with no exponent and no trailing zeros.
        QTest::newRow("hundred thousand") << 100000.0 << "100000";
        QTest::newRow("million") << 1000000.0 << "1000000";
        QTest::newRow("ten-thousandths") << 0.0005 << "0.0005";
    }
    void ratesShowAsFigures()
    {
        QFETCH(double, rate);
        QFETCH(QString, shown);
        TestDb db;
        MessageRecorder msgs;
        // Sets both rates on every row, so row 0 shows the value in both rate columns.
        db.exec("UPDATE jfbz SET hybz=?, fhybz=?", {rate, rate});
        FrmsFbz w;
        QCOMPARE(grid(&w)->item(0, 1)->text(), shown);
        QCOMPARE(grid(&w)->item(0, 2)->text(), shown);
    }

    void periodsRefusedRowsChangeNothing_data()
    {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QString>("message");
        // Each row is a bad new row. Its message names row 4 because table 1 keeps three rows
        // ahead of it.
        QTest::newRow("unreadable start")
            << QStringList{"2", "10", "10", "8点", "09:00", "小时", "1"}
            << "第4行：开始时间“8点”无法识别，请按 时:分:秒 输入（如 08:00:00）。";
        // The start is readable here; only the end, with hour 25, is refused.
        QTest::newRow("hour 25")
            << QStringList{"2", "10", "10", "08:00", "25:00", "小时", "1"}
            << "第4行：结束时间“25:00”无法识别，请按 时:分:秒 输入（如 08:00:00）。";
        QTest::newRow("empty rate") << QStringList{"2", "", "10", "08:00", "09:00", "小时", "1"}
                                    << "第4行：会员标准不能为空。";
        QTest::newRow("text rate") << QStringList{"2", "10", "十", "08:00", "09:00", "小时", "1"}
                                   << "第4行：非会员标准必须是数字。";
        QTest::newRow("no table") << QStringList{"", "10", "10", "08:00", "09:00", "小时", "1"}
                                  << "第4行：台号不能为空。";
    }
    void periodsRefusedRowsChangeNothing()
    {
        QFETCH(QStringList, cells);
        TestDb db;
        MessageRecorder msgs;
        // Keeps only table 1, so the grid has three rows and the added row is index 3.
        db.exec("DELETE FROM jfbz WHERE zhao<>1");
        FrmsFbz w;
        click(&w, "cmdxg");
        grid(&w)->item(2, 1)->setText("99"); // a good change next to the bad row
        click(&w, "cmdzj");
        setRow(&w, 3, cells);
        click(&w, "cmdbc");
        QTEST(msgs.lastText(), "message");
        QCOMPARE(msgs.messages.last().icon, MsgIcon::Critical);
        // A refused save stays in edit mode, so the user can correct the row.
        QVERIFY(w.editing() && on(&w, "cmdbc"));
        // The valid change to row 2 is not written either: one bad row blocks the whole save.
        QCOMPARE(periodsOf(1), QString::fromUtf8(seeded));
        QCOMPARE(count("jfbz"), 3);
    }

    void periodsDeleteAndMoves()
    {
        TestDb db;
        MessageRecorder msgs;
        // Leaves tables 1 and 2: six rows, indexes 0 to 5.
        db.exec("DELETE FROM jfbz WHERE zhao>2");
        FrmsFbz w;
        click(&w, "cmdmove2"); // previous on the first row
        QCOMPARE(grid(&w)->currentRow(), 0);
        // From the results, cmdmove1 goes to the first row, 2 to the previous, 3 to the next and 4
        // to the last.
        click(&w, "cmdmove4");
        QCOMPARE(grid(&w)->currentRow(), 5);
        click(&w, "cmdmove3"); // next on the last row
        QCOMPARE(grid(&w)->currentRow(), 5);
        click(&w, "cmdmove2");
        QCOMPARE(grid(&w)->currentRow(), 4);
        click(&w, "cmdmove1");
        QCOMPARE(grid(&w)->currentRow(), 0);

        // Declines only the next question; the second delete has no preset answer and goes ahead.
        msgs.answerNext(false);
        click(&w, "cmdsc");
        QCOMPARE(msgs.lastText(), QStringLiteral("是否真的删除此条记录？"));
        QCOMPARE(msgs.messages.last().icon, MsgIcon::Question);
        QCOMPARE(count("jfbz"), 6);
        click(&w, "cmdsc");
        QCOMPARE(count("jfbz"), 5);
        // The current row was row 0, table 1's first period, and that is the row that was removed.
        QCOMPARE(count("jfbz", "zhao=1 AND kssj='00:00:00'"), 0);
        QCOMPARE(grid(&w)->rowCount(), 5);
    }

    void planButtonOpensThePlansModallyAndTheGridWaitsForRefresh()
    {
        TestDb db;
        MessageRecorder msgs;
        FrmsFbz w;
        // Inside the modal dialog this saves a new plan 全天, selects and loads it, checks table 1
        // and assigns it.
        DialogAnswerer answerer([](QDialog* d) {
            auto* plans = d->findChild<FrmsFbzFA*>();
            plans->findChild<QLineEdit*>("TxtFa")->setText("全天");
            plans->savePlan();
            plans->findChild<QComboBox*>("DataFA")->setCurrentText("全天");
            plans->OpenFa();
            checkTables(*plans, {1});
            plans->assignPlan();
            return int(QDialog::Accepted);
        });
        click(&w, "Command1");
        // DialogAnswerer records the object name of each dialog it answered.
        QCOMPARE(answerer.seen, QStringList{"FrmsFbzFA_modal"});
        // A new plan's single default row is 10/10 from 00:01:00 to 23:59:00.
        QCOMPARE(periodsOf(1), QStringLiteral("10.0/10.0 00:01:00-23:59:00 1小时"));
        QCOMPARE(grid(&w)->item(0, 3)->text(), QStringLiteral("00:00:00")); // not yet refreshed
        QCOMPARE(grid(&w)->rowCount(), 24);
        click(&w, "cmdgy");
        // cmdgy reloads from the database: table 1 now has one row instead of three, so 24 becomes
        // 22.
        QCOMPARE(grid(&w)->rowCount(), 22);
        QCOMPARE(grid(&w)->item(0, 3)->text(), QStringLiteral("00:01:00"));
    }

    // The plan button is open only to an operator whose rights hold zhda F, as the front desk's
    // "&8.计费方案设定" is.
    void planButtonNeedsItsRight_data()
    {
        // An invalid QVariant means no zhda entry is inserted at all.
        QTest::addColumn<QVariant>("zhda"); // invalid: the group not granted
        QTest::addColumn<bool>("open");
        QTest::newRow("every letter") << QVariant("ABCDEF") << true;
        QTest::newRow("F alone") << QVariant("F") << true;
        QTest::newRow("all but F") << QVariant("ABCDE") << false;
        QTest::newRow("group granted, no item") << QVariant(" ") << false;
        QTest::newRow("group not granted") << QVariant() << false;
        // The letter check is case-sensitive.
        QTest::newRow("small f") << QVariant("f") << false;
    }
    void planButtonNeedsItsRight()
    {
        QFETCH(QVariant, zhda);
        QFETCH(bool, open);
        TestDb db;
        session().rights.clear();
        // Another group is always granted, so only zhda varies between rows.
        session().rights.insert("fjda", "ABC");
        if (zhda.isValid())
            session().rights.insert("zhda", zhda.toString());
        FrmsFbz w;
        DialogAnswerer answerer([](QDialog*) { return int(QDialog::Rejected); });
        QCOMPARE(on(&w, "Command1"), open);
        // A disabled button ignores click(), so no dialog appears when the right is missing.
        click(&w, "Command1");
        QCOMPARE(answerer.seen, open ? QStringList{"FrmsFbzFA_modal"} : QStringList{});
    }

    void planWindowAlreadyOpenIsBroughtToTheFront()
    {
        TestDb db;
        // Opens the plan window as an MDI child of the main frame.
        FrmsFbzFA* open = FrmsFbzFA::open();
        DialogAnswerer answerer([](QDialog*) { return int(QDialog::Accepted); });
        // With the window already open, openModal activates it instead of showing a dialog, so the
        // answerer is never called.
        FrmsFbzFA::openModal();
        QCOMPARE(answerer.count, 0);
        QCOMPARE(Form_main::instance()->mdiArea()->activeSubWindow()->widget(), open);
        // Tears down the frame so later cases start without it.
        Form_main::destroyInstance();
    }

    // ---- the plan editor

    void plansTableIsMadeFromTableOneOnce()
    {
        TestDb db;
        db.exec("DROP TABLE jfbzfa");
        // Raises table 1's member rates, 15 to 16, so the copied plan can be recognised.
        db.exec("UPDATE jfbz SET hybz=hybz+1 WHERE zhao=1");
        {
            FrmsFbzFA w;
            QCOMPARE(w.findChild<QComboBox*>("DataFA")->currentText(), QStringLiteral("标准方案1"));
            QCOMPARE(grid(&w)->rowCount(), 3);
            // The plan grid has no table column; column 0 is the member rate.
            QCOMPARE(grid(&w)->item(0, 0)->text(), QStringLiteral("16"));
            QCOMPARE(w.findChild<QTabWidget*>("SSTab1")->currentIndex(), 0);
        }
        // The new table is filled from table 1's periods as plan 标准方案1, kind 标准.
        QCOMPARE(count("jfbzfa", "name='标准方案1' AND lx='标准'"), 3);
        FrmsFbzFA again;
        // A second window finds the table present and copies nothing more.
        QCOMPARE(count("jfbzfa"), 3);
    }

    void olderPlanTableGetsNameAndKind()
    {
        TestDb db;
        db.exec("DROP TABLE jfbzfa");
        // Builds a plan table without name and kind columns, the way an older database would hold
        // it.
        db.exec(
            "CREATE TABLE jfbzfa AS SELECT id,hybz,fhybz,kssj,jssj,zhao FROM jfbz WHERE zhao=2");
        FrmsFbzFA w;
        // All three rows come out named 标准方案1 with kind 标准.
        QCOMPARE(count("jfbzfa", "name='标准方案1' AND lx='标准'"), 3);
        QCOMPARE(grid(&w)->rowCount(), 3);
    }

    void noPlanShowsNothing()
    {
        TestDb db;
        db.exec("DELETE FROM jfbzfa");
        FrmsFbzFA w;
        QCOMPARE(w.findChild<QComboBox*>("DataFA")->currentText(), QString());
        QCOMPARE(grid(&w)->rowCount(), 0);
    }

    void newPlans()
    {
        TestDb db;
        MessageRecorder msgs;
        FrmsFbzFA w;
        auto* name = w.findChild<QLineEdit*>("TxtFa");
        // An empty name shows no message and saves no row.
        click(&w, "Command3"); // empty: nothing
        QVERIFY(msgs.messages.isEmpty());
        name->setText("夜场");
        click(&w, "Command3");
        QCOMPARE(msgs.lastText(), QStringLiteral("新方案保存完成！"));
        QCOMPARE(msgs.messages.last().icon, MsgIcon::Exclamation);
        QCOMPARE(count("jfbzfa", "name='夜场' AND lx='标准' AND hybz=10 AND fhybz=10 AND "
                                 "kssj='00:01:00' AND jssj='23:59:00'"),
                 1);
        // The list holds the seeded plan plus the new one.
        QCOMPARE(w.findChild<QComboBox*>("DataFA")->count(), 2);
        // A name already used is not refused; the plan simply gains another default row.
        click(&w, "Command3"); // the same name: one more row
        QCOMPARE(count("jfbzfa", "name='夜场'"), 2);
    }

    void refusedPlanNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // Sixteen characters, one over the fifteen allowed.
        QTest::newRow("16 characters") << "一二三四五六七八九十一二三四五六"
                                       << "计费方案名称不能超过15个字符，请重新输入！";
        QTest::newRow("quote") << "O'Neil"
                               << "计费方案名称不能含有引号，请重新输入！";
    }
    void refusedPlanNames()
    {
        QFETCH(QString, name);
        TestDb db;
        MessageRecorder msgs;
        FrmsFbzFA w;
        w.findChild<QLineEdit*>("TxtFa")->setText(name);
        click(&w, "Command3");
        QTEST(msgs.lastText(), "message");
        QCOMPARE(msgs.messages.last().icon, MsgIcon::Critical);
        // A refused name leaves only the seeded plan's three rows.
        QCOMPARE(count("jfbzfa"), 3);
    }

    void planRowsAreEdited()
    {
        TestDb db;
        MessageRecorder msgs;
        FrmsFbzFA w;
        // The rows are edited on tab 1.
        w.findChild<QTabWidget*>("SSTab1")->setCurrentIndex(1);
        click(&w, "cmdzj");
        QVERIFY(!on(&w, "cmdtc") && on(&w, "cmdbc"));
        click(&w, "cmdbc"); // an empty row is refused
        QCOMPARE(msgs.lastText(), QStringLiteral("第4行：会员标准不能为空。"));
        QVERIFY(w.editing());
        QCOMPARE(count("jfbzfa"), 3);
        // Plan rows have four columns: member rate, non-member rate, start, end. An equal start
        // and end is accepted.
        setRow(&w, 3, {"30", "40", "23:59:59", "23:59:59"});
        click(&w, "cmdbc");
        QVERIFY(!w.editing() && on(&w, "cmdtc") && !on(&w, "cmdbc"));
        // The row is saved under the current plan's name and kind.
        QCOMPARE(count("jfbzfa", "name='标准方案1' AND lx='标准' AND hybz=30"), 1);

        click(&w, "cmdxg");
        QVERIFY(!on(&w, "cmdtc") && on(&w, "cmdbc") && on(&w, "cmdqx"));
        grid(&w)->item(0, 0)->setText("14");
        click(&w, "cmdqx");
        QCOMPARE(count("jfbzfa", "hybz=14"), 0);
        QVERIFY(on(&w, "cmdtc"));

        // Goes to the last row, the one just added with rate 30, and accepts the delete question.
        click(&w, "cmdmove4");
        msgs.answerNext(true);
        click(&w, "cmdsc");
        QCOMPARE(count("jfbzfa"), 3);
        QCOMPARE(count("jfbzfa", "hybz=30"), 0);
    }

    // On a 1024x768 frame the tariff windows show their buttons and headings whole.
    void windowsFitTheScreen()
    {
        TestDb db;
        MessageRecorder msgs;
        Form_main* frame = Form_main::instance();
        frame->resize(1024, 768);
        frame->show();
        // Both windows open as MDI children, so parentWidget() is their sub-window.
        FrmsFbz* periods = FrmsFbz::open();
        FrmsFbzFA* plans = FrmsFbzFA::open();
        plans->findChild<QTabWidget*>("SSTab1")->setCurrentIndex(1);
        for (QWidget* w : {static_cast<QWidget*>(periods), static_cast<QWidget*>(plans)}) {
            w->parentWidget()->show();
            QVERIFY(QTest::qWaitForWindowExposed(frame));
            QVERIFY2(w->parentWidget()->frameGeometry().width() <= 1024,
                     qPrintable(w->objectName()));
            // Only buttons visible inside this window are checked; each must be at least its size
            // hint wide.
            for (QPushButton* b : w->findChildren<QPushButton*>())
                if (b->isVisibleTo(w) && b->window() == w->window())
                    QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->text()));
            QHeaderView* head = grid(w)->horizontalHeader();
            const QFontMetrics fm(head->font());
            for (int c = 0; c < grid(w)->columnCount(); ++c) {
                const QString text = grid(w)->horizontalHeaderItem(c)->text();
                // Each heading section must be at least the text's width plus 4 pixels.
                QVERIFY2(head->sectionSize(c) >= fm.horizontalAdvance(text) + 4, qPrintable(text));
            }
            // Rates and counts to the right, times to the left.
            QVERIFY(grid(w)->rowCount() > 0);
            // The periods grid has the table number in column 0, so its rate sits in column 1. The
            // start time is two columns further, past the non-member rate.
            const int rate = w == periods ? 1 : 0;
            const int start = rate + 2;
            QCOMPARE(Qt::Alignment(grid(w)->item(0, rate)->textAlignment()) &
                         Qt::AlignHorizontal_Mask,
                     Qt::AlignRight);
            QVERIFY(!(Qt::Alignment(grid(w)->item(0, start)->textAlignment()) & Qt::AlignRight));
            // The last column reaches the grid's right edge.
            QVERIFY(head->sectionPosition(grid(w)->columnCount() - 1) +
                        head->sectionSize(grid(w)->columnCount() - 1) >=
                    grid(w)->viewport()->width() - 1);
        }
        Form_main::destroyInstance();
    }

    void assignReplacesThePeriodsOfCheckedTables()
    {
        TestDb db;
        MessageRecorder msgs;
        db.exec("INSERT INTO jfbzfa(hybz,fhybz,kssj,jssj,name,lx) "
                "VALUES(8,12,'00:00:00','12:00:00','白天','标准')");
        db.exec("INSERT INTO jfbzfa(hybz,fhybz,kssj,jssj,name,lx) "
                "VALUES(9,13,'12:00:00','23:59:59','白天','标准')");
        FrmsFbzFA w;
        auto* plan = w.findChild<QComboBox*>("DataFA");
        plan->setCurrentText("白天");
        // setCurrentText does not emit activated, so the signal is sent by hand to load the plan.
        emit plan->activated(plan->currentIndex());
        // The newly added 白天 plan is the one loaded, with its two rows.
        QCOMPARE(grid(&w)->rowCount(), 2);
        checkTables(w, {2, 5});
        // Declining the question leaves table 2 with the seeded periods.
        msgs.answerNext(false);
        click(&w, "Command4");
        QCOMPARE(msgs.lastText(), QStringLiteral("白天分配给选中台位吗？"));
        QCOMPARE(periodsOf(2), QString::fromUtf8(seeded));
        click(&w, "Command4");
        QCOMPARE(msgs.lastText(), QStringLiteral("白天方案设定完成！"));
        const QString day =
            QStringLiteral("8.0/12.0 00:00:00-12:00:00 1小时;9.0/13.0 12:00:00-23:59:59 1小时");
        // Both checked tables now hold exactly the plan's two rows.
        QCOMPARE(periodsOf(2), day);
        QCOMPARE(periodsOf(5), day);
        QCOMPARE(periodsOf(3), QString::fromUtf8(seeded));

        // Entering the tab again loses the marks; nothing checked changes nothing.
        w.findChild<QTabWidget*>("SSTab1")->setCurrentIndex(0);
        // Returns to tab 1, the re-entry that clears the marks, and checks nothing.
        checkTables(w, {});
        click(&w, "Command4");
        QCOMPARE(msgs.lastText(), QStringLiteral("白天方案设定完成！"));
        // Tables 2 and 5 went from three rows to two each: 24 - 2 = 22.
        QCOMPARE(count("jfbz"), 22);
    }

    void assignFailureLeavesThatTableAsItWas()
    {
        TestDb db;
        MessageRecorder msgs;
        // Any insert for table 4 fails with this error text.
        db.exec("CREATE TRIGGER no_four BEFORE INSERT ON jfbz WHEN NEW.zhao=4 "
                "BEGIN SELECT RAISE(ABORT, 'table 4 is locked'); END");
        FrmsFbzFA w;
        // The seeded plan's rates 15, 20 and 25 become 30, 40 and 50; OpenFa reloads the plan
        // after this direct update.
        db.exec("UPDATE jfbzfa SET hybz=hybz*2");
        w.OpenFa();
        checkTables(w, {3, 4, 6});
        click(&w, "Command4");
        // The failures first, then the tables that took the plan are confirmed.
        QCOMPARE(msgs.messages.size(), 3); // the question, the failures, the confirmation
        const RecordedMessage failure = msgs.messages.at(1);
        QCOMPARE(failure.icon, MsgIcon::Critical);
        QVERIFY2(failure.text.startsWith(QStringLiteral("标准方案1方案未能分配给台位 4，")),
                 qPrintable(failure.text));
        QVERIFY(failure.text.contains(QStringLiteral("table 4 is locked")));
        QCOMPARE(msgs.messages.last().icon, MsgIcon::Exclamation);
        QCOMPARE(msgs.lastText(), QStringLiteral("标准方案1方案设定完成！"));
        // Table 4 keeps its seeded periods, so its old rows survive the failed insert.
        QCOMPARE(periodsOf(4), QString::fromUtf8(seeded));
        // Tables 3 and 6 each took the three doubled rows.
        QCOMPARE(count("jfbz", "zhao IN (3,6) AND hybz IN (30,40,50)"), 6);

        // When every table fails nothing is confirmed.
        msgs.clear();
        w.findChild<QTabWidget*>("SSTab1")->setCurrentIndex(0); // drops the marks
        checkTables(w, {4});
        // With table 4 alone, every assignment fails.
        click(&w, "Command4");
        QCOMPARE(msgs.messages.last().icon, MsgIcon::Critical);
        QVERIFY(!msgs.contains(QStringLiteral("标准方案1方案设定完成！")));
    }

    void incompletePlanChangesNoTable()
    {
        TestDb db;
        MessageRecorder msgs;
        // Adds a row with no member rate to the seeded plan.
        db.exec("INSERT INTO jfbzfa(hybz,fhybz,kssj,jssj,name,lx) "
                "VALUES(NULL,10,'00:00:00','23:00:00','标准方案1','标准')");
        FrmsFbzFA w;
        checkTables(w, {1, 2});
        click(&w, "Command4");
        QCOMPARE(msgs.messages.last().icon, MsgIcon::Critical);
        // The refusal lists the checked tables joined by 、.
        QVERIFY(msgs.lastText().contains(QStringLiteral("1、2")));
        QCOMPARE(periodsOf(1), QString::fromUtf8(seeded));
        // Neither table changes: the plan is checked before any table is written.
        QCOMPARE(periodsOf(2), QString::fromUtf8(seeded));
    }

    void assigningAPlanWithoutRowsEmptiesTheTables()
    {
        TestDb db;
        MessageRecorder msgs;
        db.exec("DELETE FROM jfbzfa");
        FrmsFbzFA w;
        // With no plan rows, nothing is selected, so the confirmation carries no plan name.
        checkTables(w, {7});
        click(&w, "Command4");
        QCOMPARE(msgs.lastText(), QStringLiteral("方案设定完成！"));
        // Table 7's periods are removed and none take their place.
        QCOMPARE(count("jfbz", "zhao=7"), 0);
    }
};

// Creates the application object and runs every slot of TestTariffs; the .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestTariffs)
#include "tst_tariffs.moc"
