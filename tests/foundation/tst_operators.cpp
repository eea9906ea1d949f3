/*
 * Tests operator administration end to end against a fresh TestDb. Frm_czy_setup shows a tree of
 * operators and their rights groups, and its group and item checkboxes write letter strings into
 * czyzd columns. The same form saves discounts, protects the system administrator, and clears
 * passwords or deletes operators after a question. Frm_czy_add adds operators, frm_czy_password
 * changes the current operator's password and counts failed tries, the windows open once each in
 * the main frame with operator-log rows, and Form_kl asks for a password. MessageRecorder captures
 * message boxes and supplies their answers, while DialogAnswerer drives modal dialogs.
 */
#include "app/Form_main.h"
#include "foundation/Database.h"
#include "foundation/Login.h"
#include "foundation/Operators.h"
#include "foundation/Passwords.h"
#include "foundation/Session.h"
#include "foundation/ui/Form_kl.h"
#include "foundation/ui/Frm_czy_add.h"
#include "foundation/ui/Frm_czy_setup.h"
#include "foundation/ui/frm_czy_password.h"
#include "support/WindowSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace velk;
using namespace velk::test;

namespace {

// Reads one column of the named operator's czyzd row; the column name is spliced into the text and
// the operator name is bound as a parameter.
QVariant field(const QString& name, const char* column)
{
    return scalar(
        QStringLiteral("SELECT %1 FROM czyzd WHERE czy_name=?").arg(QLatin1String(column)), {name});
}

int operatorCount() { return scalar("SELECT count(*) FROM czyzd").toInt(); }

// The five rights fill zhda, fjda, zwcl, bbsc and xtgl in that order, so index k of the list is
// the column the tests treat as box k (0 zhda, 1 fjda, 2 zwcl, 4 xtgl).
void addRow(TestDb& db, const QString& name, const QVariant& pass, const QVariantList& rights)
{
    db.exec("INSERT INTO czyzd (czy_name, czy_pass, sys_tag, zhda, fjda, zwcl, bbsc, xtgl) "
            "VALUES (?, ?, 0, ?, ?, ?, ?, ?)",
            QVariantList{name, pass} + rights);
}

// A null QVariant of string type, bound so the insert writes SQL NULL rather than an empty string.
const QVariant Null = QVariant(QMetaType(QMetaType::QString));

void trigger(QWidget* w, const char* action)
{
    auto* a = w->findChild<QAction*>(QLatin1String(action));
    // A failed QVERIFY2 returns from this helper only; the failure is still recorded, but the
    // calling test keeps running.
    QVERIFY2(a, action);
    a->trigger();
}

void click(QWidget* w, const char* button)
{
    auto* b = w->findChild<QPushButton*>(QLatin1String(button));
    QVERIFY2(b, button);
    b->click();
}

void focusIn(QWidget* w, Qt::FocusReason reason = Qt::TabFocusReason)
{
    // The event is sent straight to the widget without moving real focus, so the focus-in handlers
    // run with whatever reason the test chooses.
    QFocusEvent e(QEvent::FocusIn, reason);
    QCoreApplication::sendEvent(w, &e);
}

} // namespace

