// The floor of bench_startup: a bare Qt dialog in a program of its own, linked to Qt's widgets
// only, so that it loads none of the libraries the program needs. "zh" adds a line of Chinese,
// for the Chinese font that any Chinese window pays for.

#include "ChildReport.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    velk::bench::quietChildMessages();
    const bool chinese = argc > 1 && qstrcmp(argv[1], "zh") == 0;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velkora"));
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Velkora")));
    if (chinese)
        layout->addWidget(new QLabel(QStringLiteral("台球收银")));
    dialog.show();
    velk::bench::reportShown();
}
