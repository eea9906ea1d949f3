/*
 * Implements the grid-editor actions shared by the tariff period and plan windows. setUpEditor
 * builds the PeriodGrid and the button set and wires each click to add, change, save, cancel,
 * remove, close or move. Save and cancel both end in reloadKeepingRow, which calls the subclass's
 * reload and then returns the cursor to the row it was on. add, change and reload are left to the
 * subclass.
 */
#include "charging/ui/PeriodEditor.h"

#include "foundation/Messages.h"
#include "foundation/ui/WindowActions.h"
#include "foundation/ui/WindowKit.h"

#include <QPushButton>
#include <QTableWidget>

namespace velk {

PeriodEditor::PeriodEditor(QWidget* parent) : QWidget(parent) {}

void PeriodEditor::setUpEditor(QTableWidget* table, QList<GridColumn> columns, Storage storage,
                               const QString& addCaption)
{
    m_table = table;
    // Storage is moved in before the grid is made because the grid reads its key column from
    // m_storage; reading it from the moved-from parameter would give an empty key column.
    m_storage = std::move(storage);
    m_grid = new PeriodGrid(m_table, std::move(columns), m_storage.keyColumn, this);

    m_zj = kit::button(this, QStringLiteral("cmdzj"), addCaption);
    m_xg = kit::button(this, QStringLiteral("cmdxg"), QStringLiteral("修改"));
    m_bc = kit::button(this, QStringLiteral("cmdbc"), QStringLiteral("保存"));
    m_qx = kit::button(this, QStringLiteral("cmdqx"), QStringLiteral("取消"));
    m_sc = kit::button(this, QStringLiteral("cmdsc"), QStringLiteral("删除"));
    m_tc = kit::button(this, QStringLiteral("cmdtc"), QStringLiteral("退出"));
    connect(m_zj, &QPushButton::clicked, this, [this] { add(); });
    connect(m_xg, &QPushButton::clicked, this, [this] { change(); });
    connect(m_bc, &QPushButton::clicked, this, &PeriodEditor::save);
    connect(m_qx, &QPushButton::clicked, this, &PeriodEditor::cancel);
    connect(m_sc, &QPushButton::clicked, this, &PeriodEditor::remove);
    connect(m_tc, &QPushButton::clicked, this, [this] { closeOwnWindow(this); });

    const char* arrows[] = {"|<", "<", ">", ">|"};
    for (int i = 0; i < 4; ++i) {
        auto* b = kit::button(this, QStringLiteral("cmdmove%1").arg(i + 1),
                              QString::fromLatin1(arrows[i]));
        // i is captured by value: 0 first, 1 previous, 2 next, 3 last, which is how
        // PeriodGrid::move reads it.
        connect(b, &QPushButton::clicked, this, [this, i] { move(i); });
        m_moves << b;
    }
}

bool PeriodEditor::save()
{
    QString refusal;
    // An unstorable row yields an empty list plus a refusal text, so nothing is written to the
    // database for that save.
    const QList<PeriodGrid::Change> changes = m_grid->changes(&refusal);
    if (!refusal.isEmpty()) {
        Messages::critical(refusal);
        return false;
    }
    const Outcome stored = storePeriodChanges(m_storage, changes);
    if (!stored.isOk()) {
        showOutcome(stored);
        return false;
    }
    // Rereading after a store gives the new rows their keys and new original texts, so the next
    // save no longer counts them as changed.
    reloadKeepingRow();
    m_tc->setEnabled(true);
    return true;
}

void PeriodEditor::cancel()
{
    reloadKeepingRow();
    for (QPushButton* b : {m_tc, m_zj, m_xg, m_sc})
        b->setEnabled(true);
}

void PeriodEditor::remove()
{
    const int row = m_grid->currentRow();
    if (row < 0)
        return;
    if (!Messages::question(QStringLiteral("是否真的删除此条记录？")))
        return;
    // A row added but never saved has no key; it is only taken out of the grid, with no database
    // delete.
    const QVariant key = m_grid->key(row);
    if (key.isValid()) {
        const Outcome deleted = deletePeriodRow(m_storage, key);
        if (!deleted.isOk()) {
            showOutcome(deleted);
            return;
        }
    }
    m_grid->removeRow(row);
}

void PeriodEditor::move(int index) { m_grid->move(index); }

void PeriodEditor::reloadKeepingRow()
{
    // The row is taken before reload because reloading rebuilds the grid and makes row 0 current.
    // setCurrentRow clamps it, so row 7 after a reload of 5 rows lands on row 4.
    const int row = m_grid->currentRow();
    reload();
    m_grid->setCurrentRow(row);
}

} // namespace velk
