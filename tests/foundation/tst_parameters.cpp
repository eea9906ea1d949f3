/*
 * Tests the system parameters kept as rows of the stcs table. It covers how LoadSystemParameters
 * turns the stored texts into the typed SystemParameters and reports the keys it replaced with
 * defaults, and how AddMissingParameterRows appends absent default rows. It also covers how
 * isParameterValueValid judges a typed value, and how the FrmstcsSET window lists, checks and
 * saves the rows. Most tests prepare rows through TestDb, then read the table back with small SQL
 * helpers. They reach the window's controls by the names Labspzd_N, Txtspzd_N and Labsm_N, where N
 * is the row index. cleanup destroys the main form so that each window test opens a fresh window.
 */
#include "app/Form_main.h"
#include "foundation/Database.h"
#include "foundation/Parameters.h"
#include "foundation/ui/FrmstcsSET.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

using namespace velk;
using namespace velk::test;

namespace {

// The loaded value of a program-wide parameter, by its name.
QVariant loaded(const QString& field)
{
    // Gathers the checked fields into one map so that a data row can name its field as text. The
    // short-integer fields pass through int so they compare equal with the QVariant(int) values
    // the rows expect.
    const SystemParameters& p = params();
    const QMap<QString, QVariant> values = {
        {"coName", p.coName},
        {"coAddress", p.coAddress},
        {"lampControl", p.lampControl},
        {"printerType", p.printerType},
        {"autoBackup", p.autoBackup},
        {"clearOnSettle", p.clearOnSettle},
        {"minChargeMode", int(p.minChargeMode)},
        {"freeMinutes", int(p.freeMinutes)},
        {"cardNoLen", int(p.cardNoLen)},
        {"memberDeposit", int(p.memberDeposit)},
        {"settlePrecision", int(p.settlePrecision)},
        {"gridRowHeight", int(p.gridRowHeight)},
    };
    // A field name missing from the map gives an invalid QVariant.
    return values.value(field);
}

// Lists the keys of rows whose id is above id, in id order. With the largest id taken before a
// call, this yields exactly the rows that call appended, in the order it appended them.
QStringList keysAfter(qint64 id)
{
    QStringList keys;
    QSqlQuery q = execSql("SELECT sm FROM stcs WHERE id>? ORDER BY id", {id});
    while (q.next())
        keys << q.value(0).toString();
    return keys;
}

// Counts the rows holding exactly this key, so a duplicate made by a repair shows as 2.
int rowsWithKey(const QString& key)
{
    return scalar("SELECT count(*) FROM stcs WHERE sm=?", {key}).toInt();
}

// Stored value of a key, read as text for comparison.
QString valueOf(const QString& key)
{
    return scalar("SELECT valuenr FROM stcs WHERE sm=?", {key}).toString();
}

// Finds a named control under w. If the control is missing, its name is logged before the null
// pointer is returned, so the failure that follows can be traced to that control.
template <typename T> T* child(QWidget* w, const QString& name)
{
    T* c = w->findChild<T*>(name);
    if (!c)
        qWarning("no control %s", qPrintable(name));
    return c;
}

} // namespace

class TestParameters : public QObject {
    Q_OBJECT

    // Index of the window row that shows key.
    static int rowOf(QWidget* w, const QString& key)
    {
        // Walks the rows the window reports and returns the first whose key label shows key.
        auto* frm = qobject_cast<FrmstcsSET*>(w);
        for (int i = 0; i < frm->rowCount(); ++i)
            if (child<QLabel>(w, QStringLiteral("Labspzd_%1").arg(i))->text() == key)
                return i;
        // -1 means the key is not listed, as for the dkset row in windowListsTheRows.
        return -1;
    }
    static QLineEdit* box(QWidget* w, const QString& key)
    {
        // A key's value box sits at the same index as its label.
        return child<QLineEdit>(w, QStringLiteral("Txtspzd_%1").arg(rowOf(w, key)));
    }

private slots:
    // Destroys the main form after each test; otherwise a parameter window left by one test would
    // be found and brought forward by the next.
    void cleanup() { Form_main::destroyInstance(); }

    // Rows are given as "key" (group "st") or "group|key"; a value "<null>" is a Null value.
    void loader_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<QStringList>("replaced");

