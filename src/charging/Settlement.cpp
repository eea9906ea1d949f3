/*
 * Settles one open table bill inside a single database transaction. settleTable builds a Settling
 * object over the request and the result, then runs its steps in a fixed order: find the open
 * bill, check the clock, check the card, prepare the charge input, write one or two bill rows,
 * debit stored value, settle goods and release the table. It stops at the first step that returns
 * false, and that step has already recorded the reason in the shared SettleResult. computeCharge
 * works out the time charge with no database access, for both the single-span case and the split
 * case. Settling carries the working state between steps: table number, open rows, discount, card,
 * payment kind and the two rates. Only after every step succeeds is the transaction committed and
 * finish() run to fill in the bill's summary.
 */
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

// Card kinds compared against m_res.bill.cardKind by rateAt, fkfsOf and debitStoredValue; kCash is
// also the kind checkCard assigns when neither card nor password is entered.
const QString kCash = QStringLiteral("现金");
const QString kDiscountCard = QStringLiteral("优惠卡");
const QString kCashCard = QStringLiteral("现金卡");
const QString kCashDiscountCard = QStringLiteral("现金优惠卡");

// Fixed errors for a Null non-member rate (writeSingleRow) and for a start or period time that
// does not parse (findOpenBill, prepareCharge); failed() reports them as DbError like any query
// error.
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

// Payment kind for fkfs: kCash for kDiscountCard and kCash, the card-payment text for the two
// stored-value kinds, and Null for any other kind, so coalesce in the UPDATEs keeps the row's
// existing fkfs.
QVariant fkfsOf(const QString& kind)
{
    if (kind == kDiscountCard || kind == kCash)
        return kCash;
    if (kind == kCashCard || kind == kCashDiscountCard)
        return QStringLiteral("刷卡");
    return {};
}

// Hours ":" minutes in two digits.
QString durationText(qint64 minutes)
{
    // For 125 minutes: 125 / 60 gives 2 and 125 % 60 gives 5, padded to "05", so the text is
    // "2:05"; the hours are never padded.
    return QString::number(minutes / 60) + QLatin1Char(':') +
           QStringLiteral("%1").arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// An open bill row as findOpenBill reads it: ksrcText keeps the stored start text so it can be
// written back unchanged, ksrc is its parsed form, and dj1 is the stored non-member rate, which
// may be Null.
struct OpenRow {
    qint64 id = 0;
    QDateTime ksrc;
    QString ksrcText;
    QVariant dj1;
};

} // namespace

// Settled, NoOpenBill and NotATable all map to ok, so a caller that needs to tell them apart must
// read status.
Outcome SettleResult::outcome() const
{
    switch (status) {
    case Status::CardRefused:
    case Status::BalanceShort:
    case Status::ClockBehind:
        return Outcome::refused(message, messageIcon);
    case Status::DbError:
        return Outcome::dbError(error);
    default:
        return Outcome::ok();
    }
}

// Empty until settleTable has computed the charge, so a request that stopped earlier (no table, no
// open bill, clock or card refusal) has no charge text.
std::optional<QString> SettleResult::chargeText() const
{
    if (!bill.tableAmount)
        return std::nullopt;
    return vbCStr(bill.tableAmount->toDouble());
}

QString SettleResult::goodsText() const { return vbCStr(bill.goodsTotal.toDouble()); }
QString SettleResult::totalText() const { return vbCStr(bill.total.toDouble()); }

QString SettledBill::timeUsedText() const { return durationText(minutes); }

SettleRequest SettleRequest::current(const QString& table, const QString& card,
                                     const QString& password, const QString& discount,
                                     const QString& deposit)
{
    SettleRequest r;
    // A table text that is not a whole number leaves table empty; then no bill id is looked up,
    // and settleTable returns NotATable.
    r.table = wholeNumber(table);
    r.card = card;
    r.password = password;
    r.discount = vbVal(discount);
    r.discountText = discount;
    r.deposit = Money::fromDouble(vbVal(deposit));
    r.operatorName = session().czyName;
    r.businessDate = session().yyDate;
    r.now = Clock::now();
    // Names the lowest open id at this moment, and findOpenBill checks inside the transaction that
    // it is still open. With no open row, min(id) is Null, which reads as 0 and means the table's
    // first open bill.
    if (r.table)
        r.billId =
            scalar(QStringLiteral("SELECT min(id) FROM waimxd WHERE jsrc IS NULL AND zhao=?"),
                   {*r.table})
                .toLongLong();
    return r;
}

