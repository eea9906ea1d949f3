/*
 * Stores and browses goods voucher lines in one of two tables, chosen by the Vouchers mode, and
 * answers the goods and open-table lookups the voucher window needs. A save goes through save:
 * check validates the typed boxes, then saveChecked opens a transaction. Inside it, the goods are
 * resolved, a sale is placed on a table's open bill or settled at the counter, and writeRow
 * updates the edited row or inserts a new one under the next number. Browsing orders rows by
 * (dj_id, id) and addresses them by id, with 0 meaning no row.
 */
#include "membersgoods/Vouchers.h"

#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/IncomeLedger.h"
#include "foundation/Login.h"
#include "foundation/Session.h"
#include "foundation/SqlStatements.h"
#include "foundation/VbText.h"

#include <QSqlQuery>

namespace velk {

namespace {

// The item and card every counter income row written here is booked under, both when a counter
// sale is placed and when a settled one is re-priced.
const QString kCounterItem = QStringLiteral("商品现金");
const QString kCounterCard = QStringLiteral("0000");

// Runs a lookup and returns its first row as a name and a price. A query error goes into error
// when it is given and yields nothing, the same as an empty result, so callers must test error to
// tell the two apart.
std::optional<GoodsPick> firstGoods(const QString& sql, const QVariantList& values,
                                    QSqlError* error)
{
    CachedQuery q(sql, values);
    if (q.lastError().isValid()) {
        if (error)
            *error = q.lastError();
        return std::nullopt;
    }
    if (!q.next())
        return std::nullopt;
    return GoodsPick{q.value(0).toString(), Money::fromVariant(q.value(1))};
}

// A single id from a query; a missing or null result reads as 0 through QVariant::toLongLong,
// which is how the browse methods report "none".
qint64 idOf(const QString& sql, const QVariantList& values = {})
{
    return scalar(sql, values).toLongLong();
}

QVariant textOrNull(const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); }

} // namespace

VoucherMode voucherModeOf(const QString& spgl_mode)
{
    return spgl_mode == QStringLiteral("sr") ? VoucherMode::StockIn : VoucherMode::Sale;
}

QString voucherTableName(VoucherMode mode)
{
    return mode == VoucherMode::StockIn ? QStringLiteral("ckv_sr") : QStringLiteral("ckv_zc");
}

std::optional<GoodsPick> LookUpGoods(const QString& text, QSqlError* error)
{
    if (text.isEmpty())
        return std::nullopt;
    return firstGoods(QStringLiteral("SELECT name, spdj FROM spzd WHERE headcode=? OR spjm=? OR "
                                     "name=? ORDER BY rowid LIMIT 1"),
                      {text, text, text}, error);
}

std::optional<GoodsPick> goodsByName(const QString& name, QSqlError* error)
{
    if (name.isEmpty())
        return std::nullopt;
    return firstGoods(
        QStringLiteral("SELECT name, spdj FROM spzd WHERE name=? ORDER BY rowid LIMIT 1"), {name},
        error);
}

QStringList goodsNames()
{
    QStringList names;
    // Null and empty names are skipped so the picker never lists a blank entry.
    CachedQuery q(QStringLiteral("SELECT name FROM spzd WHERE name IS NOT NULL AND "
                                 "name<>'' ORDER BY rowid"));
    while (q.next())
        names << q.value(0).toString();
    return names;
}

QStringList openBillTables()
{
    QStringList tables;
    // DISTINCT lists a table with several open bills once.
    CachedQuery q(
        QStringLiteral("SELECT DISTINCT zhao FROM waimxd WHERE jsrc IS NULL ORDER BY zhao"));
    while (q.next())
        tables << q.value(0).toString();
    return tables;
}

