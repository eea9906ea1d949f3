// The table commands as the cashier runs them from the front desk: boxes typed, toolbar keys
// pressed, and the boxes, the board, the database, the lamps and the ticket checked.
#include "app/Form_main.h"
#include "charging/HallFixture.h"
#include "charging/TableChecks.h"
#include "devices/DeviceMap.h"
#include "devices/LampController.h"
#include "foundation/Parameters.h"
#include "foundation/Session.h"
#include "frontdesk/ui/Form_menu.h"
#include "printing/ui/BandRenderer.h"
#include "support/PdfText.h"
#include "support/PtyPair.h"
#include "support/TicketWire.h"
#include "support/WindowSupport.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace velk;
using namespace velk::test;

namespace {

QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray b;
    for (int v : list)
        b.append(static_cast<char>(v));
    return b;
}

// A fresh hall, the frame and the front desk, with the clock at 10:00 on the business date.
struct Desk {
    TestDb db;
    MessageRecorder messages;
    FakeClock clock{dt("2026-03-02 10:00:00")};
    Form_menu* desk = nullptr;

    Desk() { session().yyDate = QDate(2026, 3, 2); }
    ~Desk()
    {
        Form_main::destroyInstance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        clearDeviceOverrides();
        setSystemPrinterPdfTarget(QString());
    }
    Form_menu* open()
    {
        Form_main::instance()->show(); // the front desk in front, as the cashier sees it
        desk = Form_menu::showFrontDesk();
        return desk;
    }
    void printing(bool on)
    {
        if (desk->printOn() != on)
            desk->action("menu_yygl_6")->trigger();
    }
    // The cashier picks the table in the table box.
    void pick(int zhao)
    {
        QComboBox* c = desk->DataCombo1();
        c->setCurrentIndex(c->findText(QString::number(zhao)));
        emit c->activated(c->currentIndex());
    }
    void type(QLineEdit* box, const QString& text) { box->setText(text); }
    void press(const char* key) { desk->action(QString::fromLatin1(key))->trigger(); }
    void openTable(int zhao, const QString& card = {}, const QString& password = {},
                   const QString& deposit = "50", const QString& reminder = "0")
    {
        pick(zhao);
        type(desk->Txtkhao(), card);
        type(desk->Txtpassword(), password);
        type(desk->Txtyj(), deposit);
        type(desk->Txttx(), reminder);
        press("js");
    }
    int row(int zhao) const { return desk->board().rowOfTable(zhao); }
    // A board row as text: its ten cells and whether it shows the table in use.
    QString boardRow(int zhao) const
    {
        QStringList cells;
        for (int c = 0; c < kBoardCols; ++c)
            cells << desk->textMatrix(row(zhao), c);
        return cells.join('|') + (desk->board().row(row(zhao)).inUse ? "|in use" : "|free");
    }
    void sell(int zhao, const QString& goods, double amount, double spMax, double spMix)
    {
        db.exec("INSERT INTO spzd(headcode, name, spdj, sp_max, sp_mix) VALUES('01', ?, ?, ?, ?)",
                {goods, amount, spMax, spMix});
        db.exec("INSERT INTO ckv_zc(dj_id, rc, wlcode, \"count\", price, amount, czyname, fkfs, "
                "zhao, jzbj) VALUES(1, '2026-03-02', ?, 1, ?, ?, 'system', '刷卡', ?, 0)",
                {goods, amount, amount, QString::number(zhao)});
    }
    // Lamp control on, the controller on a pseudo-terminal that echoes every byte.
    void lamps(PtyPair& device)
    {
        db.exec("UPDATE stcs SET valuenr='1' WHERE lx='st' AND sm='灯光控制'");
        db.reloadParameters();
        setDeviceOverride("COM1", device.slaveName());
        device.onBytes = [&device](const QByteArray& in) {
            for (const char c : in)
                if (static_cast<quint8>(c) != 0x88)
                    device.send(QByteArray(1, c));
            // The controller acknowledges the confirmation.
            if (in.contains(char(0x88)))
                device.send(bytes({0x88}));
        };
    }
};

QStringList billRows(int zhao)
{
    QStringList rows;
    QSqlQuery q = execSql("SELECT ksrc, jsrc, sc1, dj, je, fkfs, khao, rc, dzbj, czyname FROM "
                          "waimxd WHERE zhao=? ORDER BY id",
                          {zhao});
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < 10; ++i)
            cells << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
        rows << cells.join('|');
    }
    return rows;
}

QString tableRow(int zhao)
{
    return scalar("SELECT sybj || '/' || fwfl || '/' || tx FROM zhdy WHERE zhao=?", {zhao})
        .toString();
}

// The ticket printer chosen and put on LPT1 as a file in dir, whose path it gives.
QString ticketPrinterFile(TestDb& db, const QTemporaryDir& dir)
{
    const QString lpt1 = dir.filePath("lp0");
    QFile(lpt1).open(QIODevice::WriteOnly);
    setDeviceOverride("LPT1", lpt1);
    db.exec("UPDATE stcs SET valuenr='1' WHERE lx='st' AND sm='打印机类型'");
    db.reloadParameters();
    return lpt1;
}

} // namespace

