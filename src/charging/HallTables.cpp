/*
 * Free functions behind the hall-table window, working on table rows in zhdy. They propose a
 * number for a new table, check a row of box texts, write it, delete a table, and list the areas
 * and tables. storeHallTable converts texts with fallbacks of 0 where a text does not parse. The
 * refusals of checkHallTable are therefore what keep text that does not parse from being stored as
 * 0.
 */
#include "charging/HallTables.h"

#include "foundation/Database.h"
#include "foundation/DbError.h"
#include "foundation/Money.h"
#include "foundation/TypedNumbers.h"
#include "foundation/VbText.h"

#include <algorithm>
#include <limits>

namespace velk {

// If the plain proposal is taken, the search counts up from the number shown. For example, shown
// "12" proposes "13"; if 13 is taken and 14 is free, the result is "14". A shown text that is not
// a number starts the search at 1.
QString proposeTableNumber(const QString& shown, bool listEmpty,
                           const std::function<bool(int)>& taken)
{
    // An empty list gives "1" without asking taken.
    if (listEmpty)
        return QStringLiteral("1");
    QString proposal = shown;
    // A one-character text is kept as the proposal and still passes the taken check below. For
    // example, shown "5" with 5 taken gives the first free number after 5.
    if (shown.size() > 1) {
        const QString head = shown.left(shown.size() - 1).trimmed();
        const double last = vbVal(shown.right(1)) + 1;
        proposal = head + vbStr(last).trimmed();
    }
    // With no taken callback, the proposal is returned even if it is not a number.
    if (!taken)
        return proposal;
    // The proposal stands only when it is a whole number above 0 that is not in use.
    const std::optional<int> number = wholeNumber(proposal);
    if (number && *number > 0 && !taken(*number))
        return proposal;
    // A proposal the save would refuse as taken helps nobody.
    int next = std::max(0, wholeNumber(shown).value_or(0));
    // The loop stops at the largest int even if that number is taken, so it always ends.
    do
        ++next;
    while (next < std::numeric_limits<int>::max() && taken(next));
    return QString::number(next);
}

bool tableNumberTaken(int zhao)
{
    return scalar(QStringLiteral("SELECT count(*) FROM zhdy WHERE zhao=?"), {zhao}).toInt() > 0;
}

namespace {
// The minute columns were 16-bit numbers in older files.
constexpr qint64 kMaxMinutes = 32767;

// A missing column or a Null value gives an empty text.
QString text(const QSqlRecord& r, const char* column)
{
    return r.value(QString::fromLatin1(column)).toString();
}
} // namespace

// Checks run in a fixed order and the first refusal is returned: empty number, empty name, number
// not whole, negative, zero, deposit, minute boxes, then duplicate number.
QString checkHallTable(const QSqlRecord& row, const QSqlRecord& old)
{
    if (text(row, "zhao").isEmpty())
        return QStringLiteral("位号不能为空");
    if (text(row, "mc").isEmpty())
        return QStringLiteral("名称不能为空");
    const std::optional<int> number = wholeNumber(text(row, "zhao"));
    if (!number)
        return QStringLiteral("位号必须是整数，请重新输入！");
    const int zhao = *number;
    if (zhao < 0)
        return QStringLiteral("位号不能是负数，请重新输入！");
    if (zhao == 0)
        return QStringLiteral("位号不能为0，请重新输入！");
    // Text in a number box is refused, never stored as 0 or as its leading digits.
    const QString deposit = text(row, "fwfl").trimmed();
    if (!deposit.isEmpty()) {
        const std::optional<Money> amount = Money::parse(deposit);
        if (!amount || amount->isNegative())
            return QStringLiteral("服务费率必须是不小于0的数字，请重新输入！");
    }
    const struct {
        const char* column;
        const char* caption;
    } minuteBoxes[] = {{"zxjffz", "最小计费分钟"}, {"zdxffz", "最低消费分钟"}};
    // An empty minute box passes. Any other text must be a whole number from 0 to 32767, so
    // "40000" is refused with a message naming that box and the limit.
    for (const auto& b : minuteBoxes) {
        const QString minutes = text(row, b.column).trimmed();
        if (!minutes.isEmpty() && !typedWhole(minutes, 0, kMaxMinutes))
            return QStringLiteral("%1必须是0到%2之间的整数，请重新输入！")
                .arg(QString::fromUtf8(b.caption))
                .arg(kMaxMinutes);
    }
    // A changed row that keeps its number skips the duplicate query. A new row (old empty), or a
    // row moved to another number, must not collide: changing table 5 to 7 while 7 exists is
    // refused.
    const bool sameKey = !old.isEmpty() && old.value(QStringLiteral("zhao")).toInt() == zhao;
    if (!sameKey &&
        scalar(QStringLiteral("SELECT count(*) FROM zhdy WHERE zhao=?"), {zhao}).toInt() > 0)
        return QStringLiteral("位号%1已存在，请重新输入！").arg(zhao);
    return {};
}

// sybj is stored as 1 when its text has a numeric value other than 0, and as 0 otherwise. A blank
// card number (ktkh) is stored as Null.
bool storeHallTable(const QSqlRecord& row, const QSqlRecord& old, QString* error)
{
    const int zhao = wholeNumber(text(row, "zhao")).value_or(0);
    const QString card = text(row, "ktkh").trimmed();
    const QVariantList values{zhao,
                              text(row, "mc"),
                              vbVal(text(row, "sybj")) != 0 ? 1 : 0,
                              Money::parse(text(row, "fwfl")).value_or(Money()).toSql(),
                              typedWhole(text(row, "zxjffz"), 0, kMaxMinutes).value_or(0),
                              typedWhole(text(row, "zdxffz"), 0, kMaxMinutes).value_or(0),
                              card.isEmpty() ? QVariant() : QVariant(card)};
    QSqlError err;
    bool ok;
    if (old.isEmpty()) {
        ok = runSql(QStringLiteral("INSERT INTO zhdy(zhao,mc,sybj,fwfl,zxjffz,zdxffz,ktkh) "
                                   "VALUES(?,?,?,?,?,?,?)"),
                    values, &err);
    } else {
        // The UPDATE is keyed by the old number, so renumbering a table changes its existing row
        // in place.
        ok = runSql(QStringLiteral("UPDATE zhdy SET zhao=?,mc=?,sybj=?,fwfl=?,zxjffz=?,zdxffz=?,"
                                   "ktkh=? WHERE zhao=?"),
                    QVariantList(values) << old.value(QStringLiteral("zhao")), &err);
    }
    if (!ok && error)
        *error = dbErrorText(kGeneralDbError, err.text());
    return ok;
}

// A bill is open while its waimxd row for the table has no jsrc.
bool tableHasOpenBill(int zhao)
{
    return scalar(QStringLiteral("SELECT count(*) FROM waimxd WHERE zhao=? AND jsrc IS NULL"),
                  {zhao})
               .toInt() > 0;
}

// Removes only the zhdy row and does not itself consult tableHasOpenBill.
bool deleteHallTable(int zhao, QString* error)
{
    QSqlError err;
    const bool ok = runSql(QStringLiteral("DELETE FROM zhdy WHERE zhao=?"), {zhao}, &err);
    if (!ok && error)
        *error = dbErrorText(kGeneralDbError, err.text());
    return ok;
}

QString hallTablesSql() { return QStringLiteral("SELECT * FROM zhdy ORDER BY zhao"); }

// The column layout of zhdy with every value cleared, used as a blank row.
QSqlRecord emptyHallTable()
{
    QSqlRecord r = dbConn().record(QStringLiteral("zhdy"));
    r.clearValues();
    return r;
}

// Returns false as soon as any one of the three columns is missing.
bool hallRuleColumnsPresent()
{
    for (const char* c : {"ktkh", "zxjffz", "zdxffz"})
        if (!columnExists(QStringLiteral("zhdy"), QString::fromLatin1(c)))
            return false;
    return true;
}

namespace {
// The first column is kept as the stored QVariant and the second as text.
QList<CodedName> codedNames(const QString& sql)
{
    QList<CodedName> out;
    CachedQuery q(sql);
    while (q.next())
        out.append({q.value(0), q.value(1).toString()});
    return out;
}
} // namespace

QList<CodedName> hallAreas()
{
    return codedNames(QStringLiteral("SELECT ct_dm, ct_name FROM ztinfo"));
}

QList<CodedName> hallTableNames()
{
    return codedNames(QStringLiteral("SELECT zhao, mc FROM zhdy ORDER BY zhao"));
}

} // namespace velk
