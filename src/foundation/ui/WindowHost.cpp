/*
 * Keeps the one WindowHost that the frame registers, and centres windows against it. The host is
 * either set directly by setCurrent or made by the factory on the first instance() call. Both the
 * pointer and the factory live in function-local statics, so they are created on first use.
 */
#include "foundation/ui/WindowHost.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

namespace velk {

namespace {
WindowHost*& current()
{
    static WindowHost* h = nullptr;
    return h;
}
std::function<WindowHost*()>& factory()
{
    static std::function<WindowHost*()> f;
    return f;
}
} // namespace

WindowHost* WindowHost::instance()
{
    // The factory runs only while no host is set, and later calls reuse the host it made; a
    // factory returning nullptr is tried again on the next call.
    if (!current() && factory())
        current() = factory()();
    return current();
}

bool WindowHost::exists() { return current() != nullptr; }
void WindowHost::setFactory(std::function<WindowHost*()> f) { factory() = std::move(f); }
void WindowHost::setCurrent(WindowHost* host) { current() = host; }

void CenterInMainWindow(QWidget* w)
{
    if (!WindowHost::exists() || !w)
        return;
    WindowHost* host = WindowHost::instance();
    // A widget held in an MDI sub-window is centred by moving the sub-window inside the work area.
    // For example, an 800x600 area and a 300x200 sub-window give (250, 200).
    if (auto* sw = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
        const QSize area = host->mdiArea()->size();
        sw->move((area.width() - sw->width()) / 2, (area.height() - sw->height()) / 2);
        return;
    }
    // Any other widget is centred on the frame's outer rectangle, which for a top-level window is
    // in screen coordinates.
    const QRect outer = host->frameWidget()->frameGeometry();
    w->move(outer.x() + (outer.width() - w->width()) / 2,
            outer.y() + (outer.height() - w->height()) / 2);
}

} // namespace velk
