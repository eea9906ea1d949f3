/*
 * Implements the member-card operations behind the card editor and the top-up box. Stored columns
 * of user_lb are shown as box texts and read back as stored values: an empty box becomes Null and
 * a date that does not parse becomes Null. saveMemberCard runs the box checks, trims the number,
 * hashes a typed password, and only then opens a transaction. Inside it, it checks that the number
 * is free and inserts or updates the row; a new card also gets an income row. topUpMemberCard
 * raises the balance in the database and books an income row in one transaction. Refusals come
 * back with the index of the box the window should focus.
 */
#include "membersgoods/MemberAccounts.h"

#include "charging/MemberCard.h"

#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/IncomeLedger.h"
#include "foundation/Passwords.h"
#include "foundation/VbText.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace velk {

namespace {

// The item texts written on the income rows for a new card and for a top-up.
const char* const kIssueItem = "开户";
const char* const kTopUpItem = "加款";

// A Null column shows as an empty box. Numbers go through vbCStr and amounts through Money's text.
QString shown(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

QString shownNumber(const QVariant& v) { return v.isNull() ? QString() : vbCStr(v.toDouble()); }

QString shownMoney(const QVariant& v)
{
    return v.isNull() ? QString() : Money::fromVariant(v).toText();
}

// A text box as stored: an empty box is Null.
QVariant text(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }

// A date that is empty or does not parse is stored as Null, not refused. The editor's checks
// refuse bad dates before any write.
QVariant date(const QString& s)
{
    const auto d = parseTypedDate(s);
    return d ? QVariant(toDbDate(*d)) : QVariant();
}

// A hidden running total copied from its box on Enter: its number, or 0.
double total(const QString& s)
{
    const auto m = Money::parse(s);
    return m ? m->toDouble() : 0.0;
}

// Builds the result for a refusal; the window uses box to decide which box gets focus.
CardSaveResult refused(const QString& message, MsgIcon icon, int box)
{
    CardSaveResult r;
    r.outcome = Outcome::refused(message, icon);
    r.box = box;
    return r;
}

CardSaveResult failed(const QSqlError& e)
{
    CardSaveResult r;
    r.outcome = Outcome::dbError(e);
    return r;
}

} // namespace

MemberCardForm newMemberCardForm(bool firstOfEditor)
{
    MemberCardForm f;
    f.xb = QStringLiteral("男");
    f.box[BoxKlx] = firstOfEditor ? QStringLiteral("优惠卡") : QStringLiteral("机时卡");
    f.box[BoxZt] = QStringLiteral("正常");
    return f;
}

// The SELECT column order is the order of the box assignments below. The password column is not
// read. A query error sets error. A number with no row returns nothing and leaves error untouched.
std::optional<MemberCardForm> loadMemberCard(const QString& khao, QSqlError* error)
{
    CachedQuery q(QStringLiteral("SELECT khao, yhm, sfzh, csrc, zz, yk, js, zt, yxrc, "
                                 "zk, jbr, bz, klx, jelj, jslj, xb, hybj "
                                 "FROM user_lb WHERE khao=?"),
                  {khao});
    if (q.lastError().isValid()) {
        if (error)
            *error = q.lastError();
        return std::nullopt;
    }
    if (!q.next())
        return std::nullopt;
    MemberCardForm f;
    f.box[BoxKhao] = shown(q.value(0));
    f.box[BoxYhm] = shown(q.value(1));
    f.box[BoxSfzh] = shown(q.value(2));
    f.box[BoxCsrc] = shown(q.value(3));
    f.box[BoxZz] = shown(q.value(4));
    f.box[BoxYk] = shownMoney(q.value(5));
    f.box[BoxJs] = shownNumber(q.value(6));
    f.box[BoxZt] = shown(q.value(7));
    f.box[BoxYxrc] = shown(q.value(8));
    f.box[BoxZk] = shownNumber(q.value(9));
    f.box[BoxJbr] = shown(q.value(10));
    f.box[BoxBz] = shown(q.value(11));
    f.box[BoxKlx] = shown(q.value(12));
    f.box[BoxJelj] = shownMoney(q.value(13));
    f.box[BoxJslj] = shownNumber(q.value(14));
    f.xb = shown(q.value(15));
    // The member mark counts as set for any nonzero stored value; Null reads as 0.
    f.hybj = q.value(16).toInt() != 0;
    return f;
}

bool cardNumberFree(const QString& khao)
{
    CachedQuery q(QStringLiteral("SELECT 1 FROM user_lb WHERE khao=?"), {khao});
    return !q.next();
}

std::optional<QDate> parseTypedDate(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    // The regular expression accepts only digits and dashes. A text that matches but names no
    // calendar day, such as day 30 of month 2, still fails when QDate rejects it.
    const auto m = form.match(trimBlanks(text));
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

QVariant storedCardPassword(const QString& text)
{
    // An empty password box is stored as Null. Otherwise the stored value is the hash.
    if (text.isEmpty())
        return QVariant();
    return hashCardPassword(text);
}

namespace {

// The checks in the editor's order: an empty amount, hours or discount box becomes "0", a box
// that is not a number is emptied.
CardSaveResult checkCardBoxes(MemberCardForm& form, bool isNew)
{
    auto& box = form.box;
    if (trimBlanks(box[BoxKhao]).isEmpty())
        return refused(QStringLiteral("会员卡号不能为空！"), MsgIcon::Critical, BoxKhao);
    if (trimBlanks(box[BoxYhm]).isEmpty())
        return refused(QStringLiteral("会员姓名不能为空！"), MsgIcon::Critical, BoxYhm);
    if (!box[BoxCsrc].isEmpty() && !parseTypedDate(box[BoxCsrc]))
        return refused(QStringLiteral("会员出生日期格式错误，请输入年-月-日 格式 ！"),
                       MsgIcon::Critical, BoxCsrc);
    if (!box[BoxYxrc].isEmpty() && !parseTypedDate(box[BoxYxrc]))
        return refused(QStringLiteral("会员卡有效日期格式错误，请输入年-月-日 格式 ！"),
                       MsgIcon::Exclamation, BoxYxrc);
    const struct {
        int box;
        const char* message;
    } numbers[] = {
        {BoxYk, "金额请输入数字 ！"}, {BoxJs, "时长请输入数字 ！"}, {BoxZk, "折扣请输入数字 ！"}};
    // The boxes are checked in the order amount, hours, discount, and the first bad one stops the
    // check. Because the empty box was first set to "0", that "0" is what the form shows after a
    // refusal.
    for (const auto& n : numbers) {
        if (box[n.box].isEmpty())
            box[n.box] = QStringLiteral("0");
        if (!Money::parse(box[n.box])) {
            box[n.box].clear();
            return refused(QString::fromUtf8(n.message), MsgIcon::Exclamation, n.box);
        }
    }
    // A new card starts with what was put on it (an edit writes neither), and a discount is
    // given in tenths.
    if (isNew && Money::parse(box[BoxYk])->isNegative())
        return refused(QStringLiteral("金额不能为负数 ！"), MsgIcon::Critical, BoxYk);
    if (isNew && Money::parse(box[BoxJs])->isNegative())
        return refused(QStringLiteral("时长不能为负数 ！"), MsgIcon::Critical, BoxJs);
    // The bounds are inclusive: 0 and 10 pass, and 10.5 is refused.
    if (const Money d = *Money::parse(box[BoxZk]); d.isNegative() || d > Money::yuan(10))
        return refused(QStringLiteral("折扣应在0到10之间 ！"), MsgIcon::Critical, BoxZk);
    // A typed password must be confirmed; an edited card with the box left empty keeps its own.
    if ((!box[BoxMm].isEmpty() || !box[BoxMmAgain].isEmpty()) && box[BoxMmAgain] != box[BoxMm])
        return refused(QStringLiteral("密码输入错误，请重新输入！"), MsgIcon::Critical, BoxMmAgain);
    return {};
}

// A number taken by another card is refused; its own number passes for the card being edited
// (the column compares without case).
CardSaveResult checkCardNumberFree(const QString& khao, const QString& original)
{
    // When a card is edited, its own number is excluded, so saving it unchanged passes. A new card
    // has no original, so any row with the number refuses it.
    CachedQuery q(original.isEmpty() ? QStringLiteral("SELECT 1 FROM user_lb WHERE khao=?")
                                     : QStringLiteral("SELECT 1 FROM user_lb WHERE khao=? AND "
                                                      "khao<>?"),
                  original.isEmpty() ? QVariantList{khao} : QVariantList{khao, original});
    if (q.lastError().isValid())
        return failed(q.lastError());
    if (q.next())
        return refused(QStringLiteral("卡号重复,请重新输入！"), MsgIcon::Critical, BoxKhao);
    return {};
}

// A new card row and its "开户" income row.
CardSaveResult insertCard(const MemberCardForm& form, const QVariant& mm, const QDate& rc,
                          const QString& czyname)
{
    const auto& box = form.box;
    const QString& khao = box[BoxKhao];
    // Dereferencing is sound here: checkCardBoxes has already parsed these boxes as numbers.
    const Money yk = *Money::parse(box[BoxYk]);
    QSqlError err;
    if (!runSql(QStringLiteral("INSERT INTO user_lb (khao, yhm, mm, xb, csrc, sfzh, klx, zt, "
                               "zk, yk, js, jslj, jelj, yxrc, jbr, zz, bz, hybj, khrc) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {khao, text(box[BoxYhm]), mm, text(form.xb), date(box[BoxCsrc]), text(box[BoxSfzh]),
                 text(box[BoxKlx]), text(box[BoxZt]), Money::parse(box[BoxZk])->toDouble(),
                 yk.toDouble(), Money::parse(box[BoxJs])->toDouble(), total(box[BoxJslj]),
                 total(box[BoxJelj]), date(box[BoxYxrc]), text(box[BoxJbr]), text(box[BoxZz]),
                 text(box[BoxBz]), form.hybj ? 1 : 0, toDbDate(Clock::today())},
                &err))
        return failed(err);
    // The income row counts the hours as a whole number, ties to even.
    const qint64 hours = Money::parse(box[BoxJs])->rounded(0).units() / Money::kScale;
    // The income row books the amount put on the card as its amount, with the card number beside
    // it.
    if (!AddIncomeRow(rc, czyname, yk, hours, QString::fromUtf8(kIssueItem), khao, &err))
        return failed(err);
    CardSaveResult r;
    r.inserted = true;
    return r;
}

// The edited card's row: never the balance, the hours or the accumulated totals, which the
// settlement owns while the editor is open.
CardSaveResult updateCard(const MemberCardForm& form, const QVariant& mm, const QString& original)
{
    const auto& box = form.box;
    QString sql = QStringLiteral("UPDATE user_lb SET khao=?, yhm=?, xb=?, csrc=?, sfzh=?, "
                                 "klx=?, zt=?, zk=?, yxrc=?, jbr=?, zz=?, bz=?, hybj=?");
    QVariantList values{box[BoxKhao],       text(box[BoxYhm]),
                        text(form.xb),      date(box[BoxCsrc]),
                        text(box[BoxSfzh]), text(box[BoxKlx]),
                        text(box[BoxZt]),   Money::parse(box[BoxZk])->toDouble(),
                        date(box[BoxYxrc]), text(box[BoxJbr]),
                        text(box[BoxZz]),   text(box[BoxBz]),
                        form.hybj ? 1 : 0};
    // The password is written only when it was changed: the stored form is not typed text.
    if (!box[BoxMm].isEmpty()) {
        // The mm placeholder is appended before WHERE so that the bound values stay in placeholder
        // order; original is always the last value.
        sql += QStringLiteral(", mm=?");
        values << mm;
    }
    sql += QStringLiteral(" WHERE khao=?");
    values << original;
    CachedQuery q(sql, values);
    if (q.lastError().isValid())
        return failed(q.lastError());
    // No row matched original, so the card was deleted or renumbered elsewhere while the editor
    // was open.
    if (q.numRowsAffected() == 0)
        return refused(QStringLiteral("会员卡不存在，请重新选择！"), MsgIcon::Critical, BoxKhao);
    return {};
}

} // namespace

CardSaveResult saveMemberCard(MemberCardForm& form, const QString& original, const QDate& rc,
                              const QString& czyname)
{
    const bool isNew = original.isEmpty();
    if (CardSaveResult r = checkCardBoxes(form, isNew); !r.outcome.isOk())
        return r;
    // The number is trimmed only after the checks and before the duplicate test, so the test and
    // the stored row both use the trimmed text.
    form.box[BoxKhao] = trimBlanks(form.box[BoxKhao]);
    // A typed password is hashed before anything is written: one that cannot be stops the save.
    const QVariant mm = storedCardPassword(form.box[BoxMm]);
    // An empty text from storedCardPassword means the hashing failed. The save stops before the
    // transaction opens.
    if (!form.box[BoxMm].isEmpty() && mm.toString().isEmpty())
        return refused(passwordHashingError().databaseText(), MsgIcon::Critical, BoxMm);

    Transaction t;
    if (!t.ok())
        return failed(t.lastError());
    // The duplicate test runs inside the transaction, so the test and the write are one unit.
    if (CardSaveResult r = checkCardNumberFree(form.box[BoxKhao], original); !r.outcome.isOk())
        return r;
    CardSaveResult r = isNew ? insertCard(form, mm, rc, czyname) : updateCard(form, mm, original);
    if (!r.outcome.isOk())
        return r;
    // An early return above skips this commit.
    if (!t.commit())
        return failed(t.lastError());
    return r;
}

TopUpResult topUpMemberCard(const QString& khao, const QString& credited, const QString& paid,
                            const QDate& rc, const QString& czyname)
{
    TopUpResult r;
    // An empty credited box leaves the status as Ignored with no outcome. Every return after this
    // point is Refused unless the top-up reaches Done.
    if (credited.isEmpty())
        return r;
    r.status = TopUpResult::Status::Refused;
    const auto c = Money::parse(credited);
    if (!c) {
        r.outcome =
            Outcome::refused(QStringLiteral("存入卡中金额请输入数字 ！"), MsgIcon::Exclamation);
        r.box = 0;
        return r;
    }
    const auto p = Money::parse(paid);
    if (!p) {
        r.outcome = Outcome::refused(QStringLiteral("实付金额请输入数字 ！"), MsgIcon::Exclamation);
        r.box = 1;
        return r;
    }
    // Money is put on a card and paid for, never taken off here.
    if (c->isNegative() || p->isNegative()) {
        r.outcome = Outcome::refused(c->isNegative() ? QStringLiteral("存入卡中金额不能为负数 ！")
                                                     : QStringLiteral("实付金额不能为负数 ！"),
                                     MsgIcon::Critical);
        // When both amounts are negative, the credited box is the one named and focused.
        r.box = c->isNegative() ? 0 : 1;
        return r;
    }
    // Shadows the namespace helper: it stores the database error in r and returns a copy of r, so
    // the status stays Refused.
    auto failed = [&r](const QSqlError& e) {
        r.outcome = Outcome::dbError(e);
        return r;
    };
    Transaction t;
    if (!t.ok())
        return failed(t.lastError());
    // Raised where it is stored: a debit settled while the list was open stays debited.
    CachedQuery q(QStringLiteral("UPDATE user_lb SET yk=round(coalesce(yk, 0) + ?, 4) "
                                 "WHERE khao=?"),
                  {c->toDouble(), khao});
    if (q.lastError().isValid())
        return failed(q.lastError());
    // No card matched, so the result is a refusal with no box to focus.
    if (q.numRowsAffected() == 0) {
        r.outcome = Outcome::refused(QStringLiteral("会员卡不存在，请重新选择！"));
        return r;
    }
    QSqlError err;
    // The income row books paid as its amount with 0 hours, and carries credited as the balance
    // change.
    if (!AddIncomeRowWithBalance(rc, czyname, *p, 0, QString::fromUtf8(kTopUpItem), khao, *c, &err))
        return failed(err);
    if (!t.commit())
        return failed(t.lastError());
    r.status = TopUpResult::Status::Done;
    r.outcome = Outcome::ok();
    return r;
}

Outcome deleteMemberCard(const QString& khao)
{
    QSqlError err;
    // A number with no row still gives ok, because the count of affected rows is not checked.
    if (!runSql(QStringLiteral("DELETE FROM user_lb WHERE khao=?"), {khao}, &err))
        return Outcome::dbError(err);
    return Outcome::ok();
}

QStringList cardKinds()
{
    QStringList kinds;
    // A failed query simply gives an empty list.
    CachedQuery q(QStringLiteral("SELECT klx FROM klx ORDER BY rowid"));
    while (q.next())
        kinds << q.value(0).toString();
    return kinds;
}

} // namespace velk
