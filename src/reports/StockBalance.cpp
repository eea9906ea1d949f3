#include "reports/StockBalance.h"

#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Money.h"
#include "foundation/Upgrades.h"
#include "printing/ReportTableModel.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <optional>

namespace velk {

namespace {

// One statement over the rows, no work tables: every figure summed in whole ten-thousandths, so
// the sums are exact.
QString plainSql()
{
    return QStringLiteral(R"(
WITH mv(headcode, sq_q, sq_a, rk_q, rk_a, ck_q, ck_a) AS (
    SELECT wlcode, "count", amount, NULL, NULL, NULL, NULL FROM ckv_sr WHERE rc < :start
  UNION ALL
    SELECT wlcode, -"count", -amount, NULL, NULL, NULL, NULL FROM ckv_zc WHERE rc < :start
  UNION ALL
    SELECT wlcode, NULL, NULL, "count", amount, NULL, NULL FROM ckv_sr
     WHERE rc BETWEEN :start AND :end
  UNION ALL
    SELECT wlcode, NULL, NULL, NULL, NULL, "count", amount FROM ckv_zc
     WHERE rc BETWEEN :start AND :end
),
b AS (
  SELECT headcode COLLATE NOCASE AS headcode, %1 AS sq_sl, %2 AS sq_je, %3 AS rk_sl, %4 AS rk_je,
         %5 AS ck_sl, %6 AS ck_je
    FROM mv GROUP BY headcode COLLATE NOCASE
)
SELECT b.headcode, b.sq_sl, b.sq_je, b.rk_sl, b.rk_je, b.ck_sl, b.ck_je, spzd.name, spzd.headcode,
       spzd.spdw
  FROM b LEFT JOIN spzd ON spzd.name = b.headcode
 ORDER BY spzd.headcode, b.headcode
)")
        .arg(moneySumSql(QStringLiteral("sq_q")), moneySumSql(QStringLiteral("sq_a")),
             moneySumSql(QStringLiteral("rk_q")), moneySumSql(QStringLiteral("rk_a")),
             moneySumSql(QStringLiteral("ck_q")), moneySumSql(QStringLiteral("ck_a")));
}

// The balance from the running totals of the daily summaries: for each goods (found by stepping
// through the summary's index), its totals at its last day before the start and at its last day up
// to the end. Two index lookups per goods, whatever the range and the history's length. A goods is
// listed exactly when it has a row up to the end. The lookups of a goods are made in the step
// that finds the next one, so that the index is swept once: two sweeps read each page twice once
// the index outgrows the page cache.
const char* const kSummarySql = R"(
WITH RECURSIVE g(w, more, goods, has, e, s) AS (
    SELECT NULL, 0, NULL, 1,
           (SELECT rowid FROM ckv_day WHERE k IS NULL AND rc <= ? ORDER BY rc DESC LIMIT 1),
           (SELECT rowid FROM ckv_day WHERE k IS NULL AND rc < ? ORDER BY rc DESC LIMIT 1)
     WHERE EXISTS (SELECT 1 FROM ckv_day WHERE k IS NULL)
  UNION ALL
    SELECT (SELECT min(k) FROM ckv_day), 1, NULL, 0, NULL, NULL
  UNION ALL
    SELECT (SELECT min(k) FROM ckv_day WHERE k > g.w), 1, g.w, 1,
           (SELECT rowid FROM ckv_day WHERE k IS g.w AND rc <= ? ORDER BY rc DESC LIMIT 1),
           (SELECT rowid FROM ckv_day WHERE k IS g.w AND rc < ? ORDER BY rc DESC LIMIT 1)
      FROM g WHERE g.more AND g.w IS NOT NULL
),
b AS (
  SELECT g.goods AS headcode, coalesce(s.t_sr_sl - s.t_zc_sl, 0) AS sq_sl,
         coalesce(s.t_sr_je - s.t_zc_je, 0) AS sq_je,
         e.t_sr_sl - coalesce(s.t_sr_sl, 0) AS rk_sl, e.t_sr_je - coalesce(s.t_sr_je, 0) AS rk_je,
         e.t_zc_sl - coalesce(s.t_zc_sl, 0) AS ck_sl, e.t_zc_je - coalesce(s.t_zc_je, 0) AS ck_je
    FROM g
    JOIN ckv_day e ON e.rowid = g.e
    LEFT JOIN ckv_day s ON s.rowid = g.s
   WHERE g.has AND e.t_n > 0
)
SELECT b.headcode, b.sq_sl, b.sq_je, b.rk_sl, b.rk_je, b.ck_sl, b.ck_je, spzd.name, spzd.headcode,
       spzd.spdw
  FROM b LEFT JOIN spzd ON spzd.name = b.headcode
 ORDER BY spzd.headcode, b.headcode
)";

QSqlQuery plainQuery(const QDate& start, const QDate& end)
{
    QSqlQuery q(dbConn());
    q.prepare(plainSql());
    q.bindValue(QStringLiteral(":start"), toDbDate(start));
    q.bindValue(QStringLiteral(":end"), toDbDate(end));
    q.exec();
    return q;
}

// The balance's columns: the lines show each figure as computed; the totals, in their boxes and
// on paper, the boxes' "##########0.00".
void setStockColumns(ReportTable& t)
{
    using K = ReportTableColumn::Kind;
    const QString qty = QStringLiteral("数  量"), amt = QStringLiteral("金  额");
    auto figures = [](const QString& key, const QString& caption, const QString& group) {
        return ReportTableColumn{key, caption, K::Money, 900, -1, Qt::AlignRight, group};
    };
    t.totalMask = QStringLiteral("##########0.00");
    t.columns = {
        {QStringLiteral("name"), QStringLiteral("商品名称"), K::Text, 1200, 2, Qt::AlignLeft, {}},
        figures(QStringLiteral("sq_sl"), qty, QStringLiteral("上期")),
        figures(QStringLiteral("sq_je"), amt, QStringLiteral("上期")),
        figures(QStringLiteral("rk_sl"), qty, QStringLiteral("领入")),
        figures(QStringLiteral("rk_je"), amt, QStringLiteral("领入")),
        figures(QStringLiteral("ck_sl"), qty, QStringLiteral("销售")),
        figures(QStringLiteral("ck_je"), amt, QStringLiteral("销售")),
        figures(QStringLiteral("jc_sl"), qty, QStringLiteral("结余")),
        figures(QStringLiteral("jc_je"), amt, QStringLiteral("结余")),
        {QStringLiteral("headcode"), QStringLiteral("编码"), K::Text, 900, 2, Qt::AlignLeft, {}},
        {QStringLiteral("spdw"), QStringLiteral("单位"), K::Text, 600, 2, Qt::AlignLeft, {}},
    };
}

} // namespace

