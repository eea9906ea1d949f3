#include "foundation/ui/FieldSet.h"

#include "foundation/VbText.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlField>

namespace velk {

int FieldSet::add(QLineEdit* box, const QString& column)
{
    const int index = int(m_fields.size());
    m_fields << Field{box, column, {}, false};
    box->installEventFilter(this);
    // A changed value is a new value: leaving checks it again.
    connect(box, &QLineEdit::textChanged, this, [this, index] { m_fields[index].refused = false; });
    return index;
}

QString FieldSet::text(int i) const { return m_fields[i].box->text(); }

void FieldSet::load(const QSqlRecord& record)
{
    for (const Field& f : m_fields)
        f.box->setText(shownText(record.value(f.column)));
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
    m_inStep = true;
    const bool ok = !s.check || s.check();
    m_fields[index].refused = !ok;
    if (!ok) {
        m_fields[index].box->setFocus();
    } else {
        if (s.next >= 0 &&
            (!leaving || (s.leaveMovesOn && QApplication::focusWidget() != s.leaveFreelyFor)))
            m_fields[s.next].box->setFocus();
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
    auto* owner = qobject_cast<QWidget*>(parent());
    if (!owner)
        owner = box->window();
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
        break;
    }
    return QObject::eventFilter(watched, event);
}

// ---- EditorController

} // namespace velk
