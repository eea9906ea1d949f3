/*
 * Drives the front desk window inside the main frame through DeskFixture, which supplies a
 * database, a settable clock and a recorder that shows and answers message boxes. The tests cover
 * login, captions and controls, how operator rights enable menu entries, toolbar buttons that
 * share commands with menu entries, sub windows kept to one instance, the board picture, the print
 * switch, the discount box, and the board rows with their list. They also cover current-table
 * selection, table reminders and their questions, timers that depend on which window is active,
 * and the exit and re-login paths. Each test builds a fresh fixture. Where a command would open a
 * real window it is swapped for a lambda through setCommand, so triggering an entry records the
 * call instead of opening the window.
 */
#include "app/Form_main.h"
#include "foundation/AppInfo.h"
#include "foundation/Database.h"
#include "foundation/Parameters.h"
#include "foundation/Session.h"
#include "foundation/Shell.h"
#include "foundation/ui/Frm_active.h"
#include "foundation/ui/frm_syskey.h"
#include "frontdesk/ui/Form_menu.h"
#include "support/DeskFixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

using namespace velk;
using namespace velk::test;

namespace {

// Returns the first visible login window among the top-level widgets, or null when none is
// showing; tests use null to check that login finished and non-null to check that re-login brought
// it back.
frm_syskey* openLogin()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* l = qobject_cast<frm_syskey*>(w); l && l->isVisible())
            return l;
    return nullptr;
}

using Desk = DeskFixture;

// Every menu entry: name, caption, whether a right gates it.
struct Entry {
    const char* name;
    const char* caption;
    bool gated;
};
// Captions are compared exactly, including the & mnemonic and the spaces inside some captions.
const Entry kEntries[] = {
    {"mset_1", "&1.锁定计算机", false},
    {"mset_2", "&2.台位设置", true},
    {"mset_3", "&3.换    班", false},
    {"mset_4", "&4.台位时段收费标准设置", true},
    {"mset_5", "&5.系统参数设置", true},
    {"mset_6", "&6.清空历史数据", true},
    {"mset_8", "&8.计费方案设定", true},
    {"mset_9", "&9.选择数据库位置", false},
    {"mset_A", "&A.数 据 库 备 份", false},
    {"mset_exit", "退出系统", false},
    {"gl_1", "&1.会员登记", true},
    {"menu_yygl_1", "&1.台位计时", false},
    {"menu_yygl_2", "&2.台位结帐", false},
    {"menu_yygl_3", "&3.转    台", false},
    {"menu_yygl_4", "&4.刷新台位状态", false},
    {"menu_yygl_5", "&5.显示背景图", false},
    {"menu_yygl_6", "&6.是否自动打印", false},
    {"menu_yygl_7", "&7.客人提醒", false},
    {"menu_yygl_8", "&8.客人押金录入", false},
    {"menu_yygl_9", "&9.台位互换", false},
    {"spgl_1", "&1.商品类别设置", true},
    {"spgl_2", "&2.商品进货", true},
    {"spgl_3", "&3.商品销售", true},
    {"spgl_4", "&4.商品盘点", false},
    {"find_1", "&1.当前班次营业报告", true},
    {"find_2", "&2.当日营业报告", true},
    {"find_3", "&3.营业收入统计", true},
    {"find_4", "&4.商品销售统计", true},
    {"find_5", "&5.会员消费明细", true},
    {"find_6", "&6.会员消费汇总", true},
    {"czygl_1", "&1.操作员设置", true},
    {"czygl_2", "&2.操作员口令变更", false},
    {"czygl_3", "&3.操员日志", true},
    {"help_1", "&1.帮助", false},
    {"help_2", "&2.搜索有关帮助的信息", false},
    {"help_3", "&3.常见问题回答", false},
};

// Entries that open windows of their own, and the toolbar's counter sale: each gets a dummy
// handler in the rights table.
QStringList windowEntries()
{
    // The toolbar's "Xs" sale has no menu entry of its own, so it is put at the front by hand.
    QStringList names{"Xs"};
    for (const Entry& e : kEntries) {
        const QString n = QString::fromLatin1(e.name);
        // Table commands, help, shift change and exit are wired by the desk itself;
        // toolbarCommandsAndTheirMenuEntries finds them enabled without any setCommand.
        if (!n.startsWith("menu_yygl") && !n.startsWith("help") && n != "mset_3" &&
            n != "mset_exit")
            names << n;
    }
    return names;
}

// Sorted so that it can be compared with an expected list regardless of the order of the entries.
QStringList enabledOf(Form_menu* desk, const QStringList& names)
{
    QStringList on;
    for (const QString& n : names)
        if (desk->action(n)->isEnabled())
            on << n;
    on.sort();
    return on;
}

// A management window standing in for one built elsewhere.
class Frm_sample : public QWidget {
public:
    // Static and shared by every instance; a test resets it to 0 before counting constructions.
    static inline int made = 0;
    Frm_sample()
    {
        setObjectName("Frm_sample");
        ++made;
    }
};

} // namespace

class TestFrontDesk : public QObject {
    Q_OBJECT
private slots:
    // Logs in through the fixture and checks the state the desk is in right after login.
    void loginReachesTheFrontDesk()
    {
        Desk d;
        Form_menu* desk = d.login();
        QVERIFY(desk);
        QVERIFY(!openLogin());
        QVERIFY(d.messages.messages.isEmpty());
        ClsAppname app;
        app.GetAppInfo();
        // The title is the application name, three spaces, then the database path of the session.
        QCOMPARE(desk->windowTitle(), app.strAppname + "   " + session().dbPath);
        QCOMPARE(desk->Text2()->text(), QStringLiteral("system"));
        // Each of these shows the fixture's eight tables.
        QCOMPARE(desk->DataCombo1()->count(), 8);
        QCOMPARE(desk->currentTable(), QStringLiteral("1"));
        QCOMPARE(desk->TxtHs()->text(), QStringLiteral("1"));
        QCOMPARE(desk->board().rowCount(), 8);
        QCOMPARE(desk->FlGrid()->model()->rowCount(), 8);
        QCOMPARE(desk->ListView1()->topLevelItemCount(), 8);
        // Row 0 of the text matrix holds the headings; in this fixture row 2 is table 2.
        QCOMPARE(desk->textMatrix(0, 3), QStringLiteral("时长"));
        // Both timers start running as soon as the desk is shown.
        QVERIFY(desk->Timer2()->isActive() && desk->Timer3()->isActive());
        QCOMPARE(desk->textMatrix(2, 8), QStringLiteral("2号台"));

        // The operator sees the front desk's seven menus in the frame's menu bar.
        QStringList titles;
        for (QAction* a : Form_main::instance()->menuBar()->actions())
            titles << a->text();
        QCOMPARE(titles,
                 (QStringList{"基础数据设置(&S)", "会员管理(&M)", "营业管理", "商品管理(&D)",
                              "数据查询(&F)", "操作员管理(&O)", "帮助(&H)"}));
    }

