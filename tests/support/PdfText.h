#pragma once
// The text of a printed PDF, read back with pdftotext as a reader would copy it.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace velk::test {

inline QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return "<pdftotext failed>";
    // The PDF's text map names some ideographs by the radical sharing their glyph (用 as U+2F64):
    // read those back as the ideographs.
    QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i].unicode() >= 0x2E80 && text[i].unicode() <= 0x2FDF)
            text.replace(i, 1,
                         text[i].unicode() == 0x2EDA ? QStringLiteral("页") // radicals without
                         : text[i].unicode() == 0x2ED3
                             ? QStringLiteral("长") // a decomposition
                             : QString(text[i]).normalized(QString::NormalizationForm_KC));
    return text;
}

// The text lines of a PDF with runs of blanks made one blank, empty lines dropped.
inline QStringList pdfLines(const QString& pdf)
{
    QStringList out;
    for (QString l : pdfText(pdf).split('\n')) {
        l = l.simplified();
        if (!l.isEmpty())
            out << l;
    }
    return out;
}

} // namespace velk::test