namespace {
// The number a box's text begins with, its sign included.
double signedLeadingNumber(const QString& text)
{
    // One leading sign is removed here and reapplied, so leadingNumber only ever sees the text
    // after the sign: "-2.5" gives -2.5 and "+3" gives 3.
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('-')))
        return -leadingNumber(t.mid(1));
    return leadingNumber(t.startsWith(QLatin1Char('+')) ? t.mid(1) : t);
}
} // namespace

// Example: count "3" and price "0.1" multiply to 0.30000000000000004, and 15 significant digits
// print "0.3".
std::optional<QString> voucherAmountText(const QString& count, const QString& price)
{
    if (count.isEmpty() || price.isEmpty())
        return std::nullopt;
    // The product of the figures as typed, unrounded: rounding the price first would lose its
    // fifth decimal three times over.
    double product = signedLeadingNumber(count) * signedLeadingNumber(price);
    // -0 compares equal to 0, so this replaces it with +0: count "-2" times price "0" shows "0".
    if (product == 0)
        product = 0; // no "-0"
    // Fifteen significant digits drop the binary noise (3 x 0.1 is 0.3).
    QString text = QString::number(product, 'g', 15);
    // 'g' switches to an exponent for very large or very small values. For example, 1e16 prints as
    // "1e+16"; with 'f' it becomes "10000000000000000.000…", and the zeros and then the point are
    // chopped to "10000000000000000". Likewise 1e-7 becomes "0.0000001".
    if (text.contains(QLatin1Char('e'))) {
        text = QString::number(product, 'f', 15);
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

QString voucherMoneyText(const QVariant& stored)
{
    // A null or invalid stored value shows an empty box, not "0.00"; any other value is formatted,
    // so 2.5 shows as "2.50".
    if (stored.isNull() || !stored.isValid())
        return {};
    return vbFormat(stored.toDouble(), QStringLiteral("0.00"));
}

// ---- Vouchers

int Vouchers::nextNumber(QSqlError* error) const
{
    // max() over an empty table gives NULL, so the first voucher is number 1; with 41 as the
    // largest, the next is 42. On a query error, error is set and 0 returns.
    CachedQuery q(QStringLiteral("SELECT max(dj_id) FROM ") + table());
    if (q.lastError().isValid()) {
        if (error)
            *error = q.lastError();
        return 0;
    }
    return q.next() && !q.value(0).isNull() ? q.value(0).toInt() + 1 : 1;
}

qint64 Vouchers::firstId() const
{
    return idOf(QStringLiteral("SELECT id FROM %1 ORDER BY dj_id, id LIMIT 1").arg(table()));
}

qint64 Vouchers::lastId() const
{
    return idOf(
        QStringLiteral("SELECT id FROM %1 ORDER BY dj_id DESC, id DESC LIMIT 1").arg(table()));
}

qint64 Vouchers::nextId(qint64 id) const
{
    // The row's own dj_id is read first because the order is by (dj_id, id). An invalid read
    // returns 0 without running the second query.
    const QVariant dj =
        scalar(QStringLiteral("SELECT dj_id FROM %1 WHERE id=?").arg(table()), {id});
    if (!dj.isValid())
        return 0;
    // The row-value comparison steps past equal dj_ids by id, so rows sharing a number are each
    // visited once.
    return idOf(QStringLiteral("SELECT id FROM %1 WHERE (dj_id, id) > (?, ?) "
                               "ORDER BY dj_id, id LIMIT 1")
                    .arg(table()),
                {dj, id});
}

qint64 Vouchers::previousId(qint64 id) const
{
    const QVariant dj =
        scalar(QStringLiteral("SELECT dj_id FROM %1 WHERE id=?").arg(table()), {id});
    if (!dj.isValid())
        return 0;
    return idOf(QStringLiteral("SELECT id FROM %1 WHERE (dj_id, id) < (?, ?) "
                               "ORDER BY dj_id DESC, id DESC LIMIT 1")
                    .arg(table()),
                {dj, id});
}

QSqlRecord Vouchers::row(qint64 id) const
{
    CachedQuery q(QStringLiteral("SELECT * FROM %1 WHERE id=?").arg(table()), {id});
    return q.next() ? q.record() : QSqlRecord();
}

Outcome Vouchers::check(const VoucherInput& in)
{
    // The checks run in this order and the first failure is returned. Empty boxes come first, then
    // an unparsable date, count, price or amount, then the signs. Count "abc" gives badCount,
    // count "0" gives countNotPositive, and a price or amount of 0 passes. An empty date is
    // allowed.
    if (in.goods.isEmpty() || in.count.isEmpty() || in.price.isEmpty() || in.amount.isEmpty())
        return Outcome::refused(VoucherText::goodsEmpty);
    if (!in.date.isEmpty() && !parseBusinessDate(in.date))
        return Outcome::refused(VoucherText::badDate);
    const std::optional<Money> count = Money::parse(in.count);
    if (!count)
        return Outcome::refused(VoucherText::badCount);
    const std::optional<Money> price = Money::parse(in.price);
    if (!price)
        return Outcome::refused(VoucherText::badPrice);
    const std::optional<Money> amount = Money::parse(in.amount);
    if (!amount)
        return Outcome::refused(VoucherText::badAmount);
    if (count->units() <= 0)
        return Outcome::refused(VoucherText::countNotPositive);
    if (price->isNegative())
        return Outcome::refused(VoucherText::negativePrice);
    if (amount->isNegative())
        return Outcome::refused(VoucherText::negativeAmount);
    return Outcome::ok();
}

namespace {

// The columns a voucher row gets, in statement order.
using VoucherFields = QList<QPair<QString, QVariant>>;

// The goods the voucher stores, by name, else by code or short code: the name is stored
// whatever it was typed as.
Outcome findVoucherGoods(const QString& typed, GoodsPick& goods)
{
    // An exact name match is tried first. The code lookup runs only if that found nothing without
    // error, and it can also match names. Either error becomes a database outcome, and no match at
    // all is refused with an information icon.
    QSqlError err;
    std::optional<GoodsPick> found = goodsByName(typed, &err);
    if (!found && !err.isValid())
        found = LookUpGoods(typed, &err);
    if (err.isValid())
        return Outcome::dbError(err);
    if (!found)
        return Outcome::refused(VoucherText::unknownGoods, MsgIcon::Information);
    goods = *found;
    return Outcome::ok();
}

// A settled sale stays where it was paid: its table cannot change, and an edited counter sale
// books the change of its amount and is paid on its voucher's date; goods settled with a table
// keep the settlement's date.
Outcome keepSettledPlace(const QString& tableText, const QSqlRecord& old, Money amount,
                         const QString& date, VoucherFields& fields)
{
    // The stored table is trimmed to match the trimmed box, so only a real change of table is
    // refused.
    const QString oldTable = old.value(QStringLiteral("zhao")).toString().trimmed();
    if (tableText != oldTable)
        return Outcome::refused(VoucherText::settledTable);
    if (oldTable.isEmpty()) {
        // A counter sale books only the difference of its amount. Going from 30 to 45 books 15,
        // going from 30 to 20 books -10, and no change books nothing. The settlement date moves to
        // the voucher's date.
        const Money change = amount - Money::fromVariant(old.value(QStringLiteral("amount")));
        QSqlError err;
        if (!change.isZero() && !AddIncomeRow(session().yyDate, session().czyName, change, 0,
                                              kCounterItem, kCounterCard, &err))
            return Outcome::dbError(err);
        fields.append({QStringLiteral("jzrc"), date});
    }
    return Outcome::ok();
}

// A sale to a table waits for the table's bill as it is now: a table settled or opened since the
// window was loaded is seen as it is.
Outcome toOpenTable(const QString& tableText, VoucherFields& fields)
{
    // A table that is not a whole number finds no bill and is refused just like a table with no
    // open bill. When a table has several open bills, the lowest bill id is used.
    const std::optional<int> zhao = wholeNumber(tableText);
    qint64 bill = 0;
    if (zhao) {
        CachedQuery q(QStringLiteral("SELECT id FROM waimxd WHERE jsrc IS NULL AND "
                                     "zhao=? ORDER BY id LIMIT 1"),
                      {*zhao});
        if (q.lastError().isValid())
            return Outcome::dbError(q.lastError());
        if (q.next())
            bill = q.value(0).toLongLong();
    }
    if (!bill)
        return Outcome::refused(VoucherText::tableNotOpen);
    // The table is stored as the parsed number's text, and the bill's id goes into hyid. The sale
    // is marked unsettled with no settlement date until the table's bill is paid.
    fields.append({QStringLiteral("zhao"), QString::number(*zhao)});
    fields.append({QStringLiteral("hyid"), bill});
    fields.append({QStringLiteral("jzbj"), 0});
    fields.append({QStringLiteral("dzbj"), QVariant()});
    fields.append({QStringLiteral("jzrc"), QVariant()});
    return Outcome::ok();
}

// Over the counter: paid now, so settled now with its income row, on the voucher's date.
Outcome overCounter(Money amount, const QString& date, VoucherFields& fields)
{
    QSqlError err;
    // The income row is written before the voucher row, inside the caller's transaction, so a
    // failure at any later step returns before anything is committed.
    if (!AddIncomeRow(session().yyDate, session().czyName, amount, 0, kCounterItem, kCounterCard,
                      &err))
        return Outcome::dbError(err);
    fields.append({QStringLiteral("zhao"), QVariant()});
    fields.append({QStringLiteral("hyid"), QVariant()});
    fields.append({QStringLiteral("jzbj"), 1});
    fields.append({QStringLiteral("dzbj"), QStringLiteral("1")});
    fields.append({QStringLiteral("jzrc"), date});
    return Outcome::ok();
}

// Where a sale goes: its payment, and its settled place, its table or the counter.
Outcome placeSale(const VoucherInput& in, const QSqlRecord& old, Money amount, const QString& date,
                  VoucherFields& fields)
{
    fields.append({QStringLiteral("fkfs"), textOrNull(in.payment)});
    const QString tableText = in.table.trimmed();
    // Only an edited row that is already settled keeps its place. A new row, or an edited
    // unsettled one, is placed afresh: on the chosen table, or settled at the counter with an
    // income row for its full amount.
    if (!old.isEmpty() && old.value(QStringLiteral("jzbj")).toLongLong() != 0)
        return keepSettledPlace(tableText, old, amount, date, fields);
    if (!tableText.isEmpty())
        return toOpenTable(tableText, fields);
    return overCounter(amount, date, fields);
}

} // namespace

// Writes the fields over the edited row, or as a new row under the next number.
Outcome Vouchers::writeRow(const QList<QPair<QString, QVariant>>& fields, const QSqlRecord& old,
                           qint64 editId, VoucherSaveResult& res) const
{
    // The names and values stay in the same order, so each value binds to its column in the
    // generated statement.
    QStringList names;
    QVariantList values;
    for (const auto& f : fields) {
        names << f.first;
        values << f.second;
    }
    QSqlError err;
    if (editId) {
        // The id is appended last for the WHERE id=? of the update. The number is not rewritten,
        // so it is read back from the old row.
        if (!runSql(updateStatement(table(), names, QStringLiteral("id")), values << editId, &err))
            return Outcome::dbError(err);
        res.id = editId;
        res.number = old.value(QStringLiteral("dj_id")).toInt();
        return Outcome::ok();
    }
    // A new row takes dj_id first, ahead of the other columns, and its id comes from the insert
    // itself.
    res.number = nextNumber(&err);
    if (err.isValid())
        return Outcome::dbError(err);
    names.prepend(QStringLiteral("dj_id"));
    values.prepend(res.number);
    CachedQuery q(insertStatement(table(), names), values);
    if (q.lastError().isValid())
        return Outcome::dbError(q.lastError());
    res.id = q.lastInsertId().toLongLong();
    return Outcome::ok();
}

VoucherSaveResult Vouchers::save(const VoucherInput& in, qint64 editId) const
{
    VoucherSaveResult res;
    // check runs before any transaction; saveChecked relies on it having passed and dereferences
    // the parse results without testing them.
    res.outcome = check(in);
    if (!res.outcome.isOk())
        return res;
    res.outcome = saveChecked(in, editId, res);
    return res;
}

Outcome Vouchers::saveChecked(const VoucherInput& in, qint64 editId, VoucherSaveResult& res) const
{
    const Money count = *Money::parse(in.count);
    const Money price = *Money::parse(in.price);
    const Money amount = *Money::parse(in.amount);
    // An empty date box falls back to the session's business date.
    const QDate date = in.date.isEmpty() ? session().yyDate : *parseBusinessDate(in.date);

    // Every early return below leaves without reaching commit, so the income rows and the voucher
    // row are committed together or not at all.
    Transaction tx;
    if (!tx.ok())
        return Outcome::dbError(tx.lastError());
    GoodsPick goods;
    if (Outcome o = findVoucherGoods(in.goods, goods); !o.isOk())
        return o;
    QSqlRecord old;
    if (editId) {
        // An edited row that has vanished since it was shown is refused rather than re-created.
        old = row(editId);
        if (old.isEmpty())
            return Outcome::refused(VoucherText::gone);
    }
    // "count" is quoted as an SQL identifier. The count is stored as a double, while price and
    // amount go through Money::toSql; empty text boxes store Null.
    VoucherFields fields{
        {QStringLiteral("rc"), toDbDate(date)},
        {QStringLiteral("wlcode"), goods.name},
        {QStringLiteral("\"count\""), count.toDouble()},
        {QStringLiteral("price"), price.toSql()},
        {QStringLiteral("amount"), amount.toSql()},
        {QStringLiteral("czyname"), textOrNull(in.maker)},
        {QStringLiteral("jsr"), textOrNull(in.handler)},
        {QStringLiteral("abs"), textOrNull(in.remarks)},
    };
    // Stock-in vouchers have no table, payment or settlement fields; only sales are placed.
    if (m_mode == VoucherMode::Sale)
        if (Outcome o = placeSale(in, old, amount, toDbDate(date), fields); !o.isOk())
            return o;
    if (Outcome o = writeRow(fields, old, editId, res); !o.isOk())
        return o;
    if (!tx.commit())
        return Outcome::dbError(tx.lastError());
    return Outcome::ok();
}

Outcome Vouchers::deleteRefusal(qint64 id) const
{
    // Only a sale can be settled. A row whose jzbj reads 0, or which is not found, may be deleted.
    if (m_mode == VoucherMode::Sale &&
        scalar(QStringLiteral("SELECT jzbj FROM ckv_zc WHERE id=?"), {id}).toLongLong() != 0)
        return Outcome::refused(VoucherText::settledDelete, MsgIcon::Information);
    return Outcome::ok();
}

Outcome Vouchers::remove(qint64 id) const
{
    Transaction tx;
    if (!tx.ok())
        return Outcome::dbError(tx.lastError());
    // The refusal is checked inside the transaction, so it and the delete see the same state.
    const Outcome refusal = deleteRefusal(id);
    if (!refusal.isOk())
        return refusal;
    QSqlError err;
    if (!runSql(QStringLiteral("DELETE FROM %1 WHERE id=?").arg(table()), {id}, &err))
        return Outcome::dbError(err);
    if (!tx.commit())
        return Outcome::dbError(tx.lastError());
    return Outcome::ok();
}

} // namespace velk
