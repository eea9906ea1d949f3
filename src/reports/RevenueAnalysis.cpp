#include "reports/RevenueAnalysis.h"

#include "foundation/Clock.h"
#include "foundation/Database.h"

#include <QSqlQuery>

namespace velk {

int f_Daysfunc(int year, int month)
{
    switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
        return 31;
    case 4: case 6: case 9: case 11:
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

Analysis revenueAnalysis(AnalysisKind kind, AnalysisGrouping grouping, const QDate& start,
                         const QDate& end, bool useMark)
{
    using K = ReportTableColumn::Kind;
    Analysis a;
    a.table.title = QStringLiteral("收入分析报告");
    a.table.columns = {
        {QStringLiteral("hzrc"), analysisKeyHeading(kind, grouping), K::Text, 1400, 2,
         Qt::AlignLeft, {}},
        {QStringLiteral("sumje"), QStringLiteral("金  额"), K::Money, 1000, -1, Qt::AlignRight, {}},
    };
    const bool fees = kind == AnalysisKind::TableFees;
    const QString amount = fees ? QStringLiteral("je") : QStringLiteral("amount");
    QString from = fees ? QStringLiteral("waimxd WHERE ") : QStringLiteral("ckv_zc WHERE jzbj<>0 AND ");
    if (!fees || useMark)
        from += QStringLiteral("(dzbj='2' OR dzbj='3') AND ");
    from += QStringLiteral("rc>=? AND rc<=?");
    const QVariantList period{toDbDate(start), toDbDate(end)};

    QSqlQuery t = execSql(QStringLiteral("SELECT count(%1), %2 FROM ").arg(amount, moneySumSql(amount)) +
                              from,
                          period);
    if (t.lastError().isValid() || !t.next()) {
        a.outcome = Outcome::dbError(t.lastError());
        return a;
    }
    if (t.value(0).toLongLong() > 0)
        a.total = Money::fromUnits(t.value(1).toLongLong());

    const QString key = grouping == AnalysisGrouping::ByDate ? QStringLiteral("rc")
                        : fees                                ? QStringLiteral("zhao")
                                                              : QStringLiteral("wlcode");
    QSqlQuery q = execSql(QStringLiteral("SELECT %1, %2 FROM ").arg(key, moneySumSql(amount)) + from +
                              QStringLiteral(" GROUP BY %1 ORDER BY %1").arg(key),
                          period);
    if (q.lastError().isValid()) {
        a.total.reset();
        a.outcome = Outcome::dbError(q.lastError());
        return a;
    }
    while (q.next()) {
        ReportTableRow r;
        r.values = {q.value(0).toString(), q.value(1).toLongLong()};
        a.table.rows << r;
    }
    a.table.totals = {QVariant(), a.total ? QVariant(a.total->units()) : QVariant()};
    return a;
}

BandReport analysisReport(const Analysis& a, const QString& operatorName, const QDate& start,
                          const QDate& end)
{
    BandReport r;
    r.title = a.table.title;
    r.headerLines = {operatorName, QStringLiteral("日期从 ") + toDbDate(start) +
                                       QStringLiteral(" 至 ") + toDbDate(end)};
    r.columns = {{a.table.columns[0].caption, 1400, Qt::AlignLeft},
                 {QStringLiteral("金   额"), 1000, Qt::AlignRight}};
    for (int row = 0; row < a.table.rows.size(); ++row)
        r.rows << QStringList{a.table.cellText(row, 0), a.table.cellText(row, 1)};
    r.footerLines = {QStringLiteral("合计金额 ") + a.totalText()};
    return r;
}

} // namespace velk
