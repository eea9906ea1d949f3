#include "foundation/ui/EditorWindow.h"

#include "foundation/Database.h"

#include <QAction>
#include <QDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QSqlField>
#include <QSqlQuery>
#include <QToolButton>

namespace velk
{

void closeOwnWindow(QWidget* w)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
        sub->close();
    else if (auto* dlg = qobject_cast<QDialog*>(w->parentWidget()))
        dlg->reject();
    else
        w->close();
}

// ---- RecordCursor

void RecordCursor::setQuery(const QString& sql, const QVariantList& values)
{
    m_sql = sql;
    m_values = values;
}

bool RecordCursor::requery(QSqlError* error)
{
    QSqlQuery q = execSql(m_sql, m_values);
    m_rows.clear();
    if (q.lastError().isValid()) {
        if (error)
            *error = q.lastError();
        m_pos = -1;
        return false;
    }
    while (q.next())
        m_rows << q.record();
    moveTo(m_pos < 0 ? 0 : m_pos);
    return true;
}

void RecordCursor::moveTo(int pos)
{
    if (m_rows.isEmpty())
        m_pos = -1;
    else
        m_pos = qBound(0, pos, count() - 1);
}

bool RecordCursor::find(const QString& column, const QVariant& value)
{
    for (int i = 0; i < count(); ++i)
        if (m_rows[i].value(column).toString() == value.toString()) {
            m_pos = i;
            return true;
        }
    return false;
}

// ---- NavButtons

NavButtons::NavButtons(QWidget* parent) : QWidget(parent)
{
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    const char* texts[] = {"|<", "<", ">", ">|"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("CmdMove_%1").arg(i));
        b->setText(QString::fromLatin1(texts[i]));
        lay->addWidget(b);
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
        QAction* a = addAction(b.text);
        a->setObjectName(b.key);
        const QString key = b.key;
        connect(a, &QAction::triggered, this, [this, key] { emit keyTriggered(key); });
    }
}

QAction* EditorToolbar::action(const QString& key) const
{
    for (QAction* a : actions())
        if (a->objectName() == key)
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

int FieldSet::add(QLineEdit* box, const QString& column)
{
    m_fields << Field{box, column, {}};
    box->installEventFilter(this);
    return int(m_fields.size()) - 1;
}

QString FieldSet::text(int i) const
{
    return m_fields[i].box->text();
}

void FieldSet::load(const QSqlRecord& record)
{
    for (const Field& f : m_fields) {
        const QVariant v = record.value(f.column);
        f.box->setText(v.isNull() ? QString() : v.toString());
    }
}

QSqlRecord FieldSet::collect(QSqlRecord base) const
{
    for (const Field& f : m_fields) {
        if (base.indexOf(f.column) < 0)
            base.append(QSqlField(f.column, QMetaType(QMetaType::QString)));
        const QString t = f.box->text();
        base.setValue(f.column, t.isEmpty() ? QVariant() : QVariant(t));
    }
    return base;
}

void FieldSet::setLocked(bool locked)
{
    setLocked(0, size() - 1, locked);
}

void FieldSet::setLocked(int from, int to, bool locked)
{
    for (int i = from; i <= to && i < size(); ++i)
        m_fields[i].box->setReadOnly(locked);
}

void FieldSet::setStep(int index, Step step)
{
    m_fields[index].step = std::move(step);
}

void FieldSet::enter(int index)
{
    runStep(index, false);
}

void FieldSet::runStep(int index, bool leaving)
{
    // A message box shown by a check takes the focus away; that leave must not check again.
    if (m_inStep)
        return;
    const Step& s = m_fields[index].step;
    if (leaving && !s.leaveActsAsEnter)
        return;
    m_inStep = true;
    const bool ok = !s.check || s.check();
    if (!ok) {
        m_fields[index].box->setFocus();
    } else {
        if (s.next >= 0 && !leaving)
            m_fields[s.next].box->setFocus();
        if (s.then && !leaving)
            s.then();
    }
    m_inStep = false;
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
                return true;
            }
        } else if (event->type() == QEvent::FocusOut && !m_fields[i].box->isReadOnly()) {
            // The window going to the back (a message box, another program) is no leave.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                runStep(i, true);
        }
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
    connect(m_nav, &NavButtons::moveRequested, this, &EditorController::move);
    setBrowse(true);
}

void EditorController::setBrowse(bool browse)
{
    m_browse = browse;
    m_toolbar->setBrowseState(browse);
    m_fields->setLocked(browse);
}

void EditorController::setNavFromPosition()
{
    m_nav->setPairs(m_cursor->pos() > 0, m_cursor->pos() >= 0 && !m_cursor->atLast());
}

void EditorController::showCurrent()
{
    m_fields->load(m_cursor->current());
    if (m_browse)
        setNavFromPosition();
    if (m_hooks.changed)
        m_hooks.changed();
}

void EditorController::reload(int pos)
{
    QSqlError err;
    if (!m_cursor->requery(&err))
        Messages::critical(err.text());
    m_cursor->moveTo(pos < 0 ? m_cursor->count() - 1 : pos);
    showCurrent();
}

void EditorController::add()
{
    m_pending = m_hooks.newRecord ? m_hooks.newRecord() : m_cursor->current();
    setBrowse(false);
    m_nav->setPairs(false, false);
    m_adding = true;
    m_fields->load(m_pending);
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
    if (!m_adding && (!m_edited || m_browse || m_cursor->isEmpty())) {
        if (toBrowse)
            setBrowse(true);
        return true;
    }
    const QSqlRecord old = m_adding ? QSqlRecord() : m_cursor->current();
    const QSqlRecord record = m_fields->collect(m_adding ? m_pending : old);
    QString error;
    if (m_hooks.validate)
        error = m_hooks.validate(record);
    if (error.isEmpty() && m_hooks.store && !m_hooks.store(record, old, &error) && error.isEmpty())
        error = QStringLiteral("保存失败。");
    if (!error.isEmpty()) {
        Messages::critical(error);
        return false;
    }
    const bool wasAdding = m_adding;
    if (toBrowse) {
        m_adding = false;
        m_edited = false;
        setBrowse(true);
    }
    m_cursor->requery();
    if (wasAdding || m_hooks.keyColumn.isEmpty() ||
        !m_cursor->find(m_hooks.keyColumn, record.value(m_hooks.keyColumn)))
        m_cursor->last();
    if (wasAdding && !toBrowse)
        m_pending = QSqlRecord();
    showCurrent();
    return true;
}

void EditorController::cancel()
{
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
    if (!Messages::question(m_hooks.deleteQuestion, appTitle(), m_hooks.deleteIcon))
        return;
    QString error;
    if (m_hooks.remove && !m_hooks.remove(rec, &error)) {
        Messages::critical(error.isEmpty() ? QStringLiteral("删除失败。") : error);
        return;
    }
    m_cursor->requery();
    m_cursor->first();
    showCurrent();
}

void EditorController::move(int index)
{
    if (!m_browse || m_cursor->isEmpty())
        return;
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
    m_fields->load(m_cursor->current());
    m_nav->setPairs(first, second);
    if (m_hooks.changed)
        m_hooks.changed();
}

} // namespace velk