QString boardDuration(const QDateTime& start, const QDateTime& end)
{
    return durationText(GetFzs(start, end));
}

ChargeOutput computeCharge(const ChargeInput& in)
{
    ChargeOutput out;
    const TableRules rules{in.zdxffz, in.zxjffz};
    // Discount is in tenths: 8 charges 80 % of the amount, and 0 or anything of 10 or more leaves
    // the amount unchanged.
    const bool discounted = in.discount > 0 && in.discount < 10;
    // Split only when the rates at start and at now differ and prepareCharge found the start of
    // the current period.
    out.split = in.startRate != in.currentRate && in.boundary.has_value();
    if (!out.split) {
        // Also a bill whose rates differ while no period holds the present moment: the whole
        // stay at the rate it started with.
        ChargeSegment& s = out.first;
        splitHours(GetFzs(in.start, in.end), s.h, s.m);
        applyMinuteRules(s.h, s.m, rules, in.freeMinutes);
        // On a single span the minute rules always apply, and a discounted amount is rounded to
        // the configured precision.
        double amount = spanAmount(s.h, s.m, in.startRate, in.precision);
        if (discounted)
            amount = chargeRounding(in.discount / 10.0 * amount, in.precision);
        s.amount = Money::fromDouble(amount);
        out.total = s.amount;
        return out;
    }
    ChargeSegment& a = out.first;
    // The first segment runs from the start to the boundary at the start rate; the mode together
    // with the span length decides whether the minute rules apply to it.
    const qint64 firstMinutes = GetFzs(in.start, *in.boundary);
    splitHours(firstMinutes, a.h, a.m);
    if (rulesOnSplitSpan(rulesOnFirstSpan(in.minChargeMode), firstMinutes))
        applyMinuteRules(a.h, a.m, rules, in.freeMinutes);
    double first = spanAmount(a.h, a.m, in.startRate, in.precision);
    // The first segment's discounted amount is only narrowed to single precision, not rounded; the
    // rounding of the total absorbs the difference.
    if (discounted)
        first = toSingle(in.discount / 10.0 * first);

    ChargeSegment& b = out.second;
    const qint64 secondMinutes = GetFzs(*in.boundary, in.end);
    splitHours(secondMinutes, b.h, b.m);
    if (rulesOnSplitSpan(rulesOnSecondSpan(in.minChargeMode), secondMinutes))
        applyMinuteRules(b.h, b.m, rules, in.freeMinutes);
    double second = spanAmount(b.h, b.m, in.currentRate, in.precision);
    if (discounted)
        second = chargeRounding(in.discount / 10.0 * second, in.precision);

    // A split bill is always whole money units; the second row takes the difference.
    const double total = chargeRounding(first + second, 0);
    a.amount = Money::fromDouble(first);
    // If first is 12.6 and total comes out as 20, the second row gets 7.4 whatever its own
    // computed figure was, so the two rows add up exactly to out.total.
    b.amount = Money::fromDouble(toSingle(total - first));
    out.total = Money::fromDouble(total);
    return out;
}

