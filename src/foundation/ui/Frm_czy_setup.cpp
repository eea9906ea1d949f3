/*
 * Edits operators and their rights. A tree lists each operator with one child node per granted
 * rights group. A stacked panel shows either the selected operator's group checkboxes (page 0) or
 * the item checkboxes of the selected group (page box + 1). A discount box saves the operator's
 * top discount. m_ops caches the records loaded once, and m_current indexes the record that
 * findRow last matched. m_selOperator and m_selGroup track the clicked nodes. Every change is
 * written through a store call first, and m_ops and the tree are updated only when that call
 * succeeds.
 */
#include "foundation/ui/Frm_czy_setup.h"

#include "foundation/DbError.h"
#include "foundation/Messages.h"
#include "foundation/Session.h"
#include "foundation/VbText.h"
#include "foundation/ui/Dialogs.h"
#include "foundation/ui/Frm_czy_add.h"
#include "foundation/ui/HelpWindow.h"
#include "foundation/ui/SubWindow.h"
#include "foundation/ui/WindowActions.h"
#include "foundation/ui/WindowKit.h"
#include "foundation/ui/frmAbout.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace velk {

namespace {
const QString kCaption = QStringLiteral("操作员权限设置");
const QString kRightsTitle = QStringLiteral("权限设置");
} // namespace

Frm_czy_setup* Frm_czy_setup::open()
{
    return openSubWindow<Frm_czy_setup>(QStringLiteral("Frm_czy_setup"), true);
}

Frm_czy_setup::Frm_czy_setup(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frm_czy_setup"));
    setWindowTitle(kCaption);
    buildUi();
    new OperatorLogVisit(this, kCaption);
    QSqlError error;
    m_ops = loadOperators(&error);
    // A load failure is shown, but the window still opens with whatever loadOperators returned.
    if (error.isValid())
        ShowDbError(error);
    // The checkboxes are ignored until the first node click, because no operator has been chosen
    // before then.
    m_boxesOn = false;
    tree_nodes();
}

