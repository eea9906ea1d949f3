/*
 * Sums table fees from waimxd, or settled goods sales, over a date period into a two-column
 * ReportTable with its total. Sales are grouped per date or per table or goods code.
 * analysisPeriod turns a period choice into a start and an end date, using f_Daysfunc for a
 * month's last day. For goods, revenueAnalysis first tries the daily summaries in ckv_day and
 * otherwise groups the raw ckv_zc rows. analysisReport then adds the operator and period lines and
 * builds the band report from the same table.
 */
#include "reports/RevenueAnalysis.h"

#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "printing/ReportTableModel.h"

#include <QSqlQuery>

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
        // A century year is a leap year only when it divides by 400.
        return (year % 400 == 0 || (year % 4 == 0 && year % 100 != 0)) ? 29 : 28;
    default:
        // Month 0 or 13 gives 0, which makes a QDate built from it invalid.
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
    // Blanks around the choice are ignored, so padded combo text still matches.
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

// The closed goods sales of the period per goods or per date paid from the daily summaries; empty
// when the rows must serve.
QString goodsSummarySql(const QString& key, const QDate& start, const QDate& end)
{
    // Empty when a date is invalid, when the start's stored text sorts after the end's, or when
    // ckv_day does not exist; the caller then falls back to the raw rows.
    if (!start.isValid() || !end.isValid() || toDbDate(start) > toDbDate(end) ||
        !tableExists(QStringLiteral("ckv_day")))
        return {};
    // Dates group as stored. Goods codes group case-insensitively, so codes differing only in case
    // merge into one row.
    const QString group =
        key == QStringLiteral("rc") ? key : key + QStringLiteral(" COLLATE NOCASE");
    // HAVING drops groups with no closed count. The third column, sum(jz_n), plays the role of the
    // row count in the caller.
    return QStringLiteral("SELECT %1, sum(jz_je), sum(jz_n) FROM ckv_day WHERE rc>=? AND rc<=? "
                          "GROUP BY %2 HAVING sum(jz_c) > 0 ORDER BY %2")
        .arg(key, group);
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
    const bool byDate = grouping == AnalysisGrouping::ByDate;
    const QString amount = fees ? QStringLiteral("je") : QStringLiteral("amount");
    // Goods count on the day they were paid; rows settled before that date was kept, on rc.
    const QString date = fees ? QStringLiteral("rc") : QStringLiteral("coalesce(jzrc, rc)");
    QString from =
        fees ? QStringLiteral("waimxd WHERE ") : QStringLiteral("ckv_zc WHERE jzbj<>0 AND ");
    // Goods always require mark 2 or 3; table fees require it only when useMark.
    if (!fees || useMark)
        from += QStringLiteral("(dzbj='2' OR dzbj='3') AND ");
    from += QStringLiteral("%1>=? AND %1<=?").arg(date);
    const QVariantList period{toDbDate(start), toDbDate(end)};

    // Grouping by date reuses the period's date expression, so goods by date group on
    // coalesce(jzrc, rc).
    const QString key = byDate ? date : fees ? QStringLiteral("zhao") : QStringLiteral("wlcode");
    // The total is the sum of the groups' exact sums: one pass over the period's rows.
    const QString summary =
        fees
            ? QString()
            : goodsSummarySql(byDate ? QStringLiteral("rc") : QStringLiteral("wlcode"), start, end);
    // Both the summary and the fallback statement have exactly two placeholders, filled from
    // period.
    CachedQuery q(!summary.isEmpty()
                      ? summary
                      : QStringLiteral("SELECT %1, %2, count(%3) FROM ")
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
        // The amount stays in whole units, as the Money column and Money::fromUnits read it.
        r.values = {q.value(0).toString(), q.value(1).toLongLong()};
        a.table.rows << r;
        total += Money::fromUnits(q.value(1).toLongLong());
        summed += q.value(2).toLongLong();
    }
    // When the counts add up to 0, total stays null and the footer shows no figure rather than 0.
    if (summed > 0)
        a.total = total;
    a.table.footerLines = {QStringLiteral("合计金额 ") + a.totalText()};
    return a;
}

BandReport analysisReport(const Analysis& a, const QString& operatorName, const QDate& start,
                          const QDate& end)
{
    // The table is copied so the header lines do not touch the shown analysis.
    ReportTable t = a.table;
    t.headerLines = {operatorName, QStringLiteral("日期从 ") + toDbDate(start) +
                                       QStringLiteral(" 至 ") + toDbDate(end)};
    return reportTableBand(t);
}

} // namespace velk
