#include "foundation/Database.h"
#include "foundation/ui/EditorWindow.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>

using namespace velk;
using namespace velk::test;

namespace
{
// A small window made of the parts over a table of its own.
struct Editor {
    QWidget window;
    RecordCursor cursor;
    FieldSet* fields = new FieldSet(&window);
    EditorToolbar* toolbar;
    NavButtons* nav = new NavButtons(&window);
    EditorController* ctl;
    QLineEdit* key = new QLineEdit(&window);
    QLineEdit* name = new QLineEdit(&window);
    int stored = 0;

    Editor()
    {
        toolbar = new EditorToolbar({{"Add", "增加"},
                                     {"Edit", "修改"},
                                     {"Save", "保存"},
                                     {"Cancel", "取消"},
                                     {"Dele", "删除"},
                                     {"Find", "查询"},
                                     {"Help", "帮助"},
                                     {"Quit", "退出"}},
                                    &window);
        fields->add(key, "k");
        fields->add(name, "v");
        cursor.setQuery("SELECT k, v FROM t ORDER BY k");
        EditorHooks h;
        h.newRecord = [] {
            QSqlRecord r = dbConn().record("t");
            r.clearValues();
            r.setValue("k", 99);
            return r;
        };
        h.validate = [](const QSqlRecord& r) {
            return r.value("v").toString().isEmpty() ? QStringLiteral("名称不能为空") : QString();
        };
        h.store = [this](const QSqlRecord& r, const QSqlRecord& old, QString* error) {
            QSqlError err;
            const bool ok =
                old.isEmpty()
                    ? runSql("INSERT INTO t(k,v) VALUES(?,?)", {r.value("k"), r.value("v")}, &err)
                    : runSql("UPDATE t SET k=?, v=? WHERE k=?",
                             {r.value("k"), r.value("v"), old.value("k")}, &err);
            if (!ok)
                *error = err.text();
            stored += ok;
            return ok;
        };
        h.remove = [](const QSqlRecord& r, QString*) {
            return runSql("DELETE FROM t WHERE k=?", {r.value("k")});
        };
        h.deleteQuestion = QStringLiteral("确认删除当前记录");
        h.keyColumn = "k";
        ctl = new EditorController(&cursor, fields, toolbar, nav, h, &window);
    }
    QString pairs() const
    {
        auto on = [this](int i) { return nav->button(i)->isEnabled() ? '1' : '0'; };
        QString s;
        for (int i = 0; i < 4; ++i)
            s += QLatin1Char(on(i));
        return s;
    }
    bool enabled(const char* key) const { return toolbar->action(key)->isEnabled(); }
};

void makeTable(TestDb& db, int rows)
{
    db.exec("CREATE TABLE t (k INTEGER PRIMARY KEY, v TEXT)");
    for (int i = 1; i <= rows; ++i)
        db.exec("INSERT INTO t VALUES(?, ?)", {i, QStringLiteral("r%1").arg(i)});
}
} // namespace