namespace {

// The statements of the settlement's writes: fixed texts, prepared once per connection. A Null
// card or payment kind keeps what the row holds.
const QString kUpdateFirstRow = QStringLiteral(
    "UPDATE waimxd SET khao=coalesce(?,khao), dj=?, sc1=?, sc=?, je=?, je1=?, djid=?, jsrc=?, "
    "rc=?, czyname=?, dzbj='1', fkfs=coalesce(?,fkfs) WHERE id=?");
// Takes the same fourteen values as kInsertSecondRow, in the same order, plus the row id as a
// fifteenth for the WHERE; djid holds the first open row's id, which links the two rows.
const QString kUpdateSecondRow = QStringLiteral(
    "UPDATE waimxd SET khao=coalesce(?,khao), zhao=?, ksrc=?, sc1=?, sc=?, dj=?, dj1=?, je=?, "
    "je1=?, djid=?, jsrc=?, rc=?, dzbj='1', czyname=?, fkfs=coalesce(?,fkfs) WHERE id=?");
// Its placeholders match writeSecondSegment's values list one to one, with dzbj fixed in the text.
const QString kInsertSecondRow =
    QStringLiteral("INSERT INTO waimxd(khao,zhao,ksrc,sc1,sc,dj,dj1,je,je1,djid,jsrc,rc,dzbj,"
                   "czyname,fkfs) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,'1',?,?)");

// One settlement inside its transaction, step by step. Each step returns false when the
// settlement stops; res then says why.
class Settling {
public:
    // Holds references to the request and the result, so both must outlive it; settleTable keeps
    // all three on its stack.
    Settling(const SettleRequest& req, SettleResult& res) : m_req(req), m_res(res) {}

    bool findOpenBill();
    bool checkClock();
    bool checkCard();
    bool prepareCharge(ChargeInput& in);
    bool writeSingleRow(const ChargeOutput& charge);
    bool writeSplitRows(const ChargeOutput& charge, const QDateTime& boundary);
    bool writeFirstSegment(const ChargeSegment& a, const QString& boundaryText, SettledBillRow& r1);
    bool writeSecondSegment(const ChargeOutput& charge, const QString& boundaryText,
                            SettledBillRow& r2);
    bool debitStoredValue();
    bool settleGoods();
    bool releaseTable();
    void finish();

    // Records the error as DbError and returns false, so a step can end with return failed(...);
    // settleTable also uses it for transaction errors.
    bool failed(const QSqlError& e)
    {
        m_res.status = SettleResult::Status::DbError;
        m_res.error = e;
        return false;
    }

private:
    bool rateAt(const QTime& t, double& rate);
    bool run(const QString& sql, const QVariantList& values);
    bool addToMember(double hours, Money amount);
    QVariantList rowValues(const SettledBillRow& row) const;

