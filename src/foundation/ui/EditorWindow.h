#pragma once
// The parts every record-editing window repeats: a cursor over the window's list, the four
// navigation buttons, the keyed toolbar with its browse and edit states, the field boxes with
// their Enter walk, and a controller that runs add, edit, save, cancel, delete and the moves
// through hooks the window supplies. Each window owns its own instances; nothing is shared at
// run time.

#include "foundation/Messages.h"
#include "foundation/Outcome.h"

#include <QAbstractTableModel>

#include <QList>
#include <QObject>
#include <QSqlError>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QToolBar>
#include <QVariantList>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QLineEdit;

namespace velk {

// Closes the window w sits in: its main-frame sub-window, its modal dialog, or w itself.
void closeOwnWindow(QWidget* w);

// The toolbar key "Calc": starts the first calculator program found on this system (the
// database folder's calc.exe first); says so when there is none. False when none started.
bool startCalculator();
// Programs tried by startCalculator, in order (tests replace the list; empty: the built-in one).
void setCalculatorCandidates(const QStringList& programs);

// The rows of a query, read whole, with a position that is a real row or -1 on an empty list.
// Moves stop at either end.
class RecordCursor {
public:
    void setQuery(const QString& sql, const QVariantList& values = {});
    // Reads the rows again; the position is kept where it still exists, else clamped.
    bool requery(QSqlError* error = nullptr);

    int count() const { return int(m_data.size()); }
    bool isEmpty() const { return m_data.isEmpty(); }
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

    QSqlRecord current() const { return m_pos < 0 ? QSqlRecord() : record(m_pos); }
    QVariant value(const QString& column) const;
    QSqlRecord record(int row) const;
    // Every row as a record (made when first asked for after a read).
    const QList<QSqlRecord>& rows() const;
    // A value without making a record: the column's index in the rows, then the value.
    int fieldIndex(const QString& column) const { return m_shape.indexOf(column); }
    QVariant valueAt(int row, int field) const;

private:
    QString m_sql;
    QVariantList m_binds;
    QSqlRecord m_shape;         // the fields of a row, without values
    QList<QVariantList> m_data; // the rows' values
    mutable QList<QSqlRecord> m_records;
    mutable bool m_recordsMade = false;
    int m_pos = -1;
};

// A read-only table model over a cursor's rows: one column per field, with its heading. The
// window calls refresh() when the cursor's rows were read again.
class CursorModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString field;
        QString caption;
        // Decimals of a number shown fixed ("0.00"); -1: the value's own text.
        int decimals = -1;
    };
    CursorModel(const RecordCursor* cursor, QList<Column> columns, QObject* parent = nullptr);
    void refresh();
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    QString text(int row, int column) const;

private:
    const RecordCursor* m_cursor;
    QList<Column> m_columns;
    QList<int> m_fieldIndex; // column -> index in the records, -1 when absent
};

// The four navigation buttons CmdMove_0..3: first, previous, next, last.
class NavButtons : public QWidget {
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

// The field boxes of a window, each bound by hand to a column, with an Enter walk.
class FieldSet : public QObject {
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
    // then then(). With leaveActsAsEnter, leaving the box for another control of the window
    // runs the check too; the focus stays where the operator put it unless the check fails, or
    // moves on to next with leaveMovesOn. A value the check refused is not checked again on
    // leaving until it is changed: its message is shown once.
    struct Step {
        std::function<bool()> check;
        int next = -1;
        std::function<void()> then;
        bool leaveActsAsEnter = false;
        bool leaveMovesOn = false;
        // A control the box may be left for without moving on (one that shares its place).
        QWidget* leaveFreelyFor = nullptr;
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
        bool refused; // the check refused the value the box holds
    };
    void runStep(int index, bool leaving);
    bool leavesWithinWindow(QWidget* box) const;
    QList<Field> m_fields;
    bool m_inStep = false;
};

// What a window supplies to the controller. Every hook is optional; the differences between the
// windows that use the controller are set here, not in copies of it.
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

    // Outcome forms of validate and store, used instead of them when set: a refusal keeps its
    // own icon, a database error is shown as every database path shows one.
    std::function<Outcome(const QSqlRecord&)> check;
    std::function<Outcome(const QSqlRecord& record, const QSqlRecord& old)> write;
    // Runs after the rows were read again (before changed): a list model resets here.
    std::function<void()> listChanged;
    // Runs after every state switch and every change of the current row, after the state's own
    // settings: a window's guard (which row may be deleted or re-keyed) goes on top of them.
    std::function<void()> guard;
    // Where a delete leaves the list: its first row, or the row after the deleted one (the last
    // when the deleted one was the last).
    enum class AfterDelete { First, NextElseLast };
    AfterDelete afterDelete = AfterDelete::First;
    // How the navigation buttons are set after a move: by the step past either end (Marks), or
    // by the position reached (Position: on the first row the first pair is off, on the last
    // the second).
    enum class NavRule { Marks, Position };
    NavRule navRule = NavRule::Marks;
    // The keys runKey hands on: "PrintView" is print(1), "print" print(2); "Find"; "Calc" (none
    // set: startCalculator); "Help" (none: nothing); "Quit" (none: the window closes).
    std::function<void(int lx)> print;
    std::function<void()> find;
    std::function<void()> calc;
    std::function<void()> help;
    std::function<void()> quit;
};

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
