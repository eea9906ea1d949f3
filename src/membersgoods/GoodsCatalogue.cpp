/*
 * Maintains the goods catalogue table spzd. It validates rows edited in the UI, stores and deletes
 * them, and rebuilds the zzbj marks from leafMarks and the point_h levels, which both depend on
 * the whole set of codes. checkGoods runs before any write. storeGoods, deleteGoods and
 * closeCatalogue each write in one Transaction and call renewGoodsMarks before committing;
 * storeGoods does so only when the codes change. Code rules come from checkGoodsCode, with
 * database lookups handed in as callbacks. The file also builds search conditions, the printed
 * catalogue report and warehouse lists.
 */
#include "membersgoods/GoodsCatalogue.h"

#include "foundation/Database.h"
#include "foundation/Money.h"
#include "printing/BandReport.h"
#include "printing/ReportTableModel.h"

#include <QSqlQuery>

namespace velk {

namespace {

// Used both by the pre-check in checkGoods and by the unique-constraint case in storeGoods, so a
// duplicate is refused with the same text on both paths.
const QString kDuplicate = QStringLiteral("编码重复请重新输入！");

QString text(const QSqlRecord& r, const char* field)
{
    const QVariant v = r.value(QString::fromLatin1(field));
    // NULL becomes an empty string, so a missing value and an empty one are treated alike.
    return v.isNull() ? QString() : v.toString();
}

qint64 rowidOf(const QSqlRecord& r)
{
    const QVariant v = r.value(QStringLiteral("rid"));
    // A record without a rid value, such as an empty old record, gives -1.
    return v.isNull() || !v.isValid() ? -1 : v.toLongLong();
}

bool isUniqueViolation(const QSqlError& e)
{
    // Either test is enough: a database message containing UNIQUE in any case, or native error
    // code 2067.
    return e.databaseText().contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive) ||
           e.nativeErrorCode() == QLatin1String("2067");
}

// A typed amount: empty is 0.
std::optional<Money> amountOf(const QString& typed)
{
    // Whitespace-only text counts as 0. Any other text must parse, and a nullopt from Money::parse
    // marks the text as refused.
    if (typed.trimmed().isEmpty())
        return Money();
    return Money::parse(typed);
}

bool exists(const QString& sql, const QVariantList& values)
{
    CachedQuery q(sql, values);
    // A failed query yields no row here, so it reads as false.
    return q.next();
}

// As exists, with a failed query kept in error (the first one) instead of read as no row.
bool exists(const QString& sql, const QVariantList& values, QSqlError* error)
{
    CachedQuery q(sql, values);
    if (q.lastError().isValid() && error && !error->isValid())
        *error = q.lastError();
    return q.next();
}

bool receivedGoods(const QSqlRecord& row)
{
    // Stock-in rows name their goods; older rows may carry the code.
    return exists(QStringLiteral("SELECT 1 FROM ckv_sr WHERE wlcode=? OR wlcode=? LIMIT 1"),
                  {text(row, "name"), text(row, "headcode")});
}

} // namespace

QString catalogueSql(const QString& where)
{
    // rowid comes back as rid so that rowidOf can find the row again. where is appended as raw
    // SQL, and its values are bound by the caller.
    QString sql = QStringLiteral("SELECT rowid AS rid, * FROM spzd");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return sql + QStringLiteral(" ORDER BY headcode");
}

