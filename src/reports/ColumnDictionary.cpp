/*
 * Reads the column dictionary pr_codedict and turns its rows into grid captions, report layouts
 * and printed report tables. dictionaryColumns loads the rows of one table code. gridCaptions
 * matches those rows to a grid's bound fields, and dictionaryReportLayout places the printable
 * rows side by side. dictionaryReport then reads a whole result model through that layout,
 * formatting each value with dictValueText and adding up the summed columns.
 * upgradeMemberDictionary changes the dictionary itself inside one transaction, and isColumnName
 * and quotedColumnName check and quote the names the dictionary gives for SQL.
 */
#include "reports/ColumnDictionary.h"

#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/LazyQueryModel.h"
#include "foundation/Money.h"
#include "foundation/VbText.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

namespace velk {

QList<DictColumn> dictionaryColumns(const QString& tableCode, bool printableOnly, QSqlError* error)
{
    QList<DictColumn> out;
    // Only tableCode is bound; the printable filter is fixed text appended to the statement. rowid
    // breaks ties between rows with the same xh, so their order is the same on every read.
    CachedQuery q(
        QStringLiteral("SELECT xh, table_code, table_name, colm_code, colm_name, colm_type, "
                       "colm_cd, can_show, sum_tag, colm_dq FROM pr_codedict WHERE table_code=?") +
            (printableOnly ? QStringLiteral(" AND can_show='1'") : QString()) +
            QStringLiteral(" ORDER BY xh, rowid"),
        {tableCode});
    if (q.lastError().isValid()) {
        if (error)
            *error = q.lastError();
        return out;
    }
    while (q.next()) {
        DictColumn c;
        c.xh = q.value(0).toInt();
        c.tableCode = q.value(1).toString();
        c.tableName = q.value(2).toString();
        c.code = q.value(3).toString();
        c.name = q.value(4).toString();
        // Type and alignment are upper-cased here, so later comparisons with "INT", "DATETIME",
        // "C" or "R" hold whatever case the table stores.
        c.type = q.value(5).toString().toUpper();
        c.width = q.value(6).toInt();
        // Only the text "1" sets a mark; any other value, null included, reads as false.
        c.printed = q.value(7).toString() == QLatin1String("1");
        c.summed = q.value(8).toString() == QLatin1String("1");
        c.align = q.value(9).toString().toUpper();
        out << c;
    }
    return out;
}

Outcome upgradeMemberDictionary()
{
    Transaction t;
    if (!t.ok())
        return Outcome::dbError(t.lastError());
    // The hyxf row for ksrc is the marker: when it exists, the function returns without running
    // any statement.
    CachedQuery marker(
        QStringLiteral("select * from pr_codedict where table_code='hyxf' and colm_code='ksrc' "));
    if (marker.lastError().isValid())
        return Outcome::dbError(marker.lastError());
    if (marker.next())
        return Outcome::ok();
    // The marker's result is released before the inserts and updates run on the same database.
    marker.finish();
    const QString head = QStringLiteral(
        "insert into pr_codedict (xh,[TABLE_CODE],[TABLE_NAME],[COLM_CODE],[COLM_NAME],[COLM_TYPE],"
        "[COLM_CD],[CAN_SHOW]) ");
    const QStringList statements{
        head + QStringLiteral("values (40,'hyxf','会员消费','ksrc','开始时间','DATETIME',9,1)"),
        head + QStringLiteral("values (45,'hyxf','会员消费','jsrc','结束时间','DATETIME',9,1)"),
        head + QStringLiteral("values (50,'hyxf','会员消费','sc','时长','CHAR',4,1)"),
        QStringLiteral("update pr_codedict set colm_cd=7 where colm_code='sfzh' and "
                       "table_code='hyxf'"),
        QStringLiteral("update pr_codedict set colm_cd=4,sum_tag='1' where colm_code='je' and "
                       "table_code='hyxf'"),
        QStringLiteral("update pr_codedict set colm_cd=4 where colm_code='yhm' and "
                       "table_code='hyxf'"),
        QStringLiteral("update pr_codedict set colm_cd=6 where colm_code='rc' and "
                       "table_code='hyxf'"),
    };
    // The first failing statement returns before commit, so none of the changes is committed.
    for (const QString& sql : statements) {
        QSqlError e;
        if (!runSql(sql, {}, &e))
            return Outcome::dbError(e);
    }
    if (!t.commit())
        return Outcome::dbError(t.lastError());
    return Outcome::ok();
}

bool isColumnName(const QString& name)
{
    // One optional dot is allowed, so "user_lb.khao" passes, while "a.b.c", a leading digit,
    // spaces and quotes fail.
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    return pattern.match(name).hasMatch();
}

QString quotedColumnName(const QString& name)
{
    if (!isColumnName(name))
        return {};
    QStringList parts = name.split(QLatin1Char('.'));
    // Each part is quoted on its own: "user_lb.khao" becomes "user_lb"."khao".
    for (QString& p : parts)
        p = QLatin1Char('"') + p + QLatin1Char('"');
    return parts.join(QLatin1Char('.'));
}

QList<GridColumnCaption> gridCaptions(const QList<DictColumn>& dictionary,
                                      const QStringList& fields)
{
    if (dictionary.isEmpty())
        return {};
    // Every field starts as a hidden default entry and stays hidden when no row matches it. When
    // two rows share a code, the later one overwrites the earlier. A colm_cd of 9 gives 1350
    // twips.
    QList<GridColumnCaption> out(fields.size());
    for (const DictColumn& c : dictionary)
        for (qsizetype i = 0; i < fields.size(); ++i)
            if (fields[i].compare(c.code, Qt::CaseInsensitive) == 0) {
                out[i].shown = true;
                out[i].caption = c.name;
                out[i].widthTwips = c.width * 150;
                out[i].align = c.align;
            }
    return out;
}

DictReportLayout dictionaryReportLayout(const QList<DictColumn>& printable)
{
    DictReportLayout layout;
    if (printable.isEmpty())
        return layout;
    layout.title = printable.first().tableName;
    int x = 0;
    // Columns past kMaxReportColumns are dropped. x adds up the widths so far, so widths 9 and 4
    // become 1620 and 720 twips, at lefts 0 and 1620.
    for (qsizetype i = 0; i < printable.size() && i < kMaxReportColumns; ++i) {
        const DictColumn& d = printable[i];
        DictReportColumn c;
        c.code = d.code;
        c.caption = d.name;
        c.type = d.type;
        c.left = x;
        c.width = d.width * 180;
        // Any alignment other than "C" or "R", empty included, falls to left.
        if (d.align == QLatin1String("C"))
            c.align = Qt::AlignHCenter;
        else if (d.align == QLatin1String("R"))
            c.align = Qt::AlignRight;
        else
            c.align = Qt::AlignLeft;
        c.summed = d.summed;
        x += c.width;
        layout.columns << c;
    }
    return layout;
}

QString dictValueText(const QVariant& value, const QString& type)
{
    if (!value.isValid() || value.isNull())
        return {};
    const QString t = type.toUpper();
    // A value that does not convert to a number is shown unchanged. A numeric 3 in an INT column
    // prints as "3.00".
    if (t == QLatin1String("INT") || t == QLatin1String("MON") || t == QLatin1String("BFL")) {
        bool ok = false;
        const double v = value.toDouble(&ok);
        if (!ok)
            return shownText(value);
        return vbFormat(v, t == QLatin1String("BFL") ? QStringLiteral("#####0.00%")
                                                     : QStringLiteral("#####0.00"));
    }
    if (t == QLatin1String("DATETIME")) {
        const QString s = value.toString();
        QDateTime d = fromDbDateTime(s);
        // A datetime that does not parse is tried again as a date from its first ten characters,
        // at midnight. When that fails too, the stored text prints as it is.
        if (!d.isValid())
            d = QDateTime(fromDbDate(s.left(10)), QTime(0, 0));
        return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd HH:mm")) : s;
    }
    return shownText(value);
}

ReportTable dictionaryReport(const DictReportLayout& layout, LazyQueryModel& result,
                             const QDate& printDate)
{
    // Everything is fetched first, so rowCount covers the whole result and not only the rows
    // already loaded.
    result.fetchAll();
    ReportTable r;
    r.title = layout.title;
    r.headerLines << printDate.toString(QStringLiteral("yyyy-MM-dd"));
    r.totalsCaption = QStringLiteral("合  计");
    const QSqlRecord record = result.record();
    QList<int> fieldOf;
    QList<Money> sums;
    for (const DictReportColumn& c : layout.columns) {
        ReportTableColumn col;
        col.key = c.code;
        col.caption = c.caption;
        // The width is kept at 1 or more, even when the dictionary width is zero or negative.
        col.width = qMax(1, c.width);
        col.align = c.align;
        r.columns << col;
        // indexOf gives -1 for a field the result lacks; that column prints empty in every row and
        // its sum stays zero.
        fieldOf << record.indexOf(c.code);
        sums << Money();
    }
    const int rows = result.rowCount();
    for (int row = 0; row < rows; ++row) {
        ReportTableRow line;
        for (qsizetype i = 0; i < layout.columns.size(); ++i) {
            const QVariant v = fieldOf[i] < 0
                                   ? QVariant()
                                   : result.data(result.index(row, fieldOf[i]), Qt::EditRole);
            line.values << dictValueText(v, layout.columns[i].type);
            // Null and invalid values add nothing to a sum.
            if (layout.columns[i].summed && v.isValid() && !v.isNull())
                sums[i] += Money::fromVariant(v);
        }
        r.rows << line;
    }
    // The footer's total label stands whether or not a column is summed.
    for (qsizetype i = 0; i < layout.columns.size(); ++i)
        r.totals << (layout.columns[i].summed ? QVariant(sums[i].toText()) : QVariant());
    // The totals caption also becomes a footer line, but only when the first column is itself
    // summed.
    if (!layout.columns.isEmpty() && layout.columns.first().summed)
        r.footerLines << r.totalsCaption;
    return r;
}

} // namespace velk