class TestOperators : public QObject {
    Q_OBJECT
private slots:
    // Letters written by the item boxes of a group, from a stored string, after clicking boxes.
    void itemBoxesWriteLetters_data()
    {
        // Each row names a group box, the letters stored for it, the item boxes clicked and the
        // letters expected. For example, stored "ADE" with item 1 clicked gives "ABDE": the letter
        // is inserted in order, and letters for hidden items are kept.
        QTest::addColumn<int>("box");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QString>("expected");
        QTest::newRow("hidden fjda letters kept")
            << 1 << QVariant("ADE") << QList<int>{1} << "ABDE";
        QTest::newRow("fjda uncheck shown") << 1 << QVariant("ADE") << QList<int>{0} << "DE";
        // A stored single blank holds no letters; clicking the six items in scrambled order still
        // yields "ABCDEF", so the result follows letter order, not click order.
        QTest::newRow("zhda all shown, no G or H")
            << 0 << QVariant(" ") << QList<int>{5, 0, 3, 1, 4, 2} << "ABCDEF";
        QTest::newRow("zhda unlettered items add nothing")
            << 0 << QVariant("B") << QList<int>{6, 7} << "B";
        QTest::newRow("xtgl in item order") << 4 << QVariant("F") << QList<int>{2, 0} << "ACF";
        QTest::newRow("zwcl hidden letters kept") << 2 << QVariant("CK") << QList<int>{1} << "BCK";
        // Unchecking the only shown letter leaves an empty string, not null, so the group stays
        // granted.
        QTest::newRow("last box unchecked leaves empty text")
            << 4 << QVariant("C") << QList<int>{2} << "";
    }
    void itemBoxesWriteLetters()
    {
        QFETCH(int, box);
        QFETCH(QVariant, stored);
        QFETCH(QList<int>, clicks);
        QFETCH(QString, expected);
        TestDb db;
        MessageRecorder msgs;
        // Every rights column starts null except the one under test.
        QVariantList rights{Null, Null, Null, Null, Null};
        rights[box] = stored;
        addRow(db, "张三", Null, rights);

        Frm_czy_setup w;
        const QString caption = rightsGroupByBox(box)->caption;
        QTreeWidgetItem* node = w.groupNode("张三", caption);
        QVERIFY(node);
        // Clicking a group node selects its operator and shows that group's item boxes.
        w.clickNode(node);
        QCOMPARE(w.currentOperator(), QStringLiteral("张三"));
        for (int i : clicks)
            w.itemBox(box, i)->click();

        const QVariant now = field("张三", rightsGroupByBox(box)->field);
        QVERIFY(!now.isNull()); // emptied, still granted
        QCOMPARE(now.toString(), expected);
        // The group node survives even when its letters are emptied.
        QVERIFY(w.groupNode("张三", caption));
        QVERIFY(msgs.messages.isEmpty());
    }

    void itemBoxesShowStoredLetters()
    {
        TestDb db;
        // Blanks around the stored letters are ignored when the boxes are set.
        addRow(db, "张三", Null, {Null, " ADE ", Null, Null, Null});
        Frm_czy_setup w;
        w.clickNode(w.groupNode("张三", "商品管理"));
        QVERIFY(w.itemBox(1, 0)->isChecked());
        QVERIFY(!w.itemBox(1, 1)->isChecked());
        QVERIFY(!w.itemBox(1, 2)->isChecked());
        // Item 3 has no box on screen, yet it is checked from the stored "D", which is how hidden
        // letters survive a rewrite.
        QVERIFY(w.itemBox(1, 3)->isHidden() && w.itemBox(1, 3)->isChecked());
        QVERIFY(w.itemBox(1, 0)->isEnabled());
    }

    void groupBoxGrantsAndRevokes()
    {
        TestDb db;
        MessageRecorder msgs;
        addRow(db, "张三", "123", {"A", Null, Null, Null, Null});
        // With all rights null, 李四 gets an operator node with no group children.
        addRow(db, "李四", "456", {Null, Null, Null, Null, Null});
        Frm_czy_setup w;
        QTreeWidgetItem* op = w.operatorNode("李四");
        QCOMPARE(op->childCount(), 0);
        QVERIFY(w.groupNode("张三", "会员管理"));
        // Box 3 is the bbsc slot, which is hidden in the editor.
        QVERIFY(w.groupBox(3)->isHidden());

        w.clickNode(op);
        QVERIFY(!w.groupBox(2)->isChecked());
        w.groupBox(2)->click();
        // Checking a group grants it with a single blank (no items), adds its node, and turns the
        // operator's image to "open".
        QCOMPARE(field("李四", "zwcl").toString(), QStringLiteral(" "));
        QTreeWidgetItem* added = w.groupNode("李四", "操作员管理");
        QVERIFY(added);
        QCOMPARE(op->data(0, Frm_czy_setup::ImageRole).toString(), QStringLiteral("open"));

        // The new group node is the selection: the next command acts on the same operator.
        msgs.answerNext(false);
        trigger(&w, "password");
        QCOMPARE(msgs.lastText(), QStringLiteral("是否清除操作员'李四'的口令？"));
        QCOMPARE(msgs.messages.last().title, QStringLiteral("权限设置"));

        w.groupBox(2)->click(); // uncheck
        // Unchecking writes NULL, removes the node and turns the image back to "close"; the other
        // operator and the password are untouched.
        QVERIFY(field("李四", "zwcl").isNull());
        QVERIFY(!w.groupNode("李四", "操作员管理"));
        QCOMPARE(op->data(0, Frm_czy_setup::ImageRole).toString(), QStringLiteral("close"));
        QCOMPARE(field("张三", "zhda").toString(), QStringLiteral("A"));
        QCOMPARE(field("李四", "czy_pass").toString(), QStringLiteral("456"));
    }

