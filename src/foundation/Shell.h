#pragma once
#include <functional>

namespace velk {

// What the login needs from the layers above it: the front desk lives in a higher library, so
// the program sets this hook at start-up and the login calls it after a good login.
std::function<void()>& showFrontDeskHook();

// Shows the front desk through the hook; does nothing when no hook is set.
void showFrontDesk();

} // namespace velk
