/*
 * Fills ClsAppname's fields from "key=value" lines, keeping the built-in defaults for any key that
 * is absent. The form without arguments reads appreadme.txt from the program's folder. A missing
 * or unreadable file leaves every field unchanged.
 */
#include "foundation/AppInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

namespace velk {

void ClsAppname::GetAppInfo()
{
    GetAppInfo(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("appreadme.txt")));
}

void ClsAppname::GetAppInfo(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Lines with no '=' or starting with '=' are skipped. Keys are trimmed and case-blind,
        // unknown keys are ignored, and a repeated key keeps its last value.
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QStringLiteral("name"))
            strAppname = value;
        else if (key == QStringLiteral("version"))
            strVersion = value;
        else if (key == QStringLiteral("company"))
            strCo = value;
        else if (key == QStringLiteral("tel"))
            strTel = value;
        else if (key == QStringLiteral("web"))
            strWeb = value;
    }
}

} // namespace velk