class TestTableCommandsWindow : public QObject {
    Q_OBJECT
private slots:
    // A few representative bills opened and settled through the window; the charge rules
    // themselves are the settlement's own tests.
    void settleThroughTheWindow_data()
    {
        QTest::addColumn<QString>("kind"); // card kind; empty: no card
        QTest::addColumn<double>("cardZk");
        QTest::addColumn<double>("balance");
        QTest::addColumn<bool>("goods");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("mony");
        QTest::addColumn<QString>("ckv");
        QTest::addColumn<QString>("hj");
        QTest::addColumn<QString>("used");
        QTest::addColumn<QStringList>("bills");
        QTest::addColumn<QString>("member");     // jslj/jelj/yk afterwards; empty: no card
        QTest::addColumn<QString>("goodsAfter"); // amount/jzbj/dzbj afterwards
        // 80 minutes without a unit are charged 1.5 hours at the non-member rate 30; the goods
        // line of 10 is lowered by its non-member reduction 1.
        QTest::newRow("no card, goods")
            << "" << 0.0 << 0.0 << true << "10:00:00"
            << "11:20:00"
            << "45"
            << "9"
            << "54"
            << "1:20"
            << QStringList{"2026-03-02 10:00:00|2026-03-02 11:20:00| 1: 30|30|45|现金|NULL|"
                           "2026-03-02|1|system"}
            << ""
            << "9.0/1/1";
        // Two hours at the member rate 20, 80 % by the card's own discount.
        QTest::newRow("member card with its discount")
            << "优惠卡" << 8.0 << 0.0 << false << "10:00:00"
            << "12:00:00"
            << "32"
            << ""
            << "32"
            << "2:00"
            << QStringList{"2026-03-02 10:00:00|2026-03-02 12:00:00| 2: 0|20|32|现金|C1|"
                           "2026-03-02|1|system"}
            << "2.0/32.0/0.0"
            << "";
        // The stored-value card pays the time charge from its balance; the goods line is lowered
        // by the member reduction 2.
        QTest::newRow("stored-value card with balance")
            << "现金卡" << 0.0 << 100.0 << true << "10:00:00"
            << "11:00:00"
            << "30"
            << "8"
            << "38"
            << "1:00"
            << QStringList{"2026-03-02 10:00:00|2026-03-02 11:00:00| 1: 0|30|30|刷卡|C1|"
                           "2026-03-02|1|system"}
            << "1.0/30.0/70.0"
            << "8.0/1/1";
        // Half an hour at 30 before 18:00, half an hour at 35 after (17.5 to the even 18).
        QTest::newRow("split at a period boundary")
            << "" << 0.0 << 0.0 << false << "17:30:00"
            << "18:30:00"
            << "33"
            << ""
            << "33"
            << "1:00"
            << QStringList{"2026-03-02 17:30:00|2026-03-02 18:00:00| 0: 30|30|15|现金|NULL|"
                           "2026-03-02|1|system",
                           "2026-03-02 18:00:00|2026-03-02 18:30:00| 0: 30|35|18|现金|NULL|"
                           "2026-03-02|1|system"}
            << ""
            << "";
    }
    void settleThroughTheWindow()
    {
        QFETCH(QString, kind);
        QFETCH(double, cardZk);
        QFETCH(double, balance);
        QFETCH(bool, goods);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QStringList, bills);
        QFETCH(QString, member);
        QFETCH(QString, goodsAfter);

        Desk d;
        const QString card = kind.isEmpty() ? QString() : QStringLiteral("C1");
        if (!kind.isEmpty())
            addCard(d.db, kind, cardZk, balance);
        d.clock.set(dt(qPrintable("2026-03-02 " + start)));
        d.open();
        d.printing(false);
        d.openTable(3, card, card.isEmpty() ? "" : "1", "100", "60");
        QVERIFY2(d.messages.messages.isEmpty(), qPrintable(d.messages.lastText()));
        QCOMPARE(d.desk->TxtHs()->text(), QString::number(d.row(3)));
        QCOMPARE(d.desk->Txtzk()->text(), QStringLiteral("0"));
        QCOMPARE(d.desk->textMatrix(d.row(3), ColStart), "2026-03-02 " + start);
        QCOMPARE(d.desk->textMatrix(d.row(3), ColState), QStringLiteral("使用"));
        QCOMPARE(d.desk->textMatrix(d.row(3), ColReminder), QStringLiteral("60"));
        QCOMPARE(tableRow(3), QStringLiteral("1/100.0/60.0"));
        if (goods)
            d.sell(3, "可乐", 10, 2, 1);
        const QStringList otherTables = snapshot().filter(QRegularExpression("^zhdy: [^3]"));

        d.clock.set(dt(qPrintable("2026-03-02 " + end)));
        d.press("jz");
        QVERIFY2(d.messages.messages.isEmpty(), qPrintable(d.messages.lastText()));
        QTEST(d.desk->Txtmony()->text(), "mony");
        QTEST(d.desk->TxtCkv_zc()->text(), "ckv");
        QTEST(d.desk->TxtHj()->text(), "hj");
        QCOMPARE(d.desk->Txtzk()->text(), QStringLiteral("0"));
        const int r = d.row(3);
        QCOMPARE(d.desk->textMatrix(r, ColEnd), "2026-03-02 " + end);
        QTEST(d.desk->textMatrix(r, ColDuration), "used");
        QTEST(d.desk->textMatrix(r, ColAmount), "mony");
        QCOMPARE(d.desk->textMatrix(r, ColState), QString());
        QCOMPARE(d.desk->textMatrix(r, ColReminder), QString());
        QVERIFY(!d.desk->board().row(r).inUse);