    const SettleRequest& m_req;
    SettleResult& m_res;
    int m_zhao = 0;
    QList<OpenRow> m_open;
    double m_discount = 0; // in tenths: the card's own, or the typed one
    QString m_discountText;
    QString m_nowText;
    QVariant m_card; // Null without one
    // Result of fkfsOf; Null for kinds it does not list.
    QVariant m_fkfs;
    // Whole-unit rates at the start's time of day and at now's, filled in by prepareCharge and
    // compared to decide the split.
    double m_startRate = 0;
    double m_currentRate = 0;
};

bool Settling::run(const QString& sql, const QVariantList& values)
{
    CachedQuery q(sql, values);
    // True on success; otherwise the error is recorded through failed(), which returns false.
    return !q.lastError().isValid() || failed(q.lastError());
}

bool Settling::findOpenBill()
{
    m_zhao = *m_req.table;
    // Ordered by id, so when no bill is named the lowest open id comes first.
    CachedQuery q(QStringLiteral(
                      "SELECT id, ksrc, dj1 FROM waimxd WHERE jsrc IS NULL AND zhao=? ORDER BY id"),
                  {m_zhao});
    if (q.lastError().isValid())
        return failed(q.lastError());
    while (q.next()) {
        OpenRow r;
        r.id = q.value(0).toLongLong();
        r.ksrcText = q.value(1).toString();
        r.ksrc = fromDbDateTime(r.ksrcText);
        r.dj1 = q.value(2);
        m_open << r;
    }
    if (m_req.billId != 0) {
        // Still open on this table, inside the transaction: another desk may have settled or
        // moved it since the cashier pressed the key.
        qsizetype named = -1;
        // Moving the named row to the front makes it the bill that every later step settles. The
        // other open rows stay behind it, where writeSecondSegment may reuse the next one.
        for (qsizetype i = 0; i < m_open.size(); ++i)
            if (m_open.at(i).id == m_req.billId)
                named = i;
        if (named < 0)
            m_open.clear();
        else
            m_open.move(named, 0);
    }
    if (m_open.isEmpty()) {
        m_res.status = SettleResult::Status::NoOpenBill;
        return false;
    }
    // A start text that does not parse stops here as a type mismatch, before any charge is
    // computed.
    if (!m_open.first().ksrc.isValid())
        return failed(typeMismatch());
    return true;
}

// A clock set back, or another desk's clock ahead of this one, would give a negative time and
// charge, and credit a stored-value card: nothing is settled until the clock is right.
bool Settling::checkClock()
{
    const OpenRow& first = m_open.first();
    // A difference of zero minutes passes; only a start later than now is refused.
    if (GetFzs(first.ksrc, m_req.now) >= 0)
        return true;
    m_res.status = SettleResult::Status::ClockBehind;
    m_res.message = QStringLiteral("此台开始时间：%1\n本机现在时间：%2\n"
                                   "开始时间晚于本机时间，不能结帐。\n"
                                   "请先把本机时钟调整正确，再结帐。")
                        .arg(first.ksrcText, toDbDateTime(m_req.now));
    m_res.messageIcon = MsgIcon::Critical;
    return false;
}

bool Settling::checkCard()
{
    m_discount = m_req.discount;
    m_discountText = m_req.discountText;
    // An empty card becomes Null, so coalesce in the UPDATEs keeps the row's existing khao.
    m_card = m_req.card.isEmpty() ? QVariant() : QVariant(m_req.card);
    // Only when both are empty is the bill treated as cash with no check; a password alone still
    // goes to CheckMemberCard with an empty card.
    if (m_req.card.isEmpty() && m_req.password.isEmpty()) {
        m_res.bill.cardKind = kCash;
    } else {
        const MemberCardCheck card = CheckMemberCard(m_req.card, m_req.password);
        if (card.error.isValid())
            return failed(card.error);
        if (!card.accepted) {
            m_res.status = SettleResult::Status::CardRefused;
            m_res.message = QStringLiteral("会员卡错误或密码错误,请重新输入!");
            m_res.messageIcon = MsgIcon::Information;
            return false;
        }
        m_res.bill.cardKind = card.kind;
        // The card's own discount replaces the typed one in both places: the value used for the
        // charge and the text shown on the bill.
        if (card.discount) {
            m_discount = *card.discount;
            m_discountText = vbCStr(*card.discount);
            m_res.cardDiscount = m_discountText;
        }
    }
    m_fkfs = fkfsOf(m_res.bill.cardKind);
    return true;
}

// The rate at a time of day by card kind, in whole units.
bool Settling::rateAt(const QTime& t, double& rate)
{
    const QString& kind = m_res.bill.cardKind;
    const bool noCard = m_req.card.isEmpty() && m_req.password.isEmpty();
    QSqlError err;
    double r = 0;
    // With no card, and for kCashCard, the non-member rate is used; the two discount kinds use the
    // member rate. Any other kind looks nothing up, and rate becomes wholeRate(0).
    if (noCard || kind == kCashCard) {
        if (!lookupRate(false, t, m_zhao, r, &err))
            return failed(err);
    } else if (kind == kDiscountCard || kind == kCashDiscountCard) {
        if (!lookupRate(true, t, m_zhao, r, &err))
            return failed(err);
    }
    rate = wholeRate(r);
    return true;
}

bool Settling::prepareCharge(ChargeInput& in)
{
    const OpenRow& first = m_open.first();
    // Times of day are rebuilt from hour, minute and second, dropping milliseconds before the rate
    // and period lookups.
    const QTime startTod(first.ksrc.time().hour(), first.ksrc.time().minute(),
                         first.ksrc.time().second());
    const QTime nowTod(m_req.now.time().hour(), m_req.now.time().minute(),
                       m_req.now.time().second());
    if (!rateAt(startTod, m_startRate) || !rateAt(nowTod, m_currentRate))
        return false;
    TableRules rules;
    QSqlError err;
    if (!loadTableRules(m_zhao, rules, &err))
        return failed(err);

    in.start = first.ksrc;
    in.end = m_req.now;
    in.startRate = m_startRate;
    in.currentRate = m_currentRate;
    in.zdxffz = rules.zdxffz;
    in.zxjffz = rules.zxjffz;
    in.freeMinutes = params().freeMinutes;
    in.minChargeMode = params().minChargeMode;
    in.precision = params().settlePrecision;
    in.discount = m_discount;
    // The boundary is looked up only when the rates differ; a Null period start leaves it empty,
    // and computeCharge then charges the whole stay at the start rate.
    if (m_startRate != m_currentRate) {
        QVariant start;
        if (!periodStartAt(nowTod, m_zhao, start, &err))
            return failed(err);
        if (!start.isNull()) {
            const QTime k = fromDbTime(start.toString());
            if (!k.isValid())
                return failed(typeMismatch());
            // The boundary takes now's date with the period's start time.
            in.boundary = QDateTime(m_req.now.date(), k);
        }
    }
    m_nowText = toDbDateTime(m_req.now);
    return true;
}

bool Settling::addToMember(double hours, Money amount)
{
    // Called once for each written segment, so a split bill adds the hours and amounts of both
    // segments to the card's totals.
    return run(QStringLiteral("UPDATE user_lb SET jslj=jslj+?, jelj=jelj+? WHERE khao=?"),
               {hours, amount.toDouble(), m_req.card});
}

QString hoursAndMinutes(const ChargeSegment& s)
{
    // Hours and minutes joined by a colon through vbStr, without the two-digit padding of
    // durationText.
    return vbStr(static_cast<double>(s.h)) + QLatin1Char(':') + vbStr(static_cast<double>(s.m));
}

double hoursOf(const ChargeSegment& s)
{
    // For example, 2 h 30 m gives 2.5 hours.
    return static_cast<double>(s.h) + static_cast<double>(s.m) / 60.0;
}

bool Settling::writeSingleRow(const ChargeOutput& charge)
{
    const OpenRow& first = m_open.first();
    // Rounding a missing non-member rate fails; the split rows just carry the Null.
    if (first.dj1.isNull())
        return failed(nullError());
    const double dj1 = first.dj1.toDouble();
    const ChargeSegment& s = charge.first;
    const double hours = hoursOf(s);
    SettledBillRow row;
    row.id = first.id;
    row.ksrc = first.ksrcText;
    row.jsrc = m_nowText;
    row.dj = Money::fromDouble(m_startRate);
    row.dj1 = Money::fromDouble(dj1);
    row.sc1 = hoursAndMinutes(s);
    // sc is rounded half-even to four decimals and then narrowed to single precision. je1 is rate
    // times hours rounded half-even to whole units, unlike the unrounded single-precision figure
    // on split rows.
    row.sc = toSingle(roundHalfEven(hours, 4));
    row.je = s.amount;
    row.je1 = roundHalfEven(dj1 * hours, 0);
    row.fkfs = m_fkfs;
    // djid is the row's own id; the member totals receive the same rounded hours that are stored
    // in sc.
    if (!run(kUpdateFirstRow,
             {m_card, m_startRate, row.sc1, row.sc, row.je.toSql(), row.je1, first.id, m_nowText,
              toDbDate(m_req.businessDate), m_req.operatorName, m_fkfs, first.id}) ||
        !addToMember(row.sc, s.amount))
        return false;
    m_res.rows << row;
    return true;
}

// The first segment ends at the boundary on the open row.
bool Settling::writeFirstSegment(const ChargeSegment& a, const QString& boundaryText,
                                 SettledBillRow& r1)
{
    const OpenRow& first = m_open.first();
    // A Null dj1 reads as 0 here, and the row's je1 is written to the database as Null.
    const double dj1 = first.dj1.toDouble();
    r1.id = first.id;
    r1.ksrc = first.ksrcText;
    r1.jsrc = boundaryText;
    r1.dj = Money::fromDouble(m_startRate);
    r1.dj1 = Money::fromDouble(dj1);
    r1.sc = toSingle(hoursOf(a));
    r1.sc1 = hoursAndMinutes(a);
    r1.je = a.amount;
    r1.je1 = toSingle(dj1 * hoursOf(a));
    r1.fkfs = m_fkfs;
    return run(kUpdateFirstRow,
               {m_card, m_startRate, r1.sc1, r1.sc, r1.je.toSql(),
                first.dj1.isNull() ? QVariant() : QVariant(r1.je1), first.id, boundaryText,
                toDbDate(m_req.businessDate), m_req.operatorName, m_fkfs, first.id}) &&
           addToMember(r1.sc, a.amount);
}

// The second segment, from the boundary to now, at the present rate, on a row of its own.
bool Settling::writeSecondSegment(const ChargeOutput& charge, const QString& boundaryText,
                                  SettledBillRow& r2)
{
    const QTime nowTod(m_req.now.time().hour(), m_req.now.time().minute(),
                       m_req.now.time().second());
    double nonMember = 0;
    QSqlError err;
    // The second row's non-member rate is looked up again at now's time of day, because the open
    // row's dj1 belongs to the start.
    if (!lookupRate(false, nowTod, m_zhao, nonMember, &err))
        return failed(err);
    nonMember = toSingle(nonMember);
    const ChargeSegment& b = charge.second;
    r2.ksrc = boundaryText;
    r2.jsrc = m_nowText;
    r2.dj = Money::fromDouble(m_currentRate);
    r2.dj1 = Money::fromDouble(nonMember);
    r2.sc = toSingle(hoursOf(b));
    r2.sc1 = hoursAndMinutes(b);
    r2.je = b.amount;
    r2.je1 = toSingle(nonMember * hoursOf(b));
    r2.fkfs = m_fkfs;
    QVariantList values{m_card,
                        m_zhao,
                        boundaryText,
                        r2.sc1,
                        r2.sc,
                        m_currentRate,
                        nonMember,
                        r2.je.toSql(),
                        r2.je1,
                        m_open.first().id,
                        m_nowText,
                        toDbDate(m_req.businessDate),
                        m_req.operatorName,
                        m_fkfs};
    if (m_open.size() > 1) {
        // An abnormal second open row is reused for the second segment.
        r2.id = m_open.at(1).id;
        if (!run(kUpdateSecondRow, values << r2.id))
            return false;
    } else {
        // A new row's id comes from lastInsertId, and inserted records that the row was created
        // rather than reused.
        CachedQuery q(kInsertSecondRow, values);
        if (q.lastError().isValid())
            return failed(q.lastError());
        r2.id = q.lastInsertId().toLongLong();
        r2.inserted = true;
    }
    // The member total receives the second row's share, total minus the first amount: the same
    // difference that the second row's amount holds.
    return addToMember(r2.sc, charge.total - charge.first.amount);
}

bool Settling::writeSplitRows(const ChargeOutput& charge, const QDateTime& boundary)
{
    const QString boundaryText = toDbDateTime(boundary);
    SettledBillRow r1, r2;
    if (!writeFirstSegment(charge.first, boundaryText, r1) ||
        !writeSecondSegment(charge, boundaryText, r2))
        return false;
    m_res.rows << r1 << r2;
    return true;
}

// Stored value: only the time charge is paid from the card.
bool Settling::debitStoredValue()
{
    // The kind is trimmed here, unlike the exact comparisons in rateAt and fkfsOf.
    const QString kind = m_res.bill.cardKind.trimmed();
    if (kind != kCashCard && kind != kCashDiscountCard)
        return true;
    Money yk;
    {
        CachedQuery q(QStringLiteral("SELECT yk FROM user_lb WHERE khao=?"), {m_req.card});
        if (q.lastError().isValid())
            return failed(q.lastError());
        yk = q.next() ? Money::fromVariant(q.value(0)) : Money();
    }
    const Money due = *m_res.bill.tableAmount;
    // An equal balance passes. A short balance returns before settleTable commits, so the bill
    // rows already written in this transaction are not committed.
    if (yk < due) {
        m_res.status = SettleResult::Status::BalanceShort;
        m_res.message = QStringLiteral("金额不足，请先存款！");
        m_res.messageIcon = MsgIcon::Exclamation;
        return false;
    }
    m_res.bill.balance = yk - due;
    return run(QStringLiteral("UPDATE user_lb SET yk=? WHERE khao=?"),
               {m_res.bill.balance->toSql(), m_req.card});
}

// Goods of the table, each lowered once by the member or non-member reduction.
bool Settling::settleGoods()
{
    CachedQuery q(QStringLiteral("SELECT id, wlcode, \"count\", price, amount FROM ckv_zc "
                                 "WHERE jzbj=0 AND zhao=? ORDER BY id"),
                  {QString::number(m_zhao)});
    if (q.lastError().isValid())
        return failed(q.lastError());
    while (q.next()) {
        SettledGoodsLine g;
        g.id = q.value(0).toLongLong();
        g.name = q.value(1).toString();
        g.count = q.value(2).toDouble();
        g.price = Money::fromVariant(q.value(3));
        Money amount = Money::fromVariant(q.value(4));
        {
            CachedQuery c(QStringLiteral("SELECT sp_max, sp_mix FROM spzd WHERE name=? LIMIT 1"),
                          {g.name});
            if (c.lastError().isValid())
                return failed(c.lastError());
            if (c.next())
                amount -= Money::fromVariant(m_req.card.isEmpty() ? c.value(1) : c.value(0));
        }
        g.amount = amount;
        // The goods total sums the reduced amounts, and finish() adds it to the time charge.
        m_res.bill.goodsTotal += amount;
        // Paid today: the money reports count it on this business date, the stock on its rc.
        if (!run(QStringLiteral("UPDATE ckv_zc SET amount=?, jzbj=1, czyname=?, dzbj='1', jzrc=? "
                                "WHERE id=?"),
                 {amount.toSql(), m_req.operatorName, toDbDate(m_req.businessDate), g.id}))
            return false;
        m_res.bill.goods << g;
    }
    return true;
}

// The deposit the table recorded, before the release clears it; the typed one without.
bool Settling::releaseTable()
{
    {
        CachedQuery q(QStringLiteral("SELECT fwfl FROM zhdy WHERE zhao=?"), {m_zhao});
        if (q.lastError().isValid())
            return failed(q.lastError());
        m_res.bill.deposit =
            q.next() && !q.value(0).isNull() ? Money::fromVariant(q.value(0)) : m_req.deposit;
    }
    // Runs after the deposit read because this statement zeroes fwfl.
    return run(QStringLiteral("UPDATE zhdy SET sybj=0, fwfl=0, tx=0 WHERE zhao=?"), {m_zhao});
}

void Settling::finish()
{
    // Runs only after a successful commit, so Settled and the summary fields appear only when
    // every write went through.
    const OpenRow& first = m_open.first();
    SettledBill& bill = m_res.bill;
    m_res.status = SettleResult::Status::Settled;
    m_res.billId = first.id;
    // The total is the reduced goods plus the time charge; the deposit is not subtracted.
    bill.total = bill.goodsTotal + *bill.tableAmount;
    bill.startText = first.ksrcText;
    bill.endText = m_nowText;
    bill.minutes = GetFzs(first.ksrc, m_req.now);
    bill.rate = Money::fromDouble(m_startRate);
    bill.discount = m_discountText;
    // The lamp-off flag follows the lamp-control parameter, not the table.
    m_res.lampOff = params().lampControl;
}

} // namespace

