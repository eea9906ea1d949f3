/*
 * Tests the goods voucher module, which saves stock-in and sale vouchers either straight through
 * Vouchers or through the Form_spgl window and its toolbar. Each test builds a fresh Shop, whose
 * constructor fixes the business date, fills the catalogue and opens table 2, and then reads the
 * stored rows back with small SQL helpers. One data-driven test runs every entry of refusals()
 * through the window and requires exactly one message and no written row. The other tests cover
 * amount text, how stored figures are shown and restored, goods lookup, numbering, income booking
 * for counter sales, table settlement, the paid-on date and navigation order.
 */
#include "charging/Settlement.h"
#include "foundation/Database.h"
#include "foundation/Session.h"
#include "membersgoods/Vouchers.h"
#include "membersgoods/ui/Form_spgl.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>

using namespace velk;
using namespace velk::test;

namespace {

// A hall on 2026-03-02 with two goods in the catalogue and table 2 in use.
struct Shop {
    TestDb db;
    // Records the messages the code under test shows. Tests clear it before the action they check,
    // then compare the count, text and icon.
    MessageRecorder messages;
    // Held at a fixed time later on the same day than the start time openBill writes.
    FakeClock clock{dt("2026-03-02 10:00:00")};
    // Id of table 2's open bill. Sales to table 2 must store it as hyid.
    qint64 bill2 = 0;

    Shop()
    {
        // Vouchers saved with an empty date take this business date. The paid-on and numbering
        // tests compare against it.
        session().yyDate = QDate(2026, 3, 2);
        // The lookup and sale tests rely on these codes, short codes and prices. For example, 3 of
        // Cola at 5 gives 15, and 2 of the second goods at 2.5 gives 5.
        db.exec("INSERT INTO spzd(headcode, name, spjm, spdj, sp_max, sp_mix) "
                "VALUES('001', 'Cola', 'KL', 5, 1, 0.5)");
        db.exec("INSERT INTO spzd(headcode, name, spjm, spdj, sp_max, sp_mix) "
                "VALUES('002', '矿泉水', 'KQS', 2.5, 0, 0)");
        // Table 2 stays open for every test unless the test settles it.
        bill2 = openBill(2);
    }
    // Opens a bill for the given table and returns the new bill's id.
    qint64 openBill(int zhao)
    {
        // The settlement column jsrc stays NULL, so refusedSaveWritesNothing counts this row as an
        // open bill.
        db.exec("INSERT INTO waimxd(zhao, ksrc, dj, dj1, czyname) VALUES(?, '2026-03-02 09:00:00', "
                "20, 30, 'system')",
                {zhao});
        // Marks the table as in use, alongside its open bill row.
        db.exec("UPDATE zhdy SET sybj=1 WHERE zhao=?", {zhao});
        // Relies on the row just inserted having the largest id in waimxd.
        return scalar("SELECT max(id) FROM waimxd").toLongLong();
    }
};

// The table name is pasted into the SQL text, so callers pass only literal table names.
qint64 count(const char* table)
{
    return scalar(QStringLiteral("SELECT count(*) FROM ") + QString::fromLatin1(table))
        .toLongLong();
}

// A stored row as text: the named columns joined by "|", Null as "NULL".
QString rowText(const QString& table, qint64 id, const QStringList& columns)
{
    // The columns and the table are pasted into the query text, and the id is bound as a
    // parameter. Quoted names such as "\"count\"" pass through as written.
    QSqlQuery q =
        execSql(QStringLiteral("SELECT %1 FROM %2 WHERE id=?").arg(columns.join(','), table), {id});
    // A missing id yields a marker that equals no expected row.
    if (!q.next())
        return QStringLiteral("<no row>");
    QStringList cells;
    // Cells follow the order of the given columns, so expected strings list their values in that
    // same order.
    for (int i = 0; i < columns.size(); ++i)
        cells << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
    return cells.join('|');
}

// Lists every income row in id order, with the six selected columns joined by "|". No NULL marker
// is written here, unlike in rowText. Tests compare the list length to see how many rows a save
// booked.
QStringList incomeRows()
{
    QStringList rows;
    QSqlQuery q = execSql("SELECT rc, czyname, je, js, xm, khao FROM srmx ORDER BY id");
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < 6; ++i)
            cells << q.value(i).toString();
        rows << cells.join('|');
    }
    return rows;
}

