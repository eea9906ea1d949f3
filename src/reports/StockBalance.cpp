#include "reports/StockBalance.h"

#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Money.h"
#include "printing/ReportTableModel.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <climits>

namespace velk {

namespace {

// One statement, no work tables: every figure in whole ten-thousandths, so the sums are exact.
const char* const kBalanceSql = R"(
WITH mv(headcode, sq_sl, sq_je, rk_sl, rk_je, ck_sl, ck_je) AS (
    SELECT wlcode, CAST(ROUND("count" * 10000) AS INTEGER), CAST(ROUND(amount * 10000) AS INTEGER),
           0, 0, 0, 0 FROM ckv_sr WHERE rc < :start
  UNION ALL
    SELECT wlcode, -CAST(ROUND("count" * 10000) AS INTEGER), -CAST(ROUND(amount * 10000) AS INTEGER),
           0, 0, 0, 0 FROM ckv_zc WHERE rc < :start
  UNION ALL
    SELECT wlcode, 0, 0, CAST(ROUND("count" * 10000) AS INTEGER),
           CAST(ROUND(amount * 10000) AS INTEGER), 0, 0 FROM ckv_sr WHERE rc BETWEEN :start AND :end
  UNION ALL
    SELECT wlcode, 0, 0, 0, 0, CAST(ROUND("count" * 10000) AS INTEGER),
           CAST(ROUND(amount * 10000) AS INTEGER) FROM ckv_zc WHERE rc BETWEEN :start AND :end
),
b AS (
  SELECT headcode COLLATE NOCASE AS headcode, coalesce(SUM(sq_sl), 0) AS sq_sl,
         coalesce(SUM(sq_je), 0) AS sq_je, coalesce(SUM(rk_sl), 0) AS rk_sl,
         coalesce(SUM(rk_je), 0) AS rk_je, coalesce(SUM(ck_sl), 0) AS ck_sl,
         coalesce(SUM(ck_je), 0) AS ck_je
    FROM mv GROUP BY headcode COLLATE NOCASE
)
SELECT b.headcode, b.sq_sl, b.sq_je, b.rk_sl, b.rk_je, b.ck_sl, b.ck_je, spzd.name, spzd.headcode,
       spzd.spdw
  FROM b LEFT JOIN spzd ON spzd.name = b.headcode
 ORDER BY spzd.headcode, b.headcode
)";

// The balance from the per-goods summaries the voucher triggers keep: whole months (or all
// dated rows less whole months) from the summaries, the part of a month at either end from the
// rows through their date index, whichever side of the cut has fewer days. A piece adds or takes
// away its row count n too, so a goods is listed exactly when it has a row up to the end.
struct Pieces {
    QStringList selects;
    QVariantList values;
    int ymMin = 0, ymMax = -1; // months of the summary, as year * 12 + month - 1

