#include "foundation/DbError.h"

#include "foundation/Messages.h"

namespace velk {

QString dbErrorText(long long number, const QString& description)
{
    if (number == kGeneralDbError)
        return QStringLiteral("数据有误，请重新输入!") + QString::number(number) + description;
    return QStringLiteral("错误号 ") + QString::number(number) + description + QStringLiteral("，退出");
}

void ShowDbError(long long number, const QString& description)
{
    Messages::critical(dbErrorText(number, description));
}

void ShowDbError(const QSqlError& error)
{
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    ShowDbError(kGeneralDbError, text);
}

} // namespace velk
