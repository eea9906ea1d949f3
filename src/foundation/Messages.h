#pragma once
#include <QString>

namespace velk {

QString appTitle(); // "Velkora"

enum class MsgIcon { Information, Exclamation, Critical, Question };

// Where messages go: QMessageBox in the program, a recorder in tests.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void show(MsgIcon icon, const QString& text, const QString& title) = 0;
    // A yes/no question; true for Yes.
    virtual bool ask(const QString& text, const QString& title, MsgIcon icon) = 0;
    // As ask, with No as the default button; a sink without buttons answers as ask does.
    virtual bool askDefaultNo(const QString& text, const QString& title, MsgIcon icon)
    {
        return ask(text, title, icon);
    }
};

// The one way the program shows a message box or asks a question.
namespace Messages {
void info(const QString& text, const QString& title = appTitle());
void exclamation(const QString& text, const QString& title = appTitle());
void critical(const QString& text, const QString& title = appTitle());
// One of the three above by its icon (a question icon shows as information).
void show(MsgIcon icon, const QString& text, const QString& title = appTitle());
bool question(const QString& text, const QString& title = appTitle(),
              MsgIcon icon = MsgIcon::Question);
// A question whose Yes destroys something: Enter alone answers No.
bool questionDefaultNo(const QString& text, const QString& title = appTitle(),
                       MsgIcon icon = MsgIcon::Question);

// Installs a sink (nullptr: back to message boxes). The caller keeps ownership.
void setSink(MessageSink* sink);
// The sink used while none is installed: the window layer's message boxes.
void setDefaultSink(MessageSink* sink);
MessageSink* sink();
} // namespace Messages

} // namespace velk
