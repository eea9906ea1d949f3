/*
 * A window for editing the jfbz rate rows. A PeriodGrid over a QTableWidget shows the rows ordered
 * by table and id and collects edits. Add and change switch to edit mode, save writes every
 * collected change in one transaction, cancel reloads, and delete removes the current row at once.
 * openRS reloads the grid and leaves edit mode, so every save, cancel and refresh goes through it;
 * open() keeps one window per frame.
 */
#include "charging/FrmsFbz.h"

#include "charging/FrmsFbzFA.h"
#include "charging/PeriodGrid.h"
#include "foundation/Database.h"
#include "foundation/DbError.h"
#include "foundation/EditorWindow.h"
#include "foundation/Form_main.h"
#include "foundation/Messages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velk
{

FrmsFbz::FrmsFbz(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmsFbz"));
    setWindowTitle(caption());

    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("DataGrid1"));
    // The field names here are the keys save reads from each change's values, and id is the key
    // column used for UPDATE and DELETE.
    m_grid = new PeriodGrid(
        m_table,
        {{QStringLiteral("zhao"), QStringLiteral("台号"), GridColumn::Whole, true},
         {QStringLiteral("hybz"), QStringLiteral("会员标准"), GridColumn::Number, true},
         {QStringLiteral("fhybz"), QStringLiteral("非会员标准"), GridColumn::Number, true},
         {QStringLiteral("kssj"), QStringLiteral("开始时间"), GridColumn::Time, true},
         {QStringLiteral("jssj"), QStringLiteral("结束时间"), GridColumn::Time, true},
         {QStringLiteral("dwname"), QStringLiteral("最小计费单位"), GridColumn::Text, false},
         {QStringLiteral("jfdw"), QStringLiteral("计费单位时长"), GridColumn::Whole, false}},
        QStringLiteral("id"), this);

    auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    m_zj = button("cmdzj", QStringLiteral("增加"));
    m_xg = button("cmdxg", QStringLiteral("修改"));
    m_bc = button("cmdbc", QStringLiteral("保存"));
    m_qx = button("cmdqx", QStringLiteral("取消"));
    m_sc = button("cmdsc", QStringLiteral("删除"));
    m_gy = button("cmdgy", QStringLiteral("刷 新"));
    m_tc = button("cmdtc", QStringLiteral("退出"));
    auto* plan = button("Command1", QStringLiteral("设定计费方案"));
    connect(m_zj, &QPushButton::clicked, this, &FrmsFbz::add);
    connect(m_xg, &QPushButton::clicked, this, &FrmsFbz::change);
    connect(m_bc, &QPushButton::clicked, this, &FrmsFbz::save);
    connect(m_qx, &QPushButton::clicked, this, &FrmsFbz::cancel);
    connect(m_sc, &QPushButton::clicked, this, &FrmsFbz::remove);
    connect(m_gy, &QPushButton::clicked, this, &FrmsFbz::openRS);
    connect(m_tc, &QPushButton::clicked, this, [this] { closeOwnWindow(this); });
    connect(plan, &QPushButton::clicked, this, [this] { FrmsFbzFA::openModal(this); });

    auto* moves = new QHBoxLayout;
    // Button i passes its index 0–3, in the order of these arrows, to PeriodGrid::move.
    const char* arrows[] = {"|<", "<", ">", ">|"};
    for (int i = 0; i < 4; ++i) {
        auto* b = button(QStringLiteral("cmdmove%1").arg(i + 1).toLatin1().constData(),
                         QString::fromLatin1(arrows[i]));
        connect(b, &QPushButton::clicked, this, [this, i] { move(i); });
        moves->addWidget(b);
    }
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_zj, m_xg, m_bc, m_qx, m_sc, m_gy, m_tc})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(plan);

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(m_table, 1);
    lay->addLayout(moves);
    lay->addLayout(buttons);
    resize(720, 420);

    // Loading last also sets the buttons for viewing, since openRS ends by leaving edit mode.
    openRS();
}

// An open window is found by its object name and brought forward instead of making a second one.
FrmsFbz* FrmsFbz::open()
{
    Form_main* frame = Form_main::instance();
    if (auto* w = qobject_cast<FrmsFbz*>(frame->findSubWindow(QStringLiteral("FrmsFbz"))))
        return static_cast<FrmsFbz*>(frame->showSubWindow(w));
    return static_cast<FrmsFbz*>(frame->showSubWindow(new FrmsFbz));
}

