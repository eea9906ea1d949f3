/*
 * Builds the front desk window: the current table's boxes, a hidden transfer panel, a board grid
 * shown through BoardModel beside a side list, a toolbar, and menus placed in the frame's menu
 * bar. Commands are supplied through setCommand. Every entry and button looks up its handler by
 * object name when clicked, and updateEnabled enables an entry only when it has a handler and, for
 * entries gated by rights, when the operator holds the right. Two timers drive the clock box every
 * 6 s and a full board refresh every 50 s, and setTimersActive runs them only while this front
 * desk is the current subwindow.
 */
#include "frontdesk/Form_menu.h"

#include "foundation/AppInfo.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/DbError.h"
#include "foundation/ui/WindowHost.h"
#include "foundation/Messages.h"
#include "foundation/Parameters.h"
#include "foundation/Session.h"
#include "foundation/Shell.h"
#include "foundation/Upgrades.h"
#include "foundation/VbText.h"
#include "foundation/ui/frm_syskey.h"
#include "devices/LampController.h"
#include "foundation/Outcome.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QSqlQuery>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace velk {

namespace {

// Twips of the original's layout to pixels of this screen.
int twipsX(const QWidget* w, int twips)
{
    // Twips are 1440 per inch, and integer division truncates. For example, 750 twips at 96 dpi
    // gives 50 px.
    return twips * w->logicalDpiX() / 1440;
}
int twipsY(const QWidget* w, int twips)
{
    return twips * w->logicalDpiY() / 1440;
}

struct GridColumn {
    const char* header;
    int width;          // twips, as the original laid the board out
    const char* sample; // a text the column must show whole in this program's font
};
// The order must follow BoardCol, because headerData, columnWidth and textMatrix index this table
// by column number.
const GridColumn kGridColumns[kBoardCols] = {
    {"台号", 750, "00000000"},
    {"开始日期", 1890, "0000-00-00 00:00:00"},
    {"结束日期", 1890, "0000-00-00 00:00:00"},
    {"时长", 650, "000:00"},
    {"元/小时", 850, "元/小时"},
    {"合计", 650, "0000.0"},
    {"卡号", 850, "0000000000"},
    {"状态", 650, "使用"},
    {"位名称", 800, "00号台"},
    {"提醒", 850, "60 分钟已到"},
};
// An empty sample leaves the width to the twips figure alone. FillBoardList writes columns 1, 3,
// 4, 6 and 7 of this layout.
const GridColumn kListColumns[8] = {
    {"台号", 800, "00000000"},     {"开始日期", 2200, "0000-00-00 00:00:00"},
    {"结束日期", 2200, ""},        {"时长", 800, "000:00"},
    {"元/小时", 800, "元/小时"},   {"合计", 500, ""},
    {"会员号", 600, "0000000000"}, {"状态", 600, "使用"},
};

// For example, 650 twips at 96 dpi is 43 px, but a sample measuring 50 px gives the column 62 px.
int columnWidth(const QWidget* w, const GridColumn& c)
{
    return qMax(twipsX(w, c.width),
                w->fontMetrics().horizontalAdvance(QString::fromUtf8(c.sample)) + 12);
}

// Rights letters and the entries they enable.
struct RightEntry {
    const char* field;
    char letter;
    const char* entry;
};
// Each letter in a czyzd rights field grants the entry beside it. Entries listed here are gated by
// rights, while all other entries need only a handler, and letters with no row grant nothing.
const RightEntry kRights[] = {
    {"zhda", 'A', "gl_1"},    {"zhda", 'B', "mset_2"},  {"zhda", 'C', "mset_4"},
    {"zhda", 'D', "mset_6"},  {"zhda", 'E', "mset_5"},  {"zhda", 'F', "mset_8"},
    {"fjda", 'A', "spgl_1"},  {"fjda", 'B', "spgl_2"},  {"fjda", 'C', "spgl_3"},
    {"zwcl", 'A', "czygl_1"}, {"zwcl", 'B', "czygl_3"}, {"xtgl", 'A', "find_1"},
    {"xtgl", 'B', "find_2"},  {"xtgl", 'C', "find_3"},  {"xtgl", 'D', "find_4"},
};

// "营业管理" entries that run a toolbar button's command.
const QHash<QString, QString>& toolbarAliases()
{
    // An aliased entry triggers the toolbar action instead of having its own handler. Its enabled
    // state follows whether that toolbar command has a handler.
    static const QHash<QString, QString> a = {
        {QStringLiteral("menu_yygl_1"), QStringLiteral("js")},
        {QStringLiteral("menu_yygl_2"), QStringLiteral("jz")},
        {QStringLiteral("menu_yygl_3"), QStringLiteral("zhuantai")},
        {QStringLiteral("menu_yygl_4"), QStringLiteral("Refh")},
        {QStringLiteral("menu_yygl_5"), QStringLiteral("Showtp")},
        {QStringLiteral("menu_yygl_9"), QStringLiteral("hh")},
    };
    return a;
}

// Entries that need no handler: the print switch and its menu tick.
bool isSwitch(const QString& name)
{
    // The checked state of these two is itself the setting, and load() ties them together.
    return name == QLatin1String("print") || name == QLatin1String("menu_yygl_6");
}

// The two built-in pictures used when neither picture file can be read.
QPixmap builtInPicture(bool inUse)
{
    // Drawn at 32x22, the size the picture files are scaled to.
    QPixmap pm(32, 22);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x6b, 0x3e, 0x1e), 3));
    p.setBrush(inUse ? QColor(0xc0, 0x20, 0x20) : QColor(0x1e, 0x8c, 0x3c));
    p.drawRoundedRect(QRectF(2, 2, 28, 18), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(10, 11), 2.5, 2.5);
    if (inUse) {
        p.setBrush(QColor(0xff, 0xd7, 0x00));
        p.drawEllipse(QPointF(20, 8), 2.5, 2.5);
        p.drawEllipse(QPointF(22, 14), 2.5, 2.5);
    }
    return pm;
}

