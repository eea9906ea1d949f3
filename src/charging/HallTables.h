#pragma once
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <functional>

namespace velk {

// The number proposed for a new hall table from the number shown before: its text without the
// last character followed by that character's value plus one ("12" gives "13", "19" gives
// "110"); a one-character number stays as it is; "1" when the list is empty. A proposal that is
// taken (or no number) gives way to the first free number after the one shown.
QString proposeTableNumber(const QString& shown, bool listEmpty,
                           const std::function<bool(int)>& taken = {});
// The hall tables as the hall-table window browses them, in number order.
QString hallTablesSql();
// An empty row of the hall table (every column, no value).
QSqlRecord emptyHallTable();
// True when the file has the rule columns (ktkh, zxjffz, zdxffz) an older file may lack.
bool hallRuleColumnsPresent();

// True when a hall table has that number.
bool tableNumberTaken(int zhao);

// The hall table row of the window's boxes (zhao, mc, sybj, fwfl, zxjffz, zdxffz, ktkh) as
// texts. old is the stored row being changed, empty for a new table.
// Refusal text when the row may not be stored; empty when it may. The number boxes hold what
// their columns can: the table number a whole number not below 0, the two minute boxes whole
// minutes 0..32767, the deposit (" 服务费率：") an amount not below 0; an empty minute or
// deposit box is 0.
QString checkHallTable(const QSqlRecord& row, const QSqlRecord& old);
// Writes the row; on failure the database's reason goes to *error.
bool storeHallTable(const QSqlRecord& row, const QSqlRecord& old, QString* error);

// True when the table has a bill that is not settled.
bool tableHasOpenBill(int zhao);
bool deleteHallTable(int zhao, QString* error);

struct CodedName {
    QVariant code;
    QString name;
};
// The hall's areas (ztinfo) as stored.
QList<CodedName> hallAreas();
// Every hall table's number and name, in number order.
QList<CodedName> hallTableNames();

} // namespace velk