        QCOMPARE(billRows(3), bills);
        QCOMPARE(tableRow(3), QStringLiteral("0/0.0/0.0"));
        QCOMPARE(snapshot().filter(QRegularExpression("^zhdy: [^3]")), otherTables);
        if (!member.isEmpty())
            QCOMPARE(scalar("SELECT jslj || '/' || jelj || '/' || yk FROM user_lb").toString(),
                     member);
        if (!goodsAfter.isEmpty())
            QCOMPARE(scalar("SELECT amount || '/' || jzbj || '/' || dzbj FROM ckv_zc").toString(),
                     goodsAfter);
    }

    // Every refusal leaves every row, the board and the lamps as they were.
    void refusalsChangeNothing_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        QTest::newRow("card refused at open")
            << "js"
            << "会员卡号错误，请重新输入 " << int(MsgIcon::Information);
        QTest::newRow("balance short") << "jz"
                                       << "金额不足，请先存款！" << int(MsgIcon::Exclamation);
        QTest::newRow("discount not allowed")
            << "jz"
            << "折扣率超过你的最大折扣权限8  ，请重新设定。" << int(MsgIcon::Exclamation);
        QTest::newRow("database error in the settlement")
            << "jz"
            << "数据有误，请重新输入!" << int(MsgIcon::Critical);
    }
    void refusalsChangeNothing()
    {
        QFETCH(QString, command);
        QFETCH(QString, message);
        QFETCH(int, icon);
        Desk d;
        PtyPair device;
        d.lamps(device);
        addCard(d.db, "现金卡", 0, 10);
        d.open();
        d.printing(false);
        if (command == "js") {
            d.pick(4);
            d.type(d.desk->Txtkhao(), "C1");
            d.type(d.desk->Txtpassword(), "wrong");
        } else {
            d.openTable(4, QTest::currentDataTag() == QByteArray("balance short") ? "C1" : "",
                        QTest::currentDataTag() == QByteArray("balance short") ? "1" : "");
            QTRY_COMPARE(device.received(), bytes({0x43, 0x88}));
            d.clock.advanceMinutes(60);
            if (QTest::currentDataTag() == QByteArray("discount not allowed")) {
                d.db.exec("UPDATE czyzd SET zk=8");
                d.type(d.desk->Txtzk(), "7");
            }
            if (QTest::currentDataTag() == QByteArray("database error in the settlement"))
                d.db.exec("CREATE TRIGGER boom BEFORE UPDATE ON zhdy BEGIN "
                          "SELECT RAISE(ABORT, 'disk full'); END");
        }
        device.clearReceived();
        d.messages.clear();
        const QStringList before = snapshot();
        const QString board = d.boardRow(4);

        d.press(qPrintable(command));
        QCOMPARE(d.messages.messages.size(), 1);
        QVERIFY2(d.messages.lastText().startsWith(message), qPrintable(d.messages.lastText()));
        QCOMPARE(int(d.messages.messages[0].icon), icon);
        QCOMPARE(snapshot(), before);
        QCOMPARE(d.boardRow(4), board);
        QTest::qWait(250);
        QCOMPARE(device.received(), QByteArray());
    }

    // Commands that do not fit the table's state do nothing and say nothing.
    void commandsThatDoNotApplyDoNothing()
    {
        Desk d;
        d.open();
        d.printing(false);
        d.openTable(2);
        d.messages.clear();
        DialogAnswerer answer([](QDialog*) { return int(QDialog::Rejected); });
        const QStringList before = snapshot();

        d.openTable(2); // already open: no second bill
        d.pick(5);      // free
        for (const char* key : {"jz", "zhuantai", "tx", "yj", "hh", "menu_yygl_2"})
            d.press(key);
        QVERIFY(d.desk->FZt()->isHidden());
        QCOMPARE(answer.count, 0);
        QVERIFY(d.messages.messages.isEmpty());
        QCOMPARE(snapshot(), before);
    }

    void lampsFollowOpenAndSettle()
    {
        Desk d;
        PtyPair device;
        QVERIFY(device.ok());
        d.lamps(device);
        d.open();
        d.printing(false);
        QVERIFY(d.desk->lamp()->isPortOpen());
        d.openTable(3);
        // On for table 3, the controller's echo confirmed.
        QTRY_COMPARE(device.received(), bytes({0x42, 0x88}));
        d.clock.advanceMinutes(30);
        d.press("jz");
        QCOMPARE(d.desk->TxtLx()->text(), QStringLiteral("0"));
        QTRY_COMPARE(device.received(), bytes({0x42, 0x88, 0x02, 0x88}));
        QTest::qWait(250);
        QCOMPARE(device.received(), bytes({0x42, 0x88, 0x02, 0x88})); // sent once, never again
        QVERIFY(d.messages.messages.isEmpty());
    }

    void transferAndExchangeWithLamps()
    {
        Desk d;
        PtyPair device;
        d.lamps(device);
        d.open();
        d.printing(false);
        d.openTable(2, {}, {}, "80", "45");
        d.sell(2, "可乐", 10, 0, 0);
        QTRY_COMPARE(device.received(), bytes({0x41, 0x88}));
        device.clearReceived();
        QFrame* panel = d.desk->FZt();
        auto* b1 = panel->findChild<QPushButton*>("CommandButton1");
        auto* b2 = panel->findChild<QPushButton*>("CommandButton2");
        auto* b3 = panel->findChild<QPushButton*>("CommandButton3");
        auto* combo = panel->findChild<QComboBox*>("Combozt");

        // A free table has no panel.
        d.pick(5);
        d.press("zhuantai");
        QVERIFY(panel->isHidden());

        // Released and closed again: the guests' light comes back on.
        d.pick(2);
        d.press("menu_yygl_3");
        QVERIFY(!panel->isHidden());
        QCOMPARE(panel->findChild<QLineEdit*>("TextBox2")->text(), QStringLiteral("2"));
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        QCOMPARE(items, (QStringList{"1", "3", "4", "5", "6", "7", "8"}));
        QVERIFY(!b3->isEnabled());
        b1->click();
        QCOMPARE(b1->text(), QStringLiteral("取消转出"));
        QVERIFY(b3->isEnabled());
        QTRY_COMPARE(device.received(), bytes({0x01, 0x88}));
        b2->click();
        QVERIFY(panel->isHidden());
        QTRY_COMPARE(device.received(), bytes({0x01, 0x88, 0x41, 0x88}));
        QCOMPARE(billRows(2).size(), 1);
        device.clearReceived();

        // Released, moved to table 5: the bill, its goods, deposit and reminder go along.
        d.press("zhuantai");
        QCOMPARE(b1->text(), QStringLiteral("转出确认"));
        b1->click();
        QTRY_COMPARE(device.received(), bytes({0x01, 0x88}));
        combo->setCurrentIndex(combo->findText("5"));
        b3->click();
        QCOMPARE(d.messages.texts(), QStringList{"2 号桌的客人的账单已改为  5  号台。"});
        QCOMPARE(d.messages.messages[0].icon, MsgIcon::Information);
        QVERIFY(panel->isHidden());
        QTRY_COMPARE(device.received(), bytes({0x01, 0x88, 0x44, 0x88}));
        QCOMPARE(billRows(2), QStringList());
        QCOMPARE(billRows(5).size(), 1);
        QCOMPARE(tableRow(2), QStringLiteral("0/0.0/0.0"));
        QCOMPARE(tableRow(5), QStringLiteral("1/80.0/45.0"));
        QCOMPARE(scalar("SELECT zhao FROM ckv_zc").toString(), QStringLiteral("5"));
        QVERIFY(!d.desk->board().row(d.row(2)).inUse);
        QVERIFY(d.desk->board().row(d.row(5)).inUse);
        device.clearReceived();
        d.messages.clear();

        // Exchanged with table 7: the bills swap, the lamps stay as they are.
        d.openTable(7, {}, {}, "20", "0");
        QTRY_COMPARE(device.received(), bytes({0x46, 0x88}));
        device.clearReceived();
        const qint64 bill5 = scalar("SELECT id FROM waimxd WHERE zhao=5").toLongLong();
        const qint64 bill7 = scalar("SELECT id FROM waimxd WHERE zhao=7").toLongLong();
        d.pick(5);
        QStringList offered;
        DialogAnswerer answer([&](QDialog* dlg) {
            auto* c = dlg->findChild<QComboBox*>("Combozt");
            for (int i = 0; i < c->count(); ++i)
                offered << c->itemText(i);
            if (dlg->findChild<QLineEdit*>("TextBox2")->text() != "5")
                return int(QDialog::Rejected);
            c->setCurrentIndex(c->findText("7"));
            dlg->findChild<QPushButton*>("CommandButton1")->click();
            return dlg->result();
        });
        d.press("hh");
        QCOMPARE(answer.seen, QStringList{"frmzt"});
        QCOMPARE(offered, QStringList{"7"});
        QCOMPARE(d.messages.texts(), QStringList{"5 号桌的客人的账单已改为  7  号台。"});
        QCOMPARE(scalar("SELECT zhao FROM waimxd WHERE id=?", {bill5}).toInt(), 7);
        QCOMPARE(scalar("SELECT zhao FROM waimxd WHERE id=?", {bill7}).toInt(), 5);
        QCOMPARE(scalar("SELECT zhao FROM ckv_zc").toString(), QStringLiteral("7"));
        QCOMPARE(tableRow(5), QStringLiteral("1/20.0/0.0"));
        QCOMPARE(tableRow(7), QStringLiteral("1/80.0/45.0"));
        QTest::qWait(250);
        QCOMPARE(device.received(), QByteArray());

        // "hh" on a free table opens nothing.
        d.pick(1);
        d.press("hh");
        QCOMPARE(answer.count, 1);
    }

    // After a transfer the freed table is current without the guest's card, password or deposit:
    // opening it again does not start a second open bill on the same card. After an exchange
    // the boxes show the bill that came to the current table.
    void boxesFollowTheTableAfterAMove()
    {
        Desk d;
        addCard(d.db, "现金卡", 0, 500);
        d.open();
        d.printing(false);
        d.openTable(1, "C1", "1", "80");
        QCOMPARE(billRows(1).size(), 1);
        const QString proposal = QString::number(params().memberDeposit);
        QVERIFY(proposal != "80");
        const auto openBillsOfC1 = [] {
            return scalar("SELECT count(*) FROM waimxd WHERE khao='C1' AND jsrc IS NULL").toInt();
        };

        QFrame* panel = d.desk->FZt();
        d.press("zhuantai");
        panel->findChild<QPushButton*>("CommandButton1")->click();
        auto* combo = panel->findChild<QComboBox*>("Combozt");
        combo->setCurrentIndex(combo->findText("2"));
        panel->findChild<QPushButton*>("CommandButton3")->click();
        QCOMPARE(billRows(2).size(), 1);
        QCOMPARE(d.desk->currentTable(), QStringLiteral("1"));
        QCOMPARE(d.desk->TxtHs()->text(), QString::number(d.row(1)));
        QCOMPARE(d.desk->Txtkhao()->text(), QString());
        QCOMPARE(d.desk->Txtpassword()->text(), QString());
        QCOMPARE(d.desk->Txtyj()->text(), proposal);
        QCOMPARE(d.desk->Txtmony()->text(), QString());

        // The cashier opens the freed table for the next guests.
        d.press("js");
        QCOMPARE(billRows(1).size(), 1);
        QCOMPARE(openBillsOfC1(), 1);
        QCOMPARE(scalar("SELECT khao FROM waimxd WHERE zhao=1 AND jsrc IS NULL").toString(),
                 QString());

        // Exchanged with table 2: table 1 now holds the member's bill and shows its card and
        // deposit; the password is typed afresh.
        d.type(d.desk->Txtpassword(), "1");
        DialogAnswerer answer([&](QDialog* dlg) {
            auto* c = dlg->findChild<QComboBox*>("Combozt");
            c->setCurrentIndex(c->findText("2"));
            dlg->findChild<QPushButton*>("CommandButton1")->click();
            return dlg->result();
        });
        d.press("hh");
        QCOMPARE(answer.count, 1);
        QCOMPARE(scalar("SELECT zhao FROM waimxd WHERE khao='C1' AND jsrc IS NULL").toInt(), 1);
        QCOMPARE(d.desk->currentTable(), QStringLiteral("1"));
        QCOMPARE(d.desk->Txtkhao()->text(), QStringLiteral("C1"));
        QCOMPARE(d.desk->Txtpassword()->text(), QString());
        QCOMPARE(d.desk->Txtyj()->text(), QStringLiteral("80"));
        QCOMPARE(openBillsOfC1(), 1);
    }

    // After a settled bill the boxes are those of the freed table, as a click on it shows them,
    // while the settled amounts stay on show: the next guests at the same table are neither
    // opened on the member's card nor given the last guests' deposit.
    void boxesAfterASettledBill_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("memberDeposit"); // 会员押金金额; empty: as shipped
        QTest::newRow("member card") << "C1"
                                     << "";
        QTest::newRow("member card, deposit parameter set") << "C1"
                                                            << "30";
        QTest::newRow("no card") << ""
                                 << "";
        QTest::newRow("no card, deposit parameter set") << ""
                                                        << "30";
    }
    void boxesAfterASettledBill()
    {
        QFETCH(QString, card);
        QFETCH(QString, memberDeposit);
        Desk d;
        addCard(d.db, "现金卡", 0, 500);
        if (!memberDeposit.isEmpty()) {
            d.db.exec("UPDATE stcs SET valuenr=? WHERE lx='st' AND sm='会员押金金额'",
                      {memberDeposit});
            d.db.reloadParameters();
        }
        const QString proposal = QString::number(params().memberDeposit);
        QVERIFY(proposal != "100");
        d.open();
        d.printing(false);
        d.openTable(1, card, card.isEmpty() ? "" : "1", "100");
        d.clock.advanceMinutes(60);
        d.press("jz");
        QVERIFY2(d.messages.messages.isEmpty(), qPrintable(d.messages.lastText()));
        QVERIFY(!TableInUse("1"));
        QCOMPARE(d.desk->currentTable(), QStringLiteral("1"));
        QCOMPARE(d.desk->Txtmony()->text(), QStringLiteral("30"));
        QCOMPARE(d.desk->TxtHj()->text(), QStringLiteral("30"));
        QCOMPARE(d.desk->Txtkhao()->text(), QString());
        QCOMPARE(d.desk->Txtpassword()->text(), QString());
        QCOMPARE(d.desk->Txtyj()->text(), proposal);
        QCOMPARE(d.desk->Txtzk()->text(), QStringLiteral("0"));

        // The next guests, straight away: a cash bill with the proposed deposit.
        d.press("js");
        QVERIFY2(d.messages.messages.isEmpty(), qPrintable(d.messages.lastText()));
        QCOMPARE(scalar("SELECT count(*) FROM waimxd WHERE zhao=1 AND jsrc IS NULL").toInt(), 1);
        QCOMPARE(scalar("SELECT count(*) FROM waimxd WHERE khao='C1' AND jsrc IS NULL").toInt(), 0);
        QCOMPARE(tableRow(1), "1/" + proposal + ".0/0.0");
        QCOMPARE(scalar("SELECT yk FROM user_lb WHERE khao='C1'").toDouble(),
                 card.isEmpty() ? 500.0 : 470.0);
    }

    // A stored-value card with a discount of its own is refused for want of balance; the
    // cashier takes the card away and settles the table as cash. The card's discount stays with
    // the card: the cash bill is at the discount the operator typed, and at full price for an
    // operator who may not discount, whatever the locked box shows.
    void cashBillAfterARefusedDiscountCard_data()
    {
        QTest::addColumn<double>("operatorZk"); // 0: the discount box is locked
        QTest::addColumn<QString>("shown");     // the discount box before the cash settle
        QTest::addColumn<QString>("mony");
        QTest::addColumn<QString>("discount"); // as the ticket prints it
        // Two hours at the non-member rate 30.
        QTest::newRow("may not discount") << 0.0 << ""
                                          << "60"
                                          << "0";
        QTest::newRow("may not discount, the locked box showing a rate") << 0.0 << "5"
                                                                         << "60"
                                                                         << "0";
        QTest::newRow("may discount, typing none") << 5.0 << ""
                                                   << "60"
                                                   << "0";
        QTest::newRow("may discount, typing one") << 5.0 << "8"
                                                  << "48"
                                                  << "8";
    }
    void cashBillAfterARefusedDiscountCard()
    {
        QFETCH(double, operatorZk);
        QFETCH(QString, shown);
        QFETCH(QString, mony);
        QFETCH(QString, discount);
        Desk d;
        QTemporaryDir dir;
        const QString lpt1 = ticketPrinterFile(d.db, dir);
        d.db.exec("UPDATE czyzd SET zk=? WHERE czy_name='system'", {operatorZk});
        addCard(d.db, "现金优惠卡", 5, 0);
        d.open();
        d.printing(true);
        QCOMPARE(d.desk->Txtzk()->isReadOnly(), operatorZk == 0);
        d.openTable(1, "C1", "1");
        d.clock.advanceMinutes(120);
        d.press("jz");
        QCOMPARE(d.messages.texts(), QStringList{"金额不足，请先存款！"});
        QVERIFY(TableInUse("1"));
        QCOMPARE(d.desk->Txtzk()->text(), QStringLiteral("0"));

        d.messages.clear();
        d.type(d.desk->Txtkhao(), "");
        d.type(d.desk->Txtpassword(), "");
        if (!shown.isEmpty())
            d.type(d.desk->Txtzk(), shown);
        d.press("jz");
        QVERIFY2(d.messages.messages.isEmpty(), qPrintable(d.messages.lastText()));
        QVERIFY(!TableInUse("1"));
        QCOMPARE(d.desk->Txtmony()->text(), mony);
        QCOMPARE(scalar("SELECT je FROM waimxd WHERE zhao=1").toDouble(), mony.toDouble());
        QCOMPARE(scalar("SELECT yk FROM user_lb WHERE khao='C1'").toDouble(), 0.0);
        QFile f(lpt1);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray ticket = f.readAll();
        QVERIFY(ticket.contains(wireLine("折扣率：" + discount)));
        QVERIFY(ticket.contains(wireLine("台球消费 " + mony + " 元")));
    }

    void ticketOfASettlement()
    {
        Desk d;
        QTemporaryDir dir;
        const QString lpt1 = ticketPrinterFile(d.db, dir);
        d.db.exec("UPDATE czyzd SET zk=8 WHERE czy_name='system'");
        d.open();
        QVERIFY(d.desk->printOn());
        d.openTable(3, {}, {}, "100");
        d.sell(3, "可乐", 10, 2, 1);
        d.clock.set(dt("2026-03-02 11:20:00"));
        d.type(d.desk->Txtzk(), "9");
        d.press("jz");
        QVERIFY2(d.messages.messages.isEmpty(), qPrintable(d.messages.lastText()));

        QByteArray expected = ticketPreamble;
        for (const char* line : {"      星光台球俱乐部 欢迎光临",
                                 "营业员:system",
                                 "=============================",
                                 "台 位 号 3  会员卡号",
                                 "开始时间 02日10:00:00",
                                 "结束时间 02日11:20:00",
                                 "所用时间 1:20",
                                 "折扣率：9",
                                 "台球消费 40 元",
                                 "可乐  1  9 元",
                                 "商品消费:9 元",
                                 "合计:49元",
                                 "==============================",
                                 "电话:0000-0000000",
                                 "地址:中山路1号",
                                 "2026-03-02 11:20:00",
                                 " ",
                                 " ",
                                 " ",
                                 " ",
                                 " "})
            expected += wireLine(QString::fromUtf8(line));
        QFile f(lpt1);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll().toHex(), expected.toHex());
        QCOMPARE(d.desk->Txtzk()->text(), QStringLiteral("0"));
    }

    // The reminder settles its own table while the cashier works on another: the bill shows
    // the reminded table's times, charge and deposit, not those of the table in the boxes.
    void billSettledFromTheReminderIsItsOwnTables()
    {
        Desk d;
        QTemporaryDir dir;
        const QString pdf = dir.filePath("bill.pdf");
        setSystemPrinterPdfTarget(pdf);
        d.db.exec("UPDATE stcs SET valuenr='1' WHERE lx='st' AND sm='提醒时间到达是否提示结帐'");
        d.db.exec("UPDATE stcs SET valuenr='0' WHERE lx='st' AND sm='账单是否预览'");
        d.db.reloadParameters();
        d.open();
        d.desk->beeper = [] {};
        d.printing(true);
        d.openTable(3, {}, {}, "100", "60");
        d.clock.set(dt("2026-03-02 10:40:00"));
        d.openTable(5, {}, {}, "20");
        d.sell(5, "可乐", 10, 2, 1);
        QVERIFY2(d.messages.messages.isEmpty(), qPrintable(d.messages.lastText()));
        // The cashier is on table 5 and has typed another deposit when table 3's hour is up.
        d.type(d.desk->Txtyj(), "50");

        d.clock.set(dt("2026-03-02 11:00:00"));
        d.messages.answerNext(true);
        d.desk->onTimer3();
        QCOMPARE(d.messages.texts(), QStringList{"3台位是否结帐"});
        QCOMPARE(tableRow(3), QStringLiteral("0/0.0/0.0"));
        QVERIFY(TableInUse("5"));

        const QStringList lines = pdfLines(pdf);
        const QString all = lines.join('\n');
        for (const char* want : {"台位号 3", "开始时间 02日10:00:00", "结束时间 02日11:00:00",
                                 "所用时间 1:00 折扣率:0", "台球消费 30 元", "商品小计: 0",
                                 "总计:30押金:100 找零: 70"})
            QVERIFY2(all.contains(QString::fromUtf8(want)),
                     qPrintable(QString::fromUtf8(want) + " in:\n" + all));
        for (const char* not_ : {"10:40:00", "可乐", "押金:20", "押金:50"})
            QVERIFY2(!all.contains(QString::fromUtf8(not_)),
                     qPrintable(QString::fromUtf8(not_) + " in:\n" + all));
    }

    void printFailureStillRefreshesTheRow()
    {
        Desk d;
        QTemporaryDir dir;
        const QString missing = dir.filePath("no-lp0");
        setDeviceOverride("LPT1", missing);
        d.db.exec("UPDATE stcs SET valuenr='1' WHERE lx='st' AND sm='打印机类型'");
        d.db.reloadParameters();
        d.db.exec("UPDATE czyzd SET zk=8 WHERE czy_name='system'");
        d.open();
        d.openTable(6);
        d.clock.advanceMinutes(60);
        d.type(d.desk->Txtzk(), "9");
        d.press("jz");
        QCOMPARE(
            d.messages.texts(),
            QStringList{QStringLiteral("小票打印机(LPT1 %1)无法打开，小票未打印。").arg(missing)});
        QCOMPARE(d.messages.messages[0].icon, MsgIcon::Critical);
        QVERIFY(!QFile::exists(missing));
        // The settlement stands; the row shows it and the discount is reset.
        QCOMPARE(tableRow(6), QStringLiteral("0/0.0/0.0"));
        QCOMPARE(scalar("SELECT je FROM waimxd WHERE zhao=6").toDouble(), 27.0);
        QCOMPARE(d.desk->textMatrix(d.row(6), ColState), QString());
        QVERIFY(!d.desk->board().row(d.row(6)).inUse);
        QCOMPARE(d.desk->textMatrix(d.row(6), ColAmount), QStringLiteral("27"));
        QCOMPARE(d.desk->Txtzk()->text(), QStringLiteral("0"));
    }

    void boardClickShowsTheRunningAmount()
    {
        Desk d;
        addCard(d.db, "优惠卡");
        d.open();
        d.openTable(3, "C1", "1", "100");
        d.clock.set(dt("2026-03-02 11:20:00"));
        d.pick(1);
        d.type(d.desk->Txtyj(), "7");
        d.type(d.desk->TxtCkv_zc(), "12");
        d.type(d.desk->TxtHj(), "99");
        d.type(d.desk->Txtpassword(), "1");

        QTableView* grid = d.desk->FlGrid();
        emit grid->clicked(grid->model()->index(d.row(3) - 1, 2));
        QCOMPARE(d.desk->currentTable(), QStringLiteral("3"));
        QCOMPARE(d.desk->TxtHs()->text(), QString::number(d.row(3)));
        QCOMPARE(d.desk->Txtkhao()->text(), QStringLiteral("C1"));
        // 80 minutes at the member rate 20, charged as 1.5 hours.
        QCOMPARE(d.desk->Txtmony()->text(), QStringLiteral("30"));
        QCOMPARE(d.desk->Txtyj()->text(), QStringLiteral("100"));
        QCOMPARE(d.desk->TxtCkv_zc()->text(), QString());
        QCOMPARE(d.desk->TxtHj()->text(), QString());
        QCOMPARE(d.desk->Txtpassword()->text(), QString());

        // A free table: no card, no amount, the deposit a member is asked for.
        emit grid->clicked(grid->model()->index(d.row(5) - 1, 0));
        QCOMPARE(d.desk->currentTable(), QStringLiteral("5"));
        QCOMPARE(d.desk->Txtkhao()->text(), QString());
        QCOMPARE(d.desk->Txtmony()->text(), QString());
        QCOMPARE(d.desk->Txtyj()->text(), QString::number(params().memberDeposit));
        QVERIFY(d.messages.messages.isEmpty());
    }

    // A table opened from the desk on a tariff period's first second shows, on a click in the
    // next period, each span at its own period's rate (the shipped plan).
    void boardClickAfterOpeningOnAPeriodsFirstSecond_data()
    {
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QString>("kind"); // "" = no card
        QTest::addColumn<QString>("mony");
        QTest::newRow("00:00:00 to 09:00") << "2026-03-02 00:00:00"
                                           << "2026-03-02 09:00:00"
                                           << ""
                                           << "190";
        QTest::newRow("08:00:00 to 19:00") << "2026-03-02 08:00:00"
                                           << "2026-03-02 19:00:00"
                                           << ""
                                           << "335";
        QTest::newRow("18:00:00 to 01:00, member") << "2026-03-02 18:00:00"
                                                   << "2026-03-03 01:00:00"
                                                   << "优惠卡"
                                                   << "165";
    }
    void boardClickAfterOpeningOnAPeriodsFirstSecond()
    {
        QFETCH(QString, opened);
        QFETCH(QString, clicked);
        QFETCH(QString, kind);
        Desk d;
        const QString card = kind.isEmpty() ? QString() : QStringLiteral("C1");
        if (!kind.isEmpty())
            addCard(d.db, kind);
        d.clock.set(dt(qPrintable(opened)));
        d.open();
        d.openTable(3, card, card.isEmpty() ? QString() : QStringLiteral("1"));
        QVERIFY2(d.messages.messages.isEmpty(), qPrintable(d.messages.lastText()));

        d.clock.set(dt(qPrintable(clicked)));
        d.desk->FlGridClick(d.row(3));
        QCOMPARE(d.desk->Txtkhao()->text(), card);
        QTEST(d.desk->Txtmony()->text(), "mony");
        QVERIFY(d.messages.messages.isEmpty());
    }

    // The desk's clock went back behind an open bill's start: the board shows no negative
    // time or amount, and the settle key writes nothing and says why until the clock is right.
    void clockSetBackSettlesNothing()
    {
        Desk d;
        addCard(d.db, "现金卡", 0, 5000);
        d.open();
        d.printing(false);
        d.clock.set(dt("2026-03-02 13:00:00"));
        d.openTable(3, "C1", "1");
        QVERIFY2(d.messages.messages.isEmpty(), qPrintable(d.messages.lastText()));
        const QStringList before = billRows(3);

        d.clock.set(dt("2026-03-02 10:00:00"));
        d.desk->usersubGridStar();
        QCOMPARE(d.desk->textMatrix(d.row(3), ColDuration), QStringLiteral("0:00"));
        d.desk->FlGridClick(d.row(3));
        QCOMPARE(d.desk->Txtmony()->text(), QStringLiteral("0"));

        d.type(d.desk->Txtpassword(), "1");
        d.press("jz");
        QCOMPARE(d.messages.messages.size(), 1);
        QCOMPARE(d.messages.messages[0].icon, MsgIcon::Critical);
        const QString said = d.messages.lastText();
        QVERIFY2(said.contains("2026-03-02 13:00:00") && said.contains("2026-03-02 10:00:00"),
                 qPrintable(said));
        QCOMPARE(billRows(3), before);
        QVERIFY(TableInUse("3"));
        QCOMPARE(scalar("SELECT yk FROM user_lb WHERE khao='C1'").toDouble(), 5000.0);
        QCOMPARE(d.desk->textMatrix(d.row(3), ColState), QStringLiteral("使用"));

        // Set right, the same key settles the bill.
        d.clock.set(dt("2026-03-02 14:00:00"));
        d.type(d.desk->Txtpassword(), "1");
        d.press("jz");
        QCOMPARE(d.messages.messages.size(), 1);
        QVERIFY(!TableInUse("3"));
        QCOMPARE(scalar("SELECT yk FROM user_lb WHERE khao='C1'").toDouble(), 4970.0);
    }

    void depositAndReminderDialogs()
    {
        Desk d;
        d.open();
        d.printing(false);
        d.openTable(3, {}, {}, "100", "30");
        QList<QStringList> seen; // caption, table, value
        QString typed;
        bool save = true;
        DialogAnswerer answer([&](QDialog* dlg) {
            seen << QStringList{dlg->windowTitle(), dlg->findChild<QLineEdit*>("TextBox2")->text(),
                                dlg->findChild<QLineEdit*>("Txttx")->text()};
            dlg->findChild<QLineEdit*>("Txttx")->setText(typed);
            dlg->findChild<QPushButton*>(save ? "CommandButton1" : "CommandButton2")->click();
            return dlg->result();
        });

        // The deposit dialog starts from the deposit, the reminder dialog from the minutes.
        d.type(d.desk->Txtyj(), "100");
        d.type(d.desk->Txttx(), "30");
        typed = "150";
        d.press("yj");
        typed = "90";
        d.press("tx");
        QCOMPARE(seen, (QList<QStringList>{{"客人押金录入", "3", "100"},
                                           {"客人提醒时间录入", "3", "30"}}));
        QCOMPARE(d.messages.texts(), (QStringList{"3 号桌的客人的押金  150  已保存。",
                                                  "3 号桌的客人的提醒时间  90  已保持。"}));
        QCOMPARE(tableRow(3), QStringLiteral("1/150.0/90.0"));
        QCOMPARE(d.desk->textMatrix(d.row(3), ColReminder), QStringLiteral("90"));
        // The deposit box shows what was saved: the change is counted from it.
        QCOMPARE(d.desk->Txtyj()->text(), QStringLiteral("150"));

        // Closing saves nothing; an empty value saves nothing.
        save = false;
        typed = "5";
        d.press("yj");
        save = true;
        typed = "";
        d.press("menu_yygl_7");
        QCOMPARE(tableRow(3), QStringLiteral("1/150.0/90.0"));
        QCOMPARE(d.messages.messages.size(), 2);
        QCOMPARE(d.desk->Txtyj()->text(), QStringLiteral("150"));

        // On a free table the toolbar keys open nothing; the menu entries still do.
        d.pick(4);
        const int before = answer.count;
        d.press("yj");
        d.press("tx");
        QCOMPARE(answer.count, before);
        typed = "30";
        d.press("menu_yygl_8");
        QCOMPARE(answer.count, before + 1);
        QCOMPARE(scalar("SELECT fwfl FROM zhdy WHERE zhao=4").toDouble(), 30.0);
        QCOMPARE(d.desk->Txtyj()->text(), QStringLiteral("30"));
    }
};

QTEST_MAIN(TestTableCommandsWindow)
#include "tst_tablecommands_window.moc"
