// The ticket printer's port mapped to a regular file.
#include "devices/ClsPrint.h"
#include "devices/DeviceMap.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace velk;

class TestTicketFile : public QObject {
    Q_OBJECT
private slots:
    // Each ticket is added after the ones before it: none is overwritten by the next.
    void eachTicketIsAppended()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tickets.txt"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("earlier\r\n");
        }
        setDeviceOverride(QStringLiteral("LPT1"), path);
        for (const char* text : {"TICKET-1", "T2"}) {
            ClsPrint p;
            QVERIFY(p.OpenPort(QStringLiteral("1")));
            QVERIFY(p.PrintStr(QString::fromLatin1(text)));
            p.ClosePort();
        }
        setDeviceOverride(QStringLiteral("LPT1"), QString());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray all = f.readAll();
        QVERIFY2(all.startsWith("earlier\r\n"), all.constData());
        QCOMPARE(all.count("\x1b\x63\x01"), 2); // two tickets' start sequences
        const qsizetype first = all.indexOf("TICKET-1");
        QVERIFY(first > 0);
        QVERIFY(all.indexOf("T2\r\n", first + 8) > first);
    }
};

QTEST_GUILESS_MAIN(TestTicketFile)
#include "tst_ticketfile.moc"
