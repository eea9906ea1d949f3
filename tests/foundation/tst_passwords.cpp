// Passwords of operators and member cards: stored salted and hashed, an older file's plain
// passwords hashed when it is opened, and the comparison rules of each kept.

#include "charging/MemberCard.h"
#include "foundation/Database.h"
#include "foundation/Login.h"
#include "foundation/Passwords.h"
#include "foundation/Startup.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QSettings>
#include <QSqlQuery>
#include <QTest>

using namespace velk;
using namespace velk::test;

class TestPasswords : public QObject {
    Q_OBJECT

    QTemporaryDir m_settingsDir;

    static bool loginAs(const QString& name, const QString& typed)
    {
        for (const LoginOperator& op : readLoginOperators())
            if (op.name == name)
                return loginPasswordMatches(typed, op.password);
        return false;
    }

private slots:
    void initTestCase()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
    }
    void cleanup() { closeDatabase(); }

    void hashesAreSaltedAndVerify()
    {
        const QString a = hashCardPassword(" p4ss ");
        const QString b = hashCardPassword("p4ss");
        QVERIFY(isPasswordHash(a));
        QVERIFY(a != b);
        QVERIFY(!a.contains("p4ss"));
        QVERIFY(passwordMatchesStored("p4ss", a));
        QVERIFY(passwordMatchesStored("p4ss", b));
        QVERIFY(!passwordMatchesStored("P4SS", a));
        // A text that matched once still matches, and a wrong one still fails after it.
        QVERIFY(passwordMatchesStored("p4ss", a));
        QVERIFY(!passwordMatchesStored("p4s", a));
        QVERIFY(!passwordMatchesStored("p4ss ", a));
        QVERIFY(!passwordMatchesStored("p4ss", a.left(a.size() - 4) + "AAA="));
        QVERIFY(!passwordMatchesStored("p4ss", "pbkdf2-sha256$x$y$z"));
    }

    // An older file with the passwords as typed: the start hashes every one of them, leaves no
    // trace of the typed text in the file, and every password still opens what it opened.
    void olderFileIsUpgradedWhenOpened()
    {
        QTemporaryDir program;
        const QString path = program.filePath(defaultDbFileName());
        QString error;
        QVERIFY2(createDatabase(path, &error), qPrintable(error));
        QVERIFY(openDatabase(path, &error));
        QVERIFY(runSql("INSERT INTO czyzd(czy_name, czy_pass, sys_tag) VALUES('lily', ' Qw7Secret ', 0), "
                       "('tom', NULL, 0), ('ann', '', 0), ('bob', '  ', 0)"));
        QVERIFY(runSql("INSERT INTO user_lb(khao, mm, klx, zk) VALUES('C1', 'Zx9Card ', '优惠卡', 0), "
                       "('C2', NULL, '优惠卡', 0), ('C3', ?, '现金卡', 0)",
                       {QStringLiteral("\tKk8Tab\t")}));
        closeDatabase();

        QVERIFY(startUp(program.path()));
        QSqlQuery q = execSql("SELECT czy_pass FROM czyzd WHERE czy_pass IS NOT NULL UNION ALL "
                              "SELECT mm FROM user_lb WHERE mm IS NOT NULL");
        int hashed = 0;
        while (q.next()) {
            QVERIFY2(isPasswordHash(q.value(0).toString()), qPrintable(q.value(0).toString()));
            ++hashed;
        }
        QCOMPARE(hashed, 5);
        QVERIFY(scalar("SELECT czy_pass IS NULL FROM czyzd WHERE czy_name='tom'").toBool());
        QVERIFY(scalar("SELECT mm IS NULL FROM user_lb WHERE khao='C2'").toBool());

        // Operators: trimmed, any case; a Null or blank password takes an empty entry.
        QVERIFY(loginAs("lily", "qw7secret"));
        QVERIFY(loginAs("lily", "  QW7SECRET"));
        QVERIFY(!loginAs("lily", "qw7secre"));
        QVERIFY(loginAs("tom", ""));
        QVERIFY(loginAs("tom", "   "));
        QVERIFY(!loginAs("tom", "x"));
        QVERIFY(loginAs("ann", ""));
        QVERIFY(loginAs("bob", ""));
        QVERIFY(!loginAs("bob", "x"));

        // Cards: trimmed of blanks (tabs count), case counts; no password takes anything.
        QVERIFY(CheckMemberCard("C1", "Zx9Card").accepted);
        QVERIFY(CheckMemberCard("C1", "  Zx9Card ").accepted);
        QVERIFY(!CheckMemberCard("C1", "Zx9Card\t").accepted);
        QVERIFY(!CheckMemberCard("C1", "zx9card").accepted);
        QVERIFY(CheckMemberCard("C2", "anything").accepted);
        QVERIFY(CheckMemberCard("C3", " \tKk8Tab\t").accepted);
        QVERIFY(!CheckMemberCard("C3", "Kk8Tab").accepted);
        QVERIFY(!CheckMemberCard("C3", "").accepted);

        // A second start finds nothing to do.
        const QString before = scalar("SELECT group_concat(mm) FROM user_lb").toString();
        closeDatabase();
        QVERIFY(startUp(program.path()));
        QCOMPARE(scalar("SELECT group_concat(mm) FROM user_lb").toString(), before);
        closeDatabase();

        for (const QString& file : {path, path + "-wal"}) {
            QFile f(file);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QByteArray bytes = f.readAll();
            for (const char* typed : {"Qw7Secret", "QW7SECRET", "Zx9Card", "Kk8Tab"})
                QVERIFY2(!bytes.contains(typed), typed);
        }
    }

    // A card password stored by the card editor opens the card.
    void cardEditorHashOpensTheCard()
    {
        TestDb db;
        db.exec("INSERT INTO user_lb(khao, mm, klx, zk) VALUES('C9', ?, '优惠卡', 0)", {hashCardPassword(" 12ab ")});
        QVERIFY(CheckMemberCard("C9", "12ab").accepted);
        QVERIFY(!CheckMemberCard("C9", "12AB").accepted);
        QVERIFY(!CheckMemberCard("C9", "").accepted);
    }
};

QTEST_MAIN(TestPasswords)
#include "tst_passwords.moc"
