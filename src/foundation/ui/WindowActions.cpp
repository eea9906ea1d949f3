/*
 * Holds window-level commands: closing a window through whatever frame holds it, and starting an
 * outside calculator from a replaceable list of candidates.
 */
#include "foundation/ui/WindowActions.h"

#include "foundation/Messages.h"
#include "foundation/Session.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QProcess>
#include <QStandardPaths>

namespace velk {

void closeOwnWindow(QWidget* w)
{
    // A window inside a sub-window closes the sub-window, and one inside a dialog rejects the
    // dialog. A top-level window closes itself.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
        sub->close();
    else if (auto* dlg = qobject_cast<QDialog*>(w->parentWidget()))
        dlg->reject();
    else
        w->close();
}

namespace {
QStringList& calculatorCandidates()
{
    static QStringList list;
    return list;
}
} // namespace

void setCalculatorCandidates(const QStringList& programs) { calculatorCandidates() = programs; }

bool startCalculator()
{
    QStringList programs = calculatorCandidates();
    // When no candidates have been set, a calc.exe in the database folder is tried first, then
    // common desktop calculators.
    if (programs.isEmpty()) {
        if (!session().dbFolder.isEmpty())
            programs << QDir(session().dbFolder).filePath(QStringLiteral("calc.exe"));
        programs << QStringLiteral("gnome-calculator") << QStringLiteral("kcalc")
                 << QStringLiteral("galculator") << QStringLiteral("mate-calc")
                 << QStringLiteral("qalculate-gtk") << QStringLiteral("xcalc");
    }
    for (const QString& p : programs) {
        // An absolute path counts only if it is executable; a bare name is looked up on the search
        // path. The first program that starts is used.
        const QString path = QFileInfo(p).isAbsolute()
                                 ? (QFileInfo(p).isExecutable() ? p : QString())
                                 : QStandardPaths::findExecutable(p);
        if (!path.isEmpty() && QProcess::startDetached(path, {}))
            return true;
    }
    Messages::exclamation(QStringLiteral("没有找到计算器程序。"));
    return false;
}

// ---- RecordCursor

} // namespace velk
