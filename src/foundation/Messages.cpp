/*
 * Sends every message and question to one sink, chosen anew on each call: the installed sink
 * first, then the default sink, then a console logger that answers every question No. setSink and
 * setDefaultSink only store the pointer, so a change applies from the next call, and the caller
 * must keep a sink alive while it stays installed.
 */
#include "foundation/Messages.h"

#include <QDebug>

namespace velk {

QString appTitle() { return QStringLiteral("Velkora"); }

namespace {

MessageSink*& current()
{
    static MessageSink* s = nullptr;
    return s;
}

MessageSink*& fallback()
{
    static MessageSink* s = nullptr;
    return s;
}

// Without a window layer (a tool, a test that installed nothing) a message is logged and a
// question answered No, so nothing destructive happens unasked.
class LogSink : public MessageSink {
public:
    void show(MsgIcon, const QString& text, const QString& title) override
    {
        qWarning().noquote() << title << ":" << text;
    }
    bool ask(const QString& text, const QString& title, MsgIcon) override
    {
        qWarning().noquote() << title << "?" << text << "-> No";
        return false;
    }
};

MessageSink& active()
{
    // The logger lives for the whole run, so a message sent before any window layer exists, or
    // after the sinks are reset to nullptr, still has somewhere to go.
    static LogSink log;
    if (current())
        return *current();
    return fallback() ? *fallback() : log;
}

} // namespace

namespace Messages {
void info(const QString& text, const QString& title)
{
    active().show(MsgIcon::Information, text, title);
}
void exclamation(const QString& text, const QString& title)
{
    active().show(MsgIcon::Exclamation, text, title);
}
void show(MsgIcon icon, const QString& text, const QString& title)
{
    // A sink never receives the question icon from show: Question becomes Information, and the
    // other three icons pass through unchanged.
    active().show(icon == MsgIcon::Question ? MsgIcon::Information : icon, text, title);
}
void critical(const QString& text, const QString& title)
{
    active().show(MsgIcon::Critical, text, title);
}
bool question(const QString& text, const QString& title, MsgIcon icon)
{
    return active().ask(text, title, icon);
}
bool questionDefaultNo(const QString& text, const QString& title, MsgIcon icon)
{
    return active().askDefaultNo(text, title, icon);
}
void setSink(MessageSink* sink) { current() = sink; }
void setDefaultSink(MessageSink* sink) { fallback() = sink; }
MessageSink* sink() { return current(); }
} // namespace Messages

} // namespace velk
