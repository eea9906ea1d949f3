// The column dictionary, its upgrade, the condition builder, the report laid out from the
// dictionary, and the two member query windows.
#include "foundation/Database.h"
#include "foundation/Session.h"
#include "printing/BandReport.h"
#include "reports/ColumnDictionary.h"
#include "reports/ui/FrmHYxfFind.h"
#include "support/DeskFixture.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace velk;
using namespace velk::test;

namespace {

void members()
{
    execSql("INSERT INTO user_lb(khao, yhm, klx, zk, yk, jslj, jelj) VALUES "
            "('0001', 'Zhang', '优惠卡', 9, 100, 10, 300), ('0002', 'O''Brien', '优惠卡', 8, 50.5, 2, "
            "40), ('0003', '王小明', '现金卡', 10, 0, 0, 0), ('0004', '100%好', '优惠卡', 10, 7, 1, 1)");
    execSql("INSERT INTO waimxd(zhao, khao, ksrc, jsrc, sc, sc1, dj, je, rc, czyname, dzbj) VALUES "
            "(1, '0001', '2026-03-01 10:00:00', '2026-03-01 11:30:00', 90, '1:30', 20, 30, "
            "'2026-03-01', 'system', '1'), "
            "(2, '0001', '2026-03-02 10:00:00', '2026-03-02 11:00:00', 60, '1:00', 20, 20, "
            "'2026-03-02', 'li', '1'), "
            "(3, '0002', '2026-03-02 12:00:00', '2026-03-02 12:30:00', 30, '0:30', 25, 12.5, "
            "'2026-03-02', 'li', '1'), "
            "(4, NULL, '2026-03-02 12:00:00', '2026-03-02 13:00:00', 60, '1:00', 20, 20, "
            "'2026-03-02', 'li', '1')");
}

QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    if (!p.waitForFinished(20000))
        return "<pdftotext failed>";
    return QString::fromUtf8(p.readAllStandardOutput())
        .normalized(QString::NormalizationForm_KC)
        .simplified();
}

QStringList shownRows(QTableView* grid)
{
    QStringList out;
    auto* m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c)
            if (!grid->isColumnHidden(c))
                cells << m->index(r, c).data().toString();
        out << cells.join('|');
    }
    return out;
}

} // namespace

