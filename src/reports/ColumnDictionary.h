#pragma once
// The column dictionary (table pr_codedict): per table code the result columns of a query with
// their captions, widths, types, alignment and sums; the member queries' conditions built from
// it with bound values; and the report laid out from it afresh on every call.

#include "foundation/Outcome.h"
#include "printing/BandReport.h"

#include <QDate>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

class QSqlQueryModel;

namespace velk {

struct DictRow {
    int xh = 0;
    QString tableCode, tableName, colmCode, colmName, colmType, canShow, sumTag, colmDq;
    int colmCd = 0;
    QString type() const { return colmType.trimmed().toUpper(); }
};

// The rows of a code: all of them in stored order (grid captions), ordered by xh (condition
// lists), or the printable ones ordered by xh (reports).
enum class DictRows { Stored, ByOrder, Printable };
QList<DictRow> dictionaryRows(const QString& code, DictRows which, Outcome* outcome = nullptr);

// Adds the start, end and duration columns to the member detail and sets four widths, once: the
// start column's row is the mark that it was done. One transaction: a failure leaves no part.
Outcome upgradeMemberDictionary();

// One condition row of a query window.
struct ConditionRow {
    QString field; // the caption chosen or typed (DataCombo1)
    QString op;    // "<", "<=", ">", ">=", "=", "like", "<>" (Combo1)
    QString value; // txtsj
};
QStringList conditionOperators();

struct BuiltCondition {
    QString text;       // the condition as the operator reads it (Text4)
    QStringList values; // each row's value box after the build (quoted or between # signs)
    QString where;      // SQL with placeholders; empty: no condition
    QVariantList binds;
    QString message;    // the input error that stopped the build, empty when none
};
// joinWords: the "and"/"or" after rows 0..6 (Txttj). A row's field must be a caption of dict;
// its column name comes from the dictionary only, the operator from the fixed list, the value is
// bound. Building stops at the first faulty row; the rows before it stand.
BuiltCondition buildCondition(const QList<ConditionRow>& rows, const QStringList& joinWords,
                              const QList<DictRow>& dict);

// The two member queries with an optional condition.
enum class MemberQuery { Accounts, Detail };
QString memberQueryTableCode(MemberQuery q);    // grid and report: "hyxflj" / "hyxf"
QString memberConditionTableCode(MemberQuery q); // "hyxflj" / "hyxftj"
// Runs the query; the active query (check lastError()).
QSqlQuery runMemberQuery(MemberQuery q, const BuiltCondition& c);

// The report of a result laid out from the printable dictionary rows (at most 30 columns),
// values formatted by type and aligned by colm_dq, the summed columns totalled. Empty title and
// no columns when there is nothing to print.
// Every row of the result is read (the model fetches the rest).
BandReport dictionaryReport(const QList<DictRow>& printable, QSqlQueryModel& result,
                            const QDate& printDate);

} // namespace velk
