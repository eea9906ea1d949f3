#pragma once
// What tests that drive windows add to TestSupport: a way to answer modal dialogs. Linking this
// part also makes every TestDb set up the frame as window host and the message boxes.

#include "support/TestSupport.h"

#include <QDialog>
#include <QStringList>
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

} // namespace velk::test