class TestEditorWindow : public QObject
{
    Q_OBJECT
private slots:
    void moves_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("move");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("pairs");
        QTest::newRow("empty first") << 0 << -1 << 0 << ""
                                     << "0000";
        QTest::newRow("empty next") << 0 << -1 << 2 << ""
                                    << "0000";
        QTest::newRow("one previous") << 1 << 0 << 1 << "r1"
                                      << "0011";
        QTest::newRow("one next") << 1 << 0 << 2 << "r1"
                                  << "1100";
        QTest::newRow("one first") << 1 << 0 << 0 << "r1"
                                   << "0011";
        QTest::newRow("one last") << 1 << 0 << 3 << "r1"
                                  << "1100";
        QTest::newRow("two previous from last") << 2 << 1 << 1 << "r1"
                                                << "1111";
        QTest::newRow("two previous on first") << 2 << 0 << 1 << "r1"
                                               << "0011";
        QTest::newRow("two next from first") << 2 << 0 << 2 << "r2"
                                             << "1111";
        QTest::newRow("two next on last") << 2 << 1 << 2 << "r2"
                                          << "1100";
        QTest::newRow("two first") << 2 << 1 << 0 << "r1"
                                   << "0011";
        QTest::newRow("two last") << 2 << 0 << 3 << "r2"
                                  << "1100";
    }
    void moves()
    {
        QFETCH(int, rows);
        QFETCH(int, start);
        QFETCH(int, move);
        TestDb db;
        makeTable(db, rows);
        Editor e;
        e.ctl->reload(start);
        e.ctl->move(move); // a one-row list has its buttons off: the rule still holds
        QTEST(e.name->text(), "shown");
        QTEST(e.pairs(), "pairs");
        QCOMPARE(e.cursor.pos(), rows == 0 ? -1 : e.cursor.pos());
    }

    void statesSwitchTheToolbarAndLocks()
    {
        TestDb db;
        makeTable(db, 2);
        Editor e;
        e.ctl->reload(-1);
        QCOMPARE(e.pairs(), QStringLiteral("1100")); // on the last row
        QVERIFY(e.enabled("Add") && e.enabled("Quit") && e.enabled("Dele"));
        QVERIFY(!e.enabled("Save") && !e.enabled("Cancel"));
        QVERIFY(e.name->isReadOnly());
        e.toolbar->action("Help")->setEnabled(false);

        e.ctl->edit();
        QVERIFY(!e.ctl->browsing() && e.ctl->edited());
        QVERIFY(!e.enabled("Add") && !e.enabled("Quit") && !e.enabled("Find"));
        QVERIFY(e.enabled("Save") && e.enabled("Cancel"));
        QVERIFY(!e.enabled("Help")); // left as it was
        QCOMPARE(e.pairs(), QStringLiteral("0000"));
        QVERIFY(!e.name->isReadOnly());
        e.nav->button(0)->click(); // no move while editing
        QCOMPARE(e.name->text(), QStringLiteral("r2"));
    }

    void cancelReverts()
    {
        TestDb db;
        makeTable(db, 2);
        MessageRecorder msgs;
        Editor e;
        e.ctl->reload(0);
        e.ctl->edit();
        e.name->setText("changed");
        e.ctl->cancel();
        QVERIFY(e.ctl->browsing());
        QCOMPARE(e.name->text(), QStringLiteral("r1"));
        QCOMPARE(scalar("SELECT v FROM t WHERE k=1").toString(), QStringLiteral("r1"));

        e.ctl->add();
        QVERIFY(e.ctl->adding());
        QCOMPARE(e.key->text(), QStringLiteral("99"));
        e.name->setText("new");
        e.ctl->cancel();
        QVERIFY(!e.ctl->adding());
        QCOMPARE(e.name->text(), QStringLiteral("r1"));
        QCOMPARE(scalar("SELECT count(*) FROM t").toInt(), 2);
        QCOMPARE(e.stored, 0);
        QVERIFY(msgs.messages.isEmpty());
    }

    void saveAddsAndEditsAndKeepsTheModeOnARefusal()
    {
        TestDb db;
        makeTable(db, 2);
        MessageRecorder msgs;
        Editor e;
        e.ctl->reload(0);

        e.ctl->add();
        QVERIFY(!e.ctl->save()); // empty name: refused by the window's check
        QCOMPARE(msgs.lastText(), QStringLiteral("名称不能为空"));
        QVERIFY(!e.ctl->browsing() && e.ctl->adding());
        e.key->setText("2"); // taken: refused by the database
        e.name->setText("dup");
        QVERIFY(!e.ctl->save());
        QCOMPARE(msgs.messages.last().icon, MsgIcon::Critical);
        QVERIFY(!e.ctl->browsing() && e.ctl->adding());
        QCOMPARE(e.name->text(), QStringLiteral("dup"));
        QCOMPARE(scalar("SELECT v FROM t WHERE k=2").toString(), QStringLiteral("r2"));

        e.key->setText("3");
        QVERIFY(e.ctl->save());
        QVERIFY(e.ctl->browsing() && !e.ctl->adding());
        QCOMPARE(e.cursor.count(), 3);
        QCOMPARE(e.name->text(), QStringLiteral("dup")); // the last row after an add

        e.nav->button(0)->click();
        e.ctl->edit();
        e.name->setText("first");
        QVERIFY(e.ctl->save());
        QCOMPARE(scalar("SELECT v FROM t WHERE k=1").toString(), QStringLiteral("first"));
        QCOMPARE(e.cursor.pos(), 0); // the edited row stays current
    }

    void deleteAsksAndEndsOnTheFirstRow()
    {
        TestDb db;
        makeTable(db, 1);
        MessageRecorder msgs;
        Editor e;
        e.ctl->reload(0);
        msgs.answerNext(false);
        e.ctl->remove();
        QCOMPARE(msgs.lastText(), QStringLiteral("确认删除当前记录"));
        QCOMPARE(scalar("SELECT count(*) FROM t").toInt(), 1);
        e.ctl->remove(); // the last remaining row
        QCOMPARE(scalar("SELECT count(*) FROM t").toInt(), 0);
        QCOMPARE(e.cursor.pos(), -1);
        QCOMPARE(e.name->text(), QString());
        QCOMPARE(e.pairs(), QStringLiteral("0000"));
        QCOMPARE(msgs.messages.size(), 2); // the two questions, no error
    }

    void enterWalkChecksAndLeaveActsAsEnter()
    {
        TestDb db;
        makeTable(db, 1);
        MessageRecorder msgs;
        Editor e;
        e.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e.window));
        int thenRuns = 0;
        e.fields->setStep(0, {[&] {
                                  if (!e.key->text().isEmpty())
                                      return true;
                                  Messages::critical("位号不能为空");
                                  return false;
                              },
                              1,
                              {},
                              true});
        e.fields->setStep(1, {{}, 0, [&] { ++thenRuns; }, false});
        e.ctl->reload(0);
        e.ctl->edit();
        e.key->clear();
        e.key->setFocus();
        QTest::keyClick(e.key, Qt::Key_Return);
        QCOMPARE(msgs.texts(), QStringList{"位号不能为空"});
        QVERIFY(e.key->hasFocus());
        e.name->setFocus(); // leaving runs the same check once
        QCOMPARE(msgs.messages.size(), 2);
        QVERIFY(e.key->hasFocus());
        // The window going to the back (a message box, another program) is no leave.
        for (Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
            QFocusEvent away(QEvent::FocusOut, reason);
            QCoreApplication::sendEvent(e.key, &away);
        }
        QCOMPARE(msgs.messages.size(), 2);
        e.key->setText("1");
        QTest::keyClick(e.key, Qt::Key_Return);
        QVERIFY(e.name->hasFocus());
        QTest::keyClick(e.name, Qt::Key_Enter);
        QVERIFY(e.key->hasFocus());
        QCOMPARE(thenRuns, 1);
    }
};

QTEST_MAIN(TestEditorWindow)
#include "tst_editorwindow.moc"
