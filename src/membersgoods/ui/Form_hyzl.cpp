/*
 * A member list window shown inside an MDI area. It holds a grid over MemberListModel, toolbar
 * keys routed through runKey, a picture with a pop-up menu, and a help menu. Every change or
 * return to the window calls refresh, which reloads the model and reselects the same card by its
 * number, restoring the scroll position. An operator log entry opens on construction. closeLog
 * closes it exactly once, whether the window is closed or destroyed.
 */
#include "membersgoods/ui/Form_hyzl.h"

#include "foundation/Messages.h"
#include "foundation/OperatorLog.h"
#include "foundation/Outcome.h"
#include "foundation/Parameters.h"
#include "foundation/Session.h"
#include "foundation/ui/Dialogs.h"
#include "foundation/ui/EditorToolbar.h"
#include "foundation/ui/Form_kl.h"
#include "foundation/ui/HelpWindow.h"
#include "foundation/ui/NavButtons.h"
#include "foundation/ui/SubWindow.h"
#include "foundation/ui/WindowActions.h"
#include "foundation/ui/frmAbout.h"
#include "membersgoods/MemberAccounts.h"
#include "membersgoods/MemberListModel.h"
#include "membersgoods/ui/Form_hyzl_add.h"
#include "membersgoods/ui/Form_hyzl_addmoney.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace velk {

Form_hyzl::Form_hyzl(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form_hyzl"));
    setWindowTitle(caption());
    OpenOperatorLog(caption());
    buildUi();
    // With -1 as fallback and no card selected yet, the last row becomes current.
    refresh(-1);
}

// closeLog is guarded, so calling it here after closeEvent writes nothing more.
Form_hyzl::~Form_hyzl() { closeLog(); }

Form_hyzl* Form_hyzl::open()
{
    // Whatever window is returned is reloaded, so one brought back to the front never shows stale
    // cards.
    Form_hyzl* w = openSubWindow<Form_hyzl>(QStringLiteral("Form_hyzl"), true);
    // Shown again: the cards as they are now.
    if (w)
        w->refresh();
    return w;
}

