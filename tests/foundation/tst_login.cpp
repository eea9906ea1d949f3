/*
 * Tests the login window: opening it fills the operator and shift lists and the business date from
 * the database and a fake clock, and shows a splash. A good password fills the shared session,
 * brings up the main frame and calls the front desk hook, while wrong passwords are counted and
 * the third ends the program. LoginFixture gives each test a fresh database, message and end
 * recorders, a fixed clock and a counting hook. Its destructor tears down the login window, the
 * splash and the main frame so the next test starts with no windows left. Shift preselection is
 * checked row by row from a data table.
 */
#include "app/Form_main.h"
#include "foundation/AppInfo.h"
#include "foundation/Database.h"
#include "foundation/Login.h"
#include "foundation/Session.h"
#include "foundation/Shell.h"
#include "foundation/Startup.h"
#include "foundation/ui/Frm_active.h"
#include "foundation/ui/frm_syskey.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace velk;
using namespace velk::test;

namespace {

// A login window on a fresh database, with messages, the end of the program and the front
// desk hook recorded.
struct LoginFixture {
    TestDb db;
    MessageRecorder messages;
    EndRecorder ends;
    // The date box shows this clock's day, and its time decides which shift is preselected when
    // the window opens.
    FakeClock clock{dt("2026-03-02 09:30:00")};
    // Counts calls of the front desk hook: a good login raises it to 1, while refusals and giving
    // up leave it at 0.
    int frontDesks = 0;
    // A QPointer becomes null once the window deletes itself, which lets closed() and the
    // destructor tell a gone window from a hidden one.
    QPointer<frm_syskey> login;

    LoginFixture()
    {
        // The session is shared by every fixture, so the names are cleared for each test to see
        // that this login, and not an earlier one, set them.
        session().czyName.clear();
        session().bcName.clear();
        // The hook captures this fixture, so the destructor must clear it before the fixture's
        // counter goes away.
        showFrontDeskHook() = [this] { ++frontDesks; };
    }
    ~LoginFixture()
    {
        showFrontDeskHook() = nullptr;
        // Deleting a null pointer does nothing, so this also holds when the window has already
        // deleted itself.
        delete login.data();
        Frm_active::closeSplash();
        Form_main::destroyInstance();
        // Flushes widgets queued with deleteLater so that none of them outlives the test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Calling this again replaces the tracked pointer with a newly shown window.
    void open() { login = frm_syskey::showLogin(); }
    template <class T> T* box(const char* name)
    {
        // Looks a child up by object name; it gives null when there is none, and callers use the
        // result without checking.
        return login->findChild<T*>(QString::fromLatin1(name));
    }
    void type(const QString& password) { box<QLineEdit>("text")->setText(password); }
    void ok() { box<QPushButton>("Com_key_0")->click(); }
    // True when the window was deleted or is only hidden.
    bool closed() { return !login || !login->isVisible(); }
};

// The box around what is drawn on a picture: the pixels other than its top left one's colour.
QRect ink(const QImage& image)
{
    // The top left pixel is taken as the background; an image of a single colour gives an empty
    // rectangle.
    const QRgb ground = image.pixel(0, 0);
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != ground)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

class TestLogin : public QObject {
    Q_OBJECT
private slots:
    // Relies on the seeded tables having the operator system and three shifts, and on the
    // fixture's clock for the date.
    void windowLoadsItsLists()
    {
        LoginFixture f;
        f.open();
        QCOMPARE(f.login->windowTitle(), QStringLiteral("系统登录"));
        QCOMPARE(f.box<QComboBox>("Comb")->currentText(), QStringLiteral("system"));
        QCOMPARE(f.box<QComboBox>("Cmbbc")->count(), 3);
        QCOMPARE(f.box<QComboBox>("Cmbbc")->currentText(), QStringLiteral("早班"));
        QCOMPARE(f.box<QLineEdit>("Txtdate")->text(), QStringLiteral("2026-03-02"));
        QCOMPARE(f.box<QLineEdit>("text")->maxLength(), 9);
        QCOMPARE(f.box<QLineEdit>("text")->echoMode(), QLineEdit::Password);
        f.type("ab1");
        // The password box has Password echo mode, so three typed characters display as three
        // stars.
        QCOMPARE(f.box<QLineEdit>("text")->displayText(), QStringLiteral("***"));
        f.type(QString());
        QCOMPARE(f.box<QPushButton>("Com_key_0")->text(), QStringLiteral("确定(&Y)"));
        QCOMPARE(f.box<QPushButton>("Com_key_1")->text(), QStringLiteral("放弃(&C)"));

        // The splash shows the application information until the timer closes it.
        Frm_active* splash = Frm_active::current();
        QVERIFY(splash && splash->isVisible());
        ClsAppname app;
        app.GetAppInfo();
        QCOMPARE(splash->findChild<QLabel*>("Labgsmc")->text(), app.strCo);
        QCOMPARE(splash->findChild<QLabel*>("Labbt")->text(), app.strAppname);
        // onTimer1 is called directly, without waiting for the timer; with the test's date pattern
        // it posts no message.
        f.login->onTimer1();
        QVERIFY(!splash->isVisible());
        QVERIFY(f.messages.messages.isEmpty());

        // The frame's one-shot timer closes the splash when it comes first.
        f.open();
        QVERIFY(Frm_active::current() && Frm_active::current()->isVisible());
        // The frame's timer closes and drops the splash, so current() becomes null; the login
        // timer that fires afterwards finds nothing to close and must not end the program.
        Form_main::instance()->onTimer1();
        QVERIFY(!Frm_active::current());
        f.login->onTimer1();
        QCOMPARE(EndRecorder::count(), 0);
    }

