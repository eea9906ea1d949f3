/*
 * Drives the goods voucher window through Qt Test cases: stock received, sales with and without a
 * table, a table transfer, settlement with printing, the goods and date pickers, coming back to a
 * pending voucher, and browsing, editing and deleting sales. Each case builds its own database and
 * fixture, and Hall also puts two goods into the catalogue. Hall's destructor clears device
 * overrides and the PDF printer target, so one case's printer setup does not reach the next.
 * Toolbar keys are pressed through key(), which records a failure when the action is disabled.
 * Database results are compared through rows().
 */
#include "app/Form_main.h"
#include "devices/DeviceMap.h"
#include "foundation/Database.h"
#include "foundation/Parameters.h"
#include "foundation/Session.h"
#include "frontdesk/ui/Form_menu.h"
#include "membersgoods/ui/Form_datecz.h"
#include "membersgoods/ui/Form_dmcz1.h"
#include "membersgoods/ui/Form_spgl.h"
#include "printing/ui/BandRenderer.h"
#include "support/DeskFixture.h"
#include "support/PdfText.h"
#include "support/TicketWire.h"

#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace velk;
using namespace velk::test;

namespace {

// Passes straight to sqlRows; the expectations below write each row as one string of columns
// joined by "|", with NULL spelled out.
QStringList rows(const QString& sql, const QVariantList& values = {})
{
    return sqlRows(sql, values);
}

// The front desk after a login, with a beer in the catalogue.
struct Hall : DeskFixture {
    // Stays null until a case assigns login()'s result, and press() dereferences it, so every case
    // logs in before pressing desk keys.
    Form_menu* desk = nullptr;

    Hall()
    {
        // The beer is found by its short code even when typed as "pj" in lower case, and its price
        // of 8 drives the amounts checked below.
        db.exec("INSERT INTO spzd(headcode, name, spjm, spdj, sp_max, sp_mix) "
                "VALUES('001', '啤酒', 'PJ', 8, 1, 0.5)");
        // The fruit plate at 12.5 is what "GP" finds in comingBackKeepsThePendingVoucher.
        db.exec("INSERT INTO spzd(headcode, name, spjm, spdj, sp_max, sp_mix) "
                "VALUES('002', '果盘', 'GP', 12.5, 0, 0)");
    }
    ~Hall()
    {
        clearDeviceOverrides();
        setSystemPrinterPdfTarget(QString());
    }
    // Triggers the desk action of that name at once, as a click on the menu would.
    void press(const char* key) { desk->action(QString::fromLatin1(key))->trigger(); }
    Form_spgl* window(VoucherMode mode)
    {
        // Pending events are handled first, so a window opened by the last press is there to find;
        // the cast gives null if the found window is not a Form_spgl.
        QCoreApplication::processEvents();
        return qobject_cast<Form_spgl*>(
            Form_main::instance()->findSubWindow(Form_spgl::windowName(mode)));
    }
    void openTable(int zhao)
    {
        // The "js" key acts on the current table, which opens it and creates an unsettled bill row
        // in waimxd.
        desk->setCurrentTable(zhao);
        press("js");
    }
    // The desk comes to the front, as a click on it does.
    void backToDesk()
    {
        QMdiArea* area = Form_main::instance()->mdiArea();
        // The desk sits inside an MDI subwindow, its parent widget, which is what the MDI area
        // activates.
        area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(desk->parentWidget()));
    }
};

void key(Form_spgl* w, const char* k)
{
    QAction* a = w->toolbar()->action(QString::fromLatin1(k));
    // QVERIFY2 returns only from this helper, not from the calling test, but the failure is still
    // recorded.
    QVERIFY2(a->isEnabled(), k);
    a->trigger();
}

// Types a goods text and leaves the box, as the cashier does.
void typeGoods(Form_spgl* w, const QString& text)
{
    // Box 2 holds the goods; enter(2) leaves it, which looks the text up and fills the name into
    // box 2 and the price into box 4.
    w->Txtzzd(2)->setText(text);
    w->fields()->enter(2);
}

} // namespace

