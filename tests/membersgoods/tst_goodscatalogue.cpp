#include "charging/HallFixture.h"
#include "charging/Settlement.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Parameters.h"
#include "membersgoods/Vouchers.h"
#include "membersgoods/ui/Form_spFind.h"
#include "membersgoods/ui/Form_spbmdy.h"
#include "printing/ui/BandRenderer.h"
#include "support/PdfText.h"
#include "support/WindowSupport.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace velk;
using namespace velk::test;

namespace {

// The catalogue window, shown, driven as the operator does.
struct Catalogue {
    Form_spbmdy w;
    explicit Catalogue()
    {
        w.show();
        w.activateWindow();
        (void)QTest::qWaitForWindowActive(&w);
    }
    QLineEdit* box(int i) const
    {
        return w.findChild<QLineEdit*>(QStringLiteral("Text1_%1").arg(i));
    }
    QAction* key(const char* k) const { return w.findChild<QAction*>(QString::fromLatin1(k)); }
    void press(const char* k) { key(k)->trigger(); }
    void enter(int i)
    {
        box(i)->setFocus();
        QTest::keyClick(box(i), Qt::Key_Return);
    }
    // Types a row into the boxes by the Enter walk: code, name, short code, unit, price, member
    // and non-member reductions; Enter in the last box stores it.
    void walk(const QStringList& v)
    {
        const int order[] = {0, 1, 2, 3, 15, 5, 6};
        for (int i = 0; i < 7; ++i) {
            box(order[i])->setText(v.value(i));
            enter(order[i]);
        }
    }
    void fill(const QStringList& v)
    {
        const int order[] = {0, 1, 2, 3, 15, 5, 6, 4};
        for (int i = 0; i < v.size(); ++i)
            box(order[i])->setText(v[i]);
    }
};

QStringList rows(const QString& sql) { return sqlRows(sql); }

const char* kAll = "SELECT headcode, name, spjm, spdw, spdj, sp_max, sp_mix, bm_sort, bm_name, "
                   "point_h, zzbj, used_tag FROM spzd ORDER BY headcode";

void addGoods(TestDb& db, const QString& code, const QString& name, double price = 5, int zzbj = 1,
              int used = 0)
{
    db.exec(
        "INSERT INTO spzd(headcode,name,spdw,spdj,zzbj,used_tag,point_h) VALUES(?,?,'瓶',?,?,?,1)",
        {code, name, price, zzbj, used});
}

} // namespace

