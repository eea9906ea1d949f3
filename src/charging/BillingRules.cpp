/*
 * Implements the table charge rules: a table's minimum charged minutes and billing unit are read
 * from zhdy, span minutes are split into hours and rest minutes, the minute rules round the rest
 * minutes, and amounts get half-to-even rounding held as a single. ClsZdxf bundles loading a
 * table's rules with rounding minutes to its unit and keeps the last result.
 */
#include "charging/BillingRules.h"

#include "foundation/Database.h"
#include "foundation/Parameters.h"
#include "foundation/VbText.h"

#include <QSqlQuery>
#include <cmath>

namespace velk {

double toSingle(double value)
{
    // Through float and back via 7 significant digits, e.g. 0.1 comes back as 0.1, not as the
    // float's longer binary expansion.
    const float f = static_cast<float>(value);
    return QString::number(f, 'g', 7).toDouble();
}

bool loadTableRules(int zhao, TableRules& rules, QSqlError* error)
{
    CachedQuery q(QStringLiteral("SELECT zdxffz, zxjffz FROM zhdy WHERE zhao=?"), {zhao});
    if (q.lastError().isValid()) {
        if (error)
            *error = q.lastError();
        return false;
    }
    // A table with no row gets both values 0, so no minimum and no unit apply.
    if (!q.next()) {
        rules = TableRules{};
        return true;
    }
    if (!q.value(0).isNull())
        rules.zdxffz = toSingle(q.value(0).toDouble());
    if (!q.value(1).isNull())
        rules.zxjffz = toSingle(q.value(1).toDouble());
    return true;
}

qint64 roundToUnit(qint64 minutes, double unit, qint64 freeMinutes)
{
    if (!(unit > 0))
        return minutes;
    // The remainder is taken against the unit rounded to a whole, while the result below uses the
    // unit as stored. For example, 50 minutes with unit 15 and grace 5: q = 3, r = 5 ≥ 5, so 60;
    // 47 minutes gives r = 2 and stays at 45.
    const qint64 u = static_cast<qint64>(roundHalfEven(unit, 0));
    if (u <= 0)
        return minutes;
    const qint64 q = minutes / u;
    const qint64 r = minutes % u;
    const double x = r >= freeMinutes ? unit * q + unit : unit * q;
    return static_cast<qint64>(roundHalfEven(x, 0));
}

void splitHours(qint64 minutes, qint64& h, qint64& m)
{
    h = minutes / 60;
    m = minutes % 60;
}

void applyMinuteRules(qint64& h, qint64& m, const TableRules& rules, qint64 freeMinutes)
{
    const qint64 total = h * 60 + m;
    // Compared against the minimum as a double. With minimum 30 and grace 5, 4 minutes become 0
    // and 20 minutes become 0 h 30 m.
    if (total < rules.zdxffz) {
        if (total <= freeMinutes) {
            m = 0;
        } else {
            const qint64 z = static_cast<qint64>(roundHalfEven(rules.zdxffz, 0));
            h = z / 60;
            m = z % 60;
        }
    } else if (rules.zxjffz == 0) {
        // Without a unit, 0–15 and 30–45 rest minutes stay as they are; m may become 60 and is not
        // carried into h.
        if (m >= 16 && m <= 29)
            m = 30;
        else if (m >= 46 && m <= 59)
            m = 60;
    } else {
        // Only the rest minutes are rounded, so with unit 15 and grace 0, m = 58 gives r = 13 ≥ 0
        // and becomes 60.
        m = roundToUnit(m, rules.zxjffz, freeMinutes);
    }
}

double chargeRounding(double value, int precision)
{
    return toSingle(roundHalfEven(value, precision));
}

double spanAmount(qint64 h, qint64 m, double rate, int precision)
{
    // E.g. 1 h 30 m at rate 12 gives 1.5 × 12 = 18.
    const double hours = static_cast<double>(m) / 60.0 + static_cast<double>(h);
    return chargeRounding(hours * rate, precision);
}

bool rulesOnFirstSpan(int mode) { return mode >= 0 && mode < 2; }
bool rulesOnSecondSpan(int mode) { return mode == 0 || mode == 2; }
bool rulesOnSplitSpan(bool byMode, qint64 minutes) { return byMode && minutes != 0; }

int wholeRate(double rate) { return static_cast<int>(roundHalfEven(rate, 0)); }

bool ClsZdxf::GetZdxf(const QString& strZh)
{
    // A table text that is not a whole number resets the rules and reports success without
    // querying.
    const std::optional<int> zhao = wholeNumber(strZh);
    if (!zhao) {
        m_rules = TableRules{}; // no such table
        return true;
    }
    return loadTableRules(*zhao, m_rules, &m_error);
}

qint64 ClsZdxf::getZDjffz(qint64 minutes, const QString& strZh)
{
    // The rules are read again on each call; the result of that read is not looked at here.
    GetZdxf(strZh);
    m_jsmm = roundToUnit(minutes, m_rules.zxjffz, params().freeMinutes);
    return m_jsmm;
}

} // namespace velk