    // Both drawings are compared by their ink boxes, with a tenth of each size allowed: an
    // expected height of 40 pixels accepts drawn heights from 36 to 44.
    void splashTitleStandsAsLargeAsItsSize()
    {
        // The title is the labels' font drawn larger: it must stand as tall and as wide as the
        // same words set ten points above the labels, none of it cut off by its own place.
        LoginFixture f;
        f.open();
        auto* title = Frm_active::current()->findChild<QLabel*>("Labbt");
        QCOMPARE(title->font().pointSizeF(), Frm_active::current()->font().pointSizeF());
        QLabel set(title->text());
        QFont big = set.font();
        // QFontInfo gives the size the font really resolved to, so the reference text is ten
        // points above what the labels actually use.
        big.setPointSizeF(QFontInfo(title->font()).pointSizeF() + 10);
        set.setFont(big);
        set.adjustSize();
        // Sizing the title to its hint means any clipping shows up as a smaller ink box.
        title->resize(title->sizeHint());
        const QRect drawn = ink(title->grab().toImage()), expected = ink(set.grab().toImage());
        QVERIFY(!expected.isEmpty());
        QVERIFY2(
            qAbs(drawn.height() - expected.height()) <= expected.height() / 10,
            qPrintable(QStringLiteral("%1 against %2").arg(drawn.height()).arg(expected.height())));
        QVERIFY2(
            qAbs(drawn.width() - expected.width()) <= expected.width() / 10,
            qPrintable(QStringLiteral("%1 against %2").arg(drawn.width()).arg(expected.width())));
    }

    void goodLoginSetsTheSession()
    {
        LoginFixture f;
        // The stored password has a trailing blank and the typed one a leading blank and capitals,
        // so the login must ignore case and surrounding blanks.
        f.db.exec("UPDATE czyzd SET czy_pass='abc ' WHERE czy_name='system'");
        f.db.exec("INSERT INTO czyzd(czy_name, czy_pass, sys_tag) VALUES('lily', NULL, 0)");
        f.open();
        // The login window shows without the frame: the good login brings it.
        QVERIFY(!Form_main::exists());
        f.box<QComboBox>("Comb")->setCurrentText("system");
        f.box<QComboBox>("Cmbbc")->setCurrentText("中班");
        // A date without leading zeros is accepted and read as 2026-02-28.
        f.box<QLineEdit>("Txtdate")->setText("2026-2-28");
        f.type(" ABC");
        f.ok();
        QVERIFY(f.messages.messages.isEmpty());
        QCOMPARE(f.frontDesks, 1);
        QVERIFY(f.closed());
        QCOMPARE(session().czyName, QStringLiteral("system"));
        QCOMPARE(session().bcName, QStringLiteral("中班"));
        QCOMPARE(session().yyDate, QDate(2026, 2, 28));
        QVERIFY(session().czyAdmin);
        QVERIFY(Form_main::exists());
        // Panels 4 and 5 of the frame's status bar show the operator and the shift.
        QCOMPARE(Form_main::instance()->panelText(4), QStringLiteral("操作员:system"));
        QCOMPARE(Form_main::instance()->panelText(5), QStringLiteral("班次:中班"));
        QCOMPARE(EndRecorder::count(), 0);
        QVERIFY(!Frm_active::current() || !Frm_active::current()->isVisible());

        // A Null password accepts blanks; the administrator mark is the chosen operator's.
        LoginFixture g;
        g.db.exec("INSERT INTO czyzd(czy_name, czy_pass, sys_tag) VALUES('lily', NULL, 0)");
        g.open();
        g.box<QComboBox>("Comb")->setCurrentText("lily");
        // Blanks alone match a Null password.
        g.type("   ");
        g.ok();
        QCOMPARE(g.frontDesks, 1);
        QCOMPARE(session().czyName, QStringLiteral("lily"));
        QVERIFY(!session().czyAdmin);
    }

