#pragma once
#include <QByteArray>
#include <QString>

namespace velk {

// The ticket printer on a parallel or serial port: raw text with the printer's control codes.
// Each user makes its own instance and opens, prints and closes in one go; the output channel
// is program-wide, so only one instance has a port open at a time. Every write ends with CR LF.
class ClsPrint {
public:
    ClsPrint() = default;
    ~ClsPrint(); // closes a port left open
    ClsPrint(const ClsPrint&) = delete;
    ClsPrint& operator=(const ClsPrint&) = delete;

    // ESC "W" n; the result is always false (callers ignore it).
    bool FontSizeBig(qint16 intsize);
    // ESC "1" n.
    void RowSpace(int introwspace);
    // "1" LPT1, "2" LPT2, "3" COM1, "4" COM2 (upper-cased, no trim). Opens the existing device,
    // never creates one, and sends ESC "c" 1. A busy printer is given time to take each line;
    // one that takes nothing for a few seconds is not waited for again.
    // False on any failure, with nothing written; also while another instance has a port open.
    bool OpenPort(const QString& strlx);
    void ClosePort();
    // One line with the single-byte/double-byte switches; false when the write failed.
    bool PrintStr(const QString& strnr);
    // The four hex digits of the first character's GBK code ("中" -> "D6D0"; "A" -> "41").
    static QString Sjzh(const QString& strzh1);

    bool isOpen() const { return m_fd >= 0; }
    // The device the last OpenPort tried (empty for an unknown code), for the caller's message.
    QString devicePath() const { return m_path; }
    // The bytes PrintStr sends for a text, without the CR LF.
    static QByteArray lineBytes(const QString& text);

private:
    bool writeLine(const QByteArray& bytes);
    int m_fd = -1;
    bool m_stalled = false;
    QString m_path;
};

} // namespace velk
