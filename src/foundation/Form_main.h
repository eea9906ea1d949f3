#pragma once
#include <QMainWindow>
#include <functional>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QTimer;

namespace velk {

// The main frame: holds the front desk and every other modeless window as sub-windows.
class Form_main : public QMainWindow {
    Q_OBJECT
public:
    static Form_main* instance();  // made on first use
    static bool exists();
    static void destroyInstance(); // tests

    QMdiArea* mdiArea() const { return m_mdi; }

    // Status bar panels 1..5.
    void setPanelText(int panel, const QString& text);
    QString panelText(int panel) const;

    // Shows w as a sub-window; a window of the same objectName already open is brought to the
    // front instead, and w is deleted. Returns the window shown.
    QWidget* showSubWindow(QWidget* w);
    QWidget* findSubWindow(const QString& objectName) const;
    // Closes every sub-window but keep (re-login closes the previous operator's windows).
    void closeSubWindowsExcept(QWidget* keep = nullptr);

    // Hooks filled by the layers above.
    std::function<void()> closeSplash;    // the splash, if still shown

    // The exit question; true when the operator answered Yes (and the program is ending).
    bool confirmExit();

public slots:
    void onTimer1();     // one-shot: closes the splash
    void refreshClock(); // panels 1 and 2

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    explicit Form_main(QWidget* parent = nullptr);
    QMdiArea* m_mdi;
    QLabel* m_panels[5];
    QTimer* m_timer1;
    QTimer* m_clock;
    bool m_ending = false;
};

// Pixels of a length given in twips (15 twips a pixel).
constexpr int twips(int t) { return t / 15; }

// Centres w inside the main frame.
void CenterInMainWindow(QWidget* w);

} // namespace velk
