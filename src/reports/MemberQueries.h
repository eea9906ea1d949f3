#pragma once
// The member consumption queries: up to eight conditions on dictionary fields, shown to the
// operator as condition text and run as SQL with the field from the dictionary only, the
// operator from a fixed list and the value bound.

#include "foundation/Outcome.h"
#include "reports/ColumnDictionary.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace velk {

// One condition row as the window holds it.
struct ConditionRow {
    QString field;     // caption typed or chosen (DataCombo1)
    QString op;        // Combo1
    QString value;     // txtsj, as typed
    QString joinAfter; // Txttj: "and" or "or", joining the next row to the rows before it
};

// The fixed operators of a condition row.
const QStringList& conditionOperators();

struct BuiltCondition {
    QString text;  // the condition as the operator reads it (Text4)
    QString where; // the same condition in SQL, with a placeholder per value
    QVariantList values;
    // Ok, or the refusal of the row the building stopped at; the rows before it stay built.
    Outcome outcome;
};

// Builds the condition from the rows with a value; fields are looked up by caption in fields.
// A date that is no date says "日期输入错误", a number that is no number "请输入数字", a caption
// that names no field "条件字段输入错误"; building stops at that row.
BuiltCondition buildCondition(const QList<ConditionRow>& rows, const QList<DictColumn>& fields);

enum class MemberQuery {
    Summary, // member accounts (user_lb)
    Detail   // member bills (waimxd with their card's user_lb row)
};
// The query's SQL, with " WHERE " and the condition when it is not empty. Its last columns are
// the keys its rows are read in, a page at a time (memberQueryKeys): the card's rowid, then the
// bill's id.
QString memberQuerySql(MemberQuery query, const QString& where);
QStringList memberQueryKeys(MemberQuery query);

// A typed date (yyyy-M-d), or with a time of day (H:m or H:m:s), in its stored form; empty when
// it is no real date.
QString typedDateText(const QString& text, bool timeAllowed);

} // namespace velk
