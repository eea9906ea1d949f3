// Member cards as the cashier handles them: the list opened from the front desk's menu, cards
// issued and edited in the card editor, topped up behind the deposit password, deleted, and
// played and settled on at the front desk.
#include "app/Form_main.h"
#include "foundation/Database.h"
#include "foundation/Money.h"
#include "foundation/Parameters.h"
#include "foundation/Session.h"
#include "foundation/ui/Desktop.h"
#include "foundation/ui/MessageBoxes.h"
#include "foundation/ui/WindowActions.h"
#include "frontdesk/ui/Form_menu.h"
#include "membersgoods/MemberListModel.h"
#include "membersgoods/ui/Form_hyzl.h"
#include "membersgoods/ui/Form_hyzl_add.h"
#include "membersgoods/ui/Form_hyzl_addmoney.h"
#include "support/WindowSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "foundation/Passwords.h"

using namespace velk;
using namespace velk::test;

namespace {

void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Every row of a table, its columns joined by '|', Null as NULL.
QStringList rows(const char* sql) { return sqlRows(QString::fromUtf8(sql)); }

QStringList cards() { return rows("SELECT * FROM user_lb ORDER BY rowid"); }
QStringList income()
{
    return rows("SELECT rc, czyname, je, js, xm, khao, kzje FROM srmx ORDER BY id");
}

// A card straight into the database.
void addCard(TestDb& db, const QString& khao, const QString& yhm, const QVariant& yk = 0,
             const QString& klx = QStringLiteral("现金优惠卡"), const QVariant& mm = "1")
{
    db.exec("INSERT INTO user_lb(khao, yhm, mm, klx, zt, yk, js, jslj, jelj) "
            "VALUES(?, ?, ?, ?, '正常', ?, 0, 0, 0)",
            {khao, yhm, mm, klx, yk});
}

// The business day 2026-03-02, the frame, the front desk and the member list.
struct Members {
    TestDb db;
    MessageRecorder messages;
    FakeClock clock{dt("2026-03-02 10:00:00")};
    Form_menu* desk = nullptr;
    Form_hyzl* list = nullptr;

    Members() { session().yyDate = QDate(2026, 3, 2); }
    ~Members()
    {
        Form_main::destroyInstance();
        flushDeletes();
    }
    Form_hyzl* openList()
    {
        Form_main::instance();
        desk = Form_menu::showFrontDesk();
        if (desk->printOn()) // no bill printed at a settlement
            desk->action("menu_yygl_6")->trigger();
        desk->action("gl_1")->trigger();
        list = qobject_cast<Form_hyzl*>(Form_main::instance()->findSubWindow("Form_hyzl"));
        return list;
    }
    void press(const char* key) { list->findChild<QAction*>(QString::fromLatin1(key))->trigger(); }
    void selectCard(const QString& khao)
    {
        const int row = list->model()->rowOf(khao);
        QVERIFY(row >= 0);
        list->grid()->setCurrentIndex(list->model()->index(row, 0));
    }
    // The shown text of a grid cell of the card's row, by column caption.
    QString cell(const QString& khao, const QString& caption) const
    {
        MemberListModel* m = list->model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == caption)
                return m->data(m->index(m->rowOf(khao), c)).toString();
        return QStringLiteral("no column");
    }
    // The front desk: a table opened on a card, and settled.
    void openTable(int zhao, const QString& card, const QString& password)
    {
        QComboBox* c = desk->DataCombo1();
        c->setCurrentIndex(c->findText(QString::number(zhao)));
        emit c->activated(c->currentIndex());
        desk->Txtkhao()->setText(card);
        desk->Txtpassword()->setText(password);
        desk->Txtyj()->setText("0");
        desk->Txttx()->setText("0");
        desk->action("js")->trigger();
    }
    // Settles the table just opened, its card and password still in their boxes.
    void settle(const char* at)
    {
        clock.set(dt(at));
        desk->action("jz")->trigger();
    }
};

