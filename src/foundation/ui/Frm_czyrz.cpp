/*
 * Shows the operator log in a five-column read-only grid, filtered by the name box and the start
 * date. The constructor builds the toolbar, heading, filter row and grid, then fills the grid
 * once. find refills it from the filters. clearLog asks first, clears the whole log and refills
 * the grid. Every fill replaces all the grid's rows with what ReadOperatorLog returns.
 */
#include "foundation/ui/Frm_czyrz.h"

#include "foundation/Messages.h"
#include "foundation/OperatorLog.h"
#include "foundation/ui/SubWindow.h"
#include "foundation/ui/WindowActions.h"
#include "foundation/ui/WindowKit.h"

#include <QAction>
#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace velk {

Frm_czyrz::Frm_czyrz(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frm_czyrz"));
    setWindowTitle(caption());
    // The visit object is parented to this window, so it is owned by the window and deleted with
    // it.
    new OperatorLogVisit(this, caption());

    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    const struct {
        const char* key;
        const char* text;
    } buttons[] = {{"find", "查询"}, {"delete", "删除"}, {"exit", "退出"}};
    for (const auto& b : buttons)
        kit::toolAction(m_toolbar, QString::fromLatin1(b.key), QString::fromUtf8(b.text));
    // Each lookup finds the action by the key passed to kit::toolAction. A key changed in the
    // table above must also be changed here, or the lookup finds no action.
    connect(m_toolbar->findChild<QAction*>(QStringLiteral("find")), &QAction::triggered, this,
            &Frm_czyrz::find);
    connect(m_toolbar->findChild<QAction*>(QStringLiteral("delete")), &QAction::triggered, this,
            &Frm_czyrz::clearLog);
    connect(m_toolbar->findChild<QAction*>(QStringLiteral("exit")), &QAction::triggered, this,
            [this] { closeOwnWindow(this); });

    QLabel* heading = kit::label(this, QStringLiteral("Label1"), QStringLiteral("员工工作情况"));
    QFont f = heading->font();
    f.setPointSize(f.pointSize() + 6);
    heading->setFont(f);

    m_name = kit::lineEdit(this, QStringLiteral("txtname"));
    m_from = kit::dateEdit(this, QStringLiteral("txtkssj"), QDate(2003, 8, 7));

    m_grid = new QTableWidget(0, 5, this);
    m_grid->setObjectName(QStringLiteral("MSGrid"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->verticalHeader()->hide();
    const struct {
        const char* head;
        int width;
    } cols[] = {{"序号", 600},
                {"操作员姓名", 1300},
                {"内  容", 1800},
                {"开始时间", 2500},
                {"结束时间", 2500}};
    // Headers and widths come from the same table. Its five entries must stay in step with the
    // grid's five columns and with the five cells written in fill.
    for (int c = 0; c < 5; ++c) {
        m_grid->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf8(cols[c].head)));
        m_grid->setColumnWidth(c, twips(cols[c].width));
    }

    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("姓名"), this), 0, 0);
    form->addWidget(m_name, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("开始日期"), this), 0, 2);
    form->addWidget(m_from, 0, 3);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(m_toolbar);
    lay->addWidget(heading, 0, Qt::AlignHCenter);
    lay->addLayout(form);
    lay->addWidget(m_grid, 1);
    resize(twips(9300), twips(6000));

    // The first fill passes no name and a null date, the same call clearLog makes after clearing.
    fill(QString(), QDate());
}

Frm_czyrz* Frm_czyrz::open() { return openSubWindow<Frm_czyrz>(QStringLiteral("Frm_czyrz")); }

void Frm_czyrz::fill(const QString& name, const QDate& from)
{
    const QList<OperatorLogRow> rows = ReadOperatorLog(name, from);
    // Dropping to zero rows first deletes every old item, so no cell from an earlier search
    // survives the refill.
    m_grid->setRowCount(0);
    m_grid->setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        const OperatorLogRow& row = rows[r];
        // The cells follow the header order set in the constructor; changing one means changing
        // the other.
        const QString cells[] = {QString::number(row.tag), row.czyname, row.czyxm, row.start,
                                 row.end};
        for (int c = 0; c < 5; ++c)
            m_grid->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
}

void Frm_czyrz::find() { fill(m_name->text(), m_from->date()); }

void Frm_czyrz::clearLog()
{
    // The question is asked with No as the default answer. Anything but yes leaves the log
    // untouched.
    if (!Messages::questionDefaultNo(QStringLiteral("确认删除所有日志吗?")))
        return;
    if (!ClearOperatorLog())
        Messages::critical(QStringLiteral("日志删除失败。"));
    // The grid is refilled even when clearing failed, so it shows whatever rows remain.
    fill(QString(), QDate());
}

} // namespace velk
