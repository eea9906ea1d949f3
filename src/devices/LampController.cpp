#include "devices/LampController.h"

#include "devices/DeviceMap.h"
#include "devices/SerialSettings.h"
#include "foundation/Database.h"
#include "foundation/Parameters.h"
#include "foundation/VbText.h"

#include <QRegularExpression>
#include <QSerialPort>
#include <QSqlQuery>

namespace velk {

namespace {

constexpr quint8 kConfirm = 0x88;

// The table number text read as a whole number: blanks around it ignored, fractions rounded
// half to even; empty when it is not a number.
std::optional<double> tableNumber(const QString& text)
{
    static const QRegularExpression re(QStringLiteral(R"(^ *[+-]?([0-9]+\.?[0-9]*|\.[0-9]+) *$)"));
    if (!re.match(text).hasMatch())
        return std::nullopt;
    return roundHalfEven(text.trimmed().toDouble(), 0);
}

// Trim of blanks only, then upper case: how the keys of the 'dk' rows are compared.
QString keyOf(const QString& sm) { return trimBlanks(sm).toUpper(); }

const QString kPortKey = QStringLiteral("串口号设置");
const QString kBufferKey = QStringLiteral("输入缓冲区大小");
const QString kSettingsKey = QStringLiteral("传输速率");

} // namespace

LampController::LampController(QObject* parent) : QObject(parent), m_port(new QSerialPort(this))
{
    connect(m_port, &QSerialPort::readyRead, this, &LampController::onReadyRead);
    connect(m_port, &QSerialPort::errorOccurred, this, &LampController::onPortError);
}

LampController::~LampController()
{
    if (m_port->isOpen())
        m_port->close();
}

bool LampController::isPortOpen() const { return m_port->isOpen(); }

std::optional<quint8> LampController::dataZh(qint16 intlx, const QString& twh)
{
    if (intlx != 0 && intlx != 1)
        return std::nullopt;
    const std::optional<double> n = tableNumber(twh);
    if (!n || *n < 1 || *n > 48)
        return std::nullopt;
    const int table = static_cast<int>(*n);
    return static_cast<quint8>(intlx == 1 ? 0x3F + table : table - 1);
}

void LampController::OpenLampPort()
{
    if (!params().lampControl)
        return;

    CachedQuery q(QStringLiteral("SELECT sm, valuenr FROM stcs "
                                 "WHERE lx = 'dk' COLLATE NOCASE ORDER BY id"));
    if (q.lastError().isValid()) {
        if (!m_failureShown) {
            m_failureShown = true;
            emit failed(Outcome::dbError(q.lastError()));
        }
        return;
    }

    if (m_portOpened && m_port->isOpen())
        m_port->close();
    m_portOpened = true;

    // The serial control's own defaults for whatever the rows leave unset.
    int portNumber = 1;
    SerialLineSettings line;
    std::optional<qint16> bufferSize;
    SerialSetupError error;
    while (q.next()) {
        const QString key = keyOf(q.value(0).toString());
        const QVariant value = q.value(1);
        if (key == kPortKey) {
            const auto n = serialParamToInt16(value, kPortKey, &error);
            if (!n) {
                reportOnce(error);
                return;
            }
            if (*n < 1) {
                reportOnce({SerialErrorNumber::InvalidPortNumber,
                            QStringLiteral(" %1：%2 不是串口号").arg(kPortKey).arg(*n)});
                return;
            }
            portNumber = *n;
        } else if (key == kBufferKey) {
            const auto n = serialParamToInt16(value, kBufferKey, &error);
            if (!n) {
                reportOnce(error);
                return;
            }
            if (*n < 1) {
                reportOnce({SerialErrorNumber::InvalidPropertyValue,
                            QStringLiteral(" %1：%2 不能作缓冲区大小").arg(kBufferKey).arg(*n)});
                return;
            }
            bufferSize = *n;
        } else if (key == kSettingsKey) {
            const auto s = parseSerialLineSettings(value.toString());
            if (!s) {
                reportOnce({SerialErrorNumber::InvalidPropertyValue,
                            QStringLiteral(" %1：\"%2\" 不是串口设置")
                                .arg(kSettingsKey, value.toString())});
                return;
            }
            line = *s;
        }
    }

    m_portNumber = portNumber;
    m_devicePath = serialDevicePath(portNumber);
    m_port->setPortName(m_devicePath);
    applySerialLineSettings(*m_port, line);
    // Without the buffer row the old control stayed in text mode with no receive events, so
    // echoes go unanswered then.
    m_receiving = bufferSize.has_value();
    m_port->setReadBufferSize(bufferSize.value_or(0));
    if (!m_port->open(QIODevice::ReadWrite)) {
        reportOnce(serialPortError(*m_port, m_portNumber, m_devicePath));
        m_port->clearError();
    }
}

void LampController::SendDAta(qint16 intlx, const QString& strTh)
{
    if (!params().lampControl)
        return;
    const std::optional<quint8> byte = dataZh(intlx, strTh);
    if (!byte || !m_port->isOpen())
        return;
    m_lastByte = *byte;
    writeByte(*byte);
}

void LampController::Send66H() { writeByte(kConfirm); }

void LampController::writeByte(quint8 byte)
{
    if (!m_port->isOpen())
        return;
    // Nothing may clear the output buffer after this: that would drop the byte unsent.
    if (m_port->write(QByteArray(1, static_cast<char>(byte))) != 1) {
        reportOnce(serialPortError(*m_port, m_portNumber, m_devicePath));
        return;
    }
    m_port->flush();
}

void LampController::onReadyRead()
{
    const QByteArray bytes = m_port->readAll();
    if (!m_receiving)
        return;
    for (const char c : bytes) {
        const auto b = static_cast<quint8>(c);
        if (b == kConfirm)
            continue; // the controller's acknowledge, never an echo
        if (b == m_lastByte)
            Send66H();
    }
}

void LampController::onPortError()
{
    const QSerialPort::SerialPortError e = m_port->error();
    // A failed open is reported where it is opened.
    if (e == QSerialPort::NoError || e == QSerialPort::TimeoutError || !m_port->isOpen())
        return;
    reportOnce(serialPortError(*m_port, m_portNumber, m_devicePath));
    m_port->clearError();
    // The device is gone, or cannot be read (reading on would fail again at once, for ever):
    // the lamps are left alone from now on.
    if (e == QSerialPort::ResourceError || e == QSerialPort::ReadError)
        m_port->close();
}

void LampController::reportOnce(const SerialSetupError& error)
{
    if (m_failureShown)
        return;
    m_failureShown = true;
    // The desk works on without lamps, so the message does not say it ends.
    emit failed(Outcome::refused(QStringLiteral("错误号 ") + QString::number(error.number) +
                                 QStringLiteral(" 灯光控制器") + error.description +
                                 lampsOffText()));
}

} // namespace velk
