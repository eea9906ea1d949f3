#pragma once

#include <QList>
#include <QString>
#include <QToolBar>

namespace velk {

// A toolbar of actions addressed by key (the action's objectName).
class EditorToolbar : public QToolBar {
    Q_OBJECT
public:
    // A button with an empty key is a separator.
    struct Button {
        QString key;
        QString text;
    };
    EditorToolbar(const QList<Button>& buttons, QWidget* parent = nullptr);
    QAction* action(const QString& key) const;
    // Browse: the browse keys on, "Save" and "Cancel" off; edit: the opposite. "Help" and "Calc"
    // are left as they are.
    void setBrowseState(bool browse);
    bool browseState() const { return m_browse; }
signals:
    void keyTriggered(const QString& key);

private:
    bool m_browse = true;
};

} // namespace velk