class TestGoodsCatalogue : public QObject {
    Q_OBJECT
private slots:
    // Goods defined through the window are what the settlement and the goods lookup read.
    void catalogueSetUpThroughTheWindow()
    {
        TestDb db;
        MessageRecorder msgs;
        db.exec("INSERT INTO bmzd(bmcode,name) VALUES('01','吧台')");
        Catalogue c;
        QVERIFY(!c.key("Edit")->isEnabled() && !c.key("Dele")->isEnabled());
        for (int i = 0; i < 4; ++i)
            QVERIFY(
                !c.w.findChild<QAbstractButton*>(QStringLiteral("CmdMove_%1").arg(i))->isEnabled());
        c.press("Add");
        QCOMPARE(c.box(0)->text(), QStringLiteral("1")); // an empty catalogue starts at 1
        c.walk({"001", "可乐", "kl", "瓶", "5", "2", "0.5"});
        QCOMPARE(c.box(0)->text(), QStringLiteral("002")); // the next row started at once
        QVERIFY(c.w.controller()->adding());
        c.box(4)->setText("01");
        c.walk({"002", "雪碧", "", "听", "3.5", "", ""});
        c.walk({"003", "It's 100% 果汁", "GZ", "杯", "12.25", "1.25", "0"});
        QCOMPARE(c.box(0)->text(), QStringLiteral("004"));
        c.press("Cancel"); // the fourth row is dropped
        QVERIFY(c.w.controller()->browsing());
        QVERIFY(msgs.messages.isEmpty());
        QCOMPARE(rows(kAll), (QStringList{
                                 "001|可乐|KL|瓶|5|2|0.5|NULL|NULL|1|1|0",
                                 "002|雪碧|NULL|听|3.5|0|0|01|吧台|1|1|0",
                                 "003|It's 100% 果汁|GZ|杯|12.25|1.25|0|NULL|NULL|1|1|0",
                             }));
        QCOMPARE(c.w.cursor()->count(), 3);
        QCOMPARE(c.w.findChild<QTableView*>("DaGridLy")->model()->index(2, 4).data().toString(),
                 QStringLiteral("12.25"));

        // The voucher window's goods lookup: by code, short code or name.
        for (const char* typed : {"001", "kl", "可乐"}) {
            const std::optional<GoodsPick> g = LookUpGoods(QString::fromUtf8(typed));
            QVERIFY(g);
            QCOMPARE(g->name, QStringLiteral("可乐"));
            QCOMPARE(g->price, Money::yuan(5));
        }
        QCOMPARE(LookUpGoods("003")->price, Money::fromUnits(122500));
        // The settlement lowers each line once by the member or the non-member reduction.
        db.exec("INSERT INTO ckv_zc(wlcode,\"count\",price,amount,zhao,jzbj) "
                "VALUES('可乐',4,5,20,'1',0)");
        db.exec("INSERT INTO ckv_zc(wlcode,\"count\",price,amount,zhao,jzbj) VALUES('It''s 100% "
                "果汁',1,12.25,12.25,'1',0)");
        db.exec("INSERT INTO ckv_zc(wlcode,\"count\",price,amount,zhao,jzbj) "
                "VALUES('可乐',1,5,5,'2',0)");
        addCard(db, "优惠卡");
        addOpenBill(db, 1, "2026-03-02 10:00:00", "C1");
        addOpenBill(db, 2, "2026-03-02 10:00:00");
        FakeClock clock(dt("2026-03-02 11:00:00"));
        const SettleResult member = settleTable(SettleRequest::current("1", "C1", "1", "0", ""));
        const SettleResult guest = settleTable(SettleRequest::current("2", "", "", "0", ""));
        QVERIFY(member.ok() && guest.ok());
        QCOMPARE(member.bill.goods.size(), 2);
        QCOMPARE(member.bill.goods[0].amount, Money::yuan(18));
        QCOMPARE(member.bill.goods[1].amount, Money::yuan(11));
        QCOMPARE(guest.bill.goods.size(), 1);
        QCOMPARE(guest.bill.goods[0].amount, Money::fromUnits(45000));
    }