class TestMemberQueries : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { setSystemPrinterPdfTarget(QString()); }

    // Once, all of it; never again once its mark is there; nothing of it when a part fails.
    void upgrade()
    {
        TestDb db;
        auto hyxf = [] {
            return scalar("SELECT group_concat(colm_code || ':' || colm_cd || ':' || "
                          "coalesce(sum_tag, '-'), ' ') FROM (SELECT * FROM pr_codedict WHERE "
                          "table_code='hyxf' AND colm_code IN ('ksrc', 'jsrc', 'sc', 'sfzh', 'je', "
                          "'yhm', 'rc') ORDER BY xh)")
                .toString();
        };
        const QString before = hyxf();
        execSql("CREATE TRIGGER no_width BEFORE UPDATE ON pr_codedict WHEN new.colm_code='rc' "
                "BEGIN SELECT RAISE(ABORT, 'locked'); END");
        QVERIFY(upgradeMemberDictionary().isDbError());
        QCOMPARE(hyxf(), before);
        execSql("DROP TRIGGER no_width");
        QVERIFY(upgradeMemberDictionary().isOk());
        const QString after = hyxf();
        QCOMPARE(after, QStringLiteral("yhm:4:0 sfzh:7:0 ksrc:9:- jsrc:9:- sc:4:- je:4:1 rc:6:0"));
        QCOMPARE(scalar("SELECT can_show FROM pr_codedict WHERE colm_code='ksrc'").toString(),
                 QStringLiteral("1"));
        execSql("UPDATE pr_codedict SET colm_cd=12 WHERE colm_code='rc' AND table_code='hyxf'");
        QVERIFY(upgradeMemberDictionary().isOk());
        QCOMPARE(scalar("SELECT count(*) FROM pr_codedict WHERE colm_code='ksrc'").toInt(), 1);
        QCOMPARE(scalar("SELECT colm_cd FROM pr_codedict WHERE colm_code='rc' AND "
                        "table_code='hyxf'").toInt(),
                 12);
    }

    void conditions_data()
    {
        QTest::addColumn<QStringList>("rows"); // field|op|value per row
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("khao"); // accounts found
        const QStringList and7(7, "and");
        QTest::newRow("text equal") << QStringList{"姓名|=|Zhang"} << and7 << "yhm='Zhang'"
                                    << "\"yhm\"=?" << "" << QStringList{"0001"};
        QTest::newRow("like, as typed") << QStringList{"姓名|like|O%"} << and7 << "yhm like 'O%'"
                                        << "\"yhm\" LIKE ?" << "" << QStringList{"0002"};
        QTest::newRow("quote in the value") << QStringList{"姓名|=|O'Brien"} << and7
                                            << "yhm='O'Brien'" << "\"yhm\"=?" << ""
                                            << QStringList{"0002"};
        QTest::newRow("widening text is a name")
            << QStringList{"姓名|=|x' or '1'='1"} << and7 << "yhm='x' or '1'='1'" << "\"yhm\"=?"
            << "" << QStringList{};
        QTest::newRow("widening number refused")
            << QStringList{"折扣|>|0 or 1=1"} << and7 << "" << "" << "请输入数字"
            << QStringList{"0001", "0002", "0003", "0004"};
        QTest::newRow("percent sign and Chinese")
            << QStringList{"姓名|like|100%", "卡类型|=|优惠卡"} << and7
            << "yhm like '100%' and klx='优惠卡'" << "\"yhm\" LIKE ? AND \"klx\"=?" << ""
            << QStringList{"0004"};
        QTest::newRow("numbers and or")
            << QStringList{"余款|>=|100", "余款|<|10"} << QStringList{"or", "and", "and", "and", "and", "and", "and"}
            << "yk>=100 or yk<10" << "\"yk\">=? OR \"yk\"<?" << ""
            << QStringList{"0001", "0003", "0004"};
        // Row 2 joins with the word after row 1, which is empty.
        QTest::newRow("word of the empty row before")
            << QStringList{"余款|>=|100", "余款|<|", "卡类型|=|现金卡"}
            << QStringList{"and", "or", "and", "and", "and", "and", "and"}
            << "yk>=100 or klx='现金卡'" << "\"yk\">=? OR \"klx\"=?" << ""
            << QStringList{"0001", "0003"};
        QTest::newRow("no date") << QStringList{"姓名|=|Zhang", "开户日期|>|2024-13-45", "姓名|=|x"}
                                 << and7 << "yhm='Zhang'" << "\"yhm\"=?" << "日期输入错误"
                                 << QStringList{"0001"};
        QTest::newRow("unknown caption") << QStringList{"姓名|=|Zhang", "生日|=|x"} << and7
                                         << "yhm='Zhang'" << "\"yhm\"=?" << "条件字段输入错误"
                                         << QStringList{"0001"};
        QTest::newRow("a date") << QStringList{"开户日期|>=|2020-1-5"} << and7
                                << "khrc>=#2020-1-5#" << "\"khrc\">=?" << ""
                                << QStringList{"0001", "0002", "0003", "0004"};
        QTest::newRow("nothing typed") << QStringList{"姓名|=|"} << and7 << "" << "" << ""
                                       << QStringList{"0001", "0002", "0003", "0004"};
    }
    void conditions()
    {
        QFETCH(QStringList, rows);
        QFETCH(QStringList, words);
        TestDb db;
        members();
        const QList<DictRow> dict = dictionaryRows("hyxflj", DictRows::ByOrder);
        QList<ConditionRow> in;
        for (const QString& r : rows) {
            const QStringList f = r.split('|');
            in << ConditionRow{f[0], f[1], f.mid(2).join('|')};
        }
        const BuiltCondition c = buildCondition(in, words, dict);
        QTEST(c.text, "text");
        QTEST(c.where, "where");
        QTEST(c.message, "message");
        QSqlQuery q = runMemberQuery(MemberQuery::Accounts, c);
        QVERIFY2(!q.lastError().isValid(), qPrintable(q.lastError().text()));
        QStringList found;
        while (q.next())
            found << q.value("khao").toString();
        found.sort();
        QTEST(found, "khao");
    }

    // The report: at most 30 columns, formats by type, alignment by colm_dq, sums.
    void dictionaryLayout()
    {
        TestDb db;
        execSql("DELETE FROM pr_codedict WHERE table_code='hyxflj'");
        const char* cols[] = {"khao|CHAR|l|0", "jslj|int|r|1", "zk|BFL|x|0", "khrc|DATETIME|C|0"};
        int xh = 0;
        for (const char* c : cols) {
            const QStringList f = QString::fromLatin1(c).split('|');
            execSql("INSERT INTO pr_codedict(xh, table_code, table_name, colm_code, colm_name, "
                    "colm_type, colm_cd, can_show, sum_tag, colm_dq) VALUES(?, 'hyxflj', '会员', ?, "
                    "?, ?, 5, '1', ?, ?)",
                    {++xh, f[0], f[0].toUpper(), f[1], f[3], f[2]});
        }
        for (int i = 0; i < 40; ++i) // not printable
            execSql("INSERT INTO pr_codedict(xh, table_code, colm_code, colm_name, can_show) "
                    "VALUES(100, 'hyxflj', 'bz', 'x', '0')");
        execSql("INSERT INTO user_lb(khao, jslj, zk, khrc) VALUES('7', 5, 0.125, '2026-03-02 "
                "10:05:09'), ('8', 2.5, 1, NULL)");
        QSqlQueryModel m;
        m.setQuery(runMemberQuery(MemberQuery::Accounts, BuiltCondition{}));
        const BandReport r =
            dictionaryReport(dictionaryRows("hyxflj", DictRows::Printable), m, QDate(2026, 3, 9));
        QCOMPARE(r.title, QStringLiteral("会员"));
        QCOMPARE(r.columns.size(), 4);
        QCOMPARE(int(r.columns[1].align), int(Qt::AlignRight));
        QCOMPARE(int(r.columns[2].align), int(Qt::AlignLeft));
        QCOMPARE(int(r.columns[3].align), int(Qt::AlignHCenter));
        QCOMPARE(r.rows, (QList<QStringList>{{"7", "5.00", "12.50%", "2026-03-02 10:05"},
                                             {"8", "2.50", "100.00%", ""}}));
        QCOMPARE(r.totals, (QStringList{"合  计", "7.5", "", ""}));

        // 31 printable columns: 30 laid out.
        for (int i = 0; i < 27; ++i)
            execSql("INSERT INTO pr_codedict(xh, table_code, colm_code, colm_name, colm_cd, "
                    "can_show) VALUES(50, 'hyxflj', 'yhm', 'n', 3, '1')");
        QCOMPARE(dictionaryReport(dictionaryRows("hyxflj", DictRows::Printable), m, QDate())
                     .columns.size(),
                 30);
    }

    // The accounts window: conditions, the captioned grid, an empty result, and printing what
    // the grid shows.
    void accountsWindow()
    {
        DeskFixture d;
        members();
        d.open()->action("find_6")->trigger();
        auto* w = qobject_cast<FrmHYxfHz*>(Form_main::instance()->findSubWindow("FrmHYxfHz"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("会员消费汇总查询列表"));
        QCOMPARE(w->findChild<QComboBox*>("DataCombo1_1")->currentText(), QStringLiteral("姓名"));
        QCOMPARE(w->findChild<QComboBox*>("Combo1_1")->currentText(), QStringLiteral("="));
        QVERIFY(!w->findChild<QAction*>("print")->isEnabled());

        // Nothing found: nothing changes, no message, the boxes are emptied.
        w->findChild<QLineEdit*>("txtsj_1")->setText("Nobody");
        w->findChild<QPushButton*>("cmdfind")->click();
        QVERIFY(d.messages.messages.isEmpty());
        QCOMPARE(w->findChild<QTabWidget*>("SSTab1")->currentIndex(), 0);
        QCOMPARE(w->findChild<QLineEdit*>("txtsj_1")->text(), QString());
        QVERIFY(!w->findChild<QAction*>("print")->isEnabled());

        w->findChild<QComboBox*>("Combo1_6")->setCurrentText(">=");
        w->findChild<QLineEdit*>("txtsj_6")->setText("50");
        w->findChild<QAction*>("find")->trigger();
        QCOMPARE(w->findChild<QLineEdit*>("Text4")->text(), QStringLiteral("yk>=50"));
        QCOMPARE(w->findChild<QTabWidget*>("SSTab1")->currentIndex(), 1);
        auto* grid = w->findChild<QTableView*>("MsFl");
        QCOMPARE(shownRows(grid).size(), 2);
        const int yk = w->result()->record().indexOf("yk");
        QCOMPARE(w->result()->headerData(yk, Qt::Horizontal).toString(), QStringLiteral("余款"));
        QVERIFY(grid->isColumnHidden(w->result()->record().indexOf("mm"))); // not in the dictionary
        QVERIFY(w->findChild<QAction*>("print")->isEnabled());

        // "print" prints the two rows on the grid, not every member.
        QTemporaryDir dir;
        const QString pdf = dir.filePath("hz.pdf");
        setSystemPrinterPdfTarget(pdf);
        DialogAnswerer ok([](QDialog*) { return int(QDialog::Accepted); });
        w->findChild<QAction*>("print")->trigger();
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains("会员消费汇总") && text.contains("Zhang") && text.contains("O'Brien"),
                 qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("王小明")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("合 计 150.5 12 340")), qPrintable(text)); // the sums

        // A bad number: the message, and the rows before it still filter.
        w->findChild<QLineEdit*>("txtsj_1")->setText("Zhang");
        w->findChild<QLineEdit*>("txtsj_5")->setText("9x");
        w->findChild<QAction*>("find")->trigger();
        QCOMPARE(d.messages.texts(), QStringList{"请输入数字"});
        QCOMPARE(shownRows(grid).size(), 1);
    }

    // The detail window brings the dictionary up to date at opening and joins bills with
    // their member.
    void detailWindow()
    {
        DeskFixture d;
        members();
        d.open()->action("find_5")->trigger();
        auto* w = qobject_cast<FrmHYxfFind*>(Form_main::instance()->findSubWindow("FrmHYxfFind"));
        QVERIFY(w);
        QCOMPARE(scalar("SELECT count(*) FROM pr_codedict WHERE table_code='hyxf' AND "
                        "colm_code IN ('ksrc', 'jsrc', 'sc')").toInt(),
                 3);
        QCOMPARE(w->findChild<QComboBox*>("DataCombo1_6")->currentText(), QStringLiteral("操作员"));
        w->findChild<QLineEdit*>("txtsj_6")->setText("LI");
        w->findChild<QPushButton*>("cmdfind")->click();
        QVERIFY2(d.messages.messages.isEmpty(), qPrintable(d.messages.lastText()));
        auto* grid = w->findChild<QTableView*>("MsFl");
        QCOMPARE(grid->model()->rowCount(), 2); // the bill without a card is no member's
        const int ksrc = w->result()->record().indexOf("ksrc");
        QCOMPARE(w->result()->headerData(ksrc, Qt::Horizontal).toString(), QStringLiteral("开始时间"));
        QVERIFY(!grid->isColumnHidden(ksrc));
    }
};

QTEST_MAIN(TestMemberQueries)
#include "tst_memberqueries.moc"
