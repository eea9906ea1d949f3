/*
 * Implements the record-editing parts declared in EditorWindow.h. RecordCursor reads a prepared
 * query whole into value rows that share one field shape, and CursorModel shows those rows to
 * views. NavButtons and EditorToolbar turn clicks into a move index or a key, and FieldSet watches
 * its line edits for Enter and for focus leaving. EditorController ties these together: runKey and
 * move drive add, edit, save, cancel, remove and the moves through the window's hooks, then
 * requery and reposition the cursor and call showCurrent. The cursor's position, the browse,
 * adding and edited flags and the pending record are the state these calls share, and setQuery
 * must come before requery.
 */
#include "foundation/ui/EditorWindow.h"

#include "foundation/Database.h"
#include "foundation/Session.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProcess>
#include <QSqlField>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QToolButton>

namespace velk {

// Only the immediate parent is tested, so w must be the widget placed directly in the sub-window
// or dialog; a deeper child falls through to w->close().
void closeOwnWindow(QWidget* w)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
        sub->close();
    else if (auto* dlg = qobject_cast<QDialog*>(w->parentWidget()))
        dlg->reject();
    else
        w->close();
}

namespace {
// A function-local static, created on first use, holds one list for the whole program.
QStringList& calculatorCandidates()
{
    static QStringList list;
    return list;
}
} // namespace

void setCalculatorCandidates(const QStringList& programs) { calculatorCandidates() = programs; }

bool startCalculator()
{
    // The built-in names go into this copy, not the stored list, so the database folder is read
    // again on each call.
    QStringList programs = calculatorCandidates();
    if (programs.isEmpty()) {
        if (!session().dbFolder.isEmpty())
            programs << QDir(session().dbFolder).filePath(QStringLiteral("calc.exe"));
        programs << QStringLiteral("gnome-calculator") << QStringLiteral("kcalc")
                 << QStringLiteral("galculator") << QStringLiteral("mate-calc")
                 << QStringLiteral("qalculate-gtk") << QStringLiteral("xcalc");
    }
    for (const QString& p : programs) {
        // An absolute path is used only if it is executable, and a bare name is looked up on PATH
        // (e.g. "kcalc" may become "/usr/bin/kcalc"); an empty result skips the candidate.
        const QString path = QFileInfo(p).isAbsolute()
                                 ? (QFileInfo(p).isExecutable() ? p : QString())
                                 : QStandardPaths::findExecutable(p);
        // A program that is found but fails to start does not end the search; the next candidate
        // is tried.
        if (!path.isEmpty() && QProcess::startDetached(path, {}))
            return true;
    }
    Messages::exclamation(QStringLiteral("没有找到计算器程序。"));
    return false;
}

// ---- RecordCursor

void RecordCursor::setQuery(const QString& sql, const QVariantList& values)
{
    // Storing the query runs nothing; requery must follow before any rows exist.
    m_sql = sql;
    m_binds = values;
}

bool RecordCursor::requery(QSqlError* error)
{
    // Forward only: the rows are kept here, the query need not keep them too.
    QSqlQuery q(dbConn());
    q.setForwardOnly(true);
    // A failed prepare skips exec, but lastError still holds the prepare error, so it takes the
    // error branch below.
    if (q.prepare(m_sql)) {
        for (const QVariant& v : m_binds)
            q.addBindValue(v);
        q.exec();
    }
    // The old rows and the rows() cache are dropped before the error test, so a failed read leaves
    // an empty list rather than stale rows.
    m_data.clear();
    m_records.clear();
    m_recordsMade = false;
    if (q.lastError().isValid()) {
        if (error)
            *error = q.lastError();
        m_shape = QSqlRecord();
        // After an error the list is empty, so the position becomes -1 to match it.
        m_pos = -1;
        return false;
    }
    // The fields once; a row is its values alone until a record of it is asked for.
    m_shape = q.record();
    // Only names and types are kept; record() copies this shape and fills in the values of one
    // row.
    m_shape.clearValues();
    const int fields = m_shape.count();
    while (q.next()) {
        QVariantList row;
        row.reserve(fields);
        for (int i = 0; i < fields; ++i)
            row << q.value(i);
        m_data << row;
    }
    // m_pos is not reset on success, so the old row is kept and clamped: position 5 with 3 new
    // rows becomes 2, and -1 becomes 0 (or stays -1 when the result is empty).
    moveTo(m_pos < 0 ? 0 : m_pos);
    return true;
}