void type(QWidget* w, int box, const QString& text)
{
    w->findChild<QLineEdit*>(QStringLiteral("Txtzzd_%1").arg(box))->setText(text);
}
void click(QWidget* w, const char* name)
{
    w->findChild<QPushButton*>(QString::fromLatin1(name))->click();
}

// Answers the password prompt with password and the top-up window with the two amounts.
int answerTopUp(QDialog* d, const QString& password, const QString& credited, const QString& paid)
{
    if (d->objectName() == QLatin1String("Form_kl")) {
        d->findChild<QLineEdit*>("Text1")->setText(password);
        return QDialog::Accepted;
    }
    d->findChild<QLineEdit*>("Txtje")->setText(credited);
    d->findChild<QLineEdit*>("TxtSFje")->setText(paid);
    click(d, "Com_key_0");
    return d->result();
}

} // namespace

class TestMembersWindow : public QObject {
    Q_OBJECT
private slots:
    // A card issued in the editor plays at the member rate, pays its time from its balance at
    // the front desk, and is topped up from the list that stayed open all the while.
    void issuePlaySettleTopUp()
    {
        Members m;
        QVERIFY(m.openList());
        QCOMPARE(m.list->model()->rowCount(), 0);

        { // issued through the editor, opened modal from "Add"
            DialogAnswerer answer([](QDialog* d) {
                auto* e = d->findChild<Form_hyzl_add*>();
                type(e, 0, "8001");
                type(e, 1, "张三");
                type(e, 2, "12");
                type(e, 3, "12");
                type(e, 4, "13900000000");
                type(e, 5, "1990-5-6");
                type(e, 6, "北京路1号");
                type(e, 7, "100");
                e->enter(7); // the running amount starts at the card's amount
                type(e, 8, "0");
                e->enter(8);
                type(e, 10, "2027-03-02");
                type(e, 11, "");
                type(e, 12, "小王");
                type(e, 13, "新卡");
                e->findChild<QComboBox*>("Combo1")->setCurrentText("女");
                e->findChild<QComboBox*>("Combklx")->setCurrentText("现金优惠卡");
                e->findChild<QCheckBox*>("Check1")->setChecked(true);
                click(e, "Command2");
                click(e, "Command5");
                return d->result();
            });
            m.press("Add");
            QCOMPARE(answer.seen, QStringList{"Form_hyzl_add_dialog"});
        }
        QVERIFY2(m.messages.messages.isEmpty(), qPrintable(m.messages.lastText()));
        // khao yhm mm xb csrc sfzh klx zt zk yk js jslj jelj yxrc djsj jbr zz bz hybj ct_dm khrc
        QCOMPARE(cards(),
                 QStringList{"8001|张三|<hash>|女|1990-05-06|13900000000|现金优惠卡|正常|0|100|"
                             "0|0|100|2027-03-02|NULL|小王|北京路1号|新卡|1|NULL|2026-03-02"});
        QCOMPARE(income(), QStringList{"2026-03-02|system|100|0|开户|8001|0"});
        QCOMPARE(m.list->model()->rowCount(), 1);
        QCOMPARE(m.cell("8001", " 余  款"), QStringLiteral("100"));

        // An hour at the member rate 20, paid from the card.
        m.openTable(3, "8001", "12");
        QVERIFY2(m.messages.messages.isEmpty(), qPrintable(m.messages.lastText()));
        m.settle("2026-03-02 11:00:00");
        QVERIFY2(m.messages.messages.isEmpty(), qPrintable(m.messages.lastText()));
        QCOMPARE(rows("SELECT khao, dj, je, fkfs, rc FROM waimxd"),
                 QStringList{"8001|20|20|刷卡|2026-03-02"});
        QCOMPARE(rows("SELECT yk, jslj, jelj FROM user_lb"), QStringList{"80|1|120"});

        // Topped up from the list: 50 on the card for 45 paid.
        m.selectCard("8001");
        DialogAnswerer topUp([](QDialog* d) { return answerTopUp(d, "888", "50", "45"); });
        m.press("AddMoney");
        QCOMPARE(topUp.seen, (QStringList{"Form_kl", "Form_hyzl_addmoney"}));
        QVERIFY2(m.messages.messages.isEmpty(), qPrintable(m.messages.lastText()));
        QCOMPARE(cards(),
                 QStringList{"8001|张三|<hash>|女|1990-05-06|13900000000|现金优惠卡|正常|0|130|"
                             "0|1|120|2027-03-02|NULL|小王|北京路1号|新卡|1|NULL|2026-03-02"});
        QCOMPARE(income(), (QStringList{"2026-03-02|system|100|0|开户|8001|0",
                                        "2026-03-02|system|45|0|加款|8001|50"}));
        QCOMPARE(m.cell("8001", " 余  款"), QStringLiteral("130"));
        QCOMPARE(m.cell("8001", "累计金额"), QStringLiteral("120"));
    }