    void thirdWrongPasswordEndsTheProgram()
    {
        LoginFixture f;
        f.db.exec("UPDATE czyzd SET czy_pass='secret' WHERE czy_name='system'");
        f.open();
        f.type("nope");
        f.ok();
        // A refused password is cleared from the box, and the window stays open for another try.
        QCOMPARE(f.box<QLineEdit>("text")->text(), QString());
        QVERIFY(!f.closed());
        f.type("wrong");
        f.ok();
        QCOMPARE(EndRecorder::count(), 0);
        f.type("again");
        f.ok();
        QCOMPARE(EndRecorder::count(), 1);
        QVERIFY(f.closed());
        QCOMPARE(f.frontDesks, 0);
        // The first two refusals share one message, and the third gives a different one before the
        // end.
        QCOMPARE(f.messages.texts(), (QStringList{"操作员口令不合法！", "操作员口令不合法！",
                                                  "对不起，您无权进入本系统！"}));
        for (const RecordedMessage& m : f.messages.messages) {
            QCOMPARE(m.title, QStringLiteral("系统登录"));
            QCOMPARE(m.icon, MsgIcon::Critical);
        }
    }

    void twoWrongThenRightLogsIn()
    {
        LoginFixture f;
        f.db.exec("UPDATE czyzd SET czy_pass='secret' WHERE czy_name='system'");
        f.open();
        f.type("x");
        f.ok();
        f.type("y");
        f.ok();
        // failures() counts the refusals this window has seen.
        QCOMPARE(f.login->failures(), 2);
        f.type("SECRET");
        f.ok();
        QCOMPARE(f.frontDesks, 1);
        QCOMPARE(EndRecorder::count(), 0);

        // A later login window counts from 0 again.
        f.open();
        QCOMPARE(f.login->failures(), 0);
    }

    void unreadableDateIsRefusedWithoutCounting()
    {
        LoginFixture f;
        f.open();
        // Month 13 cannot be read, so the date is refused before the password is checked, which is
        // why no failure is counted.
        f.box<QLineEdit>("Txtdate")->setText("2025-13-01");
        f.ok();
        QCOMPARE(f.messages.texts(), QStringList{"业务日期格式错误"});
        QCOMPARE(f.messages.messages[0].title, QStringLiteral("系统登录"));
        QCOMPARE(f.messages.messages[0].icon, MsgIcon::Critical);
        QCOMPARE(f.login->failures(), 0);
        QCOMPARE(f.frontDesks, 0);
        QVERIFY(!f.closed());
        QVERIFY(session().czyName.isEmpty());
    }

    void emptyTablesAreTolerated()
    {
        LoginFixture f;
        // With mm and bclx emptied the shift list is empty, and the seeded operator's empty
        // password still logs in with an empty shift name.
        f.db.exec("DELETE FROM mm");
        f.db.exec("DELETE FROM bclx");
        f.open();
        QCOMPARE(f.box<QComboBox>("Cmbbc")->count(), 0);
        f.ok();
        QCOMPARE(f.frontDesks, 1);
        QCOMPARE(session().bcName, QString());
    }

    void noOperatorRowIsAWrongPassword()
    {
        // An empty operator table offers nobody; an empty password must not log in as nobody.
        LoginFixture f;
        f.db.exec("DELETE FROM czyzd");
        f.open();
        QCOMPARE(f.box<QComboBox>("Comb")->count(), 0);
        f.ok();
        QCOMPARE(f.messages.texts(), QStringList{"操作员口令不合法！"});
        QCOMPARE(f.frontDesks, 0);
        // Having no operator counts as a refusal just like a wrong password.
        QCOMPARE(f.login->failures(), 1);
    }

