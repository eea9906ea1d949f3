/*
 * A two-tab window for named tariff plans. The first tab adds a plan name through addPlan. The
 * second tab shows the chosen plan's periods from jfbzfa in a PeriodGrid, edits them, and assigns
 * the plan's periods to the hall tables checked in the list. getFa fills the plan box and loads
 * its first plan. OpenFa reloads the grid from the database for the box's current text and leaves
 * edit mode, so savePlan, save and cancel all end by showing stored rows again. add and change
 * enter edit mode and disable exit until save succeeds or cancel runs.
 */
#include "charging/FrmsFbzFA.h"

#include "charging/PeriodGrid.h"
#include "charging/TariffPlans.h"
#include "foundation/Database.h"
#include "foundation/DbError.h"
#include "foundation/Dialogs.h"
#include "foundation/EditorWindow.h"
#include "foundation/Form_main.h"
#include "foundation/Messages.h"
#include "foundation/Upgrades.h"

#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velk
{

FrmsFbzFA::FrmsFbzFA(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmsFbzFA"));
    setWindowTitle(caption());

    // Every button made here is owned by the window and carries the given object name.
    auto button = [this](const QString& name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        return b;
    };

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));

    auto* newPage = new QWidget;
    auto* newLay = new QGridLayout(newPage);
    m_name = new QLineEdit(newPage);
    m_name->setObjectName(QStringLiteral("TxtFa"));
    auto* savePlanButton = button(QStringLiteral("Command3"), QStringLiteral("保存计费方案"));
    newLay->addWidget(new QLabel(QStringLiteral("新增计费方案名称"), newPage), 0, 0);
    newLay->addWidget(m_name, 0, 1);
    newLay->addWidget(savePlanButton, 1, 1, Qt::AlignLeft);
    newLay->setRowStretch(2, 1);
    m_tabs->addTab(newPage, QStringLiteral("新增计费方案"));

    auto* setPage = new QWidget;
    auto* setLay = new QGridLayout(setPage);
    m_plan = new QComboBox(setPage);
    m_plan->setObjectName(QStringLiteral("DataFA"));
    m_table = new QTableWidget(setPage);
    m_table->setObjectName(QStringLiteral("DataGrid1"));
    // The four column keys are the names save reads from each change's values. rowid is the key
    // column, which is why every load of this grid selects rowid.
    m_grid = new PeriodGrid(
        m_table,
        {{QStringLiteral("hybz"), QStringLiteral("会员标准"), GridColumn::Number, true},
         {QStringLiteral("fhybz"), QStringLiteral("非会员标准"), GridColumn::Number, true},
         {QStringLiteral("kssj"), QStringLiteral("开始时间"), GridColumn::Time, true},
         {QStringLiteral("jssj"), QStringLiteral("结束时间"), GridColumn::Time, true}},
        QStringLiteral("rowid"), this);
    m_tables = new QListWidget(setPage);
    m_tables->setObjectName(QStringLiteral("ListVzh"));
    auto* assignButton = button(QStringLiteral("Command4"), QStringLiteral("保存当前设定计费方案"));
    m_zj = button(QStringLiteral("cmdzj"), QStringLiteral("增加方案明细"));
    m_xg = button(QStringLiteral("cmdxg"), QStringLiteral("修改"));
    m_bc = button(QStringLiteral("cmdbc"), QStringLiteral("保存"));
    m_qx = button(QStringLiteral("cmdqx"), QStringLiteral("取消"));
    m_sc = button(QStringLiteral("cmdsc"), QStringLiteral("删除"));
    m_tc = button(QStringLiteral("cmdtc"), QStringLiteral("退出"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_zj, m_xg, m_bc, m_qx, m_sc, m_tc})
        buttons->addWidget(b);
    // The captured loop index gives move 0 for "|<" up to 3 for ">|"; each button is named
    // cmdmove1 to cmdmove4.
    const char* arrows[] = {"|<", "<", ">", ">|"};
    for (int i = 0; i < 4; ++i) {
        auto* b = button(QStringLiteral("cmdmove%1").arg(i + 1), QString::fromLatin1(arrows[i]));
        connect(b, &QPushButton::clicked, this, [this, i] { move(i); });
        buttons->addWidget(b);
    }
    setLay->addWidget(new QLabel(QStringLiteral("选择计费方案："), setPage), 0, 0);
    setLay->addWidget(m_plan, 0, 1);
    setLay->addWidget(m_table, 1, 0, 1, 2);
    setLay->addWidget(m_tables, 0, 2, 2, 1);
    setLay->addLayout(buttons, 2, 0, 1, 2);
    setLay->addWidget(assignButton, 2, 2);
    setLay->setColumnStretch(1, 1);
    m_tabs->addTab(setPage, QStringLiteral("计费方案设定"));

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(m_tabs);
    resize(760, 440);

    connect(savePlanButton, &QPushButton::clicked, this, &FrmsFbzFA::savePlan);
    connect(assignButton, &QPushButton::clicked, this, &FrmsFbzFA::assignPlan);
    connect(m_zj, &QPushButton::clicked, this, &FrmsFbzFA::add);
    connect(m_xg, &QPushButton::clicked, this, &FrmsFbzFA::change);
    connect(m_bc, &QPushButton::clicked, this, &FrmsFbzFA::save);
    connect(m_qx, &QPushButton::clicked, this, &FrmsFbzFA::cancel);
    connect(m_sc, &QPushButton::clicked, this, &FrmsFbzFA::remove);
    connect(m_tc, &QPushButton::clicked, this, [this] { closeOwnWindow(this); });
    // activated is emitted only for a user's choice, not for setCurrentIndex, so getFa's own index
    // change reloads nothing; getFa calls OpenFa itself.
    connect(m_plan, &QComboBox::activated, this, [this] { OpenFa(); });
    // The hall table list is read again each time the assignment tab is shown, which also clears
    // any earlier check marks.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == 1)
            getZh();
    });

    // An older file gets its plan table on every load.
    ensureTariffPlanTable();
    // getFa reads jfbzfa, so it must run after the table is ensured.
    getFa();
    // The hall table list stays empty until the user switches to tab 1, since getZh runs only from
    // the tab change.
    m_tabs->setCurrentIndex(0);
}

