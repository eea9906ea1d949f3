#pragma once
// The front desk's toolbar and seven menus, and the operator's rights that enable their
// entries.
//
// Every toolbar button and menu entry is a QAction named by its key: a toolbar button by its key
// ("js", "jz", "zhuantai", "Xs", "Sd", "Refh", "Showtp", "print", "tx", "yj", "hh"); a menu entry
// by its menu array and the character after "&" in its caption: mset_1 mset_2 mset_3 mset_4
// mset_5 mset_6 mset_8 mset_9 mset_A, gl_1, menu_yygl_1 .. menu_yygl_9, spgl_1 .. spgl_4,
// find_1 .. find_6, czygl_1 .. czygl_3, help_1 .. help_3; and mset_exit (退出系统) and
// help_about.
// An entry is enabled when the operator's rights grant it (entries without a right always do)
// AND it has a handler. The "营业管理" entries that name a toolbar key (menu_yygl_1 "js", _2
// "jz", _3 "zhuantai", _4 "Refh", _5 "Showtp", _9 "hh") run that button's command and are
// enabled with it; menu_yygl_6 "&6.是否自动打印" is ticked together with the "print" button.
// A right guards its window on every way in: the toolbar's "Xs" needs fjda C as spgl_3 does. The
// rights granted are also the session's (Session::rights), for windows that open others.

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <functional>

class QAction;
class QMenu;
class QToolBar;
class QWidget;

namespace velk {

class DeskMenus : public QObject {
    Q_OBJECT
public:
    // Fills toolbar with the buttons and makes the menus; the actions belong to owner. The
    // menus go into the frame's menu bar when there is a frame.
    DeskMenus(QWidget* owner, QToolBar* toolbar);
    ~DeskMenus() override; // the menus leave the frame's menu bar

    QAction* action(const QString& name) const { return m_actions.value(name); }
    void setCommand(const QString& name, std::function<void()> handler);
    bool hasCommand(const QString& name) const { return m_handlers.contains(name); }
    // Runs the button or entry as a click does (nothing when it is disabled).
    void run(const QString& name);
    bool printOn() const;

    // Rights: the gated entries granted so far, and granting the entries of a rights field (its
    // letters join the session's rights).
    QSet<QString> granted() const { return m_granted; }
    void grant(const QString& field, const QString& letters);
    // Entries a rights field grants, by its letters ("zhda", "fjda", "zwcl", "xtgl").
    static QStringList entriesForRights(const QString& field, const QString& letters);
    // The gated entries (enabled only by a right).
    static QStringList gatedEntries();

private:
    void buildToolbar(QToolBar* toolbar);
    void buildMenus();
    QAction* addEntry(QMenu* menu, const QString& name, const QString& caption);
    void updateEnabled();

    QWidget* m_owner;
    QHash<QString, QAction*> m_actions;
    QHash<QString, std::function<void()>> m_handlers;
    QSet<QString> m_granted;
    QList<QMenu*> m_menus;
};

} // namespace velk
