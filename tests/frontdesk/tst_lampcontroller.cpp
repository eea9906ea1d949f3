/*
 * Tests the lamp controller against a scripted device on a pseudo-terminal, with a test database
 * and a message recorder. Each test builds a LampRig first, then a LampController, wires its
 * failures to the desk, opens the port, sends table commands and checks the exact bytes the device
 * received. For a table n from 1 to 48, switching on sends 0x40 plus n−1 and switching off sends
 * n−1. The program then answers the matching echo with a single 0x88. Setup errors must be
 * reported once, and the desk keeps working without lamps.
 */
#include "devices/DeviceMap.h"
#include "devices/LampController.h"
#include "foundation/Parameters.h"
#include "support/PtyPair.h"
#include "support/TestSupport.h"

#include <QTest>
#include <memory>

using namespace velk;
using namespace velk::test;

namespace {

// How long a test waits to be sure that nothing more arrives.
constexpr int kQuietMs = 250;

// Builds a byte array from int literals so the expected wire traffic can be written as hex lists;
// each value is cut to its low byte by the char cast.
QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray b;
    for (int v : list)
        b.append(static_cast<char>(v));
    return b;
}

// A lamp controller: echoes every command byte and acknowledges a 0x88 with 0x88.
void playController(PtyPair& dev)
{
    // Echoes every byte it receives, including 0x88, which is how the acknowledge is produced. The
    // lambda captures dev by reference, so the PtyPair must outlive any traffic.
    dev.onBytes = [&dev](const QByteArray& in) {
        for (const char c : in)
            dev.send(QByteArray(1, c));
    };
}

// The shipped database with lamp control on and COM1 on a pseudo-terminal.
struct LampRig {
    TestDb db;
    MessageRecorder messages;
    PtyPair device;
    // Lamp control is switched on and COM1 is pointed at the pty slave before any LampController
    // exists, because OpenLampPort reads both when it runs.
    LampRig()
    {
        params().lampControl = true;
        setDeviceOverride(QStringLiteral("COM1"), device.slaveName());
    }
    // Restores the global parameter and overrides so the next test starts from lamp control off
    // and no device mapping; this runs at the end of each test's scope.
    ~LampRig()
    {
        clearDeviceOverrides();
        params().lampControl = false;
    }
    // Changes the value of one 'dk' settings row, picked by its exact sm key; setupFailure uses it
    // to break one port setting at a time.
    void setDk(const QString& sm, const QString& value)
    {
        db.exec(QStringLiteral("UPDATE stcs SET valuenr=? WHERE lx='dk' AND sm=?"), {value, sm});
    }
};

} // namespace

// The front desk shows what the controller reports.
static void showFailures(LampController& lamp)
{
    // Routes every failed outcome to the desk's message display; the assertions on rig.messages
    // count what arrives by this path.
    QObject::connect(&lamp, &LampController::failed, [](const Outcome& o) { showOutcome(o); });
}

