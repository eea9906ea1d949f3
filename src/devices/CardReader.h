#pragma once
// The card reader on its serial port: whatever it sends is handed on as text for the front
// desk's card box. Its set-up is read from the 'dkq' parameter rows; a missing row, a value that
// is no number, or a port that is missing or busy leave the reader without a port, silently:
// the desk works on without it. Nothing here ever blocks or waits on the device.
//
// The front desk owns one instance (as its child, so that the port closes with the window and a
// new login opens it again) and calls open() when it loads.

#include <QObject>
#include <QString>
#include <QStringDecoder>

class QSerialPort;

namespace velk {

class CardReader : public QObject {
    Q_OBJECT
public:
    explicit CardReader(QObject* parent = nullptr);
    ~CardReader() override;

    // Reads the 'dkq' rows, sets dkqUse, and opens the port when the reader is in use; a port
    // that was open is closed first.
    void open();
    bool isOpen() const;

    // The card box after text arrived: the box followed by the text, cut to cardNoLen characters
    // (a negative length counts as 0), with blanks trimmed at both ends (line ends stay).
    static QString appendToCard(const QString& box, const QString& received, int cardNoLen);

signals:
    void textReceived(const QString& text);

private:
    void onReadyRead();
    void onError();

    QSerialPort* m_port;
    QStringDecoder m_decoder;
};

} // namespace velk
