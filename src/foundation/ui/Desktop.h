#pragma once

namespace velk {

// What a cashier expects of a desktop program, set up once at start (after the application
// object is made): Qt's own Chinese texts, so that standard buttons, the print preview and the
// file and printer dialogs read in Chinese ("是", "否", "取消"); and Enter on a focused button
// presses that button.
void setUpDesktop();

// Loads Qt's Chinese translation; false when the translation file is not installed.
bool installQtTranslation();
// Enter (or the keypad's Enter) on a focused push or tool button clicks it, program-wide.
void installEnterPressesButtons();

} // namespace velk