// Builds a complete voucher input whose amount is the text voucherAmountText derives. For example,
// "3" and "5" give "15".
VoucherInput sale(const QString& goods, const QString& n, const QString& price,
                  const QString& table = {})
{
    VoucherInput in;
    in.goods = goods;
    in.count = n;
    in.price = price;
    // Dereferences the optional, so count and price must both be non-empty. An empty one gives no
    // amount, as amountText shows.
    in.amount = *voucherAmountText(n, price);
    in.maker = QStringLiteral("system");
    // An empty table gets one payment kind and a table sale the other.
    // saleToTableAndOverTheCounter shows that the payment kind alone does not make a sale a table
    // sale.
    in.payment = table.isEmpty() ? QStringLiteral("现金") : QStringLiteral("刷卡");
    // The table text is passed untrimmed; saving trims " 2 " to table 2.
    in.table = table;
    return in;
}

// One refused save through the window.
struct Refusal {
    // Row name of the case in the data-driven test.
    const char* name;
    VoucherMode mode;
    // An empty date leaves the date box as the window filled it.
    const char* date;
    const char* goods;
    const char* count;
    const char* price;
    const char* amount;
    // Typed into the table combo only in sale mode.
    const char* table;
    const char* remarks;
    // Runs after the boxes are typed, before Save: what changed meanwhile.
    std::function<void(Shop&)> meanwhile;
    const char* message; // a leading "~" means: the message contains the rest
    // Icon the single message must carry.
    MsgIcon icon;
};

// Short aliases keep the case table narrow.
const VoucherMode In = VoucherMode::StockIn;
const VoucherMode Out = VoucherMode::Sale;
const MsgIcon Crit = MsgIcon::Critical;

