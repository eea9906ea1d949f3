/*
 * Checks the ticket printer driver ClsPrint and the ticket bill Zdprint. The tests cover how a
 * line of text turns into bytes, what opening, writing and closing a port put on the device, which
 * port codes open which device, and that only one port is open at a time. They also cover how a
 * serial line behaves when its reader is slow or gone. Devices are redirected by setDeviceOverride
 * to temporary files or to a pseudo-terminal from openpty, and cleanup drops the overrides after
 * each test. The ticket tests compare both ticketLayout's lines and the bytes on the port, built
 * from ticketPreamble and wireLine, under a fixed clock.
 */
#include "devices/ClsPrint.h"
#include "devices/DeviceMap.h"
#include "foundation/Parameters.h"
#include "foundation/VbText.h"
#include "frontdesk/BillPrint.h"
#include "support/TestSupport.h"
#include "support/TicketWire.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <poll.h>
#include <pty.h>
#include <thread>
#include <unistd.h>

// BillData is registered so whole bills can be data rows in ticketBytes.
Q_DECLARE_METATYPE(velk::BillData)

using namespace velk;
using namespace velk::test;

namespace {

// An amount of the bill, as the settlement hands it over.
Money billAmount(const QString& text) { return Money::fromDouble(vbVal(text)); }
Money billAmount(double value) { return Money::fromDouble(value); }

// A printing as the window runs it: its failure shown, true when it printed.
bool shown(const Outcome& o)
{
    showOutcome(o);
    return o.succeeded();
}

QByteArray hex(const char* h) { return QByteArray::fromHex(h); }

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // An unreadable device yields a marker that no expected byte string matches, so a missing file
    // fails the comparison instead of reading as empty.
    if (!f.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return f.readAll();
}

QString makeEmptyFile(const QTemporaryDir& dir, const QString& name)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    // Opening for writing creates the file empty; the QFile closes when the function returns,
    // leaving an existing device for OpenPort to find.
    f.open(QIODevice::WriteOnly);
    return path;
}

} // namespace

