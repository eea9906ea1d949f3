#pragma once
#include <QString>
#include <functional>

namespace velk {

// The operator-log rows of the management windows of this folder: a window reports its caption
// when it loads and when it unloads. The program connects these to the operator log; nothing
// is written while they are unset.
void windowLogOpened(const QString& caption);
void windowLogClosed(const QString& caption);
void setWindowLogHooks(std::function<void(const QString& caption)> opened,
                       std::function<void(const QString& caption)> closed);

} // namespace velk
