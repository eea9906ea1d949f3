/*
 * Checks a deposit or reminder typed by the cashier, and writes an accepted value into the table's
 * row. checkTableValue refuses a text in this order: one not shaped like a number, then a negative
 * number, then one out of range. storeTableValue then updates one column of one zhdy row and does
 * not check the value again.
 */
#include "frontdesk/TableValues.h"

#include "foundation/Database.h"
#include "foundation/Money.h"

#include <QRegularExpression>

namespace velk {

namespace {

QString nameOf(TableValue which)
{
    // The value's name, which starts every refusal message.
    return which == TableValue::Deposit ? QStringLiteral("押金") : QStringLiteral("提醒时长");
}

} // namespace

TypedTableValue checkTableValue(TableValue which, const QString& text)
{
    // Optional blanks, an optional sign, digits with at most one point.
    static const QRegularExpression form(
        QStringLiteral("^\\s*[+-]?\\s*(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    TypedTableValue r;
    const QString name = nameOf(which);
    const QString refused = which == TableValue::Deposit
                                ? name + QStringLiteral("请输入不小于 0 的金额，如 50。")
                                : name + QStringLiteral("请输入不小于 0 的分钟数，如 60。");
    if (!form.match(text).hasMatch()) {
        r.message = refused;
        return r;
    }
    // Blanks are dropped so that a sign typed apart from its digits, as in "- 5", is still seen as
    // the first character.
    const QString plain = QString(text).remove(QLatin1Char(' '));
    // A minus refuses only a non-zero number: "-0.0" has no digit from 1 to 9, so it passes and is
    // stored as 0 through qAbs.
    if (plain.startsWith(QLatin1Char('-')) &&
        plain.contains(QRegularExpression(QStringLiteral("[1-9]")))) {
        r.message = refused;
        return r;
    }
    const QString beyond = name + QStringLiteral("超出范围，请重新输入。");
    if (which == TableValue::Deposit) {
        // The deposit is money: what the money type holds.
        const std::optional<Money> m = Money::parse(text);
        if (!m) {
            r.message = beyond;
            return r;
        }
        // The money type is given the text as typed, not the text with its blanks removed.
        r.value = qAbs(m->toDouble());
    } else {
        const double v = qAbs(plain.toDouble());
        // The test is written negated so that a value that compares false, such as NaN, is refused
        // too; "60" gives 60, while "3000000000" is beyond the limit.
        if (!(v <= kMaxReminderMinutes)) {
            r.message = beyond;
            return r;
        }
        r.value = v;
    }
    r.ok = true;
    return r;
}

Outcome storeTableValue(TableValue which, double value, int zhao)
{
    QSqlError error;
    if (!runSql(which == TableValue::Deposit ? QStringLiteral("UPDATE zhdy SET fwfl=? WHERE zhao=?")
                                             : QStringLiteral("UPDATE zhdy SET tx=? WHERE zhao=?"),
                {value, zhao}, &error))
        return Outcome::dbError(error);
    return Outcome::ok();
}

} // namespace velk