QLineEdit* makeBox(QWidget* parent, const char* name, const QString& text = QString(),
                   bool locked = false)
{
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(locked);
    return e;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

// The board grid's view of the board rows.
class BoardModel : public QAbstractTableModel
{
public:
    // Holds no copy of the rows: model row r reads board row r+1 through the desk each time.
    explicit BoardModel(Form_menu* desk) : QAbstractTableModel(desk), m_desk(desk) {}

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : m_desk->board().rowCount();
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : kBoardCols;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        const BoardRow& r = m_desk->board().row(index.row() + 1);
        switch (role) {
        case Qt::DisplayRole:
            return r.cell[index.column()];
        case Qt::DecorationRole:
            // Only the table column carries a picture, and a null picture gives no decoration.
            if (index.column() == ColTable) {
                const QPixmap pm = m_desk->boardPicture(r.picture());
                if (!pm.isNull())
                    return pm;
            }
            return {};
        case Qt::BackgroundRole:
            return r.color();
        case Qt::ForegroundRole:
            return QColor(Qt::black);
        case Qt::TextAlignmentRole:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kBoardCols)
            return QString::fromUtf8(kGridColumns[section].header);
        return {};
    }

    // Turns the board's 1-based row into the model row. It is called through Board::rowChanged.
    void rowChanged(int row)
    {
        emit dataChanged(index(row - 1, 0), index(row - 1, kBoardCols - 1));
    }
    void reload(Board& board)
    {
        // The reset wraps load(), so views drop the old row count before the rows are rebuilt.
        beginResetModel();
        board.load();
        endResetModel();
    }

private:
    Form_menu* m_desk;
};

// Controls, toolbar and menus are built before load(), because load() looks up the print actions
// by name and dereferences them.
Form_menu::Form_menu(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form_menu"));
    // The beeper can be replaced; onReminderDue sounds it four times before its question.
    beeper = [] { QApplication::beep(); };
    buildControls();
    buildToolbar();
    buildMenus();
    connectTableControls();

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(6000); // never enabled: a lamp command is sent once
    m_timer2 = new QTimer(this);
    m_timer2->setObjectName(QStringLiteral("Timer2"));
    m_timer2->setInterval(6000);
    connect(m_timer2, &QTimer::timeout, this, &Form_menu::onTimer2);
    m_timer3 = new QTimer(this);
    m_timer3->setObjectName(QStringLiteral("Timer3"));
    m_timer3->setInterval(50000);
    connect(m_timer3, &QTimer::timeout, this, &Form_menu::onTimer3);
    // Both timers start here; updateActivation stops them whenever another window takes over.
    m_timer2->start();
    m_timer3->start();

    // Every focus change in the application re-decides whether the timers run.
    connect(qApp, &QApplication::focusChanged, this, [this] { updateActivation(); });
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, &Form_menu::openHelp);

    load();
}

Form_menu::~Form_menu()
{
    m_timer1->stop();
    m_timer2->stop();
    m_timer3->stop();
    // The menus live in the frame's menu bar only as long as the front desk does.
    qDeleteAll(m_menus);
}

