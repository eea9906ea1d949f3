#pragma once
#include <QList>
#include <QSqlError>
#include <QString>
#include <QVariant>

namespace velk {

// One rights group of an operator row: its field, the caption of its tree node and group box,
// and its items (index = letter A + index; items past lastLettered carry no letter).
struct RightsGroup {
    int box;               // index of the group box Check(k)
    const char* field;     // zhda, fjda, zwcl, bbsc, xtgl
    const char* arrayName; // item check box array: Check_khda ...
    QString caption;
    QStringList items;
    int lastLettered; // highest item index that has a letter
    int lastShown;    // highest item index with a visible box
    bool shown;       // the group box and its tree node exist in the editor
};

// The five groups in box order.
const QList<RightsGroup>& rightsGroups();
const RightsGroup* rightsGroupByCaption(const QString& caption);
const RightsGroup* rightsGroupByBox(int box);

// The rights string of a group from its item boxes: the letters of the checked items in item
// order, up to the last lettered item; empty when none is checked.
QString buildRights(const QList<bool>& checked, int lastLettered);
// True when the letter of item index occurs anywhere in the trimmed rights text.
bool hasRightsLetter(const QString& rights, int index);

// An operator row as the editor holds it. A Null field is an invalid QVariant.
struct OperatorRecord {
    QString name;
    QVariant pass;
    bool admin = false;
    QVariant zk;
    QVariant rights[5]; // by group box index
    QString rightsText(int box) const { return rights[box].toString(); }
    bool granted(int box) const { return !rights[box].isNull(); }
};

// Every czyzd row, in the table's order.
QList<OperatorRecord> loadOperators(QSqlError* error = nullptr);
// The row of one operator (name matched as stored, without regard to case).
bool loadOperator(const QString& name, OperatorRecord* out, QSqlError* error = nullptr);

// Writes of the editor, each one row by its name. A Null QVariant writes Null.
bool storeRights(const QString& name, int box, const QVariant& rights, QSqlError* error = nullptr);
bool storeDiscount(const QString& name, double zk, QSqlError* error = nullptr);
bool clearPassword(const QString& name, QSqlError* error = nullptr);
bool deleteOperator(const QString& name, QSqlError* error = nullptr);

// The discount typed in the editor: accepted when the box holds a number (nothing else) with
// 0 <= value < 10. An empty box or text is refused: read as 0 it would let the operator grant
// any discount.
bool parseDiscount(const QString& text, double* value);

// Adding an operator: the name is trimmed before every test and before it is stored.
enum class AddResult { Added, Empty, Duplicate, Failed };
AddResult addOperator(const QString& typedName, QString* storedName = nullptr,
                      QSqlError* error = nullptr);

// The stored password for the password change: Null counts as one blank.
QString storedPassword(const QString& operatorName, bool* found = nullptr);
// True when the typed old password matches the stored one: the login's rule (trimmed, without
// regard to case).
bool oldPasswordMatches(const QString& typed, const QString& stored);
// Stores the hash of the password as the login reads it.
bool storePassword(const QString& operatorName, const QString& password,
                   QSqlError* error = nullptr);

} // namespace velk
