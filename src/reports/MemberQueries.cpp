/*
 * Turns the operator's condition rows into two parallel forms and builds the member queries around
 * one of them. One form is a readable condition text; the other is a WHERE clause with one
 * placeholder per value and its bound values. buildCondition matches each row's caption against
 * the dictionary columns and checks the operator against conditionOperators. It converts dates
 * through typedDateText and numbers through numberValue before binding them. memberQuerySql wraps
 * the clause in the summary or detail SELECT, and memberQueryKeys names the key columns that end
 * that SELECT.
 */
#include "reports/MemberQueries.h"

#include "foundation/Clock.h"
#include "foundation/TypedNumbers.h"
#include "foundation/VbText.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>
#include <limits>

namespace velk {

const QStringList& conditionOperators()
{
    // Built once on first use and returned by reference. buildCondition accepts a row's op only on
    // an exact match, so "LIKE" or " like " is refused.
    static const QStringList ops{QStringLiteral("<"),  QStringLiteral("<="), QStringLiteral(">"),
                                 QStringLiteral(">="), QStringLiteral("="),  QStringLiteral("like"),
                                 QStringLiteral("<>")};
    return ops;
}

QString typedDateText(const QString& text, bool timeAllowed)
{
    // The year takes exactly four digits, and the month and day one or two. An optional time
    // follows after one or more spaces, as H:m with optional :s. The anchors make any trailing
    // text fail the match.
    static const QRegularExpression form(QStringLiteral(
        "^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?: +(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?$"));
    const auto m = form.match(trimBlanks(text));
    if (!m.hasMatch())
        return {};
    // A month of 13, or a day past the month's end, makes an invalid QDate, so such text yields
    // empty rather than rolling over.
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!d.isValid())
        return {};
    // With no time part the date form is returned even when timeAllowed, so a DATETIME field
    // accepts a bare date.
    if (m.captured(4).isEmpty())
        return toDbDate(d);
    if (!timeAllowed)
        return {};
    // Absent seconds capture as empty, and toInt gives 0; an hour of 24 or a minute of 60 makes
    // the time invalid.
    const QTime t(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!t.isValid())
        return {};
    return toDbDateTime(QDateTime(d, t));
}

namespace {

// A typed number as bound: whole numbers as integers.
std::optional<QVariant> numberValue(const QString& text)
{
    // The whole-number check runs first, so "12" binds as a qlonglong; text such as "12.5" falls
    // through to typedDecimal.
    if (const auto whole = typedWhole(text, std::numeric_limits<qint64>::min(),
                                      std::numeric_limits<qint64>::max()))
        return QVariant(qlonglong(*whole));
    if (const auto d = typedDecimal(text))
        return QVariant(*d);
    return std::nullopt;
}

} // namespace

