/*
 * Resolves port names to device paths in three layers: this run's override table first, then the
 * "devices/<name>" setting, then a built-in default. ticketPrinterDevicePath maps the printer
 * codes onto these names.
 */
#include "devices/DeviceMap.h"

#include "foundation/Startup.h"

#include <QHash>
#include <QSettings>
#include <memory>

namespace velk {

namespace {

QHash<QString, QString>& overrides()
{
    // A function-local static shared by every lookup for the whole run, emptied only by
    // clearDeviceOverrides.
    static QHash<QString, QString> o;
    return o;
}

QString lookup(const QString& name, const QString& fallback)
{
    if (auto it = overrides().constFind(name); it != overrides().constEnd())
        return *it;
    // A fresh settings object is read for each lookup and deleted when it returns.
    std::unique_ptr<QSettings> s(openSettings());
    const QString v = s->value(QStringLiteral("devices/") + name).toString();
    // An empty setting counts as unset and falls back to the default.
    return v.isEmpty() ? fallback : v;
}

} // namespace

QString serialDevicePath(int portNumber)
{
    // Port 3 looks up "COM3" and defaults to /dev/ttyS2.
    return lookup(QStringLiteral("COM%1").arg(portNumber),
                  QStringLiteral("/dev/ttyS%1").arg(portNumber - 1));
}

QString ticketPrinterDevicePath(const QString& port)
{
    // Blanks around the code are ignored here.
    const QString p = port.trimmed();
    if (p == QLatin1String("1"))
        return lookup(QStringLiteral("LPT1"), QStringLiteral("/dev/lp0"));
    if (p == QLatin1String("2"))
        return lookup(QStringLiteral("LPT2"), QStringLiteral("/dev/lp1"));
    if (p == QLatin1String("3"))
        return serialDevicePath(1);
    if (p == QLatin1String("4"))
        return serialDevicePath(2);
    return {};
}

void setDeviceOverride(const QString& name, const QString& path)
{
    if (path.isEmpty())
        overrides().remove(name);
    else
        overrides().insert(name, path);
}

void clearDeviceOverrides() { overrides().clear(); }

} // namespace velk