// Reuses the subwindow found under the object name FrmsFbzFA, so a second call shows the existing
// window instead of making another. The cast of showSubWindow's result relies on it returning the
// widget it was given.
FrmsFbzFA* FrmsFbzFA::open()
{
    Form_main* frame = Form_main::instance();
    if (auto* w = qobject_cast<FrmsFbzFA*>(frame->findSubWindow(QStringLiteral("FrmsFbzFA"))))
        return static_cast<FrmsFbzFA*>(frame->showSubWindow(w));
    return static_cast<FrmsFbzFA*>(frame->showSubWindow(new FrmsFbzFA));
}

void FrmsFbzFA::openModal(QWidget* parent)
{
    // If the main frame already holds the modeless instance, that one is shown and no dialog is
    // built.
    if (Form_main::exists()) {
        if (QWidget* w = Form_main::instance()->findSubWindow(QStringLiteral("FrmsFbzFA"))) {
            Form_main::instance()->showSubWindow(w);
            return;
        }
    }
    // The dialog lives on the stack for the length of execDialog; the form fills it with no
    // margins and is owned by it.
    QDialog dlg(parent);
    dlg.setObjectName(QStringLiteral("FrmsFbzFA_modal"));
    dlg.setWindowTitle(caption());
    auto* lay = new QVBoxLayout(&dlg);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(new FrmsFbzFA(&dlg));
    execDialog(&dlg);
}