void Form_hyzl::buildUi()
{
    m_toolbar = new EditorToolbar({{QStringLiteral("Prinview"), QStringLiteral("预览")},
                                   {QStringLiteral("Print"), QStringLiteral("打印")},
                                   {QStringLiteral("Add"), QStringLiteral("增加")},
                                   {QStringLiteral("Edit"), QStringLiteral("修改")},
                                   {QStringLiteral("Del"), QStringLiteral("删除")},
                                   {QStringLiteral("AddMoney"), QStringLiteral("存款")},
                                   {QStringLiteral("Find"), QStringLiteral("查询")},
                                   {QStringLiteral("Help"), QStringLiteral("帮助")},
                                   {QStringLiteral("Calc"), QStringLiteral("计算器")},
                                   {QStringLiteral("Quit"), QStringLiteral("退出")}},
                                  this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar"));
    connect(m_toolbar, &EditorToolbar::keyTriggered, this, &Form_hyzl::runKey);

    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("Image1"));
    const QDir dir(QCoreApplication::applicationDirPath());
    for (const char* name : {"book.wmf", "book.png"}) {
        const QPixmap pm(dir.filePath(QString::fromLatin1(name)));
        if (!pm.isNull()) {
            m_image->setPixmap(pm);
            break;
        }
    }
    m_image->setMinimumSize(32, 32);
    m_image->installEventFilter(this);
    // The pop-up menu of the picture; its entries have no actions.
    m_popup = new QMenu(QStringLiteral("功能设置(&F)"), this);
    m_popup->setObjectName(QStringLiteral("menu_main_0"));
    for (const char* item :
         {"&1.预览", "&2.打印", "&3.增加", "&4.修改", "&5.保存", "&6.撤消", "&7.删除", "&8.查询"})
        m_popup->addAction(QString::fromUtf8(item));
    // The window's own menu bar holds the help menu.
    auto* menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    QMenu* help = menuBar->addMenu(QStringLiteral("帮助(&H)"));
    help->setObjectName(QStringLiteral("menu_main_1"));
    const QStringList helpItems{QStringLiteral("&1.帮助"), QStringLiteral("&2.搜索有关帮助"),
                                QStringLiteral("关于") + appTitle()};
    for (int i = 0; i < helpItems.size(); ++i) {
        QAction* a = help->addAction(helpItems[i]);
        a->setObjectName(QStringLiteral("help_%1").arg(i));
        if (i < 2)
            connect(a, &QAction::triggered, this, [] { showHelp(); });
        else
            connect(a, &QAction::triggered, this, [] { frmAbout::open(); });
    }

    auto* heading = new QLabel(QStringLiteral("会员名单"), this);
    heading->setObjectName(QStringLiteral("Label1"));
    QFont f = heading->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    heading->setFont(f);

    m_model = new MemberListModel(this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("Grid_user"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setWordWrap(false);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    // One width per model column, in model order.
    const int widths[MemberListModel::kColumns] = {80, 46, 86, 86, 100, 76, 70,
                                                   50, 46, 84, 64, 110, 70, 76};
    for (int c = 0; c < MemberListModel::kColumns; ++c)
        m_grid->setColumnWidth(c, widths[c]);

    m_nav = new NavButtons(this); // no action in this window

    auto* top = new QHBoxLayout;
    top->addWidget(m_image);
    top->addStretch(1);
    top->addWidget(heading);
    top->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_nav);
    bottom->addStretch(1);
    auto* lay = new QVBoxLayout(this);
    lay->setMenuBar(menuBar);
    lay->addWidget(m_toolbar);
    lay->addLayout(top);
    lay->addWidget(m_grid, 1);
    lay->addLayout(bottom);
    resize(900, 520);
}

QString Form_hyzl::currentKhao() const
{
    const QModelIndex i = m_grid->currentIndex();
    return i.isValid() ? m_model->khaoAt(i.row()) : QString();
}

void Form_hyzl::select(int row)
{
    // A row out of range, including -1 on an empty list, clears the current cell instead.
    if (row < 0 || row >= m_model->rowCount()) {
        m_grid->setCurrentIndex(QModelIndex());
        return;
    }
    const QModelIndex i = m_model->index(row, 0);
    m_grid->setCurrentIndex(i);
    m_grid->selectRow(row);
    m_grid->scrollTo(i);
}

void Form_hyzl::refresh(int fallback)
{
    // The card number and scroll position are read before the reload, because the reload discards
    // the rows they refer to.
    const QString khao = currentKhao();
    const int scroll = m_grid->verticalScrollBar()->value();
    if (const Outcome refreshed = m_model->refresh(); !refreshed.isOk())
        showOutcome(refreshed);
    const int count = m_model->rowCount();
    int row = khao.isEmpty() ? -1 : m_model->rowOf(khao);
    // When the card is gone, a negative fallback picks the last row, and any other value is
    // clamped to the list. For example, fallback 5 with 3 rows picks row 2; an empty list gives
    // -1, which clears the selection.
    if (row < 0)
        row = fallback < 0 ? count - 1 : qMin(fallback, count - 1);
    // The scroll is restored before selecting, so scrollTo only moves the view if the chosen row
    // is out of sight.
    m_grid->verticalScrollBar()->setValue(scroll);
    select(row);
}

void Form_hyzl::runKey(const QString& key)
{
    if (key == QLatin1String("Add"))
        addCard();
    else if (key == QLatin1String("Edit"))
        editCard();
    else if (key == QLatin1String("Del"))
        deleteCard();
    else if (key == QLatin1String("AddMoney"))
        addMoney();
    else if (key == QLatin1String("Calc"))
        startCalculator(); // says so itself when there is none
    else if (key == QLatin1String("Quit"))
        closeOwnWindow(this);
    // "Prinview", "Print", "Find" and "Help" do nothing.
}

void Form_hyzl::addCard()
{
    m_addFlag = true;
    // The callback refreshes after each card the dialog saves, and the final refresh picks up the
    // state once the dialog is closed.
    Form_hyzl_add::runModal(this, [this] { refresh(); });
    refresh();
}

void Form_hyzl::editCard()
{
    const QString khao = currentKhao();
    if (khao.isEmpty())
        return;
    m_addFlag = false;
    Form_hyzl_add* editor = Form_hyzl_add::openEdit(khao);
    // An editor that an earlier call has already wired gets no second set of connections, so each
    // save refreshes the list once.
    if (!editor || editor->property("velkListWired").toBool())
        return;
    editor->setProperty("velkListWired", true);
    connect(editor, &Form_hyzl_add::cardSaved, this, [this] { refresh(); });
    // Closing the editor reads the list again.
    connect(editor, &QObject::destroyed, this, [this] { refresh(); });
}

void Form_hyzl::deleteCard()
{
    const QModelIndex i = m_grid->currentIndex();
    if (!i.isValid())
        return;
    const QString khao = m_model->khaoAt(i.row());
    if (!Messages::questionDefaultNo(QStringLiteral("确实要删除会员 '") + m_model->nameAt(i.row()) +
                                     QStringLiteral("' ?")))
        return;
    // The outcome is shown whether or not the delete succeeded. The list is then reloaded and the
    // first row is selected, rather than the deleted card's neighbour.
    const Outcome o = deleteMemberCard(khao);
    showOutcome(o);
    m_model->refresh();
    select(0);
}

void Form_hyzl::addMoney()
{
    const QModelIndex i = m_grid->currentIndex();
    if (!i.isValid())
        return;
    // A cancelled prompt is a refusal without a word.
    if (!Form_kl::ask(this))
        return;
    // The prompt's answer, held in the session, must match the deposit password parameter before
    // the deposit dialog opens.
    if (session().klPass != params().depositPass) {
        Messages::critical(QStringLiteral("口令错误，请重新输入！"));
        return;
    }
    Form_hyzl_addmoney dialog(m_model->khaoAt(i.row()), m_model->nameAt(i.row()), this);
    execDialog(&dialog);
    refresh();
}

void Form_hyzl::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // The connection is made on the first show only; without this guard, every later show would
    // add another refresh per activation.
    if (m_watchingActivation)
        return;
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!sub || !sub->mdiArea())
        return;
    m_watchingActivation = true;
    // Brought to the front again: the list as it is now (a settlement may have debited a card).
    connect(sub->mdiArea(), &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* w) {
        if (w == sub)
            refresh();
    });
}

bool Form_hyzl::eventFilter(QObject* watched, QEvent* event)
{
    // A double click, or a right-button press, on the picture opens the pop-up menu at the cursor.
    // The event is consumed so the label does no more with it.
    if (watched == m_image && (event->type() == QEvent::MouseButtonDblClick ||
                               (event->type() == QEvent::MouseButtonPress &&
                                static_cast<QMouseEvent*>(event)->button() == Qt::RightButton))) {
        m_popup->popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Form_hyzl::closeLog()
{
    // The flag lets both closeEvent and the destructor call this while writing the log entry only
    // once.
    if (m_logClosed)
        return;
    m_logClosed = true;
    CloseOperatorLog(session().czyName, caption());
}

void Form_hyzl::closeEvent(QCloseEvent* e)
{
    closeLog();
    QWidget::closeEvent(e);
}

} // namespace velk
