#pragma once
// Table fees and goods sales of a period summed per business date or per key (hall table or
// goods), with the period's total, as one table for the screen and the paper.

#include "foundation/Money.h"
#include "foundation/Outcome.h"
#include "printing/BandReport.h"
#include "printing/ReportTable.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace velk {

enum class AnalysisKind { TableFees, Goods };
enum class AnalysisGrouping { ByDate, ByKey };

// The days of a month: 0 for a month outside 1..12.
int f_Daysfunc(int year, int month);

// The period of a choice ("当天", "当月迄今", "本月", "当年迄今", "本年") around today; none for
// any other text.
std::optional<std::pair<QDate, QDate>> analysisPeriod(const QString& choice, const QDate& today);
QStringList analysisPeriodChoices();

// The first column's heading: "日  期" per date, else "台位号" or "商品名称".
QString analysisKeyHeading(AnalysisKind kind, AnalysisGrouping grouping);

struct Analysis {
    ReportTable table;          // columns hzrc, sumje (Money)
    std::optional<Money> total; // null when no row was summed
    Outcome outcome;            // ok, or the database error (then no rows)
    bool ok() const { return outcome.isOk(); }
    QString totalText() const { return total ? total->toText() : QString(); }
};

// The settled table fees (bill rows of the period; only those closed by a shift close when
// useMark) or the settled and shift-closed goods sales paid in the period (by the business date
// of their settlement), start and end included.
Analysis revenueAnalysis(AnalysisKind kind, AnalysisGrouping grouping, const QDate& start,
                         const QDate& end, bool useMark);

// The printed analysis: title, operator, period, the two columns and the total.
BandReport analysisReport(const Analysis& a, const QString& operatorName, const QDate& start,
                          const QDate& end);

} // namespace velk
