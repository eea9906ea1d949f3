#pragma once
// A pseudo-terminal pair standing in for a serial device: the program opens the slave by its
// name (point a "COM<N>" at slaveName() with setDeviceOverride), the test plays the device on
// the master side.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

class QSocketNotifier;

namespace velk::test {

class PtyPair : public QObject {
    Q_OBJECT
public:
    explicit PtyPair(QObject* parent = nullptr);
    ~PtyPair() override;

    bool ok() const { return m_master >= 0; }
    QString slaveName() const { return m_slaveName; }

    // Everything the program wrote to the device so far.
    QByteArray received() const { return m_received; }
    void clearReceived() { m_received.clear(); }

    // The device sends bytes to the program.
    void send(const QByteArray& bytes);

    // Called with each chunk the device reads, after it was added to received(); a simulated
    // device answers from here.
    std::function<void(const QByteArray&)> onBytes;

    // The device goes away: the master side is closed.
    void closeMaster();

signals:
    void bytesReceived(const QByteArray& bytes);

private:
    void readMaster();

    int m_master = -1;
    int m_slave = -1; // held open so the pair lives while the program has not opened it
    QString m_slaveName;
    QByteArray m_received;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace velk::test
