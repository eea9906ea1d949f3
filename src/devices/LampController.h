#pragma once
#include "foundation/Outcome.h"

#include <QObject>
#include <QString>
#include <optional>

class QSerialPort;

namespace velk {

struct SerialSetupError;

// The lamp controller on its serial port: one command byte per table light, the controller's
// echo of a command answered with 0x88, which it acknowledges with 0x88. A command is sent once
// and never repeated. Nothing is opened or sent while the "灯光控制" parameter is off, and a
// missing or failing port never stops the front desk: the failure is reported once, through
// failed(), for the window to show, and the lamps are left alone.
//
// The front desk owns one instance (as its child, so that the port closes with the window and a
// new login can open it again), calls OpenLampPort() when it loads and SendDAta() wherever a
// table's light changes.
class LampController : public QObject {
    Q_OBJECT
public:
    explicit LampController(QObject* parent = nullptr);
    ~LampController() override;

    // Opens the port from the 'dk' parameter rows; closes it first when it was open.
    void OpenLampPort();

    // Switches a table's light: intlx 1 on, 0 off; strTh is the table number as text.
    void SendDAta(qint16 intlx, const QString& strTh);

    // The command byte for a kind and a table number text; empty when there is none (tables
    // outside 1..48, text that is not a number, kinds other than 0 and 1).
    static std::optional<quint8> dataZh(qint16 intlx, const QString& twh);

    // How the port's failure message ends: the desk goes on, without lamps.
    static QString lampsOffText() { return QStringLiteral("，前台继续工作，不再控制灯光"); }

    bool lampPortOpened() const { return m_portOpened; }
    bool isPortOpen() const;
    quint8 lampLastByte() const { return m_lastByte; }

signals:
    // A database or port failure, at most once per controller; the window shows it.
    void failed(const velk::Outcome& outcome);

private:
    void Send66H();
    void writeByte(quint8 byte);
    void onReadyRead();
    void onPortError();
    void reportOnce(const SerialSetupError& error);

    QSerialPort* m_port = nullptr;
    bool m_portOpened = false;
    quint8 m_lastByte = 0;
    bool m_failureShown = false;
    bool m_receiving = false;
    int m_portNumber = 0;
    QString m_devicePath;
};

} // namespace velk
