#pragma once
#include <QString>

namespace velk {

// Application information: name, version, company and contact lines, from appreadme.txt beside
// the program (lines "key=value"), with built-in defaults.
class ClsAppname {
public:
    QString strAppname = QStringLiteral("台球厅收银管理系统");
    QString strVersion = QStringLiteral("1.0");
    QString strCo = QStringLiteral("Velkora");
    QString strTel;
    QString strWeb;

    void GetAppInfo();
    void GetAppInfo(const QString& path);
};

} // namespace velk
