// A cashier's day at the front desk: the deposit and reminder typed as a new cashier types them,
// the reminder's question only while the front desk is in front, free tables shown free on the
// board and in the list, the transfer panel's released lamp, and Enter on a focused button.
#include "app/Form_main.h"
#include "devices/DeviceMap.h"
#include "devices/LampController.h"
#include "foundation/Database.h"
#include "foundation/Parameters.h"
#include "foundation/Session.h"
#include "frontdesk/ui/frmTX.h"
#include "frontdesk/ui/frmYj.h"
#include "support/DeskFixture.h"
#include "support/PtyPair.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSqlQuery>
#include <QTest>
#include <QTreeWidget>

using namespace velk;
using namespace velk::test;

namespace {

// Reads table zhao's zhdy row as "sybj/fwfl/tx" joined by slashes, for example "-1/100.0/30.0".
// The tests can then check all three stored columns with one string comparison.
QString tableRow(int zhao)
{
    return scalar("SELECT sybj || '/' || fwfl || '/' || tx FROM zhdy WHERE zhao=?", {zhao})
        .toString();
}

// Builds a byte array from integer values, each cast to char. Expected lamp traffic can then be
// written as a list such as bytes({0x40, 0x88}).
QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray b;
    for (int v : list)
        b.append(static_cast<char>(v));
    return b;
}

// A DeskFixture with a fixed business date and a desk opened by start. The other helpers drive the
// desk as a cashier would, through its combo, boxes and menu actions. They all dereference desk,
// so start must run before any of them.
struct Day : DeskFixture {
    Form_menu* desk = nullptr;

    // Fixing yyDate before any desk opens gives the bills and the expected strings one business
    // day.
    Day() { session().yyDate = QDate(2026, 3, 2); }
    // Removes the COM1 override that lamps may have set. Otherwise a later test could be pointed
    // at this test's pseudo-terminal.
    ~Day() { clearDeviceOverrides(); }
    Form_menu* start()
    {
        desk = open();
        // menu_yygl_6 is triggered only when printOn() is true. When it is false, the desk is
        // returned exactly as opened.
        if (desk->printOn())
            desk->action("menu_yygl_6")->trigger();
        return desk;
    }
    void pick(int zhao)
    {
        // Selects by text, so an unknown table number gives index -1 and an empty combo.
        QComboBox* c = desk->DataCombo1();
        c->setCurrentIndex(c->findText(QString::number(zhao)));
        // setCurrentIndex never emits activated, because only a user's choice does. The signal is
        // emitted by hand so the desk reacts as if the cashier had picked the table.
        emit c->activated(c->currentIndex());
    }
    void press(const char* key) { desk->action(QString::fromLatin1(key))->trigger(); }
    void openTable(int zhao, const QString& deposit = "50", const QString& reminder = "0")
    {
        pick(zhao);
        // An empty card box opens the table without a card. The deposit and reminder are set as
        // text, so the "js" action parses them as typed input. The defaults give the row
        // "1/50.0/0.0".
        desk->Txtkhao()->clear();
        desk->Txtyj()->setText(deposit);
        desk->Txttx()->setText(reminder);
        press("js");
    }
    QFrame* panel() const { return desk->FZt(); }
    QPushButton* button(const char* name) const
    {
        return panel()->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // Lamp control on, the controller on a pseudo-terminal that echoes and confirms.
    void lamps(PtyPair& device)
    {
        // The parameter is changed in the database and then reloaded. The desk uses its loaded
        // parameters, so the update alone would change nothing.
        db.exec("UPDATE stcs SET valuenr='1' WHERE lx='st' AND sm='灯光控制'");
        db.reloadParameters();
        // The desk's COM1 becomes the slave end of the pseudo-terminal, so the lamp controller
        // talks to this test.
        setDeviceOverride("COM1", device.slaveName());
        // device is captured by reference and must outlive the desk's traffic. Each byte other
        // than 0x88 is sent back as it came. A chunk holding 0x88 also gets one 0x88 after the
        // echo, wherever 0x88 stood. For example, 0x40 0x88 makes the device send 0x40 and then
        // 0x88.
        device.onBytes = [&device](const QByteArray& in) {
            for (const char c : in)
                if (static_cast<quint8>(c) != 0x88)
                    device.send(QByteArray(1, c));
            if (in.contains(char(0x88)))
                device.send(bytes({0x88}));
        };
    }
    // A list entry as text: its eight columns and its colour.
    QString listEntry(int zhao) const
    {
        QTreeWidget* list = desk->ListView1();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = list->topLevelItem(i);
            // Entries are matched on column 0, the table number. Without a match the result is an
            // empty string, which never equals a free entry such as "|||||||blue".
            if (item->text(0) != QString::number(zhao))
                continue;
            QStringList cells;
            for (int c = 1; c < 8; ++c)
                cells << item->text(c);
            // Only exact pure red counts as red. Any other foreground colour is reported as
            // "blue".
            const bool red = item->foreground(0).color() == QColor(255, 0, 0);
            return cells.join('|') + (red ? "|red" : "|blue");
        }
        return {};
    }
    QString boardRow(int zhao) const
    {
        // The board row is looked up by table, not by position. Columns 1 up to kBoardCols-1 are
        // joined, and the row's inUse flag is appended. A freed table 2 therefore reads
        // "|||||||2号台||free": its cells are cleared but the table's name stays.
        const int row = desk->board().rowOfTable(zhao);
        QStringList cells;
        for (int c = 1; c < kBoardCols; ++c)
            cells << desk->textMatrix(row, c);
        return cells.join('|') + (desk->board().row(row).inUse ? "|in use" : "|free");
    }
};

} // namespace

