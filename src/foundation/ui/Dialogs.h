#pragma once
#include <functional>

class QDialog;

namespace velk {

// Every modal dialog is run through here, so that a test can answer it without an event loop.
int execDialog(QDialog* dialog);

// Replaces the runner (an empty function restores QDialog::exec). The runner gets the dialog
// after it is built and returns the dialog's result code.
void setDialogRunner(std::function<int(QDialog*)> runner);

} // namespace velk
