/*
 * Tries the listed calculator programs in order and starts the first one found on the search path;
 * if a found program fails to start, the next name is tried.
 */
#include "membersgoods/Calculator.h"

#include <QProcess>
#include <QStandardPaths>

namespace velk {

bool startCalculator()
{
    for (const char* name : {"gnome-calculator", "kcalc", "galculator", "mate-calc",
                             "qalculate-gtk", "xcalc", "calc"}) {
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!program.isEmpty() && QProcess::startDetached(program, {}))
            return true;
    }
    return false;
}

} // namespace velk
