#pragma once
// What the keys "Quit" and "Calc" of a window do when the window sets nothing else.

#include <QStringList>
#include <QWidget>

namespace velk {

// Closes the window w sits in: its main-frame sub-window, its modal dialog, or w itself.
void closeOwnWindow(QWidget* w);

// The toolbar key "Calc": starts the first calculator program found on this system (the
// database folder's calc.exe first); says so when there is none. False when none started.
bool startCalculator();
// Programs tried by startCalculator, in order (tests replace the list; empty: the built-in one).
void setCalculatorCandidates(const QStringList& programs);

} // namespace velk
