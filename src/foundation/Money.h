#pragma once
// An amount of money held exactly: a 64-bit count of ten-thousandths of a yuan. Sums and
// differences are exact; rounding to a precision is half to even, as the bill's rounding has
// always been; the single-precision view is the one the stored bill figures went through.

#include <QString>
#include <QVariant>
#include <compare>
#include <optional>

namespace velk {

class Money {
public:
    static constexpr qint64 kScale = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(qint64 tenThousandths) { return Money(tenThousandths); }
    static constexpr Money yuan(qint64 whole) { return Money(whole * kScale); }
    // The nearest ten-thousandth (half to even) of the decimal the double stands for: 2.675
    // is 2.675, not 2.67499999999999982236431605997495353221893310546875. 0 beyond the range.
    static Money fromDouble(double value);
    // A stored value: a number, a numeric text, or Null (0).
    static Money fromVariant(const QVariant& value);
    // A typed amount: optional blanks, an optional sign, ASCII digits with at most one point,
    // and nothing else; digits past the fourth decimal round half to even. Empty for anything
    // else (letters, two points, an empty box, more than 14 whole digits).
    static std::optional<Money> parse(const QString& text);

    constexpr qint64 units() const { return m_units; }
    double toDouble() const { return double(m_units) / double(kScale); }
    // The single-precision value of the amount, as the bill's figures were held.
    float toSingle() const { return static_cast<float>(toDouble()); }
    // That single's figure as it reads (seven significant digits: 12345.67 for 12345.675).
    double singleFigure() const;
    // The amount after a round trip through single precision, back to ten-thousandths.
    Money throughSingle() const;
    QVariant toSql() const { return toDouble(); }

    // Half to even at 0..4 decimals.
    Money rounded(int decimals) const;
    // value × factor, the product rounded half to even to ten-thousandths.
    Money times(double factor) const;

    // Fixed decimals ("12.50"); decimals 0..4.
    QString toString(int decimals = 2) const;
    // The shortest text ("12.5", "0.5", "-3").
    QString toText() const;

    constexpr bool isZero() const { return m_units == 0; }
    constexpr bool isNegative() const { return m_units < 0; }

    constexpr Money operator+(Money o) const { return Money(m_units + o.m_units); }
    constexpr Money operator-(Money o) const { return Money(m_units - o.m_units); }
    constexpr Money operator-() const { return Money(-m_units); }
    constexpr Money operator*(qint64 n) const { return Money(m_units * n); }
    Money& operator+=(Money o)
    {
        m_units += o.m_units;
        return *this;
    }
    Money& operator-=(Money o)
    {
        m_units -= o.m_units;
        return *this;
    }
    constexpr auto operator<=>(const Money&) const = default;

private:
    constexpr explicit Money(qint64 u) : m_units(u) {}
    qint64 m_units = 0;
};

// The SQL of a money column as whole ten-thousandths (an integer), exact. column comes from code,
// never from typed text.
QString moneyUnitsSql(const QString& column);
// The SQL of an exact sum of a money column: whole ten-thousandths added as integers, read back
// with Money::fromUnits. column comes from code, never from typed text.
QString moneySumSql(const QString& column);
// The amount a moneySumSql column holds.
Money moneyFromSum(const QVariant& sum);

} // namespace velk
