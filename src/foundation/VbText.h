#pragma once
#include <QString>
#include <optional>

class QVariant;

namespace velk {

// Number forms of the stored texts and printed figures: the forms the stored data and the
// printed tickets already hold, written and read the same way here.

// Str(): a leading blank for a number that is not negative, no zero before the point (" .5"),
// no trailing zeros.
QString vbStr(double value);
// CStr(): the shortest text of the number ("0.5"), no leading blank; the figure form of every
// unmasked figure shown or printed, without an exponent in the cash desk's range ("100000",
// "0.0005").
QString vbCStr(double value);
// A stored value as shown in a box, a grid or on paper: a REAL in the figure form of vbCStr,
// Null as empty, anything else its own text.
QString shownText(const QVariant& value);
// Val(): the number a text begins with, blanks inside skipped, "&H" not supported; 0 for none.
double vbVal(const QString& text);
// The number a text begins with: leading blanks skipped, digits with at most one decimal point
// read up to the first other character; 0 when it begins with no digit.
double leadingNumber(const QString& text);
// Round half to even at the given number of decimals, on the decimal value the double stands for.
double roundHalfEven(double value, int decimals = 0);
// Round half away from zero, on the decimal value the double stands for (the rounding of
// Format's masks).
double roundHalfUp(double value, int decimals = 0);
// Format() with a numeric mask: '#' and '0' whole places (the whole part is never cut, each '0'
// a place always written), '0' decimal places after a point, and a trailing '%' that shows the
// value times 100. Halves round away from zero on the decimal figure the double stands for (its
// 15 significant digits: 2.675 is a half), and every figure by its true place (0.0006 under
// "0.00" is zero); "-" before a negative figure, none before zero; no thousands separator.
// vbFormat(2.675, "#####0.00") is "2.68", vbFormat(0.125, "0.00%") is "12.50%".
QString vbFormat(double value, const QString& mask);
// Trim(): blanks only (tabs and other white space stay).
QString trimBlanks(const QString& text);
// The whole number a text holds, blanks around it allowed (a table number typed or stored).
std::optional<int> wholeNumber(const QString& text);
// True when text is a whole or decimal number (IsNumeric for plain figures).
bool isNumeric(const QString& text);
// A time of day as typed ("8:00", "08:00:00") in its stored form, or empty when unreadable.
QString normalTime(const QString& text);

} // namespace velk
