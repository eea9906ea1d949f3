// Cards at the front desk: the card reader on a simulated serial line, a table card or a member
// card confirmed with Enter in the card box, and the lock screen.
#include "app/Form_main.h"
#include "devices/CardReader.h"
#include "devices/DeviceMap.h"
#include "foundation/Database.h"
#include "foundation/Parameters.h"
#include "foundation/Session.h"
#include "frontdesk/ui/Formstop.h"
#include "support/DeskFixture.h"
#include "support/PtyPair.h"

#include <QAction>
#include <QLabel>
#include <QScreen>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace velk;
using namespace velk::test;

namespace {

struct Cards : DeskFixture {
    Form_menu* desk = nullptr;

    Cards()
    {
        session().yyDate = QDate(2026, 3, 2);
        messages.defaultAnswer = false;
    }
    ~Cards()
    {
        if (Formstop* f = Formstop::instance())
            delete f;
        clearDeviceOverrides();
    }
    // The reader in use on COM2, played by device.
    void reader(PtyPair& device, const QString& use = "1")
    {
        db.exec("UPDATE stcs SET valuenr=? WHERE lx='dkq' AND sm='串口读卡器使用标记'", {use});
        setDeviceOverride("COM2", device.slaveName());
    }
    Form_menu* start()
    {
        desk = open();
        if (desk->printOn())
            desk->action("menu_yygl_6")->trigger();
        return desk;
    }
    void pick(int zhao)
    {
        QComboBox* c = desk->DataCombo1();
        c->setCurrentIndex(c->findText(QString::number(zhao)));
        emit c->activated(c->currentIndex());
    }
    void enter() { QTest::keyClick(desk->Txtkhao(), Qt::Key_Return); }
    void swipe(const QString& card)
    {
        desk->Txtkhao()->setText(card);
        enter();
    }
    QString bill(int zhao) const
    {
        QSqlQuery q =
            execSql("SELECT coalesce(khao,'-'), dj, coalesce(jsrc,'open'), coalesce(je,0) "
                    "FROM waimxd WHERE zhao=? ORDER BY id",
                    {zhao});
        QStringList rows;
        while (q.next())
            rows << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                q.value(3).toString()}
                        .join('|');
        return rows.join(';');
    }
};

} // namespace

class TestCardEntry : public QObject {
    Q_OBJECT
private slots:
    // What the reader sends lands in the card box, cut to the card length, blanks trimmed.
    void readerFillsTheCardBox_data()
    {
        QTest::addColumn<QList<QByteArray>>("reads");
        QTest::addColumn<QString>("box");
        QTest::newRow("whole with CR") << QList<QByteArray>{"1234567890\r"} << "1234567890";
        QTest::newRow("in pieces") << QList<QByteArray>{"123", "4567", "890"} << "1234567890";
        QTest::newRow("short with CR LF") << QList<QByteArray>{"12345\r\n"} << "12345\r\n";
        QTest::newRow("longer than the box")
            << QList<QByteArray>{"123456789012345"} << "1234567890";
        QTest::newRow("full box ignores more")
            << QList<QByteArray>{"1234567890", "999"} << "1234567890";
        QTest::newRow("blanks trimmed") << QList<QByteArray>{"  427  "} << "427";
        QTest::newRow("NUL dropped") << QList<QByteArray>{QByteArray("12\0"
                                                                     "34",
                                                                     5)}
                                     << "1234";
        QTest::newRow("GBK text") << QList<QByteArray>{"\xbb\xe1", "\xd4\xb1"} << "会员";
    }
    void readerFillsTheCardBox()
    {
        QFETCH(QList<QByteArray>, reads);
        QFETCH(QString, box);
        Cards d;
        PtyPair device;
        QVERIFY(device.ok());
        d.reader(device);
        d.start();
        QVERIFY(d.desk->cardReader()->isOpen());
        QVERIFY(params().dkqUse);
        d.desk->Txtkhao()->clear();
        for (const QByteArray& r : reads) {
            device.send(r);
            QTest::qWait(60);
        }
        QTRY_COMPARE(d.desk->Txtkhao()->text(), box);
        // No Enter of its own: nothing was asked or opened.
        QVERIFY(d.messages.messages.isEmpty());
        QCOMPARE(scalar("SELECT count(*) FROM waimxd").toInt(), 0);
    }

