#pragma once
// The record-editing component: a cursor over the window's list (RecordCursor), the four
// navigation buttons (NavButtons), the keyed toolbar (EditorToolbar), the field boxes with their
// Enter walk (FieldSet), and this controller, which runs add, edit, save, cancel, delete and the
// moves through the hooks the window supplies (EditorHooks). Each window owns its own
// instances; nothing is shared at run time.

#include "foundation/Outcome.h"
#include "foundation/ui/EditorHooks.h"
#include "foundation/ui/RecordCursor.h"

#include <QObject>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>

namespace velk {

class EditorToolbar;
class FieldSet;
class NavButtons;

// Browse and edit states, the adding and edited flags, and the operations on the cursor.
class EditorController : public QObject {
    Q_OBJECT
public:
    EditorController(RecordCursor* cursor, FieldSet* fields, EditorToolbar* toolbar,
                     NavButtons* nav, EditorHooks hooks, QObject* parent = nullptr);

    bool browsing() const { return m_browse; }
    bool adding() const { return m_adding; }
    bool edited() const { return m_edited; }

    // Reads the list and shows pos (-1: the last row).
    void reload(int pos = -1);
    void add();
    void edit();
    // Stores the boxes (a new row while adding, else the current row). A refused or failed
    // save shows why and leaves the state, the boxes and the stored rows as they were.
    bool save(bool toBrowse = true);
    void cancel();
    void remove();
    void move(int index);
    // Shows the cursor's current row in the boxes and sets the buttons from the position.
    void showCurrent();
    // print_set: 1 previews, 2 prints with the printer dialog, other values do nothing.
    void print(int lx);
    // Runs a toolbar key: "Add", "Edit", "Save", "Cancel", "Dele" here, the others through
    // their hooks. False for a key it does not know.
    bool runKey(const QString& key);
    // Reads the list again from a new query (a search) and shows pos (-1: the last row).
    void setQuery(const QString& sql, const QVariantList& values, int pos = 0);
    // The row being added (empty when not adding).
    QSqlRecord pending() const { return m_pending; }
    // Whether the boxes show a stored row or a row being added.
    bool hasCurrent() const { return m_adding || !m_cursor->isEmpty(); }

private:
    void setBrowse(bool browse);
    void setNavFromPosition();
    void runGuard();
    bool refused(const Outcome& outcome);

    RecordCursor* m_cursor;
    FieldSet* m_fields;
    EditorToolbar* m_toolbar;
    NavButtons* m_nav;
    EditorHooks m_hooks;
    bool m_browse = true;
    bool m_adding = false;
    bool m_edited = false;
    QSqlRecord m_pending; // the new row being added
};

} // namespace velk