void Form_menu::buildControls()
{
    // From top to bottom: the toolbar, the boxes, the transfer panel, the board, and the
    // background picture label.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    outer->setSpacing(2);

    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    outer->addWidget(m_toolbar);

    // The boxes of the current table.
    auto* boxes = new QGridLayout;
    boxes->setHorizontalSpacing(6);
    m_dataCombo1 = new QComboBox(this);
    m_dataCombo1->setObjectName(QStringLiteral("DataCombo1"));
    m_dataCombo1->setEditable(false);
    m_dataCombo1->setMinimumWidth(70);
    m_txtkhao = makeBox(this, "Txtkhao");
    m_txtpassword = makeBox(this, "Txtpassword");
    m_txtpassword->setEchoMode(QLineEdit::Password);
    // The discount box starts locked, and readRights unlocks it only for an operator whose zk is
    // positive.
    m_txtzk = makeBox(this, "Txtzk", QStringLiteral("0"), true);
    m_txtzk->setToolTip(QStringLiteral("0 为不打折 ，请输入大于 0 小于10的数字。"));
    m_txttx = makeBox(this, "Txttx", QStringLiteral("0"));
    m_txttx->setToolTip(QStringLiteral("0不提醒  如顾客要求1小时提醒 则数如 1 即可"));
    // The starting deposit is replaced by setCurrentTable when load() makes the first table
    // current.
    m_txtyj = makeBox(this, "Txtyj", QStringLiteral("50"));
    m_txtyj->setToolTip(QStringLiteral("客人所付押金,请输入整数。如 5元输入 5即可。"));
    m_txtmony = makeBox(this, "Txtmony", QString(), true);
    m_txtckv = makeBox(this, "TxtCkv_zc", QString(), true);
    m_txthj = makeBox(this, "TxtHj", QString(), true);
    // Text2 gets the operator's name in load(), and Text3 gets the clock from Timer2.
    m_text2 = makeBox(this, "Text2", QStringLiteral("system"), true);
    m_text3 = makeBox(this, "Text3", QString(), true);
    m_text3->setMinimumWidth(150);

    boxes->addWidget(makeLabel(this, "Label1", QStringLiteral("台位号")), 0, 0);
    boxes->addWidget(m_dataCombo1, 0, 1);
    boxes->addWidget(makeLabel(this, "Label2", QStringLiteral("会员卡号")), 0, 2);
    boxes->addWidget(m_txtkhao, 0, 3);
    boxes->addWidget(makeLabel(this, "Label3", QStringLiteral("密 码")), 0, 4);
    boxes->addWidget(m_txtpassword, 0, 5);
    boxes->addWidget(makeLabel(this, "Label7", QStringLiteral("折扣率")), 0, 6);
    boxes->addWidget(m_txtzk, 0, 7);
    boxes->addWidget(makeLabel(this, "Label8", QStringLiteral("提醒时长/分钟")), 0, 8);
    boxes->addWidget(m_txttx, 0, 9);
    boxes->addWidget(makeLabel(this, "Label12", QStringLiteral("客户所付押金")), 0, 10);
    boxes->addWidget(m_txtyj, 0, 11);
    boxes->addWidget(makeLabel(this, "Label5", QStringLiteral("计时消费金额")), 1, 0);
    boxes->addWidget(m_txtmony, 1, 1);
    boxes->addWidget(makeLabel(this, "Label4", QStringLiteral("商品消费金额")), 1, 2);
    boxes->addWidget(m_txtckv, 1, 3);
    boxes->addWidget(makeLabel(this, "Label6", QStringLiteral("消费总金额合计:")), 1, 4);
    boxes->addWidget(m_txthj, 1, 5);
    boxes->addWidget(m_text2, 1, 7);
    boxes->addWidget(m_text3, 1, 8, 1, 2);
    outer->addLayout(boxes);

    // Hidden boxes: the current table's board row, the lamp command value, a spare box.
    m_txths = makeBox(this, "TxtHs", QStringLiteral("1"));
    m_txths->hide();
    m_txtlx = makeBox(this, "TxtLx");
    m_txtlx->hide();
    m_text1 = makeBox(this, "Text1");
    m_text1->hide();
    m_image2 = makeLabel(this, "Image2", QString());
    m_image2->hide();

    // The transfer panel, shown by the transfer command.
    m_fzt = new QFrame(this);
    m_fzt->setObjectName(QStringLiteral("FZt"));
    m_fzt->setFrameShape(QFrame::StyledPanel);
    m_fzt->setToolTip(QString());
    {
        auto* l = new QHBoxLayout(m_fzt);
        l->addWidget(makeLabel(m_fzt, "LabelFZt", QStringLiteral("转台")));
        l->addWidget(makeLabel(m_fzt, "Label10", QStringLiteral("现 桌 台：")));
        // The panel's boxes and buttons are kept in no member and can be reached only by their
        // object names.
        auto* textBox2 = makeBox(m_fzt, "TextBox2", QString(), true);
        l->addWidget(textBox2);
        auto* textBox1 = makeBox(m_fzt, "TextBox1");
        textBox1->hide();
        l->addWidget(makeLabel(m_fzt, "Label9", QStringLiteral("换入桌台：")));
        auto* combozt = new QComboBox(m_fzt);
        combozt->setObjectName(QStringLiteral("Combozt"));
        combozt->setEditable(false);
        l->addWidget(combozt);
        auto* b1 = new QPushButton(QStringLiteral("转出确认"), m_fzt);
        b1->setObjectName(QStringLiteral("CommandButton1"));
        auto* b3 = new QPushButton(QStringLiteral("转入确认"), m_fzt);
        b3->setObjectName(QStringLiteral("CommandButton3"));
        // The panel's own hint sets the order: confirm the transfer out first, then choose a table
        // and confirm the transfer in.
        b3->setEnabled(false);
        auto* b2 = new QPushButton(QStringLiteral("关   闭"), m_fzt);
        b2->setObjectName(QStringLiteral("CommandButton2"));
        l->addWidget(b1);
        l->addWidget(b3);
        l->addWidget(b2);
        l->addWidget(
            makeLabel(m_fzt, "Label11", QStringLiteral("先转出确认,选择台位后,点[转入确认]按钮.")));
        l->addStretch();
    }
    m_fzt->hide();
    outer->addWidget(m_fzt);

    // The board: grid and list side by side.
    // The board, grid and list side by side, on the picture panel that "Showtp" hides to show
    // the background picture in its place.
    m_picture1 = new QFrame(this);
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    auto* pl = new QVBoxLayout(m_picture1);
    pl->setContentsMargins(0, 0, 0, 0);
    auto* split = new QSplitter(Qt::Horizontal, m_picture1);
    m_grid = new QTableView(split);
    m_grid->setObjectName(QStringLiteral("FlGrid"));
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->setWordWrap(false);
    m_model = new BoardModel(this);
    m_grid->setModel(m_model);
    // Each board row change reaches the grid as a dataChanged for that row.
    m_board.rowChanged = [this](int row) { m_model->rowChanged(row); };

    m_list = new QTreeWidget(split);
    m_list->setObjectName(QStringLiteral("ListView1"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->header()->setSectionsClickable(true);
    split->addWidget(m_grid);
    split->addWidget(m_list);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    pl->addWidget(split);
    outer->addWidget(m_picture1, 1);

    m_image1 = makeLabel(this, "Image1", QString());
    m_image1->setAlignment(Qt::AlignCenter);
    m_image1->hide();
    outer->addWidget(m_image1, 1);

    // A click selects the table from the leading number of the item's first column.
    connect(m_list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (item)
            setCurrentTable(int(leadingNumber(item->text(0))));
    });
    // Header clicks always sort ascending, and the sort compares the items' texts.
    connect(m_list->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { m_list->sortItems(column, Qt::AscendingOrder); });
    // activated fires only on the operator's choice, so setCurrentIndex calls made in
    // setCurrentTable do not come back here.
    connect(m_dataCombo1, &QComboBox::activated, this,
            [this] { setCurrentTable(int(leadingNumber(m_dataCombo1->currentText()))); });
}

QAction* Form_menu::addEntry(QMenu* menu, const QString& name, const QString& caption)
{
    // The handler is looked up when the entry fires, so a command set later through setCommand
    // works without reconnecting. Switches do nothing, aliases trigger the toolbar action, and an
    // entry without a handler does nothing.
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    menu->addAction(a);
    m_actions.insert(name, a);
    connect(a, &QAction::triggered, this, [this, name] {
        if (isSwitch(name))
            return;
        const auto alias = toolbarAliases().constFind(name);
        if (alias != toolbarAliases().constEnd()) {
            runCommand(*alias);
            return;
        }
        if (const auto h = m_handlers.value(name))
            h();
    });
    return a;
}

void Form_menu::buildMenus()
{
    auto newMenu = [this](const char* name, const QString& title) {
        // Menus have no parent so they can sit in the frame's menu bar. m_menus owns them, and the
        // destructor deletes them.
        auto* m = new QMenu(title);
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        m_menus << m;
        return m;
    };

    QMenu* set = newMenu("menu_set", QStringLiteral("基础数据设置(&S)"));
    addEntry(set, QStringLiteral("mset_1"), QStringLiteral("&1.锁定计算机"));
    addEntry(set, QStringLiteral("mset_2"), QStringLiteral("&2.台位设置"));
    set->addSeparator();
    addEntry(set, QStringLiteral("mset_3"), QStringLiteral("&3.换    班"));
    addEntry(set, QStringLiteral("mset_4"), QStringLiteral("&4.台位时段收费标准设置"));
    addEntry(set, QStringLiteral("mset_5"), QStringLiteral("&5.系统参数设置"));
    addEntry(set, QStringLiteral("mset_6"), QStringLiteral("&6.清空历史数据"));
    set->addSeparator();
    addEntry(set, QStringLiteral("mset_8"), QStringLiteral("&8.计费方案设定"));
    addEntry(set, QStringLiteral("mset_9"), QStringLiteral("&9.选择数据库位置"));
    addEntry(set, QStringLiteral("mset_A"), QStringLiteral("&A.数 据 库 备 份"));
    addEntry(set, QStringLiteral("mset_exit"), QStringLiteral("退出系统"))
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));

    QMenu* mage = newMenu("menu_mage", QStringLiteral("会员管理(&M)"));
    addEntry(mage, QStringLiteral("gl_1"), QStringLiteral("&1.会员登记"));

    QMenu* yy = newMenu("menu_yy", QStringLiteral("营业管理"));
    addEntry(yy, QStringLiteral("menu_yygl_1"), QStringLiteral("&1.台位计时"));
    addEntry(yy, QStringLiteral("menu_yygl_2"), QStringLiteral("&2.台位结帐"));
    addEntry(yy, QStringLiteral("menu_yygl_3"), QStringLiteral("&3.转    台"));
    addEntry(yy, QStringLiteral("menu_yygl_4"), QStringLiteral("&4.刷新台位状态"));
    addEntry(yy, QStringLiteral("menu_yygl_5"), QStringLiteral("&5.显示背景图"));
    QAction* tick = addEntry(yy, QStringLiteral("menu_yygl_6"), QStringLiteral("&6.是否自动打印"));
    tick->setCheckable(true);
    tick->setChecked(true);
    addEntry(yy, QStringLiteral("menu_yygl_7"), QStringLiteral("&7.客人提醒"));
    addEntry(yy, QStringLiteral("menu_yygl_8"), QStringLiteral("&8.客人押金录入"));
    addEntry(yy, QStringLiteral("menu_yygl_9"), QStringLiteral("&9.台位互换"));

    QMenu* spgl = newMenu("menuspgl", QStringLiteral("商品管理(&D)"));
    addEntry(spgl, QStringLiteral("spgl_1"), QStringLiteral("&1.商品类别设置"));
    spgl->addSeparator();
    addEntry(spgl, QStringLiteral("spgl_2"), QStringLiteral("&2.商品进货"));
    spgl->addSeparator();
    addEntry(spgl, QStringLiteral("spgl_3"), QStringLiteral("&3.商品销售"));
    spgl->addSeparator();
    addEntry(spgl, QStringLiteral("spgl_4"), QStringLiteral("&4.商品盘点"));

    QMenu* find = newMenu("menu_FIND", QStringLiteral("数据查询(&F)"));
    addEntry(find, QStringLiteral("find_1"), QStringLiteral("&1.当前班次营业报告"));
    addEntry(find, QStringLiteral("find_2"), QStringLiteral("&2.当日营业报告"));
    find->addSeparator();
    addEntry(find, QStringLiteral("find_3"), QStringLiteral("&3.营业收入统计"));
    addEntry(find, QStringLiteral("find_4"), QStringLiteral("&4.商品销售统计"));
    find->addSeparator();
    addEntry(find, QStringLiteral("find_5"), QStringLiteral("&5.会员消费明细"));
    addEntry(find, QStringLiteral("find_6"), QStringLiteral("&6.会员消费汇总"));

    QMenu* czy = newMenu("menuczy", QStringLiteral("操作员管理(&O)"));
    addEntry(czy, QStringLiteral("czygl_1"), QStringLiteral("&1.操作员设置"));
    czy->addSeparator();
    addEntry(czy, QStringLiteral("czygl_2"), QStringLiteral("&2.操作员口令变更"));
    addEntry(czy, QStringLiteral("czygl_3"), QStringLiteral("&3.操员日志"));

    QMenu* help = newMenu("menu_help", QStringLiteral("帮助(&H)"));
    addEntry(help, QStringLiteral("help_1"), QStringLiteral("&1.帮助"));
    addEntry(help, QStringLiteral("help_2"), QStringLiteral("&2.搜索有关帮助的信息"));
    addEntry(help, QStringLiteral("help_3"), QStringLiteral("&3.常见问题回答"));
    help->addSeparator();
    addEntry(help, QStringLiteral("help_about"), QStringLiteral("关于") + appTitle());

    // The menus the operator sees are the front desk's, in the frame's menu bar.
    if (WindowHost::exists()) {
        QMenuBar* bar = WindowHost::instance()->frameMenuBar();
        for (QMenu* m : m_menus)
            bar->addMenu(m);
    }
}

