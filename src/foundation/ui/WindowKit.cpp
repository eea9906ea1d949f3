/*
 * Limits line edits to the declared width of their column, and ties one operator-log row to one
 * window. The row is opened at construction and closed once, either when the window's close is
 * accepted or when the visit object is destroyed with the window.
 */
#include "foundation/ui/WindowKit.h"

#include "foundation/Database.h"
#include "foundation/OperatorLog.h"
#include "foundation/Session.h"

#include <QEvent>
#include <QWidget>

namespace velk {

namespace kit {

void limitToColumn(QLineEdit* box, const QString& table, const QString& column)
{
    if (column.isEmpty())
        return;
    // A width of zero or less leaves the box's maximum length as it was.
    if (const int width = declaredTextWidth(table, column); width > 0)
        box->setMaxLength(width);
}

} // namespace kit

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
    // Only the close event of the window itself is handled, and only until the row is closed;
    // every other event passes on.
    if (event->type() != QEvent::Close || watched != parent() || m_closed)
        return QObject::eventFilter(watched, event);
    // The window's own close handling runs first: a close it refuses ends no visit.
    watched->event(event);
    // Returning true keeps Qt from delivering the event a second time, since the window has
    // already handled it here.
    if (event->isAccepted())
        close();
    return true;
}

} // namespace velk
