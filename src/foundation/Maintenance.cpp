#include "foundation/Maintenance.h"

#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Session.h"
#include "foundation/Startup.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSettings>
#include <QSqlQuery>
#include <memory>

namespace velk {

QString backupTargetName(const QString& folder, const QDateTime& when)
{
    const QDate d = when.date();
    return folder + QStringLiteral("data") + QString::number(d.year()) +
           QString::number(d.month()) + QString::number(d.day()) +
           QString::number(when.time().hour()) + QStringLiteral(".bak");
}

bool backupDatabaseTo(const QString& target, QString* error)
{
    // Written under a side name first, so that a failed run leaves the older backup whole.
    const QString part = target + QStringLiteral(".part");
    // A backup killed part-way left its side file: a whole copy of the database.
    const QDir folder = QFileInfo(target).absoluteDir();
    for (const QString& stale :
         folder.entryList({QStringLiteral("*.bak.part")}, QDir::Files | QDir::Hidden))
        QFile::remove(folder.filePath(stale));
    if (QFileInfo::exists(part) && !QFile::remove(part)) {
        if (error)
            *error = QStringLiteral("无法删除文件 %1").arg(part);
        return false;
    }
    {
        // Made owner-only before a byte is copied into it; the copy accepts an empty file.
        QFile f(part);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                    QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            if (error)
                *error = f.errorString();
            return false;
        }
    }
    QSqlQuery q(dbConn());
    if (!q.prepare(QStringLiteral("VACUUM INTO ?"))) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    q.addBindValue(part);
    if (!q.exec()) {
        if (error)
            *error = q.lastError().text();
        QFile::remove(part);
        return false;
    }
    q.finish();
    if (QFileInfo::exists(target) && !QFile::remove(target)) {
        if (error)
            *error = QStringLiteral("无法覆盖文件 %1").arg(target);
        QFile::remove(part);
        return false;
    }
    if (!QFile::rename(part, target)) {
        if (error)
            *error = QStringLiteral("无法写入文件 %1").arg(target);
        QFile::remove(part);
        return false;
    }
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

namespace {
// The hourglass while the copy runs, back to normal on every way out.
struct WaitCursor {
    bool on = false;
    WaitCursor()
    {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            on = true;
        }
    }
    ~WaitCursor()
    {
        if (on)
            QGuiApplication::restoreOverrideCursor();
    }
};
} // namespace

Outcome BackupDatabase()
{
    const QString target = backupTargetName(session().dbFolder, Clock::now());
    QString error;
    bool ok;
    {
        WaitCursor wait;
        ok = backupDatabaseTo(target, &error);
    }
    if (!ok)
        return Outcome::refused(
            QStringLiteral("数据备份失败!备份文件名称为： %1! %2").arg(target, error));
    return Outcome::notice(QStringLiteral("数据备份完成!备份后的文件名称为： ") + target +
                           QStringLiteral("!"));
}

bool purgeSettledBills(const QDate& before, QSqlError* error, int* removed)
{
    Transaction t;
    if (!t.ok()) {
        if (error)
            *error = t.lastError();
        return false;
    }
    QSqlQuery q = execSql(QStringLiteral("DELETE FROM waimxd WHERE rc < ? AND jsrc IS NOT NULL"),
                          {toDbDate(before)});
    if (q.lastError().isValid()) {
        if (error)
            *error = q.lastError();
        return false; // rolled back by t
    }
    const int n = q.numRowsAffected();
    q.finish();
    if (!t.commit()) {
        if (error)
            *error = t.lastError();
        return false;
    }
    if (removed)
        *removed = n;
    return true;
}

bool saveDatabaseLocation(const QString& fullName, QString* error)
{
    if (!isVelkDatabase(fullName, error))
        return false;
    const QFileInfo fi(fullName);
    std::unique_ptr<QSettings> s(openSettings());
    s->beginGroup(settingsGroup());
    s->setValue(QStringLiteral("path"), fi.absolutePath() + QLatin1Char('/'));
    s->setValue(QStringLiteral("data"), fi.fileName());
    s->endGroup();
    s->sync();
    if (s->status() != QSettings::NoError) {
        if (error)
            *error = QStringLiteral("无法保存设置：%1").arg(s->fileName());
        return false;
    }
    return true;
}

} // namespace velk