// Built once on the first call, so the _data slot and the test slot index the same entries.
const QList<Refusal>& refusals()
{
    // The messages show some of the checks. An empty goods, count or amount all give one shared
    // message. Count, price and amount must be plain numbers, so "3瓶" and "1e2" are refused even
    // though voucherAmountText reads a leading number. When price and amount are both negative,
    // the price message wins. Unknown goods is the one case reported with the information icon.
    static const QList<Refusal> cases{
        {"no goods", Out, "", "", "1", "5", "5", "", "", {}, "商品不能为空，请输入，再保存", Crit},
        {"no count",
         In,
         "",
         "Cola",
         "",
         "5",
         "5",
         "",
         "",
         {},
         "商品不能为空，请输入，再保存",
         Crit},
        {"no amount",
         Out,
         "",
         "Cola",
         "1",
         "5",
         "",
         "",
         "",
         {},
         "商品不能为空，请输入，再保存",
         Crit},
        {"not a date",
         Out,
         "2026-3-x",
         "Cola",
         "1",
         "5",
         "5",
         "",
         "",
         {},
         "日期格式错误，请重新输入，再保存",
         Crit},
        {"no such day",
         In,
         "2026-02-30",
         "Cola",
         "1",
         "5",
         "5",
         "",
         "",
         {},
         "日期格式错误，请重新输入，再保存",
         Crit},
        {"count with letters",
         Out,
         "",
         "Cola",
         "3瓶",
         "5",
         "15",
         "",
         "",
         {},
         "数量 请输入数字，请重新输入，再保存",
         Crit},
        {"count as exponent",
         In,
         "",
         "Cola",
         "1e2",
         "5",
         "5",
         "",
         "",
         {},
         "数量 请输入数字，请重新输入，再保存",
         Crit},
        {"price with letters",
         Out,
         "",
         "Cola",
         "3",
         "5元",
         "15",
         "2",
         "",
         {},
         "单价 请输入数字，请重新输入，再保存",
         Crit},
        {"amount with letters",
         In,
         "",
         "Cola",
         "3",
         "5",
         "abc",
         "",
         "",
         {},
         "金额 请输入数字，请重新输入，再保存",
         Crit},
        {"zero count",
         Out,
         "",
         "Cola",
         "0",
         "5",
         "0",
         "",
         "",
         {},
         "数量必须大于零，请重新输入，再保存",
         Crit},
        {"negative count",
         In,
         "",
         "Cola",
         "-2",
         "5",
         "-10",
         "",
         "",
         {},
         "数量必须大于零，请重新输入，再保存",
         Crit},
        {"negative price, amount dropped its sign",
         Out,
         "",
         "Cola",
         "3",
         "-8",
         "0",
         "",
         "",
         {},
         "单价不能小于零，请重新输入，再保存",
         Crit},
        {"negative price and amount",
         In,
         "",
         "Cola",
         "3",
         "-8",
         "-24",
         "",
         "",
         {},
         "单价不能小于零，请重新输入，再保存",
         Crit},
        {"negative amount",
         Out,
         "",
         "Cola",
         "2",
         "8",
         "-16",
         "",
         "",
         {},
         "金额不能小于零，请重新输入，再保存",
         Crit},
        {"negative amount, stock-in",
         In,
         "",
         "Cola",
         "1",
         "5",
         "-50",
         "",
         "",
         {},
         "金额不能小于零，请重新输入，再保存",
         Crit},
        {"goods not in the catalogue",
         Out,
         "",
         "雪碧",
         "1",
         "5",
         "5",
         "",
         "",
         {},
         "商品输入错误，请重新输入!",
         MsgIcon::Information},
        {"goods with a quote",
         In,
         "",
         "Cola' OR '1'='1",
         "1",
         "5",
         "5",
         "",
         "",
         {},
         "商品输入错误，请重新输入!",
         MsgIcon::Information},
        {"free table",
         Out,
         "",
         "Cola",
         "1",
         "5",
         "5",
         "3",
         "",
         {},
         "所选台号没有开台，请重新选择台号，再保存",
         Crit},
        {"no such table",
         Out,
         "",
         "Cola",
         "1",
         "5",
         "5",
         "99",
         "",
         {},
         "所选台号没有开台，请重新选择台号，再保存",
         Crit},
        {"table with a quote",
         Out,
         "",
         "Cola",
         "1",
         "5",
         "5",
         "2' OR '1'='1",
         "",
         {},
         "所选台号没有开台，请重新选择台号，再保存",
         Crit},
        {"table settled while the window was open", Out, "", "Cola", "1", "5", "5", "2", "",
         [](Shop&) { QVERIFY(settleTable(SettleRequest::current("2", "", "", "0", "0")).ok()); },
         "所选台号没有开台，请重新选择台号，再保存", Crit},
        {"voucher insert fails after the income row", Out, "", "Cola", "1", "5", "5", "", "",
         [](Shop& s) {
             // Failing the sale's voucher insert must leave srmx empty as well, so no income row
             // outlives a failed sale.
             s.db.exec("CREATE TRIGGER no_sale BEFORE INSERT ON ckv_zc "
                       "BEGIN SELECT RAISE(ABORT, 'forced failure'); END");
         },
         "~forced failure", Crit},
        {"income row fails", Out, "", "Cola", "1", "5", "5", "", "it's",
         [](Shop& s) {
             // The remarks hold a quote here, yet the message must come from the trigger, which
             // shows the quote did not break the statement first.
             s.db.exec("CREATE TRIGGER no_income BEFORE INSERT ON srmx "
                       "BEGIN SELECT RAISE(ABORT, 'forced failure'); END");
         },
         "~forced failure", Crit},
        {"stock-in insert fails", In, "", "Cola", "24", "5", "120", "", "",
         [](Shop& s) {
             // Stock-in books no income, so this trigger fails the only insert Save makes.
             s.db.exec("CREATE TRIGGER no_stock BEFORE INSERT ON ckv_sr "
                       "BEGIN SELECT RAISE(ABORT, 'forced failure'); END");
         },
         "~forced failure", Crit},
    };
    return cases;
}

} // namespace

