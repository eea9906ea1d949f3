/*
 * Builds the texts shown for database errors and shows them through Messages::critical. A
 * QSqlError with a known cause (busy database, full disk, password hashing) is shown as that plain
 * cause alone. Any other SQL error is shown under kGeneralDbError with the database's own text, or
 * the driver's text when the database gave none.
 */
#include "foundation/DbError.h"

#include "foundation/Database.h"
#include "foundation/Messages.h"
#include "foundation/Passwords.h"

namespace velk {

QString dbErrorText(long long number, const QString& description)
{
    // Only the general number gets this wording, with the number and description appended and no
    // exit phrase; every other number ends with the exit phrase instead.
    if (number == kGeneralDbError)
        return QStringLiteral("数据有误，请重新输入!") + QString::number(number) + description;
    return QStringLiteral("错误号 ") + QString::number(number) + description +
           QStringLiteral("，退出");
}

void ShowDbError(long long number, const QString& description)
{
    Messages::critical(dbErrorText(number, description));
}

QString plainDbCause(const QSqlError& error)
{
    if (isBusyError(error))
        return QStringLiteral("数据库正忙（另一台收银台正在写入），请稍后重试。");
    if (isDiskFullError(error))
        return QStringLiteral("磁盘已满，刚才的操作没有保存。请腾出磁盘空间后重试。");
    if (isPasswordHashingError(error))
        return error.databaseText();
    // An empty text tells ShowDbError to fall back to the general number.
    return {};
}

void ShowDbError(const QSqlError& error)
{
    const QString cause = plainDbCause(error);
    if (!cause.isEmpty()) {
        Messages::critical(cause);
        return;
    }
    QString text = error.databaseText();
    // Some errors carry no database text, only the driver's; either way the cashier sees the
    // general number with it.
    if (text.isEmpty())
        text = error.text();
    ShowDbError(kGeneralDbError, text);
}

} // namespace velk
