#include "foundation/ui/Frm_czyrz.h"

#include "foundation/ui/EditorWindow.h"
#include "foundation/Messages.h"
#include "foundation/OperatorLog.h"
#include "foundation/Session.h"
#include "foundation/ui/SubWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace velk
{

namespace
{
} // namespace

Frm_czyrz::Frm_czyrz(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frm_czyrz"));
    setWindowTitle(caption());
    OpenOperatorLog(caption());

    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    const struct {
        const char* key;
        const char* text;
    } buttons[] = {{"find", "查询"}, {"delete", "删除"}, {"exit", "退出"}};
    for (const auto& b : buttons) {
        QAction* a = m_toolbar->addAction(QString::fromUtf8(b.text));
        a->setObjectName(QString::fromLatin1(b.key));
    }
    connect(m_toolbar->findChild<QAction*>(QStringLiteral("find")), &QAction::triggered, this,
            &Frm_czyrz::find);
    connect(m_toolbar->findChild<QAction*>(QStringLiteral("delete")), &QAction::triggered, this,
            &Frm_czyrz::clearLog);
    connect(m_toolbar->findChild<QAction*>(QStringLiteral("exit")), &QAction::triggered, this,
            [this] { closeOwnWindow(this); });

    auto* heading = new QLabel(QStringLiteral("员工工作情况"), this);
    heading->setObjectName(QStringLiteral("Label1"));
    QFont f = heading->font();
    f.setPointSize(f.pointSize() + 6);
    heading->setFont(f);

    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("txtname"));
    m_from = new QDateEdit(QDate(2003, 8, 7), this);
    m_from->setObjectName(QStringLiteral("txtkssj"));
    m_from->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_from->setCalendarPopup(true);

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

    fill(QString(), QDate());
}

Frm_czyrz::~Frm_czyrz()
{
    closeLog();
}

Frm_czyrz* Frm_czyrz::open()
{
    return openSubWindow<Frm_czyrz>(QStringLiteral("Frm_czyrz"));
}

void Frm_czyrz::fill(const QString& name, const QDate& from)
{
    const QList<OperatorLogRow> rows = ReadOperatorLog(name, from);
    m_grid->setRowCount(0);
    m_grid->setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        const OperatorLogRow& row = rows[r];
        const QString cells[] = {QString::number(row.tag), row.czyname, row.czyxm, row.start,
                                 row.end};
        for (int c = 0; c < 5; ++c)
            m_grid->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
}

void Frm_czyrz::find()
{
    fill(m_name->text(), m_from->date());
}

void Frm_czyrz::clearLog()
{
    if (!Messages::question(QStringLiteral("确认删除所有日志吗?")))
        return;
    if (!ClearOperatorLog())
        Messages::critical(QStringLiteral("日志删除失败。"));
    fill(QString(), QDate());
}

void Frm_czyrz::closeLog()
{
    if (m_logClosed)
        return;
    m_logClosed = true;
    CloseOperatorLog(session().czyName, caption());
}

void Frm_czyrz::closeEvent(QCloseEvent* e)
{
    closeLog();
    QWidget::closeEvent(e);
}

} // namespace velk