// Qt Test runs each private slot as a test, and each *_data slot feeds rows to the slot of the
// same name.
class TestVouchers : public QObject {
    Q_OBJECT
private slots:
    // Every refusal of Save shows its message, keeps the voucher pending as typed and writes
    // nothing at all.
    void refusedSaveWritesNothing_data()
    {
        // Rows carry only an index into refusals(); the test looks the full case up again.
        QTest::addColumn<int>("index");
        for (int i = 0; i < refusals().size(); ++i)
            QTest::newRow(refusals()[i].name) << i;
    }
    void refusedSaveWritesNothing()
    {
        QFETCH(int, index);
        const Refusal& c = refusals()[index];
        Shop s;
        // The window opens ready to enter a new voucher, as entering() confirms.
        Form_spgl w(c.mode);
        QVERIFY(w.entering());
        // Number the window proposed; a refused Save must not change it.
        const QString number = w.Txtzzd(0)->text();
        if (*c.date)
            w.Txtzzd(1)->setText(QString::fromUtf8(c.date));
        // The boxes are 2 goods, 3 count, 4 price, 5 amount and 8 remarks.
        w.Txtzzd(2)->setText(QString::fromUtf8(c.goods));
        w.Txtzzd(3)->setText(QString::fromUtf8(c.count));
        w.Txtzzd(4)->setText(QString::fromUtf8(c.price));
        // The amount is typed after count and price, because changing either of those recomputes
        // box 5. Typing it last keeps the case's own figure.
        w.Txtzzd(5)->setText(QString::fromUtf8(c.amount));
        w.Txtzzd(8)->setText(QString::fromUtf8(c.remarks));
        // Only the sale window has a table combo.
        if (c.mode == Out)
            w.Combzhao()->setEditText(QString::fromUtf8(c.table));
        // Runs before open bills are counted, so a bill this step settles is not charged to Save.
        if (c.meanwhile)
            c.meanwhile(s);
        // Save must neither open nor settle a bill.
        const qint64 bills = scalar("SELECT count(*) FROM waimxd WHERE jsrc IS NULL").toLongLong();
        // Drops messages shown while typing or in meanwhile, so only Save's messages are counted.
        s.messages.clear();

        w.toolbar()->action("Save")->trigger();

        // A refusal is reported exactly once.
        QCOMPARE(s.messages.messages.size(), 1);
        const QString want = QString::fromUtf8(c.message);
        // "~" cases carry a database error whose full text is not fixed; only the trigger's text
        // is required.
        if (want.startsWith('~'))
            QVERIFY2(s.messages.lastText().contains(want.mid(1)),
                     qPrintable(s.messages.lastText()));
        else
            QCOMPARE(s.messages.lastText(), want);
        QCOMPARE(s.messages.messages.last().icon, c.icon);
        // No voucher in either table and no income row, even where the failure came after another
        // insert had run.
        QCOMPARE(count("ckv_sr"), 0);
        QCOMPARE(count("ckv_zc"), 0);
        QCOMPARE(count("srmx"), 0);
        QCOMPARE(scalar("SELECT count(*) FROM waimxd WHERE jsrc IS NULL").toLongLong(), bills);
        // Still entering the same voucher, as typed.
        QVERIFY(w.entering());
        // The proposed number does not advance on a refused Save.
        QCOMPARE(w.Txtzzd(0)->text(), number);
        QCOMPARE(w.Txtzzd(2)->text(), QString::fromUtf8(c.goods));
        // The typed amount stays, including bad text such as "abc".
        QCOMPARE(w.Txtzzd(5)->text(), QString::fromUtf8(c.amount));
        // Save stays enabled so the user can correct the voucher and retry.
        QVERIFY(w.toolbar()->action("Save")->isEnabled());
    }

    void amountText_data()
    {
        QTest::addColumn<QString>("n");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("amount"); // "-" for no amount
        // The amount is the exact decimal product as text: 1.5 × 3.3 gives 4.95 with no binary
        // noise, and 0.0001 × 0.1 gives 0.00001 rather than rounding it away.
        QTest::newRow("3 x 2.5") << "3"
                                 << "2.5"
                                 << "7.5";
        QTest::newRow("exact tenths") << "3"
                                      << "0.1"
                                      << "0.3";
        // Either box empty gives no amount, written "-" in these rows.
        QTest::newRow("no price") << "3"
                                  << ""
                                  << "-";
        QTest::newRow("no count") << ""
                                  << "5"
                                  << "-";
        // Leading digits are read and the trailing text ignored, so 2 × 12.5 = 25. Text with no
        // leading number counts as 0.
        QTest::newRow("leading number") << "2瓶"
                                        << "12.5元"
                                        << "25";
        QTest::newRow("letters are 0") << "abc"
                                       << "5"
                                       << "0";
        QTest::newRow("fractional count") << "1.5"
                                          << "3.3"
                                          << "4.95";
        // The price as typed, not rounded to four places first (0.3702).
        QTest::newRow("fifth decimal") << "3"
                                       << "0.12345"
                                       << "0.37035";
        // A negative price keeps its sign: 3 × -8 = -24, which Save later refuses.
        QTest::newRow("sign kept") << "3"
                                   << "-8"
                                   << "-24";
        QTest::newRow("tiny product") << "0.0001"
                                      << "0.1"
                                      << "0.00001";
    }
    void amountText()
    {
        QFETCH(QString, n);
        QFETCH(QString, price);
        QFETCH(QString, amount);
        const std::optional<QString> a = voucherAmountText(n, price);
        // value_or maps the empty result to the "-" marker of the data rows.
        QCOMPARE(a.value_or("-"), amount);
    }

