/*
 * Turns an Outcome into what the user sees: Ok shows nothing, a message goes to the Messages box
 * matching its icon under its own title or the program's, and a database error goes to
 * ShowDbError.
 */
#include "foundation/Outcome.h"

#include "foundation/DbError.h"

namespace velk {

void showOutcome(const Outcome& o)
{
    switch (o.kind) {
    case Outcome::Kind::Ok:
        return;
    case Outcome::Kind::DbError:
        // A non-zero errorNumber carries the error; otherwise the QSqlError does.
        if (o.errorNumber != 0)
            ShowDbError(o.errorNumber, o.errorDescription);
        else
            ShowDbError(o.error);
        return;
    case Outcome::Kind::Message: {
        const QString title = o.title.isEmpty() ? appTitle() : o.title;
        switch (o.icon) {
        case MsgIcon::Information:
            Messages::info(o.text, title);
            break;
        case MsgIcon::Critical:
            Messages::critical(o.text, title);
            break;
        default:
            Messages::exclamation(o.text, title);
            break;
        }
        return;
    }
    }
}

} // namespace velk