class TestLampController : public QObject {
    Q_OBJECT
private slots:
    void commandByte_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("table");
        // The expected values follow the rule 0x40 plus table minus one for kind 1 and table minus
        // one for kind 0, e.g. "on 12" is 0x40 + 11 = 0x4B.
        QTest::addColumn<int>("expected"); // -1: no command
        QTest::newRow("on 1") << 1 << "1" << 0x40;
        QTest::newRow("on 48") << 1 << "48" << 0x6F;
        QTest::newRow("off 1") << 0 << "1" << 0x00;
        QTest::newRow("off 3") << 0 << "3" << 0x02;
        QTest::newRow("off 48") << 0 << "48" << 0x2F;
        QTest::newRow("leading blank") << 1 << " 12" << 0x4B;
        QTest::newRow("blanks around") << 0 << " 12 " << 0x0B;
        // Half values round to even: 12.5 gives 12 (0x4B) and 1.5 gives 2 (0x41), while 0.5 rounds
        // to 0, which is out of range and yields no command.
        QTest::newRow("half rounds to even down") << 1 << "12.5" << 0x4B;
        QTest::newRow("half rounds to even up") << 1 << "1.5" << 0x41;
        QTest::newRow("48.5 is 48") << 1 << "48.5" << 0x6F;
        QTest::newRow("0.5 is 0") << 1 << "0.5" << -1;
        QTest::newRow("0") << 1 << "0" << -1;
        QTest::newRow("49") << 1 << "49" << -1;
        QTest::newRow("49 off") << 0 << "49" << -1;
        QTest::newRow("negative") << 0 << "-3" << -1;
        QTest::newRow("empty") << 1 << "" << -1;
        // Only ASCII digits parse; text after a number and full-width digits both give no command,
        // as do kinds other than 0 and 1.
        QTest::newRow("not a number") << 1 << "1号台" << -1;
        QTest::newRow("full-width digits") << 1 << QStringLiteral("１２") << -1;
        QTest::newRow("kind 2") << 2 << "3" << -1;
        QTest::newRow("kind -1") << -1 << "3" << -1;
    }
    void commandByte()
    {
        QFETCH(int, kind);
        QFETCH(QString, table);
        QFETCH(int, expected);
        const auto b = LampController::dataZh(static_cast<qint16>(kind), table);
        // An empty optional is mapped to -1 so it can be compared against the "no command" rows.
        QCOMPARE(b.has_value() ? int(*b) : -1, expected);
    }

    // What reaches the controller, and the confirmation of its echo, sent once.
    void wire_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("on 1") << 1 << "1" << bytes({0x40, 0x88});
        QTest::newRow("on 3") << 1 << "3" << bytes({0x42, 0x88});
        QTest::newRow("on 7") << 1 << "7" << bytes({0x46, 0x88});
        QTest::newRow("on 12") << 1 << "12" << bytes({0x4B, 0x88});
        QTest::newRow("on 48") << 1 << "48" << bytes({0x6F, 0x88});
        QTest::newRow("off 1") << 0 << "1" << bytes({0x00, 0x88});
        QTest::newRow("off 3") << 0 << "3" << bytes({0x02, 0x88});
        QTest::newRow("off 7") << 0 << "7" << bytes({0x06, 0x88});
        QTest::newRow("off 48") << 0 << "48" << bytes({0x2F, 0x88});
        QTest::newRow("on 0") << 1 << "0" << QByteArray();
        QTest::newRow("off 0") << 0 << "0" << QByteArray();
        QTest::newRow("on 49") << 1 << "49" << QByteArray();
        QTest::newRow("off 49") << 0 << "49" << QByteArray();
        QTest::newRow("kind 2") << 2 << "7" << QByteArray();
    }
    void wire()
    {
        QFETCH(int, kind);
        QFETCH(QString, table);
        QFETCH(QByteArray, expected);
        LampRig rig;
        QVERIFY(rig.db.ok() && rig.device.ok());
        playController(rig.device);
        LampController lamp;
        showFailures(lamp);
        lamp.OpenLampPort();
        QVERIFY(lamp.isPortOpen());

        // With the echoing controller, a valid command produces exactly the command byte followed
        // by one 0x88. The program's 0x88 is echoed back, and that echo must draw no further
        // answer.
        lamp.SendDAta(static_cast<qint16>(kind), table);
        // Invalid rows expect nothing, so there is nothing to wait for; the quiet wait below still
        // checks that no byte is written late.
        if (!expected.isEmpty())
            QTRY_COMPARE(rig.device.received(), expected);
        QTest::qWait(kQuietMs); // no resend, no further confirmation
        QCOMPARE(rig.device.received(), expected);
        QVERIFY(rig.messages.messages.isEmpty());
    }

    // Open, transfer and settle in a row: each command gets its own exchange.
    void commandsInSequence()
    {
        LampRig rig;
        playController(rig.device);
        LampController lamp;
        showFailures(lamp);
        lamp.OpenLampPort();
        const struct {
            qint16 kind;
            const char* table;
        } steps[] = {{1, "7"}, {0, "7"}, {1, "3"}, {0, "3"}};
        QByteArray expected;
        for (const auto& s : steps) {
            lamp.SendDAta(s.kind, QString::fromLatin1(s.table));
            expected += LampController::dataZh(s.kind, QString::fromLatin1(s.table)).value();
            expected += char(0x88);
            // Waiting for each full exchange before the next send keeps the bytes in order; the
            // final compare spells the same sequence out in hex.
            QTRY_COMPARE(rig.device.received(), expected);
        }
        QCOMPARE(rig.device.received(), bytes({0x46, 0x88, 0x06, 0x88, 0x42, 0x88, 0x02, 0x88}));
        // After the last step, off 3, the controller holds 0x02, its most recent command byte.
        QCOMPARE(lamp.lampLastByte(), quint8(0x02));
    }

    // The program's answers to what the controller sends after the commands of the row.
    void answers_data()
    {
        QTest::addColumn<QStringList>("tablesSwitchedOn");
        QTest::addColumn<QByteArray>("fromController");
        QTest::addColumn<QByteArray>("answer");
        const QStringList on7{"7"};
        QTest::newRow("echo") << on7 << bytes({0x46}) << bytes({0x88});
        QTest::newRow("echo and acknowledge in one read")
            << on7 << bytes({0x46, 0x88}) << bytes({0x88});
        QTest::newRow("acknowledge alone") << on7 << bytes({0x88}) << QByteArray();
        QTest::newRow("two echoes") << on7 << bytes({0x46, 0x46}) << bytes({0x88, 0x88});
        QTest::newRow("stray byte") << on7 << bytes({0x10}) << QByteArray();
        // After commands for 3 then 7, an echo of 3's byte 0x42 is not answered: only the echo of
        // the latest command is confirmed.
        QTest::newRow("echo of an earlier command")
            << QStringList{"3", "7"} << bytes({0x42}) << QByteArray();
        // With no command sent, a 0x00 from the controller is still answered with 0x88.
        QTest::newRow("0x00 before any command") << QStringList() << bytes({0x00}) << bytes({0x88});
    }
    void answers()
    {
        QFETCH(QStringList, tablesSwitchedOn);
        QFETCH(QByteArray, fromController);
        QFETCH(QByteArray, answer);
        // No playController here, so received() holds only what the program writes, and
        // fromController is injected by hand.
        LampRig rig; // a silent controller: the test speaks for it
        LampController lamp;
        showFailures(lamp);
        lamp.OpenLampPort();
        QVERIFY(lamp.isPortOpen());
        QByteArray commands;
        for (const QString& t : tablesSwitchedOn) {
            lamp.SendDAta(1, t);
            commands += LampController::dataZh(1, t).value();
        }
        // Waits until every command byte has reached the device, so the injected bytes arrive
        // after them.
        QTRY_COMPARE(rig.device.received(), commands);

        rig.device.send(fromController);
        if (!answer.isEmpty())
            QTRY_COMPARE(rig.device.received(), commands + answer);
        QTest::qWait(kQuietMs);
        QCOMPARE(rig.device.received(), commands + answer);
    }

    void nothingWhileLampControlIsOff()
    {
        LampRig rig;
        playController(rig.device);
        // Switched off after the rig's constructor turned it on, so the controller sees lamp
        // control disabled. Opening then leaves the port closed and reports nothing.
        params().lampControl = false;
        LampController lamp;
        showFailures(lamp);
        lamp.OpenLampPort();
        QVERIFY(!lamp.isPortOpen());
        QVERIFY(!lamp.lampPortOpened());
        lamp.SendDAta(1, "7");
        lamp.SendDAta(0, "7");
        QTest::qWait(kQuietMs);
        QVERIFY(rig.device.received().isEmpty());
        QVERIFY(rig.messages.messages.isEmpty());
    }

    // A port that cannot be set up is reported once; the lamps are then left alone and
    // switching them never fails.
    void setupFailure_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("textStart");
        // The device column replaces COM1's mapping, and the key and value columns edit one
        // settings row; empty strings leave that part at its default.
        QTest::newRow("no such device") << ""
                                        << ""
                                        << "/nonexistent/velk-lamp"
                                        << "错误号 8002";
        QTest::newRow("port not a number") << "串口号设置"
                                           << "COM1"
                                           << ""
                                           << "错误号 13";
        QTest::newRow("port 0") << "串口号设置"
                                << "0"
                                << ""
                                << "错误号 8002";
        QTest::newRow("parity letter") << "传输速率"
                                       << "9600,x,8,1"
                                       << ""
                                       << "错误号 380";
        QTest::newRow("1.5 stop bits") << "传输速率"
                                       << "9600,n,8,1.5"
                                       << ""
                                       << "错误号 380";
        QTest::newRow("three parts") << "传输速率"
                                     << "9600,n,8"
                                     << ""
                                     << "错误号 380";
        QTest::newRow("buffer not a number") << "输入缓冲区大小"
                                             << "大"
                                             << ""
                                             << "错误号 13";
        QTest::newRow("buffer too big") << "输入缓冲区大小"
                                        << "40000"
                                        << ""
                                        << "错误号 6";
    }
    void setupFailure()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, device);
        QFETCH(QString, textStart);
        LampRig rig;
        playController(rig.device);
        if (!key.isEmpty())
            rig.setDk(key, value);
        if (!device.isEmpty())
            setDeviceOverride(QStringLiteral("COM1"), device);
        LampController lamp;
        showFailures(lamp);
        lamp.OpenLampPort();
        QVERIFY(!lamp.isPortOpen());
        // Exactly one critical message, whose text starts with the row's error number and names
        // the lamp controller.
        QCOMPARE(rig.messages.messages.size(), 1);
        QCOMPARE(rig.messages.messages[0].icon, MsgIcon::Critical);
        QVERIFY2(rig.messages.lastText().startsWith(textStart),
                 qPrintable(rig.messages.lastText()));
        // The desk goes on working: the message says so instead of "，退出".
        QVERIFY(rig.messages.lastText().endsWith(QStringLiteral("，前台继续工作，不再控制灯光")));
        QVERIFY(rig.messages.lastText().contains(QStringLiteral("灯光控制器")));

        // Sends after a failed setup must neither write to the device nor add a second message.
        lamp.SendDAta(1, "7");
        lamp.SendDAta(0, "7");
        lamp.SendDAta(1, "3");
        QTest::qWait(kQuietMs);
        QCOMPARE(rig.messages.messages.size(), 1);
        QVERIFY(rig.device.received().isEmpty());
    }

    void controllerGoneLaterIsNotFatal()
    {
        LampRig rig;
        playController(rig.device);
        LampController lamp;
        showFailures(lamp);
        lamp.OpenLampPort();
        lamp.SendDAta(1, "7");
        QTRY_COMPARE(rig.device.received(), bytes({0x46, 0x88}));
        QVERIFY(rig.messages.messages.isEmpty());

        // Closing the pty master while the port is open makes later writes fail. The test only
        // checks that three sends 50 ms apart raise at most one message.
        rig.device.closeMaster();
        for (int i = 0; i < 3; ++i) {
            lamp.SendDAta(0, "7");
            QTest::qWait(50);
        }
        QTest::qWait(kQuietMs);
        QVERIFY(rig.messages.messages.size() <= 1);
    }

    // Keys are compared without the blanks around them; any port number and line form work.
    void otherPortAndKeysWithBlanks()
    {
        LampRig rig;
        playController(rig.device);
        // COM1 now leads nowhere, so success proves the port number came from the ' 3 ' setting
        // and was mapped to COM3.
        setDeviceOverride(QStringLiteral("COM1"), QStringLiteral("/nonexistent/velk-lamp"));
        setDeviceOverride(QStringLiteral("COM3"), rig.device.slaveName());
        // Pads every 'dk' key with blanks; the next updates use LIKE because exact matches no
        // longer hit. The 1200,E,7,2 line form must also be accepted.
        rig.db.exec("UPDATE stcs SET sm=' '||sm||'  ' WHERE lx='dk'");
        rig.db.exec("UPDATE stcs SET valuenr=' 3 ' WHERE lx='dk' AND sm LIKE '%串口号设置%'");
        rig.db.exec("UPDATE stcs SET valuenr='1200,E,7,2' WHERE lx='dk' AND sm LIKE '%传输速率%'");
        LampController lamp;
        showFailures(lamp);
        lamp.OpenLampPort();
        QVERIFY2(lamp.isPortOpen(), qPrintable(rig.messages.lastText()));
        lamp.SendDAta(1, "12");
        QTRY_COMPARE(rig.device.received(), bytes({0x4B, 0x88}));
    }

    // Without the buffer-size row the port is opened but echoes go unanswered.
    void noBufferRowNoAnswers()
    {
        LampRig rig;
        playController(rig.device);
        // Removes only the buffer-size row. The command still goes out and is echoed back, yet no
        // 0x88 follows.
        rig.db.exec("DELETE FROM stcs WHERE lx='dk' AND sm='输入缓冲区大小'");
        LampController lamp;
        showFailures(lamp);
        lamp.OpenLampPort();
        QVERIFY(lamp.isPortOpen());
        lamp.SendDAta(1, "7");
        QTRY_COMPARE(rig.device.received(), bytes({0x46}));
        QTest::qWait(kQuietMs);
        QCOMPARE(rig.device.received(), bytes({0x46}));
        QVERIFY(rig.messages.messages.isEmpty());
    }

    // Opening again, and a new front desk after a re-login, take the port over.
    void reopen()
    {
        LampRig rig;
        playController(rig.device);
        {
            LampController lamp;
            showFailures(lamp);
            lamp.OpenLampPort();
            // A second open on the same controller must leave the port usable.
            lamp.OpenLampPort();
            QVERIFY(lamp.isPortOpen());
            lamp.SendDAta(1, "1");
            QTRY_COMPARE(rig.device.received(), bytes({0x40, 0x88}));
        }
        // The first controller was destroyed at the end of the block; clearing received() lets the
        // second one's bytes be compared alone.
        rig.device.clearReceived();
        LampController again;
        showFailures(again);
        again.OpenLampPort();
        QVERIFY2(again.isPortOpen(), qPrintable(rig.messages.lastText()));
        again.SendDAta(0, "1");
        QTRY_COMPARE(rig.device.received(), bytes({0x00, 0x88}));
        QVERIFY(rig.messages.messages.isEmpty());
    }
};

// Generates main() to run every private slot, calling each _data function first to supply its
// rows.
QTEST_MAIN(TestLampController)
#include "tst_lampcontroller.moc"