    // The amount the window computes is the product of the boxes as typed; it is stored rounded
    // to ten-thousandths only at Save.
    void typedAmountIsStored()
    {
        Shop s;
        Form_spgl w(In);
        QVERIFY(w.entering());
        w.Txtzzd(2)->setText("Cola");
        // The price is set before the count, and the amount still fills once both are present. The
        // box recomputes whichever of them changes.
        w.Txtzzd(4)->setText("0.12345");
        w.Txtzzd(3)->setText("3");
        // Five decimal places, as typed.
        QCOMPARE(w.Txtzzd(5)->text(), QStringLiteral("0.37035"));
        w.toolbar()->action("Save")->trigger();
        QVERIFY(s.messages.messages.isEmpty());
        // Save stores four places, so 0.37035 becomes 0.3704.
        QCOMPARE(sqlRows("SELECT amount FROM ckv_sr"), QStringList{"0.3704"});
        // A negative price keeps its sign in the amount, and is refused.
        w.Txtzzd(2)->setText("Cola");
        w.Txtzzd(3)->setText("3");
        w.Txtzzd(4)->setText("-8");
        QCOMPARE(w.Txtzzd(5)->text(), QStringLiteral("-24"));
        w.toolbar()->action("Save")->trigger();
        QCOMPARE(s.messages.lastText(), VoucherText::negativePrice);
        // The refusal adds nothing, so ckv_sr keeps its one row.
        QCOMPARE(count("ckv_sr"), 1);
    }