void Frm_czy_setup::buildUi()
{
    auto* menuBar = new QMenuBar(this);
    m_fileMenu = menuBar->addMenu(QStringLiteral("文件(&F)"));
    m_fileMenu->setObjectName(QStringLiteral("menu_main_0"));
    auto fileEntry = [this](int index, const QString& text, const QKeySequence& keys) {
        QAction* a = m_fileMenu->addAction(text);
        a->setObjectName(QStringLiteral("menu_file_%1").arg(index));
        a->setShortcut(keys);
        // Each shortcut is live only while the focus is inside this window, so other sub-windows
        // in the frame can bind the same keys.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // The action is added to the window as well, because the widget-with-children context is
        // measured against the widgets an action belongs to.
        addAction(a);
        return a;
    };
    QAction* add = fileEntry(0, QStringLiteral("增加"), QKeySequence(Qt::CTRL | Qt::Key_N));
    QAction* del = fileEntry(1, QStringLiteral("删除"), QKeySequence(Qt::CTRL | Qt::Key_D));
    m_fileMenu->addSeparator()->setObjectName(QStringLiteral("menu_file_2"));
    QAction* clear = fileEntry(3, QStringLiteral("清除操作员口令"), {});
    m_fileMenu->addSeparator()->setObjectName(QStringLiteral("menu_file_4"));
    // No Ctrl+C here: it would take copying away from the text boxes.
    fileEntry(5, QStringLiteral("计算器"), {});
    m_fileMenu->addSeparator()->setObjectName(QStringLiteral("menu_file_6"));
    QAction* quit = fileEntry(7, QStringLiteral("退出"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(add, &QAction::triggered, this, &Frm_czy_setup::onAppend);
    connect(del, &QAction::triggered, this, &Frm_czy_setup::onDelete);
    connect(clear, &QAction::triggered, this, &Frm_czy_setup::onClearPassword);
    connect(quit, &QAction::triggered, this, &Frm_czy_setup::onExit);

    QMenu* help = menuBar->addMenu(QStringLiteral("帮助(&H)"));
    help->setObjectName(QStringLiteral("menu_main_1"));
    QAction* helpEntry = help->addAction(QStringLiteral("帮助"));
    helpEntry->setObjectName(QStringLiteral("menu_help_0"));
    helpEntry->setShortcut(QKeySequence(Qt::Key_F1));
    helpEntry->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // F1 itself is the frame's one help key: a second F1 here would make both ambiguous.
    connect(helpEntry, &QAction::triggered, this, [] { showHelp(); });
    help->addSeparator();
    QAction* about = help->addAction(QStringLiteral("关于Velkora"));
    about->setObjectName(QStringLiteral("menu_help_2"));
    connect(about, &QAction::triggered, this, [] { frmAbout::open(); });

    auto* toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("Toolbar1"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    auto tool = [&](const char* key, const QString& text, QStyle::StandardPixmap icon) {
        return kit::toolAction(toolbar, QLatin1String(key), text, style()->standardIcon(icon));
    };
    connect(tool("append", QStringLiteral("增加"), QStyle::SP_FileDialogNewFolder),
            &QAction::triggered, this, &Frm_czy_setup::onAppend);
    connect(tool("dele", QStringLiteral("删除"), QStyle::SP_TrashIcon), &QAction::triggered, this,
            &Frm_czy_setup::onDelete);
    connect(tool("password", QStringLiteral("清除操作员口令"), QStyle::SP_DialogResetButton),
            &QAction::triggered, this, &Frm_czy_setup::onClearPassword);
    connect(tool("exit", QStringLiteral("退出"), QStyle::SP_DialogCloseButton), &QAction::triggered,
            this, &Frm_czy_setup::onExit);

    // Left: the tree, the discount box and its button.
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("Tree"));
    m_tree->setHeaderHidden(true);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int) { clickNode(item); });
    // Only top-level operator nodes switch between the open and close icons. Group nodes keep
    // "last", which clickNode relies on to tell the two kinds apart.
    connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (!item->parent())
            setImage(item, QStringLiteral("open"));
    });
    connect(m_tree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (!item->parent())
            setImage(item, QStringLiteral("close"));
    });
    connect(m_tree, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // The right-click menu is the File menu itself, offered only while that menu is enabled.
        if (m_fileMenu->isEnabled())
            m_fileMenu->popup(m_tree->viewport()->mapToGlobal(pos));
    });

    m_txtzk = kit::lineEdit(this, QStringLiteral("Txtzk"));
    m_txtzk->setToolTip(
        QStringLiteral("0 为不打折 ，请输入大于 0 小于10的小数。先点击要设置的操作员:"
                       "如8.5  为最高打折权限八五折。"));
    m_command1 = kit::button(this, QStringLiteral("Command1"), QStringLiteral("保存折扣率"));
    connect(m_command1, &QPushButton::clicked, this, &Frm_czy_setup::onSaveDiscount);

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("操作员列表:"), this));
    left->addWidget(m_tree, 1);
    auto* zkRow = new QHBoxLayout;
    zkRow->addWidget(new QLabel(QStringLiteral("折扣率"), this));
    zkRow->addWidget(m_txtzk);
    zkRow->addWidget(m_command1);
    left->addLayout(zkRow);

    // Right: the group panel and one item panel per group; one shown at a time.
    m_panels = new QStackedWidget(this);
    m_panels->setObjectName(QStringLiteral("panels"));
    auto* groupPanel = new QGroupBox(QStringLiteral("权限分配"), m_panels);
    groupPanel->setObjectName(QStringLiteral("groupPanel"));
    auto* groupLayout = new QVBoxLayout(groupPanel);
    // groupBox() accepts boxes 0 to 4, and node_close indexes m_groupBoxes 0 to 4 directly, so
    // every one of those slots must be filled by this loop.
    for (const RightsGroup& g : rightsGroups()) {
        QCheckBox* box =
            kit::checkBox(groupPanel, QStringLiteral("Check_%1").arg(g.box), g.caption);
        groupLayout->addWidget(box);
        // A hidden box still exists and is still indexed, so code that looks it up by number keeps
        // working.
        if (!g.shown)
            box->hide();
        m_groupBoxes[g.box] = box;
        const int k = g.box;
        // The box number is copied into the lambda, so the click handler does not depend on the
        // loop's reference g.
        connect(box, &QCheckBox::clicked, this, [this, k] { onGroupBox(k); });
    }
    groupLayout->addStretch();
    m_panels->addWidget(groupPanel);
    // Item panels are stacked after the group panel in rightsGroups() order. node_last shows page
    // box + 1, so that order must follow the box numbers.
    for (const RightsGroup& g : rightsGroups()) {
        auto* panel = new QGroupBox(g.caption, m_panels);
        panel->setObjectName(QStringLiteral("panel_%1").arg(QLatin1String(g.field)));
        auto* layout = new QVBoxLayout(panel);
        for (int i = 0; i < g.items.size(); ++i) {
            QCheckBox* box = kit::checkBox(
                panel, QStringLiteral("%1_%2").arg(QLatin1String(g.arrayName)).arg(i), g.items[i]);
            layout->addWidget(box);
            // Items past lastShown are hidden but kept in m_itemBoxes, so onItemBox still passes
            // their state to buildRights.
            if (i > g.lastShown)
                box->hide();
            m_itemBoxes[g.box] << box;
            const int k = g.box;
            connect(box, &QCheckBox::clicked, this, [this, k] { onItemBox(k); });
        }
        layout->addStretch();
        m_panels->addWidget(panel); // page = box index + 1
    }
    m_panels->setCurrentIndex(0);

    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addWidget(m_panels, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(toolbar);
    layout->addLayout(body, 1);
    resize(620, 440);
}

