#pragma once
// The bytes a ticket printer gets, built the plain way, for comparing a printed ticket.
#include <QByteArray>
#include <QString>
#include <QStringEncoder>

namespace velk::test {

// One ticket line: runs of ASCII after FS ".", runs of anything else as GBK after FS "&", then
// CR LF.
inline QByteArray wireLine(const QString& text)
{
    QByteArray out;
    QString run;
    bool ascii = false;
    auto flush = [&] {
        if (run.isEmpty())
            return;
        if (ascii)
            out += QByteArray("\x1c\x2e", 2) + run.toLatin1();
        else
            out += QByteArray("\x1c\x26", 2) + QByteArray(QStringEncoder("GBK").encode(run));
        run.clear();
    };
    for (QChar c : text) {
        const bool a = c.unicode() >= 1 && c.unicode() < 128;
        if (a != ascii || run.isEmpty()) {
            flush();
            ascii = a;
        }
        run += c;
    }
    flush();
    return out + "\r\n";
}

// What a ticket starts with: reset, double size 2, row space 2, each with CR LF.
inline const QByteArray ticketPreamble = QByteArray::fromHex("1b63010d0a"
                                                             "1b57020d0a"
                                                             "1b31020d0a");

} // namespace velk::test
