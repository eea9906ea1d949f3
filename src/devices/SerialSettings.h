#pragma once
#include <QSerialPort>
#include <QString>
#include <optional>

namespace velk {

// A serial line as the parameter rows write it: "speed,parity,data bits,stop bits", e.g.
// "9600,n,8,1". Parity is one of n, e, o, m, s in any case.
struct SerialLineSettings {
    qint32 baudRate = 9600;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
};

// Empty when the text is not such a line. 1.5 stop bits and 4 data bits cannot be set on this
// platform and count as not a line.
std::optional<SerialLineSettings> parseSerialLineSettings(const QString& text);

void applySerialLineSettings(QSerialPort& port, const SerialLineSettings& settings);

// A failure while a port is set up: the number and description the error box shows.
struct SerialSetupError {
    long long number = 0;
    QString description;
};

// The error numbers the set-up reports (those of the old serial control and run time).
namespace SerialErrorNumber {
constexpr long long Overflow = 6;
constexpr long long TypeMismatch = 13;
constexpr long long InvalidUseOfNull = 94;
constexpr long long InvalidPropertyValue = 380;
constexpr long long InvalidPortNumber = 8002;
constexpr long long PortAlreadyOpen = 8005;
constexpr long long HardwareNotAvailable = 8010;
constexpr long long CouldNotSetCommState = 8015;
} // namespace SerialErrorNumber

// A parameter value read as a 16-bit whole number the way the set-up converted it: blanks
// around it ignored, fractions rounded half to even. On failure *error says why (key names the
// parameter row in the description).
std::optional<qint16> serialParamToInt16(const QVariant& value, const QString& key,
                                         SerialSetupError* error);

// The error of a port that did not open or failed later, with the device in the description.
SerialSetupError serialPortError(const QSerialPort& port, int portNumber,
                                 const QString& devicePath);

} // namespace velk
