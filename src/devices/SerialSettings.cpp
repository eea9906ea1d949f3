/*
 * Turns parameter-row text into serial port settings and into the number-and-description errors
 * the set-up reports. parseSerialLineSettings reads a "speed,parity,data bits,stop bits" line, and
 * applySerialLineSettings copies the result onto a QSerialPort. serialParamToInt16 and
 * serialPortError build a SerialSetupError when a parameter or a port fails. The functions share
 * no state and can be called in any order.
 */
#include "devices/SerialSettings.h"

#include "foundation/VbText.h"

#include <QRegularExpression>
#include <QStringList>
#include <QVariant>

namespace velk {

namespace {

bool isPlainNumber(const QString& s)
{
    // An optional sign, then digits with an optional point and fraction, or a point and digits:
    // "-3", "12." and ".5" pass, while "1e3", "" and text with blanks fail, so callers trim first.
    static const QRegularExpression re(QStringLiteral(R"(^[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)$)"));
    return re.match(s).hasMatch();
}

} // namespace

std::optional<SerialLineSettings> parseSerialLineSettings(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    // A missing field or a trailing comma gives three or five parts, and the line is rejected.
    if (parts.size() != 4)
        return std::nullopt;
    SerialLineSettings s;

    bool ok = false;
    const QString speed = trimBlanks(parts[0]);
    // toInt refuses "9600.0" and blanks inside the number; zero or a negative speed is rejected
    // too.
    s.baudRate = speed.toInt(&ok);
    if (!ok || s.baudRate <= 0)
        return std::nullopt;

    // Lower-cased so "N" and "n" both mean no parity.
    const QString parity = trimBlanks(parts[1]).toLower();
    if (parity == QLatin1String("n"))
        s.parity = QSerialPort::NoParity;
    else if (parity == QLatin1String("e"))
        s.parity = QSerialPort::EvenParity;
    else if (parity == QLatin1String("o"))
        s.parity = QSerialPort::OddParity;
    else if (parity == QLatin1String("m"))
        s.parity = QSerialPort::MarkParity;
    else if (parity == QLatin1String("s"))
        s.parity = QSerialPort::SpaceParity;
    else
        return std::nullopt;

    const QString data = trimBlanks(parts[2]);
    if (data == QLatin1String("5"))
        s.dataBits = QSerialPort::Data5;
    else if (data == QLatin1String("6"))
        s.dataBits = QSerialPort::Data6;
    else if (data == QLatin1String("7"))
        s.dataBits = QSerialPort::Data7;
    else if (data == QLatin1String("8"))
        s.dataBits = QSerialPort::Data8;
    else
        return std::nullopt;

    const QString stop = trimBlanks(parts[3]);
    // Exact text only: "1.5" matches neither form and rejects the line.
    if (stop == QLatin1String("1"))
        s.stopBits = QSerialPort::OneStop;
    else if (stop == QLatin1String("2"))
        s.stopBits = QSerialPort::TwoStop;
    else
        return std::nullopt;
    return s;
}

void applySerialLineSettings(QSerialPort& port, const SerialLineSettings& settings)
{
    port.setBaudRate(settings.baudRate);
    port.setParity(settings.parity);
    port.setDataBits(settings.dataBits);
    port.setStopBits(settings.stopBits);
    // Flow control is not part of the line and is always switched off.
    port.setFlowControl(QSerialPort::NoFlowControl);
}

std::optional<qint16> serialParamToInt16(const QVariant& value, const QString& key,
                                         SerialSetupError* error)
{
    // Fills *error only when a pointer was given; the description reads " key：why".
    const auto fail = [&](long long number, const QString& why) -> std::optional<qint16> {
        if (error)
            *error = {number, QStringLiteral(" %1：%2").arg(key, why)};
        return std::nullopt;
    };
    if (value.isNull())
        return fail(SerialErrorNumber::InvalidUseOfNull, QStringLiteral("没有值"));
    const QString text = trimBlanks(value.toString());
    if (!isPlainNumber(text))
        return fail(SerialErrorNumber::TypeMismatch,
                    QStringLiteral("\"%1\" 不是数字").arg(value.toString()));
    const double r = roundHalfEven(text.toDouble(), 0);
    // The range is checked after rounding: 32767.4 becomes 32767 and passes, while 32767.5 rounds
    // to the even 32768 and overflows.
    if (r < -32768 || r > 32767)
        return fail(SerialErrorNumber::Overflow, QStringLiteral("\"%1\" 超出范围").arg(text));
    return static_cast<qint16>(r);
}

SerialSetupError serialPortError(const QSerialPort& port, int portNumber, const QString& devicePath)
{
    // Any port error not mapped below, NoError included, reports as the comm-state error.
    long long number = SerialErrorNumber::CouldNotSetCommState;
    switch (port.error()) {
    case QSerialPort::DeviceNotFoundError:
        number = SerialErrorNumber::InvalidPortNumber;
        break;
    case QSerialPort::PermissionError:
        number = SerialErrorNumber::HardwareNotAvailable;
        break;
    case QSerialPort::OpenError:
        number = SerialErrorNumber::PortAlreadyOpen;
        break;
    default:
        break;
    }
    // For example " COM3 (/dev/ttyS2)：" followed by the port's own error text.
    return {number,
            QStringLiteral(" COM%1 (%2)：%3").arg(portNumber).arg(devicePath, port.errorString())};
}

} // namespace velk