class TestVoucherWindow : public QObject {
    Q_OBJECT
private slots:
    // 24 bottles received; 3 sold to table 2 and 1 over the counter; table 2 moved to table 5
    // and settled: its bill shows the 3 bottles with their reduction and closes their rows.
    void receiveSellTransferAndSettle()
    {
        Hall h;
        QTemporaryDir dir;
        const QString lpt1 = dir.filePath("lp0");
        // The file is created empty so that afterwards it holds only what settlement prints to
        // LPT1.
        QFile(lpt1).open(QIODevice::WriteOnly);
        setDeviceOverride("LPT1", lpt1);
        const QString pdf = dir.filePath("bill.pdf");
        setSystemPrinterPdfTarget(pdf);
        h.db.exec("UPDATE stcs SET valuenr='3' WHERE lx='st' AND sm='打印机类型'");
        // Reloading makes the printer type just written to stcs take effect.
        h.db.reloadParameters();
        // Preview and printer choice are switched off so settlement prints without opening
        // dialogs.
        params().billPreview = false;
        params().choosePrinter = false;
        h.desk = h.login();
        QVERIFY(h.desk);

        // Stock received, the goods typed by its short code.
        h.press("spgl_2");
        Form_spgl* in = h.window(VoucherMode::StockIn);
        QVERIFY(in);
        QCOMPARE(in->windowTitle(), QStringLiteral("商品进货"));
        QCOMPARE(in->findChild<QLabel*>("Label1")->text(), QStringLiteral("商品进货管理 "));
        QVERIFY(in->entering());
        // A new voucher is numbered 1, dated from the fake clock and carries the logged-in
        // operator.
        QCOMPARE(in->Txtzzd(0)->text(), QStringLiteral("1"));
        QCOMPARE(in->Txtzzd(1)->text(), QStringLiteral("2026-03-02"));
        QCOMPARE(in->Txtzzd(7)->text(), QStringLiteral("system"));
        typeGoods(in, "pj");
        QCOMPARE(in->Txtzzd(2)->text(), QStringLiteral("啤酒"));
        QCOMPARE(in->Txtzzd(4)->text(), QStringLiteral("8"));
        in->Txtzzd(3)->setText("24");
        // The amount follows the count: 24 × 8 = 192.
        QCOMPARE(in->Txtzzd(5)->text(), QStringLiteral("192"));
        key(in, "Save");
        QCOMPARE(rows("SELECT dj_id, rc, wlcode, \"count\", price, amount, czyname FROM ckv_sr"),
                 QStringList{"1|2026-03-02|啤酒|24|8|192|system"});
        QVERIFY(in->entering());
        // Saving starts the next voucher at once, numbered 2.
        QCOMPARE(in->Txtzzd(0)->text(), QStringLiteral("2"));

        // Table 2 opened; "销售" on it offers the table.
        h.openTable(2);
        const qint64 bill =
            scalar("SELECT id FROM waimxd WHERE zhao=2 AND jsrc IS NULL").toLongLong();
        QVERIFY(bill);
        h.press("Xs");
        QCOMPARE(session().spgl_mode, QStringLiteral("zc"));
        Form_spgl* out = h.window(VoucherMode::Sale);
        QVERIFY(out);
        QCOMPARE(out->findChild<QLabel*>("Label1")->text(), QStringLiteral("商品销售管理 "));
        // Opening from the desk with a table in use presets that table and the payment 刷卡.
        QCOMPARE(out->Combzhao()->currentText(), QStringLiteral("2"));
        QCOMPARE(out->Combo1()->currentText(), QStringLiteral("刷卡"));
        typeGoods(out, "001");
        out->Txtzzd(3)->setText("3");
        // 3 × 8 = 24.
        QCOMPARE(out->Txtzzd(5)->text(), QStringLiteral("24"));
        key(out, "Save");

        // Over the counter: a new voucher has started with no table.
        QVERIFY(out->entering());
        QCOMPARE(out->Combzhao()->currentText(), QString());
        QCOMPARE(out->Combo1()->currentText(), QStringLiteral("现金"));
        typeGoods(out, "啤酒");
        out->Txtzzd(3)->setText("1");
        key(out, "Save");
        // The table sale stays unsettled and tied to the bill, while the counter sale is settled
        // at once and writes one 商品现金 income row of 8 to srmx.
        QCOMPARE(rows("SELECT dj_id, wlcode, \"count\", amount, fkfs, zhao, hyid, jzbj, dzbj "
                      "FROM ckv_zc ORDER BY id"),
                 (QStringList{QStringLiteral("1|啤酒|3|24|刷卡|2|%1|0|NULL").arg(bill),
                              "2|啤酒|1|8|现金|NULL|NULL|1|1"}));
        QCOMPARE(rows("SELECT rc, czyname, je, js, xm, khao FROM srmx"),
                 QStringList{"2026-03-02|system|8|0|商品现金|0000"});

        // Table 2 moved to table 5: its goods go along.
        h.desk->setCurrentTable(2);
        h.press("zhuantai");
        QFrame* panel = h.desk->FZt();
        panel->findChild<QPushButton*>("CommandButton1")->click();
        auto* free = panel->findChild<QComboBox*>("Combozt");
        free->setCurrentIndex(free->findText("5"));
        panel->findChild<QPushButton*>("CommandButton3")->click();
        // The transfer moves the sale to table 5 and leaves it unsettled.
        QCOMPARE(rows("SELECT zhao, jzbj FROM ckv_zc WHERE id=1"), QStringList{"5|0"});

        // Settled with printing: ticket and report.
        h.clock.advanceMinutes(60);
        h.desk->setCurrentTable(5);
        h.messages.clear();
        h.press("jz");
        QVERIFY2(h.messages.messages.isEmpty(), qPrintable(h.messages.lastText()));
        // At settlement the stored amount goes from 24 to 23.5, and the row is marked settled on
        // both flags.
        QCOMPARE(rows("SELECT zhao, amount, jzbj, dzbj, czyname FROM ckv_zc WHERE id=1"),
                 QStringList{"5|23.5|1|1|system"});
        QCOMPARE(h.desk->TxtCkv_zc()->text(), QStringLiteral("23.5"));
        QCOMPARE(scalar("SELECT count(*) FROM ckv_zc WHERE jzbj=0").toInt(), 0);

        QFile f(lpt1);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray ticket = f.readAll();
        // The ticket starts with the printer preamble, and each expected line is encoded with
        // wireLine before it is searched for.
        QVERIFY(ticket.startsWith(ticketPreamble));
        for (const QString& line :
             {QStringLiteral("台 位 号 5  会员卡号"), QStringLiteral("啤酒  3  23.5 元"),
              QStringLiteral("商品消费:23.5 元")})
            QVERIFY2(ticket.contains(wireLine(line)), qPrintable(line));
        const QStringList page = pdfLines(pdf);
        // The PDF report line shows the goods, count, unit price 8 and the settled amount 23.5.
        QVERIFY2(page.contains("啤酒 3 8 23.5"), qPrintable(page.join('\n')));
        QVERIFY2(page.contains("商品小计: 23.5"), qPrintable(page.join('\n')));
    }

