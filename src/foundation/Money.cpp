#include "foundation/Money.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>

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
qint64 divideHalfEven(qint64 n, qint64 d)
{
    qint64 q = n / d;
    qint64 r = n % d;
    if (r < 0) { // floor division
        r += d;
        --q;
    }
    if (2 * r > d || (2 * r == d && (q & 1)))
        ++q;
    return q;
}

} // namespace

Money Money::fromDouble(double value)
{
    if (!std::isfinite(value))
        return Money();
    // The shortest decimal text of the double is the value it stands for (0.1 is 0.1, not
    // 0.1000000000000000055...), so the rounding is done on that text.
    if (auto m = parse(QString::number(value, 'f', 6)))
        return *m;
    return Money(std::llround(value * double(kScale)));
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
    static const QRegularExpression form(
        QStringLiteral("^\\s*([+-]?)\\s*(\\d*)(?:\\.(\\d*))?\\s*$"));
    const auto m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QString whole = m.captured(2);
    QString frac = m.captured(3);
    if (whole.isEmpty() && frac.isEmpty())
        return std::nullopt;
    if (whole.size() > 14)
        return std::nullopt;
    const qint64 w = whole.isEmpty() ? 0 : whole.toLongLong();
    // Keep five decimals at most for the rounding; beyond that only "more than half" counts,
    // which a sixth nonzero digit shows.
    bool beyond = false;
    if (frac.size() > 5) {
        beyond = frac.mid(5).contains(QRegularExpression(QStringLiteral("[1-9]")));
        frac.truncate(5);
    }
    const int digits = int(frac.size());
    qint64 f = frac.isEmpty() ? 0 : frac.toLongLong();
    qint64 units;
    if (digits <= 4) {
        units = w * kScale + f * pow10(4 - digits);
    } else {
        qint64 scaled = w * kScale * 10 + f; // fifths decimal kept
        qint64 q = scaled / 10, r = scaled % 10;
        if (r > 5 || (r == 5 && (beyond || (q & 1))))
            ++q;
        units = q;
    }
    return Money(m.captured(1) == QLatin1String("-") ? -units : units);
}

Money Money::rounded(int decimals) const
{
    decimals = std::clamp(decimals, 0, 4);
    const qint64 step = pow10(4 - decimals);
    return Money(divideHalfEven(m_units, step) * step);
}

Money Money::times(double factor) const
{
    const long double exact = static_cast<long double>(m_units) * factor;
    const long double fl = std::floor(exact);
    const long double diff = exact - fl;
    qint64 q = static_cast<qint64>(fl);
    if (diff > 0.5L || (diff == 0.5L && (q & 1)))
        ++q;
    return Money(q);
}

QString Money::toString(int decimals) const
{
    decimals = std::clamp(decimals, 0, 4);
    const Money r = rounded(decimals);
    const qint64 a = r.m_units < 0 ? -r.m_units : r.m_units;
    QString s = QString::number(a / kScale);
    if (decimals > 0)
        s += QLatin1Char('.') +
             QStringLiteral("%1").arg((a % kScale) / pow10(4 - decimals), decimals, 10,
                                      QLatin1Char('0'));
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

QString moneySumSql(const QString& column)
{
    return QStringLiteral("COALESCE(SUM(CAST(ROUND(%1 * 10000) AS INTEGER)), 0)").arg(column);
}

} // namespace velk
