#pragma once
// The parts every record-editing window repeats: a cursor over the window's list, the four
// navigation buttons, the keyed toolbar with its browse and edit states, the field boxes with
// their Enter walk, and a controller that runs add, edit, save, cancel, delete and the moves
// through hooks the window supplies. Each window owns its own instances; nothing is shared at
// run time.

#include "foundation/Messages.h"

#include <QList>
#include <QObject>
#include <QSqlError>
#include <QSqlRecord>
#include <QString>
#include <QToolBar>
#include <QVariantList>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QLineEdit;

namespace velk
{

// Closes the window w sits in: its main-frame sub-window, its modal dialog, or w itself.
void closeOwnWindow(QWidget* w);

// The rows of a query, read whole, with a position that is a real row or -1 on an empty list.
// Moves stop at either end.
class RecordCursor
{
public:
    void setQuery(const QString& sql, const QVariantList& values = {});
    // Reads the rows again; the position is kept where it still exists, else clamped.
    bool requery(QSqlError* error = nullptr);

    int count() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    int pos() const { return m_pos; }
    bool atFirst() const { return m_pos == 0; }
    bool atLast() const { return m_pos >= 0 && m_pos == count() - 1; }

    void first() { moveTo(0); }
    void last() { moveTo(count() - 1); }
    void previous() { moveTo(m_pos - 1); }
    void next() { moveTo(m_pos + 1); }
    void moveTo(int pos);
    // Moves to the first row whose column equals value (as text); false and no move when none.
    bool find(const QString& column, const QVariant& value);

    QSqlRecord current() const { return m_pos < 0 ? QSqlRecord() : m_rows[m_pos]; }
    QVariant value(const QString& column) const { return current().value(column); }
    const QList<QSqlRecord>& rows() const { return m_rows; }

private:
    QString m_sql;
    QVariantList m_values;
    QList<QSqlRecord> m_rows;
    int m_pos = -1;
};

// The four navigation buttons CmdMove_0..3: first, previous, next, last.
class NavButtons : public QWidget
{
    Q_OBJECT
public:
    explicit NavButtons(QWidget* parent = nullptr);
    // First pair (first, previous) and second pair (next, last).
    void setPairs(bool first, bool second);
    QAbstractButton* button(int index) const { return m_buttons[index]; }
signals:
    void moveRequested(int index);

private:
    QAbstractButton* m_buttons[4];
};

// A toolbar of actions addressed by key (the action's objectName).
class EditorToolbar : public QToolBar
{
    Q_OBJECT
public:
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

// The field boxes of a window, each bound by hand to a column, with an Enter walk.
class FieldSet : public QObject
{
    Q_OBJECT
public:
    explicit FieldSet(QObject* parent = nullptr) : QObject(parent) {}
    int add(QLineEdit* box, const QString& column);
    int size() const { return int(m_fields.size()); }
    QLineEdit* box(int i) const { return m_fields[i].box; }
    QString column(int i) const { return m_fields[i].column; }
    QString text(int i) const;

    // Shows the record's values; a field whose column the record lacks is emptied.
    void load(const QSqlRecord& record);
    // The record with each field's column set to its box text (empty text as Null).
    QSqlRecord collect(QSqlRecord base) const;
    void setLocked(bool locked);
    void setLocked(int from, int to, bool locked);

    // Enter in box index: check (false keeps the focus there), then focus to next (-1: stay),
    // then then(). With leaveActsAsEnter, leaving the box for another box of the window runs
    // the check too; the focus stays where the operator put it unless the check fails.
    struct Step {
        std::function<bool()> check;
        int next = -1;
        std::function<void()> then;
        bool leaveActsAsEnter = false;
    };
    void setStep(int index, Step step);
    // Runs the step of box index as Enter does (tests and the window use it).
    void enter(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Field {
        QLineEdit* box;
        QString column;
        Step step;
    };
    void runStep(int index, bool leaving);
    QList<Field> m_fields;
    bool m_inStep = false;
};

// What a window supplies to the controller.
struct EditorHooks {
    // The record a new row starts from (defaults and the proposed key).
    std::function<QSqlRecord()> newRecord;
    // Refusal text (critical) for the record about to be stored; empty when it may be stored.
    std::function<QString(const QSqlRecord&)> validate;
    // Stores the record: old is empty for a new row. On failure, the error to show.
    std::function<bool(const QSqlRecord& record, const QSqlRecord& old, QString* error)> store;
    // Refusal text for deleting the record; empty when it may be deleted.
    std::function<QString(const QSqlRecord&)> deleteRefusal;
    std::function<bool(const QSqlRecord&, QString* error)> remove;
    QString deleteQuestion;
    MsgIcon deleteIcon = MsgIcon::Question;
    // Key column used to find a stored row again after an edit.
    QString keyColumn;
    // Runs after the current row or the list changed (grids, labels).
    std::function<void()> changed;
};

// Browse and edit states, the adding and edited flags, and the operations on the cursor.
class EditorController : public QObject
{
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

private:
    void setBrowse(bool browse);
    void setNavFromPosition();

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
