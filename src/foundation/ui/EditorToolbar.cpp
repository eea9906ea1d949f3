/*
 * Builds a toolbar from keyed buttons, where an empty key adds a separator. Each action is named
 * by its key and re-emits its trigger as keyTriggered(key). setBrowseState enables the browse keys
 * and disables Save and Cancel, or the reverse.
 */
#include "foundation/ui/EditorToolbar.h"

#include <QAction>

namespace velk {

EditorToolbar::EditorToolbar(const QList<Button>& buttons, QWidget* parent) : QToolBar(parent)
{
    setObjectName(QStringLiteral("Toolbar1"));
    for (const Button& b : buttons) {
        if (b.key.isEmpty()) {
            addSeparator();
            continue;
        }
        QAction* a = addAction(b.text);
        a->setObjectName(b.key);
        const QString key = b.key;
        // The key is captured by value for each action, and the toolbar is the connection's
        // context, so the connection ends with it.
        connect(a, &QAction::triggered, this, [this, key] { emit keyTriggered(key); });
    }
}

QAction* EditorToolbar::action(const QString& key) const
{
    // Looked up by object name on each call; a key with no action gives null, which every caller
    // here checks.
    for (QAction* a : actions())
        if (!a->isSeparator() && a->objectName() == key)
            return a;
    return nullptr;
}

void EditorToolbar::setBrowseState(bool browse)
{
    m_browse = browse;
    for (const char* key : {"PrintView", "print", "Add", "Edit", "Find", "Dele", "Quit"})
        if (QAction* a = action(QString::fromLatin1(key)))
            a->setEnabled(browse);
    for (const char* key : {"Save", "Cancel"})
        if (QAction* a = action(QString::fromLatin1(key)))
            a->setEnabled(!browse);
}

// ---- FieldSet

} // namespace velk