// Each slot builds its own fixture, so every test starts from a fresh desk and database.
class TestDeskDay : public QObject {
    Q_OBJECT
private slots:
    // The amount typed at once replaces the value shown, and Enter saves it.
    void dialogsStartInTheValueBox_data()
    {
        // Each row chooses the dialog and gives the notice and the zhdy row expected after typing
        // 80. The deposit row replaces fwfl 100 and keeps tx 30. The reminder row replaces tx 30
        // and keeps fwfl 100.
        QTest::addColumn<bool>("deposit");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("stored");
        QTest::newRow("deposit") << true << "3 号桌的客人的押金  80  已保存。"
                                 << "-1/80.0/30.0";
        QTest::newRow("reminder") << false << "3 号桌的客人的提醒时间  80  已保持。"
                                  << "-1/100.0/80.0";
    }
    void dialogsStartInTheValueBox()
    {
        QFETCH(bool, deposit);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        DeskFixture d;
        // Table 3 gets an open bill with 30 as its last argument, which the stored strings show as
        // tx 30.0. fwfl is then set to 100, so the result shows which of the two columns the
        // dialog wrote.
        d.openBill(3, "2026-03-02 09:00:00", {}, 30);
        d.db.exec("UPDATE zhdy SET fwfl=100 WHERE zhao=3");
        // Both dialogs are held through their shared base, so one set of checks serves either row.
        std::unique_ptr<TableValueDialog> dlg;
        if (deposit)
            dlg.reset(new frmYj("3", "100"));
        else
            dlg.reset(new frmTX("3", "30"));
        dlg->show();
        // The window must be active before focus can be checked. The whole shown value must be
        // selected, or "80" would be appended to 100 or 30 instead of replacing it.
        QApplication::setActiveWindow(dlg.get());
        QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
        QCOMPARE(QApplication::focusWidget(), dlg->Txttx());
        QCOMPARE(dlg->Txttx()->selectedText(), dlg->Txttx()->text());

        // Keys go to whatever widget holds focus, so wrong initial focus also makes the stored
        // value wrong.
        QTest::keyClicks(QApplication::focusWidget(), "80");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(dlg->saved());
        QCOMPARE(d.messages.texts(), QStringList{message});
        QCOMPARE(tableRow(3), stored);
    }

