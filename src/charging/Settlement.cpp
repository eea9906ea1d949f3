#include "charging/Settlement.h"

#include "charging/BillingRules.h"
#include "charging/MemberCard.h"
#include "charging/Rates.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Money.h"
#include "foundation/Parameters.h"
#include "foundation/Session.h"
#include "foundation/VbText.h"

#include <QSqlQuery>
#include <cmath>

namespace velk {

namespace {

const QString kCash = QStringLiteral("现金");
const QString kDiscountCard = QStringLiteral("优惠卡");
const QString kCashCard = QStringLiteral("现金卡");
const QString kCashDiscountCard = QStringLiteral("现金优惠卡");

QSqlError nullError()
{
    return QSqlError(QString(), QStringLiteral("Invalid use of Null"), QSqlError::UnknownError,
                     QStringLiteral("94"));
}

QSqlError typeMismatch()
{
    return QSqlError(QString(), QStringLiteral("Type mismatch"), QSqlError::UnknownError,
                     QStringLiteral("13"));
}

QVariant fkfsOf(const QString& kind)
{
    if (kind == kDiscountCard || kind == kCash)
        return kCash;
    if (kind == kCashCard || kind == kCashDiscountCard)
        return QStringLiteral("刷卡");
    return {};
}

// Runs an UPDATE of waimxd row id with the given assignments.
bool updateRow(qint64 id, const QList<QPair<QString, QVariant>>& fields, QSqlError& error)
{
    QStringList sets;
    QVariantList values;
    for (const auto& f : fields) {
        sets << f.first + QStringLiteral("=?");
        values << f.second;
    }
    values << id;
    return runSql(
        QStringLiteral("UPDATE waimxd SET %1 WHERE id=?").arg(sets.join(QLatin1Char(','))), values,
        &error);
}

struct OpenRow {
    qint64 id = 0;
    QDateTime ksrc;
    QString ksrcText;
    QVariant dj1;
};

} // namespace

Outcome SettleResult::outcome() const
{
    switch (status) {
    case Status::CardRefused:
    case Status::BalanceShort:
        return Outcome::refused(message, messageIcon);
    case Status::DbError:
        return Outcome::dbError(error);
    default:
        return Outcome::ok();
    }
}

std::optional<QString> SettleResult::chargeText() const
{
    if (!charge)
        return std::nullopt;
    return vbCStr(charge->toDouble());
}

QString SettleResult::goodsText() const { return vbCStr(goodsTotal.toDouble()); }
QString SettleResult::totalText() const { return vbCStr(grandTotal.toDouble()); }

SettleRequest SettleRequest::current(const QString& table, const QString& card,
                                     const QString& password, const QString& discount,
                                     const QString& deposit)
{
    SettleRequest r;
    r.table = table;
    r.card = card;
    r.password = password;
    r.discount = discount;
    r.deposit = deposit;
    r.operatorName = session().czyName;
    r.businessDate = session().yyDate;
    r.now = Clock::now();
    if (const std::optional<int> zhao = wholeNumber(table))
        r.billId =
            scalar(QStringLiteral("SELECT min(id) FROM waimxd WHERE jsrc IS NULL AND zhao=?"),
                   {*zhao})
                .toLongLong();
    return r;
}

QString boardDuration(const QDateTime& start, const QDateTime& end)
{
    const qint64 n = GetFzs(start, end);
    return QString::number(n / 60) + QLatin1Char(':') +
           QStringLiteral("%1").arg(n % 60, 2, 10, QLatin1Char('0'));
}

ChargeOutput computeCharge(const ChargeInput& in)
{
    ChargeOutput out;
    const TableRules rules{in.zdxffz, in.zxjffz};
    const bool discounted = in.discount > 0 && in.discount < 10;
    out.split = in.startRate != in.currentRate && in.boundary.has_value();
    if (!out.split) {
        // Also a bill whose rates differ while no period holds the present moment: the whole
        // stay at the rate it started with.
        ChargeSegment& s = out.first;
        splitHours(GetFzs(in.start, in.end), s.h, s.m);
        applyMinuteRules(s.h, s.m, rules, in.freeMinutes);
        s.amount = spanAmount(s.h, s.m, in.startRate, in.precision);
        if (discounted)
            s.amount = toSingle(roundHalfEven(in.discount / 10.0 * s.amount, in.precision));
        out.total = s.amount;
        return out;
    }
    ChargeSegment& a = out.first;
    splitHours(GetFzs(in.start, *in.boundary), a.h, a.m);
    if (rulesOnFirstSpan(in.minChargeMode))
        applyMinuteRules(a.h, a.m, rules, in.freeMinutes);
    a.amount = spanAmount(a.h, a.m, in.startRate, in.precision);
    if (discounted)
        a.amount = toSingle(in.discount / 10.0 * a.amount);

    ChargeSegment& b = out.second;
    splitHours(GetFzs(*in.boundary, in.end), b.h, b.m);
    if (rulesOnSecondSpan(in.minChargeMode))
        applyMinuteRules(b.h, b.m, rules, in.freeMinutes);
    b.amount = spanAmount(b.h, b.m, in.currentRate, in.precision);
    if (discounted)
        b.amount = toSingle(roundHalfEven(in.discount / 10.0 * b.amount, in.precision));

    // A split bill is always whole money units; the second row takes the difference.
    out.total = toSingle(roundHalfEven(a.amount + b.amount, 0));
    b.amount = toSingle(out.total - a.amount);
    return out;
}

SettleResult settleTable(const SettleRequest& req)
{
    using Status = SettleResult::Status;
    SettleResult res;
    res.card = req.card;

    const std::optional<int> table = wholeNumber(req.table);
    if (!table) {
        res.status = Status::NotATable;
        return res;
    }
    const int zhao = *table;
    res.table = zhao;
    const QString zhaoText = QString::number(zhao);

    auto failed = [&res](const QSqlError& e) {
        res.status = Status::DbError;
        res.error = e;
        return res;
    };

    Transaction tx;
    if (!tx.ok())
        return failed(tx.lastError());

    // Open bill rows of the table.
    QList<OpenRow> open;
    {
        CachedQuery q(
            QStringLiteral(
                "SELECT id, ksrc, dj1 FROM waimxd WHERE jsrc IS NULL AND zhao=? ORDER BY id"),
            {zhao});
        if (q.lastError().isValid())
            return failed(q.lastError());
        while (q.next()) {
            OpenRow r;
            r.id = q.value(0).toLongLong();
            r.ksrcText = q.value(1).toString();
            r.ksrc = fromDbDateTime(r.ksrcText);
            r.dj1 = q.value(2);
            open << r;
        }
    }
    if (req.billId != 0) {
        // Still open on this table, inside the transaction: another desk may have settled or
        // moved it since the cashier pressed the key.
        qsizetype named = -1;
        for (qsizetype i = 0; i < open.size(); ++i)
            if (open.at(i).id == req.billId)
                named = i;
        if (named < 0)
            open.clear();
        else
            open.move(named, 0);
    }
    if (open.isEmpty()) {
        res.status = Status::NoOpenBill;
        return res;
    }
    const OpenRow& first = open.first();
    if (!first.ksrc.isValid())
        return failed(typeMismatch());

    // Card and its kind.
    QString discountText = req.discount;
    if (req.card.isEmpty() && req.password.isEmpty()) {
        res.cardKind = kCash;
    } else {
        const MemberCardCheck card = CheckMemberCard(req.card, req.password);
        if (card.error.isValid())
            return failed(card.error);
        if (!card.accepted) {
            res.status = Status::CardRefused;
            res.message = QStringLiteral("会员卡错误或密码错误,请重新输入!");
            res.messageIcon = MsgIcon::Information;
            return res;
        }
        res.cardKind = card.kind;
        if (card.discount) {
            discountText = *card.discount;
            res.cardDiscount = discountText;
        }
    }
    const bool noCard = req.card.isEmpty() && req.password.isEmpty();

    // Rate at a time of day by card kind, in whole units.
    auto rateAt = [&](const QTime& t, double& rate, QSqlError& err) {
        rate = 0;
        double r = 0;
        if (noCard || res.cardKind == kCashCard) {
            if (!lookupRate(false, t, zhao, r, &err))
                return false;
        } else if (res.cardKind == kDiscountCard || res.cardKind == kCashDiscountCard) {
            if (!lookupRate(true, t, zhao, r, &err))
                return false;
        }
        rate = wholeRate(r);
        return true;
    };
    const QTime startTod(first.ksrc.time().hour(), first.ksrc.time().minute(),
                         first.ksrc.time().second());
    const QTime nowTod(req.now.time().hour(), req.now.time().minute(), req.now.time().second());
    QSqlError err;
    double startRate = 0, currentRate = 0;
    if (!rateAt(startTod, startRate, err) || !rateAt(nowTod, currentRate, err))
        return failed(err);

    TableRules rules;
    if (!loadTableRules(zhao, rules, &err))
        return failed(err);

    ChargeInput in;
    in.start = first.ksrc;
    in.end = req.now;
    in.startRate = startRate;
    in.currentRate = currentRate;
    in.zdxffz = rules.zdxffz;
    in.zxjffz = rules.zxjffz;
    in.freeMinutes = params().freeMinutes;
    in.minChargeMode = params().minChargeMode;
    in.precision = params().settlePrecision;
    in.discount = vbVal(discountText);
    if (startRate != currentRate) {
        CachedQuery q(
            QStringLiteral(
                "SELECT kssj FROM jfbz WHERE kssj<? AND jssj>? AND zhao=? ORDER BY id LIMIT 1"),
            {toDbTime(nowTod), toDbTime(nowTod), zhao});
        if (q.lastError().isValid())
            return failed(q.lastError());
        if (q.next()) {
            const QTime k = fromDbTime(q.value(0).toString());
            if (!k.isValid())
                return failed(typeMismatch());
            in.boundary = QDateTime(req.now.date(), k);
        }
    }
    const ChargeOutput charge = computeCharge(in);
    res.charge = Money::fromDouble(charge.total);

    const QString nowText = toDbDateTime(req.now);
    const QString rcText = toDbDate(req.businessDate);
    const QVariant fkfs = fkfsOf(res.cardKind);
    auto rowFields = [&](QList<QPair<QString, QVariant>> f) {
        if (!req.card.isEmpty())
            f.prepend({QStringLiteral("khao"), req.card});
        if (!fkfs.isNull())
            f.append({QStringLiteral("fkfs"), fkfs});
        return f;
    };
    auto addToMember = [&](double hours, double amount) {
        return runSql(QStringLiteral("UPDATE user_lb SET jslj=jslj+?, jelj=jelj+? WHERE khao=?"),
                      {hours, amount, req.card}, &err);
    };

    const double dj1 = first.dj1.toDouble();

    if (!charge.split) {
        // Rounding a missing non-member rate fails; the split rows below just carry the Null.
        if (first.dj1.isNull())
            return failed(nullError());
        const ChargeSegment& s = charge.first;
        const double hours = static_cast<double>(s.h) + static_cast<double>(s.m) / 60.0;
        SettledBillRow row;
        row.id = first.id;
        row.ksrc = first.ksrcText;
        row.jsrc = nowText;
        row.dj = startRate;
        row.dj1 = dj1;
        row.sc1 =
            vbStr(static_cast<double>(s.h)) + QLatin1Char(':') + vbStr(static_cast<double>(s.m));
        row.sc = toSingle(roundHalfEven(hours, 4));
        row.je = s.amount;
        row.je1 = roundHalfEven(dj1 * hours, 0);
        row.fkfs = fkfs;
        if (!updateRow(first.id,
                       rowFields({{QStringLiteral("dj"), row.dj},
                                  {QStringLiteral("sc1"), row.sc1},
                                  {QStringLiteral("sc"), row.sc},
                                  {QStringLiteral("je"), row.je},
                                  {QStringLiteral("je1"), row.je1},
                                  {QStringLiteral("djid"), first.id},
                                  {QStringLiteral("jsrc"), nowText},
                                  {QStringLiteral("rc"), rcText},
                                  {QStringLiteral("czyname"), req.operatorName},
                                  {QStringLiteral("dzbj"), QStringLiteral("1")}}),
                       err))
            return failed(err);
        if (!addToMember(row.sc, s.amount))
            return failed(err);
        res.rows << row;
    } else {
        const ChargeSegment& a = charge.first;
        const ChargeSegment& b = charge.second;
        const QString boundaryText = toDbDateTime(*in.boundary);
        const double hours1 = static_cast<double>(a.h) + static_cast<double>(a.m) / 60.0;
        const double hours2 = static_cast<double>(b.h) + static_cast<double>(b.m) / 60.0;

        SettledBillRow r1;
        r1.id = first.id;
        r1.ksrc = first.ksrcText;
        r1.jsrc = boundaryText;
        r1.dj = startRate;
        r1.dj1 = dj1;
        r1.sc = toSingle(hours1);
        r1.sc1 =
            vbStr(static_cast<double>(a.h)) + QLatin1Char(':') + vbStr(static_cast<double>(a.m));
        r1.je = a.amount;
        r1.je1 = toSingle(dj1 * hours1);
        r1.fkfs = fkfs;
        if (!updateRow(first.id,
                       rowFields({{QStringLiteral("dj"), r1.dj},
                                  {QStringLiteral("sc"), r1.sc},
                                  {QStringLiteral("sc1"), r1.sc1},
                                  {QStringLiteral("je"), r1.je},
                                  {QStringLiteral("je1"),
                                   first.dj1.isNull() ? QVariant() : QVariant(r1.je1)},
                                  {QStringLiteral("jsrc"), boundaryText},
                                  {QStringLiteral("rc"), rcText},
                                  {QStringLiteral("czyname"), req.operatorName},
                                  {QStringLiteral("djid"), first.id},
                                  {QStringLiteral("dzbj"), QStringLiteral("1")}}),
                       err))
            return failed(err);
        if (!addToMember(r1.sc, a.amount))
            return failed(err);

        double nonMember = 0;
        if (!lookupRate(false, nowTod, zhao, nonMember, &err))
            return failed(err);
        nonMember = toSingle(nonMember);
        SettledBillRow r2;
        r2.ksrc = boundaryText;
        r2.jsrc = nowText;
        r2.dj = currentRate;
        r2.dj1 = nonMember;
        r2.sc = toSingle(hours2);
        r2.sc1 =
            vbStr(static_cast<double>(b.h)) + QLatin1Char(':') + vbStr(static_cast<double>(b.m));
        r2.je = b.amount;
        r2.je1 = toSingle(nonMember * hours2);
        r2.fkfs = fkfs;
        const auto fields2 = rowFields({{QStringLiteral("zhao"), zhao},
                                        {QStringLiteral("ksrc"), boundaryText},
                                        {QStringLiteral("sc1"), r2.sc1},
                                        {QStringLiteral("sc"), r2.sc},
                                        {QStringLiteral("dj"), r2.dj},
                                        {QStringLiteral("dj1"), r2.dj1},
                                        {QStringLiteral("je"), r2.je},
                                        {QStringLiteral("je1"), r2.je1},
                                        {QStringLiteral("djid"), first.id},
                                        {QStringLiteral("jsrc"), nowText},
                                        {QStringLiteral("rc"), rcText},
                                        {QStringLiteral("dzbj"), QStringLiteral("1")},
                                        {QStringLiteral("czyname"), req.operatorName}});
        if (open.size() > 1) {
            // An abnormal second open row is reused for the second segment.
            r2.id = open.at(1).id;
            if (!updateRow(r2.id, fields2, err))
                return failed(err);
        } else {
            QStringList names, marks;
            QVariantList values;
            for (const auto& f : fields2) {
                names << f.first;
                marks << QStringLiteral("?");
                values << f.second;
            }
            CachedQuery q(QStringLiteral("INSERT INTO waimxd(%1) VALUES(%2)")
                              .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                          values);
            if (q.lastError().isValid())
                return failed(q.lastError());
            r2.id = q.lastInsertId().toLongLong();
            r2.inserted = true;
        }
        if (!addToMember(r2.sc, charge.total - a.amount))
            return failed(err);
        res.rows << r1 << r2;
    }

    // Stored value: only the time charge is paid from the card.
    const QString kind = res.cardKind.trimmed();
    if (kind == kCashCard || kind == kCashDiscountCard) {
        CachedQuery q(QStringLiteral("SELECT yk FROM user_lb WHERE khao=?"), {req.card});
        if (q.lastError().isValid())
            return failed(q.lastError());
        const Money yk = q.next() ? Money::fromVariant(q.value(0)) : Money();
        const Money due = *res.charge;
        if (yk < due) {
            res.status = Status::BalanceShort;
            res.message = QStringLiteral("金额不足，请先存款！");
            res.messageIcon = MsgIcon::Exclamation;
            return res;
        }
        res.storedValue = true;
        res.balanceAfter = yk - due;
        if (!runSql(QStringLiteral("UPDATE user_lb SET yk=? WHERE khao=?"),
                    {res.balanceAfter.toSql(), req.card}, &err))
            return failed(err);
    }

    // Goods of the table, each lowered once by the member or non-member reduction.
    Money goodsTotal;
    {
        CachedQuery q(QStringLiteral("SELECT id, wlcode, \"count\", price, amount FROM ckv_zc "
                                     "WHERE jzbj=0 AND zhao=? ORDER BY id"),
                      {zhaoText});
        if (q.lastError().isValid())
            return failed(q.lastError());
        while (q.next()) {
            SettledGoodsLine g;
            g.id = q.value(0).toLongLong();
            g.name = q.value(1).toString();
            g.count = q.value(2).toDouble();
            g.price = q.value(3).toDouble();
            Money amount = Money::fromVariant(q.value(4));
            CachedQuery c(QStringLiteral("SELECT sp_max, sp_mix FROM spzd WHERE name=? LIMIT 1"),
                          {g.name});
            if (c.lastError().isValid())
                return failed(c.lastError());
            if (c.next())
                amount -= Money::fromVariant(req.card.isEmpty() ? c.value(1) : c.value(0));
            g.amount = amount;
            goodsTotal += amount;
            if (!runSql(QStringLiteral(
                            "UPDATE ckv_zc SET amount=?, jzbj=1, czyname=?, dzbj='1' WHERE id=?"),
                        {amount.toSql(), req.operatorName, g.id}, &err))
                return failed(err);
            res.goods << g;
        }
    }

    // The deposit the table recorded, before the release clears it; the typed one without.
    {
        CachedQuery q(QStringLiteral("SELECT fwfl FROM zhdy WHERE zhao=?"), {zhao});
        if (q.lastError().isValid())
            return failed(q.lastError());
        res.deposit = q.next() && !q.value(0).isNull() ? Money::fromVariant(q.value(0))
                                                       : Money::fromDouble(vbVal(req.deposit));
    }
    if (!runSql(QStringLiteral("UPDATE zhdy SET sybj=0, fwfl=0, tx=0 WHERE zhao=?"), {zhao}, &err))
        return failed(err);
    if (!tx.commit())
        return failed(tx.lastError());

    res.status = Status::Settled;
    res.billId = first.id;
    res.goodsTotal = goodsTotal;
    res.grandTotal = goodsTotal + *res.charge;
    res.startText = first.ksrcText;
    res.boardEnd = nowText;
    res.boardUsed = boardDuration(first.ksrc, req.now);
    res.boardCharge = *res.chargeText();
    res.lampOff = params().lampControl;
    res.discount = discountText;
    return res;
}

} // namespace velk