StockBalance stockBalance(const QDate& start, const QDate& end, bool includeZero)
{
    StockBalance s;
    ReportTable& t = s.table;
    t.title = QStringLiteral("商品结存表");
    setStockColumns(t);
    // The rows serve where there is no summary with its folded key yet, or for a start after the
    // end.
    const bool summary =
        start.isValid() && end.isValid() && toDbDate(start) <= toDbDate(end) && stockSummaryKeyed();
    // Thousands of goods: the summary's statement is prepared once and read forward only.
    std::optional<CachedQuery> cached;
    QSqlQuery plain;
    if (summary)
        cached.emplace(
            QString::fromUtf8(kSummarySql),
            QVariantList{toDbDate(end), toDbDate(start), toDbDate(end), toDbDate(start)});
    else
        plain = plainQuery(start, end);
    QSqlQuery& q = summary ? cached->query() : plain;
    if (q.lastError().isValid()) {
        s.outcome = Outcome::dbError(q.lastError());
        return s;
    }
    // Totals over each goods of the vouchers once, whether or not (or how often) the
    // catalogue names it.
    qint64 sum[8] = {};
    QSet<QString> counted;
    counted.reserve(8192);
    while (q.next()) {
        s.empty = false;
        qint64 v[8];
        for (int i = 0; i < 6; ++i)
            v[i] = q.value(1 + i).toLongLong();
        v[6] = v[0] + v[2] - v[4]; // closing quantity
        v[7] = v[1] + v[3] - v[5]; // closing amount
        const qsizetype before = counted.size();
        counted.insert(q.value(0).toString().toLower());
        if (counted.size() != before)
            for (int i = 0; i < 8; ++i)
                sum[i] += v[i];
        if (q.value(7).isNull() || (!includeZero && v[7] == 0))
            continue;
        ReportTableRow r;
        r.values.reserve(11);
        r.values << q.value(7).toString();
        for (qint64 x : v)
            r.values << x;
        r.values << q.value(8).toString() << q.value(9).toString();
        t.rows << r;
    }
    t.totals << QVariant();
    for (int i = 0; i < 8; ++i)
        t.totals << sum[i];
    t.totals << QVariant() << QVariant();
    // Boxes in the order quantities then amounts, as the totals row prints them.
    const int order[8] = {0, 2, 4, 6, 1, 3, 5, 7};
    for (int i = 0; i < 8; ++i)
        s.totals[i] = t.totalText(1 + order[i]);
    return s;
}

BandReport stockBalanceReport(const StockBalance& s, const QDate& end)
{
    // The paper: the goods name, the eight figures under the report's own group heads, the
    // unit, and the totals row.
    ReportTable t;
    t.title = s.table.title;
    t.headerLines = {QStringLiteral("日  期 ") + toDbDate(end)};
    const QStringList groups = {QStringLiteral("上期结余"), QStringLiteral("本期领入"),
                                QStringLiteral("本期销售"), QStringLiteral("结  余")};
    QList<int> from;
    for (int c = 0; c < 9; ++c) {
        ReportTableColumn col = s.table.columns[c];
        if (c > 0)
            col.group = groups[(c - 1) / 2];
        t.columns << col;
        from << c;
    }
    t.columns << s.table.columns[10];
    from << 10;
    for (const ReportTableRow& row : s.table.rows) {
        ReportTableRow r;
        for (int c : from)
            r.values << row.values.value(c);
        t.rows << r;
    }
    for (int c : from)
        t.totals << s.table.totals.value(c);
    t.totalMask = s.table.totalMask;
    t.totalsCaption = QStringLiteral("合  计：");
    BandReport r = reportTableBand(t);
    r.pointSize = 9;
    return r;
}

} // namespace velk