    void boxesIgnoredBeforeANodeIsShown()
    {
        TestDb db;
        addRow(db, "张三", Null, {Null, Null, Null, Null, Null});
        Frm_czy_setup w;
        // With no node clicked yet, a box click writes nothing to any operator.
        w.groupBox(0)->click();
        QCOMPARE(scalar("SELECT count(*) FROM czyzd WHERE zhda IS NOT NULL AND sys_tag=0").toInt(),
                 0);
    }

    void discount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<double>("stored");
        QTest::newRow("ten refused") << "10" << false << 0.0;
        QTest::newRow("negative refused") << "-1" << false << 0.0;
        QTest::newRow("9.99") << "9.99" << true << 9.99;
        QTest::newRow("zero") << "0" << true << 0.0;
        QTest::newRow("blanks around") << " 8.5 " << true << 8.5;
        // Text is refused, never read as its leading number or as 0 (which grants any discount).
        QTest::newRow("8.5 with text after refused") << "8.5折" << false << 0.0;
        QTest::newRow("no number refused") << "abc" << false << 0.0;
        QTest::newRow("empty refused") << "" << false << 0.0;
        // A second decimal point makes the text refused, not truncated to 8.5.
        QTest::newRow("two points refused") << "8.5.1" << false << 0.0;
    }
    void discount()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(double, stored);
        TestDb db;
        MessageRecorder msgs;
        addRow(db, "张三", Null, {Null, Null, Null, Null, Null});
        db.exec("UPDATE czyzd SET zk=7 WHERE czy_name='张三'");
        Frm_czy_setup w;
        auto* zk = w.findChild<QLineEdit*>("Txtzk");
        w.clickNode(w.operatorNode("张三"));
        QCOMPARE(zk->text(), QStringLiteral("7"));
        zk->setText(text);
        click(&w, "Command1");
        // Every save shows exactly one exclamation message, whether it is refused or accepted.
        QCOMPARE(msgs.messages.size(), 1);
        QCOMPARE(msgs.messages[0].icon, MsgIcon::Exclamation);
        if (accepted) {
            QCOMPARE(msgs.lastText(), QStringLiteral("张三 最大折扣率保存完成。"));
            QCOMPARE(field("张三", "zk").toDouble(), stored);
        } else {
            QCOMPARE(msgs.lastText(), QStringLiteral("折扣率设置错误，请重新设置。"));
            // A refused value leaves the earlier 7 in place.
            QCOMPARE(field("张三", "zk").toDouble(), 7.0);
        }
    }

    void discountNeedsAShownOperator()
    {
        TestDb db;
        MessageRecorder msgs;
        Frm_czy_setup w;
        w.findChild<QLineEdit*>("Txtzk")->setText("8");
        // With no operator shown, the button shows no message and writes nothing, even to the
        // administrator's row.
        click(&w, "Command1");
        QVERIFY(msgs.messages.isEmpty());
        QCOMPARE(field("system", "zk").toDouble(), 0.0);
    }

    void administratorIsProtected()
    {
        TestDb db;
        MessageRecorder msgs;
        db.exec("UPDATE czyzd SET czy_pass='pw' WHERE czy_name='system'");
        Frm_czy_setup w;
        w.clickNode(w.operatorNode("system"));
        // The administrator's visible group boxes are all disabled, and so are his item boxes.
        for (int k : {0, 1, 2, 4})
            QVERIFY(!w.groupBox(k)->isEnabled());
        w.clickNode(w.groupNode("system", "会员管理"));
        QVERIFY(!w.itemBox(0, 0)->isEnabled());

        trigger(&w, "password");
        QCOMPARE(msgs.lastText(), QStringLiteral("不可以清除系统管理员的口令！"));
        QCOMPARE(msgs.messages.last().icon, MsgIcon::Critical);
        QCOMPARE(msgs.messages.last().title, QStringLiteral("权限设置"));
        // Both refusals use critical boxes, and the password and operator count stay as they were.
        trigger(&w, "dele");
        QCOMPARE(msgs.lastText(), QStringLiteral("不可以删除系统管理员！"));
        QCOMPARE(field("system", "czy_pass").toString(), QStringLiteral("pw"));
        QCOMPARE(operatorCount(), 1);

        // His discount can still be saved.
        w.clickNode(w.operatorNode("system"));
        w.findChild<QLineEdit*>("Txtzk")->setText("9");
        click(&w, "Command1");
        QCOMPARE(field("system", "zk").toDouble(), 9.0);
    }

    void clearPasswordAndDelete()
    {
        TestDb db;
        MessageRecorder msgs;
        addRow(db, "张三", "123", {"A", " ", Null, Null, Null});
        Frm_czy_setup w;
        // Selecting a group node makes its operator the target of the commands.
        w.clickNode(w.groupNode("张三", "商品管理"));

        msgs.answerNext(false);
        trigger(&w, "password");
        QCOMPARE(field("张三", "czy_pass").toString(), QStringLiteral("123"));
        msgs.answerNext(true);
        // After the first question is declined, menu_file_3 asks again and, answered yes, clears
        // the password to NULL.
        trigger(&w, "menu_file_3");
        QVERIFY(field("张三", "czy_pass").isNull());

        msgs.answerNext(false);
        trigger(&w, "dele");
        QCOMPARE(msgs.lastText(), QStringLiteral("是否删除操作员'张三'？"));
        QCOMPARE(operatorCount(), 2);
        msgs.answerNext(true);
        // After the decline via "dele", menu_file_1 deletes once answered yes; the tree then keeps
        // only the administrator, and he becomes the current operator.
        trigger(&w, "menu_file_1");
        QCOMPARE(operatorCount(), 1);
        QVERIFY(!w.operatorNode("张三"));
        QCOMPARE(w.tree()->topLevelItemCount(), 1);
        QCOMPARE(w.currentOperator(), QStringLiteral("system"));
    }

    // With the real message box, Enter alone answers No to the questions that destroy.
    void destroyingQuestionsDefaultToNo_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("question");
        QTest::newRow("clear password") << "password"
                                        << "是否清除操作员'张三'的口令？";
        QTest::newRow("delete") << "dele"
                                << "是否删除操作员'张三'？";
    }
    void destroyingQuestionsDefaultToNo()
    {
        QFETCH(QString, action);
        QFETCH(QString, question);
        TestDb db;
        addRow(db, "张三", "123", {" ", Null, Null, Null, Null});
        Frm_czy_setup w;
        w.clickNode(w.operatorNode("张三"));
        // answerWithEnter presses Enter on the real box, and with No as default nothing is cleared
        // or deleted.
        const SeenBox seen = answerWithEnter([&] { trigger(&w, qPrintable(action)); });
        QCOMPARE(seen.text, question);
        QCOMPARE(seen.title, QStringLiteral("权限设置"));
        QVERIFY(seen.noIsDefault);
        QCOMPARE(field("张三", "czy_pass").toString(), QStringLiteral("123"));
        QCOMPARE(operatorCount(), 2);
    }

    // The add dialog stores trimmed names and refuses blanks and duplicates.
    void addOperatorDialog()
    {
        TestDb db;
        MessageRecorder msgs;
        addRow(db, "abc", Null, {Null, Null, Null, Null, Null});
        Frm_czy_setup w;
        // Blanks alone are refused as empty. "abc" and " ABC " are refused as duplicates, so names
        // are trimmed and matched without regard to case. "  新人  " is stored trimmed, "o'brien" is
        // stored with its quote, and the second "新人" is then a duplicate.
        const QStringList typed{"   ", "abc", " ABC ", "  新人  ", "o'brien", "新人"};
        DialogAnswerer answer([&](QDialog* d) {
            auto* add = qobject_cast<Frm_czy_add*>(d);
            for (const QString& name : typed) {
                add->nameBox()->setText(name);
                click(add, "cmdOK");
            }
            // All six names go through one opening of the dialog, which is reported rejected
            // afterwards; the names accepted before that stay stored.
            return int(QDialog::Rejected);
        });
        trigger(&w, "append");
        QCOMPARE(answer.seen, QStringList{"Frm_czy_add"});
        const QStringList expected{"操作员姓名不可以为空！", "操作员姓名不可以重复！",
                                   "操作员姓名不可以重复！", "操作员姓名不可以重复！"};
        QCOMPARE(msgs.texts(), expected);
        for (const RecordedMessage& m : msgs.messages) {
            QCOMPARE(m.icon, MsgIcon::Critical);
            QCOMPARE(m.title, QStringLiteral("权限设置"));
        }
        // The system row, "abc" and the two new names.
        QCOMPARE(operatorCount(), 4);
        for (const char* name : {"新人", "o'brien"}) {
            for (const char* f : {"zhda", "fjda", "zwcl", "xtgl"})
                QCOMPARE(field(name, f).toString(), QStringLiteral(" "));
            QVERIFY(field(name, "bbsc").isNull());
            QVERIFY(field(name, "czy_pass").isNull());
            QCOMPARE(field(name, "sys_tag").toInt(), 0);
            QTreeWidgetItem* node = w.operatorNode(name);
            QVERIFY(node);
            QCOMPARE(node->childCount(), 0);
            QCOMPARE(node->data(0, Frm_czy_setup::ImageRole).toString(), QStringLiteral("close"));
        }

        // Its groups show granted without nodes; unchecking one removes nothing else.
        w.clickNode(w.operatorNode("新人"));
        for (int k : {0, 1, 2, 4})
            QVERIFY(w.groupBox(k)->isChecked() && w.groupBox(k)->isEnabled());
        w.groupBox(1)->click();
        // Unchecking fjda writes NULL, and since the new operator had no group nodes, the child
        // count stays 0.
        QVERIFY(field("新人", "fjda").isNull());
        QCOMPARE(w.operatorNode("新人")->childCount(), 0);
    }

    void passwordChange_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("oldText");
        QTest::addColumn<QString>("newText");
        QTest::addColumn<QString>("confirmText");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QVariant>("after");
        // Each row gives the stored password, the three texts typed, the one message expected and
        // the stored value expected after.
        QTest::newRow("good") << QVariant("123") << "123"
                              << "456"
                              << "456"
                              << "变更口令成功，按任意键返回！" << QVariant("456");
        // " 123 " matches "123" after trimming, and " 789" against "789 " agree once trimmed, but
        // the stored confirmation keeps its trailing blank.
        QTest::newRow("blanks around are trimmed, confirmation stored as typed")
            << QVariant("123") << " 123 "
            << " 789"
            << "789 "
            << "变更口令成功，按任意键返回！" << QVariant("789 ");
        QTest::newRow("null password takes an empty old one")
            << Null << ""
            << "1"
            << "1"
            << "变更口令成功，按任意键返回！" << QVariant("1");
        // The login's rule of case: an old password typed in other letters passes here too.
        QTest::newRow("old password in other case")
            << QVariant("Abc") << "aBC"
            << "Xyz"
            << "Xyz"
            << "变更口令成功，按任意键返回！" << QVariant("XYZ");
        // A stored hash is checked against the trimmed old text in any case, so " K9" passes for
        // "k9".
        QTest::newRow("hashed old password") << QVariant(hashOperatorPassword("k9")) << " K9"
                                             << "new"
                                             << "new"
                                             << "变更口令成功，按任意键返回！" << QVariant("new");
        QTest::newRow("new and confirmation differ")
            << QVariant("123") << "123"
            << "456"
            << "457"
            << "新口令两次不一致,请重新输入!" << QVariant("123");
        // The focus never passed the new box: the confirm still checks the old password.
        QTest::newRow("wrong old password at confirm")
            << QVariant("123") << "999"
            << "456"
            << "456"
            << "输入原口令不正确,请重新输入!" << QVariant("123");
        QTest::newRow("empty old against a real password")
            << QVariant("123") << ""
            << "a"
            << "a"
            << "输入原口令不正确,请重新输入!" << QVariant("123");
    }
    void passwordChange()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, oldText);
        QFETCH(QString, newText);
        QFETCH(QString, confirmText);
        QFETCH(QString, message);
        QFETCH(QVariant, after);
        TestDb db;
        MessageRecorder msgs;
        addRow(db, "张三", stored, {Null, Null, Null, Null, Null});
        session().czyName = QStringLiteral("张三");
        frm_czy_password w;
        auto* ok = w.findChild<QPushButton*>("cmdOK");
        // The OK button starts disabled and is enabled once the texts are set, even where the old
        // text is empty.
        QVERIFY(!ok->isEnabled());
        w.findChild<QLineEdit*>("txtOld")->setText(oldText);
        w.findChild<QLineEdit*>("txtNew")->setText(newText);
        w.findChild<QLineEdit*>("txtConfirm")->setText(confirmText);
        QVERIFY(ok->isEnabled());
        ok->click();
        QCOMPARE(msgs.texts(), QStringList{message});
        QCOMPARE(msgs.messages[0].title, QStringLiteral("口令变更"));
        // Refusals leave the stored value equal to the one before, so only those rows compare it
        // directly.
        if (after == stored) {
            QCOMPARE(field("张三", "czy_pass"), after);
        } else {
            // Stored as a salted hash that the login takes the new password by.
            const QString hash = field("张三", "czy_pass").toString();
            QVERIFY2(isPasswordHash(hash), qPrintable(hash));
            QVERIFY(operatorPasswordMatches(after.toString(), hash));
            // The login path is checked with the lowercased password against the same hash, while
            // a wrong suffix must not match.
            QVERIFY(loginPasswordMatches(after.toString().toLower(), hash));
            QVERIFY(!operatorPasswordMatches(after.toString() + "x", hash));
        }
        // The window closes itself only after a successful change.
        QCOMPARE(w.closedOut(), message.startsWith(QStringLiteral("变更口令成功")));
    }

    void thirdWrongOldPasswordCloses()
    {
        TestDb db;
        MessageRecorder msgs;
        addRow(db, "张三", "123", {Null, Null, Null, Null, Null});
        // The session name carries blanks, yet the operator is still found and the message names
        // him trimmed.
        session().czyName = QStringLiteral(" 张三 ");
        frm_czy_password w;
        auto* newBox = w.findChild<QLineEdit*>("txtNew");
        for (QLineEdit* e : w.findChildren<QLineEdit*>())
            QCOMPARE(e->maxLength(), 9);
        w.findChild<QLineEdit*>("txtOld")->setText("1");
        focusIn(newBox);
        // A wrong old password counts a failure as soon as focus enters the new box with a tab.
        QCOMPARE(w.failures(), 1);
        QVERIFY(!w.closedOut());
        // Coming back to the window with the focus still in the new box is no new try.
        focusIn(newBox, Qt::ActiveWindowFocusReason);
        focusIn(newBox, Qt::PopupFocusReason);
        QCOMPARE(w.failures(), 1);
        QCOMPARE(msgs.messages.size(), 1);
        // A mouse focus-in is a real try, the second failure; onConfirm then checks the old
        // password again for the third, which closes the window.
        focusIn(newBox, Qt::MouseFocusReason);
        w.findChild<QLineEdit*>("txtConfirm")->setText("x");
        newBox->setText("x");
        w.onConfirm();
        QCOMPARE(w.failures(), 3);
        QVERIFY(w.closedOut());
        QCOMPARE(msgs.lastText(), QStringLiteral("对不起,您无权变更操作员'张三'的口令!"));
        QCOMPARE(msgs.messages.size(), 3);
        QCOMPARE(field("张三", "czy_pass").toString(), QStringLiteral("123"));

        // A new opening counts from 0, and a good old password passes the focus check.
        frm_czy_password again;
        again.findChild<QLineEdit*>("txtOld")->setText("123");
        focusIn(again.findChild<QLineEdit*>("txtNew"));
        QCOMPARE(again.failures(), 0);
    }

    // One instance each in the main frame; each writes its operator-log row on open and
    // closes it on close.
    void windowsOpenOnceAndLogTheirCaption()
    {
        TestDb db;
        // A second open() returns the same instance rather than a new window.
        Frm_czy_setup* editor = Frm_czy_setup::open();
        QVERIFY(editor);
        QCOMPARE(Frm_czy_setup::open(), editor);
        frm_czy_password* pw = frm_czy_password::open();
        QVERIFY(pw);
        QCoreApplication::processEvents();
        QCOMPARE(Form_main::instance()->findSubWindow("Frm_czy_setup"), editor);
        const QString openRows = "SELECT group_concat(czyxm, '|') FROM (SELECT czyxm FROM czyrzh "
                                 "WHERE last_time IS NULL ORDER BY tag)";
        // Open log rows in tag order show that each window wrote its caption on opening.
        QCOMPARE(scalar(openRows).toString(), QStringLiteral("操作员权限设置|操作员口令变更"));
        trigger(editor, "exit");
        pw->onCancel();
        // Sub-window removal and the log close may happen after the call returns, so the checks
        // wait with QTRY.
        QTRY_VERIFY(!Form_main::instance()->findSubWindow("Frm_czy_setup"));
        QTRY_VERIFY(!Form_main::instance()->findSubWindow("frm_czy_password"));
        QTRY_COMPARE(scalar("SELECT count(*) FROM czyrzh WHERE last_time IS NULL").toInt(), 0);
        // Both rows were written by the default "system" operator.
        QCOMPARE(scalar("SELECT count(*) FROM czyrzh WHERE czyname='system'").toInt(), 2);
        Form_main::destroyInstance();
    }

    void passwordPrompt()
    {
        TestDb db;
        session().klPass = QStringLiteral("old");
        {
            DialogAnswerer answer([](QDialog* d) {
                // The typed text goes into the session as typed, blanks included.
                d->findChild<QLineEdit*>("Text1")->setText(" 847 ");
                d->findChild<QPushButton*>("cmdOK")->click();
                return d->result();
            });
            QVERIFY(Form_kl::ask());
            QCOMPARE(answer.seen, QStringList{"Form_kl"});
        }
        QCOMPARE(session().klPass, QStringLiteral(" 847 "));
        {
            // Typed, then cancelled: nothing of the earlier password is left behind.
            QString title;
            DialogAnswerer answer([&title](QDialog* d) {
                title = d->windowTitle();
                d->findChild<QLineEdit*>("Text1")->setText("847");
                // Cancel clears the stored password, even though text was typed first.
                d->findChild<QPushButton*>("cmdCancel")->click();
                return d->result();
            });
            QVERIFY(!Form_kl::ask());
            QCOMPARE(title, QStringLiteral("口令"));
        }
        QVERIFY(session().klPass.isEmpty());
        {
            DialogAnswerer answer([](QDialog*) { return int(QDialog::Rejected); });
            // A dialog that is rejected outright also clears an earlier value.
            session().klPass = QStringLiteral("x");
            QVERIFY(!Form_kl::ask());
        }
        QVERIFY(session().klPass.isEmpty());
    }
};

QTEST_MAIN(TestOperators)
#include "tst_operators.moc"