    // Checks each text box, button, timer, toolbar button and menu entry for its text, tip and
    // state as the desk first loads.
    void controlsCarryTheirTexts()
    {
        Desk d;
        Form_menu* desk = d.open();
        struct Box {
            const char* name;
            const char* text;
            const char* tip;
            bool locked;
        };
        const Box boxes[] = {
            {"Txtzk", "0", "当前操作员的最大折扣为 0，不能打折。", true},
            {"Txtyj", "50", "客人所付押金,请输入整数。如 5元输入 5即可。", false},
            {"Txttx", "0", "0不提醒  如顾客要求1小时提醒 则数如 1 即可", false},
            {"TxtHs", "1", "", false},
            {"Txtkhao", "", "", false},
            {"Txtpassword", "", "", false},
            {"Txtmony", "", "", true},
            {"TxtCkv_zc", "", "", true},
            {"TxtHj", "", "", true},
            {"Text3", "", "", true},
            {"TxtLx", "", "", false},
        };
        // A missing box fails with its object name as the message.
        for (const Box& b : boxes) {
            auto* e = desk->findChild<QLineEdit*>(QString::fromLatin1(b.name));
            QVERIFY2(e, b.name);
            QCOMPARE(e->text(), QString::fromUtf8(b.text));
            QCOMPARE(e->toolTip(), QString::fromUtf8(b.tip));
            QCOMPARE(e->isReadOnly(), b.locked);
        }
        QCOMPARE(desk->Txtpassword()->echoMode(), QLineEdit::Password);
        // TxtHs holds the board row of the current table and stays hidden.
        QVERIFY(!desk->TxtHs()->isVisibleTo(desk));
        QVERIFY(desk->findChild<QFrame*>("FZt") && !desk->FZt()->isVisibleTo(desk));
        QCOMPARE(desk->findChild<QPushButton*>("CommandButton1")->text(),
                 QStringLiteral("转出确认"));
        QVERIFY(!desk->findChild<QPushButton*>("CommandButton3")->isEnabled());
        QVERIFY(desk->findChild<QComboBox*>("Combozt"));
        // Intervals are in milliseconds: six seconds for Timer1 and Timer2, fifty seconds for
        // Timer3. Timer1 is not started at load.
        QCOMPARE(desk->Timer1()->interval(), 6000);
        QVERIFY(!desk->Timer1()->isActive());
        QCOMPARE(desk->Timer2()->interval(), 6000);
        QCOMPARE(desk->Timer3()->interval(), 50000);

        // Toolbar buttons by key, in order, with captions and tool tips.
        const QStringList keys{"js",     "jz",    "zhuantai", "Xs", "Sd", "Refh",
                               "Showtp", "print", "tx",       "yj", "hh"};
        const QStringList captions{"计时", "结账", "转台", "销售", "锁定", "刷新",
                                   "显示", "打印", "提醒", "押金", "互换"};
        QStringList onBar, texts;
        // The toolbar's order is checked along with its members.
        for (QAction* a : desk->Toolbar1()->actions()) {
            onBar << a->objectName();
            texts << a->text();
        }
        QCOMPARE(onBar, keys);
        QCOMPARE(texts, captions);
        QCOMPARE(desk->action("jz")->toolTip(), QStringLiteral("结账计时停止"));
        QCOMPARE(desk->action("print")->toolTip(), QStringLiteral("选中后结账后自动打印账单"));
        QVERIFY(desk->action("print")->isCheckable());

        for (const Entry& e : kEntries) {
            QAction* a = desk->action(QString::fromLatin1(e.name));
            QVERIFY2(a, e.name);
            QCOMPARE(a->text(), QString::fromUtf8(e.caption));
        }
        QCOMPARE(desk->action("mset_exit")->shortcut(), QKeySequence("Ctrl+Q"));
        QVERIFY(desk->action("help_about"));

        // Clock: empty until the first tick.
        d.clock.set(dt("2026-03-02 10:00:06"));
        desk->onTimer2();
        QCOMPARE(desk->Text3()->text(), QStringLiteral("2026-03-02 10:00:06"));
    }

    // Each row sets the four rights fields of czyzd, which are letter strings, and lists the gated
    // entries that should end up enabled. NULL and "" grant nothing. A letter repeated ("DADA")
    // grants its entry once. Letters with no entry (G, H, Z, and D to F in fjda) are ignored.
    // Lowercase letters and other characters grant nothing, so "1B" in xtgl grants just find_2.
    void rights_data()
    {
        QTest::addColumn<QVariant>("zhda");
        QTest::addColumn<QVariant>("fjda");
        QTest::addColumn<QVariant>("zwcl");
        QTest::addColumn<QVariant>("xtgl");
        QTest::addColumn<QStringList>("granted");
        const QVariant none;
        QTest::newRow("no rights") << none << none << none << none << QStringList{};
        QTest::newRow("empty texts")
            << QVariant("") << QVariant("") << QVariant("") << QVariant("") << QStringList{};
        QTest::newRow("F and A of zhda")
            << QVariant("FA") << none << none << none << QStringList{"gl_1", "mset_8"};
        QTest::newRow("every zhda letter")
            << QVariant("ABCDEF") << none << none << none
            << QStringList{"gl_1", "mset_2", "mset_4", "mset_5", "mset_6", "mset_8"};
        QTest::newRow("fjda C and A")
            << none << QVariant("CA") << none << none << QStringList{"Xs", "spgl_1", "spgl_3"};
        QTest::newRow("zwcl B") << none << none << QVariant("B") << none << QStringList{"czygl_3"};
        QTest::newRow("xtgl D, A, repeated")
            << none << none << none << QVariant("DADA") << QStringList{"find_1", "find_4"};
        QTest::newRow("xtgl E and F: the member queries")
            << none << none << none << QVariant("FE") << QStringList{"find_5", "find_6"};
        QTest::newRow("letters without entries")
            << QVariant("GH") << QVariant("DEF") << QVariant("CZ") << QVariant("GH")
            << QStringList{};
        QTest::newRow("small letters and others")
            << QVariant("abc") << QVariant(" b-") << QVariant("a") << QVariant("1B")
            << QStringList{"find_2"};
        QTest::newRow("all") << QVariant("ABCDEFGHIJ") << QVariant("ABCDEFGHIJ")
                             << QVariant("ABCDEFGHIJ") << QVariant("ABCDEFGHIJ")
                             << Form_menu::gatedEntries();
    }

