/*
 * Edits named tariff plans and assigns them to hall tables. The first tab adds a plan name through
 * addPlan. The second tab shows the chosen plan's periods from jfbzfa in a PeriodEditor grid and
 * lists the hall tables with check boxes. Choosing a plan reloads the grid through OpenFa,
 * entering the second tab rebuilds the table list through getZh, and the assign button copies the
 * plan's stored periods onto the checked tables. The form runs as a sub-window or, through
 * openModal, as a modal dialog.
 */
#include "charging/ui/FrmsFbzFA.h"

#include "charging/HallTables.h"
#include "charging/TariffPlans.h"
#include "charging/ui/PeriodGrid.h"
#include "foundation/DbError.h"
#include "foundation/Messages.h"
#include "foundation/Upgrades.h"
#include "foundation/ui/Dialogs.h"
#include "foundation/ui/SubWindow.h"
#include "foundation/ui/WindowHost.h"
#include "foundation/ui/WindowKit.h"

#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velk {

FrmsFbzFA::FrmsFbzFA(QWidget* parent) : PeriodEditor(parent)
{
    setObjectName(QStringLiteral("FrmsFbzFA"));
    setWindowTitle(caption());

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));

    auto* newPage = new QWidget;
    auto* newLay = new QGridLayout(newPage);
    m_name = kit::lineEdit(newPage, QStringLiteral("TxtFa"));
    auto* savePlanButton =
        kit::button(this, QStringLiteral("Command3"), QStringLiteral("保存计费方案"));
    newLay->addWidget(new QLabel(QStringLiteral("新增计费方案名称"), newPage), 0, 0);
    newLay->addWidget(m_name, 0, 1);
    newLay->addWidget(savePlanButton, 1, 1, Qt::AlignLeft);
    newLay->setRowStretch(2, 1);
    m_tabs->addTab(newPage, QStringLiteral("新增计费方案"));

    auto* setPage = new QWidget;
    auto* setLay = new QGridLayout(setPage);
    m_plan = kit::comboBox(setPage, QStringLiteral("DataFA"));
    m_table = new QTableWidget(setPage);
    m_table->setObjectName(QStringLiteral("DataGrid1"));
    m_tables = new QListWidget(setPage);
    m_tables->setObjectName(QStringLiteral("ListVzh"));
    auto* assignButton =
        kit::button(this, QStringLiteral("Command4"), QStringLiteral("保存当前设定计费方案"));
    // name and lx are left out of the grid columns; add supplies their values for each new row.
    setUpEditor(m_table,
                {{QStringLiteral("hybz"), QStringLiteral("会员标准"), GridColumn::Number, true},
                 {QStringLiteral("fhybz"), QStringLiteral("非会员标准"), GridColumn::Number, true},
                 {QStringLiteral("kssj"), QStringLiteral("开始时间"), GridColumn::Time, true},
                 {QStringLiteral("jssj"), QStringLiteral("结束时间"), GridColumn::Time, true}},
                {QStringLiteral("jfbzfa"),
                 QStringLiteral("rowid"),
                 {QStringLiteral("hybz"), QStringLiteral("fhybz"), QStringLiteral("kssj"),
                  QStringLiteral("jssj")},
                 {QStringLiteral("name"), QStringLiteral("lx")}},
                QStringLiteral("增加方案明细"));
    // The moves on a row of their own under the grid, as in the period window, so that the
    // buttons keep their width beside the table list.
    auto* moves = new QHBoxLayout;
    for (QPushButton* b : m_moves)
        moves->addWidget(b);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_zj, m_xg, m_bc, m_qx, m_sc, m_tc})
        buttons->addWidget(b);
    setLay->addWidget(new QLabel(QStringLiteral("选择计费方案："), setPage), 0, 0);
    setLay->addWidget(m_plan, 0, 1);
    setLay->addWidget(m_table, 1, 0, 1, 2);
    setLay->addWidget(m_tables, 0, 2, 3, 1);
    setLay->addLayout(moves, 2, 0, 1, 2);
    setLay->addLayout(buttons, 3, 0, 1, 2);
    setLay->addWidget(assignButton, 3, 2);
    setLay->setColumnStretch(1, 1);
    setLay->setRowStretch(1, 1);
    m_tabs->addTab(setPage, QStringLiteral("计费方案设定"));

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(m_tabs);
    resize(qMax(760, sizeHint().width()), 440);

    connect(savePlanButton, &QPushButton::clicked, this, &FrmsFbzFA::savePlan);
    connect(assignButton, &QPushButton::clicked, this, &FrmsFbzFA::assignPlan);
    connect(m_plan, &QComboBox::activated, this, [this] { OpenFa(); });
    // Each visit to the second tab rebuilds the list, which clears every check.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == 1)
            getZh();
    });

    // An older file gets its plan table on every load.
    ensureTariffPlanTable();
    getFa();
    m_tabs->setCurrentIndex(0);
}

FrmsFbzFA* FrmsFbzFA::open() { return openSubWindow<FrmsFbzFA>(QStringLiteral("FrmsFbzFA")); }

