/*
 * Pins the local time zone before the application object exists, then runs start-up to the login
 * window and the event loop; exits with 1 when start-up refuses.
 */
#include "app/Program.h"
#include "foundation/Clock.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    velk::pinLocalTimeZone();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velkora"));
    if (!velk::startToLogin())
        return 1;
    return app.exec();
}
