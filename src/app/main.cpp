#include "app/Form_main.h"
#include "foundation/Clock.h"
#include "foundation/Startup.h"
#include "foundation/ui/Desktop.h"
#include "foundation/ui/MessageBoxes.h"
#include "foundation/ui/frm_syskey.h"
#include "frontdesk/Form_menu.h"

#include <QApplication>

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
    velk::Form_main::instance()->show();
    velk::frm_syskey::showLogin();
    return app.exec();
}
