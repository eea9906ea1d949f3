#pragma once
#include "foundation/VbText.h"

#include <QList>
#include <QSqlError>
#include <QString>
#include <QVariant>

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
// that are missing themselves, in one transaction. Returns the number of rows added.
int AddMissingParameterRows();

// True when value can be loaded for the row: a yes/no or whole-number key of group "st" needs a
// number (and nothing else) its type can hold, a whole-number key one not below 0; every other
// row takes any text.
bool isParameterValueValid(const QString& lx, const QString& sm, const QString& value);

// A row of the parameter window.
struct ParameterRow {
    qint64 id = 0;
    QString lx;
    QString sm;
    QString valuenr;
    QVariant tooltiptext; // null when the row has none
};

// The rows the parameter window lists: every group but "dkset", in the order they were added.
QList<ParameterRow> readParameterRows();

// A value to write back: the row's id and the value as typed.
struct ParameterValue {
    qint64 id = 0;
    QString text;
};

// Writes trimBlanks(text) of each value into its row, all or none.
bool writeParameterValues(const QList<ParameterValue>& values, QSqlError* error = nullptr);

} // namespace velk