void Form_menu::buildToolbar()
{
    struct Button {
        const char* key;
        const char* caption;
        const char* tip;
    };
    // The keys are the names that handlers are registered under. Xs, Sd, tx and yj have no menu
    // entry that aliases them.
    static const Button buttons[] = {
        {"js", "计时", "开始计时"},
        {"jz", "结账", "结账计时停止"},
        {"zhuantai", "转台", ""},
        {"Xs", "销售", "商品销售"},
        {"Sd", "锁定", "锁定计算机"},
        {"Refh", "刷新", "刷新"},
        {"Showtp", "显示", "显示桌面"},
        {"print", "打印", "选中后结账后自动打印账单"},
        {"tx", "提醒", "客人到时提醒时间录入"},
        {"yj", "押金", "输入押金"},
        {"hh", "互换", "台位互换"},
    };
    for (const Button& b : buttons) {
        const QString key = QString::fromLatin1(b.key);
        auto* a = new QAction(QString::fromUtf8(b.caption), this);
        a->setObjectName(key);
        a->setToolTip(QString::fromUtf8(b.tip));
        m_toolbar->addAction(a);
        m_actions.insert(key, a);
        // Print has no handler, and updateEnabled keeps it enabled through isSwitch.
        if (key == QLatin1String("print")) {
            a->setCheckable(true);
            continue; // its click does nothing: the settlement reads whether it is down
        }
        connect(a, &QAction::triggered, this, [this, key] {
            if (const auto h = m_handlers.value(key))
                h();
        });
    }
}

