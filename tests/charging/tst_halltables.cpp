/*
 * Drives the table-definition window Form_whdy through its toolbar actions, text boxes and Enter
 * key, then checks the zhdy rows, the recorded messages and which actions and navigation buttons
 * are enabled. The helpers in the anonymous namespace find widgets by object name, so each check
 * depends on those names staying fixed. Every test starts from a fresh TestDb, and the
 * expectations assume it holds eight tables with table 8 last and names such as "3号台". The
 * proposal rows test proposeTableNumber on its own. Questions are answered through
 * MessageRecorder::answerNext, and input dialogs through DialogAnswerer.
 */
#include "app/Form_main.h"
#include "charging/HallTables.h"
#include "charging/ui/Form_whdy.h"
#include "foundation/Database.h"
#include "foundation/Session.h"
#include "support/WindowSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QTableWidget>
#include <QTest>

using namespace velk;
using namespace velk::test;

namespace {
// The index picks Text1_i; the refusal messages show that 0 is the number, 1 the name, 3 the
// deposit, 4 the minimum billing minutes and 5 the minimum consumption minutes.
QLineEdit* box(QWidget* w, int i)
{
    return w->findChild<QLineEdit*>(QStringLiteral("Text1_%1").arg(i));
}
void key(Form_whdy& w, const char* k) { w.findChild<QAction*>(QLatin1String(k))->trigger(); }
// Dereferences the lookup directly, so a renamed widget makes the test crash instead of failing a
// comparison.
bool on(QWidget* w, const char* name)
{
    return w->findChild<QWidget*>(QLatin1String(name))->isEnabled();
}
bool actionOn(QWidget* w, const char* name)
{
    return w->findChild<QAction*>(QLatin1String(name))->isEnabled();
}
// Packs the enabled state of CmdMove_0 to CmdMove_3 into four characters in that order; on the
// last row the tests expect "1100", and in add mode "0000".
QString navPairs(QWidget* w)
{
    QString s;
    for (int i = 0; i < 4; ++i)
        s += on(w, qPrintable(QStringLiteral("CmdMove_%1").arg(i))) ? QLatin1Char('1')
                                                                    : QLatin1Char('0');
    return s;
}
// The default condition "1" makes the WHERE clause true for every row, so count() with no argument
// counts the whole table.
int count(const QString& where = QStringLiteral("1"))
{
    return scalar(QStringLiteral("SELECT count(*) FROM zhdy WHERE ") + where).toInt();
}
// Sends a real Return key press, so the box's own Enter handling runs and not only a change of
// text.
void enter(QLineEdit* b) { QTest::keyClick(b, Qt::Key_Return); }
} // namespace

