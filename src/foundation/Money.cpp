#include "foundation/Money.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace velk {

namespace {

constexpr qint64 pow10(int n)
{
    qint64 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// n / d rounded half to even, d > 0.
template <typename Int> Int divideHalfEven(Int n, Int d)
{
    Int q = n / d;
    Int r = n % d;
    if (r < 0) { // floor division
        r += d;
        --q;
    }
    if (2 * r > d || (2 * r == d && (q & 1)))
        ++q;
    return q;
}

// Whole digits kept at most: 10^14 yuan in ten-thousandths still fits 64 bits with room for
// sums.
constexpr int kMaxWholeDigits = 14;

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The shortest decimal text of a double: the value it was written as (0.1, not
// 0.1000000000000000055...).
QString shortestText(double value)
{
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

} // namespace

Money Money::fromDouble(double value)
{
    if (!std::isfinite(value))
        return Money();
    if (auto m = parse(shortestText(value)))
        return *m;
    // Beyond the range of 14 whole digits: no amount this program keeps.
    return Money();
}

Money Money::fromVariant(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return Money();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return yuan(value.toLongLong());
    case QMetaType::QString:
        if (auto m = parse(value.toString()))
            return *m;
        return Money();
    default:
        return fromDouble(value.toDouble());
    }
}

std::optional<Money> Money::parse(const QString& text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
        while (i < n && isBlank(text[i]))
            ++i;
    }
    qint64 whole = 0;
    int wholeDigits = 0; // significant ones
    bool hadWhole = false;
    while (i < n && isDigit(text[i])) {
        hadWhole = true;
        if (wholeDigits > 0 || text[i] != QLatin1Char('0'))
            ++wholeDigits;
        if (wholeDigits > kMaxWholeDigits)
            return std::nullopt;
        whole = whole * 10 + (text[i].unicode() - '0');
        ++i;
    }
    qint64 frac = 0; // the first four decimals
    int fracDigits = 0;
    int fifth = 0;       // the fifth decimal
    bool beyond = false; // a nonzero decimal after the fifth
    bool hadFrac = false;
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && isDigit(text[i])) {
            const int d = text[i].unicode() - '0';
            if (fracDigits < 4)
                frac = frac * 10 + d;
            else if (fracDigits == 4)
                fifth = d;
            else if (d != 0)
                beyond = true;
            ++fracDigits;
            hadFrac = true;
            ++i;
        }
    }
    while (i < n && isBlank(text[i]))
        ++i;
    if (i != n || (!hadWhole && !hadFrac))
        return std::nullopt;
    qint64 units = whole * kScale + frac * pow10(4 - std::min(fracDigits, 4));
    if (fifth > 5 || (fifth == 5 && (beyond || (units & 1))))
        ++units;
    return Money(negative ? -units : units);
}

Money Money::rounded(int decimals) const
{
    decimals = std::clamp(decimals, 0, 4);
    const qint64 step = pow10(4 - decimals);
    return Money(divideHalfEven(m_units, step) * step);
}

Money Money::times(double factor) const
{
    if (!std::isfinite(factor))
        return Money();
    // The factor as the decimal it was written as (0.9 is nine tenths), so that a product that
    // lands on a half goes to the even neighbour as it would on paper.
    const QString text = shortestText(factor);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : int(text.size() - point - 1);
    if (decimals <= 18 && text.size() <= 20) {
        bool ok = false;
        const qint64 scaled = QString(text).remove(QLatin1Char('.')).toLongLong(&ok);
        if (ok) {
            const __int128 product = static_cast<__int128>(m_units) * scaled;
            __int128 d = 1;
            for (int k = 0; k < decimals; ++k)
                d *= 10;
            return Money(static_cast<qint64>(divideHalfEven<__int128>(product, d)));
        }
    }
    const long double exact = static_cast<long double>(m_units) * factor;
    if (std::fabs(exact) >= 9.2e18L)
        return Money(); // beyond any amount this program keeps
    return Money(static_cast<qint64>(std::llround(exact)));
}

double Money::singleFigure() const
{
    // A single holds about seven significant digits; its figure is read back at that length.
    return QString::number(toSingle(), 'g', 7).toDouble();
}

Money Money::throughSingle() const { return fromDouble(singleFigure()); }

QString Money::toString(int decimals) const
{
    decimals = std::clamp(decimals, 0, 4);
    const Money r = rounded(decimals);
    const qint64 a = r.m_units < 0 ? -r.m_units : r.m_units;
    QString s = QString::number(a / kScale);
    if (decimals > 0)
        s += QLatin1Char('.') + QStringLiteral("%1").arg((a % kScale) / pow10(4 - decimals),
                                                         decimals, 10, QLatin1Char('0'));
    return r.m_units < 0 ? QLatin1Char('-') + s : s;
}

QString Money::toText() const
{
    QString s = toString(4);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

QString moneyUnitsSql(const QString& column)
{
    return QStringLiteral("CAST(ROUND(%1 * 10000) AS INTEGER)").arg(column);
}

QString moneySumSql(const QString& column)
{
    return QStringLiteral("COALESCE(SUM(%1), 0)").arg(moneyUnitsSql(column));
}

Money moneyFromSum(const QVariant& sum) { return Money::fromUnits(sum.toLongLong()); }

} // namespace velk