void Form_menu::load()
{
    // Steps up to the board skip their errors: a failing step leaves its part as it was.
    loadPictures();

    // The lamp port (when lamp control is on) and the card reader port are opened here by the
    // device links.
    m_lamp = new LampController(this);
    connect(m_lamp, &LampController::failed, this, [](const Outcome& o) { showOutcome(o); });
    // Lamp failures reach the operator through the failed signal.
    m_lamp->OpenLampPort();

    ClsAppname app;
    app.GetAppInfo();
    QString caption = app.strAppname;
    setWindowTitle(caption);

    // Bills are printed by default; the menu tick follows the button both ways.
    QAction* print = m_actions.value(QStringLiteral("print"));
    QAction* tick = m_actions.value(QStringLiteral("menu_yygl_6"));
    // Both are checked before they are connected, so setting them up fires neither connection.
    print->setChecked(true);
    tick->setChecked(true);
    connect(print, &QAction::toggled, tick, &QAction::setChecked);
    connect(tick, &QAction::toggled, print, &QAction::setChecked);

    user_set();
    user_setGRid();
    m_list->sortItems(0, Qt::AscendingOrder);
    m_text2->setText(session().czyName);

    // updateEnabled runs after the commands are wired, so entries that now have handlers become
    // enabled.
    wireCommands();
    updateEnabled();
    usersubGridStar();
    // The first table is current from the start, with its own card and deposit: a settle
    // pressed at once must not charge a member's bill without its card.
    if (m_dataCombo1->count() > 0)
        setCurrentTable(int(leadingNumber(m_dataCombo1->itemText(0))));

    // Rights: an older file without the operator's discount gets it now, and the rights are
    // applied from the next load on.
    if (!columnExists(QStringLiteral("czyzd"), QStringLiteral("zk"))) {
        // In this load no rights are read, so every gated entry stays disabled, the discount box
        // stays locked and the caption lacks the database path.
        ensureOperatorDiscountColumn();
        return;
    }
    // Rights that cannot be read end the load here too: the caption goes without the path.
    if (!readRights())
        return;
    setWindowTitle(caption + QStringLiteral("   ") + session().dbPath);
}