QSqlRecord RecordCursor::record(int row) const
{
    // Out of range gives a record with no fields, so FieldSet::load empties every box.
    if (row < 0 || row >= count())
        return QSqlRecord();
    QSqlRecord r = m_shape;
    const QVariantList& values = m_data[row];
    for (int i = 0; i < values.size(); ++i)
        r.setValue(i, values[i]);
    return r;
}

const QList<QSqlRecord>& RecordCursor::rows() const
{
    // The cache is built once per read; the next requery clears it, and with it the rows a
    // returned reference pointed to.
    if (!m_recordsMade) {
        m_records.clear();
        m_records.reserve(count());
        for (int i = 0; i < count(); ++i)
            m_records << record(i);
        m_recordsMade = true;
    }
    return m_records;
}

QVariant RecordCursor::value(const QString& column) const
{
    // An unknown column has index -1, which valueAt answers with an invalid QVariant.
    return m_pos < 0 ? QVariant() : valueAt(m_pos, fieldIndex(column));
}

QVariant RecordCursor::valueAt(int row, int field) const
{
    if (row < 0 || row >= count() || field < 0 || field >= m_data[row].size())
        return QVariant();
    return m_data[row][field];
}

void RecordCursor::moveTo(int pos)
{
    // Example with 3 rows: moveTo(-1) gives 0 and moveTo(7) gives 2, which is why previous on the
    // first row and next on the last stay put.
    if (m_data.isEmpty())
        m_pos = -1;
    else
        m_pos = qBound(0, pos, count() - 1);
}

bool RecordCursor::find(const QString& column, const QVariant& value)
{
    const int field = fieldIndex(column);
    // Values are compared as text, so an int 5 matches a cell holding "5"; the first matching row
    // wins.
    const QString wanted = value.toString();
    for (int i = 0; i < count(); ++i)
        if (valueAt(i, field).toString() == wanted) {
            m_pos = i;
            return true;
        }
    return false;
}

// ---- CursorModel

CursorModel::CursorModel(const RecordCursor* cursor, QList<Column> columns, QObject* parent)
    : QAbstractTableModel(parent), m_cursor(cursor), m_columns(std::move(columns))
{
    // Resolving the field indexes here means the map exists before any view asks for data.
    refresh();
}

void CursorModel::refresh()
{
    // Names are resolved once per refresh; a caption whose field is missing from the query gets -1
    // and shows empty text.
    beginResetModel();
    m_fieldIndex.clear();
    for (const Column& c : m_columns)
        m_fieldIndex << m_cursor->fieldIndex(c.field);
    endResetModel();
}

int CursorModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: a valid parent has no children.
    return parent.isValid() ? 0 : m_cursor->count();
}

int CursorModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QString CursorModel::text(int row, int column) const
{
    if (row < 0 || row >= m_cursor->count() || column < 0 || column >= m_columns.size())
        return {};
    const int field = m_fieldIndex.value(column, -1);
    if (field < 0)
        return {};
    const QVariant v = m_cursor->valueAt(row, field);
    if (v.isNull())
        return {};
    // With decimals 2 the value 3.14159 shows as "3.14"; text that does not convert to a number
    // falls back to its own string.
    if (m_columns[column].decimals >= 0) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (ok)
            return QString::number(d, 'f', m_columns[column].decimals);
    }
    return v.toString();
}

QVariant CursorModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // m_columns.value gives a default Column (decimals -1) for an out-of-range column, so only
    // number columns are right-aligned.
    if (role == Qt::TextAlignmentRole && m_columns.value(index.column()).decimals >= 0)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    return text(index.row(), index.column());
}

QVariant CursorModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_columns[section].caption;
}

// ---- NavButtons