QTreeWidgetItem* Frm_czy_setup::operatorNode(const QString& name) const
{
    // Operator nodes carry their name plus 'r' under KeyRole. Group nodes have no KeyRole, so only
    // an operator node with exactly this name can match.
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        if (m_tree->topLevelItem(i)->data(0, KeyRole).toString() == name + QLatin1Char('r'))
            return m_tree->topLevelItem(i);
    return nullptr;
}

QTreeWidgetItem* Frm_czy_setup::groupNode(const QString& name, const QString& caption) const
{
    QTreeWidgetItem* op = operatorNode(name);
    if (!op)
        return nullptr;
    for (int i = 0; i < op->childCount(); ++i) {
        QTreeWidgetItem* c = op->child(i);
        // A group node must match both the caption and TagRole, the operator name that
        // addGroupNode copied from its parent.
        if (c->text(0) == caption && c->data(0, TagRole).toString() == name)
            return c;
    }
    return nullptr;
}

QCheckBox* Frm_czy_setup::groupBox(int box) const
{
    return box >= 0 && box < 5 ? m_groupBoxes[box] : nullptr;
}

QCheckBox* Frm_czy_setup::itemBox(int box, int index) const
{
    if (box < 0 || box >= 5 || index < 0 || index >= m_itemBoxes[box].size())
        return nullptr;
    return m_itemBoxes[box][index];
}

QString Frm_czy_setup::currentOperator() const
{
    // m_current can be -1 or left over from an earlier match. Out of range gives an empty name,
    // and current() gives null.
    return m_current >= 0 && m_current < m_ops.size() ? m_ops[m_current].name : QString();
}

OperatorRecord* Frm_czy_setup::current()
{
    return m_current >= 0 && m_current < m_ops.size() ? &m_ops[m_current] : nullptr;
}

void Frm_czy_setup::setImage(QTreeWidgetItem* node, const QString& image)
{
    // The ImageRole string marks the kind of node: "open" and "close" mark operators, "last" marks
    // a group. clickNode branches on it, and the icon is derived from it.
    node->setData(0, ImageRole, image);
    QStyle::StandardPixmap icon = QStyle::SP_FileIcon;
    if (image == QLatin1String("close"))
        icon = QStyle::SP_DirClosedIcon;
    else if (image == QLatin1String("open"))
        icon = QStyle::SP_DirOpenIcon;
    node->setIcon(0, style()->standardIcon(icon));
}

QTreeWidgetItem* Frm_czy_setup::addOperatorNode(const QString& name)
{
    auto* node = new QTreeWidgetItem(m_tree, {name});
    node->setData(0, KeyRole, name + QLatin1Char('r'));
    setImage(node, QStringLiteral("close"));
    return node;
}

QTreeWidgetItem* Frm_czy_setup::addGroupNode(QTreeWidgetItem* parent, const QString& caption)
{
    auto* node = new QTreeWidgetItem(parent, {caption});
    node->setData(0, TagRole, parent->text(0));
    setImage(node, QStringLiteral("last"));
    return node;
}

void Frm_czy_setup::tree_nodes()
{
    m_tree->clear();
    for (const OperatorRecord& r : m_ops) {
        QTreeWidgetItem* node = addOperatorNode(r.name);
        // Box 3 never gets a tree node, and node_close keeps its checkbox hidden.
        for (int box : {0, 1, 2, 4})
            if (r.granted(box))
                addGroupNode(node, rightsGroupByBox(box)->caption);
    }
    // The selection resets. The first operator, or null when there are none, becomes the command
    // target, with no group and no current record until a click.
    m_selOperator = m_tree->topLevelItem(0);
    m_selGroup = nullptr;
    m_current = -1;
}