    // Picking goods hands back the exact price; a pick of nothing fills in nothing; a cancelled
    // date leaves the date as it was.
    void pickers()
    {
        // This window is built directly, with no desk or login, in stock-in mode.
        TestDb db;
        MessageRecorder messages;
        FakeClock clock(dt("2026-03-02 10:00:00"));
        db.exec("INSERT INTO spzd(headcode, name, spdj) VALUES('001', '果盘', 12.5)");
        db.exec("INSERT INTO spzd(headcode, name, spdj) VALUES('002', '瓜子', 13.5)");
        Form_spgl w(VoucherMode::StockIn);

        // Leaving the goods box: a miss keeps the text and says so; an empty box looks up nothing.
        typeGoods(&w, "");
        // An empty goods box triggers no lookup, so no message appears.
        QVERIFY(messages.messages.isEmpty());
        typeGoods(&w, "雪碧");
        // A name not in the catalogue gives an information message and keeps the typed text.
        QCOMPARE(messages.texts(), QStringList{"商品输入错误，请重新输入!"});
        QCOMPARE(messages.messages.last().icon, MsgIcon::Information);
        QCOMPARE(w.Txtzzd(2)->text(), QStringLiteral("雪碧"));
        messages.clear();

        QStringList listed;
        // Answers the next modal dialog: it gathers the listed goods, picks the last one and
        // presses OK, returning the dialog's result to the code that opened it.
        DialogAnswerer answers([&](QDialog* d) {
            auto* list = d->findChild<QListWidget*>("Listly");
            for (int i = 0; i < list->count(); ++i)
                listed << list->item(i)->text();
            list->setCurrentRow(list->count() - 1);
            d->findChild<QPushButton*>("CmdYes")->click();
            return d->result();
        });
        w.findChild<QPushButton*>("Command1")->click();
        QCOMPARE(listed, (QStringList{"果盘", "瓜子"}));
        QCOMPARE(w.Txtzzd(2)->text(), QStringLiteral("瓜子"));
        QCOMPARE(w.Txtzzd(4)->text(), QStringLiteral("13.5"));
        // pickOK is a static flag the picker leaves behind.
        QVERIFY(Form_dmcz1::pickOK);

        // OK on an empty catalogue is no pick: the earlier pick is not filled in again.
        db.exec("DELETE FROM spzd");
        w.Txtzzd(2)->setText("typed");
        w.findChild<QPushButton*>("Command1")->click();
        // With nothing listed, OK leaves pickOK false, so neither the typed name nor the earlier
        // price 13.5 is overwritten.
        QVERIFY(!Form_dmcz1::pickOK);
        QCOMPARE(w.Txtzzd(2)->text(), QStringLiteral("typed"));
        QCOMPARE(w.Txtzzd(4)->text(), QStringLiteral("13.5"));
        // seen lists the class of each dialog answered, one entry per opening.
        QCOMPARE(answers.seen, (QStringList{"Form_dmcz1", "Form_dmcz1"}));

        DialogAnswerer dates([](QDialog* d) {
            auto* cal = d->findChild<QCalendarWidget*>("monthdate");
            // The calendar should open on the fake clock's day; rejecting otherwise leaves the
            // date unchanged, so the comparison below fails.
            if (cal->selectedDate() != QDate(2026, 3, 2))
                return int(QDialog::Rejected); // opens on today
            cal->setSelectedDate(QDate(2026, 2, 14));
            d->findChild<QPushButton*>("Cmddate_0")->click();
            return d->result();
        });
        w.findChild<QPushButton*>("CmdDate")->click();
        QCOMPARE(w.Txtzzd(1)->text(), QStringLiteral("2026-02-14"));
        QCOMPARE(Form_datecz::pickDate, QDate(2026, 2, 14));

        DialogAnswerer cancel([](QDialog* d) {
            // Cmddate_1 cancels, so the box keeps 2026-03-01.
            d->findChild<QPushButton*>("Cmddate_1")->click();
            return d->result();
        });
        w.Txtzzd(1)->setText("2026-03-01");
        w.findChild<QPushButton*>("CmdDate")->click();
        QCOMPARE(w.Txtzzd(1)->text(), QStringLiteral("2026-03-01"));
        QVERIFY(messages.messages.isEmpty());
    }

