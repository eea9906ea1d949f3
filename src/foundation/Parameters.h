#pragma once
#include <QList>
#include <QString>

namespace velk {

// The typed values of the "st" parameter rows, loaded once at start-up.
struct SystemParameters {
    QString coName;
    QString coAddress;
    QString coTel;
    bool lampControl = false;
    QString printerType;
    bool billPreview = false;
    QString depositPass;
    bool choosePrinter = false;
    qint16 minChargeMode = 0;
    qint16 freeMinutes = 5;
    qint16 cardNoLen = 0;
    qint16 memberDeposit = 0;
    bool clearOnSettle = false;
    bool reportUseMark = false;
    qint16 settlePrecision = 0;
    bool remindSettle = false;
    bool autoBackup = false;
    qint16 printer2FontSize = 0;
    qint16 gridRowHeight = 0;
    bool dkqUse = false; // set by the card reader set-up, not loaded
};

SystemParameters& params();

// A default row of the parameter table, as the parameter window adds it when missing.
struct DefaultParameterRow {
    QString sm;
    QString lx;
    QString valuenr;
    QString tooltiptext;
};

// The default rows in their groups: a group is added when its first key is missing.
const QList<QList<DefaultParameterRow>>& defaultParameterGroups();

// Reads the "st" rows of dbConn into params(). A value that cannot be converted takes its
// default row's value (or the initial value) and the start goes on; the keys so replaced are
// returned.
QStringList LoadSystemParameters();

// Adds the default rows whose group's first key is missing; of such a group only the rows
// that are missing themselves. Returns the number of rows added.
int AddMissingParameterRows();

} // namespace velk