    // A reader that is not in use, or set up wrongly, opens no port and says nothing.
    void readerSetUpFailsSilently_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("opened");
        QTest::newRow("in use") << "" << true;
        QTest::newRow("not in use")
            << "UPDATE stcs SET valuenr='0' WHERE sm='串口读卡器使用标记'" << false;
        QTest::newRow("use mark letters")
            << "UPDATE stcs SET valuenr='yes' WHERE sm='串口读卡器使用标记'" << false;
        QTest::newRow("port letters")
            << "UPDATE stcs SET valuenr='COM2' WHERE sm='读卡器串口号设置'" << false;
        QTest::newRow("settings wrong")
            << "UPDATE stcs SET valuenr='fast' WHERE sm='读卡器传输速率'" << false;
        QTest::newRow("buffer letters")
            << "UPDATE stcs SET valuenr='x5' WHERE sm='读卡器输入缓冲区大小'" << false;
        QTest::newRow("buffer row missing")
            << "DELETE FROM stcs WHERE sm='读卡器输入缓冲区大小'" << false;
        QTest::newRow("key with a blank")
            << "UPDATE stcs SET sm=' 串口读卡器使用标记' WHERE sm='串口读卡器使用标记'" << false;
        QTest::newRow("no such device")
            << "UPDATE stcs SET valuenr='7' WHERE sm='读卡器串口号设置'" << false;
    }
    void readerSetUpFailsSilently()
    {
        QFETCH(QString, sql);
        QFETCH(bool, opened);
        Cards d;
        PtyPair device;
        d.reader(device);
        setDeviceOverride("COM7", "/nonexistent/tty");
        if (!sql.isEmpty())
            d.db.exec(sql);
        d.start();
        QCOMPARE(d.desk->cardReader()->isOpen(), opened);
        QVERIFY(d.messages.messages.isEmpty());
        device.send("777");
        QTest::qWait(80);
        QCOMPARE(d.desk->Txtkhao()->text(), opened ? QStringLiteral("777") : QString());
    }

    // The reader unplugged, or one that keeps sending: the desk goes on.
    void readerGoneOrChattering()
    {
        Cards d;
        PtyPair device;
        d.reader(device);
        d.start();
        for (int i = 0; i < 50; ++i)
            device.send("0123456789ABCDEF");
        QTRY_COMPARE(d.desk->Txtkhao()->text(), QStringLiteral("0123456789"));
        device.closeMaster();
        // The port is given up, not read on and on.
        QTRY_VERIFY(!d.desk->cardReader()->isOpen());
        d.desk->Txtkhao()->clear();
        d.desk->runCommand("Refh");
        QCOMPARE(d.desk->Txtkhao()->text(), QString());
        QVERIFY(d.messages.messages.isEmpty());

        // A new front desk (a new login) opens the port again.
        PtyPair again;
        setDeviceOverride("COM2", again.slaveName());
        Form_main::instance()->closeSubWindowsExcept(nullptr);
        flushDeletes();
        d.start();
        QVERIFY(d.desk->cardReader()->isOpen());
        again.send("55");
        QTRY_COMPARE(d.desk->Txtkhao()->text(), QStringLiteral("55"));
    }

    // A table card swiped on the reader opens a free table and settles it after the question.
    void tableCardOpensAndSettles()
    {
        Cards d;
        PtyPair device;
        d.reader(device);
        d.db.exec("UPDATE zhdy SET ktkh='T000000003' WHERE zhao=3");
        d.start();
        d.desk->Txtkhao()->clear();
        device.send("T000000003\r\n");
        QTRY_COMPARE(d.desk->Txtkhao()->text(), QStringLiteral("T000000003"));
        d.messages.answerNext(true);
        d.enter();
        QCOMPARE(d.messages.texts(), QStringList{"此为定位卡 台号为  3  ’名称为 3号台 是否开台 ?"});
        QCOMPARE(d.messages.messages[0].icon, MsgIcon::Question);
        QVERIFY(d.messages.messages[0].question);
        // Opened without a member card: the table card is no member card.
        QCOMPARE(d.bill(3), QStringLiteral("-|30|open|0"));
        QCOMPARE(d.desk->currentTable(), QStringLiteral("3"));
        QCOMPARE(d.desk->Txtkhao()->text(), QString());
        QVERIFY(d.desk->board().row(3).inUse);

        d.messages.clear();
        d.clock.advanceMinutes(60);
        device.send("T000000003");
        QTRY_COMPARE(d.desk->Txtkhao()->text(), QStringLiteral("T000000003"));
        d.messages.answerNext(true);
        d.enter();
        QCOMPARE(d.messages.texts().value(0),
                 QStringLiteral("此为定位卡 台号为  3 ' 3号台 是否结帐？"));
        QCOMPARE(d.bill(3), QStringLiteral("-|30|2026-03-02 11:00:00|30"));
        QVERIFY(!d.desk->board().row(3).inUse);
        QCOMPARE(d.desk->Txtkhao()->text(), QString());
    }

    // No to either question changes nothing, and still refreshes the board and empties the box.
    void tableCardAnsweredNo()
    {
        Cards d;
        d.db.exec("UPDATE zhdy SET ktkh='K5' WHERE zhao=5");
        d.openBill(2, "2026-03-02 09:00:00");
        d.start();
        d.db.exec("UPDATE zhdy SET ktkh='K2' WHERE zhao=2");
        d.swipe("K5");
        QCOMPARE(d.messages.texts(), QStringList{"此为定位卡 台号为  5  ’名称为 5号台 是否开台 ?"});
        QCOMPARE(d.bill(5), QString());
        QCOMPARE(d.desk->Txtkhao()->text(), QString());
        d.clock.set(dt("2026-03-02 10:30:00"));
        d.swipe("K2");
        QCOMPARE(d.messages.texts().value(1),
                 QStringLiteral("此为定位卡 台号为  2 ' 2号台 是否结帐？"));
        QCOMPARE(d.bill(2), QStringLiteral("-|20|open|0"));
        // The board was refreshed at the question.
        QCOMPARE(d.desk->textMatrix(d.desk->board().rowOfTable(2), ColDuration),
                 QStringLiteral("1:30"));
    }

    // The card and password boxes are emptied before the table card's command runs: the bill
    // of a member's table settles without the card, never with the table card as a card.
    void tableCardEmptiesTheCardBoxes()
    {
        Cards d;
        d.db.exec("INSERT INTO user_lb(khao, mm, klx, zk, yk, jslj, jelj) VALUES('0000000123', "
                  "'pw', '优惠卡', 0, 0, 0, 0)");
        d.openBill(6, "2026-03-02 09:00:00", "0000000123");
        d.db.exec("UPDATE zhdy SET ktkh='K6' WHERE zhao=6");
        d.start();
        QStringList boxes;
        d.desk->setCommand("jz", [&] {
            boxes << d.desk->currentTable() + "/" + d.desk->Txtkhao()->text() + "/" +
                         d.desk->Txtpassword()->text() + "/" + d.desk->TxtHs()->text();
        });
        d.desk->Txtpassword()->setText("typed before");
        d.messages.answerNext(true);
        d.swipe("K6");
        QCOMPARE(boxes, QStringList{"6///6"});
    }

    // A member card is no table card: the password comes next, and the card settles at the
    // member rate.
    void memberCardAndPassword()
    {
        Cards d;
        d.db.exec("INSERT INTO user_lb(khao, mm, klx, zk, yk, jslj, jelj) VALUES('0000000123', "
                  "'pw', '优惠卡', 0, 0, 0, 0)");
        d.start();
        d.pick(4);
        d.swipe("0000000123");
        QVERIFY(d.messages.messages.isEmpty());
        QCOMPARE(d.desk->Txtkhao()->text(), QStringLiteral("0000000123"));
        d.desk->Txtpassword()->setText("pw");
        d.desk->runCommand("js");
        QCOMPARE(d.bill(4), QStringLiteral("0000000123|20|open|0"));

        d.clock.advanceMinutes(60);
        d.pick(4);
        d.desk->Txtpassword()->setText("pw");
        d.desk->runCommand("jz");
        QCOMPARE(d.bill(4), QStringLiteral("0000000123|20|2026-03-02 11:00:00|20"));
    }

    // Odd card texts are looked up as they are, never as SQL; the first table of a shared card
    // is taken.
    void oddCardTexts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("question"); // empty: no table card
        QTest::newRow("quote") << "12'3"
                               << "";
        QTest::newRow("percent") << "5%"
                                 << "";
        QTest::newRow("or 1=1") << "' OR '1'='1"
                                << "";
        QTest::newRow("chinese") << "会员卡"
                                 << "";
        QTest::newRow("longer than the box, cut to a table card")
            << "SHARED0001XYZ"
            << "此为定位卡 台号为  6  ’名称为 6号台 是否开台 ?";
        QTest::newRow("shared card") << "SHARED0001"
                                     << "此为定位卡 台号为  6  ’名称为 6号台 是否开台 ?";
        QTest::newRow("empty box") << ""
                                   << "";
    }
    void oddCardTexts()
    {
        QFETCH(QString, typed);
        QFETCH(QString, question);
        Cards d;
        d.db.exec("UPDATE zhdy SET ktkh='SHARED0001' WHERE zhao IN (6, 8)");
        d.db.exec("UPDATE zhdy SET ktkh='%' WHERE zhao=7");
        d.start();
        d.swipe(typed);
        QCOMPARE(d.messages.texts(), question.isEmpty() ? QStringList() : QStringList{question});
        QCOMPARE(scalar("SELECT count(*) FROM waimxd").toInt(), 0);
        QCOMPARE(scalar("SELECT count(*) FROM zhdy WHERE sybj<>0").toInt(), 0);
    }

    // The lock screen: Enter, the code within the countdown, then "解除锁定".
    void lockAndUnlock()
    {
        Cards d;
        d.start();
        QVERIFY(d.desk->action("Sd")->isEnabled());
        QVERIFY(d.desk->action("mset_1")->isEnabled());
        d.desk->runCommand("Sd");
        Formstop* f = Formstop::instance();
        QVERIFY(f && f->isVisible());
        QVERIFY(f->isModal());
        QVERIFY(!d.desk->Timer2()->isActive() && !d.desk->Timer3()->isActive());
        d.desk->runCommand("mset_1");
        QCOMPARE(Formstop::instance(), f); // one lock screen

        // Closed by nothing but its button.
        f->close();
        f->reject();
        QTest::keyClick(f, Qt::Key_Escape);
        QVERIFY(f->isVisible());
        QVERIFY(!f->Text1()->isEnabled() && !f->Command1()->isEnabled());
        QTest::keyClicks(f->Text1(), "8"); // typing before Enter is impossible
        QCOMPARE(f->Text1()->text(), QString());

        f->onTimer1();
        QCOMPARE(f->Label2()->text(), QStringLiteral("5"));
        QTest::keyClick(f, Qt::Key_Return);
        QVERIFY(f->Timer2()->isActive() && !f->Timer1()->isActive() && f->Text1()->isEnabled());
        f->onTimer2();
        QCOMPARE(f->Label2()->text(), QStringLiteral("4  Seconds time to write a password."));
        QTest::keyClicks(f->Text1(), "8");
        f->onTimer2();
        QCOMPARE(f->Label2()->text(), QStringLiteral("5"));
        QVERIFY(!f->Timer1()->isActive() && !f->Timer2()->isActive());
        QVERIFY(!f->Text1()->isEnabled() && f->Command1()->isEnabled());
        QVERIFY(d.desk->locked());

        QPointer<Formstop> watch(f);
        QTest::keyClick(f->Command1(), Qt::Key_Return); // Enter on the focused button
        flushDeletes();
        QVERIFY(!watch);
        QVERIFY(!d.desk->locked());
        QVERIFY(d.desk->Timer2()->isActive() && d.desk->Timer3()->isActive());
    }

    // The lock covers the whole screen of the frame, not the frame, as a window no window
    // manager handles; put aside, minimized or hidden it comes back; the board behind it is
    // hidden until the unlock and is there again after it.
    void lockCoversTheScreenUntilUnlocked()
    {
        Cards d;
        d.start();
        Form_main* frame = Form_main::instance();
        frame->showNormal();
        frame->setGeometry(40, 60, 500, 400);
        const QRect screen = frame->screen()->geometry();
        QVERIFY(d.desk->FlGrid()->isVisible() && d.desk->Txtkhao()->isVisible());

        d.desk->runCommand("Sd");
        Formstop* f = Formstop::instance();
        QVERIFY(f && f->isVisible());
        QCOMPARE(f->geometry(), screen);
        for (Qt::WindowType flag :
             {Qt::X11BypassWindowManagerHint, Qt::WindowStaysOnTopHint, Qt::FramelessWindowHint})
            QVERIFY(f->windowFlags().testFlag(flag));
        for (QWidget* w :
             {static_cast<QWidget*>(d.desk->FlGrid()), static_cast<QWidget*>(d.desk->ListView1()),
              static_cast<QWidget*>(d.desk->Txtkhao()), static_cast<QWidget*>(d.desk->TxtHj())})
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));

        f->move(f->pos() + QPoint(300, 200));
        QTRY_COMPARE(f->geometry(), screen);
        f->setWindowState(Qt::WindowMinimized);
        QTRY_VERIFY(!(f->windowState() & Qt::WindowMinimized));
        f->hide();
        QTRY_VERIFY(f->isVisible());
        QCOMPARE(f->geometry(), screen);
        QVERIFY(!d.desk->FlGrid()->isVisible());

        // Unlocked as ever: Enter, the code within the countdown, "解除锁定".
        QTest::keyClick(f, Qt::Key_Return);
        QTest::keyClicks(f->Text1(), "8");
        f->onTimer2();
        QPointer<Formstop> watch(f);
        f->Command1()->click();
        flushDeletes();
        QVERIFY(!watch);
        QVERIFY(d.desk->FlGrid()->isVisible() && d.desk->Txtkhao()->isVisible());
        QVERIFY(d.desk->TxtHj()->isVisible());
        QVERIFY(!d.desk->locked());
    }

    // The countdown refuses a wrong code (a blank too), accepts the code up to the tick showing 0,
    // and Enter while counting changes nothing.
    void countdown_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("typedAfterTicks");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("code at once") << "8" << 0 << true;
        QTest::newRow("code on the last tick") << "8" << 4 << true;
        QTest::newRow("code with a blank") << "8 " << 0 << false;
        QTest::newRow("other digit") << "7" << 0 << false;
        QTest::newRow("code too late") << "8" << 5 << false;
    }
    void countdown()
    {
        QFETCH(QString, code);
        QFETCH(int, typedAfterTicks);
        QFETCH(bool, accepted);
        MessageRecorder messages;
        Formstop f;
        f.show();
        f.onEnter();
        QStringList labels;
        for (int tick = 0; tick < 5; ++tick) {
            if (tick == typedAfterTicks)
                QTest::keyClicks(f.Text1(), code);
            if (tick == 2)
                f.onEnter(); // Enter while counting changes nothing
            f.onTimer2();
            labels << f.Label2()->text();
            if (!f.Timer2()->isActive())
                break;
        }
        if (typedAfterTicks == 5)
            QTest::keyClicks(f.Text1(), code); // the box is shut by now
        QCOMPARE(f.Command1()->isEnabled(), accepted);
        if (accepted) {
            QCOMPARE(labels.size(), typedAfterTicks + 1);
            QCOMPARE(labels.last(), QStringLiteral("5"));
        } else {
            QCOMPARE(labels, (QStringList{"4  Seconds time to write a password.",
                                          "3  Seconds time to write a password.",
                                          "2  Seconds time to write a password.",
                                          "1  Seconds time to write a password.",
                                          "0  Seconds time to write a password."}));
            // Locked again: the box emptied and shut, the focus keeper running.
            QCOMPARE(f.Text1()->text(), QString());
            QVERIFY(!f.Text1()->isEnabled() && f.Timer1()->isActive() && !f.Timer2()->isActive());
        }
    }
};

QTEST_MAIN(TestCardEntry)
#include "tst_cardentry.moc"