    // Coming back to the window keeps a voucher being typed; after Cancel it starts a new one.
    void comingBackKeepsThePendingVoucher()
    {
        Hall h;
        h.desk = h.login();
        h.press("spgl_3");
        Form_spgl* w = h.window(VoucherMode::Sale);
        QVERIFY(w);
        typeGoods(w, "GP");
        h.backToDesk();
        h.desk->setCurrentTable(2);
        h.press("js");
        // Table 2 is in use, but the window keeps the voucher being typed rather than presetting
        // the table.
        h.press("Xs"); // table 2 in use, but the voucher is not a fresh one
        QCOMPARE(h.window(VoucherMode::Sale), w);
        QVERIFY(w->entering());
        QCOMPARE(w->Txtzzd(2)->text(), QStringLiteral("果盘"));
        QCOMPARE(w->Txtzzd(0)->text(), QStringLiteral("1"));
        QCOMPARE(w->Combzhao()->currentText(), QString());

        // Cancel drops the unsaved voucher; with no sales saved the list is empty, so editing,
        // deleting and moving are all disabled.
        key(w, "Cancel");
        QVERIFY(!w->entering());
        QCOMPARE(w->Txtzzd(0)->text(), QString());
        // An empty list: nothing to edit, delete or move to.
        for (const char* off : {"Edit", "Dele", "Save", "Cancel"})
            QVERIFY2(!w->toolbar()->action(off)->isEnabled(), off);
        for (int i = 0; i < 4; ++i)
            QVERIFY(!w->findChild<QWidget*>(QStringLiteral("CmdMove_%1").arg(i))->isEnabled());
        h.backToDesk();
        // After Cancel, the same key starts a new voucher with table 2 preset.
        h.press("Xs");
        QVERIFY(w->entering());
        QCOMPARE(w->Combzhao()->currentText(), QStringLiteral("2"));
        QVERIFY(h.messages.messages.isEmpty());
    }

