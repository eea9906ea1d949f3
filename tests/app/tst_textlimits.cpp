// Text boxes hold at most what their column is declared to hold: an over-long text typed or
// pasted is cut at the column's width, and what reaches the database is that text.
#include "charging/ui/Form_whdy.h"
#include "foundation/Database.h"
#include "foundation/ui/Frm_czy_add.h"
#include "foundation/ui/Frm_czy_setup.h"
#include "foundation/ui/FrmstcsSET.h"
#include "foundation/ui/WindowKit.h"
#include "foundation/ui/frm_czy_password.h"
#include "membersgoods/Vouchers.h"
#include "membersgoods/ui/Form_hyzl_add.h"
#include "membersgoods/ui/Form_spbmdy.h"
#include "membersgoods/ui/Form_spgl.h"
#include "support/DeskFixture.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <memory>

using namespace velk;
using namespace velk::test;

namespace {

// The window a row names, made on the fixture's database; the front desk is the fixture's own.
std::unique_ptr<QWidget> makeWindow(const QString& window, DeskFixture& desk, QWidget** shown)
{
    // Maps each row's window name to a new window of that class; both Form_spgl names make the
    // same class, one in VoucherMode::StockIn and one in VoucherMode::Sale. Any other name, such
    // as the rows' "Form_menu", matches nothing and leaves w empty.
    std::unique_ptr<QWidget> w;
    if (window == "Form_whdy")
        w = std::make_unique<Form_whdy>();
    else if (window == "FrmstcsSET")
        w = std::make_unique<FrmstcsSET>();
    else if (window == "frm_czy_password")
        w = std::make_unique<frm_czy_password>();
    else if (window == "Form_hyzl_add")
        w = std::make_unique<Form_hyzl_add>();
    else if (window == "Form_spbmdy")
        w = std::make_unique<Form_spbmdy>();
    else if (window == "Form_spgl_sr")
        w = std::make_unique<Form_spgl>(VoucherMode::StockIn);
    else if (window == "Form_spgl_zc")
        w = std::make_unique<Form_spgl>(VoucherMode::Sale);
    *shown = w ? w.get() : desk.open();
    // When nothing matched, *shown is the desk that desk.open() gives and the returned pointer is
    // empty, so the caller destroys only the windows made here.
    return w;
}

// A box by name; a combo's name stands for its edit box.
QLineEdit* findBox(QWidget* w, const QString& name)
{
    // The combo is looked for first, so if a combo and a line edit share a name, the combo wins.
    // QComboBox::lineEdit() is null for a combo that is not editable, and the caller's QVERIFY2
    // then reports it.
    if (auto* c = w->findChild<QComboBox*>(name))
        return c->lineEdit();
    // findChild searches all descendants, not only direct children, and gives null when no box has
    // the name.
    return w->findChild<QLineEdit*>(name);
}

} // namespace

