#pragma once
#include <QString>
#include <optional>

namespace velk {

// Numbers as an operator types them into a box: optional blanks, an optional sign, digits with
// at most one point, and nothing else. Letters, a second point or an empty box give nothing, so
// that such text is refused rather than read as 0 or as its leading digits.

std::optional<double> typedDecimal(const QString& text);
// A whole number (no point) within min..max.
std::optional<qint64> typedWhole(const QString& text, qint64 min, qint64 max);

} // namespace velk
