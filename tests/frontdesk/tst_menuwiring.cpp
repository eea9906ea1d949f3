/*
 * Drives the front desk menu from a fixture login and checks five things. Each management entry
 * opens its window in the main frame exactly once. A missing right shuts both the menu entry and
 * any button leading to the same window. The modal and backup entries run their dialog and write a
 * backup. Exiting with automatic backup asks first and backs up only when the frame really closes.
 * Rights saved in the operator editor take effect at the next login. Every test builds its own
 * DeskFixture and reaches the database, the message recorder and the login through it, while
 * DialogAnswerer answers modal dialogs and records their names in seen.
 */
#include "app/Form_main.h"
#include "charging/TableChecks.h"
#include "foundation/Database.h"
#include "foundation/Maintenance.h"
#include "foundation/Parameters.h"
#include "foundation/Session.h"
#include "foundation/Shell.h"
#include "foundation/ui/Frm_active.h"
#include "foundation/ui/Frm_czy_setup.h"
#include "foundation/ui/frm_syskey.h"
#include "frontdesk/ui/Form_menu.h"
#include "support/DeskFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace velk;
using namespace velk::test;

namespace {

using Desk = DeskFixture;

} // namespace

// The discount check as the settle command runs it: its refusal shown.
static bool discountShown(const QString& op, double rate)
{
    // The outcome is shown before the flag is returned, so a refused rate leaves one message in
    // the recorder while an allowed rate leaves none, as rightsFromEditorToFrontDesk counts.
    const DiscountCheck c = checkDiscount(op, rate);
    showOutcome(c.outcome());
    return c.allowed;
}

class TestMenuWiring : public QObject {
    Q_OBJECT
private slots:
    // Each management entry opens its window, once, inside the main frame.
    void entryOpensItsWindow_data()
    {
        // entry is the action name handed to desk->action and window the objectName the sub-window
        // must carry; help_1 and help_2 both expect frmHelp, so two entries may share one window.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("window");
        QTest::newRow("hall tables") << "mset_2"
                                     << "Form_whdy";
        QTest::newRow("tariff periods") << "mset_4"
                                        << "FrmsFbz";
        QTest::newRow("parameters") << "mset_5"
                                    << "FrmstcsSET";
        QTest::newRow("purge") << "mset_6"
                               << "FrmClearData";
        QTest::newRow("tariff plans") << "mset_8"
                                      << "FrmsFbzFA";
        QTest::newRow("operators") << "czygl_1"
                                   << "Frm_czy_setup";
        QTest::newRow("members") << "gl_1"
                                 << "Form_hyzl";
        QTest::newRow("help") << "help_1"
                              << "frmHelp";
        QTest::newRow("help search") << "help_2"
                                     << "frmHelp";
        QTest::newRow("password change") << "czygl_2"
                                         << "frm_czy_password";
        QTest::newRow("operator log") << "czygl_3"
                                      << "Frm_czyrz";
        QTest::newRow("goods catalogue") << "spgl_1"
                                         << "Form_spbmdy";
        QTest::newRow("shift statement") << "find_1"
                                         << "Form_dtrb";
        QTest::newRow("daily report") << "find_2"
                                      << "Form_rb";
        QTest::newRow("table-fee analysis") << "find_3"
                                            << "Form_yyfx";
        QTest::newRow("goods analysis") << "find_4"
                                        << "Form_yyfxsp";
        QTest::newRow("stock balance") << "spgl_4"
                                       << "Form_sfjcJs";
        QTest::newRow("member bills") << "find_5"
                                      << "FrmHYxfFind";
        QTest::newRow("member accounts") << "find_6"
                                         << "FrmHYxfHz";
        QTest::newRow("about") << "help_about"
                               << "frmAbout";
    }
    void entryOpensItsWindow()
    {
        QFETCH(QString, entry);
        QFETCH(QString, window);
        Desk d;
        Form_menu* desk = d.login();
        QVERIFY(desk);
        QVERIFY2(desk->action(entry)->isEnabled(), qPrintable(entry));
        // Triggered twice on purpose: the second trigger must reuse the open window instead of
        // building another one, which the count of exactly one below checks.
        desk->action(entry)->trigger();
        desk->action(entry)->trigger();
        QCoreApplication::processEvents();
        QWidget* w = Form_main::instance()->findSubWindow(window);
        QVERIFY2(w, qPrintable(window));
        int count = 0;
        // findChildren already matches by name; counting every match rather than taking the first
        // is what exposes a duplicate window.
        for (QWidget* c : Form_main::instance()->findChildren<QWidget*>(window))
            count += c->objectName() == window ? 1 : 0;
        QCOMPARE(count, 1);
    }

