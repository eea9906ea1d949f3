// The program's start to its login window on the shipped file and on halls of 1, 5 and 20 years,
// beside a bare Qt dialog started the same way in the same run: each start is a process of its
// own (this program again), timed from its launch to the window shown. Prints the medians and
// their ratio, the five-year start from a cold file, and the resident memory once the front desk
// shows, beside the bare dialog's.
//
//   bench_startup [years...]
//
// The cold start drops the database file's pages from the page cache (posix_fadvise DONTNEED)
// before each round; the program's libraries stay cached, so it approximates a cold disk.

#include "app/Program.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Startup.h"
#include "foundation/ui/frm_syskey.h"
#include "frontdesk/ui/Form_menu.h"

#include "BenchHall.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

using namespace velk;

namespace {

constexpr int kRounds = 7;

// A figure of /proc/self/status in kB: VmRSS, the resident memory, or RssAnon, the part of it
// that is the process's own (not pages of the libraries and fonts it maps).
long statusKb(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(std::strlen(key))).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Tells the parent the window is up (and the memory then) and ends without tearing down.
[[noreturn]] void report()
{
    QCoreApplication::processEvents();
    std::printf("ready %ld %ld\n", statusKb("VmRSS:"), statusKb("RssAnon:"));
    std::fflush(stdout);
    std::_Exit(0);
}

// A child: "bare" shows a plain dialog, "bare-zh" the same with a line of Chinese; "login
// <settings>" starts the program to its login window; "desk <settings>" goes on through the login
// to the front desk.
int child(int argc, char** argv)
{
    const QByteArray mode = argv[2];
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& msg) {
        for (const char* known :
             {"propagateSizeHints", "does not support raise", "XDG_RUNTIME_DIR"})
            if (msg.contains(QLatin1String(known)))
                return;
        std::fprintf(stderr, "%s\n", qPrintable(msg));
    });
    const bool bare = mode.startsWith("bare");
    if (!bare)
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromLocal8Bit(argv[3]));
    pinLocalTimeZone();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velkora"));
    if (bare) {
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(new QLabel(QStringLiteral("Velkora")));
        if (mode == "bare-zh") // the Chinese font that any Chinese window pays for
            layout->addWidget(new QLabel(QStringLiteral("台球收银")));
        dialog.show();
        report();
    }
    if (!startToLogin())
        return 1;
    if (mode == "desk") {
        QCoreApplication::processEvents();
        auto* login = QApplication::activeModalWidget()
                          ? qobject_cast<frm_syskey*>(QApplication::activeModalWidget())
                          : nullptr;
        if (!login)
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* l = qobject_cast<frm_syskey*>(w))
                    login = l;
        if (!login)
            return 2;
        // A cashier logs in after the splash has gone (its timer closes it after a second).
        QElapsedTimer wait;
        wait.start();
        while (wait.elapsed() < 1300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        login->onOk(); // "system", no password
        if (!Form_menu::instance())
            return 3;
    }
    report();
}

struct Start {
    double ms = 0;
    long rssKb = 0;
    long anonKb = 0;
};

// One start of a child, timed from its launch to its report.
Start runChild(const QStringList& args)
{
    QProcess p;
    p.setProgram(QCoreApplication::applicationFilePath());
    p.setArguments(QStringList{QStringLiteral("--child")} + args);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    p.start();
    Start s;
    while (p.waitForReadyRead(60000)) {
        if (p.canReadLine()) {
            s.ms = timer.nsecsElapsed() / 1e6;
            const QByteArray line = p.readLine().trimmed();
            if (line.startsWith("ready ")) {
                const QList<QByteArray> f = line.split(' ');
                s.rssKb = f.value(1).toLong();
                s.anonKb = f.value(2).toLong();
            }
            break;
        }
    }
    p.waitForFinished(60000);
    if (s.rssKb == 0)
        std::fprintf(stderr, "the child %s did not report (exit %d)\n",
                     qPrintable(args.join(QLatin1Char(' '))), p.exitCode());
    return s;
}