void FrmsFbzFA::openModal(QWidget* parent)
{
    // An open sub-window instance is brought forward instead of a second copy being made.
    if (WindowHost::exists()) {
        if (QWidget* w = WindowHost::instance()->findSubWindow(QStringLiteral("FrmsFbzFA"))) {
            WindowHost::instance()->showSubWindow(w);
            return;
        }
    }
    QDialog dlg(parent);
    dlg.setObjectName(QStringLiteral("FrmsFbzFA_modal"));
    dlg.setWindowTitle(caption());
    auto* lay = new QVBoxLayout(&dlg);
    lay->setContentsMargins(0, 0, 0, 0);
    // The form belongs to the dialog and is destroyed when the dialog leaves scope after
    // execDialog returns.
    lay->addWidget(new FrmsFbzFA(&dlg));
    execDialog(&dlg);
}

void FrmsFbzFA::getFa()
{
    m_plan->clear();
    m_plan->addItems(planNames());
    // The first name is chosen so the grid shows a plan; with no plans, the grid is emptied.
    m_plan->setCurrentIndex(m_plan->count() > 0 ? 0 : -1);
    if (m_plan->count() > 0)
        OpenFa();
    else
        m_grid->show({});
}

void FrmsFbzFA::OpenFa()
{
    Outcome read;
    m_grid->show(planPeriodRows(m_plan->currentText(), &read));
    if (read.isDbError())
        ShowDbError(kGeneralDbError, read.error.text());
    setEditMode(false);
    // m_bc and m_qx stay off until add or change enables them.
    m_bc->setEnabled(false);
    m_qx->setEnabled(false);
}

void FrmsFbzFA::getZh()
{
    m_tables->clear();
    for (const CodedName& table : hallTableNames()) {
        auto* item = new QListWidgetItem(table.name, m_tables);
        // The code is stored behind an R; assignPlan drops the first character to get the number
        // back, so R12 gives 12.
        item->setData(Qt::UserRole, QStringLiteral("R") + table.code.toString());
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void FrmsFbzFA::savePlan()
{
    const QString name = m_name->text();
    // An empty name is ignored without a message; other refusals come from addPlan.
    if (name.isEmpty())
        return;
    QString error;
    if (!addPlan(name, &error)) {
        Messages::critical(error);
        return;
    }
    Messages::exclamation(QStringLiteral("新方案保存完成！"));
    // Reloading selects the first name again, which is not necessarily the plan just added.
    getFa();
}

void FrmsFbzFA::assignPlan()
{
    const QString plan = m_plan->currentText();
    if (!Messages::question(plan + QStringLiteral("分配给选中台位吗？")))
        return;
    QList<int> tables;
    for (int i = 0; i < m_tables->count(); ++i) {
        const QListWidgetItem* item = m_tables->item(i);
        if (item->checkState() == Qt::Checked)
            tables << item->data(Qt::UserRole).toString().mid(1).toInt();
    }
    // The periods are read again from jfbzfa, so rows still being edited in the grid are not part
    // of the plan. With no table checked, the result has no failures and the success message is
    // shown.
    const AssignResult r = velk::assignPlan(planPeriods(plan), tables);
    if (r.failed.isEmpty()) {
        Messages::exclamation(plan + QStringLiteral("方案设定完成！"));
        return;
    }
    QStringList failed;
    for (int zhao : r.failed)
        failed << QString::number(zhao);
    Messages::critical(plan + QStringLiteral("方案未能分配给台位 ") +
                       failed.join(QStringLiteral("、")) +
                       QStringLiteral("，这些台位的收费时段保持不变。\n") + r.error);
    // The tables that took the plan keep it; the cashier is told they did.
    if (!r.done.isEmpty())
        Messages::exclamation(plan + QStringLiteral("方案设定完成！"));
}

void FrmsFbzFA::setEditMode(bool edit)
{
    m_editing = edit;
    // Unlike the period window, this only toggles the grid; add and change set the buttons
    // themselves.
    m_grid->setEditable(edit);
    if (edit && m_table->currentRow() >= 0) {
        m_table->setCurrentCell(m_table->currentRow(), 0);
        m_table->setFocus();
    }
}

void FrmsFbzFA::add()
{
    // A new row needs a chosen plan, since the plan's name is what ties the row to it.
    if (m_plan->currentText().isEmpty()) {
        Messages::exclamation(QStringLiteral("请先选择计费方案！"));
        return;
    }
    m_grid->addRow({{QStringLiteral("name"), m_plan->currentText()},
                    {QStringLiteral("lx"), QStringLiteral("标准")}});
    setEditMode(true);
    m_tc->setEnabled(false);
    m_bc->setEnabled(true);
    m_qx->setEnabled(true);
}

void FrmsFbzFA::change()
{
    setEditMode(true);
    m_tc->setEnabled(false);
    m_bc->setEnabled(true);
    m_qx->setEnabled(true);
}

} // namespace velk
