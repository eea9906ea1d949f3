/*
 * Runs the front desk's table commands: opening a table, settling it, moving an open bill to a
 * free table, and swapping the open bills of two tables. Each write parses the table numbers first
 * and then works inside one Transaction. It reads the zhdy row and any open waimxd bill (one with
 * jsrc IS NULL), updates both, and commits. Results carry a status (Nothing, Refused, DbError or
 * Done) with a message and icon for the caller to show. Opening is split into Opening's steps,
 * which run in a fixed order and stop at the first false. settleBoxes turns a settle result into
 * the texts of the desk's boxes.
 */
#include "frontdesk/TableCommands.h"
#include "frontdesk/TableValues.h"

#include "charging/BillingRules.h"
#include "charging/MemberCard.h"
#include "charging/Rates.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/DbError.h"
#include "foundation/Parameters.h"
#include "foundation/Session.h"
#include "foundation/VbText.h"

#include <QSqlQuery>
#include <tuple>

namespace velk {

namespace {

using Status = TableCommandResult::Status;

// Parses with wholeNumber and sets zhao to 0 when the text is no whole number. The return says
// whether it parsed, and callers treat false as "do nothing".
bool tableNumber(const QString& text, int& zhao)
{
    const std::optional<int> n = wholeNumber(text);
    zhao = n.value_or(0);
    return n.has_value();
}

// The toolbar's form of an error: description, two blanks, number.
QString trapText(const QString& description, const QString& number)
{
    return description + QStringLiteral("  ") + number;
}

// Works for any result type with status and error members. The message stays empty, unlike
// Opening::failed, and every other field keeps its default.
template <typename R> R dbFailure(const QSqlError& e)
{
    R r;
    r.status = Status::DbError;
    r.error = e;
    return r;
}

// Returns the ids of table zhao's open bills in ascending order. ok false means the query failed
// and err holds why; an empty list with ok true means the table has no open bill.
QList<qint64> openBillIds(int zhao, QSqlError& err, bool& ok)
{
    QList<qint64> ids;
    CachedQuery q(QStringLiteral("SELECT id FROM waimxd WHERE jsrc IS NULL AND zhao=? ORDER BY id"),
                  {zhao});
    ok = !q.lastError().isValid();
    if (!ok) {
        err = q.lastError();
        return ids;
    }
    while (q.next())
        ids << q.value(0).toLongLong();
    return ids;
}

// found is false when zhao has no zhdy row. fwfl and tx stay as QVariant so transfer and exchange
// can write them back unchanged.
struct TableRow {
    bool found = false;
    bool inUse = false;
    QVariant fwfl;
    QVariant tx;
};

// Returns false only on a query error; a missing row is success with found false. row is reset
// first so a reused TableRow keeps no fields from an earlier table.
bool readTable(int zhao, TableRow& row, QSqlError& err)
{
    CachedQuery q(QStringLiteral("SELECT sybj, fwfl, tx FROM zhdy WHERE zhao=?"), {zhao});
    if (q.lastError().isValid()) {
        err = q.lastError();
        return false;
    }
    row = TableRow{};
    if (q.next()) {
        row.found = true;
        row.inUse = q.value(0).toInt() != 0;
        row.fwfl = q.value(1);
        row.tx = q.value(2);
    }
    return true;
}

} // namespace

// Takes the operator name and the clock once, so every step of one open uses the same time.
OpenTableRequest OpenTableRequest::current(const QString& table, const QString& card,
                                           const QString& password, const QString& reminder,
                                           const QString& deposit)
{
    OpenTableRequest r;
    r.table = table;
    r.card = card;
    r.password = password;
    r.reminder = reminder;
    r.deposit = deposit;
    r.operatorName = session().czyName;
    r.now = Clock::now();
    return r;
}

// Used for both transfer and exchange, so an exchange reports as a move from the first table to
// the second.
QString TableCommands::movedMessage(int fromTable, int toTable)
{
    return QString::number(fromTable) + QStringLiteral(" 号桌的客人的账单已改为  ") +
           QString::number(toTable) + QStringLiteral("  号台。");
}

namespace {

// The steps of opening a table, inside its transaction. Each returns false when the open stops;
// the result then says why (its status stays Nothing for a table already open).
class Opening {
public:
    // Keeps references, so the request and result must outlive the Opening. checkTable sets
    // m_zhao, which the later steps rely on, so checkTable must run first.
    Opening(const OpenTableRequest& req, OpenTableResult& res) : m_req(req), m_res(res) {}

