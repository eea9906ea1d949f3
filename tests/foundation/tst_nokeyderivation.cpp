// Without OpenSSL's crypto library no password can be hashed or checked: every place that needs
// one says why and writes nothing, and what needs no hash goes on as before.

#include "app/Form_main.h"
#include "charging/MemberCard.h"
#include "foundation/Database.h"
#include "foundation/DbError.h"
#include "foundation/Operators.h"
#include "foundation/Passwords.h"
#include "foundation/Session.h"
#include "foundation/Shell.h"
#include "foundation/ui/Frm_active.h"
#include "foundation/ui/frm_czy_password.h"
#include "foundation/ui/frm_syskey.h"
#include "frontdesk/TableCommands.h"
#include "membersgoods/MemberAccounts.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QLibrary>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace velk;
using namespace velk::test;

namespace {

// "p4ss" as a card stores it and "SECRET" as an operator's, both salted with the bytes 0 to 15.
const QString kCardHash = QStringLiteral("pbkdf2-sha256$10000$AAECAwQFBgcICQoLDA0ODw==$"
                                         "D/s91Gfa/oBkU8Y9ufKE4ROzn0r3Cnw57i4qbEOMzjY=");
const QString kOperatorHash = QStringLiteral("pbkdf2-sha256$100000$AAECAwQFBgcICQoLDA0ODw==$"
                                             "2bYaH47G3pZHfD10t8KkNzYQ/3hDLfHI/RdFXfwENeg=");

// Asks passwordHashingReady for its reason text and returns it; it is called afresh on each use,
// and every refusal below must show exactly this text.
QString why()
{
    QString text;
    passwordHashingReady(&text);
    return text;
}

} // namespace

// m_fake is a member so the library it loads stays loaded for every test in the class.
class TestNoKeyDerivation : public QObject {
    Q_OBJECT

    QLibrary m_fake{QStringLiteral(VELK_FAKE_CRYPTO)};

private slots:
    // The load has to succeed before anything asks about hashing; the check after it proves
    // hashing reports itself unavailable.
    void initTestCase()
    {
        // Loaded first under the real library's name, the stand-in is what the program gets.
        QVERIFY2(m_fake.load(), qPrintable(m_fake.errorString()));
        QVERIFY(!passwordHashingReady());
    }

    void nothingIsHashedAndTheReasonIsNamed()
    {
        // The reason names both the library file and a package that provides it.
        QVERIFY(why().contains("libcrypto.so.3"));
        QVERIFY(why().contains("libssl3"));
        QVERIFY(hashPassword("p4ss", 10000).isEmpty());
        QVERIFY(hashCardPassword("p4ss").isEmpty());
        // A stored hash cannot be checked, so even the right password is not matched.
        QVERIFY(!passwordMatchesStored("p4ss", kCardHash));
        QCOMPARE(passwordHashingError().databaseText(), why());
        // Shown as the plain cause it is, wherever a database error is shown.
        QVERIFY(isPasswordHashingError(passwordHashingError()));
        QCOMPARE(plainDbCause(passwordHashingError()), why());
        // Any other database error has no plain cause, so it keeps its usual presentation.
        QVERIFY(plainDbCause(QSqlError("", "disk I/O error", QSqlError::StatementError, "10"))
                    .isEmpty());
        // A plain stored text is compared as it stands.
        QVERIFY(passwordMatchesStored("p4ss", "p4ss"));
    }

    void operatorPasswordIsNotChanged()
    {
        TestDb db;
        db.exec("UPDATE czyzd SET czy_pass=? WHERE czy_name='system'", {kOperatorHash});
        QSqlError err;
        // The change is refused with the reason in err, and the stored hash below is left byte for
        // byte as it was.
        QVERIFY(!storePassword("system", "new", &err));
        QCOMPARE(err.databaseText(), why());
        QCOMPARE(scalar("SELECT czy_pass FROM czyzd WHERE czy_name='system'").toString(),
                 kOperatorHash);
    }