bool Frm_czy_setup::findRow(const QString& name)
{
    for (int i = 0; i < m_ops.size(); ++i) {
        // A hit sets m_current; a miss leaves m_current at its earlier value, so callers must
        // check the result before indexing.
        if (m_ops[i].name == name) {
            m_current = i;
            return true;
        }
    }
    return false;
}

void Frm_czy_setup::clickNode(QTreeWidgetItem* node)
{
    if (!node)
        return;
    // Boxes are off while the panels are refilled for this node, and on again for the operator's
    // own clicks.
    m_boxesOn = false;
    const QString image = node->data(0, ImageRole).toString();
    if (image == QLatin1String("open") || image == QLatin1String("close")) {
        m_selOperator = node;
        m_selGroup = nullptr;
        node_close(node->text(0));
    } else if (image == QLatin1String("last")) {
        m_selGroup = node;
        node_last(node->text(0));
    }
    m_boxesOn = true;
}

void Frm_czy_setup::node_close(const QString& name)
{
    m_panels->setCurrentIndex(0);
    if (!findRow(name))
        return;
    const OperatorRecord& r = m_ops[m_current];
    // A Null discount shows as 0, the value the tooltip gives for no discount.
    m_txtzk->setText(r.zk.isNull() ? QStringLiteral("0") : vbCStr(r.zk.toDouble()));
    for (int box : {0, 1, 2, 4}) {
        m_groupBoxes[box]->setVisible(true);
        // An admin's group boxes are shown but disabled, so an admin's rights cannot be changed
        // here.
        m_groupBoxes[box]->setEnabled(!r.admin);
        m_groupBoxes[box]->setChecked(r.granted(box));
    }
    m_groupBoxes[3]->setVisible(false);
}

void Frm_czy_setup::node_last(const QString& caption)
{
    const RightsGroup* g = rightsGroupByCaption(caption);
    // This needs a selected group node with a parent operator. A caption that rightsGroupByCaption
    // does not know shows nothing.
    if (!g || !m_selGroup || !m_selGroup->parent())
        return;
    if (!findRow(m_selGroup->parent()->text(0)))
        return;
    const OperatorRecord& r = m_ops[m_current];
    m_panels->setCurrentIndex(g->box + 1);
    const QString rights = r.rightsText(g->box);
    for (int i = 0; i < m_itemBoxes[g->box].size(); ++i) {
        QCheckBox* box = m_itemBoxes[g->box][i];
        box->setEnabled(!r.admin);
        // Only items up to lastLettered are read from the rights text. Later boxes keep whatever
        // state they had.
        if (i <= g->lastLettered)
            box->setChecked(hasRightsLetter(rights, i));
    }
}

void Frm_czy_setup::onGroupBox(int box)
{
    if (!m_boxesOn)
        return;
    OperatorRecord* r = current();
    const RightsGroup* g = rightsGroupByBox(box);
    if (!r || !g)
        return;
    QCheckBox* check = m_groupBoxes[box];
    QSqlError error;
    // Unchecking stores Null for the group, clears it in m_ops and removes its tree node. When the
    // selected operator has no children left, its icon goes back to close.
    if (!check->isChecked()) {
        if (!storeRights(r->name, box, QVariant(), &error)) {
            ShowDbError(error);
            // When the store fails, the box is reset from the cached record, which undoes the
            // click.
            check->setChecked(r->granted(box));
            return;
        }
        r->rights[box] = QVariant();
        if (QTreeWidgetItem* node = groupNode(r->name, g->caption)) {
            // m_selGroup is cleared before the node is deleted, so it never points at a freed
            // item.
            if (node == m_selGroup)
                m_selGroup = nullptr;
            delete node;
        }
        if (m_selOperator && m_selOperator->childCount() == 0)
            setImage(m_selOperator, QStringLiteral("close"));
    } else if (!r->granted(box)) {
        const QString blank = QStringLiteral(" ");
        if (!storeRights(r->name, box, blank, &error)) {
            ShowDbError(error);
            check->setChecked(false);
            return;
        }
        r->rights[box] = blank;
        QTreeWidgetItem* parent = operatorNode(r->name);
        if (!parent)
            return;
        QTreeWidgetItem* node = addGroupNode(parent, g->caption);
        m_tree->scrollToItem(node);
        // The new group node is expanded into view and selected, and its operator shows the open
        // icon.
        parent->setExpanded(true);
        m_selGroup = node;
        setImage(parent, QStringLiteral("open"));
    }
}

