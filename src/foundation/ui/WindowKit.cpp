#include "foundation/ui/WindowKit.h"

#include "foundation/Database.h"
#include "foundation/OperatorLog.h"
#include "foundation/Session.h"

#include <QEvent>
#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QWidget>

namespace velk {

namespace kit {

int declaredWidth(const QString& table, const QString& column)
{
    // Keyed by the file too: a new database (another file) may declare other widths.
    static QHash<QString, QHash<QString, int>> widths;
    const QString key = dbConn().databaseName() + QLatin1Char('\n') + table.toLower();
    auto it = widths.find(key);
    if (it == widths.end()) {
        // The width of a type with text affinity: CHAR(10), VARCHAR(50), TEXT(20) ...
        static const QRegularExpression width(
            QStringLiteral("(CHAR|TEXT|CLOB)\\w*\\s*\\(\\s*(\\d+)"),
            QRegularExpression::CaseInsensitiveOption);
        QSqlQuery q(dbConn());
        q.prepare(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"));
        q.addBindValue(table);
        if (!q.exec())
            return 0; // not remembered: the next window asks again
        QHash<QString, int> columns;
        while (q.next()) {
            const QRegularExpressionMatch m = width.match(q.value(1).toString());
            if (m.hasMatch())
                columns.insert(q.value(0).toString().toLower(), m.captured(2).toInt());
        }
        it = widths.insert(key, columns);
    }
    return it->value(column.toLower(), 0);
}

void limitToColumn(QLineEdit* box, const QString& table, const QString& column)
{
    if (column.isEmpty())
        return;
    if (const int width = declaredWidth(table, column); width > 0)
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
    if (event->type() != QEvent::Close || watched != parent() || m_closed)
        return QObject::eventFilter(watched, event);
    // The window's own close handling runs first: a close it refuses ends no visit.
    watched->event(event);
    if (event->isAccepted())
        close();
    return true;
}

} // namespace velk
