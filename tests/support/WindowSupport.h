#pragma once
// What tests that drive windows add to TestSupport: a way to answer modal dialogs. Linking this
// part also makes every TestDb set up the frame as window host and the message boxes.

#include "support/TestSupport.h"

#include <QDialog>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

namespace velk::test {

// Answers modal dialogs run through execDialog: the handler sees each dialog and returns its
// result code (QDialog::Accepted / Rejected), e.g. after filling its boxes.
class DialogAnswerer {
public:
    explicit DialogAnswerer(std::function<int(QDialog*)> handler);
    ~DialogAnswerer();
    int count = 0;
    QStringList seen; // objectNames of the dialogs run

private:
    std::function<int(QDialog*)> m_handler;
};

// What the operator saw on the next real message box.
struct SeenBox {
    QString text;
    QString title;
    QStringList buttons;
    bool noIsDefault = false;
    int width = 0; // of its frame
};

// Waits for the next real QMessageBox, reads it into `seen`, then presses Enter on it, as a
// cashier who presses Enter does, or clicks the button `click`.
void onNextBox(SeenBox* seen, QMessageBox::StandardButton click = QMessageBox::NoButton);

// Runs `act`, which is to show one real message box, and answers that box with Enter alone.
SeenBox answerWithEnter(const std::function<void()>& act);

// Headless, gives the offscreen platform the screens described (its JSON "screens" list); call
// before the application object is made. `dir` keeps the file for the run.
void useOffscreenScreens(const QTemporaryDir& dir, const char* screensJson);

} // namespace velk::test