bool Form_menu::readRights()
{
    QSqlQuery q =
        execSql(QStringLiteral("SELECT zk, zhda, fjda, zwcl, xtgl FROM czyzd WHERE czy_name=?"),
                {session().czyName});
    // A read error is shown to the operator and leaves no rights granted.
    if (q.lastError().isValid()) {
        ShowDbError(q.lastError());
        return false;
    }
    // An unknown operator gets a locked discount box and no granted entries.
    if (!q.next()) {
        m_txtzk->setReadOnly(true);
        return false;
    }
    const QVariant zk = q.value(0);
    // For example, Null or 0 locks the box and 8.5 unlocks it. Text that is not a number converts
    // to 0 and locks it.
    m_txtzk->setReadOnly(zk.isNull() || !(zk.toDouble() > 0));

    static const char* const fields[] = {"zhda", "fjda", "zwcl", "xtgl"};
    for (int i = 0; i < 4; ++i) {
        // A Null field grants nothing. Granted entries only accumulate in m_granted.
        if (q.value(i + 1).isNull())
            continue;
        for (const QString& e :
             entriesForRights(QString::fromLatin1(fields[i]), q.value(i + 1).toString()))
            m_granted.insert(e);
    }
    updateEnabled();
    return true;
}

QStringList Form_menu::entriesForRights(const QString& field, const QString& letters)
{
    QStringList entries;
    // For example, field "zhda" with letters "AC" gives gl_1 and mset_4. Unknown or lowercase
    // letters are ignored, and a repeated letter adds its entry once.
    for (const QChar c : letters)
        for (const RightEntry& r : kRights)
            if (field == QLatin1String(r.field) && c == QLatin1Char(r.letter) &&
                !entries.contains(QLatin1String(r.entry)))
                entries << QString::fromLatin1(r.entry);
    return entries;
}

QStringList Form_menu::gatedEntries()
{
    QStringList entries;
    for (const RightEntry& r : kRights)
        entries << QString::fromLatin1(r.entry);
    return entries;
}

void Form_menu::updateEnabled()
{
    // Built once, since kRights never changes.
    static const QStringList gated = gatedEntries();
    for (auto it = m_actions.constBegin(); it != m_actions.constEnd(); ++it) {
        const QString& name = it.key();
        bool on;
        // Switches are always enabled, and an alias follows its toolbar command. Any other entry
        // needs a handler and, if it is gated, a granted right.
        if (isSwitch(name))
            on = true;
        else if (const auto alias = toolbarAliases().constFind(name);
                 alias != toolbarAliases().constEnd())
            on = m_handlers.contains(*alias);
        else
            on = (!gated.contains(name) || m_granted.contains(name)) && m_handlers.contains(name);
        it.value()->setEnabled(on);
    }
}

QAction* Form_menu::action(const QString& name) const
{
    return m_actions.value(name);
}

void Form_menu::setCommand(const QString& name, std::function<void()> handler)
{
    // An empty handler removes the command, and the enabled states are recomputed on every call.
    if (handler)
        m_handlers.insert(name, std::move(handler));
    else
        m_handlers.remove(name);
    updateEnabled();
}

void Form_menu::runCommand(const QString& name)
{
    // Going through the action makes a command run exactly as a click would. A name with no action
    // does nothing.
    if (QAction* a = m_actions.value(name))
        a->trigger();
}

bool Form_menu::printOn() const
{
    // The print action always exists once buildToolbar has run.
    return m_actions.value(QStringLiteral("print"))->isChecked();
}

