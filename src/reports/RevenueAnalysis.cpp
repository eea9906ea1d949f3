#include "reports/RevenueAnalysis.h"

#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "printing/ReportTableModel.h"

#include <QSqlQuery>
#include <algorithm>

namespace velk {

int f_Daysfunc(int year, int month)
{
    switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return 31;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        return (year % 400 == 0 || (year % 4 == 0 && year % 100 != 0)) ? 29 : 28;
    default:
        return 0;
    }
}

QStringList analysisPeriodChoices()
{
    return {QStringLiteral("当天"), QStringLiteral("当月迄今"), QStringLiteral("本月"),
            QStringLiteral("当年迄今"), QStringLiteral("本年")};
}

std::optional<std::pair<QDate, QDate>> analysisPeriod(const QString& choice, const QDate& today)
{
    const int y = today.year(), m = today.month();
    const QString c = choice.trimmed();
    if (c == QStringLiteral("当天"))
        return std::pair{today, today};
    if (c == QStringLiteral("当月迄今"))
        return std::pair{QDate(y, m, 1), today};
    if (c == QStringLiteral("本月"))
        return std::pair{QDate(y, m, 1), QDate(y, m, f_Daysfunc(y, m))};
    if (c == QStringLiteral("当年迄今"))
        return std::pair{QDate(y, 1, 1), today};
    if (c == QStringLiteral("本年"))
        return std::pair{QDate(y, 1, 1), QDate(y, 12, 31)};
    return std::nullopt;
}

QString analysisKeyHeading(AnalysisKind kind, AnalysisGrouping grouping)
{
    if (grouping == AnalysisGrouping::ByDate)
        return QStringLiteral("日  期");
    return kind == AnalysisKind::TableFees ? QStringLiteral("台位号") : QStringLiteral("商品名称");
}

namespace {

// The closed goods sales per goods from the monthly summaries: the whole months of the period
// from them, the days of a month cut at either end from the rows (or the month less the days
// outside the period, whichever is fewer). Empty when the rows must serve.
QString goodsSummarySql(const QDate& start, const QDate& end, QVariantList* values)
{
    const QString sText = toDbDate(start), eText = toDbDate(end);
    if (!start.isValid() || !end.isValid() || sText > eText ||
        !tableExists(QStringLiteral("ckv_ym")))
        return {};
    const auto ym = [](const QDate& d) { return d.toString(QStringLiteral("yyyy-MM")); };
    const QString closed = QStringLiteral("jzbj<>0 AND (dzbj='2' OR dzbj='3') AND ");
    QStringList parts;
    const auto rows = [&](const QString& where, const QVariantList& v, bool minus) {
        const QString sg = minus ? QStringLiteral("-") : QString();
        parts << QStringLiteral("SELECT wlcode, ") + sg +
                     QStringLiteral("CAST(ROUND(amount * 10000) AS INTEGER), ") + sg +
                     QStringLiteral("(amount IS NOT NULL), ") + sg +
                     QStringLiteral("1 FROM ckv_zc WHERE ") + closed + where;
        *values << v;
    };
    // Rows before the start (rc < start), around month a.
    const QDate s1(start.year(), start.month(), 1), e1(end.year(), end.month(), 1);
    QString a, b;
    if (start.day() - 1 <= start.daysInMonth() - start.day() + 1) {
        a = ym(s1);
        rows(QStringLiteral("rc>=? AND rc<?"), {a, sText}, true);
    } else {
        a = ym(s1.addMonths(1));
        rows(QStringLiteral("rc>=? AND rc<?"), {sText, a}, false);
    }
    // Rows up to the end (rc <= end), around month b.
    if (end.day() <= end.daysInMonth() - end.day()) {
        b = ym(e1);
        rows(QStringLiteral("rc>=? AND rc<=?"), {b, eText}, false);
    } else {
        b = ym(e1.addMonths(1));
        rows(QStringLiteral("rc>? AND rc<?"), {eText, b}, true);
    }
    if (a != b) {
        parts << QStringLiteral("SELECT wlcode, %1jz_je, %1jz_n, %1jz_c FROM ckv_ym WHERE ym>=? "
                                "AND ym<?")
                     .arg(a < b ? QString() : QStringLiteral("-"));
        *values << std::min(a, b) << std::max(a, b);
    }
    return QStringLiteral("WITH g(wlcode, je, n, c) AS (") +
           parts.join(QStringLiteral(" UNION ALL ")) +
           QStringLiteral(") SELECT wlcode, coalesce(sum(je), 0), sum(n) FROM g GROUP BY wlcode "
                          "COLLATE NOCASE HAVING sum(c) > 0 ORDER BY wlcode "
                          "COLLATE NOCASE");
}

} // namespace

Analysis revenueAnalysis(AnalysisKind kind, AnalysisGrouping grouping, const QDate& start,
                         const QDate& end, bool useMark)
{
    using K = ReportTableColumn::Kind;
    Analysis a;
    a.table.title = QStringLiteral("收入分析报告");
    a.table.columns = {
        {QStringLiteral("hzrc"),
         analysisKeyHeading(kind, grouping),
         K::Text,
         1400,
         2,
         Qt::AlignLeft,
         {}},
        {QStringLiteral("sumje"), QStringLiteral("金  额"), K::Money, 1000, -1, Qt::AlignRight, {}},
    };
    const bool fees = kind == AnalysisKind::TableFees;
    const QString amount = fees ? QStringLiteral("je") : QStringLiteral("amount");
    QString from =
        fees ? QStringLiteral("waimxd WHERE ") : QStringLiteral("ckv_zc WHERE jzbj<>0 AND ");
    if (!fees || useMark)
        from += QStringLiteral("(dzbj='2' OR dzbj='3') AND ");
    from += QStringLiteral("rc>=? AND rc<=?");
    const QVariantList period{toDbDate(start), toDbDate(end)};

    const QString key = grouping == AnalysisGrouping::ByDate ? QStringLiteral("rc")
                        : fees                               ? QStringLiteral("zhao")
                                                             : QStringLiteral("wlcode");
    // The total is the sum of the groups' exact sums: one pass over the period's rows.
    QVariantList values;
    const QString summary = !fees && grouping == AnalysisGrouping::ByKey
                                ? goodsSummarySql(start, end, &values)
                                : QString();
    QSqlQuery q = !summary.isEmpty()
                      ? execSql(summary, values)
                      : execSql(QStringLiteral("SELECT %1, %2, count(%3) FROM ")
                                        .arg(key, moneySumSql(amount), amount) +
                                    from + QStringLiteral(" GROUP BY %1 ORDER BY %1").arg(key),
                                period);
    if (q.lastError().isValid()) {
        a.outcome = Outcome::dbError(q.lastError());
        return a;
    }
    Money total;
    qint64 summed = 0;
    while (q.next()) {
        ReportTableRow r;
        r.values = {q.value(0).toString(), q.value(1).toLongLong()};
        a.table.rows << r;
        total += Money::fromUnits(q.value(1).toLongLong());
        summed += q.value(2).toLongLong();
    }
    if (summed > 0)
        a.total = total;
    a.table.footerLines = {QStringLiteral("合计金额 ") + a.totalText()};
    return a;
}

BandReport analysisReport(const Analysis& a, const QString& operatorName, const QDate& start,
                          const QDate& end)
{
    ReportTable t = a.table;
    t.headerLines = {operatorName, QStringLiteral("日期从 ") + toDbDate(start) +
                                       QStringLiteral(" 至 ") + toDbDate(end)};
    return reportTableBand(t);
}

} // namespace velk