NavButtons::NavButtons(QWidget* parent) : QWidget(parent)
{
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    // Index i is what moveRequested carries: 0 first, 1 previous, 2 next, 3 last, matching the
    // cases in EditorController::move.
    const char* texts[] = {"|<", "<", ">", ">|"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("CmdMove_%1").arg(i));
        b->setText(QString::fromLatin1(texts[i]));
        lay->addWidget(b);
        // i is captured by value so each button emits its own index.
        connect(b, &QToolButton::clicked, this, [this, i] { emit moveRequested(i); });
        m_buttons[i] = b;
    }
}

void NavButtons::setPairs(bool first, bool second)
{
    m_buttons[0]->setEnabled(first);
    m_buttons[1]->setEnabled(first);
    m_buttons[2]->setEnabled(second);
    m_buttons[3]->setEnabled(second);
}

// ---- EditorToolbar

EditorToolbar::EditorToolbar(const QList<Button>& buttons, QWidget* parent) : QToolBar(parent)
{
    setObjectName(QStringLiteral("Toolbar1"));
    for (const Button& b : buttons) {
        if (b.key.isEmpty()) {
            addSeparator();
            continue;
        }
        // The key becomes the action's objectName, which action() searches; a copy of it is
        // captured for the signal.
        QAction* a = addAction(b.text);
        a->setObjectName(b.key);
        const QString key = b.key;
        connect(a, &QAction::triggered, this, [this, key] { emit keyTriggered(key); });
    }
}

QAction* EditorToolbar::action(const QString& key) const
{
    // A linear search in which the first match wins; an unknown key gives nullptr, which callers
    // test.
    for (QAction* a : actions())
        if (!a->isSeparator() && a->objectName() == key)
            return a;
    return nullptr;
}

void EditorToolbar::setBrowseState(bool browse)
{
    m_browse = browse;
    // Keys missing from this toolbar are skipped, so a window may leave out any of them.
    for (const char* key : {"PrintView", "print", "Add", "Edit", "Find", "Dele", "Quit"})
        if (QAction* a = action(QString::fromLatin1(key)))
            a->setEnabled(browse);
    for (const char* key : {"Save", "Cancel"})
        if (QAction* a = action(QString::fromLatin1(key)))
            a->setEnabled(!browse);
}

// ---- FieldSet

int FieldSet::add(QLineEdit* box, const QString& column)
{
    // The index is the field's place in m_fields; the lambda below captures it, which holds
    // because fields are never removed.
    const int index = int(m_fields.size());
    m_fields << Field{box, column, {}, false};
    // The filter sees Enter presses and focus leaving the box.
    box->installEventFilter(this);
    // A changed value is a new value: leaving checks it again.
    connect(box, &QLineEdit::textChanged, this, [this, index] { m_fields[index].refused = false; });
    return index;
}

QString FieldSet::text(int i) const { return m_fields[i].box->text(); }

void FieldSet::load(const QSqlRecord& record)
{
    for (const Field& f : m_fields) {
        const QVariant v = record.value(f.column);
        // A missing column yields an invalid QVariant, which also counts as null, so the box is
        // emptied.
        f.box->setText(v.isNull() ? QString() : v.toString());
    }
}

QSqlRecord FieldSet::collect(QSqlRecord base) const
{
    for (const Field& f : m_fields) {
        // QSqlRecord::setValue does nothing for a name it lacks, so the column is first appended
        // as a string field.
        if (base.indexOf(f.column) < 0)
            base.append(QSqlField(f.column, QMetaType(QMetaType::QString)));
        const QString t = f.box->text();
        base.setValue(f.column, t.isEmpty() ? QVariant() : QVariant(t));
    }
    return base;
}

// On an empty set `to` is -1 and the loop below does not run.
void FieldSet::setLocked(bool locked) { setLocked(0, size() - 1, locked); }

void FieldSet::setLocked(int from, int to, bool locked)
{
    for (int i = from; i <= to && i < size(); ++i)
        m_fields[i].box->setReadOnly(locked);
}

void FieldSet::setStep(int index, Step step) { m_fields[index].step = std::move(step); }

void FieldSet::enter(int index) { runStep(index, false); }

