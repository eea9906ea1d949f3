#pragma once

class QIcon;
class QPixmap;

namespace velk {

// What a cashier expects of a desktop program, set up once at start (after the application
// object is made): Qt's own Chinese texts, so that standard buttons, the print preview and the
// file and printer dialogs read in Chinese ("是", "否", "取消"); dates, calendars and numbers
// in Chinese; the program's own icon on the frame and every window; and Enter on a focused
// button presses that button; password boxes show "*"; headings are never bold.
void setUpDesktop();

// Loads Qt's Chinese translation; false when the translation file is not installed.
bool installQtTranslation();
// Month and day names of calendars and date boxes in Chinese, whatever the system's locale.
void installChineseLocale();
// The program's icon (a billiard ball), and the same as every window's default icon.
QIcon programIcon();
void installProgramIcon();
// The picture behind the board and the lock screen: the hall's own back.wmf or back.png beside
// the program when it has one, else the program's own (the ball on the felt).
QPixmap backgroundPicture();
// Enter (or the keypad's Enter) on a focused push or tool button clicks it, program-wide.
void installEnterPressesButtons();
// Password boxes show "*" for each character, whatever the style would draw, and column headings
// stay in the regular face, also over a selected row; wraps the style set at the time of the
// call, so it comes after any other choice of style.
void installDeskStyle();

} // namespace velk