// Checks that each listed box stops at its column's width, both when typed into and when set from
// code. Also checks the operator dialog's own limit, the length that reaches the table, and how
// declared widths are read.
class TestTextLimits : public QObject {
    Q_OBJECT
private slots:
    // Each row names a window as makeWindow knows it, a box's object name as findBox knows it, and
    // the width in characters the box must keep.
    void boxesHoldTheirColumnsWidth_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("width");
        QTest::newRow("hall table name") << "Form_whdy"
                                         << "Text1_1" << 50;
        QTest::newRow("hall table card") << "Form_whdy"
                                         << "Text1_6" << 20;
        QTest::newRow("company name") << "FrmstcsSET"
                                      << "Txtspzd_0" << 50;
        QTest::newRow("address") << "FrmstcsSET"
                                 << "Txtspzd_1" << 50;
        QTest::newRow("old password") << "frm_czy_password"
                                      << "txtOld" << 9;
        QTest::newRow("new password") << "frm_czy_password"
                                      << "txtNew" << 9;
        QTest::newRow("confirmation") << "frm_czy_password"
                                      << "txtConfirm" << 9;
        QTest::newRow("card number") << "Form_hyzl_add"
                                     << "Txtzzd_0" << 20;
        QTest::newRow("member name") << "Form_hyzl_add"
                                     << "Txtzzd_1" << 50;
        QTest::newRow("card password") << "Form_hyzl_add"
                                       << "Txtzzd_2" << 20;
        QTest::newRow("card password again") << "Form_hyzl_add"
                                             << "Txtzzd_3" << 20;
        QTest::newRow("mobile") << "Form_hyzl_add"
                                << "Txtzzd_4" << 20;
        QTest::newRow("member address") << "Form_hyzl_add"
                                        << "Txtzzd_6" << 50;
        QTest::newRow("card handler") << "Form_hyzl_add"
                                      << "Txtzzd_12" << 10;
        QTest::newRow("card remark") << "Form_hyzl_add"
                                     << "Txtzzd_13" << 50;
        QTest::newRow("telephone") << "Form_hyzl_add"
                                   << "Txtzzd_16" << 20;
        QTest::newRow("sex") << "Form_hyzl_add"
                             << "Combo1" << 10;
        QTest::newRow("card state") << "Form_hyzl_add"
                                    << "Combozt" << 10;
        QTest::newRow("card kind") << "Form_hyzl_add"
                                   << "Combklx" << 20;
        QTest::newRow("goods code") << "Form_spbmdy"
                                    << "Text1_0" << 20;
        QTest::newRow("goods name") << "Form_spbmdy"
                                    << "Text1_1" << 50;
        QTest::newRow("short code") << "Form_spbmdy"
                                    << "Text1_2" << 20;
        QTest::newRow("unit") << "Form_spbmdy"
                              << "Text1_3" << 10;
        QTest::newRow("warehouse") << "Form_spbmdy"
                                   << "Text1_4" << 20;
        QTest::newRow("stock-in goods") << "Form_spgl_sr"
                                        << "Txtzzd_2" << 50;
        QTest::newRow("stock-in handler") << "Form_spgl_sr"
                                          << "Txtzzd_6" << 10;
        QTest::newRow("stock-in remark") << "Form_spgl_sr"
                                         << "Txtzzd_8" << 50;
        QTest::newRow("sale handler") << "Form_spgl_zc"
                                      << "Txtzzd_6" << 10;
        QTest::newRow("sale remark") << "Form_spgl_zc"
                                     << "Txtzzd_8" << 50;
        QTest::newRow("sale payment") << "Form_spgl_zc"
                                      << "Txtzzd_9" << 10;
        QTest::newRow("sale table") << "Form_spgl_zc"
                                    << "Combzhao" << 10;
        // The Form_menu rows are not made by makeWindow, so they test the desk the fixture opens.
        QTest::newRow("desk card") << "Form_menu"
                                   << "Txtkhao" << 20;
        QTest::newRow("desk password") << "Form_menu"
                                       << "Txtpassword" << 20;
    }
    void boxesHoldTheirColumnsWidth()
    {
        QFETCH(QString, window);
        QFETCH(QString, box);
        QFETCH(int, width);
        // The fixture is declared before own, and locals are destroyed in reverse order, so the
        // window goes first while the fixture's database is still there.
        DeskFixture desk;
        QWidget* w = nullptr;
        const std::unique_ptr<QWidget> own = makeWindow(window, desk, &w);
        QLineEdit* b = findBox(w, box);
        QVERIFY2(b, qPrintable(box));
        // A read-only or disabled box ignores key clicks, so both are undone here; maxLength,
        // which is what is measured, holds either way.
        b->setReadOnly(false); // typed into as in edit mode
        b->setEnabled(true);
        b->clear();
        // Worked case for width 9: ten 'x' key clicks are sent one by one, maxLength refuses the
        // tenth, and nine remain.
        QTest::keyClicks(b, QString(width + 1, QLatin1Char('x')));
        QCOMPARE(b->text(), QString(width, QLatin1Char('x')));
        // setText cuts text longer than maxLength, so 10000 copies of one non-ASCII character
        // leave exactly width of them; the limit counts QString characters, not encoded bytes.
        b->setText(QString(10000, QChar(0x53f0)));
        QCOMPARE(b->text().size(), width);
    }

    // The operator editor's add dialog keeps its own limit of ten characters.
    void operatorNameHoldsTen()
    {
        // TestDb and MessageRecorder come first so the editor and its add dialog work on the test
        // database with their messages recorded.
        TestDb db;
        MessageRecorder messages;
        Frm_czy_setup editor;
        Frm_czy_add add(&editor);
        auto* name = add.findChild<QLineEdit*>("txtName");
        // Eleven clicks against a limit of ten: the last one is refused.
        QTest::keyClicks(name, QString(11, QLatin1Char('n')));
        QCOMPARE(name->text(), QString(10, QLatin1Char('n')));
    }

    // A long name pasted into a new hall table is stored cut at the column's width.
    void savedTextIsTheLimitsLength()
    {
        TestDb db;
        MessageRecorder messages;
        Form_whdy w;
        w.findChild<QAction*>("Add")->trigger();
        auto* number = w.findChild<QLineEdit*>("Text1_0");
        auto* name = w.findChild<QLineEdit*>("Text1_1");
        number->setText("20");
        name->clear();
        // insert() is the path a paste takes and is also bounded by maxLength, so the 60
        // characters become 50 before Save.
        name->insert(QString(60, QChar(0x53f0))); // pasted
        w.findChild<QAction*>("Save")->trigger();
        // No message means Save went through without complaint; the query then reads back the row
        // keyed by the 20 typed into Text1_0.
        QCOMPARE(messages.messages.size(), 0);
        QCOMPARE(scalar("SELECT mc FROM zhdy WHERE zhao=20").toString(),
                 QString(50, QChar(0x53f0)));
    }

    // A column without a declared width, as in a file made before widths were declared, leaves
    // the box as it is; a table's widths are read from the database the program has open.
    void undeclaredWidthLeavesTheBox()
    {
        TestDb db;
        // One column per case: plain TEXT, VARCHAR with a width, a non-text type, and CHAR with a
        // blank before the bracket.
        db.exec("CREATE TABLE older (a TEXT, b VARCHAR(7), c INTEGER, d CHAR (3))");
        QCOMPARE(declaredTextWidth("older", "a"), 0);
        // The column name is matched regardless of case, so "B" finds b.
        QCOMPARE(declaredTextWidth("older", "B"), 7);
        QCOMPARE(declaredTextWidth("older", "c"), 0);
        QCOMPARE(declaredTextWidth("older", "d"), 3);
        // An unknown column or table gives 0, the same as no declared width.
        QCOMPARE(declaredTextWidth("older", "missing"), 0);
        QCOMPARE(declaredTextWidth("no_such_table", "a"), 0);
        QLineEdit box;
        // The default maxLength is read rather than written out, so the check holds whatever
        // QLineEdit's default is.
        const int unlimited = box.maxLength();
        kit::limitToColumn(&box, "older", "a");
        QCOMPARE(box.maxLength(), unlimited);
        kit::limitToColumn(&box, "older", "b");
        QCOMPARE(box.maxLength(), 7);
    }
};

// QTEST_MAIN makes the application and runs each private slot in turn, feeding each *_data slot's
// rows to the slot of the same name.
QTEST_MAIN(TestTextLimits)
#include "tst_textlimits.moc"
