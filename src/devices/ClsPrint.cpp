#include "devices/ClsPrint.h"

#include "devices/DeviceMap.h"

#include <QElapsedTimer>
#include <QStringEncoder>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace velk {

namespace {

// The one output channel of the program, as the printer port is one device.
bool& channelBusy()
{
    static bool busy = false;
    return busy;
}

const QByteArray crlf("\r\n", 2);

// How long a printer may take no byte before the rest of the ticket is given up.
constexpr qint64 kStallMs = 3000;

// Waits a moment for the device to take more; false once it has taken nothing for too long or
// has gone away. The port is non-blocking, so a busy printer answers a write with EAGAIN (a USB
// printer does so while its previous write is still on the way).
bool waitWritable(int fd, const QElapsedTimer& idle)
{
    const qint64 left = kStallMs - idle.elapsed();
    if (left <= 0)
        return false;
    pollfd p{fd, POLLOUT, 0};
    const int r = ::poll(&p, 1, int(qMin<qint64>(left, 100)));
    if (r > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL)))
        return false;
    if (r > 0)
        ::usleep(1000); // a parallel port has no poll and always says ready: do not spin
    return true;
}
const QByteArray toSingleByte("\x1c\x2e", 2);
const QByteArray toDoubleByte("\x1c\x26", 2);

QString deviceForCode(const QString& strlx)
{
    const QString code = strlx.toUpper();
    if (code == QLatin1String("1") || code == QLatin1String("2") || code == QLatin1String("3") ||
        code == QLatin1String("4"))
        return ticketPrinterDevicePath(code);
    return {};
}

// The GBK bytes of one character (one code point); "?" where GBK has none.
QByteArray gbkChar(QStringView ch)
{
    // Stateless: a lone surrogate half must not be carried into the next character.
    static QStringEncoder encoder("GBK", QStringConverter::Flag::Stateless);
    if (!encoder.isValid()) {
        if (ch.size() == 1 && ch[0].unicode() < 128)
            return QByteArray(1, char(ch[0].unicode()));
        return QByteArray("?");
    }
    QByteArray bytes = encoder.encode(ch);
    if (bytes.isEmpty()) // a lone surrogate half
        return QByteArray("?");
    return bytes;
}

// Each character of a text in order, a surrogate pair taken as one.
template <typename F> void forEachChar(const QString& text, F f)
{
    for (qsizetype i = 0; i < text.size();) {
        qsizetype n = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            n = 2;
        f(QStringView(text).mid(i, n));
        i += n;
    }
}

} // namespace

ClsPrint::~ClsPrint() { ClosePort(); }

QByteArray ClsPrint::lineBytes(const QString& text)
{
    QByteArray out;
    bool singleOn = false, doubleOn = false;
    forEachChar(text, [&](QStringView ch) {
        const QByteArray b = gbkChar(ch);
        const bool single = b.size() == 1 && uchar(b[0]) >= 1 && uchar(b[0]) <= 127;
        if (single) {
            if (!singleOn)
                out += toSingleByte;
            singleOn = true;
            doubleOn = false;
        } else {
            if (!doubleOn)
                out += toDoubleByte;
            doubleOn = true;
            singleOn = false;
        }
        out += b;
    });
    return out;
}

QString ClsPrint::Sjzh(const QString& strzh1)
{
    if (strzh1.isEmpty())
        return {};
    QString first;
    forEachChar(strzh1, [&](QStringView ch) {
        if (first.isEmpty())
            first = ch.toString();
    });
    return QString::fromLatin1(gbkChar(first).toHex().toUpper());
}

bool ClsPrint::OpenPort(const QString& strlx)
{
    m_path = deviceForCode(strlx);
    if (m_path.isEmpty() || isOpen() || channelBusy())
        return false;
    // No O_CREAT: a missing device must not turn into a file. O_NONBLOCK: a parallel port or a
    // serial line without a printer behind it must not hold the front desk. O_APPEND: a port
    // mapped to a regular file (a spool or a log of tickets) keeps every ticket; a device
    // ignores it.
    const QByteArray native = m_path.toLocal8Bit();
    const int fd =
        ::open(native.constData(), O_WRONLY | O_APPEND | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (::isatty(fd)) {
        // Raw output: the tty would otherwise turn every LF into CR LF and double the CR.
        termios t{};
        if (::tcgetattr(fd, &t) == 0) {
            t.c_oflag &= ~tcflag_t(OPOST);
            ::tcsetattr(fd, TCSANOW, &t);
        }
    }
    m_fd = fd;
    m_stalled = false;
    channelBusy() = true;
    if (!writeLine(QByteArray("\x1b\x63\x01", 3))) {
        ClosePort();
        return false;
    }
    return true;
}

void ClsPrint::ClosePort()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
    channelBusy() = false;
}

bool ClsPrint::FontSizeBig(qint16 intsize)
{
    QByteArray b("\x1b\x57", 2);
    b += char(intsize & 0xff);
    writeLine(b);
    return false;
}

void ClsPrint::RowSpace(int introwspace)
{
    QByteArray b("\x1b\x31", 2);
    b += char(introwspace & 0xff);
    writeLine(b);
}

bool ClsPrint::PrintStr(const QString& strnr) { return writeLine(lineBytes(strnr)); }

bool ClsPrint::writeLine(const QByteArray& bytes)
{
    if (m_fd < 0 || m_stalled)
        return false;
    const QByteArray all = bytes + crlf;
    qsizetype done = 0;
    QElapsedTimer idle;
    idle.start();
    while (done < all.size()) {
        const ssize_t n = ::write(m_fd, all.constData() + done, size_t(all.size() - done));
        if (n > 0) {
            done += n;
            idle.restart();
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitWritable(m_fd, idle))
            continue;
        // A printer that stopped taking bytes is not waited for again on the next lines.
        m_stalled = true;
        return false;
    }
    return true;
}

} // namespace velk