SettleResult settleTable(const SettleRequest& req)
{
    SettleResult res;
    res.bill.card = req.card;
    if (!req.table)
        return res; // NotATable
    res.bill.table = *req.table;

    // Every read and write from findOpenBill through releaseTable runs inside this one
    // transaction.
    Transaction tx;
    Settling s(req, res);
    if (!tx.ok()) {
        s.failed(tx.lastError());
        return res;
    }
    ChargeInput in;
    // The order matters: checkCard sets the card kind that rateAt, called from prepareCharge, uses
    // to choose between member and non-member rates.
    if (!s.findOpenBill() || !s.checkClock() || !s.checkCard() || !s.prepareCharge(in))
        return res;
    const ChargeOutput charge = computeCharge(in);
    // Stored before the writes, so a refused stored-value debit still reports the charge.
    res.bill.tableAmount = charge.total;
    if (!(charge.split ? s.writeSplitRows(charge, *in.boundary) : s.writeSingleRow(charge)) ||
        !s.debitStoredValue() || !s.settleGoods() || !s.releaseTable())
        return res;
    // A failed commit is reported as DbError and finish() is skipped, so the status stays DbError.
    if (!tx.commit()) {
        s.failed(tx.lastError());
        return res;
    }
    s.finish();
    return res;
}

} // namespace velk
