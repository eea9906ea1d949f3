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
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace velk {

QString backupTargetName(const QString& folder, const QDateTime& when)
{
    const QDate d = when.date();
    return folder + QStringLiteral("data") + QString::number(d.year()) +
           QString::number(d.month()) + QString::number(d.day()) +
           QString::number(when.time().hour()) + QStringLiteral(".bak");
}

namespace {

std::function<bool(BackupStep)>& backupStopHook()
{
    static std::function<bool(BackupStep)> hook;
    return hook;
}

// True when a test has the backup stop at this step, as a killed program would.
bool stopsAt(BackupStep step) { return backupStopHook() && backupStopHook()(step); }

bool syncPath(const QString& path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// The side files that killed backups left. One whose backup stands under its name goes; one
// without is put in its place when it is a whole copy, and goes when it is a part of one.
void settleSideFiles(const QDir& folder)
{
    const QString suffix = QStringLiteral(".part");
    for (const QString& name :
         folder.entryList({QStringLiteral("*.bak.part")}, QDir::Files | QDir::Hidden)) {
        const QString side = folder.filePath(name);
        const QString backup = side.chopped(suffix.size());
        if (QFileInfo::exists(backup) || !isVelkDatabase(side) || !syncPath(side, O_RDONLY) ||
            ::rename(QFile::encodeName(side).constData(), QFile::encodeName(backup).constData()) !=
                0)
            QFile::remove(side);
    }
}

} // namespace

void setBackupStopHook(std::function<bool(BackupStep)> hook) { backupStopHook() = std::move(hook); }

bool backupDatabaseTo(const QString& target, QString* error)
{
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    // Written under a side name, synced, and renamed over the older backup in one step: at
    // every moment a whole backup stands under the name once there has been one.
    const QString part = target + QStringLiteral(".part");
    const QDir folder = QFileInfo(target).absoluteDir();
    settleSideFiles(folder);
    if (QFileInfo::exists(part) && !QFile::remove(part))
        return fail(QStringLiteral("无法删除文件 %1").arg(part));
    {
        // Made owner-only before a byte is copied into it; the copy accepts an empty file.
        QFile f(part);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                    QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return fail(f.errorString());
    }
    QSqlQuery q(dbConn());
    if (!q.prepare(QStringLiteral("VACUUM INTO ?")))
        return fail(q.lastError().text());
    q.addBindValue(part);
    if (!q.exec()) {
        const QString text = q.lastError().text();
        QFile::remove(part);
        return fail(text);
    }
    q.finish();
    if (stopsAt(BackupStep::Sync))
        return fail(QStringLiteral("stopped before the sync"));
    if (!syncPath(part, O_RDONLY)) {
        QFile::remove(part);
        return fail(QStringLiteral("无法写入文件 %1").arg(part));
    }
    if (stopsAt(BackupStep::Rename))
        return fail(QStringLiteral("stopped before the rename"));
    if (::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(part);
        return fail(QStringLiteral("无法写入文件 %1").arg(target));
    }
    // The rename itself lasts once the folder is synced.
    syncPath(folder.absolutePath(), O_RDONLY | O_DIRECTORY);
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
    CachedQuery q(QStringLiteral("DELETE FROM waimxd WHERE rc < ? AND jsrc IS NOT NULL"),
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
