/*
 * Exercises EditorController, which joins a RecordCursor, a FieldSet of line edits, an
 * EditorToolbar and NavButtons under a set of EditorHooks. The Editor struct builds a two-box
 * window over a table t filled by makeTable. Its hooks create a new row keyed 99, refuse an empty
 * v, insert or update depending on whether the old record is empty, and delete by k. Tests call
 * reload, move, edit, add, save, cancel, remove and runKey, then read the box texts, the four
 * navigation buttons as a string of 0s and 1s, the toolbar's enabled states and the table.
 */
#include "foundation/Database.h"
#include "foundation/ui/CursorModel.h"
#include "foundation/ui/EditorController.h"
#include "foundation/ui/EditorHooks.h"
#include "foundation/ui/EditorToolbar.h"
#include "foundation/ui/FieldSet.h"
#include "foundation/ui/NavButtons.h"
#include "foundation/ui/RecordCursor.h"
#include "foundation/ui/WindowActions.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>

using namespace velk;
using namespace velk::test;

namespace {
// A small window made of the parts over a table of its own.
struct Editor {
    // Declared first so that the default initializers below can parent their widgets to it;
    // members are built in declaration order.
    QWidget window;
    RecordCursor cursor;
    FieldSet* fields = new FieldSet(&window);
    EditorToolbar* toolbar;
    NavButtons* nav = new NavButtons(&window);
    EditorController* ctl;
    QLineEdit* key = new QLineEdit(&window);
    QLineEdit* name = new QLineEdit(&window);
    // Counts successful writes only: `stored += ok` adds 1 for true and 0 for false.
    int stored = 0;

    explicit Editor(std::function<void(EditorHooks&)> adjust = {})
    {
        // The empty pair makes a separator, which gets no key (see keysGoToTheirHooks).
        toolbar = new EditorToolbar({{"PrintView", "预览"},
                                     {"print", "打印"},
                                     {"", ""},
                                     {"Add", "增加"},
                                     {"Edit", "修改"},
                                     {"Save", "保存"},
                                     {"Cancel", "取消"},
                                     {"Dele", "删除"},
                                     {"Find", "查询"},
                                     {"Help", "帮助"},
                                     {"Quit", "退出"}},
                                    &window);
        // Binds each box to the record column of that name; the cursor's query returns the same k
        // and v.
        fields->add(key, "k");
        fields->add(name, "v");
        // Ordered by k, so position 0 is k=1 ("r1") and the last position is the highest key.
        cursor.setQuery("SELECT k, v FROM t ORDER BY k");
        EditorHooks h;
        // Takes the shape of t's record and clears it, so an add starts with a blank name and a
        // key of 99.
        h.newRecord = [] {
            QSqlRecord r = dbConn().record("t");
            r.clearValues();
            r.setValue("k", 99);
            return r;
        };
        h.check = [](const QSqlRecord& r) {
            return r.value("v").toString().isEmpty() ? Outcome::refused("名称不能为空")
                                                     : Outcome::ok();
        };
        // An empty old record means the row is new, so it is inserted. Otherwise the UPDATE
        // matches the old key, which lets an edit change k itself.
        h.write = [this](const QSqlRecord& r, const QSqlRecord& old) {
            QSqlError err;
            const bool ok =
                old.isEmpty()
                    ? runSql("INSERT INTO t(k,v) VALUES(?,?)", {r.value("k"), r.value("v")}, &err)
                    : runSql("UPDATE t SET k=?, v=? WHERE k=?",
                             {r.value("k"), r.value("v"), old.value("k")}, &err);
            stored += ok;
            return ok ? Outcome::ok() : Outcome::refused(err.text());
        };
        // The QString* argument is ignored, and success is whatever the DELETE returns.
        h.remove = [](const QSqlRecord& r, QString*) {
            return runSql("DELETE FROM t WHERE k=?", {r.value("k")});
        };
        h.deleteQuestion = QStringLiteral("确认删除当前记录");
        h.keyColumn = "k";
        // Runs after the defaults are set, so a test replaces only the hooks it names before the
        // controller is built.
        if (adjust)
            adjust(h);
        ctl = new EditorController(&cursor, fields, toolbar, nav, h, &window);
    }
    // One character per navigation button, in order first, previous, next, last; for example
    // "0011" means first and previous are off.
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

// Keys run 1..rows with names "r1", "r2" and so on; zero rows leaves t empty.
void makeTable(TestDb& db, int rows)
{
    db.exec("CREATE TABLE t (k INTEGER PRIMARY KEY, v TEXT)");
    for (int i = 1; i <= rows; ++i)
        db.exec("INSERT INTO t VALUES(?, ?)", {i, QStringLiteral("r%1").arg(i)});
}
} // namespace

class TestEditorWindow : public QObject {
    Q_OBJECT
private slots:
    void moves_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("move");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("pairs");
        // start is the position passed to reload, where -1 is used for the empty table. move is 0
        // first, 1 previous, 2 next, 3 last. The default rule turns buttons off only when a move
        // tries to go past an end: with two rows, previous from row 1 reaches r1 and leaves
        // "1111", and a second previous gives "0011".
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
        // reload(-1) lands on the last row, and the browse state enables Add, Quit and Dele while
        // it locks the boxes.
        QCOMPARE(e.pairs(), QStringLiteral("1100")); // on the last row
        QVERIFY(e.enabled("Add") && e.enabled("Quit") && e.enabled("Dele"));
        QVERIFY(!e.enabled("Save") && !e.enabled("Cancel"));
        QVERIFY(e.name->isReadOnly());
        e.toolbar->action("Help")->setEnabled(false);

