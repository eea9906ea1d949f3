/*
 * Builds the front desk's toolbar and menus and decides which of their entries are enabled. Every
 * action is kept in m_actions under its object name. A trigger looks up the handler the window
 * registered with setCommand at that moment, so commands can be set after the menus are built.
 * Entries of the business menu that copy a toolbar button forward to that button through run. An
 * entry guarded by a right is enabled only after grant has added its letter and its handler is
 * set. grant, setCommand and the constructor each recompute which entries are enabled.
 */
#include "frontdesk/ui/DeskMenus.h"

#include "foundation/Messages.h"
#include "foundation/Session.h"
#include "foundation/ui/WindowHost.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace velk {

namespace {

// Rights letters and the entries they enable: every way the desk has into a window that a
// right of the operators window guards, the toolbar's counter sale as much as its menu entry.
struct RightEntry {
    const char* field;
    char letter;
    const char* entry;
};
// One letter may guard more than one entry: fjda's C enables both the menu's sale entry and the
// toolbar's Xs. Every entry named here is gated; other entries, apart from aliases and switches,
// need only a handler.
const RightEntry kRights[] = {
    {"zhda", 'A', "gl_1"},   {"zhda", 'B', "mset_2"},  {"zhda", 'C', "mset_4"},
    {"zhda", 'D', "mset_6"}, {"zhda", 'E', "mset_5"},  {"zhda", 'F', "mset_8"},
    {"fjda", 'A', "spgl_1"}, {"fjda", 'B', "spgl_2"},  {"fjda", 'C', "spgl_3"},
    {"fjda", 'C', "Xs"},     {"zwcl", 'A', "czygl_1"}, {"zwcl", 'B', "czygl_3"},
    {"xtgl", 'A', "find_1"}, {"xtgl", 'B', "find_2"},  {"xtgl", 'C', "find_3"},
    {"xtgl", 'D', "find_4"}, {"xtgl", 'E', "find_5"},  {"xtgl", 'F', "find_6"},
};

// "营业管理" entries that run a toolbar button's command.
const QHash<QString, QString>& toolbarAliases()
{
    // A menu entry listed here is enabled by, and runs, the handler of the toolbar key it maps to,
    // never a handler under its own name.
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
    // These are always enabled; triggering either does nothing beyond toggling its check.
    return name == QLatin1String("print") || name == QLatin1String("menu_yygl_6");
}

} // namespace

DeskMenus::DeskMenus(QWidget* owner, QToolBar* toolbar) : QObject(owner), m_owner(owner)
{
    // A new desk starts without rights until its load grants them.
    session().rights.clear();
    buildToolbar(toolbar);
    buildMenus();

    // Bills are printed by default; the menu tick follows the button both ways.
    QAction* print = action(QStringLiteral("print"));
    QAction* tick = action(QStringLiteral("menu_yygl_6"));
    print->setChecked(true);
    tick->setChecked(true);
    // Each check follows the other. toggled fires only when the state changes, so setting the same
    // value back ends the exchange.
    connect(print, &QAction::toggled, tick, &QAction::setChecked);
    connect(tick, &QAction::toggled, print, &QAction::setChecked);
    // No handler is set yet, so every entry except the two print switches starts disabled.
    updateEnabled();
}

DeskMenus::~DeskMenus()
{
    // The menus live in the frame's menu bar only as long as the front desk does.
    qDeleteAll(m_menus);
}

void DeskMenus::buildToolbar(QToolBar* toolbar)
{
    struct Button {
        const char* key;
        const char* caption;
        const char* tip;
    };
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
        auto* a = new QAction(QString::fromUtf8(b.caption), m_owner);
        a->setObjectName(key);
        a->setToolTip(QString::fromUtf8(b.tip));
        toolbar->addAction(a);
        m_actions.insert(key, a);
        if (key == QLatin1String("print")) {
            a->setCheckable(true);
            continue; // its click does nothing: the settlement reads whether it is down
        }
        connect(a, &QAction::triggered, this, [this, key] {
            // The handler is looked up at click time; a key with no handler gets an empty
            // function, and nothing runs.
            if (const auto h = m_handlers.value(key))
                h();
        });
    }
}

QAction* DeskMenus::addEntry(QMenu* menu, const QString& name, const QString& caption)
{
    auto* a = new QAction(caption, m_owner);
    a->setObjectName(name);
    menu->addAction(a);
    m_actions.insert(name, a);
    // Checked in this order: a switch does nothing, an alias triggers its toolbar button, and any
    // other entry runs its own handler if one is set.
    connect(a, &QAction::triggered, this, [this, name] {
        if (isSwitch(name))
            return;
        const auto alias = toolbarAliases().constFind(name);
        if (alias != toolbarAliases().constEnd()) {
            run(*alias);
            return;
        }
        if (const auto h = m_handlers.value(name))
            h();
    });
    // The action is returned so that a caller can add a shortcut or make it checkable.
    return a;
}

void DeskMenus::buildMenus()
{
    auto newMenu = [this](const char* name, const QString& title) {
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
    // Ctrl+Q reaches the exit entry only while a handler for mset_exit is set; otherwise the entry
    // is disabled.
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
    // The constructor sets this check again and links it to the print button.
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

void DeskMenus::grant(const QString& field, const QString& letters)
{
    // Letters are appended as given, so a letter granted twice appears twice in the session's
    // string.
    session().rights[field] += letters;
    for (const QString& e : entriesForRights(field, letters))
        m_granted.insert(e);
    updateEnabled();
}

QStringList DeskMenus::entriesForRights(const QString& field, const QString& letters)
{
    QStringList entries;
    // Example: field "fjda" with letters "AC" gives spgl_1, then spgl_3 and Xs. A letter or field
    // not in the table adds nothing, and an entry is listed only once, however many letters name
    // it.
    for (const QChar c : letters)
        for (const RightEntry& r : kRights)
            if (field == QLatin1String(r.field) && c == QLatin1Char(r.letter) &&
                !entries.contains(QLatin1String(r.entry)))
                entries << QString::fromLatin1(r.entry);
    return entries;
}

QStringList DeskMenus::gatedEntries()
{
    QStringList entries;
    // Each table row adds its entry, so an entry guarded by two rows would appear twice; the only
    // use of this list is to ask whether a name is present.
    for (const RightEntry& r : kRights)
        entries << QString::fromLatin1(r.entry);
    return entries;
}

void DeskMenus::updateEnabled()
{
    // Built once, since the table it comes from is constant.
    static const QStringList gated = gatedEntries();
    for (auto it = m_actions.constBegin(); it != m_actions.constEnd(); ++it) {
        const QString& name = it.key();
        // Example: gl_1 is enabled only after zhda's A is granted and its handler is set.
        // menu_yygl_1 is enabled whenever js has a handler, whatever the rights. menu_yygl_6 is
        // always enabled.
        bool on;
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

void DeskMenus::setCommand(const QString& name, std::function<void()> handler)
{
    // An empty function removes the command, which disables its entries.
    if (handler)
        m_handlers.insert(name, std::move(handler));
    else
        m_handlers.remove(name);
    updateEnabled();
}

void DeskMenus::run(const QString& name)
{
    // An unknown name does nothing. For an alias, this triggers the toolbar button, whose lambda
    // then runs the handler.
    if (QAction* a = m_actions.value(name))
        a->trigger();
}

// Reads the toolbar button, which the menu check mirrors. The button exists from the constructor
// on, so this lookup always finds it.
bool DeskMenus::printOn() const { return m_actions.value(QStringLiteral("print"))->isChecked(); }

} // namespace velk
