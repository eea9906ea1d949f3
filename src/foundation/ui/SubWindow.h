#pragma once
#include "foundation/ui/WindowHost.h"

#include <QString>
#include <QWidget>

namespace velk {

// The one modeless instance of window T in the main frame, found by its objectName: an open one
// comes to the front; else a new one is made and shown (only then, so its load work, such as
// an operator-log row, runs once), centred in the frame when asked.
template <class T> T* openSubWindow(const QString& objectName, bool centre = false)
{
    WindowHost* frame = WindowHost::instance();
    if (!frame) { // no frame (a window tried on its own): a top-level window
        T* w = new T;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        return w;
    }
    if (QWidget* open = frame->findSubWindow(objectName))
        return dynamic_cast<T*>(frame->showSubWindow(open));
    QWidget* w = frame->showSubWindow(new T);
    if (centre)
        CenterInMainWindow(w);
    return dynamic_cast<T*>(w);
}

} // namespace velk
