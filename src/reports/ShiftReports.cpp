/*
 * Builds the shift statement and the daily report as Statement values, then renders each one three
 * ways. Bills come from waimxd, their fee total for a shift from waimxdall, and goods from
 * ckv_zcall. The three renderings are the screen table, a BandReport and ticket lines printed on
 * LPT1. Each builder runs its totals and line queries in order and stops at the first database
 * error. It then returns a fresh statement carrying that error. closeShift and closeDay move the
 * mark of bills and goods together in one transaction, from 1 to 2 and from 2 to 3.
 */
#include "reports/ShiftReports.h"

#include "devices/ClsPrint.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Money.h"
#include "foundation/VbText.h"

#include <QSqlQuery>

namespace velk {

namespace {

// Goods lines fill the same six columns: the goods code under zhao, and the quantity under sc1.
// statementReport takes the first five by position, so id must stay last.
ReportTable statementTable()
{
    using K = ReportTableColumn::Kind;
    ReportTable t;
    t.title = QStringLiteral("营业员收款式报告");
    // Widths follow the report's vertical rules; dj and je show their shortest text.
    t.columns = {
        {QStringLiteral("rcl"), QStringLiteral("日  期"), K::Text, 1140, 2, Qt::AlignLeft, {}},
        {QStringLiteral("zhao"), QStringLiteral("台 位 号"), K::Text, 1335, 2, Qt::AlignRight, {}},
        {QStringLiteral("sc1"), QStringLiteral("时  长"), K::Text, 1365, 2, Qt::AlignHCenter, {}},
        {QStringLiteral("dj"), QStringLiteral("单  价"), K::Money, 1740, -1, Qt::AlignRight, {}},
        {QStringLiteral("je"), QStringLiteral("金  额"), K::Money, 1365, -1, Qt::AlignRight, {}},
        {QStringLiteral("id"), QStringLiteral("id"), K::Text, 1000, 2, Qt::AlignRight, {}},
    };
    return t;
}

// A money column read as whole ten-thousandths, the way moneySumSql adds it: exact, and no
// text parsing per value.
QString unitsOf(const char* column) { return moneyUnitsSql(QLatin1String(column)); }

// A null amount stays null so its cell is blank, not 0.
QVariant units(const QVariant& v) { return v.isNull() ? QVariant() : QVariant(v.toLongLong()); }

// A hall table number as its decimal text, whatever the stored type.
QString tableText(const QVariant& v)
{
    if (v.isNull())
        return {};
    bool whole = false;
    const qlonglong n = v.toString().toLongLong(&whole);
    if (whole)
        return QString::number(n);
    const double d = v.toDouble(&whole);
    return whole && d == double(qlonglong(d)) ? QString::number(qlonglong(d))
                                              : trimBlanks(v.toString());
}

// Bill lines of the query (rc, zhao, sc1, dj, je, id), appended in its order; the sum of their
// amounts goes to *sum when given.
bool addBillLines(ReportTable& t, const QString& sql, const QVariantList& values, QSqlError* error,
                  Money* sum = nullptr)
{
    // The error pointer must be non-null, since every failure writes through it.
    CachedQuery q(sql, values);
    if (q.lastError().isValid()) {
        *error = q.lastError();
        return false;
    }
    while (q.next()) {
        ReportTableRow r;
        r.values = {q.value(0).toString(), tableText(q.value(1)), trimBlanks(q.value(2).toString()),
                    units(q.value(3)),     units(q.value(4)),     q.value(5).toString()};
        t.rows << r;
        // A null amount converts to 0, so it adds nothing to the sum.
        if (sum)
            *sum += Money::fromUnits(q.value(4).toLongLong());
    }
    return true;
}

// Goods lines of the settled sales; the stored query's rc is the day they were paid.
bool addGoodsLines(ReportTable& t, const QString& where, const QVariantList& values,
                   QSqlError* error)
{
    // "count" is quoted so it reads as the column, not the aggregate function.
    CachedQuery q(QStringLiteral("SELECT rc, wlcode, \"count\", %1, %2 "
                                 "FROM ckv_zcall WHERE ")
                          .arg(unitsOf("price"), unitsOf("amount")) +
                      where + QStringLiteral(" ORDER BY id"),
                  values);
    if (q.lastError().isValid()) {
        *error = q.lastError();
        return false;
    }
    while (q.next()) {
        ReportTableRow r;
        // The quantity shows in its format "##0.00".
        r.values = {q.value(0).toString(),
                    trimBlanks(q.value(1).toString()),
                    vbFormat(q.value(2).toDouble(), QStringLiteral("##0.00")),
                    units(q.value(3)),
                    units(q.value(4)),
                    QVariant()};
        t.rows << r;
    }
    return true;
}

// An exact sum, or null when no row carries a value.
bool sumOf(const QString& column, const QString& from, const QVariantList& values,
           std::optional<Money>* out, QSqlError* error)
{
    // count(column) skips nulls; when it is 0 the output is reset, so the box stays empty instead
    // of showing 0.
    CachedQuery q(QStringLiteral("SELECT count(%1), %2 FROM ").arg(column, moneySumSql(column)) +
                      from,
                  values);
    if (q.lastError().isValid() || !q.next()) {
        *error = q.lastError();
        return false;
    }
    if (q.value(0).toLongLong() > 0)
        *out = Money::fromUnits(q.value(1).toLongLong());
    else
        out->reset();
    return true;
}

// A fresh table drops any lines that earlier queries had already added.
Statement failed(const QSqlError& e)
{
    Statement s;
    s.table = statementTable();
    s.outcome = Outcome::dbError(e);
    return s;
}

void setFooter(Statement& s)
{
    s.table.footerLines = {QStringLiteral("台位费用 ") + s.tableFeeText() +
                           QStringLiteral("    其他消费 ") + s.otherText() +
                           QStringLiteral("    合计金额 ") + s.totalText()};
}

// Callers append the condition and its ORDER BY; the amounts come back as whole units for units().
const QString kBillSelect = QStringLiteral("SELECT rc, zhao, sc1, %1, %2, id FROM waimxd WHERE ")
                                .arg(unitsOf("dj"), unitsOf("je"));

} // namespace

// The fee total is summed over waimxdall, while the listed bills come from waimxd with jsrc set.
// The two are separate queries, so the total is not derived from the lines.
Statement shiftStatement(const QString& czyName, const QDate& yyDate)
{
    Statement s;
    s.table = statementTable();
    s.table.headerLines = {czyName};
    const QString d = toDbDate(yyDate);
    QSqlError e;
    // The || chain stops at the first failing call, so e holds that call's error.
    if (!sumOf(QStringLiteral("je"), QStringLiteral("waimxdall WHERE czyname=? AND rc=?"),
               {czyName, d}, &s.tableFee, &e) ||
        !sumOf(QStringLiteral("amount"), QStringLiteral("ckv_zcall WHERE czyname=? AND rc=?"),
               {czyName, d}, &s.other, &e) ||
        !addBillLines(s.table,
                      kBillSelect + QStringLiteral("rc=? AND czyname=? AND jsrc IS NOT NULL "
                                                   "ORDER BY jsrc, id"),
                      {d, czyName}, &e) ||
        !addGoodsLines(s.table, QStringLiteral("rc=? AND czyname=?"), {d, czyName}, &e))
        return failed(e);
    setFooter(s);
    return s;
}

namespace {

Statement daily(const QDate& goodsDate, const QString& billWhere, const QVariantList& billValues)
{
    Statement s;
    s.table = statementTable();
    s.table.title = QStringLiteral("营业员收款式报告");
    const QString d = toDbDate(goodsDate);
    QSqlError e;
    // Starts at zero and is summed by addBillLines over the listed bills only. The daily fee
    // therefore always matches its lines.
    Money fee;
    if (!sumOf(QStringLiteral("amount"), QStringLiteral("ckv_zcall WHERE rc=?"), {d}, &s.other,
               &e) ||
        !addBillLines(s.table, kBillSelect + billWhere, billValues, &e, &fee) ||
        !addGoodsLines(s.table, QStringLiteral("rc=?"), {d}, &e))
        return failed(e);
    s.tableFee = fee; // "0" without a bill
    setFooter(s);
    return s;
}

} // namespace

Statement dailyReport(const QDate& goodsDate)
{
    // The bills settled on the same business date as the goods.
    return daily(goodsDate, QStringLiteral("rc=? AND jsrc IS NOT NULL ORDER BY jsrc, id"),
                 {toDbDate(goodsDate)});
}

Statement dailyReport(const QDate& goodsDate, const QDateTime& from, const QDateTime& to)
{
    // BETWEEN includes both ends of the settlement time range; the goods still follow goodsDate.
    return daily(goodsDate, QStringLiteral("jsrc BETWEEN ? AND ? ORDER BY jsrc, id"),
                 {toDbDateTime(from), toDbDateTime(to)});
}

namespace {

// The marks are constants in the statements, not bound: the partial indexes of the rows not yet
// closed serve a statement only when its condition names the mark as the index does.
Outcome moveMarks(const QString& bills, const QString& goods, const QVariantList& values,
                  const QString& done)
{
    // Every early return below skips the commit, so neither update is committed.
    Transaction t;
    if (!t.ok())
        return Outcome::dbError(t.lastError());
    QSqlError e;
    // The bill update runs before the goods update, with the same bound values.
    if (!runSql(bills, values, &e) || !runSql(goods, values, &e))
        return Outcome::dbError(e);
    if (!t.commit())
        return Outcome::dbError(t.lastError());
    return Outcome::notice(done, MsgIcon::Information);
}

} // namespace

Outcome closeShift(const QString& czyName)
{
    // Only this operator's rows still at mark 1 are affected: bills with a settlement time and
    // goods with jzbj set.
    return moveMarks(
        QStringLiteral("UPDATE waimxd SET dzbj='2' WHERE dzbj='1' AND jsrc IS NOT NULL AND "
                       "czyname=?"),
        QStringLiteral("UPDATE ckv_zc SET dzbj='2' WHERE dzbj='1' AND jzbj<>0 AND czyname=?"),
        {czyName}, QStringLiteral("当前营业员，账务已结清，可以下班了!"));
}

Outcome closeDay()
{
    // No operator condition and no bound values, so rows at mark 2 of every operator move.
    return moveMarks(
        QStringLiteral("UPDATE waimxd SET dzbj='3' WHERE dzbj='2' AND jsrc IS NOT NULL"),
        QStringLiteral("UPDATE ckv_zc SET dzbj='3' WHERE dzbj='2' AND jzbj<>0"), {},
        QStringLiteral("当前营业日，账务已结清，可以下班了!"));
}

QStringList statementTicket(const Statement& s, StatementKind kind, const QString& coName,
                            const QDate& yyDate, const QTime& now, const QString& czyName)
{
    QStringList l;
    if (kind == StatementKind::Shift)
        l << QStringLiteral("=====") + coName + QStringLiteral("台球对账单=====");
    else
        l << QStringLiteral("====") + coName + QStringLiteral("台球日报====");
    l << toDbDate(yyDate) + QStringLiteral("  ") + toDbTime(now);
    if (kind == StatementKind::Shift)
        l << QStringLiteral("操作员： ") + czyName;
    const ReportTable& t = s.table;
    // The column head line and the bill lines appear only when there are lines. Each line uses
    // cells 1 to 4, leaving out the date and the id.
    if (!t.rows.isEmpty()) {
        l << QStringLiteral("位号  时长  单价  金额");
        for (int r = 0; r < t.rows.size(); ++r)
            l << t.cellText(r, 1) + QStringLiteral("     ") + t.cellText(r, 2) +
                     QStringLiteral("   ") + t.cellText(r, 3) + QStringLiteral("   ") +
                     t.cellText(r, 4);
    }
    l << QStringLiteral("台位费：      ") + s.tableFeeText() + QStringLiteral(" 元");
    l << QStringLiteral("其他费：      ") + s.otherText() + QStringLiteral(" 元");
    l << QString(24, QLatin1Char('='));
    l << QStringLiteral("合  计：      ") + s.totalText() + QStringLiteral(" 元");
    for (int i = 0; i < 4; ++i)
        l << QStringLiteral(" ");
    return l;
}

BandReport statementReport(const Statement& s, const QString& operatorName)
{
    // The paper has its own column heads and leaves out the id; the totals are the footer's
    // labels rather than a totals row.
    const ReportTable& t = s.table;
    BandReport r;
    r.title = t.title;
    r.headerLines = {operatorName};
    const QStringList heads = {QStringLiteral("日  期"), QStringLiteral("名  称"),
                               QStringLiteral("时长 数量"), QStringLiteral("单  价"),
                               QStringLiteral("金   额")};
    // The first five columns keep their widths and alignments under new heads; the id column,
    // index 5, is left out.
    for (int c = 0; c < 5; ++c)
        r.columns << ReportColumn{heads[c], t.columns[c].width, t.columns[c].align};
    for (int row = 0; row < t.rows.size(); ++row) {
        QStringList cells;
        for (int c = 0; c < 5; ++c)
            cells << t.cellText(row, c);
        r.rows << cells;
    }
    r.footerLines = t.footerLines;
    r.pointSize = 9;
    return r;
}

bool printStatementTicket(const QStringList& lines, QString* error)
{
    ClsPrint printer;
    if (!printer.OpenPort(QStringLiteral("1"))) {
        *error =
            QStringLiteral("小票打印机(LPT1 %1)无法打开，小票未打印。").arg(printer.devicePath());
        return false;
    }
    printer.FontSizeBig(2);
    bool allWritten = true;
    for (const QString& line : lines)
        allWritten = printer.PrintStr(line) && allWritten;
    printer.ClosePort();
    if (!allWritten) {
        *error = QStringLiteral("小票打印机(LPT1 %1)写入失败，小票未打印完整。")
                     .arg(printer.devicePath());
        return false;
    }
    return true;
}

} // namespace velk