CodeCheck checkCatalogueCode(const QString& typed, const CodeLevels& levels, qint64 ownRowid,
                             bool checkDuplicate, QSqlError* error)
{
    QSqlError failed;
    // Both lookups store a query failure in failed, which keeps only the first one.
    auto parentExists = [&failed](const QString& parent) {
        return exists(QStringLiteral("SELECT 1 FROM spzd WHERE headcode=? LIMIT 1"), {parent},
                      &failed);
    };
    std::function<bool(const QString&)> heldByOther;
    // When checkDuplicate is false, heldByOther is passed as an empty std::function.
    if (checkDuplicate)
        heldByOther = [ownRowid, &failed](const QString& code) {
            return exists(
                QStringLiteral("SELECT 1 FROM spzd WHERE headcode=? AND rowid<>? LIMIT 1"),
                {code, ownRowid}, &failed);
        };
    CodeCheck c = checkGoodsCode(typed, levels, parentExists, heldByOther);
    if (failed.isValid()) {
        // An unanswered question is no answer: the code is not taken as free.
        c.message = failed.text();
        if (error)
            *error = failed;
    }
    return c;
}

std::optional<QString> warehouseName(const QString& code)
{
    CachedQuery q(QStringLiteral("SELECT name FROM bmzd WHERE bmcode=? COLLATE NOCASE LIMIT 1"),
                  {code});
    // nullopt means there is no such warehouse. A found warehouse with a NULL name gives an empty
    // string, so callers test for presence rather than emptiness.
    if (!q.next())
        return std::nullopt;
    return q.value(0).isNull() ? QString() : q.value(0).toString();
}

// Runs the checks in a fixed order and returns the first failure. The order is code form and
// parent, locked code, name, unit, the three amounts, reductions against price, warehouse, and
// last a duplicate code. checkCatalogueCode's own duplicate test is off here, so the final query
// does that job.
Outcome checkGoods(const QSqlRecord& record, const QSqlRecord& old, const CodeLevels& levels)
{
    QSqlError err;
    const CodeCheck code =
        checkCatalogueCode(text(record, "headcode"), levels, rowidOf(old), false, &err);
    if (err.isValid())
        return Outcome::dbError(err);
    if (!code.ok())
        return Outcome::refused(code.message);
    // Changing the code of an existing row is refused when guardOf locks it; keeping the same code
    // passes even on a locked row.
    if (!old.isEmpty() && code.code != text(old, "headcode") && guardOf(old).codeLocked)
        return Outcome::refused(QStringLiteral("该商品已使用或有下级编码，不能修改编码！"));
    if (text(record, "name").isEmpty())
        return Outcome::refused(QStringLiteral("商品名称不能为空"));
    if (text(record, "spdw").isEmpty())
        return Outcome::refused(QStringLiteral("计量单位不能为空"), MsgIcon::Exclamation);
    const struct {
        const char* field;
        const char* caption;
    } amounts[] = {{"spdj", "商品单价"}, {"sp_max", "会员优惠"}, {"sp_mix", "非会员优惠"}};
    for (const auto& a : amounts) {
        const std::optional<Money> m = amountOf(text(record, a.field));
        if (!m)
            return Outcome::refused(QString::fromUtf8(a.caption) +
                                    QStringLiteral(" 请输入数字，请重新输入！"));
        if (m->isNegative())
            return Outcome::refused(QString::fromUtf8(a.caption) +
                                    QStringLiteral(" 不能小于零，请重新输入！"));
    }
    // A reduction larger than the price would settle the line below zero.
    const Money price = *amountOf(text(record, "spdj"));
    for (const auto& a : {amounts[1], amounts[2]})
        if (*amountOf(text(record, a.field)) > price)
            return Outcome::refused(QString::fromUtf8(a.caption) +
                                    QStringLiteral(" 不能大于商品单价，请重新输入！"));
    const QString warehouse = text(record, "bm_sort");
    // An empty warehouse is allowed; a non-empty one must exist in bmzd.
    if (!warehouse.isEmpty() && !warehouseName(warehouse))
        return Outcome::refused(QStringLiteral("仓库编号错误！"));
    // The row's own rowid is excluded, so saving a row with its unchanged code is not a duplicate.
    // A failure of this query is returned as a database error on the last line.
    if (exists(QStringLiteral("SELECT 1 FROM spzd WHERE headcode=? AND rowid<>? LIMIT 1"),
               {code.code, rowidOf(old)}, &err))
        return Outcome::refused(kDuplicate);
    return err.isValid() ? Outcome::dbError(err) : Outcome::ok();
}