    // The list, open since before the settlement, never writes its old balance back: the
    // top-up adds to what the settlement left, to the ten-thousandth.
    void topUpWhileListOpenKeepsTheDebit()
    {
        Members m;
        addCard(m.db, "C9", "赵六", 100.1);
        QVERIFY(m.openList());
        QCOMPARE(m.cell("C9", " 余  款"), QStringLiteral("100.1"));
        m.openTable(2, "C9", "1");
        m.settle("2026-03-02 11:00:00");
        QVERIFY2(m.messages.messages.isEmpty(), qPrintable(m.messages.lastText()));
        QCOMPARE(Money::fromVariant(scalar("SELECT yk FROM user_lb")), Money::parse("80.1"));

        m.selectCard("C9");
        DialogAnswerer topUp([](QDialog* d) { return answerTopUp(d, "888", "0.2", "0.2"); });
        m.press("AddMoney");
        QVERIFY2(m.messages.messages.isEmpty(), qPrintable(m.messages.lastText()));
        QCOMPARE(scalar("SELECT yk FROM user_lb").toDouble(), 80.3);
        QCOMPARE(income(), QStringList{"2026-03-02|system|0.2|0|加款|C9|0.2"});
        QCOMPARE(m.cell("C9", " 余  款"), QStringLiteral("80.3"));
    }

    // The list opens on its last card with the captions of its columns; a list of more cards
    // than one read holds finds each of them.
    void listOpensOnLastCard()
    {
        Members m;
        m.db.exec(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
            "INSERT INTO user_lb(khao, yhm, yk) SELECT printf('%04d', i), '会员' || i, i FROM n");
        QVERIFY(m.openList());
        QStringList captions;
        for (int c = 0; c < m.list->model()->columnCount(); ++c)
            captions << m.list->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(captions, (QStringList{"姓 名", "性 别", " 开户日期", " 有效日期", "卡号",
                                        " 余  款", " 剩余机时", "性质", "折扣", "卡类型", "经办人",
                                        "备注", "累计机时", "累计金额"}));
        QCOMPARE(m.list->model()->rowCount(), 600);
        QCOMPARE(m.list->currentKhao(), QStringLiteral("0600"));
        QCOMPARE(m.list->model()->rowOf("0257"), 256);
        QCOMPARE(m.cell("0257", "姓 名"), QStringLiteral("会员257"));
        QCOMPARE(m.list->model()->rowOf("9999"), -1);
        QCOMPARE(rows("SELECT czyname, czyxm FROM czyrzh WHERE last_time IS NULL"),
                 QStringList{"system|会员管理"});
        m.press("Quit");
        flushDeletes();
        QVERIFY(!Form_main::instance()->findSubWindow("Form_hyzl"));
        QCOMPARE(rows("SELECT count(*) FROM czyrzh WHERE czyxm='会员管理' AND last_time IS NULL"),
                 QStringList{"0"});
    }

