#pragma once
#include "foundation/ui/WindowHost.h"

#include <QMainWindow>
#include <functional>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QScreen;
class QTimer;

namespace velk {

// The main frame: holds the front desk and every other modeless window as sub-windows.
class Form_main : public QMainWindow, public WindowHost {
    Q_OBJECT
public:
    static Form_main* instance(); // made on first use
    static bool exists();
    static void destroyInstance(); // tests
    // Makes the frame the window host of every window below it.
    static void registerHost();

    QWidget* frameWidget() override { return this; }
    QMdiArea* mdiArea() const override { return m_mdi; }
    QMenuBar* frameMenuBar() override { return menuBar(); }

    void setPanelText(int panel, const QString& text) override;
    QString panelText(int panel) const override;

    QWidget* showSubWindow(QWidget* w) override;
    QWidget* findSubWindow(const QString& objectName) const override;
    void closeSubWindowsExcept(QWidget* keep = nullptr) override;
    void closeFrame() override { close(); }

    // The exit question; true when the operator answered Yes (and the program is ending).
    bool confirmExit();

    // Sizes and places the frame for the screen: the size the desk was laid out for where the
    // screen has room for it, else the screen's free area, maximized.
    void fitToScreen(QScreen* screen);
    // Fits the frame to its screen as it first appears.
    void setVisible(bool visible) override;

public slots:
    void onTimer1();     // one-shot: closes the splash
    void refreshClock(); // panels 1 and 2

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    explicit Form_main(QWidget* parent = nullptr);
    ~Form_main() override;
    void addCloseKey();
    QMdiArea* m_mdi;
    QLabel* m_panels[5];
    QTimer* m_timer1;
    QTimer* m_clock;
    bool m_ending = false;
    bool m_fitted = false;
};

} // namespace velk
