#include "foundation/ui/WindowKit.h"

#include "foundation/OperatorLog.h"
#include "foundation/Session.h"

#include <QEvent>
#include <QWidget>

namespace velk {

OperatorLogVisit::OperatorLogVisit(QWidget* window, const QString& caption)
    : QObject(window), m_caption(caption)
{
    OpenOperatorLog(caption);
    window->installEventFilter(this);
}

OperatorLogVisit::~OperatorLogVisit() { close(); }

void OperatorLogVisit::close()
{
    if (m_closed)
        return;
    m_closed = true;
    CloseOperatorLog(session().czyName, m_caption);
}

bool OperatorLogVisit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Close || watched != parent() || m_closed)
        return QObject::eventFilter(watched, event);
    // The window's own close handling runs first: a close it refuses ends no visit.
    watched->event(event);
    if (event->isAccepted())
        close();
    return true;
}

} // namespace velk