    // "Edit" opens the editor modeless in the frame on the selected card; the list reads itself
    // again after the save and when the editor closes.
    void editFromTheList()
    {
        Members m;
        addCard(m.db, "A1", "甲");
        addCard(m.db, "B1", "乙");
        QVERIFY(m.openList());
        m.selectCard("A1");
        DialogAnswerer none([](QDialog*) { return int(QDialog::Rejected); });
        m.press("Edit");
        QCOMPARE(none.count, 0);
        QVERIFY(!m.list->addFlag());
        auto* e =
            qobject_cast<Form_hyzl_add*>(Form_main::instance()->findSubWindow("Form_hyzl_add"));
        QVERIFY(e);
        QCOMPARE(e->windowTitle(), QStringLiteral("修改"));
        QCOMPARE(e->box(0)->text(), QStringLiteral("A1"));
        // A second "Edit" brings the open editor to the front.
        m.press("Edit");
        QCOMPARE(Form_main::instance()->findSubWindow("Form_hyzl_add"), e);
        type(e, 1, "甲'一");
        click(e, "Command2");
        QVERIFY2(m.messages.messages.isEmpty(), qPrintable(m.messages.lastText()));
        QCOMPARE(m.cell("A1", "姓 名"), QStringLiteral("甲'一"));
        QCOMPARE(m.list->currentKhao(), QStringLiteral("A1"));
        // Changed behind the list's back, then the editor closes.
        m.db.exec("UPDATE user_lb SET bz='后来' WHERE khao='B1'");
        click(e, "Command5");
        flushDeletes();
        QVERIFY(!Form_main::instance()->findSubWindow("Form_hyzl_add"));
        QCOMPARE(m.cell("B1", "备注"), QStringLiteral("后来"));
    }

    // Without a card the commands that act on one do nothing and say nothing.
    void emptyListCommandsDoNothing()
    {
        Members m;
        QVERIFY(m.openList());
        DialogAnswerer answer([](QDialog*) { return int(QDialog::Accepted); });
        for (const char* key : {"Edit", "Del", "AddMoney", "Prinview", "Print", "Find", "Help"})
            m.press(key);
        QCOMPARE(answer.count, 0);
        QVERIFY(m.messages.messages.isEmpty());
        QVERIFY(!Form_main::instance()->findSubWindow("Form_hyzl_add"));
    }

    void deleteAsksAndDeletesOnlyTheSelectedCard()
    {
        Members m;
        addCard(m.db, "A1", "甲");
        addCard(m.db, "B1", "乙");
        addCard(m.db, "C1", "丙");
        m.db.exec("INSERT INTO srmx(rc, czyname, je, js, xm, khao) "
                  "VALUES('2026-03-01', 'system', 10, 0, '开户', 'B1')");
        QVERIFY(m.openList());
        QCOMPARE(m.list->currentKhao(), QStringLiteral("C1"));
        m.selectCard("B1");
        m.messages.answerNext(false);
        m.press("Del");
        QCOMPARE(m.messages.lastText(), QStringLiteral("确实要删除会员 '乙' ?"));
        QCOMPARE(int(m.messages.messages.last().icon), int(MsgIcon::Question));
        QCOMPARE(rows("SELECT khao FROM user_lb ORDER BY rowid"), (QStringList{"A1", "B1", "C1"}));
        m.press("Del");
        QCOMPARE(rows("SELECT khao FROM user_lb ORDER BY rowid"), (QStringList{"A1", "C1"}));
        QCOMPARE(income().size(), 1);
        QCOMPARE(m.list->model()->rowCount(), 2);
        QCOMPARE(m.list->currentKhao(), QStringLiteral("A1"));
    }

    // With the real message box, Enter alone answers No to the delete question.
    void deleteQuestionDefaultsToNo()
    {
        Members m;
        addCard(m.db, "A1", "甲");
        QVERIFY(m.openList());
        installMessageBoxes();
        Messages::setSink(nullptr);
        const SeenBox seen = answerWithEnter([&] { m.press("Del"); });
        Messages::setSink(&m.messages);
        QCOMPARE(seen.text, QStringLiteral("确实要删除会员 '甲' ?"));
        QCOMPARE(seen.title, appTitle());
        QVERIFY(seen.noIsDefault);
        QCOMPARE(rows("SELECT khao FROM user_lb"), QStringList{"A1"});
    }

