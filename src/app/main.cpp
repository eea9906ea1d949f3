#include "app/Form_main.h"
#include "foundation/Clock.h"
#include "foundation/Session.h"
#include "foundation/Shell.h"
#include "foundation/Startup.h"
#include "foundation/ui/Desktop.h"
#include "foundation/ui/MessageBoxes.h"
#include "foundation/ui/frm_syskey.h"
#include "frontdesk/Form_menu.h"

#include <QApplication>
#include <utility>

int main(int argc, char* argv[])
{
    velk::pinLocalTimeZone();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velkora"));
    velk::setUpDesktop();
    velk::installMessageBoxes();
    velk::Form_main::registerHost();
    if (!velk::startUp(QCoreApplication::applicationDirPath()))
        return 1;
    velk::Form_menu::install();
    // The whole file is checked once the front desk first shows, while the cashier works.
    velk::showFrontDeskHook() = [showDesk = velk::showFrontDeskHook(), checked = false]() mutable {
        showDesk();
        if (!std::exchange(checked, true))
            velk::checkFileInBackground(velk::session().dbPath);
    };
    velk::Form_main::instance()->show();
    velk::frm_syskey::showLogin();
    return app.exec();
}