    // Text that is no number, a negative value or one beyond the column is refused with a
    // message, in the dialogs and in the front desk's boxes, and nothing is stored.
    void typedValuesAreChecked_data()
    {
        QTest::addColumn<QString>("where"); // "yj", "tx" (dialogs) or "js" (the boxes)
        QTest::addColumn<QString>("deposit");
        QTest::addColumn<QString>("reminder");
        QTest::addColumn<QString>("message"); // empty: accepted
        QTest::addColumn<QString>("stored");  // zhdy row of table 3 afterwards

        // The two refusal texts shared by many rows: one for money and one for minutes.
        const QString money = "押金请输入不小于 0 的金额，如 50。";
        const QString minutes = "提醒时长请输入不小于 0 的分钟数，如 60。";
        // Dialog rows edit table 3 after it was opened with fwfl 100 and tx 30. A refusal
        // therefore leaves "-1/100.0/30.0" unchanged.
        QTest::newRow("dialog deposit letters") << "yj"
                                                << "x5"
                                                << "" << money << "-1/100.0/30.0";
        QTest::newRow("dialog deposit trailing") << "yj"
                                                 << "5x"
                                                 << "" << money << "-1/100.0/30.0";
        QTest::newRow("dialog deposit negative") << "yj"
                                                 << "-5"
                                                 << "" << money << "-1/100.0/30.0";
        QTest::newRow("dialog deposit two points") << "yj"
                                                   << "1.2.3"
                                                   << "" << money << "-1/100.0/30.0";
        // A deposit too large for the column gets its own "beyond range" message, not the
        // number-format one.
        QTest::newRow("dialog deposit beyond") << "yj"
                                               << "1000000000000000"
                                               << ""
                                               << "押金超出范围，请重新输入。"
                                               << "-1/100.0/30.0";
        // Fractions are accepted for a deposit and stored as typed, here 100.5.
        QTest::newRow("dialog deposit fraction") << "yj"
                                                 << "100.5"
                                                 << ""
                                                 << ""
                                                 << "-1/100.5/30.0";
        QTest::newRow("dialog reminder letters") << "tx"
                                                 << ""
                                                 << "abc" << minutes << "-1/100.0/30.0";
        QTest::newRow("dialog reminder negative") << "tx"
                                                  << ""
                                                  << "-60" << minutes << "-1/100.0/30.0";
        QTest::newRow("dialog reminder beyond") << "tx"
                                                << ""
                                                << "3000000000"
                                                << "提醒时长超出范围，请重新输入。"
                                                << "-1/100.0/30.0";
        QTest::newRow("dialog reminder 0") << "tx"
                                           << ""
                                           << "0"
                                           << ""
                                           << "-1/100.0/0.0";
        // Box rows start from a free table 3. A refusal leaves "0/0.0/0.0" and opens no bill.
        QTest::newRow("box deposit letters") << "js"
                                             << "x5"
                                             << "0" << money << "0/0.0/0.0";
        QTest::newRow("box deposit negative") << "js"
                                              << "-50"
                                              << "0" << money << "0/0.0/0.0";
        QTest::newRow("box reminder letters") << "js"
                                              << "50"
                                              << "1h" << minutes << "0/0.0/0.0";
        QTest::newRow("box reminder beyond") << "js"
                                             << "50"
                                             << "99999999999"
                                             << "提醒时长超出范围，请重新输入。"
                                             << "0/0.0/0.0";
        // Valid box input opens the table with both values: "1/20.5/45.0".
        QTest::newRow("box fraction") << "js"
                                      << "20.5"
                                      << "45"
                                      << ""
                                      << "1/20.5/45.0";
    }
    void typedValuesAreChecked()
    {
        QFETCH(QString, where);
        QFETCH(QString, deposit);
        QFETCH(QString, reminder);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        Day d;
        // Clears fwfl and tx on every table, so a free table reads "0/0.0/0.0" before anything is
        // typed.
        d.db.exec("UPDATE zhdy SET fwfl=0, tx=0");
        // Only the dialog rows need an open bill to edit. The box rows need table 3 free so that
        // "js" can open it.
        if (where != "js") {
            d.openBill(3, "2026-03-02 09:00:00", {}, 30);
            d.db.exec("UPDATE zhdy SET fwfl=100 WHERE zhao=3");
        }
        d.start();
        d.pick(3);
        const QString typed = where == "yj" ? deposit : reminder;
        bool closedBySave = false;
        // Answers the dialog that pressing yj or tx shows. The typed text goes into its Txttx box
        // and its save button is clicked. closedBySave records whether that click left the dialog
        // Accepted.
        DialogAnswerer answer([&](QDialog* dlg) {
            dlg->findChild<QLineEdit*>("Txttx")->setText(typed);
            dlg->findChild<QPushButton*>("CommandButton1")->click();
            closedBySave = dlg->result() == QDialog::Accepted;
            return dlg->result();
        });
        // The boxes are filled directly, so no dialog is shown and the answerer never runs for
        // "js" rows.
        if (where == "js")
            d.openTable(3, deposit, reminder);
        else
            d.press(where == "yj" ? "yj" : "tx");

        if (message.isEmpty()) {
            // An accepted dialog still shows its one saved notice, while the boxes show none.
            QCOMPARE(d.messages.messages.size(), where == "js" ? 0 : 1);
            QCOMPARE(closedBySave, where != "js");
        } else {
            QCOMPARE(d.messages.texts(), QStringList{message});
            // Every refusal is an exclamation message.
            QCOMPARE(d.messages.messages[0].icon, MsgIcon::Exclamation);
            QVERIFY(!closedBySave);
        }
        QCOMPARE(tableRow(3), stored);
        // An accepted box row opens exactly one bill in waimxd; a refused one opens none.
        if (where == "js")
            QCOMPARE(scalar("SELECT count(*) FROM waimxd").toInt(), message.isEmpty() ? 1 : 0);
    }