    // Browsing shows each sale as settled or not with its table; a settled one is not deleted;
    // an edit recomputes the amount and stores the row again.
    void browseEditAndDelete()
    {
        Hall h;
        h.desk = h.login();
        h.openTable(2);
        h.press("Xs");
        Form_spgl* w = h.window(VoucherMode::Sale);
        // Three sales of 2 × 8 = 16 are saved: on table 2, over the counter, and on table 2 again.
        for (const char* table : {"2", "", "2"}) {
            w->Combzhao()->setEditText(QString::fromLatin1(table));
            typeGoods(w, "001");
            w->Txtzzd(3)->setText("2");
            key(w, "Save");
        }
        key(w, "Cancel");
        // Cancel shows the last saved voucher, 3, a table sale still unsettled; browsing shows
        // prices with two decimals.
        QCOMPARE(w->Txtzzd(0)->text(), QStringLiteral("3"));
        QCOMPARE(w->LabJz()->text(), QStringLiteral("未结账"));
        QCOMPARE(w->Txtzzd(4)->text(), QStringLiteral("8.00"));
        QCOMPARE(w->Txtzzd(5)->text(), QStringLiteral("16.00"));
        auto nav = [w](int i) {
            return w->findChild<QAbstractButton*>(QStringLiteral("CmdMove_%1").arg(i));
        };
        // On the last row, move-first is enabled and move-last is not.
        QVERIFY(nav(0)->isEnabled() && !nav(3)->isEnabled());
        nav(1)->click();
        QCOMPARE(w->Txtzzd(0)->text(), QStringLiteral("2"));
        // Voucher 2 is the counter sale, settled when it was saved, so it has no table and the
        // payment 现金.
        QCOMPARE(w->LabJz()->text(), QStringLiteral("已结账"));
        QCOMPARE(w->Combzhao()->currentText(), QString());
        QCOMPARE(w->Combo1()->currentText(), QStringLiteral("现金"));

        h.messages.clear();
        key(w, "Dele");
        // A settled sale is refused with an information message and stays.
        QCOMPARE(h.messages.texts(), QStringList{"当前数据已结帐不能删除！"});
        QCOMPARE(h.messages.messages.last().icon, MsgIcon::Information);

        nav(0)->click();
        QVERIFY(!nav(0)->isEnabled() && nav(2)->isEnabled());
        // Moving back from the first row keeps voucher 1.
        nav(1)->click(); // stays on the first
        QCOMPARE(w->Txtzzd(0)->text(), QStringLiteral("1"));
        QCOMPARE(w->Combzhao()->currentText(), QStringLiteral("2"));
        QCOMPARE(w->Combo1()->currentText(), QStringLiteral("刷卡"));

        key(w, "Edit");
        QVERIFY(w->entering());
        w->Txtzzd(3)->setText("5");
        // Editing the count recomputes the amount: 5 × 8 = 40.
        QCOMPARE(w->Txtzzd(5)->text(), QStringLiteral("40"));
        key(w, "Save");
        QCOMPARE(rows("SELECT dj_id, \"count\", amount, zhao, jzbj FROM ckv_zc WHERE dj_id=1"),
                 QStringList{"1|5|40|2|0"});
        // Saving an edit starts a new voucher numbered after the highest one, 4.
        QCOMPARE(w->Txtzzd(0)->text(), QStringLiteral("4")); // the next voucher started

        key(w, "Cancel");
        QCOMPARE(w->Txtzzd(0)->text(), QStringLiteral("1"));
        // The recorder answers yes to the confirmation that deletion asks for.
        h.messages.answerNext(true);
        key(w, "Dele");
        QCOMPARE(h.messages.lastText(), QStringLiteral("确认删除当前数据吗？"));
        // After deleting voucher 1, the window shows the row that follows it, voucher 2.
        QCOMPARE(w->Txtzzd(0)->text(), QStringLiteral("2"));
        QCOMPARE(rows("SELECT dj_id FROM ckv_zc ORDER BY dj_id"), (QStringList{"2", "3"}));
        nav(3)->click();
        h.messages.answerNext(true);
        // Deleting the last row leaves the new last one on show.
        key(w, "Dele"); // the last one: the new last row is shown
        QCOMPARE(w->Txtzzd(0)->text(), QStringLiteral("2"));
    }
};

// Creates the application and runs each private slot as a test; the moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestVoucherWindow)
#include "tst_voucherwindow.moc"
