#include "foundation/VbText.h"

#include <QLocale>
#include <QTime>
#include <cmath>

namespace velk {

QString vbCStr(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    return QString::number(value, 'g', 15);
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

double roundHalfUp(double value, int decimals)
{
    const double p = std::pow(10.0, decimals);
    const double v = scaled(value, decimals);
    return (v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5)) / p;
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
