/*
 * Shows every table's tariff periods from jfbz in one PeriodEditor grid and switches it between
 * browsing and in-place editing. The constructor describes the columns and written fields to
 * setUpEditor and adds a refresh button and a button that opens the plan editor. It then loads the
 * rows through openRS, which is also what reload runs.
 */
#include "charging/ui/FrmsFbz.h"

#include "charging/ui/FrmsFbzFA.h"
#include "foundation/DbError.h"
#include "foundation/Session.h"
#include "foundation/ui/SubWindow.h"
#include "foundation/ui/WindowKit.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velk {

FrmsFbz::FrmsFbz(QWidget* parent) : PeriodEditor(parent)
{
    setObjectName(QStringLiteral("FrmsFbz"));
    setWindowTitle(caption());

    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("DataGrid1"));
    setUpEditor(
        m_table,
        {{QStringLiteral("zhao"), QStringLiteral("台号"), GridColumn::Whole, true},
         {QStringLiteral("hybz"), QStringLiteral("会员标准"), GridColumn::Number, true},
         {QStringLiteral("fhybz"), QStringLiteral("非会员标准"), GridColumn::Number, true},
         {QStringLiteral("kssj"), QStringLiteral("开始时间"), GridColumn::Time, true},
         {QStringLiteral("jssj"), QStringLiteral("结束时间"), GridColumn::Time, true},
         {QStringLiteral("dwname"), QStringLiteral("最小计费单位"), GridColumn::Text, false},
         {QStringLiteral("jfdw"), QStringLiteral("计费单位时长"), GridColumn::Whole, false}},
        {QStringLiteral("jfbz"),
         QStringLiteral("id"),
         {QStringLiteral("zhao"), QStringLiteral("hybz"), QStringLiteral("fhybz"),
          QStringLiteral("kssj"), QStringLiteral("jssj"), QStringLiteral("jfdw"),
          QStringLiteral("dwname")},
         {}},
        QStringLiteral("增加"));

    m_gy = kit::button(this, QStringLiteral("cmdgy"), QStringLiteral("刷 新"));
    QPushButton* plan =
        kit::button(this, QStringLiteral("Command1"), QStringLiteral("设定计费方案"));
    connect(m_gy, &QPushButton::clicked, this, &FrmsFbz::openRS);
    connect(plan, &QPushButton::clicked, this, [this] { FrmsFbzFA::openModal(this); });
    // The plan editor is guarded by its own right here as on the front desk's menu.
    plan->setEnabled(session().hasRight(QStringLiteral("zhda"), QLatin1Char('F')));
    // Tab walks the buttons in the order they are laid out.
    setTabOrder(m_sc, m_gy);
    setTabOrder(m_tc, plan);

    auto* moves = new QHBoxLayout;
    for (QPushButton* b : m_moves)
        moves->addWidget(b);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_zj, m_xg, m_bc, m_qx, m_sc, m_gy, m_tc})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(plan);

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(m_table, 1);
    lay->addLayout(moves);
    lay->addLayout(buttons);
    // The window is at least 720 wide, and wider when the grid's columns plus the layout margins
    // need more.
    resize(qMax(720, m_grid->widthNeeded() + lay->contentsMargins().left() +
                         lay->contentsMargins().right()),
           420);

    openRS();
}

FrmsFbz* FrmsFbz::open() { return openSubWindow<FrmsFbz>(QStringLiteral("FrmsFbz")); }

void FrmsFbz::openRS()
{
    Outcome read;
    m_grid->show(tariffPeriodRows(&read));
    // A failed read is shown, and the window still falls back to browsing with whatever rows came
    // back.
    if (read.isDbError())
        ShowDbError(kGeneralDbError, read.error.text());
    setEditMode(false);
}

void FrmsFbz::setEditMode(bool edit)
{
    m_editing = edit;
    // While editing, m_tc and the refresh button are off and m_bc and m_qx are on; browsing is the
    // reverse.
    m_tc->setEnabled(!edit);
    m_gy->setEnabled(!edit);
    m_bc->setEnabled(edit);
    m_qx->setEnabled(edit);
    m_grid->setEditable(edit);
    if (edit) {
        // Re-applying the current row and moving to column 0 gives the editor a starting cell
        // before focus goes to the table.
        m_grid->setCurrentRow(m_grid->currentRow());
        if (m_table->currentRow() >= 0)
            m_table->setCurrentCell(m_table->currentRow(), 0);
        m_table->setFocus();
    }
}

void FrmsFbz::add()
{
    // Adding only appends a row; editing must then be switched on to fill it.
    m_grid->addRow();
    setEditMode(true);
}

void FrmsFbz::change() { setEditMode(true); }

} // namespace velk
