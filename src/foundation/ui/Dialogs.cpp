/*
 * Runs every modal dialog through an optional process-wide runner, falling back to QDialog::exec
 * when none is set.
 */
#include "foundation/ui/Dialogs.h"

#include <QDialog>

namespace velk {

namespace {
std::function<int(QDialog*)>& runner()
{
    static std::function<int(QDialog*)> r;
    return r;
}
} // namespace

int execDialog(QDialog* dialog)
{
    if (runner())
        return runner()(dialog);
    return dialog->exec();
}

void setDialogRunner(std::function<int(QDialog*)> r) { runner() = std::move(r); }

} // namespace velk
