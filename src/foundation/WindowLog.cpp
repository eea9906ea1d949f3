/*
 * Keeps two process-wide callbacks in function-local statics: windowLogOpened and windowLogClosed
 * hand a caption to their callback only when one is set, and setWindowLogHooks replaces both at
 * once.
 */
#include "foundation/WindowLog.h"

namespace velk {

namespace {
std::function<void(const QString&)>& openedHook()
{
    static std::function<void(const QString&)> h;
    return h;
}
std::function<void(const QString&)>& closedHook()
{
    static std::function<void(const QString&)> h;
    return h;
}
} // namespace

void windowLogOpened(const QString& caption)
{
    // An empty std::function tests false, so before any hooks are set, or after empty ones are
    // given, a report does nothing.
    if (openedHook())
        openedHook()(caption);
}

void windowLogClosed(const QString& caption)
{
    if (closedHook())
        closedHook()(caption);
}

void setWindowLogHooks(std::function<void(const QString&)> opened,
                       std::function<void(const QString&)> closed)
{
    openedHook() = std::move(opened);
    closedHook() = std::move(closed);
}

} // namespace velk
