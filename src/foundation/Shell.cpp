/*
 * Keeps one front-desk hook in a static; showFrontDesk calls it only when set.
 */
#include "foundation/Shell.h"

namespace velk {

std::function<void()>& showFrontDeskHook()
{
    static std::function<void()> hook;
    return hook;
}

void showFrontDesk()
{
    if (showFrontDeskHook())
        showFrontDeskHook()();
}

} // namespace velk