BuiltCondition buildCondition(const QList<ConditionRow>& rows, const QList<DictColumn>& fields)
{
    BuiltCondition b;
    // Records the refusal and returns a copy of b, so the rows built before the refused one keep
    // their text, clause and values.
    auto stop = [&b](const char* message) {
        b.outcome = Outcome::refused(QString::fromUtf8(message));
        return b;
    };
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const ConditionRow& row = rows[i];
        // A row without a value is skipped before any check, so its caption and operator are never
        // validated.
        if (row.value.isEmpty())
            continue;
        const QString caption = trimBlanks(row.field);
        const DictColumn* field = nullptr;
        for (const DictColumn& c : fields)
            if (c.name == caption) {
                field = &c;
                break;
            }
        // A caption that matches no field, or a field whose quoted name comes out empty, is
        // refused; only dictionary codes reach the SQL.
        const QString column = field ? quotedColumnName(field->code) : QString();
        if (column.isEmpty())
            return stop("条件字段输入错误");
        if (!conditionOperators().contains(row.op))
            return stop("条件运算符输入错误");

        // shown goes only into the readable text, and bound is what the placeholder receives. For
        // CHAR the quotes are for display only, and a DATETIME value is shown as typed.
        QString shown = row.value;
        QVariant bound = row.value;
        const QString& type = field->type;
        if (type == QLatin1String("CHAR")) {
            shown = QLatin1Char('\'') + row.value + QLatin1Char('\'');
        } else if (type == QLatin1String("DATE") || type == QLatin1String("DATETIME")) {
            const QString d = typedDateText(row.value, type == QLatin1String("DATETIME"));
            if (d.isEmpty())
                return stop("日期输入错误");
            if (type == QLatin1String("DATE"))
                shown = QLatin1Char('#') + row.value + QLatin1Char('#');
            bound = d;
        } else if (type == QLatin1String("NUME") || type == QLatin1String("INT") ||
                   type == QLatin1String("MON") || type == QLatin1String("BFL")) {
            const auto number = numberValue(row.value);
            if (!number)
                return stop("请输入数字");
            bound = *number;
        }

        // The readable text uses the unquoted code. For an operator other than like, it is joined
        // without spaces: code xm, op "=" and CHAR value abc read as xm='abc'.
        const bool like = row.op == QLatin1String("like");
        const QString text =
            like ? field->code + QStringLiteral(" like ") + shown : field->code + row.op + shown;
        const QString sql = column + (like ? QStringLiteral(" LIKE ?")
                                           : QLatin1Char(' ') + row.op + QStringLiteral(" ?"));
        // The first row with a value opens both strings with no join word.
        if (b.text.isEmpty()) {
            b.text = text;
            b.where = sql;
        } else {
            // The row before joins this row, even when that row itself was empty.
            const QString join = i > 0 ? rows[i - 1].joinAfter : QStringLiteral("and");
            // Only "or", trimmed and in any case, gives OR in the SQL; any other join text, empty
            // included, gives AND, while the readable text shows the join as typed.
            const bool orJoin =
                join.trimmed().compare(QLatin1String("or"), Qt::CaseInsensitive) == 0;
            b.text += QLatin1Char(' ') + join + QLatin1Char(' ') + text;
            b.where += (orJoin ? QStringLiteral(" OR ") : QStringLiteral(" AND ")) + sql;
        }
        // Each row's SQL holds exactly one "?", so the values stay in placeholder order.
        b.values << bound;
    }
    return b;
}

QString memberQuerySql(MemberQuery query, const QString& where)
{
    QString sql;
    // The summary reads user_lb alone and exposes its rowid as card_key.
    if (query == MemberQuery::Summary)
        sql = QStringLiteral("SELECT *, rowid AS card_key FROM user_lb");
    else
        // Named columns: the grid and the report find them by these names. A condition on the
        // member alone reads the cards first and each card's bills by their index, instead of
        // every bill of the years.
        sql =
            QStringLiteral(
                "SELECT waimxd.id AS id, waimxd.ksrc AS ksrc, waimxd.jsrc AS jsrc, waimxd.sc AS "
                "sc, "
                "user_lb.yhm AS yhm, user_lb.khao AS khao, user_lb.sfzh AS sfzh, user_lb.xb AS xb, "
                "user_lb.csrc AS csrc, waimxd.dj AS dj, waimxd.je AS je, waimxd.czyname AS "
                "czyname, "
                "waimxd.rc AS rc, waimxd.sc1 AS sc1, user_lb.rowid AS card_key, "
                "waimxd.id AS bill_key "
                "FROM user_lb %1 waimxd ON user_lb.khao = waimxd.khao")
                .arg(where.contains(QLatin1String("\"waimxd\".")) ? QStringLiteral("INNER JOIN")
                                                                  : QStringLiteral("CROSS JOIN"));
    // The clause is appended as given; its values are bound by the caller.
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return sql;
}

QStringList memberQueryKeys(MemberQuery query)
{
    // A card's bills follow it in the order they were written, as the card's index gives them.
    if (query == MemberQuery::Summary)
        return {QStringLiteral("card_key")};
    // For the detail query, card_key comes before bill_key, matching the last two selected
    // columns.
    return {QStringLiteral("card_key"), QStringLiteral("bill_key")};
}

} // namespace velk