class TestHallTables : public QObject {
    Q_OBJECT
private slots:
    // shown is the number in the box, empty whether the list has no rows, taken the numbers
    // already in use. Rows without taken fix the bare proposal: "12" gives "13", "19" gives "110"
    // because the last digit 9 becomes 10, a one-character "9" stays "9", and "A1" gives "1".
    void proposal_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QList<int>>("taken");
        QTest::newRow("empty list") << "" << true << "1" << QList<int>{};
        QTest::newRow("12") << "12" << false << "13" << QList<int>{};
        QTest::newRow("19") << "19" << false << "110" << QList<int>{};
        QTest::newRow("one character") << "9" << false << "9" << QList<int>{};
        QTest::newRow("three characters") << "108" << false << "109" << QList<int>{};
        // Rows with taken numbers step past them: "9" with 9, 10 and 11 taken goes on to "12", and
        // "12" with 12 and 13 taken gives "14".
        QTest::newRow("one character, taken") << "8" << false << "9" << QList<int>{1, 8};
        QTest::newRow("taken up to 11") << "9" << false << "12" << QList<int>{9, 10, 11};
        QTest::newRow("next taken") << "12" << false << "14" << QList<int>{12, 13};
        QTest::newRow("19, 110 free") << "19" << false << "110" << QList<int>{19, 20};
        QTest::newRow("shown no number") << "A1" << false << "1" << QList<int>{5};
    }
    void proposal()
    {
        QFETCH(QString, shown);
        QFETCH(bool, empty);
        QFETCH(QList<int>, taken);
        // Without taken numbers the two-argument overload is tested; otherwise a predicate reports
        // each candidate as taken when it is in the list.
        if (taken.isEmpty()) {
            QTEST(proposeTableNumber(shown, empty), "proposed");
            return;
        }
        // Against the tables there are: the proposal is always free.
        const QString proposed =
            proposeTableNumber(shown, empty, [&taken](int n) { return taken.contains(n); });
        QTEST(proposed, "proposed");
    }

    // The window opens on the last row in browse state, and while it is open its log row in czyrzh
    // has no last_time; Quit five fake minutes later stamps 09:05.
    void opensOnTheLastTableAndLogs()
    {
        TestDb db;
        MessageRecorder msgs;
        FakeClock clock(dt("2026-03-01 09:00:00"));
        {
            Form_whdy w;
            QCOMPARE(w.windowTitle(), QStringLiteral("位号设置"));
            QCOMPARE(box(&w, 0)->text(), QStringLiteral("8"));
            QCOMPARE(box(&w, 1)->text(), QStringLiteral("8号台"));
            QCOMPARE(box(&w, 4)->text(), QStringLiteral("0"));
            QCOMPARE(navPairs(&w), QStringLiteral("1100"));
            QVERIFY(box(&w, 1)->isReadOnly()); // nothing is typed in browse state
            QCOMPARE(w.findChild<QTableWidget*>("daGridDy")->rowCount(), 8);
            QVERIFY(on(&w, "Combzd"));
            QCOMPARE(
                scalar("SELECT count(*) FROM czyrzh WHERE czyxm='位号设置' AND last_time IS NULL")
                    .toInt(),
                1);
            clock.advanceMinutes(5);
            key(w, "Quit");
        }
        QCOMPARE(scalar("SELECT last_time FROM czyrzh WHERE czyxm='位号设置'").toString(),
                 QStringLiteral("2026-03-01 09:05:00"));
        QVERIFY(msgs.messages.isEmpty());
    }

    // With every table deleted, all four move buttons are off; clicking them anyway and calling
    // move(1) must not fail, and Add then proposes 1.
    void emptyListProposesOneAndNavigationIsOff()
    {
        TestDb db;
        db.exec("DELETE FROM zhdy");
        session().czyAdmin = false;
        Form_whdy w;
        QCOMPARE(navPairs(&w), QStringLiteral("0000"));
        QVERIFY(!on(&w, "Combzd"));
        for (int i = 0; i < 4; ++i)
            w.findChild<QAbstractButton*>(QStringLiteral("CmdMove_%1").arg(i))->click();
        w.controller()->move(1); // a move on an empty list does nothing
        key(w, "Add");
        QCOMPARE(box(&w, 0)->text(), QStringLiteral("1"));
    }

    // In add mode Add and Quit are off and Save is on, so the row can only be saved or cancelled.
    // After the save the window browses the new last row, 12, and Cancel of a second add returns
    // to it with nine rows stored.
    void addThroughTheToolbar()
    {
        TestDb db;
        MessageRecorder msgs;
        Form_whdy w;
        key(w, "Add");
        QVERIFY(!actionOn(&w, "Add") && !actionOn(&w, "Quit") && actionOn(&w, "Save"));
        QCOMPARE(navPairs(&w), QStringLiteral("0000"));
        QCOMPARE(box(&w, 0)->text(), QStringLiteral("9")); // 8 is taken: the next free one
        box(&w, 0)->setText("12");
        box(&w, 1)->setText("十二号台");
        box(&w, 4)->setText("10");
        box(&w, 5)->setText("30");
        key(w, "Save");
        QVERIFY(msgs.messages.isEmpty());
        QVERIFY(actionOn(&w, "Add") && !actionOn(&w, "Save"));
        QCOMPARE(count("zhao=12 AND mc='十二号台' AND zxjffz=10 AND zdxffz=30 AND sybj=0 AND ktkh "
                       "IS NULL"),
                 1);
        QCOMPARE(box(&w, 0)->text(), QStringLiteral("12")); // the last row
        key(w, "Add");
        QCOMPARE(box(&w, 0)->text(), QStringLiteral("13"));
        key(w, "Cancel");
        QCOMPARE(count(), 9);
        QCOMPARE(box(&w, 0)->text(), QStringLiteral("12"));
    }

    // Each row pairs a refused number and name with the exact message expected; "2.5" and "A1"
    // share the integer message.
    void refusedNumbersKeepTheModeAndTheRows_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty number") << ""
                                      << "台"
                                      << "位号不能为空";
        QTest::newRow("empty name") << "20"
                                    << ""
                                    << "名称不能为空";
        QTest::newRow("duplicate") << "3"
                                   << "台"
                                   << "位号3已存在，请重新输入！";
        QTest::newRow("not a number") << "A1"
                                      << "台"
                                      << "位号必须是整数，请重新输入！";
        QTest::newRow("fraction") << "2.5"
                                  << "台"
                                  << "位号必须是整数，请重新输入！";
    }
    // A refusal shows a Critical message, stays in add mode, keeps the typed number and writes
    // nothing, so the eight rows and table 3's name are unchanged.
    void refusedNumbersKeepTheModeAndTheRows()
    {
        QFETCH(QString, number);
        QFETCH(QString, name);
        TestDb db;
        MessageRecorder msgs;
        Form_whdy w;
        key(w, "Add");
        box(&w, 0)->setText(number);
        box(&w, 1)->setText(name);
        key(w, "Save");
        QTEST(msgs.lastText(), "message");
        QCOMPARE(msgs.messages.last().icon, MsgIcon::Critical);
        QVERIFY(!w.controller()->browsing() && w.controller()->adding());
        QCOMPARE(box(&w, 0)->text(), number);
        QCOMPARE(count(), 8);
        QCOMPARE(scalar("SELECT mc FROM zhdy WHERE zhao=3").toString(), QStringLiteral("3号台"));

        // Changing a table to another's number is refused the same way.
        key(w, "Cancel");
        key(w, "Edit");
        box(&w, 0)->setText("3");
        key(w, "Save");
        QCOMPARE(msgs.lastText(), QStringLiteral("位号3已存在，请重新输入！"));
        QVERIFY(!w.controller()->browsing());
        QCOMPARE(count("zhao=8"), 1);
    }

    // Text, a negative or a value beyond the column in a number box is refused with a message
    // naming the box, in adding and in editing, and nothing is stored; a fraction stays allowed
    // in the deposit.
    void refusedNumberBoxesStoreNothing_data()
    {
        // index is the box given bad text; table 20 with a name is filled in first so that only
        // this box can cause the refusal.
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString deposit = QStringLiteral("服务费率必须是不小于0的数字，请重新输入！");
        const QString unit = QStringLiteral("最小计费分钟必须是0到32767之间的整数，请重新输入！");
        const QString minimum =
            QStringLiteral("最低消费分钟必须是0到32767之间的整数，请重新输入！");
        QTest::newRow("number negative") << 0 << "-3"
                                         << "位号不能是负数，请重新输入！";
        QTest::newRow("number zero") << 0 << "0"
                                     << "位号不能为0，请重新输入！";
        // The leading space is trimmed, so " 00" is read as 0 and gets the zero message rather
        // than the integer one.
        QTest::newRow("number zero padded") << 0 << " 00"
                                            << "位号不能为0，请重新输入！";
        QTest::newRow("deposit with letters") << 3 << "x5" << deposit;
        QTest::newRow("deposit with text after") << 3 << "5元" << deposit;
        QTest::newRow("deposit negative") << 3 << "-5" << deposit;
        QTest::newRow("deposit two points") << 3 << "1.2.3" << deposit;
        QTest::newRow("deposit beyond an amount") << 3 << "99999999999999999" << deposit;
        QTest::newRow("unit letters") << 4 << "abc" << unit;
        QTest::newRow("unit fraction") << 4 << "7.5" << unit;
        QTest::newRow("unit negative") << 4 << "-15" << unit;
        // 40000 is above 32767, the largest signed 16-bit value, which the unit message names as
        // the limit.
        QTest::newRow("unit beyond 16 bits") << 4 << "40000" << unit;
        QTest::newRow("minimum letters") << 5 << "1h" << minimum;
        QTest::newRow("minimum negative") << 5 << "-60" << minimum;
    }
    // The same bad text is tried in an add and then in an edit of the current row. The
    // concatenation of every row's number, name, deposit, unit and minimum is taken before the
    // edit, and an identical string afterwards shows that nothing was written.
    void refusedNumberBoxesStoreNothing()
    {
        QFETCH(int, index);
        QFETCH(QString, text);
        QFETCH(QString, message);
        TestDb db;
        MessageRecorder msgs;
        Form_whdy w;
        key(w, "Add");
        box(&w, 0)->setText("20");
        box(&w, 1)->setText("二十号台");
        box(&w, index)->setText(text);
        key(w, "Save");
        QCOMPARE(msgs.lastText(), message);
        QCOMPARE(msgs.messages.last().icon, MsgIcon::Critical);
        QVERIFY(w.controller()->adding());
        QCOMPARE(count(), 8);

        key(w, "Cancel");
        const QString before =
            scalar("SELECT group_concat(zhao||mc||fwfl||zxjffz||zdxffz) FROM zhdy").toString();
        key(w, "Edit");
        box(&w, index)->setText(text);
        key(w, "Save");
        QCOMPARE(msgs.lastText(), message);
        QVERIFY(!w.controller()->browsing());
        QCOMPARE(scalar("SELECT group_concat(zhao||mc||fwfl||zxjffz||zdxffz) FROM zhdy").toString(),
                 before);
    }

    // Surrounding spaces are trimmed (" 21 " is stored as 21, " 12.5 " as 12.5), an empty unit box
    // is stored as 0 and "+60" as 60, all without a message.
    void numberBoxesStoreWhatWasTyped()
    {
        TestDb db;
        MessageRecorder msgs;
        Form_whdy w;
        key(w, "Add");
        box(&w, 0)->setText(" 21 ");
        box(&w, 1)->setText("二十一号台");
        box(&w, 3)->setText(" 12.5 ");
        box(&w, 4)->setText("");
        box(&w, 5)->setText("+60");
        key(w, "Save");
        QVERIFY2(msgs.messages.isEmpty(), qPrintable(msgs.texts().join('|')));
        QCOMPARE(count("zhao=21 AND fwfl=12.5 AND zxjffz=0 AND zdxffz=60"), 1);
    }

    // The deposit shows as a figure in its box and in the browse grid; an Edit walked through
    // with Enter, nothing typed, stores the row as it was.
    void depositShowsAsAFigure_data()
    {
        // deposit is written to table 8 before the window opens; shown is the exact text expected,
        // so 100000 and 1000000 must not appear in exponent form and 0.0005 must keep all its
        // digits.
        QTest::addColumn<double>("deposit");
        QTest::addColumn<QString>("shown");
        QTest::newRow("hundred thousand") << 100000.0 << "100000";
        QTest::newRow("million") << 1000000.0 << "1000000";
        QTest::newRow("ten-thousandths") << 0.0005 << "0.0005";
    }
    void depositShowsAsAFigure()
    {
        QFETCH(double, deposit);
        QFETCH(QString, shown);
        TestDb db;
        MessageRecorder msgs;
        db.exec("UPDATE zhdy SET fwfl=? WHERE zhao=8", {deposit});
        // Every row is read back before and after, so any rewrite of an untouched column makes the
        // comparison fail.
        const QStringList before = sqlRows("SELECT * FROM zhdy ORDER BY zhao");
        Form_whdy w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(box(&w, 3)->text(), shown);
        // Table 8 is the eighth row, index 7, of the browse grid; column 3 holds the deposit.
        QCOMPARE(w.findChild<QTableWidget*>("DaGridLy")->item(7, 3)->text(), shown);
        key(w, "Edit");
        // Enter in box 5 saves the edit, so walking boxes 0 to 5 stores the row exactly as it was
        // shown; typeof checks that fwfl stays a real and is not rewritten as text.
        for (int i = 0; i <= 5; ++i) {
            box(&w, i)->setFocus();
            enter(box(&w, i));
        }
        QVERIFY2(msgs.messages.isEmpty(), qPrintable(msgs.texts().join('|')));
        QCOMPARE(sqlRows("SELECT * FROM zhdy ORDER BY zhao"), before);
        QCOMPARE(scalar("SELECT typeof(fwfl) FROM zhdy WHERE zhao=8").toString(),
                 QStringLiteral("real"));
    }

    // Enter checks the current box before moving on: an empty number or name shows its message and
    // keeps the focus, a filled box passes the focus on, and Enter in the last box saves.
    void enterChainAddsRowAfterRow()
    {
        TestDb db;
        MessageRecorder msgs;
        Form_whdy w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        key(w, "Add");
        box(&w, 0)->clear();
        box(&w, 0)->setFocus();
        enter(box(&w, 0));
        QCOMPARE(msgs.lastText(), QStringLiteral("位号不能为空"));
        QVERIFY(box(&w, 0)->hasFocus());
        box(&w, 0)->setText("21");
        enter(box(&w, 0));
        QVERIFY(box(&w, 1)->hasFocus());
        enter(box(&w, 1));
        QCOMPARE(msgs.lastText(), QStringLiteral("名称不能为空"));
        box(&w, 1)->setText("二十一号台");
        for (int i = 1; i <= 4; ++i) {
            enter(box(&w, i));
            QVERIFY(box(&w, i + 1)->hasFocus());
        }
        box(&w, 5)->setText("60");
        enter(box(&w, 5));
        QCOMPARE(count("zhao=21 AND mc='二十一号台' AND zdxffz=60"), 1);
        QVERIFY(w.controller()->adding());
        // After the save the window stays in add mode with 22 proposed, so rows can be entered one
        // after another; the two messages counted are the two refusals.
        QCOMPARE(box(&w, 0)->text(), QStringLiteral("22")); // the next row is started
        QVERIFY(box(&w, 0)->hasFocus());
        QCOMPARE(msgs.messages.size(), 2);
    }

    // While editing, Enter in the last box saves table 8's minimum but stays in edit mode on table
    // 8, without adding a row or changing the number.
    void enterInTheLastBoxWhileEditingKeepsTheNumber()
    {
        TestDb db;
        MessageRecorder msgs;
        Form_whdy w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        key(w, "Edit");
        box(&w, 5)->setText("45");
        box(&w, 5)->setFocus();
        enter(box(&w, 5));
        QCOMPARE(count("zhao=8 AND zdxffz=45"), 1);
        QCOMPARE(count(), 8);
        QCOMPARE(box(&w, 0)->text(), QStringLiteral("8"));
        QVERIFY(!w.controller()->browsing() && !w.controller()->adding());
        QVERIFY(msgs.messages.isEmpty());
    }

    void deleteAsksAndRefusesATableInUse()
    {
        TestDb db;
        MessageRecorder msgs;
        // A bill with a start time and no end time counts as table 8 being in use, so deletion is
        // refused with a message before any question is asked.
        db.exec("INSERT INTO waimxd(zhao,ksrc) VALUES(8,'2026-03-01 08:00:00')");
        Form_whdy w;
        key(w, "Dele");
        QVERIFY(msgs.lastText().contains(QStringLiteral("不能删除")));
        QCOMPARE(count(), 8);

        w.findChild<QAbstractButton*>("CmdMove_1")->click(); // table 7
        QCOMPARE(box(&w, 0)->text(), QStringLiteral("7"));
        // The answer is queued before the action that asks the question; a "no" leaves all eight
        // rows in place.
        msgs.answerNext(false);
        key(w, "Dele");
        QCOMPARE(msgs.lastText(), QStringLiteral("确认删除当前记录"));
        QCOMPARE(msgs.messages.last().icon, MsgIcon::Question);
        QCOMPARE(count(), 8);
        msgs.answerNext(true);
        key(w, "Dele");
        QCOMPARE(count("zhao=7"), 0);
        // After the deletion the window moves to the first row, not to the row next to the one
        // deleted.
        QCOMPARE(box(&w, 0)->text(), QStringLiteral("1")); // the first row afterwards
    }

    void findMovesToTheTable()
    {
        TestDb db;
        MessageRecorder msgs;
        QString answer, title, label;
        // Records the input dialog's title and label and fills in the answer queued in answer; any
        // other dialog is rejected.
        DialogAnswerer answerer([&](QDialog* d) -> int {
            auto* input = qobject_cast<QInputDialog*>(d);
            if (!input)
                return QDialog::Rejected;
            title = input->windowTitle();
            label = input->labelText();
            input->setTextValue(answer);
            return QDialog::Accepted;
        });
        Form_whdy w;
        answer = "3";
        key(w, "Find");
        QCOMPARE(title, QStringLiteral("查询"));
        QCOMPARE(label, QStringLiteral("请输入位号:"));
        QCOMPARE(box(&w, 1)->text(), QStringLiteral("3号台"));
        // An unknown number shows an Exclamation message and leaves the window on the row it was
        // on, table 3.
        answer = "30";
        key(w, "Find");
        QCOMPARE(msgs.lastText(), QStringLiteral("无符合条件记录"));
        QCOMPARE(msgs.messages.last().icon, MsgIcon::Exclamation);
        QCOMPARE(box(&w, 1)->text(), QStringLiteral("3号台"));
    }

    void areaChangesOnlyTheCaption()
    {
        TestDb db;
        Form_whdy w;
        // The area combo has a single entry; activating it changes Label2's caption but not the
        // eight rows the cursor holds.
        auto* area = w.findChild<QComboBox*>("Combzd");
        QCOMPARE(area->count(), 1);
        area->setCurrentIndex(0);
        emit area->activated(0);
        QCOMPARE(w.findChild<QLabel*>("Label2")->text(), QStringLiteral("编码定义:   大厅"));
        QCOMPARE(w.cursor()->count(), 8);
    }

    void olderFileIsUpgraded()
    {
        TestDb db;
        MessageRecorder msgs;
        db.exec("UPDATE zhdy SET zxjffz=5");
        // The index is dropped first because SQLite refuses to drop a column that an index still
        // uses.
        db.exec("DROP INDEX zhdy_ktkh");
        db.exec("ALTER TABLE zhdy DROP COLUMN ktkh");
        db.exec("ALTER TABLE zhdy DROP COLUMN zdxffz");
        {
            Form_whdy w;
            // Opening on the old schema upgrades it, but the window stays unbound, disables Add
            // and asks the user to open it again.
            QVERIFY(!w.bound());
            QVERIFY(msgs.lastText().endsWith(
                QStringLiteral("数据库升级完成，请重新进入【台位设置】。")));
            QCOMPARE(msgs.messages.last().icon, MsgIcon::Exclamation);
            QVERIFY(!actionOn(&w, "Add"));
            QCOMPARE(box(&w, 0)->text(), QString());
        }
        // Defaults only in what was added: the billing unit kept, no table card.
        QCOMPARE(count("zxjffz=5 AND zdxffz=60 AND ktkh IS NULL"), 8);
        msgs.clear();
        Form_whdy again;
        QVERIFY(again.bound());
        QVERIFY(msgs.messages.isEmpty());
        QCOMPARE(box(&again, 5)->text(), QStringLiteral("60"));
    }

    void openShowsOneInstance()
    {
        TestDb db;
        // A second open returns the same window and writes no second log row; closing the
        // sub-windows stamps last_time on every open log row.
        Form_whdy* a = Form_whdy::open();
        Form_whdy* b = Form_whdy::open();
        QCOMPARE(a, b);
        QCOMPARE(scalar("SELECT count(*) FROM czyrzh WHERE czyxm='位号设置'").toInt(), 1);
        Form_main::instance()->closeSubWindowsExcept();
        QCOMPARE(scalar("SELECT count(*) FROM czyrzh WHERE last_time IS NULL").toInt(), 0);
        // The main window is destroyed so that no instance carries over into another test.
        Form_main::destroyInstance();
    }
};

QTEST_MAIN(TestHallTables)
#include "tst_halltables.moc"
