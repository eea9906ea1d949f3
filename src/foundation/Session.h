#pragma once
#include <QDate>
#include <QString>

namespace velk {

// Values of the running session: the database location set at start-up, the operator, shift
// and business date set at login, and the values windows hand to each other.
struct Session {
    QString dbFolder;
    QString dbFile;
    QString dbPath;

    QString czyName;
    QDate yyDate;
    QString bcName;
    bool czyAdmin = false;

    QString klPass;    // text last confirmed in the password prompt
    QString spgl_mode; // "sr" or "zc" for the goods voucher window
};

Session& session();

} // namespace velk