Outcome storeGoods(const QSqlRecord& record, const QSqlRecord& old, const CodeLevels& levels)
{
    const Outcome checked = checkGoods(record, old, levels);
    if (!checked.isOk())
        return checked;
    // Rechecked only to get code.code and code.level for the write. The parent callback answers
    // yes without a query because checkGoods has just run that lookup.
    const CodeCheck code =
        checkGoodsCode(text(record, "headcode"), levels, [](const QString&) { return true; });
    const QString warehouse = text(record, "bm_sort");
    // Empty optional fields are stored as NULL. bm_name is copied from bmzd at save time, and
    // becomes empty if that lookup finds nothing.
    const QVariant warehouseText = warehouse.isEmpty() ? QVariant() : QVariant(warehouse);
    const QVariant warehouseTitle =
        warehouse.isEmpty() ? QVariant() : QVariant(warehouseName(warehouse).value_or(QString()));
    auto nullable = [&](const char* field) {
        const QString t = text(record, field);
        return t.isEmpty() ? QVariant() : QVariant(t);
    };
    // The order matches the column lists of both statements; the UPDATE adds the rowid for its
    // WHERE.
    const QVariantList values = {code.code,
                                 text(record, "name"),
                                 nullable("spjm"),
                                 nullable("spdw"),
                                 amountOf(text(record, "spdj"))->toSql(),
                                 amountOf(text(record, "sp_max"))->toSql(),
                                 amountOf(text(record, "sp_mix"))->toSql(),
                                 warehouseText,
                                 warehouseTitle,
                                 code.level};
    Transaction tx;
    QSqlError err;
    bool ok = tx.ok();
    if (ok && old.isEmpty())
        ok = runSql(QStringLiteral("INSERT INTO spzd (headcode, name, spjm, spdw, spdj, sp_max, "
                                   "sp_mix, bm_sort, bm_name, point_h) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    values, &err);
    else if (ok)
        ok = runSql(QStringLiteral("UPDATE spzd SET headcode=?, name=?, spjm=?, spdw=?, spdj=?, "
                                   "sp_max=?, sp_mix=?, bm_sort=?, bm_name=?, point_h=? "
                                   "WHERE rowid=?"),
                    values + QVariantList{rowidOf(old)}, &err);
    // The marks follow the set of codes: a row that keeps its code changes none of them.
    const bool codesChanged = old.isEmpty() || text(old, "headcode") != code.code;
    // Steps stop at the first failure: the write, then the marks if needed, then the commit.
    ok = ok && (!codesChanged || renewGoodsMarks(levels, &err)) && tx.commit();
    if (ok)
        return Outcome::ok();
    // A failure with no statement error recorded takes the transaction's error instead.
    if (!err.isValid())
        err = tx.lastError();
    tx.rollback();
    // A unique-constraint failure at write time gets the same refusal as the pre-check.
    if (isUniqueViolation(err))
        return Outcome::refused(kDuplicate);
    return Outcome::dbError(err);
}

GoodsGuard guardOf(const QSqlRecord& row)
{
    // Any non-zero integer in zzbj or used_tag counts as set.
    return goodsGuard(row.value(QStringLiteral("zzbj")).toInt() != 0,
                      row.value(QStringLiteral("used_tag")).toInt() != 0);
}

QString goodsDeleteRefusal(const QSqlRecord& row)
{
    const QString code = text(row, "headcode");
    // Children are rows with a longer code that starts with this code, compared
    // case-insensitively. For code 01, the code 0101 is a child but 1 and 02 are not.
    const bool children =
        !code.isEmpty() && exists(QStringLiteral("SELECT 1 FROM spzd WHERE length(headcode)>? AND "
                                                 "substr(headcode, 1, ?)=? COLLATE NOCASE LIMIT 1"),
                                  {int(code.size()), int(code.size()), code});
    // A row with zzbj 0 is refused as having children even when no longer code is found.
    if (row.value(QStringLiteral("zzbj")).toInt() == 0 || children)
        return QStringLiteral("该编码有下级商品，不能删除！");
    // A row counts as used through its used_tag flag or through a stock-in row in ckv_sr that
    // names it by name or code.
    if (row.value(QStringLiteral("used_tag")).toInt() != 0 || receivedGoods(row))
        return QStringLiteral("该商品已使用，不能删除！");
    return {};
}

Outcome deleteGoods(const QSqlRecord& row, const CodeLevels& levels)
{
    Transaction tx;
    QSqlError err;
    // The delete and the mark renewal share one transaction, so they are committed together or not
    // at all.
    if (tx.ok() && runSql(QStringLiteral("DELETE FROM spzd WHERE rowid=?"), {rowidOf(row)}, &err) &&
        renewGoodsMarks(levels, &err) && tx.commit())
        return Outcome::ok();
    return Outcome::dbError(err.isValid() ? err : tx.lastError());
}

// Recomputes zzbj for every coded row from leafMarks over all codes in headcode order, writing
// only the rows whose mark differs. It then sets point_h to k where the code length equals
// levels.cumulative(k); with cumulative lengths 2 and 4, code 0101 gets point_h 2. It stops at the
// first failing statement and leaves that error in error.
bool renewGoodsMarks(const CodeLevels& levels, QSqlError* error)
{
    CachedQuery q(QStringLiteral("SELECT rowid, headcode, zzbj FROM spzd "
                                 "WHERE headcode IS NOT NULL ORDER BY headcode"));
    if (q.lastError().isValid()) {
        *error = q.lastError();
        return false;
    }
    QList<qint64> ids;
    QStringList codes;
    QList<bool> stored;
    while (q.next()) {
        ids << q.value(0).toLongLong();
        codes << q.value(1).toString();
        stored << (q.value(2).toInt() != 0);
    }
    // finish ends the read before any update starts.
    q.finish();
    // Rows without a code are set to zzbj 1 only when there are at least two coded rows.
    if (ids.size() >= 2 &&
        !runSql(QStringLiteral("UPDATE spzd SET zzbj=1 WHERE headcode IS NULL AND zzbj=0"), {},
                error))
        return false;
    // marks lines up with ids by index because codes and ids were filled in the same loop.
    const QList<bool> marks = leafMarks(codes);
    for (int i = 0; i < ids.size(); ++i)
        if (marks[i] != stored[i] && !runSql(QStringLiteral("UPDATE spzd SET zzbj=? WHERE rowid=?"),
                                             {marks[i] ? 1 : 0, ids[i]}, error))
            return false;
    for (int k = 1; k <= levels.count(); ++k)
        if (!runSql(QStringLiteral("UPDATE spzd SET point_h=? WHERE length(headcode)=? AND "
                                   "(point_h IS NULL OR point_h<>?)"),
                    {k, levels.cumulative(k), k}, error))
            return false;
    return true;
}

// In one transaction, flags as used each row with zzbj 0 and each row whose name or code appears
// in ckv_sr; rows already flagged are left alone.
Outcome markGoodsInUse()
{
    Transaction tx;
    QSqlError err;
    if (tx.ok() &&
        runSql(QStringLiteral("UPDATE spzd SET used_tag=1 WHERE zzbj=0 AND used_tag=0"), {},
               &err) &&
        runSql(QStringLiteral("UPDATE spzd SET used_tag=1 WHERE used_tag=0 AND EXISTS "
                              "(SELECT 1 FROM ckv_sr WHERE wlcode=spzd.name OR "
                              "wlcode=spzd.headcode)"),
               {}, &err) &&
        tx.commit())
        return Outcome::ok();
    return Outcome::dbError(err.isValid() ? err : tx.lastError());
}

Outcome closeCatalogue(const CodeLevels& levels)
{
    Transaction tx;
    QSqlError err;
    // Rows with no name or a blank name are removed, then the marks are renewed in the same
    // transaction.
    if (tx.ok() &&
        runSql(QStringLiteral("DELETE FROM spzd WHERE name IS NULL OR trim(name)=''"), {}, &err) &&
        renewGoodsMarks(levels, &err) && tx.commit())
        return Outcome::ok();
    return Outcome::dbError(err.isValid() ? err : tx.lastError());
}

bool GoodsSearch::isEmpty() const
{
    return warehouse.isEmpty() && codeFrom.isEmpty() && codeTo.isEmpty() && name.isEmpty();
}

// Joins the non-empty filters in a fixed order and appends one bound value per term to values. For
// example, codeFrom 01 and name X give "headcode>=? and name=?" with the values 01 and X. An empty
// search gives an empty string, which catalogueSql then leaves out.
QString GoodsSearch::condition(QVariantList* values) const
{
    QStringList terms;
    const struct {
        const QString* text;
        const char* term;
    } parts[] = {{&warehouse, "bm_sort=? COLLATE NOCASE"},
                 {&codeFrom, "headcode>=?"},
                 {&codeTo, "headcode<=?"},
                 {&name, "name=?"}};
    for (const auto& p : parts) {
        if (p.text->isEmpty())
            continue;
        terms << QString::fromLatin1(p.term);
        *values << *p.text;
    }
    return terms.join(QStringLiteral(" and "));
}

ReportTable catalogueReport(const QList<QSqlRecord>& rows, const QString& coName,
                            const QDate& printDate)
{
    using Kind = ReportTableColumn::Kind;
    ReportTable t;
    t.title = QStringLiteral("商 品 目 录");
    t.headerLines << coName;
    const struct {
        const char* key;
        const char* caption;
        int width;
        Kind kind;
    } columns[] = {
        {"headcode", "商 品 编 码", 3, Kind::Text}, {"name", "商 品 名 称", 5, Kind::Text},
        {"spjm", "商品简码", 3, Kind::Text},        {"spdw", "单位", 2, Kind::Text},
        {"spdj", "单  价", 2, Kind::Number},        {"spgg", "商品规格", 3, Kind::Text},
        {"bm_name", "仓  库  ", 3, Kind::Text}};
    for (const auto& c : columns) {
        ReportTableColumn col;
        col.key = QString::fromLatin1(c.key);
        col.caption = QString::fromUtf8(c.caption);
        col.width = c.width;
        col.kind = c.kind;
        col.decimals = -1; // the unit price as stored: no format rounds it
        col.align = c.kind == Kind::Number ? Qt::AlignRight : Qt::AlignLeft;
        t.columns << col;
    }
    for (const QSqlRecord& r : rows) {
        ReportTableRow row;
        for (const ReportTableColumn& c : t.columns)
            row.values << r.value(c.key);
        t.rows << row;
    }
    t.footerLines << QStringLiteral("打印日期：") +
                         printDate.toString(QStringLiteral("yyyy-MM-dd"));
    return t;
}

BandReport catalogueBandReport(const ReportTable& t)
{
    BandReport r = reportTableBand(t);
    r.pageNumberFormat = QStringLiteral("第%1页 共%2页");
    return r;
}

QSqlRecord emptyGoodsRow()
{
    QSqlRecord r = dbConn().record(QStringLiteral("spzd"));
    // The record has the fields of spzd with every value null, ready to be filled as a new row.
    r.clearValues();
    return r;
}

bool catalogueHasGoods() { return scalar(QStringLiteral("SELECT count(*) FROM spzd")).toInt() > 0; }

QList<Warehouse> warehouses()
{
    QList<Warehouse> out;
    CachedQuery q(QStringLiteral("SELECT bmcode, name FROM bmzd ORDER BY bmcode"));
    while (q.next())
        out.append({q.value(0), q.value(1).toString()});
    return out;
}

} // namespace velk