void dropFromCache(const QString& path)
{
    for (const QString& f : {path, path + QStringLiteral("-wal")}) {
        const int fd = ::open(QFile::encodeName(f).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        ::fdatasync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The median start of args over the rounds; before each, `before` runs.
Start medianStart(const QStringList& args, const std::function<void()>& before = {})
{
    std::vector<double> times;
    long rss = 0, anon = 0;
    for (int i = 0; i < kRounds; ++i) {
        if (before)
            before();
        const Start s = runChild(args);
        times.push_back(s.ms);
        rss = std::max(rss, s.rssKb);
        anon = std::max(anon, s.anonKb);
    }
    return {median(times), rss, anon};
}

// The settings of the children: the database location, in a folder of their own.
void pointSettingsAt(const QString& settingsDir, const QString& db)
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir);
    std::unique_ptr<QSettings> s(openSettings());
    s->beginGroup(settingsGroup());
    s->setValue(QStringLiteral("path"), QFileInfo(db).absolutePath());
    s->setValue(QStringLiteral("data"), QFileInfo(db).fileName());
    s->endGroup();
    s->sync();
}

} // namespace

int main(int argc, char** argv)
{
    bench::headlessWindows();
    if (argc > 2 && std::strcmp(argv[1], "--child") == 0)
        return child(argc, argv);
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("settings"));
    const QStringList login = {QStringLiteral("login"), settings};
    const QStringList desk = {QStringLiteral("desk"), settings};

    runChild({QStringLiteral("bare")}); // the libraries into the cache
    const Start bare = medianStart({QStringLiteral("bare")});
    std::printf("start to the window shown, median of %d rounds; resident memory (the process's "
                "own part in brackets)\n",
                kRounds);
    std::printf("%-36s %8.1f ms                 %6.1f MB (%5.1f MB)\n", "bare Qt dialog", bare.ms,
                bare.rssKb / 1024.0, bare.anonKb / 1024.0);
    const Start bareZh = medianStart({QStringLiteral("bare-zh")});
    std::printf("%-36s %8.1f ms                 %6.1f MB (%5.1f MB)\n",
                "bare Qt dialog with Chinese text", bareZh.ms, bareZh.rssKb / 1024.0,
                bareZh.anonKb / 1024.0);
    auto startRow = [&](const QString& what, const Start& s) {
        std::printf("%-36s %8.1f ms   ratio %5.2f, to the Chinese dialog %5.2f\n", qPrintable(what),
                    s.ms, bare.ms > 0 ? s.ms / bare.ms : 0, bareZh.ms > 0 ? s.ms / bareZh.ms : 0);
    };
    // Memory once the front desk shows, after a login a second after the start.
    auto memoryRow = [&](const QString& what, const QStringList& args) {
        Start s;
        for (int i = 0; i < 3; ++i) {
            const Start r = runChild(args);
            s.rssKb = std::max(s.rssKb, r.rssKb);
            s.anonKb = std::max(s.anonKb, r.anonKb);
        }
        std::printf("%-36s memory %6.1f MB (%5.1f MB)   ratio %5.2f (%4.2f), to the Chinese "
                    "dialog %5.2f\n",
                    qPrintable(what), s.rssKb / 1024.0, s.anonKb / 1024.0,
                    bare.rssKb > 0 ? double(s.rssKb) / bare.rssKb : 0,
                    bare.anonKb > 0 ? double(s.anonKb) / bare.anonKb : 0,
                    bareZh.rssKb > 0 ? double(s.rssKb) / bareZh.rssKb : 0);
    };

    // The shipped file, as the first start makes it.
    const QString shipped = dir.filePath(QStringLiteral("shipped.db"));
    QString error;
    if (!createDatabase(shipped, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    pointSettingsAt(settings, shipped);
    runChild(login); // its one-time upgrades
    startRow(QStringLiteral("shipped file"), medianStart(login));
    memoryRow(QStringLiteral("shipped file, front desk shown"), desk);

    for (const int years : bench::yearCounts(argc, argv)) {
        const QString path = dir.filePath(QStringLiteral("hall%1.db").arg(years));
        if (!bench::openHall(years, path))
            return 1;
        closeDatabase();
        pointSettingsAt(settings, path);
        runChild(login); // its one-time upgrades, and the file into the cache
        startRow(QStringLiteral("%1-year hall").arg(years), medianStart(login));
        if (years == 5)
            startRow(QStringLiteral("5-year hall, file not cached"),
                     medianStart(login, [&] { dropFromCache(path); }));
        memoryRow(QStringLiteral("%1-year hall, front desk shown").arg(years), desk);
        QFile::remove(path);
    }
    return 0;
}