void Frm_czy_setup::onItemBox(int box)
{
    // Items change only while a group node is selected. The record is looked up again from that
    // node's parent, so m_current follows the tree and not an older match.
    if (!m_boxesOn || !m_selGroup || !m_selGroup->parent())
        return;
    const RightsGroup* g = rightsGroupByBox(box);
    if (!g || !findRow(m_selGroup->parent()->text(0)))
        return;
    QList<bool> checked;
    for (QCheckBox* b : m_itemBoxes[box])
        checked << b->isChecked();
    // Every item box, hidden ones included, goes to buildRights along with lastLettered.
    const QString rights = buildRights(checked, g->lastLettered);
    OperatorRecord* r = current();
    QSqlError error;
    // r is non-null here because findRow has just set m_current in range.
    if (!storeRights(r->name, box, rights, &error)) {
        ShowDbError(error);
        return;
    }
    r->rights[box] = rights;
}

void Frm_czy_setup::onSaveDiscount()
{
    // This acts on the record findRow last matched. Before any operator has been clicked,
    // m_current is -1 and nothing happens.
    OperatorRecord* r = current();
    if (!r)
        return;
    double zk = 0;
    // Text that parseDiscount rejects shows a message, and nothing is stored.
    if (!parseDiscount(m_txtzk->text(), &zk)) {
        Messages::exclamation(QStringLiteral("折扣率设置错误，请重新设置。"));
        return;
    }
    QSqlError error;
    if (!storeDiscount(r->name, zk, &error)) {
        ShowDbError(error);
        return;
    }
    r->zk = zk;
    Messages::exclamation(r->name + QStringLiteral(" 最大折扣率保存完成。"));
}

bool Frm_czy_setup::findCommandOperator()
{
    // A selected group's parent wins over m_selOperator, so commands act on the operator that owns
    // the clicked group. The call fails when neither node exists or the name is not in m_ops.
    QTreeWidgetItem* node =
        m_selGroup && m_selGroup->parent() ? m_selGroup->parent() : m_selOperator;
    return node && findRow(node->text(0));
}

void Frm_czy_setup::onAppend()
{
    // The result is ignored. The add dialog needs no current operator, and this call only brings
    // m_current in line with the tree.
    findCommandOperator();
    Frm_czy_add dialog(this, this);
    execDialog(&dialog);
}

void Frm_czy_setup::operatorAdded(const QString& name)
{
    OperatorRecord r;
    // The record comes from loadOperator. If that fails, the operator is stored but neither m_ops
    // nor the tree shows it.
    if (!loadOperator(name, &r))
        return;
    m_ops << r;
    // The new node is appended closed, with no group children, whatever rights the loaded record
    // holds.
    addOperatorNode(name);
}

void Frm_czy_setup::onClearPassword()
{
    if (!findCommandOperator())
        return;
    OperatorRecord* r = current();
    // r is non-null because findCommandOperator succeeded only after findRow set m_current.
    if (r->admin) {
        Messages::critical(QStringLiteral("不可以清除系统管理员的口令！"), kRightsTitle);
        return;
    }
    if (!Messages::questionDefaultNo(
            QStringLiteral("是否清除操作员'%1'的口令？").arg(r->name.trimmed()), kRightsTitle))
        return;
    QSqlError error;
    if (!clearPassword(r->name, &error)) {
        ShowDbError(error);
        return;
    }
    // The cached password is set to Null only after the store succeeds.
    r->pass = QVariant();
}

void Frm_czy_setup::onDelete()
{
    if (findCommandOperator())
        czydele();
}

void Frm_czy_setup::czydele()
{
    OperatorRecord* r = current();
    if (!r)
        return;
    if (r->admin) {
        Messages::critical(QStringLiteral("不可以删除系统管理员！"), kRightsTitle);
        return;
    }
    if (!Messages::questionDefaultNo(QStringLiteral("是否删除操作员'%1'？").arg(r->name.trimmed()),
                                     kRightsTitle))
        return;
    // The name is copied first, because removeAt destroys the record r points to.
    const QString name = r->name;
    QSqlError error;
    if (!deleteOperator(name, &error)) {
        ShowDbError(error);
        return;
    }
    m_ops.removeAt(m_current);
    // m_current is reset because every index after the removed record has shifted down by one.
    m_current = -1;
    delete operatorNode(name);
    m_selGroup = nullptr;
    // The first remaining operator becomes the target and its group panel is shown. With no
    // operators left, the method stops here.
    m_selOperator = m_tree->topLevelItem(0);
    if (!m_selOperator)
        return;
    m_tree->setCurrentItem(m_selOperator);
    node_close(m_selOperator->text(0));
}

void Frm_czy_setup::onExit() { closeOwnWindow(this); }

} // namespace velk