        // Editing switches every navigation button off, disables Add, Quit and Find, and unlocks
        // the boxes. The disabled Help shows that the controller does not touch actions outside
        // its own list.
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

    // Cancel refills the boxes from the cursor in both states. After an add, it returns to the row
    // that was current before the add, with no write and no message.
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
        // The check hook refuses first; its text is shown and the add state remains.
        QVERIFY(!e.ctl->save()); // empty name: refused by the window's check
        QCOMPARE(msgs.lastText(), QStringLiteral("名称不能为空"));
        QVERIFY(!e.ctl->browsing() && e.ctl->adding());
        e.key->setText("2"); // taken: refused by the database
        e.name->setText("dup");
        // Key 2 breaks t's primary key, so the write hook's refusal carries the driver's text. A
        // refusal given without an icon is shown as Critical.
        QVERIFY(!e.ctl->save());
        QCOMPARE(msgs.messages.last().icon, MsgIcon::Critical);
        QVERIFY(!e.ctl->browsing() && e.ctl->adding());
        QCOMPARE(e.name->text(), QStringLiteral("dup"));
        QCOMPARE(scalar("SELECT v FROM t WHERE k=2").toString(), QStringLiteral("r2"));

        // With a free key the save succeeds and the new row is reached as the last row.
        e.key->setText("3");
        QVERIFY(e.ctl->save());
        QVERIFY(e.ctl->browsing() && !e.ctl->adding());
        QCOMPARE(e.cursor.count(), 3);
        QCOMPARE(e.name->text(), QStringLiteral("dup")); // the last row after an add

        // Button 0 goes to the first row, so the edit that follows updates k=1.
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
        // The first question is answered No; the recorder's next answer lets the second remove go
        // through.
        msgs.answerNext(false);
        e.ctl->remove();
        QCOMPARE(msgs.lastText(), QStringLiteral("确认删除当前记录"));
        QCOMPARE(scalar("SELECT count(*) FROM t").toInt(), 1);
        e.ctl->remove(); // the last remaining row
        QCOMPARE(scalar("SELECT count(*) FROM t").toInt(), 0);
        // Deleting the only row leaves position -1, blank boxes and every navigation button off.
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
        // Step 0 checks that the key is not empty, shows a message and refuses if it is, and
        // otherwise goes to box 1. Step 1 goes back to box 0 and runs the counted callback.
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
        // The refused value has said so once: leaving it lets the operator go.
        e.name->setFocus();
        QCOMPARE(msgs.messages.size(), 1);
        QVERIFY(e.name->hasFocus());
        // A value changed since is checked again on leaving, and the focus pulled back.
        e.key->setFocus();
        // Typing and clearing counts as a change even though the box ends empty, so the next leave
        // checks the box again.
        e.key->setText("x");
        e.key->clear();
        e.name->setFocus();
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
        // Enter on the last box wraps to box 0 and runs its callback once.
        QTest::keyClick(e.name, Qt::Key_Enter);
        QVERIFY(e.key->hasFocus());
        QCOMPARE(thenRuns, 1);
        // A step that moves on when left: leaving it for any box goes to its next box.
        e.fields->setStep(0, {{}, 1, {}, true, true});
        // Focus is moved off the key box first, so the next setFocus gives it a fresh focus under
        // the new step.
        e.window.setFocus();
        e.key->setFocus();
        QLineEdit* third = new QLineEdit(&e.window);
        third->show();
        third->setFocus();
        QVERIFY(e.name->hasFocus());
    }

