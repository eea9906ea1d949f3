#include "app/Program.h"

#include "app/Form_main.h"
#include "foundation/Session.h"
#include "foundation/Shell.h"
#include "foundation/Startup.h"
#include "foundation/ui/Desktop.h"
#include "foundation/ui/MessageBoxes.h"
#include "foundation/ui/frm_syskey.h"
#include "frontdesk/Form_menu.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QScopeGuard>
#include <thread>
#include <utility>

namespace velk {

bool startToLogin()
{
    // The system's list of fonts, the slowest step before the first window, is read while the
    // database opens; the first text measured waits for it if it is not ready.
    std::thread fonts([] { QFontDatabase::families(); });
    const auto joinFonts = qScopeGuard([&fonts] { fonts.join(); });
    setUpDesktop();
    installMessageBoxes();
    Form_main::registerHost();
    if (!startUp(QCoreApplication::applicationDirPath()))
        return false;
    Form_menu::install();
    // Read while the cashier works, not before the login window shows.
    showFrontDeskHook() = [showDesk = showFrontDeskHook(), checked = false]() mutable {
        showDesk();
        if (!std::exchange(checked, true))
            checkFileInBackground(session().dbPath);
    };
    Form_main::instance()->show();
    frm_syskey::showLogin();
    return true;
}

} // namespace velk