    // A stored voucher shows its price and amount "0.00", halves away from zero; Edit puts the
    // stored figures back in the boxes, so that saving it unchanged changes nothing and books
    // nothing.
    void storedFigures_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("amount"); // of 3
        QTest::addColumn<QString>("shown"); // price|amount
        QTest::addColumn<QString>("stored");
        // Halves go up: 1.125 shows as 1.13 and 3.375 as 3.38.
        QTest::newRow("halves") << 1.125 << 3.375 << "1.13|3.38"
                                << "1.125|3.375";
        // The nearest double to 2.675 lies just below the half, yet the shown figure still rounds
        // up as an exact half would.
        QTest::newRow("half below in binary") << 2.675 << 8.025 << "2.68|8.03"
                                              << "2.675|8.025";
        // Whole figures show two places but go back into the boxes after Edit with none.
        QTest::newRow("whole") << 5.0 << 15.0 << "5.00|15.00"
                               << "5|15";
        // Not a half, so 0.1249 goes down to 0.12.
        QTest::newRow("not a half") << 0.1249 << 0.3747 << "0.12|0.37"
                                    << "0.1249|0.3747";
    }
    void storedFigures()
    {
        QFETCH(double, price);
        QFETCH(double, amount);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        Shop s;
        // Inserts a counter sale with jzbj 1 and dzbj '1', the flags a counter sale gets when
        // saved through Vouchers.
        s.db.exec("INSERT INTO ckv_zc(dj_id, rc, wlcode, \"count\", price, amount, czyname, fkfs, "
                  "jzbj, dzbj) VALUES(1, '2026-03-02', 'Cola', 3, ?, ?, 'system', '现金', 1, '1')",
                  {price, amount});
        const qint64 id = scalar("SELECT max(id) FROM ckv_zc").toLongLong();
        Form_spgl w(Out);
        // Cancel leaves new-voucher entry, so the boxes show the stored voucher.
        w.toolbar()->action("Cancel")->trigger();
        auto boxes = [&w] { return w.Txtzzd(4)->text() + "|" + w.Txtzzd(5)->text(); };
        QCOMPARE(boxes(), shown);
        // Edit refills the boxes with the stored figures at full precision.
        w.toolbar()->action("Edit")->trigger();
        QCOMPARE(boxes(), stored);
        // Saving the unchanged figures keeps the stored values. Because the amount did not change,
        // no income row is booked.
        w.toolbar()->action("Save")->trigger();
        QVERIFY2(s.messages.messages.isEmpty(), qPrintable(s.messages.lastText()));
        QCOMPARE(rowText("ckv_zc", id, {"price", "amount"}), stored);
        QVERIFY(incomeRows().isEmpty());
    }

    void goodsLookup_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name"); // "-" for none
        QTest::addColumn<QString>("price");
        // Whole-code match.
        QTest::newRow("code") << "002"
                              << "矿泉水"
                              << "2.5";
        // Short-code match ignores case.
        QTest::newRow("short code, other case") << "kl"
                                                << "Cola"
                                                << "5";
        // Name match ignores case.
        QTest::newRow("name, other case") << "COLA"
                                          << "Cola"
                                          << "5";
        // "003" finds nothing although "003x" exists, so codes match whole and not by prefix.
        QTest::newRow("no match") << "003"
                                  << "-"
                                  << "";
        QTest::newRow("empty") << ""
                               << "-"
                               << "";
        // A lone quote is matched as plain text and finds nothing.
        QTest::newRow("quote") << "'"
                               << "-"
                               << "";
        // Goods 002 (short code changed to DUP) and 003x (dup) both match "dup" once case is
        // ignored. Goods 002 is earlier in the catalogue and wins.
        QTest::newRow("same short code: first in the catalogue") << "dup"
                                                                 << "矿泉水"
                                                                 << "2.5";
    }
    void goodsLookup()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(QString, price);
        Shop s;
        s.db.exec("UPDATE spzd SET spjm='DUP' WHERE headcode='002'");
        s.db.exec("INSERT INTO spzd(headcode, name, spjm, spdj) VALUES('003x', 'Other', 'dup', 1)");
        // A second goods named Cola, priced 9 and inserted after the first.
        s.db.exec("INSERT INTO spzd(headcode, name, spjm, spdj) VALUES('004', 'Cola', 'X', 9)");
        const std::optional<GoodsPick> g = LookUpGoods(text);
        QCOMPARE(g ? g->name : QStringLiteral("-"), name);
        if (g)
            QCOMPARE(g->price.toText(), price);
        // The first of two goods of one name gives its price.
        QCOMPARE(goodsByName("Cola")->price.toText(), QStringLiteral("5"));
    }

    // Numbers run per table from 1; the goods are stored by name however they were typed.
    void stockInAndNumbering()
    {
        Shop s;
        // Stock-in and sale keep separate number series.
        Vouchers in(VoucherMode::StockIn), out(VoucherMode::Sale);
        QCOMPARE(in.nextNumber(), 1);
        // Goods typed by code "001" are stored under the name Cola.
        VoucherInput v = sale("001", "24", "2.5");
        // An empty payment is stored as NULL.
        v.payment.clear();
        // A date typed without leading zeros is stored zero-padded.
        v.date = "2026-3-1";
        v.handler = "老王";
        v.remarks = "it's \"cold\"";
        VoucherSaveResult r = in.save(v);
        QVERIFY(r.ok());
        QCOMPARE(r.number, 1);
        // 24 × 2.5 gives the amount 60. Remarks with quotes are stored as typed.
        QCOMPARE(rowText("ckv_sr", r.id,
                         {"dj_id", "rc", "wlcode", "\"count\"", "price", "amount", "czyname", "jsr",
                          "abs", "fkfs"}),
                 QStringLiteral("1|2026-03-01|Cola|24|2.5|60|system|老王|it's \"cold\"|NULL"));
        v.date.clear(); // an empty date is the business date
        r = in.save(v);
        // Numbers continue from the largest number in the table.
        QCOMPARE(r.number, 2);
        QCOMPARE(rowText("ckv_sr", r.id, {"rc"}), QStringLiteral("2026-03-02"));
        // Sale numbering is untouched by the two stock-ins.
        QCOMPARE(out.nextNumber(), 1);
        // Stock-in books no income.
        QVERIFY(incomeRows().isEmpty());
    }

    void saleToTableAndOverTheCounter()
    {
        Shop s;
        Vouchers out(VoucherMode::Sale);
        const QStringList cols{"dj_id", "wlcode", "amount", "fkfs", "zhao", "hyid", "jzbj", "dzbj"};

        VoucherSaveResult r = out.save(sale("Cola", "3", "5", " 2 "));
        QVERIFY(r.ok());
        // The table sale stores zhao 2 and table 2's open bill as hyid. It keeps jzbj 0 and dzbj
        // NULL, and books no income before settlement.
        QCOMPARE(rowText("ckv_zc", r.id, cols),
                 QStringLiteral("1|Cola|15|刷卡|2|%1|0|NULL").arg(s.bill2));
        QVERIFY(incomeRows().isEmpty());

        // Over the counter, whatever the payment kind says.
        VoucherInput counter = sale("kqs", "2", "2.5");
        counter.payment = "刷卡";
        r = out.save(counter);
        QVERIFY(r.ok());
        // Without a table the sale is a counter sale even though it carries the card payment kind.
        // It stores no table or bill and sets both flags to 1 at once.
        QCOMPARE(rowText("ckv_zc", r.id, cols), QStringLiteral("2|矿泉水|5|刷卡|NULL|NULL|1|1"));
        // One income row of 2 × 2.5 = 5, with js 0, a fixed xm text and khao "0000".
        QCOMPARE(incomeRows(), QStringList{"2026-03-02|system|5|0|商品现金|0000"});

        // A table opened after the window was loaded is found.
        const qint64 bill5 = s.openBill(5);
        r = out.save(sale("Cola", "1", "5", "5"));
        QVERIFY(r.ok());
        QCOMPARE(rowText("ckv_zc", r.id, {"zhao", "hyid"}), QStringLiteral("5|%1").arg(bill5));
        QCOMPARE(openBillTables(), (QStringList{"2", "5"}));
    }

    // An edited counter sale books only the change of its amount; a table sale made a counter
    // sale books it whole and leaves its table.
    void editedSales()
    {
        Shop s;
        Vouchers out(VoucherMode::Sale);
        VoucherInput v = sale("Cola", "1", "5");
        // The counter sale of 1 × 5 books 5.
        const qint64 id = out.save(v).id;
        QCOMPARE(incomeRows().size(), 1);

        v.remarks = "a remark";
        // Saving with an id edits that voucher. Only the remarks changed, so the amount difference
        // is 0 and nothing is booked.
        QVERIFY(out.save(v, id).ok());
        QCOMPARE(incomeRows().size(), 1); // unchanged amount: nothing booked

        v = sale("Cola", "3", "5");
        // Raising the count from 1 to 3 moves the amount from 5 to 15 and books +10.
        QVERIFY(out.save(v, id).ok());
        v = sale("Cola", "2", "5");
        // Lowering it from 3 to 2 moves the amount from 15 to 10 and books -5.
        QVERIFY(out.save(v, id).ok());
        QCOMPARE(incomeRows(), (QStringList{"2026-03-02|system|5|0|商品现金|0000",
                                            "2026-03-02|system|10|0|商品现金|0000",
                                            "2026-03-02|system|-5|0|商品现金|0000"}));
        // The voucher keeps number 1, stores the latest amount and is still a counter sale.
        QCOMPARE(rowText("ckv_zc", id, {"dj_id", "amount", "jzbj", "zhao"}),
                 QStringLiteral("1|10|1|NULL"));

        // A settled counter sale stays a counter sale.
        QCOMPARE(out.save(sale("Cola", "2", "5", "2"), id).outcome.text,
                 QStringLiteral("当前数据已结帐，不能更改台号！"));

        // A table sale of 4 × 5 = 20 books nothing, so the count stays 3.
        const qint64 tableSale = out.save(sale("Cola", "4", "5", "2")).id;
        QCOMPARE(incomeRows().size(), 3);
        // Dropping the table makes it a counter sale. This books the full 20, clears zhao and
        // hyid, and sets both flags.
        QVERIFY(out.save(sale("Cola", "4", "5"), tableSale).ok());
        QCOMPARE(incomeRows().last(), QStringLiteral("2026-03-02|system|20|0|商品现金|0000"));
        QCOMPARE(rowText("ckv_zc", tableSale, {"zhao", "hyid", "jzbj", "dzbj"}),
                 QStringLiteral("NULL|NULL|1|1"));
    }

    // A table sale settled with its table keeps its table when edited, and cannot be deleted.
    void settledTableSale()
    {
        Shop s;
        Vouchers out(VoucherMode::Sale);
        const qint64 id = out.save(sale("Cola", "3", "5", "2")).id;
        // A second sale at table 2, removed before settlement so that only the first sale is
        // settled.
        const qint64 open = out.save(sale("Cola", "1", "5", "2")).id;
        // Both the pre-check and remove accept a voucher whose table is still open.
        QVERIFY(out.deleteRefusal(open).isOk());
        QVERIFY(out.remove(open).isOk());
        const SettleResult settled = settleTable(SettleRequest::current("2", "", "", "0", "0"));
        QVERIFY(settled.ok());
        // After settlement the voucher reads 14.5 rather than 3 × 5 = 15, and both flags are set.
        QCOMPARE(rowText("ckv_zc", id, {"amount", "jzbj", "dzbj"}), QStringLiteral("14.5|1|1"));

        VoucherInput v = sale("Cola", "3", "5", "2");
        // Passes the stored 14.5 so the edit leaves the amount unchanged.
        v.amount = "14.5";
        v.remarks = "corrected";
        QVERIFY(out.save(v, id).ok()); // the table has no open bill now, and needs none
        // The table and bill id stay as they were at sale, and nothing is booked.
        QCOMPARE(rowText("ckv_zc", id, {"zhao", "hyid", "jzbj", "abs"}),
                 QStringLiteral("2|%1|1|corrected").arg(s.bill2));
        QVERIFY(incomeRows().isEmpty());
        // The pre-check and remove refuse with the same text, and the row remains.
        QCOMPARE(out.deleteRefusal(id).text, QStringLiteral("当前数据已结帐不能删除！"));
        QCOMPARE(out.remove(id).text, QStringLiteral("当前数据已结帐不能删除！"));
        QCOMPARE(count("ckv_zc"), 1);
    }

    // The day a sale is paid on, which the money reports count: a counter sale's voucher date,
    // also when the voucher is dated another day or edited to one; a table sale's settlement
    // date, kept when the voucher is edited afterwards.
    void paidOn_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("editedDate");
        QTest::addColumn<QString>("paid"); // rc|jzrc once saved, settled and edited
        // A counter sale with an empty date gets the business date in both rc and jzrc.
        QTest::newRow("counter sale") << ""
                                      << ""
                                      << ""
                                      << "2026-03-02|2026-03-02";
        QTest::newRow("counter sale dated the day before") << ""
                                                           << "2026-03-01"
                                                           << ""
                                                           << "2026-03-01|2026-03-01";
        QTest::newRow("counter sale edited to another date") << ""
                                                             << ""
                                                             << "2026-02-27"
                                                             << "2026-02-27|2026-02-27";
        // A table sale keeps its sale date in rc, and jzrc takes the business date at settlement,
        // one day later.
        QTest::newRow("table sale settled the next business date") << "2"
                                                                   << ""
                                                                   << ""
                                                                   << "2026-03-02|2026-03-03";
        // Editing the date moves rc, but jzrc keeps the settlement day.
        QTest::newRow("settled table sale edited to another date") << "2"
                                                                   << ""
                                                                   << "2026-02-27"
                                                                   << "2026-02-27|2026-03-03";
    }
    void paidOn()
    {
        QFETCH(QString, table);
        QFETCH(QString, date);
        QFETCH(QString, editedDate);
        Shop s;
        Vouchers out(VoucherMode::Sale);
        VoucherInput v = sale("Cola", "3", "5", table);
        v.date = date;
        const qint64 id = out.save(v).id;
        QVERIFY(id);
        // Before settlement, a counter sale's jzrc is its date, or the business date when that is
        // empty. A table sale's jzrc is NULL.
        QCOMPARE(rowText("ckv_zc", id, {"jzrc"}),
                 table.isEmpty() ? date.isEmpty() ? "2026-03-02" : date : "NULL");
        if (!table.isEmpty()) {
            // Advances the business date so the settlement day differs from the sale day.
            session().yyDate = QDate(2026, 3, 3);
            QVERIFY(settleTable(SettleRequest::current(table, "", "", "0", "0")).ok());
        }
        if (!editedDate.isEmpty()) {
            v.date = editedDate;
            QVERIFY(out.save(v, id).ok());
        }
        // QTEST compares against the "paid" column of the current row.
        QTEST(rowText("ckv_zc", id, {"rc", "jzrc"}), "paid");
    }

    // Rows in number order, whatever order they were written in; the ends stop.
    void navigationOrder()
    {
        Shop s;
        // Rows get ids 1 to 4 and carry the numbers 3, 1, 2 and 2.
        for (int n : {3, 1, 2, 2})
            s.db.exec("INSERT INTO ckv_sr(dj_id, wlcode) VALUES(?, 'Cola')", {n});
        Vouchers in(VoucherMode::StockIn);
        QList<qint64> order;
        // Walks from firstId through nextId until it returns 0.
        for (qint64 id = in.firstId(); id; id = in.nextId(id))
            order << id;
        // Ordered by number, with ties broken by id: id 2 (number 1), ids 3 and 4 (both 2), then
        // id 1 (number 3).
        QCOMPARE(order, (QList<qint64>{2, 3, 4, 1}));
        QCOMPARE(in.lastId(), 1);
        QCOMPARE(in.previousId(4), 3);
        // 0 means there is no earlier row before the first and no later row after the last.
        QCOMPARE(in.previousId(2), 0);
        QCOMPARE(in.nextId(1), 0);
        // The largest number 3 plus 1; the duplicate 2 has no effect.
        QCOMPARE(in.nextNumber(), 4);
        // An empty sale table gives 0.
        QCOMPARE(Vouchers(VoucherMode::Sale).firstId(), 0);
    }
};

// The moc include is needed because Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(TestVouchers)
#include "tst_vouchers.moc"