    // The list's own help menu: the two help entries open the program's help window, the about
    // entry the about box, each modeless and once.
    void helpMenu()
    {
        Members m;
        QVERIFY(m.openList());
        DialogAnswerer answer([](QDialog*) { return int(QDialog::Rejected); });
        auto* menu = m.list->findChild<QMenu*>("menu_main_1");
        QVERIFY(menu);
        QCOMPARE(menu->title(), QStringLiteral("帮助(&H)"));
        QStringList entries;
        for (QAction* a : menu->actions())
            entries << a->objectName() + "=" + a->text();
        QCOMPARE(entries, (QStringList{"help_0=&1.帮助", "help_1=&2.搜索有关帮助",
                                       "help_2=关于" + appTitle()}));
        Form_main* frame = Form_main::instance();
        for (const char* entry : {"help_0", "help_1"}) {
            m.press(entry);
            QWidget* help = frame->findSubWindow("frmHelp");
            QVERIFY2(help, entry);
            help->parentWidget()->close();
            QTRY_VERIFY(!frame->findSubWindow("frmHelp"));
        }
        m.press("help_2");
        m.press("help_2");
        QCoreApplication::processEvents();
        QVERIFY(frame->findSubWindow("frmAbout"));
        QCOMPARE(frame->findChildren<QWidget*>("frmAbout").size(), 1);
        QCOMPARE(answer.count, 0);
        // The list stays usable while the about box is open.
        addCard(m.db, "A1", "甲");
        m.list->refresh();
        QCOMPARE(m.list->currentKhao(), QStringLiteral("A1"));
        frame->findSubWindow("frmAbout")->findChild<QPushButton*>("cmdOK")->click();
        QTRY_VERIFY(!frame->findSubWindow("frmAbout"));
    }

    // The deposit password guards the top-up; a cancelled prompt opens nothing, even after an
    // earlier right password.
    void depositPassword_data()
    {
        QTest::addColumn<QString>("depositPass");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("message");
        QTest::newRow("right") << "888" << true << "888" << true << "";
        QTest::newRow("wrong") << "888" << true << "889" << false << "口令错误，请重新输入！";
        QTest::newRow("compared exactly")
            << "888" << true << "888 " << false << "口令错误，请重新输入！";
        QTest::newRow("cancelled after a right one") << "888" << false << "888" << false << "";
        QTest::newRow("empty matches empty") << "" << true << "" << true << "";
    }
    void depositPassword()
    {
        QFETCH(QString, depositPass);
        QFETCH(bool, confirm);
        QFETCH(QString, typed);
        QFETCH(bool, opens);
        QFETCH(QString, message);
        Members m;
        m.db.exec("UPDATE stcs SET valuenr=? WHERE lx='st' AND sm='存款口令'", {depositPass});
        m.db.reloadParameters();
        addCard(m.db, "C1", "甲");
        QVERIFY(m.openList());
        session().klPass = "888";
        QString shown;
        DialogAnswerer answer([&](QDialog* d) {
            if (d->objectName() == QLatin1String("Form_kl")) {
                d->findChild<QLineEdit*>("Text1")->setText(typed);
                return int(confirm ? QDialog::Accepted : QDialog::Rejected);
            }
            auto* khao = d->findChild<QLineEdit*>("Txtkhao");
            auto* yhm = d->findChild<QLineEdit*>("Txtyhm");
            shown = khao->text() + "|" + yhm->text() + (khao->isReadOnly() ? "|locked" : "") +
                    (yhm->isReadOnly() ? "|locked" : "");
            return int(QDialog::Rejected);
        });
        m.press("AddMoney");
        if (opens)
            QCOMPARE(shown, QStringLiteral("C1|甲|locked|locked"));
        QCOMPARE(answer.seen.contains("Form_hyzl_addmoney"), opens);
        QCOMPARE(m.messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty())
            QCOMPARE(int(m.messages.messages[0].icon), int(MsgIcon::Critical));
        QCOMPARE(income(), QStringList());
    }