// A load error is shown, but edit mode is still turned off.
void FrmsFbz::openRS()
{
    QString error;
    if (!m_grid->load(QStringLiteral("SELECT * FROM jfbz ORDER BY zhao,id"), {}, &error))
        ShowDbError(kGeneralDbError, error);
    setEditMode(false);
}

// Save and cancel are enabled only while editing, exit and refresh only outside it; add, change
// and delete are left as they are. On entering edit mode the current row is selected again and its
// first cell made current.
void FrmsFbz::setEditMode(bool edit)
{
    m_editing = edit;
    m_tc->setEnabled(!edit);
    m_gy->setEnabled(!edit);
    m_bc->setEnabled(edit);
    m_qx->setEnabled(edit);
    m_grid->setEditable(edit);
    if (edit) {
        m_grid->setCurrentRow(m_grid->currentRow());
        if (m_table->currentRow() >= 0)
            m_table->setCurrentCell(m_table->currentRow(), 0);
        m_table->setFocus();
    }
}

void FrmsFbz::add()
{
    m_grid->addRow();
    setEditMode(true);
}

void FrmsFbz::change()
{
    setEditMode(true);
}

// A refusal from the grid is shown and nothing is written; the window stays in edit mode with its
// edits.
bool FrmsFbz::save()
{
    QString refusal;
    const QList<PeriodGrid::Change> changes = m_grid->changes(&refusal);
    if (!refusal.isEmpty()) {
        Messages::critical(refusal);
        return false;
    }
    // ok starts from whether the transaction began, so a failed begin skips every statement and
    // lands in the error branch.
    Transaction t;
    QSqlError err = t.lastError();
    bool ok = t.ok();
    for (const PeriodGrid::Change& c : changes) {
        if (!ok)
            break;
        // The same value order serves both statements; UPDATE appends the key for its WHERE id=?.
        const QVariantList values{
            c.values.value(QStringLiteral("zhao")),  c.values.value(QStringLiteral("hybz")),
            c.values.value(QStringLiteral("fhybz")), c.values.value(QStringLiteral("kssj")),
            c.values.value(QStringLiteral("jssj")),  c.values.value(QStringLiteral("jfdw")),
            c.values.value(QStringLiteral("dwname"))};
        // A change whose key is not valid is a row never saved, so it is inserted.
        if (c.key.isValid())
            ok = runSql(QStringLiteral("UPDATE jfbz SET zhao=?,hybz=?,fhybz=?,kssj=?,jssj=?,jfdw=?,"
                                       "dwname=? WHERE id=?"),
                        QVariantList(values) << c.key, &err);
        else
            ok = runSql(QStringLiteral("INSERT INTO jfbz(zhao,hybz,fhybz,kssj,jssj,jfdw,dwname) "
                                       "VALUES(?,?,?,?,?,?,?)"),
                        values, &err);
    }
    if (ok && !t.commit()) {
        ok = false;
        err = t.lastError();
    }
    // On any failure the whole batch is rolled back and the grid keeps its edits for another try.
    if (!ok) {
        t.rollback();
        ShowDbError(err);
        return false;
    }
    // The row position survives the reload, so the cursor stays where the operator was.
    const int row = m_grid->currentRow();
    openRS();
    m_grid->setCurrentRow(row);
    return true;
}

// The reload discards unsaved edits; add, change and delete are enabled here because setEditMode
// does not touch them.
void FrmsFbz::cancel()
{
    const int row = m_grid->currentRow();
    openRS();
    m_grid->setCurrentRow(row);
    m_zj->setEnabled(true);
    m_xg->setEnabled(true);
    m_sc->setEnabled(true);
}

void FrmsFbz::remove()
{
    const int row = m_grid->currentRow();
    if (row < 0)
        return;
    if (!Messages::question(QStringLiteral("是否真的删除此条记录？")))
        return;
    // A row without a valid key exists only in the grid and is removed without any SQL. The delete
    // runs at once, outside any save; on its failure the row stays in the grid.
    const QVariant key = m_grid->key(row);
    if (key.isValid()) {
        QSqlError err;
        if (!runSql(QStringLiteral("DELETE FROM jfbz WHERE id=?"), {key}, &err)) {
            ShowDbError(err);
            return;
        }
    }
    m_grid->removeRow(row);
}

void FrmsFbz::move(int index)
{
    m_grid->move(index);
}

} // namespace velk