    // The reminder asks nothing while the login is in front; once the front desk is, it does.
    void reminderWaitsForTheFrontDesk()
    {
        Day d;
        // Turns on the parameter row named by sm and reloads it, so the reminder timer may ask
        // about settling.
        d.db.exec("UPDATE stcs SET valuenr='1' WHERE sm='提醒时间到达是否提示结帐'");
        d.db.reloadParameters();
        d.openBill(4, "2026-03-02 08:00:00", {}, 30);
        d.db.exec("UPDATE zhdy SET fwfl=70 WHERE zhao=4");
        // If the question came during login, it would be answered yes. The null jsrc check below
        // shows that table 4 was not settled.
        d.messages.defaultAnswer = true;
        Form_menu* desk = d.login();
        QVERIFY(desk);
        // The beeper becomes a no-op, so timer ticks make no sound.
        desk->beeper = [] {};
        QVERIFY(d.messages.messages.isEmpty());
        QVERIFY(scalar("SELECT jsrc FROM waimxd WHERE zhao=4").isNull());
        // The boxes belong to the first table, as at every load.
        QCOMPARE(desk->currentTable(), QStringLiteral("1"));
        QCOMPARE(desk->Txtmony()->text(), QString());

        // Hidden behind another window of the program: still nothing.
        desk->setCommand("jz", [] {});
        auto* other = new QWidget;
        other->setObjectName("Frm_other");
        Form_main::instance()->showSubWindow(other);
        QApplication::setActiveWindow(Form_main::instance());
        // updateActivation must follow each change of the active window. Otherwise the directly
        // called onTimer3 would judge by stale activation.
        desk->updateActivation();
        desk->onTimer3();
        QVERIFY(d.messages.messages.isEmpty());

        // In front: asked.
        Form_main::instance()->mdiArea()->setActiveSubWindow(
            qobject_cast<QMdiSubWindow*>(desk->parentWidget()));
        QApplication::setActiveWindow(Form_main::instance());
        desk->updateActivation();
        // Answering no leaves table 4 open, and the recorded question text is what is checked.
        d.messages.defaultAnswer = false;
        desk->onTimer3();
        QCOMPARE(d.messages.texts(), QStringList{"4台位是否结帐"});
    }

    // A table whose bill moved away or was settled shows a free table on the board and in the
    // list, at every refresh.
    void freedTablesShowFree()
    {
        Day d;
        d.start();
        // Table 2 is opened with deposit 80 and reminder 45. The 45 reappears on the board row of
        // table 5 after the move.
        d.openTable(2, "80", "45");
        QCOMPARE(d.listEntry(2), QStringLiteral("2026-03-02 10:00:00||0:0|30|||使用|red"));

        // Moving the clock 20 minutes makes the moved bill show 0:20 elapsed.
        d.clock.set(dt("2026-03-02 10:20:00"));
        // Opens the transfer panel for table 2. CommandButton1 releases the table, then table 5 is
        // chosen in Combozt and CommandButton3 moves the bill there.
        d.press("zhuantai");
        d.button("CommandButton1")->click();
        auto* combo = d.panel()->findChild<QComboBox*>("Combozt");
        combo->setCurrentIndex(combo->findText("5"));
        d.button("CommandButton3")->click();
        QCOMPARE(d.boardRow(2), QStringLiteral("|||||||2号台||free"));
        QCOMPARE(d.boardRow(5),
                 QStringLiteral("2026-03-02 10:00:00||0:20|30|||使用|5号台|45|in use"));
        QCOMPARE(d.listEntry(2), QStringLiteral("|||||||blue"));
        QCOMPARE(d.listEntry(5), QStringLiteral("2026-03-02 10:00:00||0:20|30|||使用|red"));

        // Still free at the next refresh; the settled table turns free in the list too.
        d.pick(5);
        d.press("jz");
        QCOMPARE(d.listEntry(5), QStringLiteral("|||||||blue"));
        d.desk->onTimer3();
        QCOMPARE(d.boardRow(2), QStringLiteral("|||||||2号台||free"));
        QCOMPARE(d.listEntry(2), QStringLiteral("|||||||blue"));
        QCOMPARE(d.listEntry(5), QStringLiteral("|||||||blue"));
    }

