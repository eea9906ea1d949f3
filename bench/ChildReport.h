#pragma once
// What a started child of bench_startup tells it: that its window is up, with the resident memory
// then. Used by the program's own starts and by the bare dialog, which links nothing of velk.

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace velk::bench {

// A figure of /proc/self/status in kB: VmRSS, the resident memory, or RssAnon, the part of it
// that is the process's own (not pages of the libraries and fonts it maps).
inline long statusKb(const char* key)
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
[[noreturn]] inline void reportShown()
{
    QCoreApplication::processEvents();
    std::printf("ready %ld %ld\n", statusKb("VmRSS:"), statusKb("RssAnon:"));
    std::fflush(stdout);
    // Where the memory goes: the map behind the figures, written where VELK_BENCH_SMAPS says.
    if (const QByteArray to = qgetenv("VELK_BENCH_SMAPS"); !to.isEmpty())
        if (QFile in(QStringLiteral("/proc/self/smaps")), out(QString::fromLocal8Bit(to));
            in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly))
            out.write(in.readAll());
    std::_Exit(0);
}

// A child's messages, without the platforms' notices that every start prints alike.
inline void quietChildMessages()
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& msg) {
        for (const char* known :
             {"propagateSizeHints", "does not support raise", "XDG_RUNTIME_DIR"})
            if (msg.contains(QLatin1String(known)))
                return;
        std::fprintf(stderr, "%s\n", qPrintable(msg));
    });
}

} // namespace velk::bench
