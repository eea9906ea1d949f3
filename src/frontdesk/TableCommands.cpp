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

namespace velk {

namespace {

using Status = TableCommandResult::Status;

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

template <typename R> R dbFailure(const QSqlError& e)
{
    R r;
    r.status = Status::DbError;
    r.error = e;
    return r;
}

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

struct TableRow {
    bool found = false;
    bool inUse = false;
    QVariant fwfl;
    QVariant tx;
};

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

QString TableCommands::movedMessage(int fromTable, int toTable)
{
    return QString::number(fromTable) + QStringLiteral(" 号桌的客人的账单已改为  ") +
           QString::number(toTable) + QStringLiteral("  号台。");
}

OpenTableResult TableCommands::openTable(const OpenTableRequest& req)
{
    OpenTableResult res;
    res.txttx = req.reminder.isEmpty() ? QStringLiteral("0") : req.reminder;
    auto failed = [&res](const QSqlError& e) {
        res.status = Status::DbError;
        res.error = e;
        QString text = e.databaseText();
        if (text.isEmpty())
            text = e.text();
        res.message = trapText(text, e.nativeErrorCode());
        if (const QString cause = plainDbCause(e); !cause.isEmpty())
            res.message = cause;
        res.messageIcon = MsgIcon::Exclamation;
        return res;
    };

    int zhao = 0;
    if (!tableNumber(req.table, zhao))
        return res; // Nothing
    // The table is checked inside the transaction that marks it: another desk on the same file
    // waits for the write lock, then finds the table taken.
    Transaction tx;
    if (!tx.ok())
        return failed(tx.lastError());
    QSqlError err;
    TableRow table;
    if (!readTable(zhao, table, err))
        return failed(err);
    if (!table.found) {
        res.status = Status::Refused;
        res.message = trapText(
            QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                           "Requested operation requires a current record."),
            QStringLiteral("3021"));
        res.messageIcon = MsgIcon::Exclamation;
        return res;
    }
    // Whatever its in-use mark says, a table with an open bill is never opened twice.
    if (TableInUse(QString::number(zhao), &err))
        return res;
    if (err.isValid())
        return failed(err);

    // A deposit or reminder that is no number is refused before anything is written; an empty
    // box stands for 0.
    double typed[2] = {0, 0};
    const std::pair<TableValue, QString> boxes[2] = {{TableValue::Reminder, req.reminder},
                                                     {TableValue::Deposit, req.deposit}};
    for (int i = 0; i < 2; ++i) {
        if (boxes[i].second.isEmpty())
            continue;
        const TypedTableValue v = checkTableValue(boxes[i].first, boxes[i].second);
        if (!v.ok) {
            res.status = Status::Refused;
            res.message = v.message;
            res.messageIcon = MsgIcon::Exclamation;
            return res;
        }
        typed[i] = v.value;
    }

    const QTime nowTod(req.now.time().hour(), req.now.time().minute(), req.now.time().second());
    double member = 0, nonMember = 0;
    if (!req.card.isEmpty()) {
        const MemberCardCheck card = CheckMemberCard(req.card, req.password);
        if (card.error.isValid())
            return failed(card.error);
        if (!card.accepted) {
            // A refused card writes nothing and lights nothing.
            res.status = Status::Refused;
            res.message = QStringLiteral("会员卡号错误，请重新输入 ");
            res.messageIcon = MsgIcon::Information;
            return res;
        }
        if (!lookupRate(true, nowTod, zhao, member, &err) ||
            !lookupRate(false, nowTod, zhao, nonMember, &err))
            return failed(err);
    } else {
        if (!lookupRate(false, nowTod, zhao, nonMember, &err))
            return failed(err);
        member = nonMember;
    }
    res.dj = toSingle(member);
    res.dj1 = toSingle(nonMember);

    if (!runSql(QStringLiteral("UPDATE zhdy SET sybj=1, tx=?, fwfl=? WHERE zhao=?"),
                {typed[0], typed[1], zhao}, &err))
        return failed(err);
    CachedQuery ins(
        QStringLiteral("INSERT INTO waimxd(zhao,khao,ksrc,dj,dj1,czyname) VALUES(?,?,?,?,?,?)"),
        {zhao, req.card.isEmpty() ? QVariant() : QVariant(req.card), toDbDateTime(req.now), res.dj,
         res.dj1, req.operatorName});
    if (ins.lastError().isValid())
        return failed(ins.lastError());
    res.billId = ins.lastInsertId().toLongLong();
    if (!tx.commit())
        return failed(tx.lastError());

