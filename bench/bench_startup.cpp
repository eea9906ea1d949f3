// The program's start to its login window on the shipped file and on halls of 1, 5 and 20 years,
// beside a bare Qt dialog started the same way in the same run: each start is a process of its
// own (this program again, or the bare dialog's own program, which loads none of the program's
// libraries), timed from its launch to the window shown. The kinds of start take turns, round
// after round, so that the machine's load falls on all of them alike. Prints the medians and the
// median of each round's ratio to the bare dialogs, the five-year start from a cold file, and the
// resident memory once the front desk shows, beside the bare dialogs'.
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
#include "ChildReport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

using namespace velk;

namespace {

constexpr int kRounds = 11;

// A child: "login <settings>" starts the program to its login window; "desk <settings>" goes on
// through the login to the front desk.
int child(int argc, char** argv)
{
    const QByteArray mode = argv[2];
    bench::quietChildMessages();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromLocal8Bit(argv[3]));
    pinLocalTimeZone();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velkora"));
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
    bench::reportShown();
}

struct Start {
    double ms = 0;
    long rssKb = 0;
    long anonKb = 0;
};

// The bare dialog's program, beside this one.
QString bareDialog()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/bench_bare_dialog");
}

// One start of a child, timed from its launch to its report: this program with "--child" and
// args, or the bare dialog's when args start with it.
Start runChild(const QStringList& args)
{
    QProcess p;
    if (args.value(0) == bareDialog()) {
        p.setProgram(args[0]);
        p.setArguments(args.mid(1));
    } else {
        p.setProgram(QCoreApplication::applicationFilePath());
        p.setArguments(QStringList{QStringLiteral("--child")} + args);
    }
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

// One way of starting: a child's arguments, and what runs before each start.
struct Variant {
    QString what;
    QStringList args;
    std::function<void()> before;
    std::vector<double> ms;
    std::vector<double> toBare, toBareZh; // each start over the bare dialogs' of its round
};

int main(int argc, char** argv)
{
    bench::headlessWindows();
    if (argc > 2 && std::strcmp(argv[1], "--child") == 0)
        return child(argc, argv);
    QApplication app(argc, argv);
    QTemporaryDir dir;

    // Each file with settings of its own, so that the starts of every kind can take turns.
    QList<Variant> variants{{QStringLiteral("bare Qt dialog"), {bareDialog()}, {}, {}, {}, {}},
                            {QStringLiteral("bare Qt dialog with Chinese text"),
                             {bareDialog(), QStringLiteral("zh")},
                             {},
                             {},
                             {},
                             {}}};
    QList<QPair<QString, QString>> desks; // what, settings
    auto addFile = [&](const QString& what, const QString& path) {
        const QString settings =
            dir.filePath(QFileInfo(path).baseName() + QStringLiteral("-settings"));
        pointSettingsAt(settings, path);
        runChild({QStringLiteral("login"), settings}); // its one-time upgrades, the file cached
        variants.append({what, {QStringLiteral("login"), settings}, {}, {}, {}, {}});
        desks.append({what + QStringLiteral(", front desk shown"), settings});
        return settings;
    };

    // The shipped file, as the first start makes it.
    const QString shipped = dir.filePath(QStringLiteral("shipped.db"));
    QString error;
    if (!createDatabase(shipped, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    addFile(QStringLiteral("shipped file"), shipped);
    for (const int years : bench::yearCounts(argc, argv)) {
        const QString path = dir.filePath(QStringLiteral("hall%1.db").arg(years));
        if (!bench::openHall(years, path))
            return 1;
        closeDatabase();
        const QString settings = addFile(QStringLiteral("%1-year hall").arg(years), path);
        if (years == 5)
            variants.append({QStringLiteral("5-year hall, file not cached"),
                             {QStringLiteral("login"), settings},
                             [path] { dropFromCache(path); },
                             {},
                             {},
                             {}});
    }

    // Round after round, every kind once, so that the machine's moods fall on all alike.
    runChild({bareDialog()}); // the libraries into the cache
    for (int round = 0; round < kRounds; ++round) {
        for (Variant& v : variants) {
            if (v.before)
                v.before();
            v.ms.push_back(runChild(v.args).ms);
        }
        for (Variant& v : variants) {
            v.toBare.push_back(v.ms.back() / variants[0].ms.back());
            v.toBareZh.push_back(v.ms.back() / variants[1].ms.back());
        }
    }
    std::printf("start to the window shown, %d rounds, each kind once a round: the median, and the "
                "median of each round's ratio to the bare dialogs\n",
                kRounds);
    for (const Variant& v : variants)
        std::printf("%-36s %8.1f ms   ratio %5.2f, to the Chinese dialog %5.2f\n",
                    qPrintable(v.what), median(v.ms), median(v.toBare), median(v.toBareZh));

    // Memory: the bare dialogs as they show, the program once the front desk shows after a
    // login a second after the start; the largest of three starts.
    auto memory = [](const QStringList& args) {
        Start s;
        for (int i = 0; i < 3; ++i) {
            const Start r = runChild(args);
            s.rssKb = std::max(s.rssKb, r.rssKb);
            s.anonKb = std::max(s.anonKb, r.anonKb);
        }
        return s;
    };
    const Start bare = memory({bareDialog()});
    const Start bareZh = memory({bareDialog(), QStringLiteral("zh")});
    std::printf("resident memory (the process's own part in brackets)\n");
    std::printf("%-36s %6.1f MB (%5.1f MB)\n", "bare Qt dialog", bare.rssKb / 1024.0,
                bare.anonKb / 1024.0);
    std::printf("%-36s %6.1f MB (%5.1f MB)\n", "bare Qt dialog with Chinese text",
                bareZh.rssKb / 1024.0, bareZh.anonKb / 1024.0);
    for (const auto& [what, settings] : desks) {
        const Start s = memory({QStringLiteral("desk"), settings});
        std::printf("%-36s %6.1f MB (%5.1f MB)   ratio %5.2f (%4.2f), to the Chinese dialog "
                    "%5.2f\n",
                    qPrintable(what), s.rssKb / 1024.0, s.anonKb / 1024.0,
                    bare.rssKb > 0 ? double(s.rssKb) / bare.rssKb : 0,
                    bare.anonKb > 0 ? double(s.anonKb) / bare.anonKb : 0,
                    bareZh.rssKb > 0 ? double(s.rssKb) / bareZh.rssKb : 0);
    }
    return 0;
}