// Index 0 is chosen whenever any plan exists. With no plans, the grid loads a WHERE 0 query that
// matches no row, so it shows its columns and nothing else.
void FrmsFbzFA::getFa()
{
    m_plan->clear();
    m_plan->addItems(planNames());
    m_plan->setCurrentIndex(m_plan->count() > 0 ? 0 : -1);
    if (m_plan->count() > 0)
        OpenFa();
    else
        m_grid->load(QStringLiteral("SELECT rowid,* FROM jfbzfa WHERE 0"));
}

// The grid shows the periods of the plan named in the box in rowid order, which is the order they
// were added. Loading again drops any unsaved grid edits, which is how cancel discards them. Save
// and cancel are then disabled until add or change.
void FrmsFbzFA::OpenFa()
{
    QString error;
    if (!m_grid->load(QStringLiteral("SELECT rowid,* FROM jfbzfa WHERE name=? ORDER BY rowid"),
                      {m_plan->currentText()}, &error))
        ShowDbError(kGeneralDbError, error);
    setEditMode(false);
    m_bc->setEnabled(false);
    m_qx->setEnabled(false);
}

// Each hall table becomes an unchecked, checkable item that shows its name (mc) and keeps "R" plus
// its number in UserRole. assignPlan drops the first character to get the number back: zhao 12 is
// kept as "R12", and mid(1) gives "12".
void FrmsFbzFA::getZh()
{
    m_tables->clear();
    QSqlQuery q = execSql(QStringLiteral("SELECT zhao, mc FROM zhdy ORDER BY zhao"));
    while (q.next()) {
        auto* item = new QListWidgetItem(q.value(1).toString(), m_tables);
        item->setData(Qt::UserRole, QStringLiteral("R") + q.value(0).toString());
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

// An empty name does nothing and shows no message. After a successful save getFa selects index 0,
// so the new plan is not necessarily the one shown.
void FrmsFbzFA::savePlan()
{
    const QString name = m_name->text();
    if (name.isEmpty())
        return;
    QString error;
    if (!addPlan(name, &error)) {
        Messages::critical(error);
        return;
    }
    Messages::exclamation(QStringLiteral("新方案保存完成！"));
    getFa();
}

void FrmsFbzFA::assignPlan()
{
    const QString plan = m_plan->currentText();
    if (!Messages::question(plan + QStringLiteral("分配给选中台位吗？")))
        return;
    // Only checked items count; their numbers come back from the "R" text in UserRole.
    QList<int> tables;
    for (int i = 0; i < m_tables->count(); ++i) {
        const QListWidgetItem* item = m_tables->item(i);
        if (item->checkState() == Qt::Checked)
            tables << item->data(Qt::UserRole).toString().mid(1).toInt();
    }
    // The velk:: prefix calls the free function rather than this member of the same name. Each
    // table number in r.failed is listed, joined with "、", followed by r.error.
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
}

// Entering edit mode with a current row moves the cursor to column 0 of that row (hybz) and
// focuses the table, so typing starts there.
void FrmsFbzFA::setEditMode(bool edit)
{
    m_editing = edit;
    m_grid->setEditable(edit);
    if (edit && m_table->currentRow() >= 0) {
        m_table->setCurrentCell(m_table->currentRow(), 0);
        m_table->setFocus();
    }
}

void FrmsFbzFA::add()
{
    // A new row needs the plan it belongs to. An empty box text, as when no plan exists, is
    // refused with a message.
    if (m_plan->currentText().isEmpty()) {
        Messages::exclamation(QStringLiteral("请先选择计费方案！"));
        return;
    }
    // name and lx ride along as extra values of the new row. Only save's INSERT writes them; its
    // UPDATE never changes them.
    m_grid->addRow({{QStringLiteral("name"), m_plan->currentText()},
                    {QStringLiteral("lx"), QStringLiteral("标准")}});
    setEditMode(true);
    // Exit stays disabled while edits are pending. A successful save or cancel enables it again.
    m_tc->setEnabled(false);
    m_bc->setEnabled(true);
    m_qx->setEnabled(true);
}

// Enters edit mode on the rows already shown, without checking that a plan is selected.
void FrmsFbzFA::change()
{
    setEditMode(true);
    m_tc->setEnabled(false);
    m_bc->setEnabled(true);
    m_qx->setEnabled(true);
}

// Refused changes stop the save before the database is touched. Otherwise every change goes into
// one transaction: a row with a key is updated by rowid, and a row without one is inserted with
// its name and lx. The first failing statement ends the loop.
bool FrmsFbzFA::save()
{
    QString refusal;
    const QList<PeriodGrid::Change> changes = m_grid->changes(&refusal);
    if (!refusal.isEmpty()) {
        Messages::critical(refusal);
        return false;
    }
    Transaction t;
    // err starts with the transaction's own error. If the transaction could not begin, ok is
    // false, the loop breaks at once, and that error is the one reported.
    QSqlError err = t.lastError();
    bool ok = t.ok();
    for (const PeriodGrid::Change& c : changes) {
        if (!ok)
            break;
        const QVariantList values{
            c.values.value(QStringLiteral("hybz")), c.values.value(QStringLiteral("fhybz")),
            c.values.value(QStringLiteral("kssj")), c.values.value(QStringLiteral("jssj"))};
        if (c.key.isValid())
            ok = runSql(
                QStringLiteral("UPDATE jfbzfa SET hybz=?,fhybz=?,kssj=?,jssj=? WHERE rowid=?"),
                QVariantList(values) << c.key, &err);
        else
            ok = runSql(QStringLiteral("INSERT INTO jfbzfa(hybz,fhybz,kssj,jssj,name,lx) "
                                       "VALUES(?,?,?,?,?,?)"),
                        QVariantList(values) << c.values.value(QStringLiteral("name"))
                                             << c.values.value(QStringLiteral("lx")),
                        &err);
    }
    // A failed commit counts as a failure and reports the commit's error.
    if (ok && !t.commit()) {
        ok = false;
        err = t.lastError();
    }
    if (!ok) {
        // On any failure everything written in this save is rolled back and the plan stays as
        // stored. OpenFa is not reached, so the grid keeps its edits and stays in edit mode.
        t.rollback();
        ShowDbError(err);
        return false;
    }
    // The reload gives newly inserted rows their rowid keys. The row index is kept across it so
    // the cursor returns to the same position.
    const int row = m_grid->currentRow();
    OpenFa();
    m_grid->setCurrentRow(row);
    m_tc->setEnabled(true);
    return true;
}

// Reloading from the database throws away unsaved edits. The row position is then restored, and
// exit, add, change and delete are enabled.
void FrmsFbzFA::cancel()
{
    const int row = m_grid->currentRow();
    OpenFa();
    m_grid->setCurrentRow(row);
    m_tc->setEnabled(true);
    m_zj->setEnabled(true);
    m_xg->setEnabled(true);
    m_sc->setEnabled(true);
}

// Asks first. A row with a valid key is deleted from jfbzfa at once, outside any save and its
// transaction; a row not yet stored has no key and only leaves the grid. If the delete fails, the
// row stays in the grid.
void FrmsFbzFA::remove()
{
    const int row = m_grid->currentRow();
    if (row < 0)
        return;
    if (!Messages::question(QStringLiteral("是否真的删除此条记录？")))
        return;
    const QVariant key = m_grid->key(row);
    if (key.isValid()) {
        QSqlError err;
        if (!runSql(QStringLiteral("DELETE FROM jfbzfa WHERE rowid=?"), {key}, &err)) {
            ShowDbError(err);
            return;
        }
    }
    m_grid->removeRow(row);
}

void FrmsFbzFA::move(int index)
{
    m_grid->move(index);
}

} // namespace velk