    // What the top-up window does with its two amounts.
    void topUpAmounts_data()
    {
        QTest::addColumn<QVariant>("balance");
        QTest::addColumn<QString>("credited");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("message"); // empty: none
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("ykAfter");
        QTest::addColumn<QStringList>("income");
        QTest::newRow("credited 100, paid 80")
            << QVariant(10) << "100"
            << "80"
            << "" << true << "110" << QStringList{"2026-03-02|system|80|0|加款|C1|100"};
        QTest::newRow("paid 0") << QVariant(10) << "30"
                                << "0"
                                << "" << true << "40"
                                << QStringList{"2026-03-02|system|0|0|加款|C1|30"};
        QTest::newRow("negative credited")
            << QVariant(10) << "-4.5"
            << "0"
            << "存入卡中金额不能为负数 ！" << false << "10" << QStringList{};
        QTest::newRow("negative credited and paid")
            << QVariant(10) << "-50"
            << "-50"
            << "存入卡中金额不能为负数 ！" << false << "10" << QStringList{};
        QTest::newRow("negative paid") << QVariant(10) << "50"
                                       << "-50"
                                       << "实付金额不能为负数 ！" << false << "10" << QStringList{};
        QTest::newRow("zero credited")
            << QVariant(10) << "0"
            << "0"
            << "" << true << "10" << QStringList{"2026-03-02|system|0|0|加款|C1|0"};
        QTest::newRow("no balance yet")
            << QVariant() << "20"
            << "20"
            << "" << true << "20" << QStringList{"2026-03-02|system|20|0|加款|C1|20"};
        QTest::newRow("nothing credited") << QVariant(10) << ""
                                          << "80"
                                          << "" << false << "10" << QStringList{};
        QTest::newRow("letters credited")
            << QVariant(10) << "壹百"
            << "80"
            << "存入卡中金额请输入数字 ！" << false << "10" << QStringList{};
        QTest::newRow("second point credited")
            << QVariant(10) << "1.0.0"
            << "80"
            << "存入卡中金额请输入数字 ！" << false << "10" << QStringList{};
        QTest::newRow("nothing paid") << QVariant(10) << "100"
                                      << ""
                                      << "实付金额请输入数字 ！" << false << "10" << QStringList{};
        QTest::newRow("quote paid") << QVariant(10) << "100"
                                    << "8'0"
                                    << "实付金额请输入数字 ！" << false << "10" << QStringList{};
    }
    void topUpAmounts()
    {
        QFETCH(QVariant, balance);
        QFETCH(QString, credited);
        QFETCH(QString, paid);
        QFETCH(QString, message);
        QFETCH(bool, closes);
        QFETCH(QString, ykAfter);
        Members m;
        addCard(m.db, "C1", "甲", balance);
        session().yyDate = QDate(2026, 3, 2);
        Form_hyzl_addmoney w("C1", "甲");
        w.findChild<QLineEdit*>("Txtje")->setText(credited);
        w.findChild<QLineEdit*>("TxtSFje")->setText(paid);
        w.setResult(-1);
        click(&w, "Com_key_0");
        QCOMPARE(m.messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        // A refused sign is refused input: critical, under the application's title.
        if (message.contains(QStringLiteral("负数"))) {
            QCOMPARE(int(m.messages.messages[0].icon), int(MsgIcon::Critical));
            QCOMPARE(m.messages.messages[0].title, appTitle());
            QCOMPARE(w.focusWidget(),
                     w.findChild<QLineEdit*>(credited.startsWith('-') ? "Txtje" : "TxtSFje"));
        }
        QCOMPARE(w.result() == QDialog::Accepted, closes);
        QCOMPARE(scalar("SELECT yk FROM user_lb").toString(), ykAfter);
        QTEST(income(), "income");
    }

    // Enter in a box moves on and presses no button: the credited amount to the paid amount,
    // the paid amount to "确定(&Y)"; Enter there tops up.
    void topUpEnterMovesOn()
    {
        Members m;
        addCard(m.db, "C1", "甲", 10);
        installEnterPressesButtons(); // as the program's desktop set-up does
        Form_hyzl_addmoney w("C1", "甲");
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        auto* je = w.findChild<QLineEdit*>("Txtje");
        auto* sfje = w.findChild<QLineEdit*>("TxtSFje");
        auto* ok = w.findChild<QPushButton*>("Com_key_0");
        QTRY_VERIFY(je->hasFocus());
        QTest::keyClicks(je, "100");
        QTest::keyClick(je, Qt::Key_Return);
        QVERIFY2(m.messages.messages.isEmpty(), qPrintable(m.messages.lastText()));
        QVERIFY(w.isVisible());
        QCOMPARE(QApplication::focusWidget(), sfje);
        QTest::keyClicks(sfje, "80");
        QTest::keyClick(sfje, Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(w.isVisible());
        QCOMPARE(QApplication::focusWidget(), ok);
        QCOMPARE(income(), QStringList());
        QCOMPARE(scalar("SELECT yk FROM user_lb").toString(), QStringLiteral("10"));
        QTest::keyClick(ok, Qt::Key_Return);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(scalar("SELECT yk FROM user_lb").toString(), QStringLiteral("110"));
        QCOMPARE(income(), QStringList{"2026-03-02|system|80|0|加款|C1|100"});
    }

    void topUpQuitWritesNothing()
    {
        Members m;
        addCard(m.db, "C1", "甲", 10);
        Form_hyzl_addmoney w("C1", "甲");
        w.findChild<QLineEdit*>("Txtje")->setText("100");
        w.findChild<QLineEdit*>("TxtSFje")->setText("100");
        click(&w, "Com_key_1");
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QCOMPARE(scalar("SELECT yk FROM user_lb").toString(), QStringLiteral("10"));
        QCOMPARE(income(), QStringList());
    }

    // A card deleted while its top-up window was open gets nothing, and nothing is booked.
    void topUpOfADeletedCard()
    {
        Members m;
        addCard(m.db, "C1", "甲", 10);
        Form_hyzl_addmoney w("C1", "甲");
        m.db.exec("DELETE FROM user_lb");
        w.findChild<QLineEdit*>("Txtje")->setText("100");
        w.findChild<QLineEdit*>("TxtSFje")->setText("100");
        w.setResult(-1);
        click(&w, "Com_key_0");
        QCOMPARE(m.messages.texts(), QStringList{"会员卡不存在，请重新选择！"});
        QVERIFY(w.result() != QDialog::Accepted);
        QCOMPARE(income(), QStringList());
    }

    // A database error in the middle of a top-up leaves the balance and the ledger as they were.
    void topUpFailureChangesNothing()
    {
        Members m;
        addCard(m.db, "C1", "甲", 10);
        m.db.exec("CREATE TRIGGER boom BEFORE INSERT ON srmx BEGIN SELECT RAISE(ABORT, 'disk "
                  "full'); END");
        Form_hyzl_addmoney w("C1", "甲");
        w.findChild<QLineEdit*>("Txtje")->setText("100");
        w.findChild<QLineEdit*>("TxtSFje")->setText("100");
        w.setResult(-1);
        click(&w, "Com_key_0");
        QCOMPARE(m.messages.messages.size(), 1);
        QVERIFY2(m.messages.lastText().startsWith("数据有误，请重新输入!"),
                 qPrintable(m.messages.lastText()));
        QVERIFY(w.result() != QDialog::Accepted);
        QCOMPARE(scalar("SELECT yk FROM user_lb").toString(), QStringLiteral("10"));
        QCOMPARE(rows("SELECT count(*) FROM srmx"), QStringList{"0"});
    }

    void calculatorMissingIsSaid()
    {
        Members m;
        QVERIFY(m.openList());
        setCalculatorCandidates({"no-such-calculator"});
        m.press("Calc");
        setCalculatorCandidates({});
        QCOMPARE(m.messages.texts(), QStringList{"没有找到计算器程序。"});
    }
};

QTEST_MAIN(TestMembersWindow)
#include "tst_members_window.moc"