    // The unit price shows as stored, in the browse grid and on the printed catalogue: no mask
    // rounds it.
    void priceAsStored_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("shown");
        QTest::newRow("fen and a half") << 1.005 << "1.005";
        QTest::newRow("half below in binary") << 2.675 << "2.675";
        QTest::newRow("whole") << 10.0 << "10";
        QTest::newRow("tenths") << 0.5 << "0.5";
    }
    void priceAsStored()
    {
        QFETCH(double, price);
        QFETCH(QString, shown);
        TestDb db;
        addGoods(db, "001", "可乐", price);
        Catalogue c;
        QCOMPARE(c.w.findChild<QTableView*>("DaGridLy")->model()->index(0, 4).data().toString(),
                 shown);
        const ReportTable paper = c.w.report();
        QCOMPARE(paper.cellText(0, paper.columnIndex("spdj")), shown);
    }

    // Price and reductions of any size show as figures in the boxes, as in the grid and on
    // paper; an Edit walked through with Enter, nothing typed, stores the row as it was.
    void figuresInTheBoxes_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("shown");
        QTest::newRow("hundred thousand") << 100000.0 << "100000";
        QTest::newRow("million") << 1000000.0 << "1000000";
        QTest::newRow("ten-thousandths") << 0.0005 << "0.0005";
    }
    void figuresInTheBoxes()
    {
        QFETCH(double, price);
        QFETCH(QString, shown);
        TestDb db;
        MessageRecorder msgs;
        db.exec("INSERT INTO spzd(headcode,name,spdw,spdj,sp_max,sp_mix,zzbj,point_h) "
                "VALUES('001','球杆','支',?,?,?,1,1)",
                {price, price, price});
        const QStringList before = rows(kAll);
        Catalogue c;
        for (int i : {15, 5, 6})
            QCOMPARE(c.box(i)->text(), shown);
        QCOMPARE(c.w.findChild<QTableView*>("DaGridLy")->model()->index(0, 4).data().toString(),
                 shown);
        c.press("Edit");
        for (int i : {0, 1, 2, 3, 15, 5, 6})
            c.enter(i);
        QVERIFY2(msgs.messages.isEmpty(), qPrintable(msgs.texts().join('|')));
        QCOMPARE(rows(kAll), before);
        QCOMPARE(rows("SELECT typeof(spdj), typeof(sp_max), typeof(sp_mix) FROM spzd"),
                 QStringList{"real|real|real"});
    }

    // The window's refusals: the message, and the typed row kept in edit state, nothing stored.
    void refusals_data()
    {
        QTest::addColumn<QString>("how"); // "save": toolbar Save; "enterN": Enter in box N
        QTest::addColumn<QStringList>(
            "values"); // code, name, short, unit, price, member, non-member, warehouse
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        const int critical = int(MsgIcon::Critical), exclamation = int(MsgIcon::Exclamation);
        struct Case {
            const char* name;
            const char* how;
            QStringList values;
            const char* message;
            int icon;
        };
        const Case cases[] = {
            {"short code on Enter", "enter0", {"12"}, "商品长度应为3", critical},
            {"long code on Enter", "enter0", {"1234"}, "编码长度超过定义总长度3", critical},
            {"short code on leaving the box", "leave0", {"12"}, "商品长度应为3", critical},
            {"taken code on Enter", "enter0", {"001"}, "商品编码重复！", critical},
            {"short code at save", "save", {"12", "茶", "", "壶"}, "商品长度应为3", critical},
            {"grown proposal at save",
             "save",
             {"0010", "茶", "", "壶"},
             "编码长度超过定义总长度3",
             critical},
            {"taken code at save",
             "save",
             {"001", "茶", "", "壶"},
             "编码重复请重新输入！",
             critical},
            {"taken code, other case",
             "save",
             {"abc", "茶", "", "壶"},
             "编码重复请重新输入！",
             critical},
            {"empty name on Enter", "enter1", {"005", ""}, "商品名称不能为空", critical},
            {"empty name at save", "save", {"005", "", "", "壶"}, "商品名称不能为空", critical},
            {"empty unit on Enter",
             "enter3",
             {"005", "茶", "", ""},
             "计量单位不能为空",
             exclamation},
            {"empty unit in the last box",
             "enter6",
             {"005", "茶", "", ""},
             "计量单位不能为空",
             exclamation},
            {"empty unit at save", "save", {"005", "茶", "", ""}, "计量单位不能为空", exclamation},
            {"price with letters",
             "save",
             {"005", "茶", "", "壶", "5元"},
             "商品单价 请输入数字，请重新输入！",
             critical},
            {"price with two points",
             "save",
             {"005", "茶", "", "壶", "1.2.3"},
             "商品单价 请输入数字，请重新输入！",
             critical},
            {"member reduction",
             "save",
             {"005", "茶", "", "壶", "5", "x"},
             "会员优惠 请输入数字，请重新输入！",
             critical},
            {"non-member reduction",
             "enter6",
             {"005", "茶", "", "壶", "5", "1", "1..5"},
             "非会员优惠 请输入数字，请重新输入！",
             critical},
            {"negative price",
             "save",
             {"005", "茶", "", "壶", "-50"},
             "商品单价 不能小于零，请重新输入！",
             critical},
            {"negative member reduction",
             "save",
             {"005", "茶", "", "壶", "5", "-1"},
             "会员优惠 不能小于零，请重新输入！",
             critical},
            {"negative non-member reduction",
             "enter6",
             {"005", "茶", "", "壶", "5", "1", "-0.5"},
             "非会员优惠 不能小于零，请重新输入！",
             critical},
            {"member reduction above the price",
             "save",
             {"005", "茶", "", "壶", "5", "10"},
             "会员优惠 不能大于商品单价，请重新输入！",
             critical},
            {"non-member reduction without a price",
             "enter6",
             {"005", "茶", "", "壶", "", "", "1"},
             "非会员优惠 不能大于商品单价，请重新输入！",
             critical},
            {"unknown warehouse",
             "save",
             {"005", "茶", "", "壶", "5", "", "", "09"},
             "仓库编号错误！",
             critical},
            {"unknown warehouse on Enter",
             "enter4",
             {"005", "茶", "", "壶", "5", "", "", "09"},
             "仓库编号错误！",
             critical},
        };
        for (const Case& c : cases)
            QTest::newRow(c.name) << QString::fromLatin1(c.how) << c.values
                                  << QString::fromUtf8(c.message) << c.icon;
    }
    void refusals()
    {
        QFETCH(QString, how);
        QFETCH(QStringList, values);
        TestDb db;
        addGoods(db, "001", "可乐");
        addGoods(db, "ABC", "雪碧");
        const QStringList before = rows(kAll);
        MessageRecorder msgs;
        Catalogue c;
        c.press("Add");
        c.fill(values);
        if (how == "save") {
            c.press("Save");
        } else if (how == "leave0") {
            c.box(0)->setFocus();
            c.box(1)->setFocus(); // by mouse or Tab: checked as Enter does
            how = "enter0";
        } else {
            c.enter(how.mid(5).toInt());
        }
        QCOMPARE(msgs.messages.size(), 1);
        QTEST(msgs.lastText(), "message");
        QTEST(int(msgs.messages.last().icon), "icon");
        QVERIFY(c.w.controller()->adding() && !c.w.controller()->browsing());
        QCOMPARE(c.box(1)->text(), values.value(1));
        QCOMPARE(rows(kAll), before);
        if (how != "save")
            QVERIFY(c.box(how.mid(5).toInt())->hasFocus()); // the operator stays in the box
    }

    // A refused code shows its message once; the toolbar and the window's close still work and
    // drop the pending row (the window sits in the frame, as the front desk opens it).
    void refusedCodeLetsTheOperatorOut_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("cancel") << "Cancel";
        QTest::newRow("cancel, then quit") << "Quit"; // 退出 is on in browse state only
        QTest::newRow("title-bar close") << "close";
    }
    void refusedCodeLetsTheOperatorOut()
    {
        QFETCH(QString, way);
        TestDb db;
        MessageRecorder msgs;
        QMdiArea area;
        area.resize(1000, 700);
        auto* w = new Form_spbmdy;
        QMdiSubWindow* sub = area.addSubWindow(w);
        sub->show();
        area.show();
        QVERIFY(QTest::qWaitForWindowActive(&area));
        auto click = [w](const char* key) {
            auto* bar = w->findChild<QToolBar*>("Toolbar");
            QWidget* button = bar->widgetForAction(w->findChild<QAction*>(key));
            QTest::mouseClick(button, Qt::LeftButton);
        };
        QLineEdit* code = w->findChild<QLineEdit*>("Text1_0");
        click("Add");
        QCOMPARE(code->text(), QStringLiteral("1"));
        QVERIFY(code->hasFocus());
        QTest::keyClick(code, Qt::Key_Return);
        QCOMPARE(msgs.texts(), QStringList{"商品长度应为3"});
        QVERIFY(code->hasFocus());
        if (way != "close") {
            click("Help");
            QCOMPARE(msgs.messages.size(), 1);
        }
        if (way == "close") {
            QVERIFY(sub->close());
        } else {
            if (way == "Quit")
                click("Cancel");
            click(qPrintable(way));
        }
        QCOMPARE(msgs.messages.size(), 1);
        QCOMPARE(scalar("SELECT count(*) FROM spzd").toInt(), 0);
        if (way == "Cancel") {
            QVERIFY(w->controller()->browsing() && !w->controller()->adding());
            QCOMPARE(code->text(), QString());
        } else {
            QVERIFY(!sub->isVisible());
        }
    }

    // The boxes are walked by Enter and by leaving, not by Tab; the warehouse box takes the price
    // box's place while it has the focus, with its picker.
    void focusWalk()
    {
        TestDb db;
        db.exec("INSERT INTO bmzd(bmcode,name) VALUES('01','吧台')");
        MessageRecorder msgs;
        Catalogue c;
        QVERIFY(c.w.findChild<QToolBar*>("Toolbar"));
        for (int i = 0; i < 16; ++i)
            QVERIFY(!(c.box(i)->focusPolicy() & Qt::TabFocus));
        for (int i : {7, 8, 13})
            QVERIFY(c.box(i)->isVisible() && !c.box(i)->isEnabled());
        auto* cmdName = c.w.findChild<QToolButton*>("CmdName");
        QVERIFY(!cmdName->isVisible());
        c.press("Add");
        c.fill({"001", "可乐", "", "瓶", "5"});
        c.box(15)->setFocus();
        c.box(2)->setFocus(); // leaving the price box is Enter there
        QVERIFY(c.box(5)->hasFocus());
        c.box(15)->setFocus();
        c.box(4)->setFocus(); // but not when going to the warehouse box
        QVERIFY(c.box(4)->hasFocus());
        QVERIFY(!c.box(15)->isVisible() && cmdName->isVisible());
        c.box(4)->setText("01");
        c.box(6)->setFocus();
        QVERIFY(c.box(6)->hasFocus());
        QVERIFY(c.box(15)->isVisible() && !cmdName->isVisible());
        QVERIFY(msgs.messages.isEmpty());
        c.enter(6);
        QCOMPARE(rows("SELECT headcode, spdj, bm_sort FROM spzd"), QStringList{"001|5|01"});
    }

    // A code check that cannot read the catalogue gives up instead of taking the code as free.
    void codeCheckFailureClosesTheWindow_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("taken code") << "001";
        QTest::newRow("free code") << "002";
    }
    void codeCheckFailureClosesTheWindow()
    {
        QFETCH(QString, code);
        TestDb db;
        addGoods(db, "001", "可乐");
        MessageRecorder msgs;
        Catalogue c;
        c.press("Add");
        c.box(0)->setText(code);
        db.exec("ALTER TABLE spzd RENAME TO spzd_away");
        // Back while the message is read, so that only the check met the fault.
        msgs.onMessage = [&db](const RecordedMessage&) {
            db.exec("ALTER TABLE spzd_away RENAME TO spzd");
        };
        c.enter(0);
        QCOMPARE(msgs.texts(), QStringList{"未知错误,退出。"});
        QCOMPARE(msgs.messages.first().icon, MsgIcon::Critical);
        QVERIFY(!c.w.isVisible());
        QCOMPARE(rows("SELECT headcode, name FROM spzd"), QStringList{"001|可乐"});
    }

    // A save the database refuses in the middle: nothing half written, the typed row stays in
    // edit state, the cause is named.
    void failedSaveKeepsTheRow()
    {
        TestDb db;
        addGoods(db, "123", "可乐");
        MessageRecorder msgs;
        Catalogue c;
        c.w.setLevels(CodeLevels::of({3, 2}));
        const QStringList before = rows(kAll);
        // The row itself goes in; the group mark of its parent fails.
        db.exec("CREATE TRIGGER fail BEFORE UPDATE OF zzbj ON spzd BEGIN "
                "SELECT RAISE(ABORT, 'disk I/O error'); END");
        c.press("Add");
        c.fill({"12301", "可乐小瓶", "", "瓶", "3"});
        c.press("Save");
        QCOMPARE(msgs.messages.size(), 1);
        QVERIFY2(msgs.lastText().contains("数据有误") && msgs.lastText().contains("disk I/O error"),
                 qPrintable(msgs.lastText()));
        QCOMPARE(rows(kAll), before);
        QVERIFY(c.w.controller()->adding() && !c.w.controller()->browsing());
        QCOMPARE(c.box(0)->text(), QStringLiteral("12301"));
        QCOMPARE(c.box(1)->text(), QStringLiteral("可乐小瓶"));
        QVERIFY(c.key("Save")->isEnabled());
        // Put right, the same typed row is stored, with its parent now a group.
        db.exec("DROP TRIGGER fail");
        c.press("Save");
        QVERIFY(c.w.controller()->browsing());
        QCOMPARE(rows("SELECT headcode, point_h, zzbj FROM spzd ORDER BY headcode"),
                 (QStringList{"123|1|0", "12301|2|1"}));
        // An edit that fails is not half written either.
        db.exec("CREATE TRIGGER fail2 BEFORE UPDATE OF name ON spzd BEGIN "
                "SELECT RAISE(ABORT, 'locked'); END");
        c.press("Edit");
        c.box(1)->setText("大瓶");
        c.press("Save");
        QVERIFY(msgs.lastText().contains("locked"));
        QVERIFY(!c.w.controller()->browsing());
        QCOMPARE(c.box(1)->text(), QStringLiteral("大瓶"));
        QCOMPARE(scalar("SELECT count(*) FROM spzd WHERE name='大瓶'").toInt(), 0);
    }

    // Groups and goods in use can be neither deleted nor re-coded; free goods can.
    void deleteAndRecodeGuard_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("free");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("group with a child") << "123" << false << "该编码有下级商品，不能删除！";
        QTest::newRow("received by name") << "200" << false << "该商品已使用，不能删除！";
        QTest::newRow("received by code") << "300" << false << "该商品已使用，不能删除！";
        QTest::newRow("free goods") << "400" << true << "";
    }
    void deleteAndRecodeGuard()
    {
        QFETCH(QString, code);
        QFETCH(bool, free);
        QFETCH(QString, refusal);
        TestDb db;
        addGoods(db, "123", "组", 0, 0);
        addGoods(db, "12301", "子", 1);
        addGoods(db, "200", "可乐");
        addGoods(db, "300", "雪碧");
        addGoods(db, "400", "茶");
        db.exec("INSERT INTO ckv_sr(dj_id,wlcode,\"count\") VALUES(1,'可乐',1)");
        db.exec("INSERT INTO ckv_sr(dj_id,wlcode,\"count\") VALUES(2,'300',1)");
        MessageRecorder msgs;
        Catalogue c;
        c.w.setLevels(CodeLevels::of({3, 2}));
        QVERIFY(c.w.cursor()->find("headcode", code));
        c.w.controller()->showCurrent();
        QCOMPARE(c.key("Dele")->isEnabled(), free);
        c.press("Edit");
        QCOMPARE(c.box(0)->isReadOnly(), !free);
        QCOMPARE(c.box(4)->isReadOnly(), !free);
        QVERIFY(!c.box(1)->isReadOnly()); // the name stays editable
        c.press("Cancel");
        QCOMPARE(c.key("Dele")->isEnabled(), free); // browse again: the guard still holds
        if (free) {
            // A free row may be re-coded, to a code no other row holds.
            c.press("Edit");
            c.box(0)->setText("200");
            c.press("Save");
            QCOMPARE(msgs.lastText(), QStringLiteral("编码重复请重新输入！"));
            c.box(0)->setText("401");
            c.press("Save");
            QVERIFY(c.w.controller()->browsing());
            QCOMPARE(c.box(1)->text(), QStringLiteral("茶"));
            code = "401";
            c.w.controller()->remove();
            QCOMPARE(msgs.lastText(), QStringLiteral("是否删除当前记录"));
            QCOMPARE(msgs.messages.last().icon, MsgIcon::Exclamation);
            QCOMPARE(scalar("SELECT count(*) FROM spzd WHERE headcode=?", {code}).toInt(), 0);
            QCOMPARE(c.w.cursor()->pos(), 0);
        } else {
            // Deleting anyway (the button is off for the operator) is refused by the window.
            c.w.controller()->remove();
            QCOMPARE(msgs.lastText(), refusal);
            QCOMPARE(scalar("SELECT count(*) FROM spzd WHERE headcode=?", {code}).toInt(), 1);
        }
    }

    // In browse state the boxes take no typing; Enter walks the rows.
    void browseStateWalksTheRows()
    {
        TestDb db;
        addGoods(db, "001", "可乐");
        addGoods(db, "002", "雪碧");
        MessageRecorder msgs;
        Catalogue c;
        QCOMPARE(c.box(0)->text(), QStringLiteral("002")); // the last row at load
        for (int i : {0, 1, 2, 3, 4, 5, 6, 15})
            QVERIFY(c.box(i)->isReadOnly());
        c.w.findChild<QAbstractButton*>("CmdMove_0")->click();
        QCOMPARE(c.box(1)->text(), QStringLiteral("可乐"));
        c.enter(6);
        QCOMPARE(c.box(1)->text(), QStringLiteral("雪碧"));
        QVERIFY(c.box(0)->hasFocus());
        c.enter(6); // on the last row it stays there
        QCOMPARE(c.box(1)->text(), QStringLiteral("雪碧"));
        QVERIFY(msgs.messages.isEmpty());
    }

    // Enter in the last box of an edited row stores it and starts a new row after it.
    void enterChainAfterEdit()
    {
        TestDb db;
        addGoods(db, "001", "可乐");
        addGoods(db, "007", "雪碧");
        MessageRecorder msgs;
        Catalogue c;
        QCOMPARE(c.box(0)->text(), QStringLiteral("007"));
        c.w.findChild<QAbstractButton*>("CmdMove_0")->click();
        // The proposal follows the row shown before Add, not the last one.
        c.press("Add");
        QCOMPARE(c.box(0)->text(), QStringLiteral("002"));
        c.press("Cancel");
        QCOMPARE(c.box(0)->text(), QStringLiteral("001"));
        c.press("Edit");
        c.box(15)->setText("6");
        c.enter(6);
        QVERIFY(msgs.messages.isEmpty());
        QCOMPARE(scalar("SELECT spdj FROM spzd WHERE headcode='001'").toDouble(), 6.0);
        QVERIFY(c.w.controller()->adding());
        QCOMPARE(c.box(0)->text(), QStringLiteral("002"));
        QCOMPARE(c.box(1)->text(), QString());
        c.press("Cancel");
        QCOMPARE(scalar("SELECT count(*) FROM spzd").toInt(), 2);
    }

    // Find by code range or name: the rows in code order, the first current, and printing prints
    // just those.
    void findAndPrint()
    {
        TestDb db;
        for (int i = 1; i <= 12; ++i)
            addGoods(db, QStringLiteral("%1").arg(i, 3, 10, QChar('0')),
                     QStringLiteral("商品%1").arg(i), i == 4 ? 1.005 : i);
        addGoods(db, "100", "A'b 50%");
        MessageRecorder msgs;
        GoodsSearch next;
        DialogAnswerer answers([&](QDialog* d) {
            if (d->objectName() != "Form_spFind")
                return int(QDialog::Accepted); // the printer dialog
            d->findChild<QLineEdit*>("Txtdj_0")->setText(next.codeFrom);
            d->findChild<QLineEdit*>("Txtdj_1")->setText(next.codeTo);
            d->findChild<QLineEdit*>("Txtdj_2")->setText(next.name);
            d->findChild<QLineEdit*>("Txtdate_0")->setText(next.warehouse);
            d->findChild<QPushButton*>("CmdYes")->click();
            return d->result();
        });
        Catalogue c;
        next.codeFrom = "003";
        next.codeTo = "005";
        c.press("Find");
        QCOMPARE(c.w.cursor()->count(), 3);
        QCOMPARE(c.box(0)->text(), QStringLiteral("003"));
        QVERIFY(!c.w.findChild<QAbstractButton*>("CmdMove_0")->isEnabled());
        QVERIFY(c.w.findChild<QAbstractButton*>("CmdMove_3")->isEnabled());

        QTemporaryDir dir;
        const QString pdf = dir.filePath("catalogue.pdf");
        setSystemPrinterPdfTarget(pdf);
        c.press("print");
        c.press("PrintView");
        setSystemPrinterPdfTarget({});
        QCOMPARE(answers.seen.mid(1), (QStringList{"QPrintDialog", "QPrintPreviewDialog"}));
        QStringList lines = pdfLines(pdf);
        // Captions spaced out for paper read back without their blanks.
        for (QString& l : lines)
            if (!l.startsWith("00"))
                l.remove(' ');
        QCOMPARE(lines,
                 (QStringList{"商品目录", "星光台球俱乐部",
                              "商品编码商品名称商品简码单位单价商品规格仓库", "003 商品3 瓶 3",
                              "004 商品4 瓶 1.005", "005 商品5 瓶 5",
                              "打印日期：" + Clock::today().toString("yyyy-MM-dd"), "第1页共1页"}));

        next = GoodsSearch();
        next.name = "a'B 50%"; // quotes and percent signs are plain text; case does not matter
        c.press("Find");
        QCOMPARE(c.w.cursor()->count(), 1);
        QCOMPARE(c.box(0)->text(), QStringLiteral("100"));

        next = GoodsSearch();
        next.name = "商品";
        c.press("Find");
        QCOMPARE(msgs.lastText(), QStringLiteral("无符合条件的记录!"));
        QCOMPARE(c.w.cursor()->count(), 13); // the whole catalogue again
        QCOMPARE(scalar("SELECT count(*) FROM spzd").toInt(), 13);

        next = GoodsSearch(); // OK with nothing typed: nothing happens
        c.press("Find");
        QCOMPARE(c.w.cursor()->count(), 13);
    }

    // The search dialog hands back its terms; its cancel and its title bar hand back none.
    void searchDialog()
    {
        Form_spFind d;
        d.findChild<QLineEdit*>("Txtdj_1")->setText("005");
        d.findChild<QLineEdit*>("Txtdate_0")->setText("02");
        d.findChild<QPushButton*>("CmdYes")->click();
        QVariantList values;
        QCOMPARE(d.find_where().condition(&values),
                 QStringLiteral("bm_sort=? COLLATE NOCASE and headcode<=?"));
        d.findChild<QPushButton*>("CmdNo")->click();
        QVERIFY(d.find_where().isEmpty());
        d.findChild<QPushButton*>("CmdYes")->click();
        QVERIFY(!d.find_where().isEmpty());
        d.show();
        d.close(); // the title bar's close
        QVERIFY(d.find_where().isEmpty());
    }

    // Opening marks groups and received goods in use; closing drops nameless rows and renews
    // the leaf and level marks; the operator log row opens and closes.
    void loadAndUnloadMarks()
    {
        TestDb db;
        db.exec("INSERT INTO spzd(headcode,name,zzbj,used_tag) VALUES('001','组',0,0)");
        db.exec("INSERT INTO spzd(headcode,name,zzbj,used_tag) VALUES('001001','子',0,0)");
        db.exec("INSERT INTO spzd(headcode,name,zzbj,used_tag) VALUES('002','茶',0,0)");
        db.exec("INSERT INTO spzd(headcode,name,zzbj,used_tag) VALUES('003',NULL,1,0)");
        db.exec("INSERT INTO spzd(headcode,name,zzbj,used_tag) VALUES('004','  ',1,0)");
        db.exec("INSERT INTO spzd(headcode,name,zzbj,used_tag) VALUES('005','可乐',1,0)");
        db.exec("INSERT INTO ckv_sr(dj_id,wlcode) VALUES(1,'可乐')");
        {
            Catalogue c;
            QCOMPARE(rows("SELECT headcode, used_tag FROM spzd ORDER BY headcode"),
                     (QStringList{"001|1", "001001|1", "002|1", "003|0", "004|0", "005|1"}));
            QCOMPARE(
                scalar("SELECT count(*) FROM czyrzh WHERE czyxm='商品编码' AND last_time IS NULL")
                    .toInt(),
                1);
            c.w.setLevels(CodeLevels::of({3, 3}));
            c.w.close();
        }
        QCOMPARE(rows("SELECT headcode, zzbj, point_h FROM spzd ORDER BY headcode"),
                 (QStringList{"001|0|1", "001001|1|2", "002|1|1", "005|1|1"}));
        QCOMPARE(scalar("SELECT count(*) FROM czyrzh WHERE czyxm='商品编码' AND last_time IS NULL")
                     .toInt(),
                 0);
    }
};

QTEST_MAIN(TestGoodsCatalogue)
#include "tst_goodscatalogue.moc"