    void rights()
    {
        QFETCH(QVariant, zhda);
        QFETCH(QVariant, fjda);
        QFETCH(QVariant, zwcl);
        QFETCH(QVariant, xtgl);
        QFETCH(QStringList, granted);
        Desk d;
        // Values are bound in the order zhda, fjda, zwcl, xtgl, matching the data columns.
        d.db.exec("UPDATE czyzd SET zhda=?, fjda=?, zwcl=?, xtgl=? WHERE czy_name='system'",
                  {zhda, fjda, zwcl, xtgl});
        Form_menu* desk = d.login();
        QVERIFY(desk);

        // Before its window is wired an entry stays disabled, whatever the rights say.
        const QStringList windows = windowEntries();
        QStringList unwired;
        for (const QString& n : windows)
            if (!desk->hasCommand(n))
                unwired << n;
        QCOMPARE(enabledOf(desk, unwired), QStringList{});

        int opened = 0;
        // Each window entry is given a handler that counts its runs, which enables the entries the
        // rights allow.
        for (const QString& n : windows)
            desk->setCommand(n, [&opened] { ++opened; });
        QStringList expected = granted;
        // Entries missing from gatedEntries are enabled for any operator, whatever the rights
        // fields say.
        for (const QString& n : windows)
            if (!Form_menu::gatedEntries().contains(n))
                expected << n; // open to every operator
        expected.sort();
        QCOMPARE(enabledOf(desk, windows), expected);

        // A disabled entry does nothing when triggered.
        for (const QString& n : windows)
            desk->runCommand(n);
        QCOMPARE(opened, int(expected.size()));
    }

    // Checks that these entries are enabled with no setCommand, and that a toolbar button and its
    // menu entry share one handler.
    void toolbarCommandsAndTheirMenuEntries()
    {
        Desk d;
        Form_menu* desk = d.open();
        // Built here: the table commands, refresh, the lock screen, re-login, exit, help; the
        // print switch needs no handler.
        for (const char* on :
             {"js",          "jz",          "zhuantai",    "hh",          "tx",
              "yj",          "menu_yygl_1", "menu_yygl_2", "menu_yygl_3", "menu_yygl_9",
              "menu_yygl_7", "menu_yygl_8", "Refh",        "menu_yygl_4", "Showtp",
              "menu_yygl_5", "mset_3",      "mset_exit",   "help_1",      "help_about",
              "print",       "menu_yygl_6", "Xs",          "Sd",          "mset_1"})
            QVERIFY2(desk->action(on)->isEnabled(), on);

        QStringList ran;
        // jz is the handler for menu_yygl_2 as well, and js for menu_yygl_1, so the three triggers
        // record jz, js, jz.
        desk->setCommand("jz", [&] { ran << "jz"; });
        desk->setCommand("js", [&] { ran << "js"; });
        QVERIFY(desk->action("menu_yygl_2")->isEnabled());
        desk->action("menu_yygl_2")->trigger();
        desk->action("menu_yygl_1")->trigger();
        desk->action("jz")->trigger();
        QCOMPARE(ran, (QStringList{"jz", "js", "jz"}));
        // Clearing the handler disables both the toolbar button and the menu entry that share it.
        desk->setCommand("jz", nullptr);
        QVERIFY(!desk->action("jz")->isEnabled());
        QVERIFY(!desk->action("menu_yygl_2")->isEnabled());
    }

    // Checks that a window opened through openSubWindow by object name is built once and brought
    // forward on later runs.
    void windowsOpenThroughTheirOneInstance()
    {
        Desk d;
        Form_menu* desk = d.open();
        // openSubWindow looks the window up by its object name, so the second run finds the first
        // window instead of building another.
        desk->setCommand("mset_1", [] { openSubWindow<Frm_sample>("Frm_sample"); });
        Frm_sample::made = 0;
        desk->runCommand("mset_1");
        desk->runCommand("mset_1");
        QCOMPARE(Frm_sample::made, 1);
        QWidget* w = Form_main::instance()->findSubWindow("Frm_sample");
        QVERIFY(w);
        // The active sub window is the QMdiSubWindow that wraps the widget, so the comparison uses
        // its parent.
        QCOMPARE(Form_main::instance()->mdiArea()->currentSubWindow(), w->parentWidget());
    }

    // Checks that Showtp hides the board and shows the built-in picture, and that menu_yygl_5 puts
    // the board back.
    void pictureInPlaceOfTheBoard()
    {
        Desk d;
        Form_menu* desk = d.open();
        QVERIFY(!desk->Picture1()->isHidden());
        QVERIFY(desk->Image1()->isHidden());
        desk->runCommand("Showtp");
        QVERIFY(desk->Picture1()->isHidden());
        QVERIFY(!desk->Image1()->isHidden());
        // The program's own picture, the ball on the felt, fitted to the room the board had.
        const QImage shown = desk->Image1()->pixmap().toImage();
        QVERIFY(!shown.isNull());
        // Fitted: no wider than the desk, and at least a third of its width or height.
        QVERIFY(shown.width() <= desk->width());
        QVERIFY(shown.width() * 3 >= desk->width() || shown.height() * 3 >= desk->height());
        // The felt: green leads red and blue by more than 20 at a pixel near the corner.
        const QColor corner = shown.pixelColor(4, 4);
        QVERIFY2(corner.green() > corner.red() + 20 && corner.green() > corner.blue() + 20,
                 qPrintable(corner.name()));
        const QColor middle = shown.pixelColor(shown.width() / 2, shown.height() / 2);
        QVERIFY2(middle.green() < middle.red() + 20, qPrintable(middle.name())); // the ball
        desk->action("menu_yygl_5")->trigger();
        QVERIFY(!desk->Picture1()->isHidden());
        QVERIFY(desk->Image1()->isHidden());
        // Hiding the picture also drops its pixmap.
        QVERIFY(desk->Image1()->pixmap().isNull());
    }

