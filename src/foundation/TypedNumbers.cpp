/*
 * Checks typed text against a pattern before converting, so only a full, well-formed number is
 * read; typedWhole also bounds the value.
 */
#include "foundation/TypedNumbers.h"

#include <QRegularExpression>

namespace velk {

namespace {
bool looksLikeNumber(const QString& text, bool allowPoint)
{
    // Accepts "12.", ".5" and " -3 ", but not "." or "1.2.3".
    static const QRegularExpression decimal(QStringLiteral("^ *[+-]?(\\d+\\.?\\d*|\\.\\d+) *$"));
    static const QRegularExpression whole(QStringLiteral("^ *[+-]?\\d+ *$"));
    return (allowPoint ? decimal : whole).match(text).hasMatch();
}
} // namespace

std::optional<double> typedDecimal(const QString& text)
{
    if (!looksLikeNumber(text, true))
        return std::nullopt;
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

std::optional<qint64> typedWhole(const QString& text, qint64 min, qint64 max)
{
    if (!looksLikeNumber(text, false))
        return std::nullopt;
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    // An overflowing value fails toLongLong and is refused like one out of range.
    if (!ok || v < min || v > max)
        return std::nullopt;
    return v;
}

} // namespace velk