    void givingUpEndsTheProgram()
    {
        LoginFixture f;
        f.open();
        // Com_key_1 is the give-up button; it ends the program once without calling the front desk
        // hook.
        f.box<QPushButton>("Com_key_1")->click();
        QCOMPARE(EndRecorder::count(), 1);
        QVERIFY(f.closed());
        QCOMPARE(f.frontDesks, 0);
    }

    void timerEndsTheProgramWhenTheDateStyleIsTooShort()
    {
        LoginFixture f;
        f.open();
        setShortDatePattern("M/d/yy");
        f.login->onTimer1();
        // The pattern is restored before any check, so a failing comparison cannot leave the short
        // pattern in place for later tests.
        setShortDatePattern("yyyy-MM-dd");
        QCOMPARE(f.messages.messages.size(), 1);
        // This message uses the exclamation icon, unlike the critical icon of the password
        // refusals.
        QCOMPARE(f.messages.messages[0].icon, MsgIcon::Exclamation);
        QCOMPARE(EndRecorder::count(), 1);
        QVERIFY(f.closed());
    }

    void shiftPreselection_data()
    {
        QTest::addColumn<QStringList>("shifts"); // name,start,end (empty: Null)
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("chosen");
        // The two shifts meet at 16:00, so that moment falls inside both of them.
        const QStringList dayAndEvening{"早班,08:00:00,16:00:00", "中班,16:00:00,23:59:00"};
        QTest::newRow("inside the first") << dayAndEvening << "09:00:00"
                                          << "早班";
        // When several rows contain the time, the last one in table order is chosen.
        QTest::newRow("both ends match, the later row wins") << dayAndEvening << "16:00:00"
                                                             << "中班";
        QTest::newRow("start is inclusive") << dayAndEvening << "08:00:00"
                                            << "早班";
        QTest::newRow("end is inclusive") << dayAndEvening << "23:59:00"
                                          << "中班";
        QTest::newRow("after every end") << dayAndEvening << "23:59:30"
                                         << "";
        QTest::newRow("before every start") << dayAndEvening << "07:59:59"
                                            << "";
        // A shift whose start is later than its end never contains any time, on either side of
        // midnight.
        QTest::newRow("over midnight never, late")
            << QStringList{"夜班,22:00:00,06:00:00"} << "23:00:00"
            << "";
        QTest::newRow("over midnight never, early")
            << QStringList{"夜班,22:00:00,06:00:00"} << "05:00:00"
            << "";
        // A Null start or end means the row never matches.
        QTest::newRow("a Null time never")
            << QStringList{"早班,,16:00:00", "全天,00:00:00,"} << "09:00:00"
            << "";
        // The third row runs over midnight and never matches, so the second beats the all-day
        // first.
        QTest::newRow("later row wins over an earlier wider one")
            << QStringList{"全天,00:00:00,23:59:59", "早班,08:00:00,16:00:00",
                           "夜班,22:00:00,06:00:00"}
            << "12:00:00"
            << "早班";
    }

    void shiftPreselection()
    {
        QFETCH(QStringList, shifts);
        QFETCH(QString, now);
        QFETCH(QString, chosen);
        LoginFixture f;
        f.db.exec("DELETE FROM bclx");
        for (const QString& s : shifts) {
            const QStringList p = s.split(',');
            f.db.exec(
                "INSERT INTO bclx(lxname, kssj, jssj) VALUES(?, ?, ?)",
                {p[0], p[1].isEmpty() ? QVariant() : p[1], p[2].isEmpty() ? QVariant() : p[2]});
        }
        // Only the time varies between rows; the day stays fixed.
        f.clock.set(QDateTime(QDate(2026, 3, 2), QTime::fromString(now, "HH:mm:ss")));
        f.open();
        QComboBox* cmbbc = f.box<QComboBox>("Cmbbc");
        QCOMPARE(cmbbc->count(), shifts.size());
        QCOMPARE(cmbbc->currentText(), chosen);
        // No match means no current item at all (index -1), not an empty item chosen.
        QCOMPARE(cmbbc->currentIndex() == -1, chosen.isEmpty());
    }
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