    // The toolbar print button and menu_yygl_6 both start checked and move together; printOn
    // follows them.
    void printSwitchAndItsTick()
    {
        Desk d;
        Form_menu* desk = d.open();
        QAction* print = desk->action("print");
        QAction* tick = desk->action("menu_yygl_6");
        QVERIFY(print->isChecked() && tick->isChecked() && desk->printOn());
        tick->trigger();
        QVERIFY(!tick->isChecked());
        QVERIFY(!desk->printOn());
        tick->trigger();
        QVERIFY(desk->printOn());
        print->trigger(); // the toolbar button moves the tick too
        QVERIFY(!tick->isChecked());
        QVERIFY(!desk->printOn());
    }

    // NULL, 0 and negative discounts lock the box; 0.5 and 8 leave it open.
    void discountBox_data()
    {
        QTest::addColumn<QVariant>("zk");
        QTest::addColumn<bool>("locked");
        QTest::newRow("Null") << QVariant() << true;
        QTest::newRow("zero") << QVariant(0) << true;
        QTest::newRow("negative") << QVariant(-1) << true;
        QTest::newRow("half") << QVariant(0.5) << false;
        QTest::newRow("eight") << QVariant(8) << false;
    }

    void discountBox()
    {
        QFETCH(QVariant, zk);
        QFETCH(bool, locked);
        Desk d;
        d.db.exec("UPDATE czyzd SET zk=? WHERE czy_name='system'", {zk});
        Form_menu* desk = d.open();
        QLineEdit* box = desk->Txtzk();
        QCOMPARE(box->isReadOnly(), locked);
        // The text is "0" whether or not the box is locked.
        QCOMPARE(box->text(), QStringLiteral("0"));
        // Locked, it looks it (the window's colour behind the text, as read-only boxes have)
        // and its tip says why; open, it keeps the editable look and the typing hint.
        const QPalette& p = box->palette();
        QCOMPARE(p.color(QPalette::Base) == p.color(QPalette::Window), locked);
        QCOMPARE(box->toolTip(), locked
                                     ? QStringLiteral("当前操作员的最大折扣为 0，不能打折。")
                                     : QStringLiteral("0 为不打折 ，请输入大于 0 小于10的数字。"));
    }