void FieldSet::runStep(int index, bool leaving)
{
    // A message box shown by a check takes the focus away; that leave must not check again.
    if (m_inStep)
        return;
    const Step& s = m_fields[index].step;
    // A refused value has shown its message once; leaving it again lets the operator go.
    if (leaving && (!s.leaveActsAsEnter || m_fields[index].refused))
        return;
    // m_inStep stays set while the check runs, so focus-outs caused by its message box return
    // early above.
    m_inStep = true;
    const bool ok = !s.check || s.check();
    // With no check the value counts as accepted; the result is kept so a refused value is not
    // checked again on leaving.
    m_fields[index].refused = !ok;
    if (!ok) {
        m_fields[index].box->setFocus();
    } else {
        // On Enter the focus moves to next; on leaving it moves only with leaveMovesOn, and not
        // when the focus went to leaveFreelyFor.
        if (s.next >= 0 &&
            (!leaving || (s.leaveMovesOn && QApplication::focusWidget() != s.leaveFreelyFor)))
            m_fields[s.next].box->setFocus();
        // then() runs only for Enter, never on leaving.
        if (s.then && !leaving)
            s.then();
    }
    m_inStep = false;
}

bool FieldSet::leavesWithinWindow(QWidget* box) const
{
    // The focus widget is already the one the focus goes to.
    QWidget* to = QApplication::focusWidget();
    if (!to || to == box)
        return false;
    // The owner is the FieldSet's parent widget when it has one, else the box's top-level window.
    auto* owner = qobject_cast<QWidget*>(parent());
    if (!owner)
        owner = box->window();
    // A hidden owner, such as a closing window, does not count as a leave.
    return owner->isAncestorOf(to) && owner->isVisible();
}

bool FieldSet::eventFilter(QObject* watched, QEvent* event)
{
    for (int i = 0; i < size(); ++i) {
        if (m_fields[i].box != watched)
            continue;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                runStep(i, false);
                // Returning true consumes the key, so the box and any dialog default button never
                // see it.
                return true;
            }
        } else if (event->type() == QEvent::FocusOut && !m_fields[i].box->isReadOnly()) {
            // Only a move to another control of the window is a leave: the window going to the
            // back (a message box, another program), a click on its toolbar or frame, and its
            // closing are not, so that cancel, quit and close always get through.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                leavesWithinWindow(m_fields[i].box))
                runStep(i, true);
        }
        // Each event belongs to at most one box, so the search stops at the first match.
        break;
    }
    return QObject::eventFilter(watched, event);
}

// ---- EditorController

EditorController::EditorController(RecordCursor* cursor, FieldSet* fields, EditorToolbar* toolbar,
                                   NavButtons* nav, EditorHooks hooks, QObject* parent)
    : QObject(parent), m_cursor(cursor), m_fields(fields), m_toolbar(toolbar), m_nav(nav),
      m_hooks(std::move(hooks))
{
    // The button index goes straight into move, whose cases follow the same order.
    connect(m_nav, &NavButtons::moveRequested, this, &EditorController::move);
    // The window is still being built: its guard runs from the first showCurrent on.
    m_toolbar->setBrowseState(true);
    // The boxes start read-only, matching the browse state.
    m_fields->setLocked(true);
}

void EditorController::setBrowse(bool browse)
{
    m_browse = browse;
    m_toolbar->setBrowseState(browse);
    m_fields->setLocked(browse);
    // Edit and Delete need a row to act on.
    if (browse && m_cursor->isEmpty()) {
        for (const char* key : {"Edit", "Dele"})
            if (QAction* a = m_toolbar->action(QString::fromLatin1(key)))
                a->setEnabled(false);
    }
    // The guard runs last so that it sees, and can adjust, the final button and box states.
    runGuard();
}

void EditorController::runGuard()
{
    if (m_hooks.guard)
        m_hooks.guard();
}

bool EditorController::refused(const Outcome& outcome)
{
    if (outcome.isOk())
        return false;
    showOutcome(outcome);
    return true;
}

