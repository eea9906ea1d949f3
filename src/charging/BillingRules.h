#pragma once
#include <QSqlError>
#include <QString>
#include <QtGlobal>

namespace velk {

// The figure a single-precision value holds, read back as its shortest decimal (7 digits), so
// that amounts and hours keep the values the stored bills and reports have always shown.
double toSingle(double value);

// Minimum charged minutes and billing unit of one hall table (zhdy.zdxffz, zhdy.zxjffz).
struct TableRules {
    double zdxffz = 0;
    double zxjffz = 0;
};

// Loads the rules of table zhao into rules: no row sets both to 0; a Null field keeps the value
// rules held. False only on a database error.
bool loadTableRules(int zhao, TableRules& rules, QSqlError* error = nullptr);

// Rounds minutes to the billing unit: a remainder at or above the grace minutes adds one unit
// (so with grace 0 an exact multiple gets one more unit). A unit of 0 or less changes nothing.
qint64 roundToUnit(qint64 minutes, double unit, qint64 freeMinutes);

// Hours and rest minutes of a span (both truncated toward zero).
void splitHours(qint64 minutes, qint64& h, qint64& m);

// The minute rules of a span: a stay below the minimum is free within the grace minutes (hours
// kept) or charged the minimum; otherwise the rest minutes go to the half hour without a unit,
// or are rounded to the unit.
void applyMinuteRules(qint64& h, qint64& m, const TableRules& rules, qint64 freeMinutes);

// The charge rules' rounding, which the stored bills rely on: half to even at the precision of
// the decimal figure the value stands for (21 x 10/60 reads 3.5 and goes to 4, never 3), held
// as a single.
double chargeRounding(double value, int precision);

// (m / 60 + h) x rate with the charge rules' rounding.
double spanAmount(qint64 h, qint64 m, double rate, int precision);

// Which spans of a bill that crosses a tariff period get the minute rules, by the
// "跨时段计费最低计费标准方式" mode: 0 both, 1 the first, 2 the second, any other neither.
bool rulesOnFirstSpan(int mode);
bool rulesOnSecondSpan(int mode);
// A span of such a bill with no minutes, as a settlement on a period's first second leaves,
// charges nothing: it gets neither the minimum nor a unit, whatever the mode says.
bool rulesOnSplitSpan(bool byMode, qint64 minutes);

// Rates are whole money units on a settled bill: halves go to the even neighbour.
int wholeRate(double rate);

// A table's minimum and unit, and the last unit rounding. One object per use.
class ClsZdxf {
public:
    double zxjffz() const { return m_rules.zxjffz; }
    double zdxffz() const { return m_rules.zdxffz; }
    qint64 jsmm() const { return m_jsmm; }
    const TableRules& rules() const { return m_rules; }

    // Loads zdxffz and zxjffz of the table; false on a database error (see lastError()).
    bool GetZdxf(const QString& strZh);
    // Loads the table again, rounds minutes to its unit with the grace minutes, keeps the
    // result in jsmm and returns it.
    qint64 getZDjffz(qint64 minutes, const QString& strZh);

    QSqlError lastError() const { return m_error; }

private:
    TableRules m_rules;
    qint64 m_jsmm = 0;
    QSqlError m_error;
};

} // namespace velk
