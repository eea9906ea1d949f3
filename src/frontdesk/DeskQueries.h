#pragma once
// What the front desk window reads from the database besides the board: the operator's rights,
// the hall tables for its table box, a table's deposit, and the table a table card belongs to.

#include <QList>
#include <QSqlError>
#include <QString>
#include <QVariant>
#include <optional>

namespace velk {

struct OperatorRights {
    bool found = false;
    QVariant zk; // the lowest discount the operator may grant; Null when none is set
    // The rights fields by name ("zhda", "fjda", "zwcl", "xtgl"); Null when not granted.
    QList<std::pair<QString, QVariant>> fields;
    QSqlError error;
};
OperatorRights readOperatorRights(const QString& operatorName);

struct HallTableMark {
    int zhao = 0;
    bool inUse = false; // sybj
};
// Every hall table in table order.
QList<HallTableMark> readHallTables();

// The deposit recorded for a table (fwfl); empty when the row has none or cannot be read.
std::optional<double> readTableDeposit(int zhao);

// The hall table whose table card is card: the first by table number.
struct TableCard {
    bool found = false;
    int zhao = 0;
    QString mc;
    QSqlError error;
};
TableCard findTableCard(const QString& card);

} // namespace velk