    // Every way into a window that a right guards is shut to an operator who has every right
    // but that one: the entry or button is disabled, and pressing it opens nothing.
    void pathWithoutItsRightIsShut_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("window");
        // field is a rights column of czyzd, letter the one right taken away, and path either an
        // action name or the special FrmsFbz.Command1 button path handled in the test.
        struct Row {
            const char *field, *letter, *path, *window;
        };
        // Two windows have two ways in: FrmsFbzFA through mset_8 and through the periods window's
        // Command1, and Form_spgl_zc through spgl_3 and Xs; each way is its own row.
        const Row rows[] = {
            {"zhda", "A", "gl_1", "Form_hyzl"},
            {"zhda", "B", "mset_2", "Form_whdy"},
            {"zhda", "C", "mset_4", "FrmsFbz"},
            {"zhda", "D", "mset_6", "FrmClearData"},
            {"zhda", "E", "mset_5", "FrmstcsSET"},
            {"zhda", "F", "mset_8", "FrmsFbzFA"},
            {"zhda", "F", "FrmsFbz.Command1", "FrmsFbzFA"},
            {"fjda", "A", "spgl_1", "Form_spbmdy"},
            {"fjda", "B", "spgl_2", "Form_spgl_sr"},
            {"fjda", "C", "spgl_3", "Form_spgl_zc"},
            {"fjda", "C", "Xs", "Form_spgl_zc"},
            {"zwcl", "A", "czygl_1", "Frm_czy_setup"},
            {"zwcl", "B", "czygl_3", "Frm_czyrz"},
            {"xtgl", "A", "find_1", "Form_dtrb"},
            {"xtgl", "B", "find_2", "Form_rb"},
            {"xtgl", "C", "find_3", "Form_yyfx"},
            {"xtgl", "D", "find_4", "Form_yyfxsp"},
            {"xtgl", "E", "find_5", "FrmHYxfFind"},
            {"xtgl", "F", "find_6", "FrmHYxfHz"},
        };
        for (const Row& r : rows)
            QTest::addRow("%s %s %s", r.field, r.letter, r.path)
                << r.field << r.letter << r.path << r.window;
    }
    void pathWithoutItsRightIsShut()
    {
        QFETCH(QString, field);
        QFETCH(QString, letter);
        QFETCH(QString, path);
        QFETCH(QString, window);
        Desk d;
        // Any dialog would be accepted, yet seen must stay empty at the end, so a shut path may
        // neither open a sub-window nor raise a dialog.
        DialogAnswerer answers([](QDialog*) { return int(QDialog::Accepted); });
        QVariantList rights;
        // Each of the four rights columns gets A to J, minus the tested letter in its own column:
        // for zhda and C, zhda holds ABDEFGHIJ and the other three ABCDEFGHIJ.
        for (const char* f : {"zhda", "fjda", "zwcl", "xtgl"}) {
            QString letters("ABCDEFGHIJ");
            if (f == field)
                letters.remove(letter);
            rights << letters;
        }
        // The four placeholders take the rights in loop order, which must match the column order
        // zhda, fjda, zwcl, xtgl; the operator has no password, sys_tag 0 and zk 0.
        d.db.exec("INSERT INTO czyzd (czy_name, czy_pass, sys_tag, zk, zhda, fjda, zwcl, xtgl) "
                  "VALUES ('李四', NULL, 0, 0, ?, ?, ?, ?)",
                  rights);
        Form_menu* desk = d.login(QString(), QStringLiteral("李四"));
        QVERIFY(desk);

        // Opening mset_4 first works in this row because only F is removed from zhda, while mset_4
        // is guarded by zhda C.
        if (path == "FrmsFbz.Command1") {
            // The tariff periods window's own button to the plans.
            desk->action("mset_4")->trigger();
            QWidget* periods = Form_main::instance()->findSubWindow("FrmsFbz");
            QVERIFY(periods);
            auto* plans = periods->findChild<QPushButton*>("Command1");
            QVERIFY(!plans->isEnabled());
            plans->click();
        } else {
            QVERIFY(!desk->action(path)->isEnabled());
            desk->action(path)->trigger();
        }
        QCoreApplication::processEvents();
        QVERIFY(!Form_main::instance()->findSubWindow(window));
        QCOMPARE(answers.seen, QStringList{});
    }

    // The modal entry runs its dialog; the backup entry writes a backup beside the file.
    void modalEntriesAndBackup()
    {
        Desk d;
        // Rejecting every dialog lets the modal Frm_pathset close without changes; seen records
        // its name.
        DialogAnswerer answers([](QDialog*) { return int(QDialog::Rejected); });
        Form_menu* desk = d.login();
        QVERIFY(desk);
        desk->action("mset_9")->trigger();
        QCOMPARE(answers.seen, QStringList{"Frm_pathset"});

        // The backup name comes from the database folder and the current clock; asserting it is
        // absent first makes its existence afterwards the work of mset_A, and removing it at the
        // end keeps a later run from finding it already there.
        const QString target = backupTargetName(session().dbFolder, Clock::now());
        QVERIFY(!QFileInfo::exists(target));
        desk->action("mset_A")->trigger();
        QVERIFY2(QFileInfo::exists(target), qPrintable(target));
        QVERIFY(isVelkDatabase(target));
        QFile::remove(target);
    }

    // Exit with automatic backup on: the question, then the backup, then the end.
    void exitBacksUpWhenAsked()
    {
        Desk d;
        // Turns automatic backup on through the parameter row found by its sm text; the reload is
        // what makes params() see the new value, as the next check confirms.
        d.db.exec("UPDATE stcs SET valuenr='1' WHERE sm='是否自动备份数据库'");
        d.db.reloadParameters();
        QVERIFY(params().autoBackup);
        Form_menu* desk = d.login();
        QVERIFY(desk);
        const QString target = backupTargetName(session().dbFolder, Clock::now());
        // First answer no: the exit entry must then neither end the program nor write the backup,
        // so EndRecorder stays at zero and the file is absent.
        d.messages.answerNext(false);
        desk->action("mset_exit")->trigger();
        QCOMPARE(EndRecorder::count(), 0);
        QVERIFY(!QFileInfo::exists(target));
        // Then answer yes and close the frame itself: the end is recorded exactly once and only
        // now does the backup appear.
        d.messages.answerNext(true);
        Form_main::instance()->close();
        QCOMPARE(EndRecorder::count(), 1);
        QVERIFY(QFileInfo::exists(target));
        QFile::remove(target);
    }

    // Rights set in the operator editor decide, after a new login, which front desk entries
    // are enabled and how far the operator may discount.
    void rightsFromEditorToFrontDesk()
    {
        Desk d;
        // The new operator starts with every rights column and the discount NULL, so all the
        // rights it ends up with come from the editor.
        d.db.exec(
            "INSERT INTO czyzd (czy_name, czy_pass, sys_tag, zk, zhda, fjda, zwcl, bbsc, xtgl) "
            "VALUES ('李四', NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL)");
        Form_menu* desk = d.login();
        QVERIFY(desk);
        desk->action("czygl_1")->trigger();
        auto* editor =
            qobject_cast<Frm_czy_setup*>(Form_main::instance()->findSubWindow("Frm_czy_setup"));
        QVERIFY(editor);

        // 会员管理: 台位设置 (B) and 计费方案设定 (F); 操作员管理: 操作员日志 (B); discount 8.
        editor->clickNode(editor->operatorNode("李四"));
        // Item index n saves as letter A plus n: items 1 and 5 of group 0 give zhda BF and item 1
        // of group 2 gives zwcl B, as the reads after Command1 show.
        editor->groupBox(0)->click(); // grants the group
        editor->groupBox(2)->click();
        editor->clickNode(editor->groupNode("李四", "会员管理"));
        editor->itemBox(0, 1)->click();
        editor->itemBox(0, 5)->click();
        editor->clickNode(editor->groupNode("李四", "操作员管理"));
        editor->itemBox(2, 1)->click();
        editor->clickNode(editor->operatorNode("李四"));
        editor->findChild<QLineEdit*>("Txtzk")->setText("8");
        editor->findChild<QPushButton*>("Command1")->click();
        QCOMPARE(scalar("SELECT zhda FROM czyzd WHERE czy_name='李四'").toString(),
                 QStringLiteral("BF"));
        QCOMPARE(scalar("SELECT zwcl FROM czyzd WHERE czy_name='李四'").toString(),
                 QStringLiteral("B"));

        // Nothing changes for the running session; the next login reads the rights.
        QVERIFY(desk->action("mset_4")->isEnabled());
        // mset_3 changes the operator; flushDeletes runs before the new login so the windows the
        // change closed are gone when the frame is searched.
        desk->action("mset_3")->trigger();
        flushDeletes();
        desk = d.login(QString(), QStringLiteral("李四"));
        QVERIFY(desk);
        QCOMPARE(session().czyName, QStringLiteral("李四"));
        QVERIFY(!Form_main::instance()->findSubWindow("Frm_czy_setup")); // closed at the change
        QStringList enabled;
        // Only the rights-gated entries are collected and then sorted, so their order in
        // gatedEntries does not matter; zwcl B enables czygl_3, zhda B mset_2 and zhda F mset_8,
        // the same pairs pathWithoutItsRightIsShut uses.
        for (const QString& n : Form_menu::gatedEntries())
            if (desk->action(n)->isEnabled())
                enabled << n;
        enabled.sort();
        QCOMPARE(enabled, (QStringList{"czygl_3", "mset_2", "mset_8"}));

        d.messages.clear();
        // With zk 8 the rates 8 and 9 pass and 7 is refused, so the stored value is the lowest
        // rate allowed; clearing the messages first lets the count of one show that only the
        // refusal was displayed.
        QVERIFY(discountShown(QStringLiteral("李四"), 8));
        QVERIFY(discountShown(QStringLiteral("李四"), 9));
        QVERIFY(!discountShown(QStringLiteral("李四"), 7));
        QCOMPARE(d.messages.messages.size(), 1);
    }
};

QTEST_MAIN(TestMenuWiring)
#include "tst_menuwiring.moc"