        // Text fields keep the value exactly as stored, with blanks and quotes untouched, and
        // report nothing.
        QTest::newRow("text kept untrimmed")
            << QStringList{"公司名称"} << QStringList{"  星光 台球 "} << "coName"
            << QVariant("  星光 台球 ") << QStringList{};
        QTest::newRow("text with a quote") << QStringList{"地址"} << QStringList{"O'Neil 路"}
                                           << "coAddress" << QVariant("O'Neil 路") << QStringList{};
        // A Null text loads as empty, and its key is reported as replaced.
        QTest::newRow("text null") << QStringList{"打印机类型"} << QStringList{"<null>"}
                                   << "printerType" << QVariant("") << QStringList{"打印机类型"};
        // For yes/no rows, -1 loads as true and 0 as false. The padded 0.5 row also loads as true,
        // so a nonzero fraction counts as yes.
        QTest::newRow("yes/no -1") << QStringList{"灯光控制"} << QStringList{"-1"} << "lampControl"
                                   << QVariant(true) << QStringList{};
        QTest::newRow("yes/no 0") << QStringList{"灯光控制"} << QStringList{"0"} << "lampControl"
                                  << QVariant(false) << QStringList{};
        QTest::newRow("yes/no 0.5") << QStringList{"是否自动备份数据库"} << QStringList{" 0.5 "}
                                    << "autoBackup" << QVariant(true) << QStringList{};
        // Letters in a yes/no row give false, and the key is reported as replaced in both rows.
        QTest::newRow("yes/no letters, default row")
            << QStringList{"结帐是否清除显示"} << QStringList{"abc"} << "clearOnSettle"
            << QVariant(false) << QStringList{"结帐是否清除显示"};
        QTest::newRow("yes/no letters, no default row")
            << QStringList{"灯光控制"} << QStringList{"yes"} << "lampControl" << QVariant(false)
            << QStringList{"灯光控制"};
        // Integer rows round half to even: 1.5 gives 2, and 2.5 also gives 2.
        QTest::newRow("integer 1.5 rounds to 2")
            << QStringList{"结算精度设置"} << QStringList{"1.5"} << "settlePrecision" << QVariant(2)
            << QStringList{};
        QTest::newRow("integer 2.5 rounds to 2")
            << QStringList{"结算精度设置"} << QStringList{"2.5"} << "settlePrecision" << QVariant(2)
            << QStringList{};
        // -32768 is the smallest qint16 and loads unchanged. 40000 lies beyond the qint16 range,
        // so the field takes its default 450 and the key is reported.
        QTest::newRow("integer -32768") << QStringList{"网格高度"} << QStringList{"-32768"}
                                        << "gridRowHeight" << QVariant(-32768) << QStringList{};
        QTest::newRow("integer too large, default row")
            << QStringList{"网格高度"} << QStringList{"40000"} << "gridRowHeight" << QVariant(450)
            << QStringList{"网格高度"};
        // An empty, lettered or Null integer value gives that field's default (10, 50, 1 and 5 in
        // these rows) and reports the key.
        QTest::newRow("integer empty, default row")
            << QStringList{"会员卡号长度"} << QStringList{""} << "cardNoLen" << QVariant(10)
            << QStringList{"会员卡号长度"};
        QTest::newRow("integer letters, default row")
            << QStringList{"会员押金金额"} << QStringList{"abc"} << "memberDeposit" << QVariant(50)
            << QStringList{"会员押金金额"};
        QTest::newRow("integer null, default row")
            << QStringList{"跨时段计费最低计费标准方式"} << QStringList{"<null>"} << "minChargeMode"
            << QVariant(1) << QStringList{"跨时段计费最低计费标准方式"};
        QTest::newRow("free minutes bad, default row")
            << QStringList{"不计费分钟数"} << QStringList{"x"} << "freeMinutes" << QVariant(5)
            << QStringList{"不计费分钟数"};
        // Only surrounding blanks are dropped from a key. A tab, further characters, or a group
        // other than st leave the row unmatched, so the field stays 0 and nothing is reported.
        QTest::newRow("key with blanks around")
            << QStringList{"  网格高度  "} << QStringList{"300"} << "gridRowHeight" << QVariant(300)
            << QStringList{};
        QTest::newRow("key with further characters ignored")
            << QStringList{"网格高度1"} << QStringList{"300"} << "gridRowHeight" << QVariant(0)
            << QStringList{};
        QTest::newRow("key with a tab ignored") << QStringList{"\t网格高度"} << QStringList{"300"}
                                                << "gridRowHeight" << QVariant(0) << QStringList{};
        QTest::newRow("key of another group ignored")
            << QStringList{"dk|网格高度"} << QStringList{"300"} << "gridRowHeight" << QVariant(0)
            << QStringList{};
        // Free minutes loads as 5 even when it has no row, while the table is otherwise read only
        // for the keys present.
        QTest::newRow("no free-minutes row gives 5")
            << QStringList{"公司名称"} << QStringList{"x"} << "freeMinutes" << QVariant(5)
            << QStringList{};
        // With no rows at all, an integer field stays 0 and nothing is reported.
        QTest::newRow("no rows: 0")
            << QStringList{} << QStringList{} << "cardNoLen" << QVariant(0) << QStringList{};
        // When a key appears twice, the row inserted later wins.
        QTest::newRow("later row overwrites")
            << QStringList{"会员卡号长度", "会员卡号长度"} << QStringList{"8", "12"} << "cardNoLen"
            << QVariant(12) << QStringList{};
    }
    void loader()
    {
        QFETCH(QStringList, keys);
        QFETCH(QStringList, values);
        QFETCH(QString, field);
        QFETCH(QVariant, expected);
        QFETCH(QStringList, replaced);
        // TestDb starts with the default rows; they are deleted so that only this data row's
        // entries are present.
        TestDb db;
        db.exec("DELETE FROM stcs");
        for (int i = 0; i < keys.size(); ++i) {
            const QStringList parts = keys[i].split('|');
            const QString lx = parts.size() > 1 ? parts[0] : QStringLiteral("st");
            const QVariant value = values[i] == "<null>" ? QVariant() : QVariant(values[i]);
            db.exec("INSERT INTO stcs(lx,sm,valuenr) VALUES(?,?,?)", {lx, parts.last(), value});
        }
        // The returned list names the keys whose stored values were replaced by defaults; it is
        // checked before the loaded field.
        QCOMPARE(LoadSystemParameters(), replaced);
        QCOMPARE(loaded(field), expected);
    }

    void missingRows_data()
    {
        QTest::addColumn<QStringList>("deleted");
        QTest::addColumn<QStringList>("added");
        QTest::newRow("complete file") << QStringList{} << QStringList{};
        // Defaults come in groups. While a group's first key is still present, the group is left
        // alone, even if later keys of it are gone.
        QTest::newRow("first key present: group not completed")
            << QStringList{"会员押金金额", "结帐是否清除显示"} << QStringList{};
        // When the first key is gone, only the absent rows of the group are appended, not the
        // whole group again.
        QTest::newRow("first key missing: only the missing rows")
            << QStringList{"会员卡号长度", "结帐是否清除显示"}
            << QStringList{"会员卡号长度", "结帐是否清除显示"};
        QTest::newRow("card reader group") << QStringList{"串口读卡器使用标记", "读卡器传输速率"}
                                           << QStringList{"串口读卡器使用标记", "读卡器传输速率"};
        // Single-row groups are appended in default order, not in the order their rows were
        // deleted.
        QTest::newRow("single rows")
            << QStringList{"网格高度", "不计费分钟数"} << QStringList{"不计费分钟数", "网格高度"};
    }
    void missingRows()
    {
        QFETCH(QStringList, deleted);
        QFETCH(QStringList, added);
        TestDb db;
        // An operator's own value in a group must survive the group being added.
        db.exec("UPDATE stcs SET valuenr='100' WHERE sm='会员押金金额'");
        for (const QString& key : deleted)
            db.exec("DELETE FROM stcs WHERE sm=?", {key});
        // Rows appended from here on have ids above last, which keysAfter relies on.
        const qint64 last = scalar("SELECT max(id) FROM stcs").toLongLong();

        // The return value is the number of rows appended.
        QCOMPARE(AddMissingParameterRows(), int(added.size()));
        QCOMPARE(keysAfter(last), added);
        // Each appended row carries its default group, value and help text.
        for (const auto& group : defaultParameterGroups())
            for (const DefaultParameterRow& row : group) {
                if (!added.contains(row.sm))
                    continue;
                QSqlQuery q =
                    execSql("SELECT lx, valuenr, tooltiptext FROM stcs WHERE sm=?", {row.sm});
                QVERIFY(q.next());
                QCOMPARE(q.value(0).toString(), row.lx);
                QCOMPARE(q.value(1).toString(), row.valuenr);
                QCOMPARE(q.value(2).toString(), row.tooltiptext);
            }
        // Where the deposit row was kept, it is neither duplicated nor reset to its default.
        if (!deleted.contains("会员押金金额")) {
            QCOMPARE(rowsWithKey("会员押金金额"), 1);
            QCOMPARE(valueOf("会员押金金额"), QStringLiteral("100"));
        }
        // A second call finds nothing missing.
        QCOMPARE(AddMissingParameterRows(), 0);
    }

    void missingRowsOnAnEmptyTable()
    {
        TestDb db;
        db.exec("DELETE FROM stcs");
        QStringList all;
        for (const auto& group : defaultParameterGroups())
            for (const DefaultParameterRow& row : group)
                all << row.sm;
        // On an empty table every default row is appended, in the order of the default groups.
        QCOMPARE(AddMissingParameterRows(), int(all.size()));
        QCOMPARE(keysAfter(0), all);
        // Reloading from the restored rows gives the defaults 1 and 450.
        db.reloadParameters();
        QCOMPARE(params().minChargeMode, qint16(1));
        QCOMPARE(params().gridRowHeight, qint16(450));
    }

    void windowListsTheRows()
    {
        TestDb db;
        // A dkset row, a Null help text and a deleted row set up the three cases the listing must
        // handle.
        db.exec("INSERT INTO stcs(lx,sm,valuenr,tooltiptext) VALUES('dkset','隐藏参数','1','x')");
        db.exec("UPDATE stcs SET tooltiptext=NULL WHERE sm='地址'");
        db.exec("DELETE FROM stcs WHERE sm='网格高度'");

        QWidget* w = FrmstcsSET::open();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("参数设置"));
        QVERIFY(w->findChild<QWidget*>("Picture1"));
        QCOMPARE(child<QPushButton>(w, "Cmduser")->text(), QStringLiteral("保存设置的参数"));
        QCOMPARE(child<QPushButton>(w, "Command1")->text(), QStringLiteral("关 闭"));
        // The restart notice is found by its text, whichever label holds it.
        bool notice = false;
        for (QLabel* l : w->findChildren<QLabel*>())
            notice |= l->text() == QStringLiteral("系统参数设置所做的改变，只有在下次进入时生效。");
        QVERIFY(notice);

        // The missing row was added before the rows were listed.
        QCOMPARE(rowsWithKey("网格高度"), 1);
        // Rows of group dkset are not listed. The rest appear in id order, each with its own key
        // label, value box and help label.
        QSqlQuery q =
            execSql("SELECT sm, valuenr, tooltiptext FROM stcs WHERE lx<>'dkset' ORDER BY id");
        int i = 0;
        for (; q.next(); ++i) {
            QCOMPARE(child<QLabel>(w, QStringLiteral("Labspzd_%1").arg(i))->text(),
                     q.value(0).toString());
            auto* value = child<QLineEdit>(w, QStringLiteral("Txtspzd_%1").arg(i));
            QCOMPARE(value->text(), q.value(1).toString());
            auto* help = child<QLabel>(w, QStringLiteral("Labsm_%1").arg(i));
            // A Null help text hides the help label and leaves the box without a tooltip.
            if (q.value(2).isNull()) {
                QVERIFY(help->isHidden());
                QVERIFY(value->toolTip().isEmpty());
            } else {
                QVERIFY(!help->isHidden());
                QCOMPARE(help->text(), q.value(2).toString());
                QCOMPARE(value->toolTip(), q.value(2).toString());
            }
        }
        QCOMPARE(qobject_cast<FrmstcsSET*>(w)->rowCount(), i);
        // No controls exist past the last row.
        QVERIFY(!w->findChild<QLabel*>(QStringLiteral("Labspzd_%1").arg(i)));
        QCOMPARE(rowOf(w, "隐藏参数"), -1);
        // The row that open() re-added has the largest id, so it is listed last.
        QCOMPARE(rowOf(w, "网格高度"), i - 1);
        // 地址 is the second listed row of the default data.
        QCOMPARE(rowOf(w, "地址"), 1);

        // Opening it again brings the same window forward.
        QCOMPARE(FrmstcsSET::open(), w);
        // A second open adds no sub-window.
        QCOMPARE(Form_main::instance()->mdiArea()->subWindowList().size(), 1);
    }

    void saveWritesTheFilledValues()
    {
        TestDb db;
        QWidget* w = FrmstcsSET::open();
        // Each box tests one rule of the save. Values are trimmed. Blank and empty values, and a
        // non-number in an integer row, are refused with one message each and keep their stored
        // value. Other texts, commas included, are written.
        box(w, "公司名称")->setText("  O'Brien 100% 台球 ");
        box(w, "地址")->setText("   ");
        box(w, "会员卡号长度")->setText(" 12 ");
        box(w, "不计费分钟数")->setText("");
        box(w, "网格高度")->setText("abc");
        box(w, "灯光控制")->setText("-1");
        box(w, "读卡器传输速率")->setText("9600,n,8,1");

        MessageRecorder messages;
        child<QPushButton>(w, "Cmduser")->click();
        // Every refusal and the final completion notice are exclamations with the program title.
        QCOMPARE(messages.texts(), (QStringList{"地址参数不能为空！", "不计费分钟数参数不能为空！",
                                                "网格高度参数不正确！", "正确参数保存完成！"}));
        for (const RecordedMessage& m : messages.messages) {
            QCOMPARE(m.icon, MsgIcon::Exclamation);
            QCOMPARE(m.title, appTitle());
        }
        QCOMPARE(valueOf("公司名称"), QStringLiteral("O'Brien 100% 台球"));
        QCOMPARE(valueOf("地址"), QStringLiteral("中山路1号"));
        QCOMPARE(valueOf("会员卡号长度"), QStringLiteral("12"));
        QCOMPARE(valueOf("不计费分钟数"), QStringLiteral("5"));
        QCOMPARE(valueOf("网格高度"), QStringLiteral("450"));
        QCOMPARE(valueOf("灯光控制"), QStringLiteral("-1"));
        QCOMPARE(valueOf("读卡器传输速率"), QStringLiteral("9600,n,8,1"));
        QCOMPARE(valueOf("电话"),
                 QStringLiteral("0000-0000000")); // untouched rows written as shown

        // Nothing is reloaded while the program runs; the window stays open.
        QCOMPARE(params().cardNoLen, qint16(10));
        QCOMPARE(params().coName, QStringLiteral("星光台球俱乐部"));
        QCOMPARE(Form_main::instance()->findSubWindow("FrmstcsSET"), w);
        // Only a reload picks up the saved values.
        db.reloadParameters();
        QCOMPARE(params().cardNoLen, qint16(12));
        QCOMPARE(params().coName, QStringLiteral("O'Brien 100% 台球"));
    }

    void valueCheck_data()
    {
        QTest::addColumn<QString>("lx");
        QTest::addColumn<QString>("sm");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("valid");
        // isParameterValueValid types a value by its group and key. For integer keys a number with
        // a half passes, while a value beyond qint16, a negative one, trailing letters or exponent
        // form fails.
        QTest::newRow("integer") << "st"
                                 << "网格高度"
                                 << "450" << true;
        QTest::newRow("integer with a half") << "st"
                                             << "网格高度"
                                             << "1.5" << true;
        QTest::newRow("integer too large") << "st"
                                           << "网格高度"
                                           << "40000" << false;
        QTest::newRow("integer letters") << "st"
                                         << "会员卡号长度"
                                         << "ten" << false;
        // The key is trimmed before lookup: padded, it is still an integer key, and "ten" fails.
        QTest::newRow("key with blanks") << "st"
                                         << " 会员卡号长度 "
                                         << "ten" << false;
        QTest::newRow("integer negative") << "st"
                                          << "网格高度"
                                          << "-450" << false;
        QTest::newRow("card length negative") << "st"
                                              << "会员卡号长度"
                                              << "-1" << false;
        QTest::newRow("free minutes negative") << "st"
                                               << "不计费分钟数"
                                               << "-5" << false;
        QTest::newRow("integer with letters after") << "st"
                                                    << "网格高度"
                                                    << "450px" << false;
        QTest::newRow("integer as exponent") << "st"
                                             << "网格高度"
                                             << "4e2" << false;
        // Zero is a valid count.
        QTest::newRow("integer zero") << "st"
                                      << "不计费分钟数"
                                      << "0" << true;
        // Yes/no keys take numbers only.
        QTest::newRow("yes/no number") << "st"
                                       << "账单是否预览"
                                       << "-1" << true;
        QTest::newRow("yes/no word") << "st"
                                     << "账单是否预览"
                                     << "yes" << false;
        QTest::newRow("text key") << "st"
                                  << "打印机类型"
                                  << "abc" << true;
        // Keys outside group st and unknown keys are not typed, so any text passes.
        QTest::newRow("port rows are not typed here") << "dk"
                                                      << "串口号设置"
                                                      << "abc" << true;
        QTest::newRow("unknown key") << "st"
                                     << "其他"
                                     << "abc" << true;
    }
    void valueCheck()
    {
        QFETCH(QString, lx);
        QFETCH(QString, sm);
        QFETCH(QString, value);
        QFETCH(bool, valid);
        QCOMPARE(isParameterValueValid(lx, sm, value), valid);
    }

    // A count typed negative or with text after it is refused in the window and its stored
    // value stays; the other rows are saved.
    void windowRefusesNegativeAndTextCounts()
    {
        TestDb db;
        QWidget* w = FrmstcsSET::open();
        box(w, "会员卡号长度")->setText("-1");
        // Text after a number is refused, even though the text begins with a valid count.
        box(w, "不计费分钟数")->setText("5分钟");
        box(w, "网格高度")->setText("500");
        MessageRecorder messages;
        child<QPushButton>(w, "Cmduser")->click();
        QCOMPARE(messages.texts(), (QStringList{"不计费分钟数参数不正确！",
                                                "会员卡号长度参数不正确！", "正确参数保存完成！"}));
        QCOMPARE(valueOf("会员卡号长度"), QStringLiteral("10"));
        QCOMPARE(valueOf("不计费分钟数"), QStringLiteral("5"));
        QCOMPARE(valueOf("网格高度"), QStringLiteral("500"));
    }

    void failedSaveWritesNothingAndSaysSo()
    {
        TestDb db;
        QWidget* w = FrmstcsSET::open();
        box(w, "公司名称")->setText("新名称");
        box(w, "网格高度")->setText("500");
        // A trigger makes the update of one row fail during the save.
        db.exec("CREATE TRIGGER stcs_block BEFORE UPDATE OF valuenr ON stcs WHEN NEW.sm='网格高度' "
                "BEGIN SELECT RAISE(ABORT, 'blocked'); END");
        MessageRecorder messages;
        child<QPushButton>(w, "Cmduser")->click();
        // The failure shows one critical message in the general database-error form and no
        // completion notice.
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages[0].icon, MsgIcon::Critical);
        QVERIFY2(messages.lastText().startsWith(QStringLiteral("数据有误，请重新输入!")),
                 qPrintable(messages.lastText()));
        // The other changed row also keeps its old value: the save writes all rows or none.
        QCOMPARE(valueOf("公司名称"), QStringLiteral("星光台球俱乐部"));
        QCOMPARE(valueOf("网格高度"), QStringLiteral("450"));
    }

    void closeButtonClosesTheWindow()
    {
        TestDb db;
        QWidget* w = FrmstcsSET::open();
        QVERIFY(Form_main::instance()->findSubWindow("FrmstcsSET"));
        child<QPushButton>(w, "Command1")->click();
        // The window is deleted later, so deferred deletes are run before checking that it is
        // gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!Form_main::instance()->findSubWindow("FrmstcsSET"));
    }
};

QTEST_MAIN(TestParameters)
#include "tst_parameters.moc"
