#pragma once
// What the windows below the frame need of it: sub-windows shown once and found by name, the
// status panels, the menu bar and closing everything at a change of operator. The frame itself
// lives at the top (app) and registers itself here, so no window reaches up to it.

#include <QString>
#include <functional>

class QMdiArea;
class QMenuBar;
class QWidget;

namespace velk {

class WindowHost {
public:
    virtual ~WindowHost() = default;

    // The host, made by the registered factory on first use; nullptr when none is registered.
    static WindowHost* instance();
    static bool exists();
    static void setFactory(std::function<WindowHost*()> factory);
    // The frame calls these as it comes and goes.
    static void setCurrent(WindowHost* host);

    virtual QWidget* frameWidget() = 0;
    virtual QMdiArea* mdiArea() const = 0;
    virtual QMenuBar* frameMenuBar() = 0;

    // Status bar panels 1..5.
    virtual void setPanelText(int panel, const QString& text) = 0;
    virtual QString panelText(int panel) const = 0;

    // Shows w as a sub-window; a window of the same objectName already open is brought to the
    // front instead, and w is deleted. Returns the window shown.
    virtual QWidget* showSubWindow(QWidget* w) = 0;
    virtual QWidget* findSubWindow(const QString& objectName) const = 0;
    // Closes every sub-window but keep (re-login closes the previous operator's windows).
    virtual void closeSubWindowsExcept(QWidget* keep = nullptr) = 0;
    // Ends the program as the frame's close does (asks first).
    virtual void closeFrame() = 0;

    // True while the host closes its sub-windows itself (a change of operator, the program
    // ending): the front desk then goes without asking.
    bool closingWindows = false;
};

// Pixels of a length given in twips (15 twips a pixel).
constexpr int twips(int t) { return t / 15; }

// Centres w inside the main frame (or its sub-window inside the frame's work area).
void CenterInMainWindow(QWidget* w);

} // namespace velk