    // A typed password must be hashed before the card is saved; an empty one needs no hash.
    void cardSave_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("saved");
        QTest::newRow("a typed password stops the save") << "p4ss" << false;
        QTest::newRow("without a password it is saved") << "" << true;
    }
    void cardSave()
    {
        QFETCH(QString, password);
        QFETCH(bool, saved);
        TestDb db;
        MemberCardForm form = newMemberCardForm(true);
        form.box[BoxKhao] = "C7";
        form.box[BoxYhm] = "会员";
        form.box[BoxMm] = password;
        form.box[BoxMmAgain] = password;
        const CardSaveResult r = saveMemberCard(form, QString(), QDate(2026, 3, 2), "system");
        QCOMPARE(r.outcome.isOk(), saved);
        QCOMPARE(r.inserted, saved);
        // On refusal neither the card row nor its srmx row is written, so the save writes nothing.
        QCOMPARE(sqlRows("SELECT khao FROM user_lb WHERE khao='C7'").size(), saved ? 1 : 0);
        QCOMPARE(sqlRows("SELECT count(*) FROM srmx WHERE khao='C7'"),
                 QStringList{saved ? "1" : "0"});
        if (!saved) {
            QCOMPARE(r.outcome.text, why());
            // The result points at the password box, where the form can send the cashier back.
            QCOMPARE(r.box, int(BoxMm));
        }
    }

    void cardCheck()
    {
        TestDb db;
        // H1 holds a hash, N1 no password and P1 a plain text, covering the three ways a card can
        // be stored.
        db.exec("INSERT INTO user_lb(khao, mm, klx, zk) VALUES('H1', ?, '优惠卡', 0), "
                "('N1', NULL, '现金卡', 0), ('P1', 'abc', '优惠卡', 0)",
                {kCardHash});
        // A hash that cannot be checked is an error to show, not a wrong password.
        const MemberCardCheck hashed = CheckMemberCard("H1", "p4ss");
        QVERIFY(!hashed.accepted);
        QCOMPARE(hashed.error.databaseText(), why());
        for (const auto& [card, password] : {std::pair{"N1", ""}, std::pair{"P1", "abc"}}) {
            const MemberCardCheck c = CheckMemberCard(card, password);
            QVERIFY2(c.accepted, card);
            QVERIFY(!c.error.isValid());
        }
        // A wrong plain password is refused with no error set, which keeps it apart from the
        // hashing failure above.
        QVERIFY(!CheckMemberCard("P1", "abd").accepted);
        QVERIFY(!CheckMemberCard("P1", "abd").error.isValid());

        // The opening says why and opens nothing; a card without a password opens.
        const OpenTableResult refused =
            TableCommands::openTable(OpenTableRequest::current("1", "H1", "p4ss", "", ""));
        QCOMPARE(refused.status, TableCommandResult::Status::DbError);
        QCOMPARE(refused.message, why());
        // waimxd stays empty, so the refused opening left nothing behind.
        QCOMPARE(scalar("SELECT count(*) FROM waimxd").toInt(), 0);
        QCOMPARE(TableCommands::openTable(OpenTableRequest::current("1", "N1", "", "", "")).status,
                 TableCommandResult::Status::Done);
    }

    void loginSaysWhyWithoutCountingAFailure()
    {
        TestDb db;
        MessageRecorder messages;
        EndRecorder ends;
        FakeClock clock{dt("2026-03-02 09:30:00")};
        int frontDesks = 0;
        // Counts each time the front desk would be shown instead of showing it.
        showFrontDeskHook() = [&frontDesks] { ++frontDesks; };
        db.exec("UPDATE czyzd SET czy_pass=? WHERE czy_name='system'", {kOperatorHash});
        db.exec("INSERT INTO czyzd(czy_name, czy_pass, sys_tag) VALUES('lily', NULL, 0)");
        QPointer<frm_syskey> login = frm_syskey::showLogin();
        auto* password = login->findChild<QLineEdit*>("text");
        auto* ok = login->findChild<QPushButton*>("Com_key_0");
        // Three tries with the password, each stopped for want of hashing.
        for (int i = 0; i < 3; ++i) {
            password->setText("SECRET");
            ok->click();
        }
        QCOMPARE(messages.texts(), (QStringList{why(), why(), why()}));
        QCOMPARE(messages.messages[0].icon, MsgIcon::Critical);
        // None of the three counts as a failed login, so the window stays open and nothing ends
        // the program.
        QCOMPARE(login->failures(), 0);
        QCOMPARE(EndRecorder::count(), 0);
        QCOMPARE(frontDesks, 0);
        QVERIFY(login->isVisible());

        // An operator without a password still comes in.
        login->findChild<QComboBox*>("Comb")->setCurrentText("lily");
        // lily's password is NULL, so an empty entry needs no hash.
        password->clear();
        ok->click();
        QCOMPARE(frontDesks, 1);
        QCOMPARE(session().czyName, QStringLiteral("lily"));

        // Clears the hook and tears down the login, splash and main window, flushing deferred
        // deletes so no window outlives this test.
        showFrontDeskHook() = nullptr;
        delete login.data();
        Frm_active::closeSplash();
        Form_main::destroyInstance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void passwordChangeSaysWhyWithoutCountingAFailure()
    {
        TestDb db;
        MessageRecorder messages;
        db.exec("UPDATE czyzd SET czy_pass=? WHERE czy_name='system'", {kOperatorHash});
        session().czyName = "system";
        frm_czy_password w;
        for (int i = 0; i < 3; ++i) {
            w.findChild<QLineEdit*>("txtOld")->setText("SECRET");
            w.findChild<QLineEdit*>("txtNew")->setText("new");
            w.findChild<QLineEdit*>("txtConfirm")->setText("new");
            w.findChild<QPushButton*>("cmdOK")->click();
        }
        QCOMPARE(messages.texts(), (QStringList{why(), why(), why()}));
        QCOMPARE(messages.messages[0].title, QStringLiteral("口令变更"));
        QCOMPARE(w.failures(), 0);
        QVERIFY(!w.closedOut());
        QCOMPARE(scalar("SELECT czy_pass FROM czyzd WHERE czy_name='system'").toString(),
                 kOperatorHash);
        // Cleared so the operator name set for this test does not carry over to the next.
        session().czyName.clear();
    }

    void plainPasswordsStayUntilTheyCanBeHashed()
    {
        TestDb db;
        db.exec("UPDATE czyzd SET czy_pass='secret' WHERE czy_name='system'");
        db.exec("INSERT INTO user_lb(khao, mm, klx, zk) VALUES('P1', 'abc', '优惠卡', 0)");
        QSqlError err;
        // Upgrading needs hashing, so it fails with the reason, and both plain texts stay as they
        // are for a later upgrade.
        QVERIFY(!upgradePlainPasswords(&err));
        QCOMPARE(err.databaseText(), why());
        QCOMPARE(sqlRows("SELECT czy_pass FROM czyzd WHERE czy_name='system' UNION ALL "
                         "SELECT mm FROM user_lb WHERE khao='P1'"),
                 (QStringList{"secret", "abc"}));
    }
};

QTEST_MAIN(TestNoKeyDerivation)
#include "tst_nokeyderivation.moc"
