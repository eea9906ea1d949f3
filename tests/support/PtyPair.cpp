/*
 * Opens a pseudo-terminal pair in raw mode and watches the master side with a socket notifier.
 * Each chunk the program writes to the slave is added to m_received, emitted as bytesReceived and
 * passed to onBytes, in that order. When openpty fails, m_master stays -1, so ok() is false and
 * send and closeMaster do nothing.
 */
#include "support/PtyPair.h"

#include <QSocketNotifier>
#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace velk::test {

PtyPair::PtyPair(QObject* parent) : QObject(parent)
{
    char name[256] = {};
    int master = -1, slave = -1;
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        qWarning("PtyPair: openpty failed (errno %d)", errno);
        return;
    }
    // Raw on both sides: no echo, no line editing, no CR/LF translation.
    termios t{};
    for (int fd : {master, slave}) {
        if (tcgetattr(fd, &t) == 0) {
            cfmakeraw(&t);
            tcsetattr(fd, TCSANOW, &t);
        }
    }
    // Non-blocking, so the loop in readMaster ends with EAGAIN once the data is drained instead of
    // stalling the event loop.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    // Close-on-exec keeps child processes started by tests, such as pdftotext, from inheriting
    // either end.
    fcntl(master, F_SETFD, FD_CLOEXEC);
    fcntl(slave, F_SETFD, FD_CLOEXEC);
    m_master = master;
    m_slave = slave;
    m_slaveName = QString::fromLocal8Bit(name);
    m_notifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &PtyPair::readMaster);
}

PtyPair::~PtyPair()
{
    closeMaster();
    if (m_slave >= 0)
        ::close(m_slave);
}

void PtyPair::send(const QByteArray& bytes)
{
    if (m_master < 0)
        return;
    qsizetype done = 0;
    // A write may take only part of the bytes, so this loops until all are written; on EAGAIN,
    // when the terminal buffer is full, it retries at once.
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            qWarning("PtyPair: write failed (errno %d)", errno);
            return;
        }
        done += n;
    }
}

void PtyPair::closeMaster()
{
    if (m_master < 0)
        return;
    // The notifier is deleted before the descriptor is closed, so it never watches a closed or
    // reused descriptor.
    delete m_notifier;
    m_notifier = nullptr;
    ::close(m_master);
    m_master = -1;
}

void PtyPair::readMaster()
{
    char buf[512];
    for (;;) {
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n > 0) {
            const QByteArray bytes(buf, n);
            m_received += bytes;
            emit bytesReceived(bytes);
            if (onBytes)
                onBytes(bytes);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return; // EAGAIN: all read; EIO: no slave open just now
    }
}

} // namespace velk::test
