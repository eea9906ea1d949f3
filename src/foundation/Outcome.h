#pragma once
// What a piece of logic tells its window instead of showing a message itself: done, or a
// message with its icon (and title), or a database error to show in the database-error form.

#include "foundation/Messages.h"

#include <QSqlError>
#include <QString>

namespace velk {

struct Outcome {
    enum class Kind { Ok, Message, DbError };
    Kind kind = Kind::Ok;
    bool done = true; // the work was done (ok, or a notice); false for a refusal or an error
    MsgIcon icon = MsgIcon::Information;
    QString text;
    QString title; // empty: the program's title
    QSqlError error;
    // A database error reported under a number of its own (a device's error, say) instead of
    // error; 0: error holds it.
    long long errorNumber = 0;
    QString errorDescription;

    static Outcome ok() { return {}; }
    // A message shown even though the work was done (a completion notice).
    static Outcome notice(const QString& text, MsgIcon icon = MsgIcon::Exclamation,
                          const QString& title = {})
    {
        Outcome o;
        o.kind = Kind::Message;
        o.icon = icon;
        o.text = text;
        o.title = title;
        return o;
    }
    static Outcome refused(const QString& text, MsgIcon icon = MsgIcon::Critical,
                           const QString& title = {})
    {
        Outcome o = notice(text, icon, title);
        o.done = false;
        return o;
    }
    static Outcome dbError(const QSqlError& e)
    {
        Outcome o;
        o.kind = Kind::DbError;
        o.done = false;
        o.icon = MsgIcon::Critical;
        o.error = e;
        return o;
    }

    static Outcome dbError(long long number, const QString& description)
    {
        Outcome o;
        o.kind = Kind::DbError;
        o.done = false;
        o.icon = MsgIcon::Critical;
        o.errorNumber = number;
        o.errorDescription = description;
        return o;
    }

    bool isOk() const { return kind == Kind::Ok; }
    bool succeeded() const { return done; }
    bool isDbError() const { return kind == Kind::DbError; }
};

// Shows an outcome: nothing for ok, the message through Messages, a database error through
// ShowDbError.
void showOutcome(const Outcome& outcome);

} // namespace velk