    enum Target { Forward, InRange };
    void add(const QString& n, const QString& srSl, const QString& srJe, const QString& zcSl,
             const QString& zcJe, const QString& from, const QVariantList& v, Target t, bool minus)
    {
        const QString sg = minus ? QStringLiteral("-") : QString();
        QStringList c{n};
        if (t == Forward)
            c << QStringLiteral("(%1 - %2)").arg(srSl, zcSl)
              << QStringLiteral("(%1 - %2)").arg(srJe, zcJe) << QStringLiteral("0")
              << QStringLiteral("0") << QStringLiteral("0") << QStringLiteral("0");
        else
            c << QStringLiteral("0") << QStringLiteral("0") << srSl << srJe << zcSl << zcJe;
        for (QString& x : c)
            x = sg + x;
        selects << QStringLiteral("SELECT wlcode, ") + c.join(QStringLiteral(", ")) +
                       QStringLiteral(" FROM ") + from;
        values << v;
    }
    // The voucher rows of both tables under one condition on rc.
    void rows(const QString& where, const QVariantList& v, Target t, bool minus)
    {
        const QString cnt = QStringLiteral("CAST(ROUND(\"count\" * 10000) AS INTEGER)");
        const QString amt = QStringLiteral("CAST(ROUND(amount * 10000) AS INTEGER)");
        const QString zero = QStringLiteral("0"), one = QStringLiteral("1");
        add(one, cnt, amt, zero, zero, QStringLiteral("ckv_sr WHERE ") + where, v, t, minus);
        add(one, zero, zero, cnt, amt, QStringLiteral("ckv_zc WHERE ") + where, v, t, minus);
    }
    void summary(const QString& from, const QVariantList& v, Target t, bool minus)
    {
        add(QStringLiteral("n"), QStringLiteral("sr_sl"), QStringLiteral("sr_je"),
            QStringLiteral("zc_sl"), QStringLiteral("zc_je"), from, v, t, minus);
    }
    static int monthNo(const QString& ym)
    {
        bool y = false, m = false;
        const int v = ym.left(4).toInt(&y) * 12 + ym.mid(5, 2).toInt(&m) - 1;
        return y && m ? v : -1;
    }
    // Summary months in [lo, hi) (lo empty: from the first; hi: to the last).
    int monthsIn(int lo, int hi) const
    {
        return std::max(0, std::min(hi, ymMax + 1) - std::max(lo, ymMin));
    }
    void months(const QString& lo, const QString& hi, Target t, bool minus)
    {
        const int l = lo.isEmpty() ? INT_MIN / 2 : monthNo(lo);
        const int h = hi.isEmpty() ? INT_MAX / 2 : monthNo(hi);
        const int direct = monthsIn(l, h);
        const int other = monthsIn(INT_MIN / 2, l) + monthsIn(h, INT_MAX / 2) + 1;
        if (direct <= other) {
            QStringList w;
            QVariantList v;
            if (!lo.isEmpty()) {
                w << QStringLiteral("ym >= ?");
                v << lo;
            }
            if (!hi.isEmpty()) {
                w << QStringLiteral("ym < ?");
                v << hi;
            }
            if (w.isEmpty())
                w << QStringLiteral("ym IS NOT NULL");
            summary(QStringLiteral("ckv_ym WHERE ") + w.join(QStringLiteral(" AND ")), v, t, minus);
            return;
        }
        summary(QStringLiteral("ckv_goods"), {}, t, minus);
        if (!lo.isEmpty())
            summary(QStringLiteral("ckv_ym WHERE ym < ?"), {lo}, t, !minus);
        if (!hi.isEmpty())
            summary(QStringLiteral("ckv_ym WHERE ym >= ?"), {hi}, t, !minus);
    }
};

QString ymOf(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM")); }

// The statement over the summaries, or empty when the plain one must serve (no summaries yet,
// a date that is no date, a start after the end).
QString summarySql(const QDate& start, const QDate& end, QVariantList* values)
{
    const QString sText = toDbDate(start), eText = toDbDate(end);
    if (!start.isValid() || !end.isValid() || sText > eText ||
        !tableExists(QStringLiteral("ckv_ym")))
        return {};
    Pieces p;
    {
        QSqlQuery q = execSql(QStringLiteral("SELECT min(ym), max(ym) FROM ckv_ym"));
        if (q.lastError().isValid() || !q.next())
            return {};
        p.ymMin = Pieces::monthNo(q.value(0).toString());
        p.ymMax = Pieces::monthNo(q.value(1).toString());
        if (p.ymMin < 0 || p.ymMax < 0) {
            p.ymMin = 0;
            p.ymMax = INT_MAX / 4;
        }
    }
    using T = Pieces::Target;
    // Up to the start (rc < start): months before a, and the rows of the start's month.
    const QDate s1(start.year(), start.month(), 1), e1(end.year(), end.month(), 1);
    QString a;
    QString fWhere;
    QVariantList fValues;
    bool fMinus;
    if (start.day() - 1 <= start.daysInMonth() - start.day() + 1) {
        a = ymOf(s1);
        fWhere = QStringLiteral("rc >= ? AND rc < ?");
        fValues = {a, sText};
        fMinus = false;
    } else {
        a = ymOf(s1.addMonths(1));
        fWhere = QStringLiteral("rc >= ? AND rc < ?");
        fValues = {sText, a};
        fMinus = true;
    }
    // Up to the end (rc <= end) likewise, around month b.
    QString b;
    QString gWhere;
    QVariantList gValues;
    bool gMinus;
    if (end.day() <= end.daysInMonth() - end.day()) {
        b = ymOf(e1);
        gWhere = QStringLiteral("rc >= ? AND rc <= ?");
        gValues = {b, eText};
        gMinus = false;
    } else {
        b = ymOf(e1.addMonths(1));
        gWhere = QStringLiteral("rc > ? AND rc < ?");
        gValues = {eText, b};
        gMinus = true;
    }
    p.months(QString(), a, T::Forward, false);
    p.rows(fWhere, fValues, T::Forward, fMinus);
    // The range is what is up to the end less what is before the start.
    if (a < b)
        p.months(a, b, T::InRange, false);
    else if (b < a)
        p.months(b, a, T::InRange, true);
    p.rows(gWhere, gValues, T::InRange, gMinus);
    p.rows(fWhere, fValues, T::InRange, !fMinus);
    *values = p.values;
    return QStringLiteral("WITH mv(headcode, n, sq_sl, sq_je, rk_sl, rk_je, ck_sl, ck_je) AS (") +
           p.selects.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(R"(),
b AS (
  SELECT headcode COLLATE NOCASE AS headcode, coalesce(SUM(sq_sl), 0) AS sq_sl,
         coalesce(SUM(sq_je), 0) AS sq_je, coalesce(SUM(rk_sl), 0) AS rk_sl,
         coalesce(SUM(rk_je), 0) AS rk_je, coalesce(SUM(ck_sl), 0) AS ck_sl,
         coalesce(SUM(ck_je), 0) AS ck_je
    FROM mv GROUP BY headcode COLLATE NOCASE HAVING SUM(n) > 0
)
SELECT b.headcode, b.sq_sl, b.sq_je, b.rk_sl, b.rk_je, b.ck_sl, b.ck_je, spzd.name, spzd.headcode,
       spzd.spdw
  FROM b LEFT JOIN spzd ON spzd.name = b.headcode
 ORDER BY spzd.headcode, b.headcode)");
}

QSqlQuery plainQuery(const QDate& start, const QDate& end)
{
    QSqlQuery q(dbConn());
    q.prepare(QString::fromUtf8(kBalanceSql));
    q.bindValue(QStringLiteral(":start"), toDbDate(start));
    q.bindValue(QStringLiteral(":end"), toDbDate(end));
    q.exec();
    return q;
}

QString fixed2(qint64 units) { return Money::fromUnits(units).toString(2); }

} // namespace

StockBalance stockBalance(const QDate& start, const QDate& end, bool includeZero)
{
    using K = ReportTableColumn::Kind;
    StockBalance s;
    ReportTable& t = s.table;
    t.title = QStringLiteral("商品结存表");
    const QString qty = QStringLiteral("数  量"), amt = QStringLiteral("金  额");
    t.columns = {
        {QStringLiteral("name"), QStringLiteral("商品名称"), K::Text, 1200, 2, Qt::AlignLeft, {}},
        {QStringLiteral("sq_sl"), qty, K::Money, 900, 2, Qt::AlignRight, QStringLiteral("上期")},
        {QStringLiteral("sq_je"), amt, K::Money, 900, 2, Qt::AlignRight, QStringLiteral("上期")},
        {QStringLiteral("rk_sl"), qty, K::Money, 900, 2, Qt::AlignRight, QStringLiteral("领入")},
        {QStringLiteral("rk_je"), amt, K::Money, 900, 2, Qt::AlignRight, QStringLiteral("领入")},
        {QStringLiteral("ck_sl"), qty, K::Money, 900, 2, Qt::AlignRight, QStringLiteral("销售")},
        {QStringLiteral("ck_je"), amt, K::Money, 900, 2, Qt::AlignRight, QStringLiteral("销售")},
        {QStringLiteral("jc_sl"), qty, K::Money, 900, 2, Qt::AlignRight, QStringLiteral("结余")},
        {QStringLiteral("jc_je"), amt, K::Money, 900, 2, Qt::AlignRight, QStringLiteral("结余")},
        {QStringLiteral("headcode"), QStringLiteral("编码"), K::Text, 900, 2, Qt::AlignLeft, {}},
        {QStringLiteral("spdw"), QStringLiteral("单位"), K::Text, 600, 2, Qt::AlignLeft, {}},
    };
    QVariantList values;
    const QString fast = summarySql(start, end, &values);
    QSqlQuery q = fast.isEmpty() ? plainQuery(start, end) : execSql(fast, values);
    if (q.lastError().isValid()) {
        s.outcome = Outcome::dbError(q.lastError());
        return s;
    }
    // Totals over each goods of the vouchers once, whether or not (or how often) the
    // catalogue names it.
    qint64 sum[8] = {};
    QSet<QString> counted;
    while (q.next()) {
        s.empty = false;
        qint64 v[8];
        for (int i = 0; i < 6; ++i)
            v[i] = q.value(1 + i).toLongLong();
        v[6] = v[0] + v[2] - v[4]; // closing quantity
        v[7] = v[1] + v[3] - v[5]; // closing amount
        const QString key = q.value(0).toString().toLower();
        if (!counted.contains(key)) {
            counted.insert(key);
            for (int i = 0; i < 8; ++i)
                sum[i] += v[i];
        }
        if (q.value(7).isNull() || (!includeZero && v[7] == 0))
            continue;
        ReportTableRow r;
        r.values << q.value(7).toString();
        for (qint64 x : v)
            r.values << x;
        r.values << q.value(8).toString() << q.value(9).toString();
        t.rows << r;
    }
    // Boxes in the order quantities then amounts.
    const int order[8] = {0, 2, 4, 6, 1, 3, 5, 7};
    for (int i = 0; i < 8; ++i)
        s.totals[i] = fixed2(sum[order[i]]);
    t.totals << QVariant();
    for (int i = 0; i < 8; ++i)
        t.totals << sum[i];
    t.totals << QVariant() << QVariant();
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
    t.totalsCaption = QStringLiteral("合  计：");
    BandReport r = reportTableBand(t);
    r.pointSize = 9;
    return r;
}

} // namespace velk
