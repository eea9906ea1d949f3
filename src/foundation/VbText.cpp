#include "foundation/VbText.h"

#include <QLocale>
#include <QTime>
#include <QVariant>
#include <cmath>

namespace velk {

QString vbCStr(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    return QString::number(value, 'g', 15);
}

QString shownText(const QVariant& value)
{
    if (value.isNull())
        return {};
    // QVariant writes a double in its shortest form, with an exponent from 100000 on ("1e+05").
    if (value.typeId() == QMetaType::Double)
        return vbCStr(value.toDouble());
    return value.toString();
}

QString vbStr(double value)
{
    // Str() drops the zero before the point and leaves a blank for the sign of a positive.
    QString s = vbCStr(value);
    if (s.startsWith(QStringLiteral("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QStringLiteral("-0.")))
        s.remove(1, 1);
    return value < 0 ? s : QStringLiteral(" ") + s;
}

double vbVal(const QString& text)
{
    QString digits;
    bool seenPoint = false, seenDigit = false, seenSign = false;
    for (const QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t'))
            continue;
        if (!seenDigit && !seenSign && !seenPoint &&
            (c == QLatin1Char('-') || c == QLatin1Char('+'))) {
            seenSign = true;
            digits += c;
        } else if (c.isDigit() && c.unicode() < 128) {
            seenDigit = true;
            digits += c;
        } else if (c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
            digits += c;
        } else {
            break;
        }
    }
    bool ok = false;
    const double v = digits.toDouble(&ok);
    return ok ? v : 0.0;
}

double leadingNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    QString digits;
    bool seenPoint = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isDigit() && c.unicode() < 128)
            digits += c;
        else if (c == QLatin1Char('.') && !seenPoint && !digits.isEmpty()) {
            seenPoint = true;
            digits += c;
        } else
            break;
    }
    if (digits.isEmpty())
        return 0.0;
    return digits.toDouble();
}

namespace {
// The double's decimal value, cleaned of binary noise beyond 9 decimals after the point.
double scaled(double value, int decimals)
{
    const double p = std::pow(10.0, decimals);
    const double v = value * p;
    return std::round(v * 1e6) / 1e6; // keeps .5 exact where the decimal figure was .5
}
} // namespace

double roundHalfEven(double value, int decimals)
{
    const double p = std::pow(10.0, decimals);
    const double v = scaled(value, decimals);
    const double fl = std::floor(v);
    const double diff = v - fl;
    double r;
    if (diff > 0.5)
        r = fl + 1;
    else if (diff < 0.5)
        r = fl;
    else
        r = std::fmod(fl, 2.0) == 0 ? fl : fl + 1;
    return r / p;
}

namespace {
// |value| x 10^decimals rounded half away from zero, as the digits of a whole number, judged on
// the value's 15 significant digits, the decimal figure the double stands for.
QString halfUpDigits(double value, int decimals)
{
    // "d.dddddddddddddde±x": the digits, and the power of ten of the first one.
    const QString e = QString::number(std::fabs(value), 'e', 14);
    const qsizetype at = e.indexOf(QLatin1Char('e'));
    QString digits = e.left(1) + e.mid(2, at - 2);
    // Digit i stands for 10^(exponent - i); those down to 10^-decimals are kept. A figure whose
    // first digit lies below the first dropped place is under half the last kept one: zero.
    const qsizetype keep = e.mid(at + 1).toInt() + decimals + 1;
    if (keep < 0)
        return QStringLiteral("0");
    const bool up = keep < digits.size() && digits[keep] >= QLatin1Char('5');
    digits = digits.leftJustified(keep, QLatin1Char('0'), true);
    if (up) {
        qsizetype i = digits.size() - 1;
        for (; i >= 0 && digits[i] == QLatin1Char('9'); --i)
            digits[i] = QLatin1Char('0');
        if (i < 0)
            digits.prepend(QLatin1Char('1'));
        else
            digits[i] = QChar(digits[i].unicode() + 1);
    }
    while (digits.size() > 1 && digits[0] == QLatin1Char('0'))
        digits.remove(0, 1);
    return digits.isEmpty() ? QStringLiteral("0") : digits;
}

// Whole digits and a point before the last `decimals` of them: "1250", 2 is "12.50".
QString withPoint(const QString& digits, int decimals, int wholePlaces)
{
    const QString padded = digits.rightJustified(decimals + 1, QLatin1Char('0'));
    QString whole = padded.left(padded.size() - decimals);
    while (!whole.isEmpty() && whole[0] == QLatin1Char('0'))
        whole.remove(0, 1);
    whole = whole.rightJustified(wholePlaces, QLatin1Char('0'));
    return decimals > 0 ? whole + QLatin1Char('.') + padded.right(decimals) : whole;
}
} // namespace

double roundHalfUp(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    const double r = withPoint(halfUpDigits(value, decimals), decimals, 1).toDouble();
    return value < 0 && r != 0 ? -r : r;
}

QString vbFormat(double value, const QString& mask)
{
    if (!std::isfinite(value))
        return QString::number(value);
    const bool percent = mask.endsWith(QLatin1Char('%'));
    const qsizetype point = mask.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? mask : mask.left(point);
    const int decimals = point < 0 ? 0 : int(mask.mid(point + 1).count(QLatin1Char('0')));
    // A percent figure is the value with its point two places on.
    const QString digits = halfUpDigits(value, decimals + (percent ? 2 : 0));
    QString text = withPoint(digits, decimals, int(whole.count(QLatin1Char('0'))));
    if (value < 0 && digits != QLatin1String("0"))
        text.prepend(QLatin1Char('-'));
    return percent ? text + QLatin1Char('%') : text;
}

QString trimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

std::optional<int> wholeNumber(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

bool isNumeric(const QString& text)
{
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

QString normalTime(const QString& text)
{
    const QString t = text.trimmed();
    for (const char* f : {"H:m:s", "H:m"}) {
        const QTime time = QTime::fromString(t, QString::fromLatin1(f));
        if (time.isValid())
            return time.toString(QStringLiteral("HH:mm:ss"));
    }
    return {};
}

} // namespace velk