    // The operator row missing gives no message, while an unreadable rights column gives one error
    // message.
    void rightsNotReadLeaveThePathOff_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("errors");
        QTest::newRow("operator not in the table")
            << "UPDATE czyzd SET czy_name='gone' WHERE czy_name='system'" << 0;
        QTest::newRow("rights unreadable") << "ALTER TABLE czyzd DROP COLUMN xtgl" << 1;
    }

    // Sets zk=8 and zhda 'A' first, so a normal load would unlock the discount box and grant gl_1;
    // a failed read must leave both off.
    void rightsNotReadLeaveThePathOff()
    {
        QFETCH(QString, change);
        QFETCH(int, errors);
        Desk d;
        d.db.exec("UPDATE czyzd SET zk=8, zhda='A' WHERE czy_name='system'");
        d.db.exec(change);
        Form_menu* desk = d.open();
        desk->setCommand("gl_1", [] {});
        QCOMPARE(int(d.messages.messages.size()), errors);
        QVERIFY(desk->grantedEntries().isEmpty());
        QVERIFY(!desk->action("gl_1")->isEnabled());
        QVERIFY(desk->Txtzk()->isReadOnly());
        ClsAppname app;
        app.GetAppInfo();
        // The title loses the "   path" suffix when the rights were not read.
        QCOMPARE(desk->windowTitle(), app.strAppname);
    }

    // Opens a file whose czyzd has no zk column. The first open adds the column and reads no
    // rights; a second open reads them normally.
    void olderFileWithoutTheOperatorDiscount()
    {
        Desk d;
        d.db.exec(
            "INSERT INTO czyzd(czy_name, czy_pass, sys_tag, zhda) VALUES('lily', NULL, 0, 'A')");
        d.db.exec("ALTER TABLE czyzd DROP COLUMN zk");
        Form_menu* desk = d.open();
        desk->setCommand("gl_1", [] {});
        desk->setCommand("mset_2", [] {});
        // The field is added with 0 for everybody; the rights wait for the next load.
        QVERIFY(columnExists("czyzd", "zk"));
        // Two rows, the fixture's system operator and lily, both given 0.
        QCOMPARE(scalar("SELECT count(*) FROM czyzd WHERE zk=0").toInt(), 2);
        QVERIFY(desk->grantedEntries().isEmpty());
        QVERIFY(!desk->action("gl_1")->isEnabled());
        QVERIFY(desk->Txtzk()->isReadOnly());
        ClsAppname app;
        app.GetAppInfo();
        QCOMPARE(desk->windowTitle(), app.strAppname);

        // Destroying the frame and flushing deferred deletes gives the next open a fresh desk and
        // a fresh rights load.
        Form_main::destroyInstance();
        flushDeletes();
        desk = d.open();
        desk->setCommand("gl_1", [] {});
        QVERIFY(desk->action("gl_1")->isEnabled());
        QCOMPARE(desk->windowTitle(), app.strAppname + "   " + session().dbPath);
    }

    // The board's free and used pictures come from tqkb.jpg and ituse.jpg in the working directory
    // when those files exist, and from built-in images otherwise.
    void boardPicturesFromFilesOrBuiltIn()
    {
        Desk d;
        QTemporaryDir dir;
        const QString before = QDir::currentPath();
        // An empty temporary directory as the working directory guarantees there are no picture
        // files, so the built-in pair is used.
        QDir::setCurrent(dir.path());
        Form_menu* desk = d.open();
        QCOMPARE(desk->boardPictureCount(), 2);
        QVERIFY(!desk->boardPicture(1).isNull() && !desk->boardPicture(2).isNull());
        Form_main::destroyInstance();
        flushDeletes();

        QImage blue(16, 16, QImage::Format_RGB32), yellow(16, 16, QImage::Format_RGB32);
        blue.fill(QColor(0, 0, 255));
        yellow.fill(QColor(255, 255, 0));
        // Picture 1 (free) is read from tqkb.jpg and picture 2 (used) from ituse.jpg.
        QVERIFY(blue.save("tqkb.jpg") && yellow.save("ituse.jpg"));
        desk = d.open();
        const QColor free = desk->boardPicture(1).toImage().pixelColor(8, 8);
        const QColor used = desk->boardPicture(2).toImage().pixelColor(8, 8);
        // The working directory is restored before the checks, so a failing check does not leave
        // the next test running in the temporary directory.
        QDir::setCurrent(before);
        // JPEG is lossy, so the checks use thresholds instead of exact colours.
        QVERIFY(free.blue() > 200 && free.red() < 60);
        QVERIFY(used.red() > 200 && used.green() > 200 && used.blue() < 60);
    }

    // A row height of 0 is stored back as 450 twips. At 1440 twips to the inch, a 96 dpi screen
    // gets 450 × 96 / 1440 = 30 pixels.
    void gridRowHeightZeroBecomes450()
    {
        Desk d;
        params().gridRowHeight = 0;
        Form_menu* desk = d.open();
        QCOMPARE(params().gridRowHeight, qint16(450));
        QCOMPARE(desk->FlGrid()->verticalHeader()->defaultSectionSize(),
                 450 * desk->logicalDpiY() / 1440);
    }

    // Checks the grid row and the list item of an open table, and what a later tick or a row
    // refresh writes.
    void boardShowsTheOpenTables()
    {
        Desk d;
        // Opened at 08:55 with a 30-minute reminder; at 10:00 that is 65 minutes, shown in the
        // grid as "1:05".
        d.openBill(2, "2026-03-02 08:55:00", "00001234", 30);
        d.clock.set(dt("2026-03-02 10:00:00"));
        Form_menu* desk = d.open();
        QCOMPARE(desk->textMatrix(2, 3), QStringLiteral("1:05"));
        QCOMPARE(desk->textMatrix(2, 7), QStringLiteral("使用"));
        QCOMPARE(desk->textMatrix(2, 9), QStringLiteral("30 分钟已到"));
        // Row 1 is free, so its status cell is empty.
        QCOMPARE(desk->textMatrix(1, 7), QString());
        const QModelIndex cell = desk->FlGrid()->model()->index(1, 0);
        QCOMPARE(cell.data(Qt::BackgroundRole).value<QColor>(), QColor(0xFF, 0xC0, 0xC0));
        QCOMPARE(desk->FlGrid()->model()->index(0, 5).data(Qt::BackgroundRole).value<QColor>(),
                 QColor(0xFD, 0xFB, 0xE3));
        QVERIFY(!cell.data(Qt::DecorationRole).value<QPixmap>().isNull());

        // The list: red for an open bill, blue otherwise, plain duration, member rate.
        QTreeWidgetItem* two = desk->ListView1()->findItems("2", Qt::MatchExactly).value(0);
        QVERIFY(two);
        QCOMPARE(two->foreground(0).color(), QColor(255, 0, 0));
        // The list shows the same 65 minutes without padding, as "1:5".
        QCOMPARE(two->text(3), QStringLiteral("1:5"));
        QCOMPARE(two->text(4), QStringLiteral("20"));
        QCOMPARE(two->text(6), QStringLiteral("00001234"));
        QCOMPARE(two->text(7), QStringLiteral("使用"));
        QCOMPARE(
            desk->ListView1()->findItems("1", Qt::MatchExactly).value(0)->foreground(0).color(),
            QColor(0, 0, 255));

        // A table opened later shows at the next tick; the row refresh of the table opened.
        d.openBill(5, "2026-03-02 10:00:00");
        d.clock.set(dt("2026-03-02 10:50:00"));
        desk->onTimer3();
        QCOMPARE(desk->textMatrix(5, 3), QStringLiteral("0:50"));
        desk->setCurrentTable(5);
        // RefreshBoardRow rewrites the reminder column from Txttx (15) and leaves the duration as
        // it was.
        desk->Txttx()->setText("15");
        desk->RefreshBoardRow(desk->TxtHs()->text().toInt());
        QCOMPARE(desk->textMatrix(5, 9), QStringLiteral("15"));
        QCOMPARE(desk->textMatrix(5, 3), QStringLiteral("0:50"));
    }

    // At load the first table is current with its open bill's card and deposit.
    void firstTableIsCurrentWithItsCardAtLoad()
    {
        Desk d;
        // Table 1 is opened with card 0000000007, and fwfl 80 becomes the deposit shown in Txtyj.
        d.openBill(1, "2026-03-02 09:00:00", QStringLiteral("0000000007"));
        d.db.exec("UPDATE zhdy SET fwfl=80 WHERE zhao=1");
        Form_menu* desk = d.open();
        QCOMPARE(desk->currentTable(), QStringLiteral("1"));
        QCOMPARE(desk->TxtHs()->text(), QStringLiteral("1"));
        QCOMPARE(desk->Txtkhao()->text(), QStringLiteral("0000000007"));
        QCOMPARE(desk->Txtyj()->text(), QStringLiteral("80"));
    }

    // Checks that a click in the list, or a pick in the table box, makes that table current with
    // its card and deposit.
    void settingTheCurrentTableTakesItsRowAndCard()
    {
        Desk d;
        // Adding table 12 shows that the list sorts numbers as text: "12" comes between "1" and
        // "2".
        d.db.exec("INSERT INTO zhdy(zhao, mc, sybj) VALUES(12, '12号台', 0)");
        d.openBill(3, "2026-03-02 09:00:00", "00005555");
        d.openBill(12, "2026-03-02 09:30:00");
        d.db.exec("UPDATE zhdy SET fwfl=100 WHERE zhao=3");
        d.db.exec("UPDATE zhdy SET fwfl=NULL WHERE zhao=12");
        Form_menu* desk = d.open();
        QTreeWidget* list = desk->ListView1();

        // The numbers in the order of their text, as a click on the heading sorts them too.
        auto order = [list] {
            QStringList numbers;
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                numbers << list->topLevelItem(i)->text(0);
            return numbers;
        };
        const QStringList loaded{"1", "12", "2", "3", "4", "5", "6", "7", "8"};
        QCOMPARE(order(), loaded);
        // Clicking another heading and then the first one returns the same order.
        emit list->header()->sectionClicked(1);
        emit list->header()->sectionClicked(0);
        QCOMPARE(order(), loaded);

        // Choosing a table clears the password box, so a password typed for one table is not
        // carried to another.
        desk->Txtpassword()->setText("pw");
        emit list->itemClicked(list->findItems("3", Qt::MatchExactly).value(0), 0);
        QCOMPARE(desk->currentTable(), QStringLiteral("3"));
        QCOMPARE(desk->TxtHs()->text(), QString::number(desk->board().rowOfTable(3)));
        QCOMPARE(desk->Txtkhao()->text(), QStringLiteral("00005555"));
        QCOMPARE(desk->Txtpassword()->text(), QString());
        QCOMPARE(desk->Txtyj()->text(), QStringLiteral("100"));

        // A cashless bill, and a free table, leave no card behind; a table in use without a
        // recorded deposit keeps the box, a free one is proposed the member deposit.
        emit list->itemClicked(list->findItems("12", Qt::MatchExactly).value(0), 0);
        QCOMPARE(desk->currentTable(), QStringLiteral("12"));
        // Table 12 sits on board row 9, after tables 1 to 8.
        QCOMPARE(desk->TxtHs()->text(), QStringLiteral("9"));
        QCOMPARE(desk->Txtkhao()->text(), QString());
        // fwfl is NULL on table 12, so Txtyj keeps the 100 it held for table 3.
        QCOMPARE(desk->Txtyj()->text(), QStringLiteral("100"));
        desk->setCurrentTable(3);
        emit list->itemClicked(list->findItems("4", Qt::MatchExactly).value(0), 0);
        QCOMPARE(desk->TxtHs()->text(), QStringLiteral("4"));
        QCOMPARE(desk->Txtkhao()->text(), QString());
        // A free table is offered params().memberDeposit as its deposit.
        QCOMPARE(desk->Txtyj()->text(), QString::number(params().memberDeposit));

        // Picking from the table box does the same.
        desk->DataCombo1()->setCurrentIndex(desk->DataCombo1()->findText("3"));
        emit desk->DataCombo1()->activated(desk->DataCombo1()->currentIndex());
        QCOMPARE(desk->TxtHs()->text(), QStringLiteral("3"));
        QCOMPARE(desk->Txtkhao()->text(), QStringLiteral("00005555"));
        QCOMPARE(desk->Txtyj()->text(), QStringLiteral("100"));
    }

    // Turns on the question when a reminder is due. Table 3 was opened at 10:00 with a 60-minute
    // reminder, so at 10:59 it is not yet due and at 11:00 it is.
    void reminderAsksAtEveryRefreshUntilSettled()
    {
        Desk d;
        d.db.exec("UPDATE stcs SET valuenr='1' WHERE sm='提醒时间到达是否提示结帐'");
        d.db.reloadParameters();
        d.openBill(3, "2026-03-02 10:00:00", "00009999", 60);
        d.openBill(6, "2026-03-02 10:30:00", "00006666");
        d.db.exec("UPDATE zhdy SET fwfl=200 WHERE zhao=3");
        d.db.exec("UPDATE zhdy SET fwfl=80 WHERE zhao=6");
        d.clock.set(dt("2026-03-02 10:59:00"));
        Form_menu* desk = d.open();
        int beeps = 0;
        // The beeper is replaced to count the beeps instead of sounding them.
        desk->beeper = [&] { ++beeps; };
        QStringList settled;
        // The settle command is replaced so that it records the current table and its boxes at the
        // moment it runs.
        desk->setCommand("jz", [&] {
            settled << desk->currentTable() + "/" + desk->TxtHs()->text() + "/" +
                           desk->Txtkhao()->text() + "/" + desk->Txtyj()->text();
        });
        QVERIFY(d.messages.messages.isEmpty());
        QCOMPARE(desk->textMatrix(3, 9), QStringLiteral("60"));

        // The operator works on table 6 when the reminder of table 3 comes.
        desk->setCurrentTable(6);
        desk->Txtpassword()->setText("six");
        QString during;
        // Captures the desk's boxes while the question is showing.
        d.messages.onMessage = [&](const RecordedMessage&) {
            during = desk->currentTable() + "/" + desk->TxtHs()->text() + "/" +
                     desk->Txtkhao()->text() + "/" + desk->Txtyj()->text();
        };
        d.clock.set(dt("2026-03-02 11:00:00"));
        d.messages.answerNext(false);
        desk->onTimer3();
        QCOMPARE(d.messages.messages.size(), 1);
        const RecordedMessage& q = d.messages.messages[0];
        QVERIFY(q.question);
        QCOMPARE(q.text, QStringLiteral("3台位是否结帐"));
        QCOMPARE(q.title, QStringLiteral("Velkora"));
        QCOMPARE(q.icon, MsgIcon::Exclamation);
        // Four beeps come with each question; the second question below brings the total to 8.
        QCOMPARE(beeps, 4);
        // While the question is showing, table 3 is current with its own card and its deposit of
        // 200.
        QCOMPARE(during, QStringLiteral("3/3/00009999/200"));
        QCOMPARE(desk->textMatrix(3, 9), QStringLiteral("60 分钟已到"));
        QVERIFY(settled.isEmpty());
        // No: table 6 stays the current one, with its boxes.
        QCOMPARE(desk->currentTable(), QStringLiteral("6"));
        QCOMPARE(desk->TxtHs()->text(), QStringLiteral("6"));
        QCOMPARE(desk->Txtkhao()->text(), QStringLiteral("00006666"));
        QCOMPARE(desk->Txtpassword()->text(), QStringLiteral("six"));
        QCOMPARE(desk->Txtyj()->text(), QStringLiteral("80"));

        // Asked again at the next refresh; Yes settles table 3 with its own card.
        d.clock.set(dt("2026-03-02 11:00:50"));
        d.messages.answerNext(true);
        desk->onTimer3();
        QCOMPARE(d.messages.messages.size(), 2);
        QCOMPARE(beeps, 8);
        QCOMPARE(settled, QStringList{"3/3/00009999/200"});
    }

    // Checks that a refresh starting while a reminder question is open asks nothing, and that the
    // outer refresh still goes on to the later tables.
    void openReminderIsNotAskedTwice()
    {
        Desk d;
        d.db.exec("UPDATE stcs SET valuenr='1' WHERE sm='提醒时间到达是否提示结帐'");
        d.db.reloadParameters();
        d.openBill(2, "2026-03-02 09:00:00", {}, 30);
        d.openBill(7, "2026-03-02 09:00:00", {}, 30);
        // At 08:00 neither bill is due, so the load asks nothing; at 10:00 both 30-minute
        // reminders (from 09:00) are due.
        d.clock.set(dt("2026-03-02 08:00:00"));
        Form_menu* desk = d.open();
        desk->beeper = [] {};
        QVERIFY(d.messages.messages.isEmpty());

        // While the question of table 2 is open the timer fires again.
        d.clock.set(dt("2026-03-02 10:00:00"));
        int nested = 0;
        d.messages.defaultAnswer = false;
        d.messages.onMessage = [&](const RecordedMessage&) {
            // Only the first message re-enters onTimer3; the counter stops the nested refresh from
            // nesting again.
            if (nested++ == 0) {
                QVERIFY(desk->reminderOpen());
                desk->onTimer3();
            }
        };
        desk->onTimer3();
        // Table 2 once, then table 7 in the outer refresh; the nested refresh asked nothing.
        QCOMPARE(d.messages.texts(), (QStringList{"2台位是否结帐", "7台位是否结帐"}));
        QVERIFY(!desk->reminderOpen());
    }

    // Checks that after a Yes to the reminder, the settled table's row is left free and not
    // redrawn from stale data.
    void settleFromTheReminderLeavesTheRowFree()
    {
        Desk d;
        d.db.exec("UPDATE stcs SET valuenr='1' WHERE sm='提醒时间到达是否提示结帐'");
        d.db.reloadParameters();
        d.openBill(4, "2026-03-02 09:00:00", {}, 30);
        d.clock.set(dt("2026-03-02 08:00:00"));
        Form_menu* desk = d.open();
        desk->beeper = [] {};
        // The settle command closes the bill, frees the table and refreshes its row, as a real
        // settlement would.
        desk->setCommand("jz", [&] {
            d.db.exec("UPDATE waimxd SET jsrc='2026-03-02 10:00:00' WHERE zhao=?",
                      {desk->currentTable().toInt()});
            d.db.exec("UPDATE zhdy SET sybj=0 WHERE zhao=?", {desk->currentTable().toInt()});
            desk->RefreshBoardRow(desk->TxtHs()->text().toInt());
        });
        d.clock.set(dt("2026-03-02 10:00:00"));
        desk->onTimer3();
        QCOMPARE(d.messages.texts(), QStringList{"4台位是否结帐"});
        // The refresh that asked the question does not put the table back in use after the
        // settlement.
        QVERIFY(!desk->board().row(4).inUse);
        QCOMPARE(desk->textMatrix(4, 7), QString());
        QCOMPARE(desk->textMatrix(4, 9), QString());
    }

    // Checks that with the shipped setting a due reminder is marked in the row but brings neither
    // a question nor a beep.
    void reminderWithoutQuestion()
    {
        Desk d; // the shipped parameter: no question
        d.openBill(2, "2026-03-02 09:00:00", {}, 30);
        d.clock.set(dt("2026-03-02 10:00:00"));
        Form_menu* desk = d.open();
        int beeps = 0;
        desk->beeper = [&] { ++beeps; };
        desk->onTimer3();
        QCOMPARE(desk->textMatrix(2, 9), QStringLiteral("30 分钟已到"));
        QVERIFY(d.messages.messages.isEmpty());
        QCOMPARE(beeps, 0);
    }

    // A refresh started by a dialog runs while the dialog still has the focus: the due table's
    // question comes once the front desk is active again, not at the next tick.
    void reminderAfterADialogsRefresh_data()
    {
        // Both keys open a dialog with a Txttx box and a CommandButton1 confirm button; the
        // answerer fills one in and confirms.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("deposit") << "yj"
                                 << "100";
        QTest::newRow("reminder") << "tx"
                                  << "40";
    }
    void reminderAfterADialogsRefresh()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        Desk d;
        d.db.exec("UPDATE stcs SET valuenr='1' WHERE sm='提醒时间到达是否提示结帐'");
        d.db.reloadParameters();
        // At 09:10 the 30-minute reminder from 09:00 is not due; at 10:00 it is.
        d.openBill(3, "2026-03-02 09:00:00", {}, 30);
        d.clock.set(dt("2026-03-02 09:10:00"));
        Form_main* frame = Form_main::instance();
        Form_menu* desk = d.open();
        desk->beeper = [] {};
        QApplication::setActiveWindow(frame);
        // updateActivation is called after each change of active window so the desk notices the
        // change.
        desk->updateActivation();
        desk->setCurrentTable(3);
        QVERIFY(d.messages.messages.isEmpty());

        d.clock.set(dt("2026-03-02 10:00:00"));
        DialogAnswerer answer([&](QDialog* dlg) {
            dlg->show();
            QApplication::setActiveWindow(dlg);
            desk->updateActivation();
            dlg->findChild<QLineEdit*>("Txttx")->setText(value);
            dlg->findChild<QPushButton*>("CommandButton1")->click();
            return dlg->result();
        });
        d.messages.defaultAnswer = false;
        desk->runCommand(key);
        QCOMPARE(answer.count, 1);
        QVERIFY(desk->textMatrix(3, 9).endsWith(QStringLiteral("分钟已到")));
        // The refresh the dialog started marked the row as due but did not ask, because the dialog
        // still had the focus.
        QVERIFY(!d.messages.contains("3台位是否结帐"));
        const int before = d.messages.messages.size();

        QApplication::setActiveWindow(frame);
        desk->updateActivation();
        // The question is delivered after the frame is active again and is not asked from inside
        // updateActivation, so QTRY waits for it.
        QTRY_COMPARE(d.messages.messages.size(), before + 1);
        QCOMPARE(d.messages.lastText(), QStringLiteral("3台位是否结帐"));
        // Once: the next activation asks nothing more.
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(frame);
        desk->updateActivation();
        QTest::qWait(20);
        QCOMPARE(d.messages.messages.size(), before + 1);
    }

    void refreshErrorIsShown()
    {
        Desk d;
        Form_menu* desk = d.open();
        // Renaming waimxd makes the board refresh fail, which shows a critical message.
        d.db.exec("ALTER TABLE waimxd RENAME TO waimxd_away");
        desk->onTimer3();
        QCOMPARE(d.messages.messages.size(), 1);
        QCOMPARE(d.messages.messages[0].icon, MsgIcon::Critical);
        QVERIFY(d.messages.lastText().startsWith("数据有误，请重新输入!"));
    }

    // Checks that Timer2 and Timer3 stop while another sub window or a program dialog is active,
    // and run again when the desk is active or when no window of the program is active.
    void timersRunOnlyWhileTheFrontDeskIsActive()
    {
        Desk d;
        Form_main* frame = Form_main::instance();
        frame->show();
        Form_menu* desk = d.open();
        QApplication::setActiveWindow(frame);
        desk->updateActivation();
        QVERIFY(desk->Timer2()->isActive() && desk->Timer3()->isActive());

        // Another window of the program.
        auto* other = new QWidget;
        other->setObjectName("Frm_other");
        frame->showSubWindow(other);
        desk->updateActivation();
        QVERIFY(!desk->Timer2()->isActive() && !desk->Timer3()->isActive());
        // Timer1 stays stopped throughout.
        QVERIFY(!desk->Timer1()->isActive());

        // Reactivating the desk's own sub window starts both timers again.
        frame->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(desk->parentWidget()));
        desk->updateActivation();
        QVERIFY(desk->Timer2()->isActive() && desk->Timer3()->isActive());

        // A dialog of the program stops them; another desktop program does not.
        QDialog dialog;
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        desk->updateActivation();
        QVERIFY(!desk->Timer3()->isActive());
        QApplication::setActiveWindow(frame);
        desk->updateActivation();
        QVERIFY(desk->Timer3()->isActive());
        // No active window stands for another desktop program having the focus, which leaves the
        // timers running.
        QApplication::setActiveWindow(nullptr);
        desk->updateActivation();
        QVERIFY(desk->Timer2()->isActive() && desk->Timer3()->isActive());
    }

    // The front desk's own close, by its button or its window menu, is the exit: No leaves the
    // desk, its board, menus and toolbar as they were; Yes ends as "退出系统" does.
    void closingTheFrontDeskAsksToExit_data()
    {
        QTest::addColumn<bool>("windowMenu");
        QTest::newRow("close button") << false;
        QTest::newRow("window menu") << true;
    }
    void closingTheFrontDeskAsksToExit()
    {
        QFETCH(bool, windowMenu);
        Desk d;
        Form_menu* desk = d.login();
        QVERIFY(desk);
        Form_main* frame = Form_main::instance();
        // The desk lives in its own MDI sub window; closing that window is the action being
        // tested.
        auto* sw = qobject_cast<QMdiSubWindow*>(desk->parentWidget());
        QVERIFY(sw);
        // A second sub window shows that answering No leaves the other windows open.
        auto* other = new QWidget;
        other->setObjectName("Frm_other");
        frame->showSubWindow(other);
        const auto menuTitles = [frame] {
            QStringList titles;
            for (QAction* a : frame->menuBar()->actions())
                if (a->menu())
                    titles << a->text();
            return titles;
        };
        const QStringList menus = menuTitles();
        QVERIFY(menus.contains("基础数据设置(&S)"));
        const auto closeDesk = [&] {
            if (!windowMenu) {
                sw->close();
                return;
            }
            // The close entry is found by the standard close shortcut or by its English or Chinese
            // text, so the test does not depend on the platform's language.
            for (QAction* a : sw->systemMenu()->actions())
                if (a->shortcut() == QKeySequence(QKeySequence::Close) ||
                    a->text().contains("Close") || a->text().contains("关闭"))
                    return a->trigger();
            QFAIL("no close entry in the window menu");
        };

        d.messages.clear();
        d.messages.answerNext(false);
        closeDesk();
        flushDeletes();
        QCOMPARE(d.messages.texts(), QStringList{"是否退出Velkora？"});
        QCOMPARE(d.messages.messages[0].question, true);
        // EndRecorder counts requests to end the program; No makes none.
        QCOMPARE(EndRecorder::count(), 0);
        QCOMPARE(Form_menu::instance(), desk);
        QVERIFY(sw->isVisible());
        QVERIFY(desk->FlGrid()->isVisible());
        QVERIFY(desk->Toolbar1()->isVisible());
        QCOMPARE(menuTitles(), menus);
        QVERIFY(desk->action("js")->isEnabled());
        QVERIFY(frame->findSubWindow("Frm_other"));

        // Yes asks the same question a second time and ends the program once.
        d.messages.answerNext(true);
        closeDesk();
        QCOMPARE(d.messages.texts().size(), 2);
        QCOMPARE(EndRecorder::count(), 1);
    }

    // lily has password 'pw' and fjda 'B', which grants spgl_2 alone.
    void reloginClosesThePreviousOperatorsWindows()
    {
        Desk d;
        d.db.exec("INSERT INTO czyzd(czy_name, czy_pass, sys_tag, zk, fjda) VALUES('lily', 'pw', "
                  "0, 0, 'B')");
        Form_menu* desk = d.login();
        QVERIFY(desk);
        // Frm_czyrz stands for a window the previous operator left open; the shift change must
        // close it.
        auto* other = new QWidget;
        other->setObjectName("Frm_czyrz");
        Form_main::instance()->showSubWindow(other);

        // mset_3, the shift change, destroys the desk and shows the login window.
        desk->runCommand("mset_3");
        flushDeletes();
        QVERIFY(!Form_menu::instance());
        QVERIFY(!Form_main::instance()->findSubWindow("Frm_czyrz"));
        frm_syskey* login = openLogin();
        QVERIFY(login);

        // Chooses lily in the login combo, types her password and confirms with Com_key_0.
        login->findChild<QComboBox*>("Comb")->setCurrentText("lily");
        login->findChild<QLineEdit*>("text")->setText("pw");
        login->findChild<QPushButton*>("Com_key_0")->click();
        flushDeletes();
        desk = Form_menu::instance();
        QVERIFY(desk);
        QCOMPARE(session().czyName, QStringLiteral("lily"));
        QCOMPARE(desk->Text2()->text(), QStringLiteral("lily"));
        QCOMPARE(desk->grantedEntries(), QSet<QString>{"spgl_2"});
        // Panel 4 of the frame shows the new operator.
        QCOMPARE(Form_main::instance()->panelText(4), QStringLiteral("操作员:lily"));

        // Giving up a re-login ends the program.
        desk->runCommand("mset_3");
        flushDeletes();
        // Com_key_1 cancels the login; cancelling a re-login ends the program.
        openLogin()->findChild<QPushButton*>("Com_key_1")->click();
        QCOMPARE(EndRecorder::count(), 1);
    }

    // Checks that exit asks first: No keeps the desk and does not end the program, and Yes ends
    // it.
    void exitAsksFirst()
    {
        Desk d;
        Form_menu* desk = d.login();
        QVERIFY(desk);
        d.messages.answerNext(false);
        desk->runCommand("mset_exit");
        flushDeletes();
        QCOMPARE(d.messages.texts(), QStringList{"是否退出Velkora？"});
        QVERIFY(Form_menu::instance() == desk);
        QCOMPARE(EndRecorder::count(), 0);

        d.messages.answerNext(true);
        desk->runCommand("mset_exit");
        QCOMPARE(EndRecorder::count(), 1);
    }
};

QTEST_MAIN(TestFrontDesk)
#include "tst_frontdesk.moc"