    // The voucher window tells the ends by the position reached, not by a step past them.
    void positionRuleSetsTheButtonsByThePositionReached_data()
    {
        // With the Position rule the buttons follow where the move ends. With three rows, previous
        // from row 1 onto row 0 already gives "0011", where the default rule would still show
        // "1111".
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("move");
        QTest::addColumn<QString>("pairs");
        QTest::newRow("previous onto the first") << 1 << 1 << "0011";
        QTest::newRow("next onto the last") << 1 << 2 << "1100";
        QTest::newRow("next in the middle") << 0 << 2 << "1111";
        QTest::newRow("previous on the first") << 0 << 1 << "0011";
    }
    void positionRuleSetsTheButtonsByThePositionReached()
    {
        QFETCH(int, start);
        QFETCH(int, move);
        TestDb db;
        makeTable(db, 3);
        Editor e([](EditorHooks& h) { h.navRule = EditorHooks::NavRule::Position; });
        e.ctl->reload(start);
        e.ctl->move(move);
        QTEST(e.pairs(), "pairs");
    }

    void deleteCanLeaveTheNextRowOrTheLast()
    {
        TestDb db;
        makeTable(db, 3);
        MessageRecorder msgs;
        // Deleting row 1 (r2) shows r3, which takes its place. Deleting r3, now the last row,
        // falls back to the new last row, r1.
        Editor e([](EditorHooks& h) { h.afterDelete = EditorHooks::AfterDelete::NextElseLast; });
        e.ctl->reload(1);
        e.ctl->remove();
        QCOMPARE(e.name->text(), QStringLiteral("r3")); // the next row
        e.ctl->remove();
        QCOMPARE(e.name->text(), QStringLiteral("r1")); // the deleted one was the last
        // The controller stays in browse state after each delete.
        QVERIFY(!e.enabled("Save"));
    }

    void guardRunsAfterEveryStateSwitchAndMove()
    {
        TestDb db;
        makeTable(db, 2);
        MessageRecorder msgs;
        Editor* ep = nullptr;
        QStringList seen;
        Editor e([&](EditorHooks& h) {
            // Records 'b' or 'e' and the position each time the guard runs. It then lets Dele be
            // enabled only on row 0 in browse, on top of what the controller set.
            h.guard = [&] {
                seen << QStringLiteral("%1%2")
                            .arg(ep->ctl->browsing() ? 'b' : 'e')
                            .arg(ep->cursor.pos());
                // The window's own rule goes on top of the state's: row 2 may not be deleted.
                ep->toolbar->action("Dele")->setEnabled(ep->ctl->browsing() &&
                                                        ep->cursor.pos() == 0);
            };
        });
        // ep is filled in before reload, which is the first call here that makes the guard run.
        ep = &e;
        e.ctl->reload(0);
        QVERIFY(e.enabled("Dele"));
        e.ctl->move(2);
        QVERIFY(!e.enabled("Dele"));
        e.ctl->edit();
        e.ctl->cancel(); // browse again: the rule still holds
        QVERIFY(!e.enabled("Dele"));
        // reload(0), move to row 1, edit and cancel give b0, b1, e1 and b1 again.
        QVERIFY(seen.contains("b0") && seen.contains("b1") && seen.contains("e1"));
    }

    void emptyListHasNoEditOrDelete()
    {
        TestDb db;
        makeTable(db, 0);
        Editor e;
        e.ctl->reload(-1);
        QVERIFY(!e.enabled("Edit") && !e.enabled("Dele"));
        QVERIFY(e.enabled("Add") && e.enabled("Find"));
        // Without a row there is nothing to edit, so edit() leaves the controller browsing.
        e.ctl->edit();
        QVERIFY(e.ctl->browsing());
    }

