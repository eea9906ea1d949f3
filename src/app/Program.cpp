#include "app/Program.h"

#include "app/Form_main.h"
#include "foundation/Session.h"
#include "foundation/Shell.h"
#include "foundation/Startup.h"
#include "foundation/ui/Desktop.h"
#include "foundation/ui/MessageBoxes.h"
#include "foundation/ui/frm_syskey.h"
#include "frontdesk/ui/Form_menu.h"

#include <QCoreApplication>
#include <utility>

namespace velk {

bool startToLogin()
{
    setUpDesktop();
    installMessageBoxes();
    Form_main::registerHost();
    if (!startUp(QCoreApplication::applicationDirPath()))
        return false;
    Form_menu::install();
    // The frame comes with the good login, which writes its status bar.
    showFrontDeskHook() = [showDesk = showFrontDeskHook(), checked = false]() mutable {
        Form_main::instance()->show();
        showDesk();
        // Read while the cashier works, not before the login window shows.
        if (!std::exchange(checked, true))
            checkFileInBackground(session().dbPath);
    };
    frm_syskey::showLogin();
    return true;
}

} // namespace velk
