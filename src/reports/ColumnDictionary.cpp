#include "reports/ColumnDictionary.h"

#include "foundation/Database.h"
#include "foundation/Money.h"
#include "foundation/VbText.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlQueryModel>
#include <QSqlRecord>

namespace velk {

QList<DictRow> dictionaryRows(const QString& code, DictRows which, Outcome* outcome)
{
    QString sql = QStringLiteral("SELECT xh, table_code, table_name, colm_code, colm_name, "
                                 "colm_type, colm_cd, can_show, sum_tag, colm_dq FROM pr_codedict "
                                 "WHERE table_code=?");
    if (which == DictRows::Printable)
        sql += QStringLiteral(" AND can_show='1'");
    sql += which == DictRows::Stored ? QStringLiteral(" ORDER BY rowid")
                                     : QStringLiteral(" ORDER BY xh, rowid");
    QSqlQuery q = execSql(sql, {code});
    QList<DictRow> rows;
    if (outcome)
        *outcome = q.lastError().isValid() ? Outcome::dbError(q.lastError()) : Outcome::ok();
    while (q.next()) {
        DictRow r;
        r.xh = q.value(0).toInt();
        r.tableCode = q.value(1).toString();
        r.tableName = q.value(2).toString();
        r.colmCode = q.value(3).toString();
        r.colmName = q.value(4).toString();
        r.colmType = q.value(5).toString();
        r.colmCd = q.value(6).toInt();
        r.canShow = q.value(7).toString();
        r.sumTag = q.value(8).toString();
        r.colmDq = q.value(9).toString();
        rows << r;
    }
    return rows;
}

Outcome upgradeMemberDictionary()
{
    Transaction t;
    if (!t.ok())
        return Outcome::dbError(t.lastError());
    QSqlQuery mark = execSql(QStringLiteral("SELECT 1 FROM pr_codedict WHERE table_code='hyxf' AND "
                                            "colm_code='ksrc'"));
    if (mark.lastError().isValid())
        return Outcome::dbError(mark.lastError());
    if (mark.next())
        return Outcome::ok();
    const char* const statements[] = {
        "INSERT INTO pr_codedict (xh, table_code, table_name, colm_code, colm_name, colm_type, "
        "colm_cd, can_show) VALUES (40, 'hyxf', '会员消费', 'ksrc', '开始时间', 'DATETIME', 9, 1)",
        "INSERT INTO pr_codedict (xh, table_code, table_name, colm_code, colm_name, colm_type, "
        "colm_cd, can_show) VALUES (45, 'hyxf', '会员消费', 'jsrc', '结束时间', 'DATETIME', 9, 1)",
        "INSERT INTO pr_codedict (xh, table_code, table_name, colm_code, colm_name, colm_type, "
        "colm_cd, can_show) VALUES (50, 'hyxf', '会员消费', 'sc', '时长', 'CHAR', 4, 1)",
        "UPDATE pr_codedict SET colm_cd=7 WHERE colm_code='sfzh' AND table_code='hyxf'",
        "UPDATE pr_codedict SET colm_cd=4, sum_tag='1' WHERE colm_code='je' AND table_code='hyxf'",
        "UPDATE pr_codedict SET colm_cd=4 WHERE colm_code='yhm' AND table_code='hyxf'",
        "UPDATE pr_codedict SET colm_cd=6 WHERE colm_code='rc' AND table_code='hyxf'",
    };
    QSqlError e;
    for (const char* s : statements)
        if (!runSql(QString::fromUtf8(s), {}, &e))
            return Outcome::dbError(e);
    if (!t.commit())
        return Outcome::dbError(t.lastError());
    return Outcome::ok();
}

QStringList conditionOperators()
{
    return {QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"), QStringLiteral(">="),
            QStringLiteral("="), QStringLiteral("like"), QStringLiteral("<>")};
}

namespace {

// A typed date or date and time ("2024-2-3", "2024/02/03", "2024-02-03 10:05[:09]") in its
// stored form, or empty.
QString storedDate(const QString& text)
{
    const QString t = text.trimmed();
    for (const char* f : {"yyyy-M-d", "yyyy/M/d"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(f));
        if (d.isValid())
            return d.toString(QStringLiteral("yyyy-MM-dd"));
    }
    for (const char* f : {"yyyy-M-d H:m:s", "yyyy-M-d H:m", "yyyy/M/d H:m:s", "yyyy/M/d H:m"}) {
        const QDateTime d = QDateTime::fromString(t, QString::fromLatin1(f));
        if (d.isValid())
            return d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    return {};
}

// A dictionary column name as SQL: plain names only, each part quoted.
QString columnSql(const QString& code)
{
    static const QRegularExpression name(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    if (!name.match(code).hasMatch())
        return {};
    QStringList parts = code.split(QLatin1Char('.'));
    for (QString& p : parts)
        p = QLatin1Char('"') + p + QLatin1Char('"');
    return parts.join(QLatin1Char('.'));
}

} // namespace

BuiltCondition buildCondition(const QList<ConditionRow>& rows, const QStringList& joinWords,
                              const QList<DictRow>& dict)
{
    BuiltCondition c;
    for (const ConditionRow& r : rows)
        c.values << r.value;
    for (int i = 0; i < rows.size(); ++i) {
        const ConditionRow& r = rows[i];
        if (r.value.isEmpty())
            continue;
        const QString field = r.field.trimmed();
        const DictRow* d = nullptr;
        for (const DictRow& row : dict)
            if (row.colmName == field) {
                d = &row;
                break;
            }
        const QString column = d ? columnSql(d->colmCode) : QString();
        if (column.isEmpty()) {
            c.message = QStringLiteral("条件字段输入错误");
            return c;
        }
        if (!conditionOperators().contains(r.op)) {
            c.message = QStringLiteral("条件运算符输入错误");
            return c;
        }
        const QString type = d->type();
        QString shown = r.value;
        QVariant bound = r.value;
        if (type == QLatin1String("CHAR")) {
            shown = QLatin1Char('\'') + r.value + QLatin1Char('\'');
        } else if (type == QLatin1String("DATE") || type == QLatin1String("DATETIME")) {
            const QString date = storedDate(r.value);
            if (date.isEmpty()) {
                c.message = QStringLiteral("日期输入错误");
                return c;
            }
            if (type == QLatin1String("DATE"))
                shown = QLatin1Char('#') + r.value + QLatin1Char('#');
            bound = date;
        } else if (type == QLatin1String("NUME") || type == QLatin1String("INT") ||
                   type == QLatin1String("MON") || type == QLatin1String("BFL")) {
            if (!isNumeric(r.value)) {
                c.message = QStringLiteral("请输入数字");
                return c;
            }
            bound = r.value.trimmed().toDouble();
        }
        c.values[i] = shown;
        const bool like = r.op == QLatin1String("like");
        const QString piece = d->colmCode + (like ? QStringLiteral(" like ") : r.op) + shown;
        const QString sqlPiece = column + (like ? QStringLiteral(" LIKE ?") : r.op + QLatin1Char('?'));
        if (c.text.isEmpty()) {
            c.text = piece;
            c.where = sqlPiece;
        } else {
            const QString word = i - 1 < joinWords.size() ? joinWords[i - 1].trimmed() : QString();
            const bool orWord = word.compare(QLatin1String("or"), Qt::CaseInsensitive) == 0;
            c.text += QLatin1Char(' ') + word + QLatin1Char(' ') + piece;
            c.where += orWord ? QStringLiteral(" OR ") : QStringLiteral(" AND ");
            c.where += sqlPiece;
        }
        c.binds << bound;
    }
    return c;
}

QString memberQueryTableCode(MemberQuery q)
{
    return q == MemberQuery::Accounts ? QStringLiteral("hyxflj") : QStringLiteral("hyxf");
}

QString memberConditionTableCode(MemberQuery q)
{
    return q == MemberQuery::Accounts ? QStringLiteral("hyxflj") : QStringLiteral("hyxftj");
}

QSqlQuery runMemberQuery(MemberQuery which, const BuiltCondition& c)
{
    // Aliases name the columns as the dictionary does.
    QString sql = which == MemberQuery::Accounts
                      ? QStringLiteral("SELECT * FROM user_lb")
                      : QStringLiteral(
                            "SELECT waimxd.id AS id, waimxd.ksrc AS ksrc, waimxd.jsrc AS jsrc, "
                            "waimxd.sc AS sc, user_lb.yhm AS yhm, user_lb.khao AS khao, "
                            "user_lb.sfzh AS sfzh, user_lb.xb AS xb, user_lb.csrc AS csrc, "
                            "waimxd.dj AS dj, waimxd.je AS je, waimxd.czyname AS czyname, "
                            "waimxd.rc AS rc, waimxd.sc1 AS sc1 FROM user_lb INNER JOIN waimxd ON "
                            "user_lb.khao = waimxd.khao");
    if (!c.where.isEmpty())
        sql += QStringLiteral(" WHERE ") + c.where;
    QSqlQuery q(dbConn());
    q.setForwardOnly(false);
    if (q.prepare(sql)) {
        for (const QVariant& v : c.binds)
            q.addBindValue(v);
        q.exec();
    }
    return q;
}

namespace {

QString formatted(const QVariant& v, const QString& type)
{
    if (v.isNull())
        return {};
    if (type == QLatin1String("INT") || type == QLatin1String("MON"))
        return QString::number(roundHalfUp(v.toDouble(), 2), 'f', 2);
    if (type == QLatin1String("BFL"))
        return QString::number(roundHalfUp(v.toDouble() * 100, 2), 'f', 2) + QLatin1Char('%');
    if (type == QLatin1String("DATETIME")) {
        const QDateTime t = QDateTime::fromString(v.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return t.isValid() ? t.toString(QStringLiteral("yyyy-MM-dd HH:mm")) : v.toString();
    }
    if (v.typeId() == QMetaType::Double)
        return vbCStr(v.toDouble());
    return v.toString();
}

} // namespace

BandReport dictionaryReport(const QList<DictRow>& printable, QSqlQueryModel& result,
                            const QDate& printDate)
{
    BandReport r;
    if (printable.isEmpty())
        return r;
    const QList<DictRow> cols = printable.mid(0, 30);
    r.title = cols.first().tableName;
    r.headerLines = {printDate.toString(QStringLiteral("yyyy-MM-dd"))};
    while (result.canFetchMore())
        result.fetchMore();
    const QSqlRecord names = result.record();
    QList<int> field;
    bool anySum = false;
    for (const DictRow& d : cols) {
        const QString dq = d.colmDq.trimmed().toUpper();
        const Qt::Alignment a = dq == QLatin1String("C")   ? Qt::AlignHCenter
                                : dq == QLatin1String("R") ? Qt::AlignRight
                                                           : Qt::AlignLeft;
        r.columns << ReportColumn{d.colmName, qMax(1, d.colmCd), a};
        int f = -1;
        for (int i = 0; i < names.count(); ++i)
            if (names.fieldName(i).compare(d.colmCode, Qt::CaseInsensitive) == 0)
                f = i;
        field << f;
        anySum = anySum || d.sumTag == QLatin1String("1");
    }
    QList<Money> sums(cols.size());
    for (int row = 0; row < result.rowCount(); ++row) {
        const QSqlRecord rec = result.record(row);
        QStringList cells;
        for (int c = 0; c < cols.size(); ++c) {
            const QVariant v = field[c] >= 0 ? rec.value(field[c]) : QVariant();
            cells << formatted(v, cols[c].type());
            sums[c] += Money::fromVariant(v);
        }
        r.rows << cells;
    }
    if (anySum) {
        for (int c = 0; c < cols.size(); ++c)
            r.totals << (c == 0 ? QStringLiteral("合  计")
                                : cols[c].sumTag == QLatin1String("1") ? sums[c].toText() : QString());
        if (cols.first().sumTag == QLatin1String("1"))
            r.totals[0] = QStringLiteral("合  计 ") + sums[0].toText();
    }
    return r;
}

} // namespace velk
