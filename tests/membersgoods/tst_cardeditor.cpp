// The card editor: its refusals, what it stores for a new and an edited card, its Enter walk,
// and a save that the database refuses half way.
#include "app/Form_main.h"
#include "charging/Settlement.h"
#include "foundation/Database.h"
#include "foundation/Session.h"
#include "membersgoods/ui/Form_hyzl_add.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include "foundation/Passwords.h"

using namespace velk;
using namespace velk::test;

namespace {

// Runs a query given as UTF-8 through sqlRows; as the expected values show, each row comes back as
// one string with its columns joined by '|' and NULL written as "NULL".
QStringList rows(const char* sql) { return sqlRows(QString::fromUtf8(sql)); }

QStringList snapshot()
{
    // Covers the card table in rowid order and the income table in id order, so any insert, update
    // or delete in either one makes a later snapshot differ from an earlier one.
    return rows("SELECT * FROM user_lb ORDER BY rowid") + rows("SELECT * FROM srmx ORDER BY id");
}

// Two cards on the business day 2026-03-02.
struct Editing {
    TestDb db;
    MessageRecorder messages;
    // The clock is fixed on the same day as the business date set below, so checks against "today"
    // and against the session day agree.
    FakeClock clock{dt("2026-03-02 10:00:00")};
    Editing()
    {
        // The valid-until checks compare against this day: enterWalk refuses a valid-until equal
        // to it on Enter, while storesNewCard accepts the same day at save.
        session().yyDate = QDate(2026, 3, 2);
        // C1 is a cash card with password "1", balance 50, hours 2, hour total 3 and amount total
        // 40; editKeepsBalanceAndTotals reads the totals back as 40 and 3. C2 is a discount card
        // that the edit cases use.
        db.exec("INSERT INTO user_lb(khao, yhm, mm, klx, zt, yk, js, jslj, jelj) VALUES "
                "('C1', '李四', '1', '现金卡', '正常', 50, 2, 3, 40), "
                "('C2', '周七', '7', '优惠卡', '正常', 20, 0, 1, 30)");
    }
};

// An ordered list of (box index, text) pairs, wrapped in a type so it can be a data column.
struct Boxes {
    QList<QPair<int, QString>> list;
    Boxes(std::initializer_list<QPair<int, QString>> l) : list(l) {}
    // The default constructor lets the metatype system and QFETCH create an empty value.
    Boxes() = default;
};

void fill(Form_hyzl_add& e, const Boxes& b)
{
    // Only setText runs here, so none of the editor's Enter checks fire. Pairs are applied in
    // order, so a later pair for the same box wins.
    for (const auto& [i, t] : b.list)
        e.box(i)->setText(t);
}

// One refusal of the save: the boxes typed over a valid card, and what the editor says.
struct Refusal {
    const char* tag;
    const char* card; // edited card; empty: a new one
    Boxes boxes;
    const char* message;
    MsgIcon icon;
    // Index of the box that must hold the focus after the refusal.
    int focus;
    int emptied; // the box the refusal empties, -1 none
};

} // namespace

// Both declarations let addColumn, QFETCH and QTEST carry these types in data rows.
Q_DECLARE_METATYPE(Boxes)
Q_DECLARE_METATYPE(MsgIcon)

