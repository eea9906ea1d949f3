#pragma once
#include <QDate>
#include <QHash>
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
    // The operator's rights as the front desk applied them at its load: the granted letters by
    // field ("zhda", "fjda", "zwcl", "xtgl"), a field not granted absent; none until a front
    // desk has loaded. Windows below the front desk guard their own ways into others by them.
    QHash<QString, QString> rights;
    bool hasRight(const QString& field, QChar letter) const
    {
        return rights.value(field).contains(letter);
    }

    QString klPass;    // text last confirmed in the password prompt
    QString spgl_mode; // "sr" or "zc" for the goods voucher window
};

Session& session();

} // namespace velk