void EditorController::setNavFromPosition()
{
    // With 3 rows at position 0 this gives (false, true); an empty list at -1 gives (false,
    // false).
    m_nav->setPairs(m_cursor->pos() > 0, m_cursor->pos() >= 0 && !m_cursor->atLast());
}

void EditorController::showCurrent()
{
    m_fields->load(m_cursor->current());
    if (m_browse) {
        setNavFromPosition();
        // In browse the guard runs inside setBrowse before changed; in edit it runs after changed,
        // below.
        setBrowse(true); // Edit and Delete follow whether there is a row
    }
    if (m_hooks.changed)
        m_hooks.changed();
    if (!m_browse)
        runGuard();
}

void EditorController::reload(int pos)
{
    QSqlError err;
    // A failed read shows its error but still goes on, showing the emptied list.
    if (!m_cursor->requery(&err))
        Messages::critical(err.text());
    // pos -1 means the last row; on an empty list that is moveTo(-1), which gives -1.
    m_cursor->moveTo(pos < 0 ? m_cursor->count() - 1 : pos);
    if (m_hooks.listChanged)
        m_hooks.listChanged();
    showCurrent();
}

void EditorController::setQuery(const QString& sql, const QVariantList& values, int pos)
{
    m_cursor->setQuery(sql, values);
    reload(pos);
}

void EditorController::print(int lx)
{
    if (m_hooks.print && (lx == 1 || lx == 2))
        m_hooks.print(lx);
}

bool EditorController::runKey(const QString& key)
{
    if (key == QLatin1String("Add"))
        add();
    else if (key == QLatin1String("Edit"))
        edit();
    else if (key == QLatin1String("Save"))
        save();
    else if (key == QLatin1String("Cancel"))
        cancel();
    else if (key == QLatin1String("Dele"))
        remove();
    else if (key == QLatin1String("PrintView"))
        print(1);
    else if (key == QLatin1String("print"))
        print(2);
    else if (key == QLatin1String("Find")) {
        if (m_hooks.find)
            m_hooks.find();
    } else if (key == QLatin1String("Calc")) {
        if (m_hooks.calc)
            m_hooks.calc();
        else
            startCalculator();
    } else if (key == QLatin1String("Help")) {
        if (m_hooks.help)
            m_hooks.help();
    } else if (key == QLatin1String("Quit")) {
        if (m_hooks.quit)
            m_hooks.quit();
        else if (QWidget* w = m_toolbar->parentWidget())
            closeOwnWindow(w);
    } else {
        return false;
    }
    return true;
}

void EditorController::add()
{
    // Without a newRecord hook the new row starts from a copy of the current row, or an empty
    // record when there is none.
    m_pending = m_hooks.newRecord ? m_hooks.newRecord() : m_cursor->current();
    // setBrowse runs the guard while m_adding is still false, so runGuard is called again below
    // once the pending row is loaded.
    setBrowse(false);
    m_nav->setPairs(false, false);
    m_adding = true;
    m_fields->load(m_pending);
    runGuard();
    if (m_fields->size() > 0)
        m_fields->box(0)->setFocus();
}

void EditorController::edit()
{
    if (m_cursor->isEmpty())
        return;
    setBrowse(false);
    m_nav->setPairs(false, false);
    m_edited = true;
    if (m_fields->size() > 0)
        m_fields->box(0)->setFocus();
}

