#include "foundation/Form_main.h"
#include "foundation/Startup.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velkora"));
    if (!velk::startUp(QCoreApplication::applicationDirPath()))
        return 1;
    velk::Form_main::instance()->show();
    return app.exec();
}