    bool failed(const QSqlError& e);
    bool refused(const QString& message, MsgIcon icon);
    bool checkTable(int zhao);
    bool readBoxes();
    bool ratesAtOpen();
    bool markAndInsert();

private:
    const OpenTableRequest& m_req;
    OpenTableResult& m_res;
    int m_zhao = 0;
    double m_reminder = 0;
    double m_deposit = 0;
};

// Uses databaseText, or text when that is empty, with the native code appended in toolbar form. A
// non-empty plainDbCause replaces that message. It returns false so a step can end with return
// failed(err).
bool Opening::failed(const QSqlError& e)
{
    m_res.status = Status::DbError;
    m_res.error = e;
    QString text = e.databaseText();
    if (text.isEmpty())
        text = e.text();
    m_res.message = trapText(text, e.nativeErrorCode());
    if (const QString cause = plainDbCause(e); !cause.isEmpty())
        m_res.message = cause;
    m_res.messageIcon = MsgIcon::Exclamation;
    return false;
}

bool Opening::refused(const QString& message, MsgIcon icon)
{
    m_res.status = Status::Refused;
    m_res.message = message;
    m_res.messageIcon = icon;
    return false;
}

// The table is checked inside the transaction that marks it: another desk on the same file
// waits for the write lock, then finds the table taken.
bool Opening::checkTable(int zhao)
{
    // Saved before any check so ratesAtOpen and markAndInsert use the same table.
    m_zhao = zhao;
    QSqlError err;
    TableRow table;
    if (!readTable(zhao, table, err))
        return failed(err);
    if (!table.found)
        return refused(
            trapText(QStringLiteral("Either BOF or EOF is True, or the current record has been "
                                    "deleted. Requested operation requires a current record."),
                     QStringLiteral("3021")),
            MsgIcon::Exclamation);
    // Whatever its in-use mark says, a table with an open bill is never opened twice.
    if (TableInUse(QString::number(zhao), &err))
        return false;
    // A true TableInUse above returns false without setting a status, so the result stays Nothing.
    // When it returns false, a valid err means the check itself failed.
    if (err.isValid())
        return failed(err);
    return true;
}

// A deposit or reminder that is no number is refused before anything is written; an empty box
// stands for 0.
bool Opening::readBoxes()
{
    // Each tuple pairs a box's kind and text with the field that receives its value. A refused
    // reminder stops before the deposit is checked. Example: reminder "" and deposit "50" leave
    // m_reminder at 0 and store checkTableValue's value for "50" in m_deposit.
    const std::tuple<TableValue, QString, double*> boxes[2] = {
        {TableValue::Reminder, m_req.reminder, &m_reminder},
        {TableValue::Deposit, m_req.deposit, &m_deposit}};
    for (const auto& [kind, text, value] : boxes) {
        if (text.isEmpty())
            continue;
        const TypedTableValue v = checkTableValue(kind, text);
        if (!v.ok)
            return refused(v.message, MsgIcon::Exclamation);
        *value = v.value;
    }
    return true;
}

bool Opening::ratesAtOpen()
{
    // Drops milliseconds, so the rate lookup sees the request's time to the second.
    const QTime nowTod(m_req.now.time().hour(), m_req.now.time().minute(),
                       m_req.now.time().second());
    QSqlError err;
    double member = 0, nonMember = 0;
    // With a card, the card is checked and then both rates are looked up. Without one, the
    // non-member rate serves as both; a non-member rate of 30 gives dj and dj1 both toSingle(30).
    if (!m_req.card.isEmpty()) {
        const MemberCardCheck card = CheckMemberCard(m_req.card, m_req.password);
        if (card.error.isValid())
            return failed(card.error);
        // A refused card writes nothing and lights nothing.
        if (!card.accepted)
            return refused(QStringLiteral("会员卡号错误，请重新输入 "), MsgIcon::Information);
        // The shared err reports whichever lookup failed. The second lookup is not tried when the
        // first fails.
        if (!lookupRate(true, nowTod, m_zhao, member, &err) ||
            !lookupRate(false, nowTod, m_zhao, nonMember, &err))
            return failed(err);
    } else {
        if (!lookupRate(false, nowTod, m_zhao, nonMember, &err))
            return failed(err);
        member = nonMember;
    }
    // dj holds the member rate and dj1 the non-member rate, both narrowed by toSingle.
    m_res.dj = toSingle(member);
    m_res.dj1 = toSingle(nonMember);
    return true;
}

bool Opening::markAndInsert()
{
    QSqlError err;
    // Marks the table in use, with the reminder going to tx and the deposit to fwfl, in the order
    // of the bound values.
    if (!runSql(QStringLiteral("UPDATE zhdy SET sybj=1, tx=?, fwfl=? WHERE zhao=?"),
                {m_reminder, m_deposit, m_zhao}, &err))
        return failed(err);
    // An empty card is stored as a NULL khao; ksrc gets the request's time and czyname the
    // operator.
    CachedQuery ins(
        QStringLiteral("INSERT INTO waimxd(zhao,khao,ksrc,dj,dj1,czyname) VALUES(?,?,?,?,?,?)"),
        {m_zhao, m_req.card.isEmpty() ? QVariant() : QVariant(m_req.card), toDbDateTime(m_req.now),
         m_res.dj, m_res.dj1, m_req.operatorName});
    if (ins.lastError().isValid())
        return failed(ins.lastError());
    // billId is the new bill's row id, taken from the insert.
    m_res.billId = ins.lastInsertId().toLongLong();
    return true;
}

} // namespace

OpenTableResult TableCommands::openTable(const OpenTableRequest& req)
{
    OpenTableResult res;
    // Set before anything can stop the open, so txttx comes back even with Nothing or Refused; an
    // empty reminder becomes "0".
    res.txttx = req.reminder.isEmpty() ? QStringLiteral("0") : req.reminder;
    int zhao = 0;
    // A table box that is no number returns with only txttx set.
    if (!tableNumber(req.table, zhao))
        return res; // Nothing
    Opening open(req, res);
    Transaction tx;
    if (!tx.ok()) {
        open.failed(tx.lastError());
        return res;
    }
    // The steps short-circuit in this order, and each failing step has already filled res.
    // Returning without commit leaves nothing committed.
    if (!open.checkTable(zhao) || !open.readBoxes() || !open.ratesAtOpen() || !open.markAndInsert())
        return res;
    if (!tx.commit()) {
        open.failed(tx.lastError());
        return res;
    }
    res.status = Status::Done;
    // lampOn follows the lampControl parameter and is set only after a successful commit.
    res.lampOn = params().lampControl;
    // The card's discount belongs to the settlement, not to the next table the cashier picks.
    res.txtzk = QStringLiteral("0");
    return res;
}

TableCommands::SettleCommand TableCommands::settle(const SettleRequest& request)
{
    SettleCommand c;
    QSqlError err;
    // A named bill was open a moment ago; the settlement checks it again inside its transaction.
    if (!request.table)
        return c;
    // billId 0 means no bill was named, so the table must have an open bill now. A lookup error is
    // passed back in discount.error.
    if (request.billId == 0 && !TableInUse(QString::number(*request.table), &err)) {
        if (err.isValid()) {
            c.discount.error = err;
        }
        return c;
    }
    // Works on a copy so forcing the discount to zero never changes the caller's request.
    SettleRequest req = request;
    // The discount box is locked for an operator who may not discount, so whatever it shows was
    // typed by nobody: such a bill is at full price, or at the discount of the card it is on.
    if (!mayGrantDiscount(req.operatorName, &err)) {
        if (err.isValid()) {
            c.discount.error = err;
            return c;
        }
        req.discount = 0;
        req.discountText = QStringLiteral("0");
    }
    // The discount is narrowed before the check. When it is not allowed, ran stays false and
    // c.discount says why.
    c.discount = checkDiscount(req.operatorName, toSingle(req.discount));
    if (!c.discount.allowed)
        return c;
    // ran tells the caller that settleTable ran and that c.settle holds its result.
    c.ran = true;
    c.settle = settleTable(req);
    return c;
}

TransferPanel TableCommands::transferPanel(const QString& currentTable)
{
    TransferPanel p;
    int zhao = 0;
    // The panel stays hidden unless the table parses, has a zhdy row, is marked in use, and has an
    // open bill.
    if (!tableNumber(currentTable, zhao))
        return p;
    QSqlError err;
    TableRow row;
    if (!readTable(zhao, row, err) || !row.found || !row.inUse ||
        !TableInUse(QString::number(zhao)))
        return p;
    // A free table has sybj 0 and no open waimxd bill.
    CachedQuery q(QStringLiteral(
        "SELECT zhao FROM zhdy z WHERE sybj=0 AND NOT EXISTS "
        "(SELECT 1 FROM waimxd w WHERE w.jsrc IS NULL AND w.zhao=z.zhao) ORDER BY zhao"));
    while (q.next())
        p.freeTables << q.value(0).toString();
    // With no free table to choose, show stays false.
    if (p.freeTables.isEmpty())
        return p;
    p.table = QString::number(zhao);
    p.show = true;
    return p;
}

MoveResult TableCommands::transferTable(const QString& fromTable, const QString& toTable)
{
    MoveResult res;
    int from = 0, to = 0;
    // An empty or non-number target, or a move onto the same table, returns Nothing.
    if (toTable.trimmed().isEmpty() || !tableNumber(fromTable, from) || !tableNumber(toTable, to) ||
        from == to)
        return res;

    Transaction tx;
    if (!tx.ok())
        return dbFailure<MoveResult>(tx.lastError());
    QSqlError err;
    bool ok = false;
    const QList<qint64> bill = openBillIds(from, err, ok);
    if (!ok)
        return dbFailure<MoveResult>(err);
    // No open bill on the source returns Nothing.
    if (bill.isEmpty())
        return res; // settled or moved meanwhile
    TableRow source, target;
    if (!readTable(from, source, err) || !readTable(to, target, err))
        return dbFailure<MoveResult>(err);
    const QList<qint64> targetBill = openBillIds(to, err, ok);
    if (!ok)
        return dbFailure<MoveResult>(err);
    // The target must have a zhdy row, must not be marked in use, and must have no open bill.
    if (!target.found || target.inUse || !targetBill.isEmpty()) {
        res.status = Status::Refused;
        res.message = QString::number(to) + QStringLiteral(" 号台不是空闲台位，请重新选择。");
        res.messageIcon = MsgIcon::Exclamation;
        return res;
    }
    // Moves open bills, then ckv_zc rows with jzbj=0 (whose zhao is bound as text), then frees the
    // source and marks the target with the source's fwfl and tx. The first failing statement
    // returns DbError before commit.
    if (!runSql(QStringLiteral("UPDATE waimxd SET zhao=? WHERE zhao=? AND jsrc IS NULL"),
                {to, from}, &err) ||
        !runSql(QStringLiteral("UPDATE ckv_zc SET zhao=? WHERE zhao=? AND jzbj=0"),
                {QString::number(to), QString::number(from)}, &err) ||
        !runSql(QStringLiteral("UPDATE zhdy SET sybj=0, fwfl=0, tx=0 WHERE zhao=?"), {from},
                &err) ||
        !runSql(QStringLiteral("UPDATE zhdy SET sybj=1, fwfl=?, tx=? WHERE zhao=?"),
                {source.fwfl, source.tx, to}, &err))
        return dbFailure<MoveResult>(err);
    if (!tx.commit())
        return dbFailure<MoveResult>(tx.lastError());
    res.status = Status::Done;
    res.message = movedMessage(from, to);
    res.messageIcon = MsgIcon::Information;
    // lampOnTable names the target when lampControl is set and is 0 otherwise.
    res.lampOnTable = params().lampControl ? to : 0;
    return res;
}

QStringList TableCommands::exchangePartners(const QString& currentTable)
{
    QStringList list;
    int zhao = 0;
    if (!tableNumber(currentTable, zhao))
        return list;
    // Lists every other table whose sybj is nonzero; exchangeTables checks for open bills itself.
    CachedQuery q(QStringLiteral("SELECT zhao FROM zhdy WHERE sybj<>0 AND zhao<>? ORDER BY zhao"),
                  {zhao});
    while (q.next())
        list << q.value(0).toString();
    return list;
}

MoveResult TableCommands::exchangeTables(const QString& table, const QString& otherTable)
{
    MoveResult res;
    int a = 0, b = 0;
    // Same guards as transferTable: an empty or non-number other table, or the same table twice,
    // returns Nothing.
    if (otherTable.trimmed().isEmpty() || !tableNumber(table, a) || !tableNumber(otherTable, b) ||
        a == b)
        return res;

    Transaction tx;
    if (!tx.ok())
        return dbFailure<MoveResult>(tx.lastError());
    QSqlError err;
    bool okA = false, okB = false;
    const QList<qint64> billA = openBillIds(a, err, okA);
    // Both lookups run before ok is checked, and err holds whichever failed, preferring the
    // second.
    const QList<qint64> billB = openBillIds(b, err, okB);
    if (!okA || !okB)
        return dbFailure<MoveResult>(err);
    // Both tables need an open bill; otherwise the result is Nothing.
    if (billA.isEmpty() || billB.isEmpty())
        return res;
    TableRow rowA, rowB;
    if (!readTable(a, rowA, err) || !readTable(b, rowB, err))
        return dbFailure<MoveResult>(err);
    const QString ta = QString::number(a), tb = QString::number(b);
    // One CASE statement swaps both ways: with a=3 and b=7, rows on 3 become 7 and rows on 7 fall
    // to ELSE and become 3. Two plain updates would move the first set back. sybj is left as it
    // was.
    if (!runSql(QStringLiteral("UPDATE waimxd SET zhao=CASE zhao WHEN ? THEN ? ELSE ? END "
                               "WHERE jsrc IS NULL AND zhao IN (?,?)"),
                {a, b, a, a, b}, &err) ||
        !runSql(QStringLiteral("UPDATE ckv_zc SET zhao=CASE zhao WHEN ? THEN ? ELSE ? END "
                               "WHERE jzbj=0 AND zhao IN (?,?)"),
                {ta, tb, ta, ta, tb}, &err) ||
        !runSql(QStringLiteral("UPDATE zhdy SET fwfl=?, tx=? WHERE zhao=?"),
                {rowB.fwfl, rowB.tx, a}, &err) ||
        !runSql(QStringLiteral("UPDATE zhdy SET fwfl=?, tx=? WHERE zhao=?"),
                {rowA.fwfl, rowA.tx, b}, &err))
        return dbFailure<MoveResult>(err);
    if (!tx.commit())
        return dbFailure<MoveResult>(tx.lastError());
    res.status = Status::Done;
    res.message = movedMessage(a, b);
    res.messageIcon = MsgIcon::Information;
    return res;
}

// txtmony always takes chargeText. txtzk is cleared only for Settled or NoOpenBill and otherwise
// keeps its default. Goods and total are filled only when r.ok().
TableCommands::SettleBoxes TableCommands::settleBoxes(const SettleResult& r)
{
    using Status = SettleResult::Status;
    SettleBoxes b;
    b.txtmony = r.chargeText();
    // A refused card's discount is not left behind for the next try without that card.
    if (r.status == Status::Settled || r.status == Status::NoOpenBill)
        b.txtzk = QStringLiteral("0");
    if (r.ok()) {
        b.txtCkvZc = r.goodsText();
        b.txtHj = r.totalText();
    }
    return b;
}

} // namespace velk
