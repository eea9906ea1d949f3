#include "charging/HallTables.h"

#include "foundation/Database.h"
#include "foundation/DbError.h"
#include "foundation/VbText.h"

namespace velk
{

QString proposeTableNumber(const QString& shown, bool listEmpty)
{
    if (listEmpty)
        return QStringLiteral("1");
    if (shown.size() <= 1)
        return shown;
    const QString head = shown.left(shown.size() - 1).trimmed();
    const double last = vbVal(shown.right(1)) + 1;
    return head + vbStr(last).trimmed();
}

namespace
{
QString text(const QSqlRecord& r, const char* column)
{
    return r.value(QString::fromLatin1(column)).toString();
}
} // namespace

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
    const bool sameKey = !old.isEmpty() && old.value(QStringLiteral("zhao")).toInt() == zhao;
    if (!sameKey &&
        scalar(QStringLiteral("SELECT count(*) FROM zhdy WHERE zhao=?"), {zhao}).toInt() > 0)
        return QStringLiteral("位号%1已存在，请重新输入！").arg(zhao);
    return {};
}

bool storeHallTable(const QSqlRecord& row, const QSqlRecord& old, QString* error)
{
    const int zhao = wholeNumber(text(row, "zhao")).value_or(0);
    const QString card = text(row, "ktkh").trimmed();
    const QVariantList values{zhao,
                              text(row, "mc"),
                              vbVal(text(row, "sybj")) != 0 ? 1 : 0,
                              vbVal(text(row, "fwfl")),
                              qint64(vbVal(text(row, "zxjffz"))),
                              qint64(vbVal(text(row, "zdxffz"))),
                              card.isEmpty() ? QVariant() : QVariant(card)};
    QSqlError err;
    bool ok;
    if (old.isEmpty()) {
        ok = runSql(QStringLiteral("INSERT INTO zhdy(zhao,mc,sybj,fwfl,zxjffz,zdxffz,ktkh) "
                                   "VALUES(?,?,?,?,?,?,?)"),
                    values, &err);
    } else {
        ok = runSql(QStringLiteral("UPDATE zhdy SET zhao=?,mc=?,sybj=?,fwfl=?,zxjffz=?,zdxffz=?,"
                                   "ktkh=? WHERE zhao=?"),
                    QVariantList(values) << old.value(QStringLiteral("zhao")), &err);
    }
    if (!ok && error)
        *error = dbErrorText(kGeneralDbError, err.text());
    return ok;
}

bool tableHasOpenBill(int zhao)
{
    return scalar(QStringLiteral("SELECT count(*) FROM waimxd WHERE zhao=? AND jsrc IS NULL"),
                  {zhao})
               .toInt() > 0;
}

bool deleteHallTable(int zhao, QString* error)
{
    QSqlError err;
    const bool ok = runSql(QStringLiteral("DELETE FROM zhdy WHERE zhao=?"), {zhao}, &err);
    if (!ok && error)
        *error = dbErrorText(kGeneralDbError, err.text());
    return ok;
}

} // namespace velk