    // A released table gets its light back when the panel is shown for another table or closed,
    // unless it was settled meanwhile.
    void releasedTableIsRelit()
    {
        Day d;
        PtyPair device;
        // lamps must run before start, so the desk opens COM1 on the pseudo-terminal.
        d.lamps(device);
        d.start();
        d.openTable(1);
        // QTRY_COMPARE polls, because the lamp bytes reach the device after the call returns.
        // Opening table 1 sends 0x40 0x88.
        QTRY_COMPARE(device.received(), bytes({0x40, 0x88}));
        d.openTable(2);
        QTRY_COMPARE(device.received(), bytes({0x40, 0x88, 0x41, 0x88}));
        // From here on, only the transfer panel's traffic is compared.
        device.clearReceived();

        d.press("zhuantai"); // table 2
        d.button("CommandButton1")->click();
        // Releasing table 2 sends 0x01 0x88.
        QTRY_COMPARE(device.received(), bytes({0x01, 0x88}));
        d.pick(1);
        d.press("zhuantai");
        // Showing the panel for table 1 sends again the bytes that opening table 2 sent.
        QTRY_COMPARE(device.received(), bytes({0x01, 0x88, 0x41, 0x88}));
        // The panel now belongs to table 1, as its button text and TextBox2 show.
        QCOMPARE(d.button("CommandButton1")->text(), QStringLiteral("转出确认"));
        QCOMPARE(d.panel()->findChild<QLineEdit*>("TextBox2")->text(), QStringLiteral("1"));
        d.button("CommandButton2")->click();
        // A fixed wait followed by a plain compare shows that closing sent nothing more. QTRY
        // would pass before any late bytes arrived.
        QTest::qWait(200);
        QCOMPARE(device.received(), bytes({0x01, 0x88, 0x41, 0x88}));
        device.clearReceived();

        // Released, then settled from the toolbar: closing the panel lights nothing.
        d.pick(2);
        d.press("zhuantai");
        d.button("CommandButton1")->click();
        QTRY_COMPARE(device.received(), bytes({0x01, 0x88}));
        d.press("jz");
        // Settling the released table sends 0x01 0x88 once more.
        QTRY_COMPARE(device.received(), bytes({0x01, 0x88, 0x01, 0x88}));
        d.button("CommandButton2")->click();
        QTest::qWait(200);
        QCOMPARE(device.received(), bytes({0x01, 0x88, 0x01, 0x88}));
    }

    // The lamp controller unplugged: the port is given up (not read on and on), said once, and
    // the tables still open and settle.
    void lampControllerUnplugged()
    {
        Day d;
        PtyPair device;
        d.lamps(device);
        d.start();
        // The port opened at start, on the pseudo-terminal set by lamps.
        QVERIFY(d.desk->lamp()->isPortOpen());
        device.closeMaster();
        // Closing the master end is seen without any further call, so the compare is polled.
        QTRY_VERIFY(!d.desk->lamp()->isPortOpen());
        // The one message is the notice about the lost controller. The later asserts show that
        // opening and settling add none.
        QCOMPARE(d.messages.messages.size(), 1);
        d.openTable(3);
        QCOMPARE(tableRow(3), QStringLiteral("1/50.0/0.0"));
        d.press("jz");
        // jz settled table 3's bill, so no bill is left open.
        QCOMPARE(scalar("SELECT count(*) FROM waimxd WHERE jsrc IS NULL").toInt(), 0);
        QCOMPARE(d.messages.messages.size(), 1);
    }

    // Enter on a focused button of the transfer panel presses it.
    void enterPressesTheFocusedButton()
    {
        Day d;
        d.start();
        d.openTable(2);
        d.press("zhuantai");
        QVERIFY(!d.panel()->isHidden());
        // Return on the focused release button changes its text to the cancel label, showing it
        // was pressed.
        QTest::keyClick(d.button("CommandButton1"), Qt::Key_Return);
        QCOMPARE(d.button("CommandButton1")->text(), QStringLiteral("取消转出"));
        // Keypad Enter on the close button hides the panel as well.
        QTest::keyClick(d.button("CommandButton2"), Qt::Key_Enter);
        QVERIFY(d.panel()->isHidden());
    }
};

// Runs every private slot of TestDeskDay as a test case under one QApplication.
QTEST_MAIN(TestDeskDay)
#include "tst_deskday.moc"
