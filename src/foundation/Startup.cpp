#include "foundation/Startup.h"

#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Messages.h"
#include "foundation/Parameters.h"
#include "foundation/Session.h"
#include "foundation/Upgrades.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QThread>

namespace velk {

QSettings* openSettings(QObject* parent)
{
    return new QSettings(QSettings::NativeFormat, QSettings::UserScope, appTitle(), appTitle(),
                         parent);
}

QString settingsGroup() { return QStringLiteral("main_path"); }

QString defaultDbFileName() { return QStringLiteral("dorvserver.db"); }

DbLocation resolveDbLocation(const QString& settingsPath, const QString& settingsData,
                             const QString& programDir)
{
    DbLocation loc;
    if (!settingsPath.isEmpty()) {
        loc.folder = settingsPath;
        loc.file = settingsData;
        // Joined as stored: an empty file name leaves a path that names the folder.
        loc.path = settingsPath + QLatin1Char('/') + settingsData;
    } else {
        // With its separator, as a chosen folder is stored: the backup named from the folder
        // lands inside it, beside the database.
        loc.folder =
            programDir.endsWith(QLatin1Char('/')) ? programDir : programDir + QLatin1Char('/');
        loc.file = defaultDbFileName();
        loc.path = loc.folder + defaultDbFileName();
        loc.isDefault = true;
    }
    return loc;
}

DbLocation resolveDbLocation(const QString& programDir)
{
    std::unique_ptr<QSettings> s(openSettings());
    s->beginGroup(settingsGroup());
    const QString path = s->value(QStringLiteral("path")).toString();
    const QString data = s->value(QStringLiteral("data")).toString();
    s->endGroup();
    return resolveDbLocation(path, data, programDir);
}

namespace {
QString& datePattern()
{
    static QString p = QStringLiteral("yyyy-MM-dd");
    return p;
}
void defaultEnd() { QCoreApplication::exit(0); }
void (*&endHandler())()
{
    static void (*h)() = &defaultEnd;
    return h;
}
} // namespace

QString shortDatePattern() { return datePattern(); }
void setShortDatePattern(const QString& pattern) { datePattern() = pattern; }

bool CheckDateFormat()
{
    if (Clock::today().toString(shortDatePattern()).size() < 9) {
        Messages::exclamation(QStringLiteral(
            "请在“控制面板”中的“区域设置” 中“日期”中设置“短日期样式”为：yyyy-mm-dd"));
        return false;
    }
    return true;
}

bool startUp(const QString& programDir)
{
    if (!CheckDateFormat())
        return false;
    const DbLocation loc = resolveDbLocation(programDir);
    Session& s = session();
    s.dbFolder = loc.folder;
    s.dbFile = loc.file;
    s.dbPath = loc.path;

    QString error;
    // Only the default file is made when missing; a configured file must exist.
    if (loc.isDefault && !QFileInfo::exists(loc.path) && !createDatabase(loc.path, &error)) {
        Messages::critical(QStringLiteral("无法建立数据库 %1\n%2").arg(loc.path, error));
        return false;
    }
    if (!openDatabase(loc.path, &error)) {
        Messages::critical(error);
        return false;
    }
    // An older file's passwords as typed: hashed once. When that fails they still log in as they
    // did, and the next start tries again.
    runOneTimeUpgrades();
    LoadSystemParameters();
    return true;
}

QThread* checkFileInBackground(const QString& path)
{
    // On a connection and a thread of its own, so that reading every page of an old hall's
    // file costs the cashier no wait; what it finds is shown on the window thread.
    QThread* thread = QThread::create([path] {
        QString damage;
        if (checkWholeFile(path, QStringLiteral("velk-file-check"), &damage))
            return;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [damage] { Messages::critical(damage); },
            Qt::QueuedConnection);
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // A check still running when the program ends is stopped before its connection goes.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, thread,
                     [thread] {
                         stopWholeFileChecks();
                         thread->wait();
                     });
    thread->start(QThread::LowPriority);
    return thread;
}

void endProgram() { endHandler()(); }
void setEndProgramHandler(void (*handler)()) { endHandler() = handler ? handler : &defaultEnd; }

} // namespace velk
