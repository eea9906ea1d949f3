#pragma once
#include <QWidget>

class QLabel;

namespace velk {

// The splash shown on top of everything while the login window opens.
class Frm_active : public QWidget {
    Q_OBJECT
public:
    // Shows the splash (one at a time) centred on the screen, above every window.
    static Frm_active* showSplash();
    // Closes the splash when it is still shown.
    static void closeSplash();
    static Frm_active* current();

private:
    explicit Frm_active(QWidget* parent = nullptr);
    QLabel* m_image;
    QLabel* m_company;
    QLabel* m_title;
};

} // namespace velk