class TestCardEditor : public QObject {
    Q_OBJECT
private slots:
    void refusals_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<Boxes>("boxes");
        QTest::addColumn<QString>("message");
        QTest::addColumn<MsgIcon>("icon");
        QTest::addColumn<int>("focus");
        QTest::addColumn<int>("emptied");
        // Short names keep the case table readable.
        const auto C = MsgIcon::Critical;
        const auto E = MsgIcon::Exclamation;
        // Each case is typed over a valid base: for a new card, N1 and 王五 are filled first, so
        // each row breaks a single rule. "password not confirmed" fills only box 2, yet the focus
        // must land on box 3, the confirmation. "c1" shows that the taken-number check ignores
        // case. Only the non-numeric amount, hours and discount cases empty their box; the
        // negative and out-of-range ones keep the text.
        const Refusal cases[] = {
            {"no card number", "", {{0, ""}}, "会员卡号不能为空！", C, 0, -1},
            {"blank card number", "", {{0, "  "}}, "会员卡号不能为空！", C, 0, -1},
            {"no name", "", {{1, ""}}, "会员姓名不能为空！", C, 1, -1},
            {"impossible birth date",
             "",
             {{5, "2025-02-30"}},
             "会员出生日期格式错误，请输入年-月-日 格式 ！",
             C,
             5,
             -1},
            {"birth date with slashes",
             "",
             {{5, "1990/01/02"}},
             "会员出生日期格式错误，请输入年-月-日 格式 ！",
             C,
             5,
             -1},
            {"valid-until month 13",
             "",
             {{10, "2027-13-01"}},
             "会员卡有效日期格式错误，请输入年-月-日 格式 ！",
             E,
             10,
             -1},
            {"letters in the amount", "", {{7, "abc"}}, "金额请输入数字 ！", E, 7, 7},
            {"second point in the amount", "", {{7, "1.2.3"}}, "金额请输入数字 ！", E, 7, 7},
            {"blank inside the amount", "", {{7, "1 0"}}, "金额请输入数字 ！", E, 7, 7},
            {"only blanks as the amount", "", {{7, "  "}}, "金额请输入数字 ！", E, 7, 7},
            {"a sign alone as the amount", "", {{7, "-"}}, "金额请输入数字 ！", E, 7, 7},
            {"letters in the hours", "", {{8, "1h"}}, "时长请输入数字 ！", E, 8, 8},
            {"percent in the discount", "", {{11, "8%"}}, "折扣请输入数字 ！", E, 11, 11},
            {"negative amount", "", {{7, "-50"}}, "金额不能为负数 ！", C, 7, -1},
            {"negative hours", "", {{8, "-0.5"}}, "时长不能为负数 ！", C, 8, -1},
            {"negative discount", "", {{11, "-50"}}, "折扣应在0到10之间 ！", C, 11, -1},
            {"discount 11", "", {{11, "11"}}, "折扣应在0到10之间 ！", C, 11, -1},
            {"discount 12.5", "", {{11, "12.5"}}, "折扣应在0到10之间 ！", C, 11, -1},
            {"discount just over 10", "", {{11, "10.0001"}}, "折扣应在0到10之间 ！", C, 11, -1},
            {"edited discount 11", "C2", {{11, "11"}}, "折扣应在0到10之间 ！", C, 11, -1},
            {"taken number typed without Enter",
             "",
             {{0, "C1"}},
             "卡号重复,请重新输入！",
             C,
             0,
             -1},
            {"taken number in other case", "", {{0, "c1"}}, "卡号重复,请重新输入！", C, 0, -1},
            {"password not confirmed", "", {{2, "12"}}, "密码输入错误，请重新输入！", C, 3, -1},
            {"confirmation differs",
             "",
             {{2, "12"}, {3, "21"}},
             "密码输入错误，请重新输入！",
             C,
             3,
             -1},
            {"confirmation without password",
             "",
             {{3, "12"}},
             "密码输入错误，请重新输入！",
             C,
             3,
             -1},
            {"edited to another card's number",
             "C2",
             {{0, "C1"}},
             "卡号重复,请重新输入！",
             C,
             0,
             -1},
            {"edited password not confirmed",
             "C2",
             {{2, "99"}},
             "密码输入错误，请重新输入！",
             C,
             3,
             -1},
            {"edited name emptied", "C2", {{1, ""}}, "会员姓名不能为空！", C, 1, -1},
        };
        // The tag and card are ASCII and read as Latin-1; the messages hold Chinese text and must
        // be read as UTF-8.
        for (const Refusal& r : cases)
            QTest::newRow(r.tag) << QString::fromLatin1(r.card) << r.boxes
                                 << QString::fromUtf8(r.message) << r.icon << r.focus << r.emptied;
    }
    // Every refusal shows its one message, puts the cashier on its box and stores nothing.
    void refusals()
    {
        // The message and icon columns are not fetched; QTEST reads them by column name.
        QFETCH(QString, card);
        QFETCH(Boxes, boxes);
        QFETCH(int, focus);
        QFETCH(int, emptied);
        // The fixture must exist before the editor is built so the editor sees the session day and
        // the two cards.
        Editing t;
        Form_hyzl_add e(card);
        // Only a new card needs the base number and name; an edited card loads its own.
        if (card.isEmpty())
            fill(e, {{0, "N1"}, {1, "王五"}});
        fill(e, boxes);
        // Taken after the boxes are typed and just before the click, so only the save itself can
        // change the tables.
        const QStringList before = snapshot();
        // Command2 is the save button, as cancelDropsTheNewCard shows beside Command3 (cancel) and
        // Command4 (add).
        e.findChild<QPushButton*>("Command2")->click();
        // Exactly one message: the first failed check must end the save, not let later checks
        // report as well.
        QCOMPARE(t.messages.messages.size(), 1);
        QTEST(t.messages.lastText(), "message");
        QTEST(t.messages.messages[0].icon, "icon");
        QCOMPARE(t.messages.messages[0].title, appTitle());
        // Unchanged tables prove that a refusal writes neither a card row nor an income row.
        QCOMPARE(snapshot(), before);
        QCOMPARE(e.focusWidget(), e.box(focus));
        // A value of -1 means the refusal leaves the box's text as typed.
        if (emptied >= 0)
            QCOMPARE(e.box(emptied)->text(), QString());
        // The card stays pending: the typed name is still there.
        QCOMPARE(e.box(1)->text(), boxes.list.contains({1, ""}) ? QString()
                                   : card.isEmpty()             ? QStringLiteral("王五")
                                                                : QStringLiteral("周七"));
    }

    // What a new card stores, typed texts as they are.
    void storesNewCard_data()
    {
        QTest::addColumn<Boxes>("boxes");
        // An expected value of <hash> stands where a password is stored hashed; NULL stands where
        // an empty box stored nothing.
        QTest::addColumn<QString>("card");   // khao yhm zz yk js zk csrc yxrc mm sfzh jbr bz
        QTest::addColumn<QString>("income"); // je js xm khao
        // Quotes, percent signs and SQL-like text reach the table unchanged. The income row is
        // booked even with amount 0, named 开户 after the card number.
        QTest::newRow("quotes, percent and Chinese")
            << Boxes{{0, "O'B%1"}, {1, "张'三\"%"},       {2, "密'%"},  {3, "密'%"},
                     {4, "139'%"}, {6, "北京路'1号 50%"}, {12, "王'%"}, {13, "--'; DROP"}}
            << "O'B%1|张'三\"%|北京路'1号 50%|0|0|0|NULL|NULL|<hash>|139'%|王'%|--'; DROP"
            << "0|0|开户|O'B%1";
        // Empty amount, hours and discount are stored as 0, while empty text fields are stored as
        // NULL.
        QTest::newRow("empty numbers are 0") << Boxes{{7, ""}, {8, ""}, {11, ""}}
                                             << "N1|王五|NULL|0|0|0|NULL|NULL|NULL|NULL|NULL|NULL"
                                             << "0|0|开户|N1";
        // " +12.5 " is trimmed and its sign accepted, giving 12.5. The card keeps 1.5 hours, but
        // the income row books 2: half hours are rounded to even, as the 2.5 → 2 row shows.
        QTest::newRow("signed and blank-framed amounts")
            << Boxes{{7, " +12.5 "}, {8, "1.5"}, {11, "8"}}
            << "N1|王五|NULL|12.5|1.5|8|NULL|NULL|NULL|NULL|NULL|NULL"
            << "12.5|2|开户|N1";
        // Both ends of the 0 to 10 discount range are accepted.
        QTest::newRow("discount at its bounds")
            << Boxes{{7, "0"}, {8, "0"}, {11, "10"}}
            << "N1|王五|NULL|0|0|10|NULL|NULL|NULL|NULL|NULL|NULL"
            << "0|0|开户|N1";
        QTest::newRow("no discount at all")
            << Boxes{{11, "0"}} << "N1|王五|NULL|0|0|0|NULL|NULL|NULL|NULL|NULL|NULL"
            << "0|0|开户|N1";
        // 2.5 hours stays 2.5 on the card and rounds to the even 2 in income; with 1.5 above,
        // rounding to even gives 2 as well.
        QTest::newRow("hours counted to even")
            << Boxes{{7, "30"}, {8, "2.5"}} << "N1|王五|NULL|30|2.5|0|NULL|NULL|NULL|NULL|NULL|NULL"
            << "30|2|开户|N1";
        // Dates typed without leading zeros are stored padded to yyyy-MM-dd. A valid-until equal
        // to the business day is accepted at save.
        QTest::newRow("short dates, valid until today")
            << Boxes{{5, "1990-1-2"}, {10, "2026-3-2"}}
            << "N1|王五|NULL|0|0|0|1990-01-02|2026-03-02|NULL|NULL|NULL|NULL"
            << "0|0|开户|N1";
        QTest::newRow("confirmed password")
            << Boxes{{2, "a'1"}, {3, "a'1"}} << "N1|王五|NULL|0|0|0|NULL|NULL|<hash>|NULL|NULL|NULL"
            << "0|0|开户|N1";
        // The card number is trimmed before it is stored.
        QTest::newRow("number with blanks around")
            << Boxes{{0, " N2 "}} << "N2|王五|NULL|0|0|0|NULL|NULL|NULL|NULL|NULL|NULL"
            << "0|0|开户|N2";
    }
    void storesNewCard()
    {
        QFETCH(Boxes, boxes);
        Editing t;
        Form_hyzl_add e;
        fill(e, {{0, "N1"}, {1, "王五"}});
        fill(e, boxes);
        // Saving through the button runs the same path the cashier uses.
        e.findChild<QPushButton*>("Command2")->click();
        // If a refusal appears, its text is printed as the failure reason.
        QVERIFY2(t.messages.messages.isEmpty(), qPrintable(t.messages.lastText()));
        // The two fixture cards are excluded, so only the newly stored row is compared.
        QTEST(rows("SELECT khao, yhm, zz, yk, js, zk, csrc, yxrc, mm, sfzh, jbr, bz FROM user_lb "
                   "WHERE khao NOT IN ('C1', 'C2')")
                  .join(';'),
              "card");
        // A typed password is kept only as a hash that the typed text matches.
        for (const auto& [box, text] : boxes.list)
            if (box == 2)
                QVERIFY(passwordMatchesStored(
                    cardPasswordText(text),
                    scalar(QStringLiteral("SELECT mm FROM user_lb WHERE khao NOT IN ('C1', 'C2')"))
                        .toString()));
        // The fixture books no income, so this income row can only come from this save.
        QTEST(rows("SELECT je, js, xm, khao FROM srmx").join(';'), "income");
        // The next card is pending, proposed as a "机时卡".
        QCOMPARE(e.box(0)->text(), QString());
        // Before the first save the type combo shows 优惠卡; after a save the next card starts as
        // 机时卡.
        QCOMPARE(e.findChild<QComboBox*>("Combklx")->currentText(), QStringLiteral("机时卡"));
        QCOMPARE(e.focusWidget(), e.box(0));
    }

    // An edited card keeps what the settlement and top-up own, even when a settlement debits it
    // while the editor is open, and books no income.
    void editKeepsBalanceAndTotals()
    {
        Editing t;
        Form_hyzl_add e("C1");
        QCOMPARE(e.windowTitle(), QStringLiteral("修改"));
        // The edit form shows the stored balance, 50 for C1.
        QCOMPARE(e.box(7)->text(), QStringLiteral("50"));
        QVERIFY(e.box(7)->isReadOnly());
        QVERIFY(e.box(8)->isReadOnly());
        // The card number itself stays editable in edit mode.
        QVERIFY(!e.box(0)->isReadOnly());
        // Enter through the locked boxes leaves the running totals alone.
        e.enter(7);
        e.enter(8);
        // In new-card mode Enter on boxes 7 and 8 copies their values into boxes 15 and 18. Here
        // those boxes keep C1's stored totals, 40 and 3.
        QCOMPARE(e.box(15)->text(), QStringLiteral("40"));
        QCOMPARE(e.box(18)->text(), QStringLiteral("3"));
        // A settlement debits the card meanwhile.
        t.db.exec("UPDATE user_lb SET yk=yk-15, jelj=jelj+15, jslj=jslj+1 WHERE khao='C1'");
        fill(e, {{1, "李四四"}, {6, "新地址"}, {11, "9"}});
        e.findChild<QComboBox*>("Combozt")->setCurrentText("挂失");
        e.findChild<QPushButton*>("Command2")->click();
        QVERIFY2(t.messages.messages.isEmpty(), qPrintable(t.messages.lastText()));
        // The expected 35, 55 and 4 are the database's values, not the 50, 40 and 3 the form
        // loaded. The save writes only name, address, status and discount, and keeps password "1"
        // since none was typed.
        QCOMPARE(rows("SELECT khao, yhm, mm, zz, zt, zk, yk, js, jelj, jslj FROM user_lb "
                      "WHERE khao='C1'"),
                 QStringList{"C1|李四四|1|新地址|挂失|9|35|2|55|4"});
        QCOMPARE(rows("SELECT count(*) FROM srmx"), QStringList{"0"});
        // Then a new card is pending; balance and hours stay locked as they were.
        QCOMPARE(e.original(), QString());
        QCOMPARE(e.box(0)->text(), QString());
        QVERIFY(e.box(7)->isReadOnly());
    }

    // An overdrawn card is still edited: its balance is not the editor's to check.
    void editOfAnOverdrawnCard()
    {
        Editing t;
        // A negative balance and an overdrawn status on the row being edited.
        t.db.exec("UPDATE user_lb SET yk=-12.5, zt='透支' WHERE khao='C1'");
        Form_hyzl_add e("C1");
        QCOMPARE(e.box(7)->text(), QStringLiteral("-12.5"));
        fill(e, {{6, "新地址"}});
        e.findChild<QPushButton*>("Command2")->click();
        QVERIFY2(t.messages.messages.isEmpty(), qPrintable(t.messages.lastText()));
        // The negative balance is stored back unchanged next to the new address.
        QCOMPARE(rows("SELECT zz, yk FROM user_lb WHERE khao='C1'"), QStringList{"新地址|-12.5"});
    }

    // Its own number passes in edit mode; a new password confirmed replaces the old one.
    void editOwnNumberAndPassword()
    {
        Editing t;
        Form_hyzl_add e("C2");
        // "c2" differs from the stored "C2" only in case, so it counts as the card's own number
        // and is not refused.
        fill(e, {{0, "c2"}, {2, "55"}, {3, "55"}});
        e.findChild<QPushButton*>("Command2")->click();
        QVERIFY2(t.messages.messages.isEmpty(), qPrintable(t.messages.lastText()));
        // The number is stored as typed, in lower case; C1's plain password is untouched and only
        // c2 gets a hash.
        QCOMPARE(rows("SELECT khao, mm FROM user_lb ORDER BY rowid"),
                 (QStringList{"C1|1", "c2|<hash>"}));
        QVERIFY(passwordMatchesStored(
            QStringLiteral("55"),
            scalar(QStringLiteral("SELECT mm FROM user_lb WHERE khao='c2'")).toString()));
    }

    // An edited card shows no password: both boxes are empty and say that empty keeps it; the
    // stored password stays unless a new one is typed and confirmed.
    void editShowsNoPassword()
    {
        Editing t;
        // Stores a hashed password so the test can check the exact stored text later.
        t.db.exec("UPDATE user_lb SET mm=? WHERE khao='C1'", {storedCardPassword("31")});
        const QString stored = scalar("SELECT mm FROM user_lb WHERE khao='C1'").toString();
        Form_hyzl_add e("C1");
        for (int b : {2, 3}) {
            QCOMPARE(e.box(b)->text(), QString());
            QCOMPARE(e.box(b)->placeholderText(), QStringLiteral("不修改请留空"));
        }
        fill(e, {{2, "77"}});
        // Cancel clears the typed but unsaved password.
        e.cancel();
        QCOMPARE(e.box(2)->text(), QString());
        fill(e, {{6, "新地址"}});
        e.findChild<QPushButton*>("Command2")->click();
        QVERIFY2(t.messages.messages.isEmpty(), qPrintable(t.messages.lastText()));
        // The stored text is the same string, so the save left the column alone rather than
        // writing a new hash.
        QCOMPARE(scalar("SELECT mm FROM user_lb WHERE khao='C1'").toString(), stored);
        QVERIFY(passwordMatchesStored(cardPasswordText("31"), stored));
        // The new card that follows has no password to keep.
        QCOMPARE(e.box(2)->placeholderText(), QString());

        // A second editor on the same card: a password typed and confirmed does replace the stored
        // one.
        Form_hyzl_add confirmed("C1");
        fill(confirmed, {{2, "88"}, {3, "88"}});
        confirmed.save();
        QVERIFY(passwordMatchesStored(cardPasswordText("88"),
                                      scalar("SELECT mm FROM user_lb WHERE khao='C1'").toString()));
    }

    // The two boxes without a field take what is typed, keep it across saves, and store nothing.
    void unboundBoxesKeepWhatIsTyped()
    {
        Editing t;
        Form_hyzl_add e;
        for (int b : {16, 17}) {
            // The boxes are checked against the form itself, so this holds without the form being
            // shown.
            QVERIFY(e.box(b)->isVisibleTo(&e));
            QVERIFY(!e.box(b)->isReadOnly());
        }
        fill(e, {{0, "N1"}, {1, "王五"}, {16, "13900000000"}, {17, "A7"}});
        // Calls save() directly rather than clicking the button.
        e.save();
        QVERIFY2(t.messages.messages.isEmpty(), qPrintable(t.messages.lastText()));
        QCOMPARE(e.box(16)->text(), QStringLiteral("13900000000"));
        QCOMPARE(e.box(17)->text(), QStringLiteral("A7"));
        e.cancel();
        // Cancel does not clear these two boxes either.
        QCOMPARE(e.box(17)->text(), QStringLiteral("A7"));
        // djsj and ct_dm stay NULL, so neither box is written to the card row.
        QCOMPARE(rows("SELECT khao, djsj, ct_dm FROM user_lb WHERE khao='N1'"),
                 QStringList{"N1|NULL|NULL"});

        Form_hyzl_add edit("C1");
        QVERIFY(!edit.box(16)->isReadOnly());
        fill(edit, {{16, "电话"}});
        edit.save();
        QCOMPARE(edit.box(16)->text(), QStringLiteral("电话"));
        QCOMPARE(rows("SELECT djsj, ct_dm FROM user_lb WHERE khao='C1'"), QStringList{"NULL|NULL"});
    }

    // A card deleted while it is being edited is not brought back by the save.
    void editOfADeletedCard()
    {
        Editing t;
        Form_hyzl_add e("C1");
        // The row is removed after the editor has loaded it.
        t.db.exec("DELETE FROM user_lb WHERE khao='C1'");
        e.findChild<QPushButton*>("Command2")->click();
        QCOMPARE(t.messages.texts(), QStringList{"会员卡不存在，请重新选择！"});
        // The refused save did not insert C1 again, and C2 is untouched.
        QCOMPARE(rows("SELECT khao FROM user_lb"), QStringList{"C2"});
        QCOMPARE(rows("SELECT count(*) FROM srmx"), QStringList{"0"});
    }

    // A database error between the card row and its income row leaves neither.
    void failedSaveLeavesNothing_data()
    {
        QTest::addColumn<QString>("trigger");
        // Aborting the first insert tests the refusal of the card row itself.
        QTest::newRow("card row refused") << "BEFORE INSERT ON user_lb";
        // Aborting the second insert tests that the already inserted card row is undone as well.
        QTest::newRow("income row refused") << "BEFORE INSERT ON srmx";
    }
    void failedSaveLeavesNothing()
    {
        QFETCH(QString, trigger);
        Editing t;
        // RAISE(ABORT) makes the insert fail with the given text as the database error.
        t.db.exec("CREATE TRIGGER boom " + trigger +
                  " BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        Form_hyzl_add e;
        // An amount of 100 makes the save need an income row as well as the card row.
        fill(e, {{0, "N1"}, {1, "王五"}, {7, "100"}});
        const QStringList before = snapshot();
        e.findChild<QPushButton*>("Command2")->click();
        QCOMPARE(t.messages.messages.size(), 1);
        // The message starts with the editor's text; the database's reason may follow.
        QVERIFY2(t.messages.lastText().startsWith("数据有误，请重新输入!"),
                 qPrintable(t.messages.lastText()));
        QCOMPARE(int(t.messages.messages[0].icon), int(MsgIcon::Critical));
        // Neither table changed, even when only the income insert failed.
        QCOMPARE(snapshot(), before);
        // The typed card is still there and goes in once the database takes it.
        QCOMPARE(e.box(0)->text(), QStringLiteral("N1"));
        t.db.exec("DROP TRIGGER boom");
        // The same typed boxes are saved again, with nothing retyped.
        e.findChild<QPushButton*>("Command2")->click();
        QCOMPARE(rows("SELECT khao, yk FROM user_lb WHERE khao='N1'"), QStringList{"N1|100"});
        QCOMPARE(rows("SELECT je, xm, khao FROM srmx"), QStringList{"100|开户|N1"});
    }

    // Cancel drops the new card: nothing is saved until the next one is started.
    void cancelDropsTheNewCard()
    {
        Editing t;
        Form_hyzl_add e;
        fill(e, {{0, "N1"}, {1, "王五"}, {7, "100"}});
        auto* save = e.findChild<QPushButton*>("Command2");
        auto* cancel = e.findChild<QPushButton*>("Command3");
        auto* add = e.findChild<QPushButton*>("Command4");
        // In new-card state save and cancel are enabled and add is disabled.
        QVERIFY(save->isEnabled() && cancel->isEnabled() && !add->isEnabled());
        QCOMPARE(e.findChild<QComboBox*>("Combklx")->currentText(), QStringLiteral("优惠卡"));
        const QStringList before = snapshot();
        cancel->click();
        QVERIFY(!save->isEnabled() && !cancel->isEnabled() && add->isEnabled());
        QCOMPARE(e.box(0)->text(), QString());
        // Clicking a disabled button does nothing, so the tables cannot change.
        save->click();
        QCOMPARE(snapshot(), before);
        add->click();
        // Add brings back the new-card state with the status, gender and type defaults below.
        QVERIFY(save->isEnabled() && cancel->isEnabled() && !add->isEnabled());
        QCOMPARE(e.findChild<QComboBox*>("Combozt")->currentText(), QStringLiteral("正常"));
        QCOMPARE(e.findChild<QComboBox*>("Combo1")->currentText(), QStringLiteral("男"));
        QCOMPARE(e.findChild<QComboBox*>("Combklx")->currentText(), QStringLiteral("机时卡"));
    }

    // The Enter walk: each box's check, its message exactly as the cashier sees it, and where
    // the focus goes.
    void enterWalk()
    {
        Editing t;
        Form_hyzl_add e;
        // Clears earlier messages, types the text, focuses the box and presses Enter there, then
        // returns that step's messages joined by ';'.
        auto enter = [&](int box, const QString& text) {
            t.messages.clear();
            e.box(box)->setText(text);
            e.box(box)->setFocus();
            e.enter(box);
            return t.messages.texts().join(';');
        };
        // An empty number raises no message but keeps the focus in the number box.
        QCOMPARE(enter(0, ""), QString());
        QCOMPARE(e.focusWidget(), e.box(0));
        QCOMPARE(enter(0, "C1"), QStringLiteral("卡号重复,请重新输入！"));
        QCOMPARE(e.focusWidget(), e.box(0));
        // A quote in the number is accepted, and the focus moves on to the name.
        QCOMPARE(enter(0, "N'1"), QString());
        QCOMPARE(e.focusWidget(), e.box(1));
        // Enter's message for an empty name differs from the one the save shows.
        QCOMPARE(enter(1, ""), QStringLiteral("用户姓名不能为空!"));
        QCOMPARE(e.focusWidget(), e.box(1));
        QCOMPARE(enter(1, "王五"), QString());
        QCOMPARE(e.focusWidget(), e.box(2));
        QCOMPARE(enter(2, "12"), QString());
        // An empty confirmation waits silently in its box; only a differing one is refused.
        QCOMPARE(enter(3, ""), QString());
        QCOMPARE(e.focusWidget(), e.box(3));
        QCOMPARE(enter(3, "13"), QStringLiteral("密码输入错误，请重新输入！"));
        QCOMPARE(e.focusWidget(), e.box(3));
        QCOMPARE(enter(3, "12"), QString());
        QCOMPARE(e.focusWidget(), e.box(4));
        // Enter on an empty birth date moves on to the gender combo.
        enter(5, "");
        QCOMPARE(e.focusWidget(), e.findChild<QComboBox*>("Combo1"));
        QCOMPARE(enter(7, "66"), QString());
        // Enter on the amount copies it into box 15, the amount total.
        QCOMPARE(e.box(15)->text(), QStringLiteral("66"));
        QCOMPARE(e.focusWidget(), e.box(8));
        enter(8, "2");
        QCOMPARE(e.box(18)->text(), QStringLiteral("2"));
        QCOMPARE(e.focusWidget(), e.findChild<QComboBox*>("Combozt"));
        // On Enter, a valid-until equal to the business day is refused as a Critical error.
        QCOMPARE(enter(10, "2026-03-02"), QStringLiteral("日期必须大天当前日期"));
        QCOMPARE(int(t.messages.messages[0].icon), int(MsgIcon::Critical));
        QCOMPARE(e.focusWidget(), e.box(10));
        QCOMPARE(enter(10, "2026-02-30"),
                 QStringLiteral("会员卡有效日期格式错误，请输入年-月-日 格式 ！"));
        // The day after the business day is accepted, and the focus moves to the discount.
        QCOMPARE(enter(10, "2026-3-3"), QString());
        QCOMPARE(e.focusWidget(), e.box(11));
        enter(13, "备注");
        QCOMPARE(e.focusWidget(), e.findChild<QComboBox*>("Combklx"));
        // Enter in the combos walks on.
        const struct {
            const char* combo;
            QWidget* next;
        } combos[] = {{"Combo1", e.box(6)},
                      {"Combozt", e.box(10)},
                      {"Combklx", e.findChild<QPushButton*>("Command2")}};
        // Return pressed in each combo must move the focus to the widget listed beside it.
        for (const auto& c : combos) {
            QTest::keyClick(e.findChild<QComboBox*>(c.combo), Qt::Key_Return);
            QCOMPARE(e.focusWidget(), c.next);
        }

        // In edit mode the card's own number counts as taken on Enter.
        Form_hyzl_add edit("C2");
        t.messages.clear();
        // On Enter the loaded number C2 counts as taken, unlike at save, where a card's own number
        // passes.
        edit.enter(0);
        QCOMPARE(t.messages.texts(), QStringList{"卡号重复,请重新输入！"});
    }
};

// Creates the application object and runs every private slot, each data function feeding its test
// of the same name.
QTEST_MAIN(TestCardEditor)
#include "tst_cardeditor.moc"