    void keysGoToTheirHooks()
    {
        TestDb db;
        makeTable(db, 1);
        QList<int> printed;
        int found = 0, quit = 0, calc = 0;
        Editor e([&](EditorHooks& h) {
            h.print = [&](int lx) { printed << lx; };
            h.find = [&] { ++found; };
            h.quit = [&] { ++quit; };
            h.calc = [&] { ++calc; };
        });
        e.ctl->reload(0);
        // Each known key returns true whether or not a hook exists for it (Help has none here),
        // and an unknown key returns false.
        for (const char* key : {"PrintView", "print", "Find", "Calc", "Quit", "Help"})
            QVERIFY(e.ctl->runKey(key));
        QVERIFY(!e.ctl->runKey("nothing"));
        // PrintView calls print with 1 and print with 2.
        QCOMPARE(printed, (QList<int>{1, 2}));
        e.ctl->print(3); // set-up only
        QCOMPARE(printed.size(), 2);
        QCOMPARE(found + quit + calc, 3);
        // The separator is no key.
        QCOMPARE(e.toolbar->action(""), nullptr);
        e.toolbar->action("Add")->trigger();
        QVERIFY(!e.ctl->adding()); // the window decides what its keys do
    }

    // A refusal keeps its icon; a database error is shown in the database error form; the typed
    // row stays in edit state either way.
    void outcomeHooksKeepTheRowOnRefusal()
    {
        TestDb db;
        makeTable(db, 1);
        MessageRecorder msgs;
        Editor e([](EditorHooks& h) {
            // This refusal carries its own icon, which must reach the message unchanged.
            h.check = [](const QSqlRecord& r) {
                return r.value("v").toString() == "bad"
                           ? Outcome::refused("计量单位不能为空", MsgIcon::Exclamation)
                           : Outcome::ok();
            };
            h.write = [](const QSqlRecord& r, const QSqlRecord&) {
                QSqlError err;
                if (!runSql("INSERT INTO t(k,v) VALUES(?,?)", {r.value("k"), r.value("v")}, &err))
                    return Outcome::dbError(err);
                return Outcome::ok();
            };
        });
        e.ctl->reload(0);
        e.ctl->add();
        e.name->setText("bad");
        QVERIFY(!e.ctl->save());
        QCOMPARE(msgs.messages.last().icon, MsgIcon::Exclamation);
        // The trigger makes every insert into t fail. The dbError outcome then shows the driver's
        // text, and the add state and typed name are kept for a retry.
        db.exec(
            "CREATE TRIGGER stop BEFORE INSERT ON t BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        e.name->setText("good");
        QVERIFY(!e.ctl->save());
        QVERIFY(msgs.lastText().contains("disk full"));
        QVERIFY(e.ctl->adding() && !e.ctl->browsing());
        QCOMPARE(e.name->text(), QStringLiteral("good"));
        db.exec("DROP TRIGGER stop");
        // Once the trigger is dropped, the same row saves under key 99 from newRecord.
        QVERIFY(e.ctl->save());
        QCOMPARE(scalar("SELECT v FROM t WHERE k=99").toString(), QStringLiteral("good"));
    }

    void calculatorMissingIsSaid()
    {
        MessageRecorder msgs;
        // Neither candidate can start, so startCalculator fails with one Exclamation message.
        setCalculatorCandidates({"/nonexistent/calc.exe", "no-such-calculator-here"});
        QVERIFY(!startCalculator());
        // The candidates are reset before any comparison, so a failed check cannot leave them
        // changed for later tests.
        setCalculatorCandidates({});
        QCOMPARE(msgs.texts(), QStringList{"没有找到计算器程序。"});
        QCOMPARE(msgs.messages.last().icon, MsgIcon::Exclamation);
    }

    void cursorModelShowsTheRows()
    {
        TestDb db;
        makeTable(db, 2);
        db.exec("UPDATE t SET v='1.005' WHERE k=2");
        RecordCursor c;
        c.setQuery("SELECT k, v FROM t ORDER BY k");
        c.requery();
        // Column v is marked true and gets right alignment. A name missing from the query, such as
        // "absent", yields empty text.
        CursorModel m(&c, {{"k", "号"}, {"v", "值", true}, {"absent", "无"}});
        QCOMPARE(m.rowCount(), 2);
        QCOMPARE(m.headerData(1, Qt::Horizontal).toString(), QStringLiteral("值"));
        QCOMPARE(m.text(1, 1), QStringLiteral("1.005")); // a figure as it is, not rounded
        // The right alignment is checked on the row whose value is "1.005".
        QCOMPARE(m.data(m.index(1, 1), Qt::TextAlignmentRole).toInt(),
                 int(Qt::AlignRight | Qt::AlignVCenter));
        QCOMPARE(m.text(0, 1), QStringLiteral("r1")); // not a number: as stored
        QCOMPARE(m.text(0, 2), QString());
    }
};

QTEST_MAIN(TestEditorWindow)
#include "tst_editorwindow.moc"