class TestPrintTicket : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { clearDeviceOverrides(); }

    void lineBytes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        // Each run of characters gets a mode prefix, one kind for double-byte text and another for
        // single-byte text, and a new prefix comes only where the kind changes: mixed has three
        // runs and so three prefixes. Empty text yields no bytes at all, not even a prefix. Each
        // character outside GBK, even an emoji of two UTF-16 units, becomes one ?, and
        // neighbouring ?s share a single-byte run.
        QTest::newRow("latin") << QStringLiteral("AB") << hex("1c2e4142");
        QTest::newRow("mixed") << QStringLiteral("中12文") << hex("1c26d6d01c2e31321c26cec4");
        QTest::newRow("equals") << QString(29, QLatin1Char('='))
                                << hex("1c2e") + QByteArray(29, '=');
        QTest::newRow("empty") << QString() << QByteArray();
        QTest::newRow("chinese run") << QStringLiteral("台球消费 30 元")
                                     << hex("1c26cca8c7f2cffbb7d11c2e20333020"
                                            "1c26d4aa");
        QTest::newRow("full-width colon")
            << QStringLiteral("折扣率：8") << hex("1c26d5dbbfdbc2caa3ba1c2e38");
        // NUL and the euro sign's single byte 0x80 are outside 1..127: double-byte mode.
        QTest::newRow("nul") << QString(QChar(0)) + QStringLiteral("A") << hex("1c26001c2e41");
        QTest::newRow("euro") << QStringLiteral("€1") << hex("1c26801c2e31");
        // Characters GBK lacks print as "?", a single-byte character.
        QTest::newRow("not in GBK")
            << QStringLiteral("可乐ก😀茶") << hex("1c26bfc9c0d61c2e3f3f1c26b2e8");
        // A lone surrogate half is one "?", and what follows it prints as itself.
        QTest::newRow("lone surrogate")
            << QString(QChar(0xD83D)) + QStringLiteral("A茶") << hex("1c2e3f411c26b2e8");
    }
    void lineBytes()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        // Compared as hex so a mismatch prints readable bytes.
        QCOMPARE(ClsPrint::lineBytes(text).toHex(), bytes.toHex());
    }

    void portWritesControlSequencesWithCrLf()
    {
        QTemporaryDir dir;
        const QString lpt1 = makeEmptyFile(dir, "lp0");
        setDeviceOverride("LPT1", lpt1);
        {
            // The driver lives in its own scope, so it is destroyed before the device file is
            // read. Each item ends in CR LF: the opening preamble, the font command even though
            // FontSizeBig returns false, the row spacing, the text, and for empty text a bare CR
            // LF.
            ClsPrint p;
            QVERIFY(p.OpenPort("1"));
            QCOMPARE(p.FontSizeBig(2), false);
            p.RowSpace(2);
            QVERIFY(p.PrintStr("AB"));
            QVERIFY(p.PrintStr(QString()));
            p.ClosePort();
            QVERIFY(!p.isOpen());
            QVERIFY(!p.PrintStr("AB")); // closed: nothing written, and said so
        }
        QCOMPARE(readAll(lpt1).toHex(), hex("1b63010d0a"
                                            "1b57020d0a"
                                            "1b31020d0a"
                                            "1c2e41420d0a"
                                            "0d0a")
                                            .toHex());
    }

    void portCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("device"); // empty: refused
        // Only the exact codes 1 to 4 open a device, in the order LPT1, LPT2, COM1, COM2; 5, empty
        // text, a leading blank or the device's own name are refused.
        QTest::newRow("1") << "1"
                           << "LPT1";
        QTest::newRow("2") << "2"
                           << "LPT2";
        QTest::newRow("3") << "3"
                           << "COM1";
        QTest::newRow("4") << "4"
                           << "COM2";
        QTest::newRow("5") << "5"
                           << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("blank 1") << " 1"
                                 << "";
        QTest::newRow("LPT1") << "LPT1"
                              << "";
    }
    void portCodes()
    {
        QFETCH(QString, code);
        QFETCH(QString, device);
        QTemporaryDir dir;
        const QStringList names{"LPT1", "LPT2", "COM1", "COM2"};
        // Every device exists, so a refusal comes from the code alone and not from a missing file.
        for (const QString& n : names)
            setDeviceOverride(n, makeEmptyFile(dir, n));
        ClsPrint p;
        QCOMPARE(p.OpenPort(code), !device.isEmpty());
        p.ClosePort();
        // Only the chosen device receives the opening preamble; the others stay empty, and a
        // refused code writes nowhere.
        for (const QString& n : names)
            QCOMPARE(readAll(dir.filePath(n)).toHex(),
                     n == device ? hex("1b63010d0a").toHex() : QByteArray());
    }

    void missingDeviceIsNeitherCreatedNorPrinted()
    {
        QTemporaryDir dir;
        const QString lpt1 = dir.filePath("lp0");
        setDeviceOverride("LPT1", lpt1);
        ClsPrint p;
        // With no file at the path OpenPort fails and creates nothing, so a missing printer cannot
        // turn into a new ordinary file.
        QVERIFY(!p.OpenPort("1"));
        QVERIFY(!p.isOpen());
        QVERIFY(!QFile::exists(lpt1));
    }

    void oneOpenPortAtATime()
    {
        QTemporaryDir dir;
        setDeviceOverride("LPT1", makeEmptyFile(dir, "lp0"));
        setDeviceOverride("LPT2", makeEmptyFile(dir, "lp1"));
        ClsPrint a, b;
        QVERIFY(a.OpenPort("1"));
        // While a holds a port, b cannot open even a different device and writes nothing to it;
        // once a closes, b opens.
        QVERIFY(!b.OpenPort("2"));
        QCOMPARE(readAll(dir.filePath("lp1")), QByteArray());
        a.ClosePort();
        QVERIFY(b.OpenPort("2"));
    }

    void serialPortGetsRawBytesAndNeverBlocks()
    {
        int master = -1, slave = -1;
        char name[256] = {};
        QVERIFY(::openpty(&master, &slave, name, nullptr, nullptr) == 0);
        ::close(slave); // the driver opens the line by its name
        setDeviceOverride("COM1", QString::fromLocal8Bit(name));
        ClsPrint p;
        QVERIFY(p.OpenPort("3"));
        QVERIFY(p.PrintStr("A"));
        // The line may hand the bytes over in pieces on a busy machine.
        const QByteArray expected = hex("1b63010d0a"
                                        "1c2e410d0a");
        QByteArray got;
        char buf[64];
        pollfd in{master, POLLIN, 0};
        // Reads until every expected byte is in or five seconds pass without data.
        while (got.size() < expected.size() && ::poll(&in, 1, 5000) > 0) {
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n <= 0)
                break;
            got.append(buf, n);
        }
        // One CR per line end: the line's LF is not turned into another CR LF.
        QCOMPARE(got.toHex(), expected.toHex());
        // Nobody reads the line any more: the writes fail instead of waiting.
        bool failed = false;
        // With nobody reading the master the line fills up; PrintStr must then return false rather
        // than block, or this loop would hang. The cap of 100000 writes bounds the test if no
        // write ever fails.
        for (int i = 0; i < 100000 && !failed; ++i)
            failed = !p.PrintStr(QString(200, QLatin1Char('x')));
        QVERIFY(failed);
        p.ClosePort();
        ::close(master);
    }

    // A printer that is slow to take the bytes still gets every line, in order. The printer
    // here pauses well within the driver's hold and then reads until it has every byte; on a
    // loaded machine the bytes may come late, but never wrongly.
    void slowPrinterGetsEveryLine()
    {
        int master = -1, slave = -1;
        char name[256] = {};
        QVERIFY(::openpty(&master, &slave, name, nullptr, nullptr) == 0);
        ::close(slave);
        setDeviceOverride("COM1", QString::fromLocal8Bit(name));
        ClsPrint p;
        QVERIFY(p.OpenPort("3"));

        // Far more than the line holds, so the printer's pauses show.
        QByteArray expected = hex("1b63010d0a");
        // 300 lines of 1000 letters, cycling a to z so a misplaced line shows; each is expected as
        // the single-byte prefix, its text and CR LF, after the opening preamble.
        QStringList lines;
        for (int i = 0; i < 300; ++i) {
            lines << QString(1000, QLatin1Char('a' + i % 26));
            expected += hex("1c2e") + lines.last().toLatin1() + "\r\n";
        }
        QByteArray got;
        std::atomic<bool> allSent{false};
        std::thread printer([&] {
            // The printer first sits idle for 300 ms, so the writes outrun the line and the driver
            // has to wait for room.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            // Every byte, or after everything was sent nothing more for far longer than a
            // busy machine keeps bytes on the line.
            QElapsedTimer quiet;
            char buf[4096];
            // Before allSent an empty poll just loops; after it, the quiet timer starts at the
            // first empty poll and any data resets it, and the loop ends after 20 s of silence or,
            // once timing, a failed read.
            while (got.size() < expected.size()) {
                pollfd in{master, POLLIN, 0};
                const ssize_t n = ::poll(&in, 1, 100) > 0 ? ::read(master, buf, sizeof buf) : 0;
                if (n > 0) {
                    got.append(buf, n);
                    quiet.invalidate();
                } else if (!allSent) {
                    continue;
                } else if (!quiet.isValid()) {
                    quiet.start();
                } else if (quiet.hasExpired(20000) || n < 0) {
                    break;
                }
            }
        });
        bool allWritten = true;
        // PrintStr comes first in the && so every line is attempted even after one has failed.
        for (const QString& l : lines)
            allWritten = p.PrintStr(l) && allWritten;
        // allSent is atomic because the printer thread reads it while this thread sets it; got is
        // read here only after join.
        allSent = true;
        printer.join();
        p.ClosePort();
        ::close(master);
        QVERIFY(allWritten);
        // Comparing sizes first gives a short failure message before the full byte comparison.
        QCOMPARE(got.size(), expected.size());
        QVERIFY(got == expected);
    }

    void sjzh()
    {
        // Sjzh gives upper-case hex digits: A gives 41, and empty text an empty string.
        QCOMPARE(ClsPrint::Sjzh("中文"), QStringLiteral("D6D0"));
        QCOMPARE(ClsPrint::Sjzh("A"), QStringLiteral("41"));
        QCOMPARE(ClsPrint::Sjzh(""), QString());
    }

    void ticketBytes_data()
    {
        QTest::addColumn<BillData>("bill");
        QTest::addColumn<QStringList>("lines");

        // A bill with no card, no goods, discount 0 and deposit 0.
        BillData plain;
        plain.coName = "星光台球";
        plain.coTel = "0571-88886666";
        plain.coAddress = "文一路8号";
        plain.operatorName = "system";
        plain.tableNo = "3";
        plain.discount = "0";
        plain.startText = "2026-12-09 14:05:00";
        plain.endText = "2026-12-09 15:35:00";
        plain.timeUsed = "1:30";
        plain.tableAmount = billAmount("30");
        plain.total = billAmount("30");
        plain.deposit = billAmount("0");
        // Every ticket ends the same way: a separator, telephone, address, the fixed clock's stamp
        // and five lines of a single blank.
        const QStringList tail{"==============================",
                               "电话:0571-88886666",
                               "地址:文一路8号",
                               "2026-12-12 16:00:05",
                               " ",
                               " ",
                               " ",
                               " ",
                               " "};
        // The card label is printed even without a card number.
        QTest::newRow("no goods") << plain
                                  << (QStringList{"      星光台球 欢迎光临", "营业员:system",
                                                  "=============================",
                                                  "台 位 号 3  会员卡号", "开始时间 09日14:05:00",
                                                  "结束时间 09日15:35:00", "所用时间 1:30",
                                                  "折扣率：0", "台球消费 30 元", "合计:30元"} +
                                      tail);

        BillData goods = plain;
        goods.cardNo = "0000000123";
        goods.discount = "8";
        goods.goodsAmount = billAmount("22.5");
        goods.total = billAmount("52.5");
        // Goods rows carry name, quantity and amount but not the unit price: 2 at 5 give 10.
        goods.goods = {{"可乐", 2, billAmount(5), billAmount(10)},
                       {"Red Bull", 1, billAmount(12.5), billAmount(12.5)}};
        QTest::newRow("goods and card")
            << goods
            << (QStringList{"      星光台球 欢迎光临", "营业员:system",
                            "=============================", "台 位 号 3  会员卡号0000000123",
                            "开始时间 09日14:05:00", "结束时间 09日15:35:00", "所用时间 1:30",
                            "折扣率：8", "台球消费 30 元", "可乐  2  10 元", "Red Bull  1  12.5 元",
                            "商品消费:22.5 元", "合计:52.5元"} +
                tail);

        // Goods rows without a goods amount text are not printed.
        BillData noAmount = goods;
        // Without goodsAmount both the goods rows and the goods subtotal go, though goods remain;
        // without a company name the header is only the welcome, with different padding.
        noAmount.goodsAmount.reset();
        noAmount.coName.clear();
        QStringList noAmountLines{"       欢迎光临",
                                  "营业员:system",
                                  "=============================",
                                  "台 位 号 3  会员卡号0000000123",
                                  "开始时间 09日14:05:00",
                                  "结束时间 09日15:35:00",
                                  "所用时间 1:30",
                                  "折扣率：8",
                                  "台球消费 30 元",
                                  "合计:52.5元"};
        QTest::newRow("no goods amount, no company name") << noAmount << noAmountLines + tail;
    }
    void ticketBytes()
    {
        QFETCH(BillData, bill);
        QFETCH(QStringList, lines);
        // The same fixed time is handed to ticketLayout below, so the stamp in the tail matches
        // what Zdprint printed.
        FakeClock clock(dt("2026-12-12 16:00:05"));
        MessageRecorder messages;
        QTemporaryDir dir;
        const QString lpt1 = makeEmptyFile(dir, "lp0");
        setDeviceOverride("LPT1", lpt1);

        // Zdprint's bytes must equal the preamble followed by each layout line through wireLine,
        // which ties what the port gets to ticketLayout.
        QVERIFY(shown(Zdprint(bill)));
        QCOMPARE(ticketLayout(bill, dt("2026-12-12 16:00:05")).lines, lines);
        QByteArray expected = ticketPreamble;
        for (const QString& l : lines)
            expected += wireLine(l);
        QCOMPARE(readAll(lpt1).toHex(), expected.toHex());
        QVERIFY(messages.messages.isEmpty());
    }

    void ticketLineGoldenBytes()
    {
        // One line checked against bytes written out by hand.
        BillData b;
        b.tableAmount = billAmount("30");
        // Index 8 of a bill with only a table fee is the table-fee line; its bytes equal the
        // chinese run row of lineBytes.
        const QStringList lines = ticketLayout(b, dt("2026-01-01 00:00:00")).lines;
        QCOMPARE(ClsPrint::lineBytes(lines.at(8)).toHex(), hex("1c26cca8c7f2cffbb7d11c2e20333020"
                                                               "1c26d4aa")
                                                               .toHex());
    }

    void ticketGoodsNameGbkLacks()
    {
        FakeClock clock(dt("2026-12-12 16:00:05"));
        QTemporaryDir dir;
        const QString lpt1 = makeEmptyFile(dir, "lp0");
        setDeviceOverride("LPT1", lpt1);
        BillData b;
        b.goodsAmount = billAmount("6");
        b.goods = {{QStringLiteral("椰汁ก"), 1, billAmount(6), billAmount(6)}};
        QVERIFY(shown(Zdprint(b)));
        // 椰汁 in GBK, then "?" for the Thai letter in single-byte mode with the figures.
        QVERIFY(readAll(lpt1).contains(hex("1c26d2acd6ad1c2e3f20203120203620"
                                           "1c26d4aa0d0a")));
    }

    void missingTicketPrinterSaysSoAndPrintsNothing()
    {
        MessageRecorder messages;
        QTemporaryDir dir;
        const QString lpt1 = dir.filePath("lp0");
        setDeviceOverride("LPT1", lpt1);
        // With no device file Zdprint fails, creates nothing, and shows one critical message
        // naming the port and its path.
        QVERIFY(!shown(Zdprint(BillData())));
        QVERIFY(!QFile::exists(lpt1));
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages[0].icon, MsgIcon::Critical);
        QCOMPARE(messages.lastText(),
                 QStringLiteral("小票打印机(LPT1 %1)无法打开，小票未打印。").arg(lpt1));
    }
};

QTEST_MAIN(TestPrintTicket)
#include "tst_printticket.moc"