bool EditorController::save(bool toBrowse)
{
    // When nothing needs storing (not adding, and not edited, still browsing or no row), save only
    // returns to browse and reports success.
    if (!m_adding && (!m_edited || m_browse || m_cursor->isEmpty())) {
        if (toBrowse)
            setBrowse(true);
        return true;
    }
    const QSqlRecord old = m_adding ? QSqlRecord() : m_cursor->current();
    // Collecting onto the pending or stored record keeps the columns that have no box.
    const QSqlRecord record = m_fields->collect(m_adding ? m_pending : old);
    // check takes precedence: validate runs only when no check is set.
    if (m_hooks.check && refused(m_hooks.check(record)))
        return false;
    QString error;
    if (!m_hooks.check && m_hooks.validate)
        error = m_hooks.validate(record);
    if (!error.isEmpty()) {
        Messages::critical(error);
        return false;
    }
    // write takes precedence over store; with neither set nothing is stored, but the list is still
    // read again.
    if (m_hooks.write) {
        if (refused(m_hooks.write(record, old)))
            return false;
    } else if (m_hooks.store && !m_hooks.store(record, old, &error)) {
        Messages::critical(error.isEmpty() ? QStringLiteral("保存失败。") : error);
        return false;
    }
    // The flag is read before toBrowse clears it, because the repositioning below depends on it.
    const bool wasAdding = m_adding;
    if (toBrowse) {
        m_adding = false;
        m_edited = false;
        setBrowse(true);
    }
    // A read error here is not reported.
    m_cursor->requery();
    // After an add, without a key column, or when the key is no longer found, the cursor goes to
    // the last row; otherwise it returns to the edited row.
    if (wasAdding || m_hooks.keyColumn.isEmpty() ||
        !m_cursor->find(m_hooks.keyColumn, record.value(m_hooks.keyColumn)))
        m_cursor->last();
    // Adding stays set while the pending record is emptied, so a further save starts from an empty
    // record plus the boxes.
    if (wasAdding && !toBrowse)
        m_pending = QSqlRecord();
    if (m_hooks.listChanged)
        m_hooks.listChanged();
    showCurrent();
    return true;
}

void EditorController::cancel()
{
    // showCurrent below reloads the stored row, which discards whatever was typed in the boxes.
    m_pending = QSqlRecord();
    m_adding = false;
    m_edited = false;
    setBrowse(true);
    showCurrent();
}

void EditorController::remove()
{
    if (m_cursor->isEmpty())
        return;
    const QSqlRecord rec = m_cursor->current();
    if (m_hooks.deleteRefusal) {
        const QString refusal = m_hooks.deleteRefusal(rec);
        if (!refusal.isEmpty()) {
            Messages::exclamation(refusal);
            return;
        }
    }
    // The current row is copied before the question so the record handed to remove cannot change.
    if (!Messages::question(m_hooks.deleteQuestion, appTitle(), m_hooks.deleteIcon))
        return;
    QString error;
    // Without a remove hook nothing is deleted, but the list is still read again and repositioned.
    if (m_hooks.remove && !m_hooks.remove(rec, &error)) {
        Messages::critical(error.isEmpty() ? QStringLiteral("删除失败。") : error);
        return;
    }
    // Example: deleting row 4 of 5 leaves 4 rows, and moveTo(4) clamps to row 3.
    const int at = m_cursor->pos();
    m_cursor->requery();
    if (m_hooks.afterDelete == EditorHooks::AfterDelete::NextElseLast)
        m_cursor->moveTo(at); // the next row took the deleted one's place; clamped at the end
    else
        m_cursor->first();
    if (m_hooks.listChanged)
        m_hooks.listChanged();
    showCurrent();
}

void EditorController::move(int index)
{
    // Moves act only in browse and only with rows.
    if (!m_browse || m_cursor->isEmpty())
        return;
    // Under the Marks rule both pairs start on and only the end actually reached switches a pair
    // off.
    bool first = true, second = true;
    switch (index) {
    case 0:
        m_cursor->first();
        first = false;
        break;
    case 1:
        // Previous on the first row is the step before the list: stay and switch the pair off.
        if (m_cursor->atFirst())
            first = false;
        m_cursor->previous();
        break;
    case 2:
        // Next on the last row stays there and switches the second pair off.
        if (m_cursor->atLast())
            second = false;
        m_cursor->next();
        break;
    case 3:
        m_cursor->last();
        second = false;
        break;
    default:
        return;
    }
    // The Position rule replaces the marks with the row reached.
    if (m_hooks.navRule == EditorHooks::NavRule::Position) {
        first = !m_cursor->atFirst();
        second = !m_cursor->atLast();
    }
    // Unlike showCurrent, this loads the boxes and sets the pairs without going through setBrowse,
    // then runs changed and the guard.
    m_fields->load(m_cursor->current());
    m_nav->setPairs(first, second);
    if (m_hooks.changed)
        m_hooks.changed();
    runGuard();
}

} // namespace velk
