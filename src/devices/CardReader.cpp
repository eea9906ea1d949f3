#include "devices/CardReader.h"

#include "devices/DeviceMap.h"
#include "devices/SerialSettings.h"
#include "foundation/Database.h"
#include "foundation/Parameters.h"
#include "foundation/VbText.h"

#include <QSerialPort>
#include <QSqlQuery>
#include <optional>
#include <utility>

namespace velk {

namespace {

// The keys are compared exactly: a key with blanks around it is no key.
const QString kUseKey = QStringLiteral("串口读卡器使用标记");
const QString kPortKey = QStringLiteral("读卡器串口号设置");
const QString kSettingsKey = QStringLiteral("读卡器传输速率");
const QString kBufferKey = QStringLiteral("读卡器输入缓冲区大小");

QStringDecoder cardTextDecoder()
{
    QStringDecoder d("GBK");
    return d.isValid() ? std::move(d) : QStringDecoder(QStringDecoder::System);
}

} // namespace

// The decoder is made when the port opens: making it loads the converter's tables, which a desk
// without a reader never needs.
CardReader::CardReader(QObject* parent) : QObject(parent), m_port(new QSerialPort(this))
{
    connect(m_port, &QSerialPort::readyRead, this, &CardReader::onReadyRead);
    connect(m_port, &QSerialPort::errorOccurred, this, &CardReader::onError);
}

CardReader::~CardReader()
{
    if (m_port->isOpen())
        m_port->close();
}

bool CardReader::isOpen() const { return m_port->isOpen(); }

void CardReader::open()
{
    if (m_port->isOpen())
        m_port->close();

    CachedQuery q(QStringLiteral("SELECT sm, valuenr FROM stcs WHERE lx='dkq' ORDER BY id"));
    std::optional<bool> use;
    std::optional<qint16> portNumber, bufferSize;
    std::optional<SerialLineSettings> line;
    SerialSetupError ignored;
    while (q.next()) {
        const QString key = q.value(0).toString();
        const QVariant value = q.value(1);
        if (key == kUseKey) {
            if (const auto n = serialParamToInt16(value, kUseKey, &ignored))
                use = *n != 0;
        } else if (key == kPortKey) {
            portNumber = serialParamToInt16(value, kPortKey, &ignored);
        } else if (key == kSettingsKey) {
            line = parseSerialLineSettings(value.toString());
        } else if (key == kBufferKey) {
            bufferSize = serialParamToInt16(value, kBufferKey, &ignored);
        }
    }
    params().dkqUse = use.value_or(false);
    // Every row is needed: without one of them there is no reader port.
    if (!params().dkqUse || !portNumber || *portNumber < 1 || !line || !bufferSize ||
        *bufferSize < 1)
        return;

    m_port->setPortName(serialDevicePath(*portNumber));
    applySerialLineSettings(*m_port, *line);
    m_port->setReadBufferSize(*bufferSize);
    m_decoder = cardTextDecoder();
    if (!m_port->open(QIODevice::ReadOnly))
        m_port->clearError();
}

void CardReader::onReadyRead()
{
    QByteArray bytes = m_port->readAll();
    // A NUL would sit unseen in the card box.
    bytes.replace('\0', QByteArray());
    if (!m_decoder.isValid())
        m_decoder = cardTextDecoder();
    const QString text = m_decoder.decode(bytes);
    if (!text.isEmpty())
        emit textReceived(text);
}

void CardReader::onError()
{
    const QSerialPort::SerialPortError e = m_port->error();
    if (e == QSerialPort::NoError || !m_port->isOpen())
        return;
    m_port->clearError();
    // The reader was unplugged or cannot be read: the desk goes on without it (reading on would
    // fail again at once, for ever).
    if (e == QSerialPort::ResourceError || e == QSerialPort::ReadError)
        m_port->close();
}

QString CardReader::appendToCard(const QString& box, const QString& received, int cardNoLen)
{
    return trimBlanks((box + received).left(qMax(0, cardNoLen)));
}

} // namespace velk