void Form_menu::loadPictures()
{
    // By bare name, from the current folder; the built-in pair only when neither file loads.
    m_pictures.clear();
    // The file order gives the picture numbers: the first file is picture 1 for a free table and
    // the second is picture 2 for a table in use.
    for (const char* file : {"tqkb.jpg", "ituse.jpg"}) {
        QPixmap pm(QString::fromLatin1(file));
        if (!pm.isNull())
            m_pictures << pm.scaled(32, 22, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    if (m_pictures.isEmpty())
        m_pictures << builtInPicture(false) << builtInPicture(true);
}

QPixmap Form_menu::boardPicture(int index) const
{
    // Pictures count from 1, and an index out of range gives a null pixmap.
    return index >= 1 && index <= m_pictures.size() ? m_pictures[index - 1] : QPixmap();
}

void Form_menu::user_set()
{
    // Rebuilds the list and the table box from zhdy. The icons here follow sybj, and FillBoardList
    // then repaints them by open bills.
    m_list->clear();
    m_list->setColumnCount(8);
    QStringList headers;
    for (const GridColumn& c : kListColumns)
        headers << QString::fromUtf8(c.header);
    m_list->setHeaderLabels(headers);
    for (int i = 0; i < 8; ++i)
        m_list->setColumnWidth(i, columnWidth(this, kListColumns[i]));

    m_dataCombo1->clear();
    QSqlQuery q = execSql(QStringLiteral("SELECT zhao, sybj FROM zhdy ORDER BY zhao"));
    while (q.next()) {
        const QString zhao = q.value(0).toString();
        m_dataCombo1->addItem(zhao);
        auto* item = new QTreeWidgetItem(m_list, QStringList{zhao});
        item->setIcon(0, boardPicture(q.value(1).toLongLong() != 0 ? 2 : 1));
    }
    // With no tables the index is -1, so currentText() is empty.
    m_dataCombo1->setCurrentIndex(m_dataCombo1->count() > 0 ? 0 : -1);
    FillBoardList();
}

void Form_menu::FillBoardList()
{
    // Items are matched by the leading number of their first column, and a table that
    // readBoardList does not return shows as free.
    const QList<BoardListItem> items = readBoardList(Clock::now());
    QHash<int, const BoardListItem*> byTable;
    for (const BoardListItem& i : items)
        byTable.insert(i.zhao, &i);
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_list->topLevelItem(i);
        const BoardListItem* b = byTable.value(int(leadingNumber(item->text(0))));
        // The colour is the item's own, on the table number; the other columns keep theirs.
        if (!b || !b->open) {
            item->setIcon(0, boardPicture(1));
            item->setForeground(0, QColor(0, 0, 255));
            continue;
        }
        item->setForeground(0, QColor(255, 0, 0));
        item->setIcon(0, boardPicture(2));
        item->setText(1, b->start);
        item->setText(4, b->rate);
        item->setText(3, b->duration);
        // An empty card keeps whatever card text the item showed before.
        if (!b->card.isEmpty())
            item->setText(6, b->card);
        item->setText(7, QStringLiteral("使用"));
    }
}

void Form_menu::user_setGRid()
{
    // This rebuilds the board rows from zhdy, and their texts stay empty until usersubGridStar
    // runs.
    m_model->reload(m_board);
    int total = 0;
    for (int c = 0; c < kBoardCols; ++c) {
        m_grid->setColumnWidth(c, columnWidth(this, kGridColumns[c]));
        total += m_grid->columnWidth(c);
    }
    // The grid shows all its columns; the list takes what is left beside it.
    m_grid->setMinimumWidth(total + 2 * m_grid->frameWidth() +
                            m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4);
    // A zero setting becomes 450 twips and is stored back into params. For example, at 96 dpi that
    // gives 30 px rows and 24 px icon height.
    if (params().gridRowHeight == 0)
        params().gridRowHeight = 450;
    m_grid->verticalHeader()->setDefaultSectionSize(twipsY(this, params().gridRowHeight));
    m_grid->setIconSize(QSize(32, qMax(16, twipsY(this, params().gridRowHeight) - 6)));
}

void Form_menu::usersubGridStar()
{
    // The reminder text is not used here; onReminderDue asks by table number alone.
    const QSqlError error =
        m_board.fullRefresh(Clock::now(), [this](int row, int zhao, const QString&) {
            return onReminderDue(row, zhao);
        });
    if (error.isValid())
        ShowDbError(error);
}

void Form_menu::RefreshBoardRow(int row)
{
    const QSqlError error =
        m_board.refreshRow(row, int(leadingNumber(m_dataCombo1->currentText())), m_txttx->text(),
                           params().clearOnSettle, Clock::now());
    if (error.isValid())
        ShowDbError(error);
}

// Returns false when it asks nothing, so fullRefresh paints the reminder. Returns true whenever
// the operator was asked, including when the window closed during the question.
bool Form_menu::onReminderDue(int /*row*/, int zhao)
{
    // A question still open when the timer fires again is not asked a second time.
    if (!params().remindSettle || m_reminderOpen)
        return false;

    struct Boxes {
        int index;
        // These are the boxes that setCurrentTable overwrites, so that a "no" can put them back.
        QString row, card, password, discount, deposit;
    } before{m_dataCombo1->currentIndex(), m_txths->text(), m_txtkhao->text(),
             m_txtpassword->text(), m_txtzk->text(), m_txtyj->text()};

    setCurrentTable(zhao);
    for (int i = 0; i < 4; ++i)
        if (beeper)
            beeper();
    // The question is modal and the window may close while it is open. Afterwards the guard is
    // checked before any member is touched.
    QPointer<Form_menu> self(this);
    m_reminderOpen = true;
    const bool yes = Messages::question(QString::number(zhao) + QStringLiteral("台位是否结帐"),
                                        appTitle(), MsgIcon::Exclamation);
    if (!self)
        return true;
    m_reminderOpen = false;
    if (yes) {
        // The settle runs on the due table, which setCurrentTable made current.
        runCommand(QStringLiteral("jz"));
    } else {
        // The table the operator was working on stays the current one.
        m_dataCombo1->setCurrentIndex(before.index);
        m_txths->setText(before.row);
        m_txtkhao->setText(before.card);
        m_txtpassword->setText(before.password);
        m_txtzk->setText(before.discount);
        m_txtyj->setText(before.deposit);
    }
    return true;
}

QString Form_menu::currentTable() const
{
    return m_dataCombo1->currentText();
}

void Form_menu::setCurrentTable(int zhao)
{
    // A table missing from the box gives index -1, and a table with no board row writes "0".
    m_dataCombo1->setCurrentIndex(m_dataCombo1->findText(QString::number(zhao)));
    m_txths->setText(QString::number(m_board.rowOfTable(zhao)));
    QSqlError error;
    const std::optional<OpenBill> bill = readOpenBill(zhao, &error);
    m_txtkhao->setText(bill ? bill->khao : QString());
    m_txtpassword->clear();
    m_txtzk->setText(QStringLiteral("0"));
    // On a read error the deposit box keeps its previous figure.
    if (error.isValid())
        return;
    // The deposit is the table's own too: a settle prints it and the change owed from it.
    if (!bill) {
        // A table without an open bill gets the member deposit parameter.
        m_txtyj->setText(QString::number(params().memberDeposit));
        return;
    }
    QSqlQuery q = execSql(QStringLiteral("SELECT fwfl FROM zhdy WHERE zhao=?"), {zhao});
    // A Null fwfl leaves the box as it was.
    if (q.next() && !q.value(0).isNull())
        m_txtyj->setText(vbCStr(q.value(0).toDouble()));
}

QString Form_menu::textMatrix(int row, int col) const
{
    // Row 0 returns the headers, as a grid whose first row is its header does.
    if (row == 0 && col >= 0 && col < kBoardCols)
        return QString::fromUtf8(kGridColumns[col].header);
    return m_board.text(row, col);
}

void Form_menu::setTextMatrix(int row, int col, const QString& text)
{
    m_board.setText(row, col, text);
}

void Form_menu::onTimer2()
{
    // Shows the clock in its stored form every 6 s.
    m_text3->setText(toDbDateTime(Clock::now()));
}

void Form_menu::onTimer3()
{
    // Runs a full board refresh, reminders included, every 50 s.
    usersubGridStar();
}

void Form_menu::setTimersActive(bool active)
{
    // An unchanged state returns at once, so a focus change does not touch the timers.
    if (active == m_timersActive)
        return;
    m_timersActive = active;
    // Switching a running timer on again must not restart its count.
    for (QTimer* t : {m_timer2, m_timer3}) {
        if (active && !t->isActive())
            t->start();
        else if (!active)
            t->stop();
    }
}

void Form_menu::updateActivation()
{
    QWidget* active = QApplication::activeWindow();
    // Another program has the focus, or a window is closing, or the login that shows this front
    // desk is still on its way out: nothing changes.
    if (!active || !active->isVisible() || qobject_cast<frm_syskey*>(active))
        return;
    bool mine = false;
    // The timers run only when the frame is the active window and its current subwindow is the one
    // holding this widget.
    if (WindowHost::exists() && active == WindowHost::instance()->frameWidget()) {
        QMdiArea* area = WindowHost::instance()->mdiArea();
        mine = area->currentSubWindow() && area->currentSubWindow() == parentWidget();
    }
    setTimersActive(mine);
}

void Form_menu::togglePicture()
{
    // Switches between the board panel and the background picture.
    if (m_picture1->isHidden()) {
        m_picture1->show();
        m_image1->clear();
        m_image1->hide();
        return;
    }
    m_picture1->hide();
    // Qt reads no Windows metafile: the same picture under the same name as a PNG also serves.
    const QDir dir(QCoreApplication::applicationDirPath());
    QPixmap pm(dir.filePath(QStringLiteral("back.wmf")));
    if (pm.isNull())
        pm.load(dir.filePath(QStringLiteral("back.png")));
    // Leaves 1000 twips, about 66 px at 96 dpi, for the controls above the picture.
    const QSize area(width(), qMax(0, height() - twipsY(this, 1000)));
    m_image1->setPixmap(
        pm.isNull() ? pm : pm.scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_image1->show();
}

void Form_menu::openHelp()
{
    const QString file =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Velkor帮助.chm"));
    // Nothing happens when the help file is absent.
    if (QFileInfo::exists(file))
        QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

void Form_menu::relogin()
{
    // The login is shown before the previous operator's windows close.
    frm_syskey::showLogin();
    // Every window of the previous operator closes with the front desk.
    if (WindowHost::exists())
        WindowHost::instance()->closeSubWindowsExcept(nullptr);
    else
        close();
}

void Form_menu::exitSystem()
{
    if (WindowHost::exists())
        WindowHost::instance()->closeFrame();
}

Form_menu* Form_menu::showFrontDesk()
{
    WindowHost* frame = WindowHost::instance();
    auto* desk = new Form_menu;
    // The result is whatever showSubWindow returns, cast to Form_menu. When the cast fails,
    // nothing is maximized or connected and null is returned.
    QWidget* shown = frame->showSubWindow(desk);
    auto* result = qobject_cast<Form_menu*>(shown);
    if (result && result->parentWidget())
        result->parentWidget()->showMaximized();
    if (result) {
        // The timers run from the start; the login that shows the front desk is closing.
        connect(frame->mdiArea(), &QMdiArea::subWindowActivated, result,
                [result] { result->updateActivation(); });
    }
    return result;
}

Form_menu* Form_menu::instance()
{
    if (!WindowHost::exists())
        return nullptr;
    // Found by the object name that the constructor sets.
    return qobject_cast<Form_menu*>(
        WindowHost::instance()->findSubWindow(QStringLiteral("Form_menu")));
}

void Form_menu::install()
{
    // Only registers the hook; a front desk appears when the hook is called.
    showFrontDeskHook() = [] { Form_menu::showFrontDesk(); };
}

} // namespace velk