    res.status = Status::Done;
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
    if (request.billId == 0 && !TableInUse(QString::number(*request.table), &err)) {
        if (err.isValid()) {
            c.discount.error = err;
        }
        return c;
    }
    c.discount = checkDiscount(request.operatorName, toSingle(request.discount));
    if (!c.discount.allowed)
        return c;
    c.ran = true;
    c.settle = settleTable(request);
    return c;
}

TransferPanel TableCommands::transferPanel(const QString& currentTable)
{
    TransferPanel p;
    int zhao = 0;
    if (!tableNumber(currentTable, zhao))
        return p;
    QSqlError err;
    TableRow row;
    if (!readTable(zhao, row, err) || !row.found || !row.inUse ||
        !TableInUse(QString::number(zhao)))
        return p;
    QSqlQuery q = execSql(QStringLiteral(
        "SELECT zhao FROM zhdy z WHERE sybj=0 AND NOT EXISTS "
        "(SELECT 1 FROM waimxd w WHERE w.jsrc IS NULL AND w.zhao=z.zhao) ORDER BY zhao"));
    while (q.next())
        p.freeTables << q.value(0).toString();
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
    if (bill.isEmpty())
        return res; // settled or moved meanwhile
    TableRow source, target;
    if (!readTable(from, source, err) || !readTable(to, target, err))
        return dbFailure<MoveResult>(err);
    const QList<qint64> targetBill = openBillIds(to, err, ok);
    if (!ok)
        return dbFailure<MoveResult>(err);
    if (!target.found || target.inUse || !targetBill.isEmpty()) {
        res.status = Status::Refused;
        res.message = QString::number(to) + QStringLiteral(" 号台不是空闲台位，请重新选择。");
        res.messageIcon = MsgIcon::Exclamation;
        return res;
    }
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
    res.lampOnTable = params().lampControl ? to : 0;
    return res;
}

QStringList TableCommands::exchangePartners(const QString& currentTable)
{
    QStringList list;
    int zhao = 0;
    if (!tableNumber(currentTable, zhao))
        return list;
    QSqlQuery q = execSql(
        QStringLiteral("SELECT zhao FROM zhdy WHERE sybj<>0 AND zhao<>? ORDER BY zhao"), {zhao});
    while (q.next())
        list << q.value(0).toString();
    return list;
}

MoveResult TableCommands::exchangeTables(const QString& table, const QString& otherTable)
{
    MoveResult res;
    int a = 0, b = 0;
    if (otherTable.trimmed().isEmpty() || !tableNumber(table, a) || !tableNumber(otherTable, b) ||
        a == b)
        return res;

    Transaction tx;
    if (!tx.ok())
        return dbFailure<MoveResult>(tx.lastError());
    QSqlError err;
    bool okA = false, okB = false;
    const QList<qint64> billA = openBillIds(a, err, okA);
    const QList<qint64> billB = openBillIds(b, err, okB);
    if (!okA || !okB)
        return dbFailure<MoveResult>(err);
    if (billA.isEmpty() || billB.isEmpty())
        return res;
    TableRow rowA, rowB;
    if (!readTable(a, rowA, err) || !readTable(b, rowB, err))
        return dbFailure<MoveResult>(err);
    const QString ta = QString::number(a), tb = QString::number(b);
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

TableCommands::SettleBoxes TableCommands::settleBoxes(const SettleResult& r)
{
    using Status = SettleResult::Status;
    SettleBoxes b;
    b.txtmony = r.chargeText();
    if (r.status == Status::Settled || r.status == Status::NoOpenBill)
        b.txtzk = QStringLiteral("0");
    else
        b.txtzk = r.cardDiscount;
    if (r.ok()) {
        b.txtCkvZc = r.goodsText();
        b.txtHj = r.totalText();
    }
    return b;
}

} // namespace velk
