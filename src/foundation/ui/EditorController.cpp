/*
 * Drives one record-editing window. It switches the toolbar, field boxes and navigation buttons
 * between browse and edit states, moves the cursor, and hands checks, storing, deleting and the
 * other toolbar keys to the window's EditorHooks. Add and edit leave browse; save and cancel
 * return to it. After each save or delete, the cursor is requeried and a row is chosen to show.
 * The window's guard hook runs after each state switch or row change, so it can override the
 * enable states set here.
 */
#include "foundation/ui/EditorController.h"

#include "foundation/Messages.h"
#include "foundation/ui/EditorToolbar.h"
#include "foundation/ui/FieldSet.h"
#include "foundation/ui/NavButtons.h"
#include "foundation/ui/RecordCursor.h"
#include "foundation/ui/WindowActions.h"

#include <QAction>
#include <QLineEdit>

namespace velk {

EditorController::EditorController(RecordCursor* cursor, FieldSet* fields, EditorToolbar* toolbar,
                                   NavButtons* nav, EditorHooks hooks, QObject* parent)
    : QObject(parent), m_cursor(cursor), m_fields(fields), m_toolbar(toolbar), m_nav(nav),
      m_hooks(std::move(hooks))
{
    connect(m_nav, &NavButtons::moveRequested, this, &EditorController::move);
    // The window is still being built: its guard runs from the first showCurrent on.
    m_toolbar->setBrowseState(true);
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
    // The first pair is on past row 0; the second is on at a valid row that is not the last. With
    // 3 rows at pos 0 this gives (false, true). A negative pos turns both off.
    m_nav->setPairs(m_cursor->pos() > 0, m_cursor->pos() >= 0 && !m_cursor->atLast());
}

void EditorController::showCurrent()
{
    m_fields->load(m_cursor->current());
    if (m_browse) {
        setNavFromPosition();
        setBrowse(true); // Edit and Delete follow whether there is a row
    }
    if (m_hooks.changed)
        m_hooks.changed();
    // In browse the guard already ran inside setBrowse; in edit state it runs here, still after
    // changed.
    if (!m_browse)
        runGuard();
}

void EditorController::reload(int pos)
{
    QSqlError err;
    // A failed requery is reported, but the move and display still go ahead on the rows the cursor
    // holds.
    if (!m_cursor->requery(&err))
        Messages::critical(err.text());
    // pos -1 picks the last row: with 5 rows, moveTo(4).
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
    // Without a newRecord hook, the new row starts from the current row's record, so its values
    // fill the boxes.
    m_pending = m_hooks.newRecord ? m_hooks.newRecord() : m_cursor->current();
    setBrowse(false);
    // Navigation stays off while editing, since move refuses outside browse anyway.
    m_nav->setPairs(false, false);
    m_adding = true;
    m_fields->load(m_pending);
    // Runs again now that m_adding is set and the pending row is shown; the guard inside setBrowse
    // ran before either.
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
    // With nothing to store (not adding, and no stored row being edited), it only returns to
    // browse if asked and reports success.
    if (!m_adding && (!m_edited || m_browse || m_cursor->isEmpty())) {
        if (toBrowse)
            setBrowse(true);
        return true;
    }
    const QSqlRecord old = m_adding ? QSqlRecord() : m_cursor->current();
    // The boxes are collected onto the pending record when adding, else onto the current row.
    const QSqlRecord record = m_fields->collect(m_adding ? m_pending : old);
    // check runs before write; a refusal from either is shown and returns before any flag, box or
    // cursor change.
    if (m_hooks.check && refused(m_hooks.check(record)))
        return false;
    if (m_hooks.write && refused(m_hooks.write(record, old)))
        return false;
    // Kept before the flags are cleared, because it decides below how the saved row is found
    // again.
    const bool wasAdding = m_adding;
    if (toBrowse) {
        m_adding = false;
        m_edited = false;
        setBrowse(true);
    }
    m_cursor->requery();
    // A new row, no key column, or a key not found lands on the last row; an edited row is found
    // again by its key value.
    if (wasAdding || m_hooks.keyColumn.isEmpty() ||
        !m_cursor->find(m_hooks.keyColumn, record.value(m_hooks.keyColumn)))
        m_cursor->last();
    if (wasAdding && !toBrowse)
        m_pending = QSqlRecord();
    if (m_hooks.listChanged)
        m_hooks.listChanged();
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
    // The question comes after the refusal check, so a refused row never asks.
    if (!Messages::question(m_hooks.deleteQuestion, appTitle(), m_hooks.deleteIcon))
        return;
    QString error;
    if (m_hooks.remove && !m_hooks.remove(rec, &error)) {
        // An empty error text gets a generic failure message.
        Messages::critical(error.isEmpty() ? QStringLiteral("删除失败。") : error);
        return;
    }
    // Taken before the requery: under NextElseLast the row that moved into this place is shown.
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
    if (!m_browse || m_cursor->isEmpty())
        return;
    // Both pairs default on; under Marks each case turns off only the pair toward the end it
    // reached or stepped past.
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
    // Position overrides those marks with the position actually reached.
    if (m_hooks.navRule == EditorHooks::NavRule::Position) {
        first = !m_cursor->atFirst();
        second = !m_cursor->atLast();
    }
    // Loads directly instead of calling showCurrent, so the pair flags computed here are not
    // replaced by setNavFromPosition.
    m_fields->load(m_cursor->current());
    m_nav->setPairs(first, second);
    if (m_hooks.changed)
        m_hooks.changed();
    runGuard();
}

} // namespace velk
