#pragma once
#include <QString>

namespace velk {

// Where the numbered ports of the parameter rows are on this machine. Port N is /dev/ttyS<N-1>
// unless the per-user settings group "devices" names another device for "COM<N>" (a USB adapter,
// or a pseudo-terminal in tests). The ticket printer's ports "1".."4" are LPT1, LPT2, COM1, COM2;
// LPT1 is /dev/lp0 and LPT2 /dev/lp1 unless "devices" names others.
QString serialDevicePath(int portNumber);
QString ticketPrinterDevicePath(const QString& port);

// Overrides a device name ("COM1", "LPT2") for this run, ahead of the settings; an empty path
// removes the override. Tests point ports at pseudo-terminals and files this way.
void setDeviceOverride(const QString& name, const QString& path);
void clearDeviceOverrides();

} // namespace velk
