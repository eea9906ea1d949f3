// The member consumption queries: the condition rows and their text, the query built from the
// dictionary with bound values, the dictionary upgrade, the grid captions and the report laid
// out from the dictionary, on a hall played through the front desk.
#include "foundation/Database.h"
#include "foundation/LazyQueryModel.h"
#include "foundation/Money.h"
#include "foundation/Session.h"
#include "frontdesk/TableCommands.h"
#include "printing/BandReport.h"
#include "printing/ui/ReportPreview.h"
#include "reports/ColumnDictionary.h"
#include "reports/MemberQueries.h"
#include "reports/ui/FrmHYxfFind.h"
#include "reports/ui/FrmHYxfHz.h"
#include "support/DeskFixture.h"
#include "support/PdfText.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace velk;
using namespace velk::test;

namespace {

template <class W> W* child(QWidget* w, const QString& name)
{
    W* c = w->findChild<W*>(name);
    if (!c)
        qWarning("no child %s", qPrintable(name));
    return c;
}

void setRow(QWidget* w, int i, const QString& field, const QString& op, const QString& value)
{
    auto* f = child<QComboBox>(w, QStringLiteral("DataCombo1_%1").arg(i));
    f->setCurrentIndex(f->findText(field));
    if (f->currentText() != field)
        f->setEditText(field);
    child<QComboBox>(w, QStringLiteral("Combo1_%1").arg(i))->setCurrentText(op);
    child<QLineEdit>(w, QStringLiteral("txtsj_%1").arg(i))->setText(value);
}

void member(const QString& khao, const QString& yhm, const QString& klx, double yk,
            const QVariant& bz = {})
{
    QVERIFY(runSql("INSERT INTO user_lb(khao, yhm, klx, yk, zk, bz, xb, sfzh) "
                   "VALUES(?, ?, ?, ?, 0, ?, '男', '1')",
                   {khao, yhm, klx, yk, bz}));
}

// A settled card bill written straight into the database.
void cardBill(const QString& khao, const char* rc, double je, int zhao = 1)
{
    const QString day = QString::fromLatin1(rc);
    QVERIFY(runSql("INSERT INTO waimxd(zhao, khao, ksrc, jsrc, dj, sc, sc1, je, rc, czyname, "
                   "dzbj) VALUES(?, ?, ?, ?, 20, 60, '1:00', ?, ?, 'system', '1')",
                   {zhao, khao, day + " 10:00:00", day + " 11:00:00", je, day}));
}

// The summary window finds and prints to pdf, the printer dialog accepted.
void printSummary(FrmHYxfHz& w, const QString& pdf)
{
    setSystemPrinterPdfTarget(pdf);
    DialogAnswerer answer([](QDialog*) { return int(QDialog::Accepted); });
    QVERIFY(w.find());
    child<QAction>(&w, "print")->trigger();
    setSystemPrinterPdfTarget({});
}

// The values of a field over the rows of a result.
QStringList column(LazyQueryModel* m, const QString& field)
{
    QStringList out;
    if (!m)
        return out;
    while (m->canFetchMore())
        m->fetchMore();
    const int c = m->record().indexOf(field);
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->data(m->index(r, c)).toString();
    return out;
}

QStringList strings(const char* sql, const QVariantList& values = {})
{
    QStringList out;
    QSqlQuery q = execSql(QString::fromUtf8(sql), values);
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QString dictionaryRows(const char* code)
{
    return strings(
               "SELECT xh || ':' || colm_code || ':' || colm_name || ':' || colm_type || ':' || "
               "colm_cd || ':' || coalesce(can_show, '-') || ':' || coalesce(sum_tag, '-') "
               "FROM pr_codedict WHERE table_code=? ORDER BY xh, colm_code",
               {QString::fromLatin1(code)})
        .join(' ');
}

// The plan of a statement as one text.
QString plan(const QString& sql, const QVariantList& values)
{
    QSqlQuery q = execSql("EXPLAIN QUERY PLAN " + sql, values);
    QStringList out;
    while (q.next())
        out << q.value(3).toString();
    return out.join(" / ");
}

struct BuildCase {
    QList<ConditionRow> rows;
    QString text;
    QString where;
    QVariantList values;
    QString message;
};

// The member accounts query (summary) or the member bills query.
std::unique_ptr<MemberQueryWindow> queryWindow(bool summary)
{
    if (summary)
        return std::make_unique<FrmHYxfHz>();
    return std::make_unique<FrmHYxfFind>();
}

} // namespace

Q_DECLARE_METATYPE(BuildCase)

class TestMemberQueries : public QObject {
    Q_OBJECT
private slots:
    // The condition text as the operator reads it, and the same condition as SQL with the
    // values bound, on the summary's fields (yhm CHAR, yk MON, zk NUME, khrc DATE).
    void conditionBuilder_data()
    {
        QTest::addColumn<BuildCase>("c");
        auto row = [](const char* f, const char* op, const char* v, const char* join = "and") {
            return ConditionRow{QString::fromUtf8(f), QString::fromLatin1(op), QString::fromUtf8(v),
                                QString::fromLatin1(join)};
        };
        QTest::newRow("text") << BuildCase{
            {row("姓名", "=", "Zhang")}, "yhm='Zhang'", "\"yhm\" = ?", {"Zhang"}, ""};
        QTest::newRow("like adds no wildcard") << BuildCase{
            {row("姓名", "like", "Zh%")}, "yhm like 'Zh%'", "\"yhm\" LIKE ?", {"Zh%"}, ""};
        QTest::newRow("two rows") << BuildCase{
            {row("姓名", "=", "Zhang"), row("余款", ">=", "100")},
            "yhm='Zhang' and yk>=100",
            "\"yhm\" = ? AND \"yk\" >= ?",
            {"Zhang", 100LL},
            ""};
        QTest::newRow("or of the empty row before") << BuildCase{
            {row("姓名", "=", "A"), row("余款", "=", "", "or"), row("折扣", "<>", "2.5")},
            "yhm='A' or zk<>2.5",
            "\"yhm\" = ? OR \"zk\" <> ?",
            {"A", 2.5},
            ""};
        QTest::newRow("date") << BuildCase{{row("开户日期", ">", "2026-3-2")},
                                           "khrc>#2026-3-2#",
                                           "\"khrc\" > ?",
                                           {"2026-03-02"},
                                           ""};
        QTest::newRow("quote") << BuildCase{
            {row("姓名", "=", "O'Brien")}, "yhm='O'Brien'", "\"yhm\" = ?", {"O'Brien"}, ""};
        QTest::newRow("or 1=1 as text") << BuildCase{
            {row("姓名", "=", "0 or 1=1")}, "yhm='0 or 1=1'", "\"yhm\" = ?", {"0 or 1=1"}, ""};
        QTest::newRow("or 1=1 as a number")
            << BuildCase{{row("姓名", "=", "A"), row("折扣", "=", "0 or 1=1")},
                         "yhm='A'",
                         "\"yhm\" = ?",
                         {"A"},
                         "请输入数字"};
        QTest::newRow("number with letters")
            << BuildCase{{row("余款", "<", "12abc")}, "", "", {}, "请输入数字"};
        QTest::newRow("no date") << BuildCase{
            {row("姓名", "=", "A"), row("开户日期", "=", "2024-13-45")},
            "yhm='A'",
            "\"yhm\" = ?",
            {"A"},
            "日期输入错误"};
        QTest::newRow("chinese date")
            << BuildCase{{row("开户日期", "=", "二〇二六年")}, "", "", {}, "日期输入错误"};
        QTest::newRow("unknown caption")
            << BuildCase{{row("手机", "=", "1")}, "", "", {}, "条件字段输入错误"};
        QTest::newRow("caption with a quote")
            << BuildCase{{row("姓名' or '1'='1", "=", "1")}, "", "", {}, "条件字段输入错误"};
        QTest::newRow("no values") << BuildCase{{row("姓名", "=", "")}, "", "", {}, ""};
    }
    void conditionBuilder()
    {
        QFETCH(BuildCase, c);
        TestDb db;
        const BuiltCondition b = buildCondition(c.rows, dictionaryColumns(DictCode::summary));
        QCOMPARE(b.text, c.text);
        QCOMPARE(b.where, c.where);
        QCOMPARE(b.values, c.values);
        QCOMPARE(b.outcome.text, c.message);
    }

    // Bad input in every condition box of both windows: the result holds exactly the rows
    // whose field equals the typed text, or a message and nothing new; never more.
    void badInputNeverWidens_data()
    {
        QTest::addColumn<bool>("detail");
        QTest::addColumn<QString>("value");
        for (bool detail : {false, true})
            for (const char* v : {"'", "O'Brien", "0 or 1=1", "1' or '1'='1", "%", "100%", "张三",
                                  "2026-02-30", "1e3"})
                QTest::newRow(qPrintable(QString::fromUtf8(v) + (detail ? " detail" : " summary")))
                    << detail << QString::fromUtf8(v);
    }
    void badInputNeverWidens()
    {
        QFETCH(bool, detail);
        QFETCH(QString, value);
        TestDb db;
        MessageRecorder messages;
        member("0000000001", "张三", "优惠卡", 10, "100%");
        member("0000000002", "O'Brien", "现金卡", 20);
        member("0000000003", "0 or 1=1", "'", 30, "%");
        for (const char* k : {"0000000001", "0000000002", "0000000003"})
            cardBill(QString::fromLatin1(k), "2026-03-02", 30);
        const std::unique_ptr<MemberQueryWindow> w = queryWindow(!detail);
        const QList<DictColumn> fields =
            dictionaryColumns(detail ? DictCode::detailFields : DictCode::summary);
        QVERIFY(fields.size() >= 7);
        for (int i = 0; i < MemberQueryWindow::kRows; ++i) {
            messages.clear();
            setRow(w.get(), i,
                   child<QComboBox>(w.get(), QStringLiteral("DataCombo1_%1").arg(i))->currentText(),
                   "=", value);
            LazyQueryModel* before = w->result();
            const bool found = w->find();
            if (i >= fields.size()) { // a row without a field
                QCOMPARE(messages.texts(), QStringList{"条件字段输入错误"});
                QVERIFY(!found);
                continue;
            }
            const DictColumn& f = fields[i];
            // Independently: the rows whose stored field reads as the typed text.
            const QString table = detail ? f.code.section('.', 0, 0) : QStringLiteral("user_lb");
            const QString col = detail ? f.code.section('.', 1) : f.code;
            QStringList expected;
            QSqlQuery q = execSql(detail ? "SELECT waimxd.id, " + table + "." + col +
                                               " FROM user_lb JOIN waimxd ON user_lb.khao = "
                                               "waimxd.khao"
                                         : "SELECT khao, " + col + " FROM user_lb");
            while (q.next())
                if (q.value(1).toString() == value)
                    expected << q.value(0).toString();
            if (!found) {
                QVERIFY2(expected.isEmpty() || !messages.messages.isEmpty(), qPrintable(f.code));
                QCOMPARE(w->result(), before); // nothing new on the screen
                continue;
            }
            QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.lastText()));
            QCOMPARE(column(w->result(), detail ? "id" : "khao"), expected);
        }
    }

    // A find shows its rows on "浏览", captioned by the dictionary, enables preview and print,
    // and empties the value boxes; an empty result changes nothing and says nothing.
    void findShowsCaptionedRows()
    {
        TestDb db;
        MessageRecorder messages;
        member("0000000001", "张三", "优惠卡", 10);
        member("0000000002", "李四", "现金卡", 20);
        FrmHYxfHz w;
        QCOMPARE(child<QComboBox>(&w, "DataCombo1_0")->currentText(), QString("卡号"));
        QCOMPARE(child<QComboBox>(&w, "Combo1_3")->currentText(), QString("="));
        QVERIFY(!child<QAction>(&w, "print")->isEnabled());
        setRow(&w, 1, "姓名", "=", "nobody");
        QVERIFY(!w.find());
        QVERIFY(!w.result());
        QCOMPARE(child<QTabWidget>(&w, "SSTab1")->currentIndex(), 0);
        QVERIFY(!child<QAction>(&w, "printview")->isEnabled());
        QCOMPARE(child<QLineEdit>(&w, "txtsj_1")->text(), QString());

        setRow(&w, 1, "姓名", "like", "张%");
        child<QPushButton>(&w, "cmdfind")->click();
        QVERIFY(messages.messages.isEmpty());
        QCOMPARE(child<QLineEdit>(&w, "Text4")->text(), QString("yhm like '张%'"));
        QCOMPARE(column(w.result(), "khao"), QStringList{"0000000001"});
        QCOMPARE(child<QTabWidget>(&w, "SSTab1")->currentIndex(), 1);
        QVERIFY(child<QAction>(&w, "print")->isEnabled());
        QTableView* grid = w.grid();
        const QSqlRecord rec = w.result()->record();
        QVERIFY(grid->isColumnHidden(rec.indexOf("mm"))); // no dictionary row: hidden
        const int yhm = rec.indexOf("yhm");
        QVERIFY(!grid->isColumnHidden(yhm));
        QCOMPARE(w.result()->headerData(yhm, Qt::Horizontal).toString(), QString("姓名"));
        QVERIFY(grid->columnWidth(yhm) >= 5 * 150 / 15);
    }

    // A new database names the field the card editor fills as its box does: "手机号".
    void phoneNumberCaption()
    {
        TestDb db;
        MessageRecorder messages;
        member("0000000001", "张三", "优惠卡", 10);
        QVERIFY(dictionaryRows("hyxflj").contains("130:sfzh:手机号:CHAR:9:"));
        QVERIFY(dictionaryRows("hyxf").contains("30:sfzh:手机号:CHAR:10:"));
        FrmHYxfHz w;
        setRow(&w, 1, "手机号", "=", "1");
        child<QPushButton>(&w, "cmdfind")->click();
        QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.lastText()));
        QCOMPARE(child<QLineEdit>(&w, "Text4")->text(), QString("sfzh='1'"));
        QCOMPARE(column(w.result(), "khao"), QStringList{"0000000001"});
    }

    // Amounts and counts sit to the right of their cells, codes and names to the left, dates in
    // the middle, as the dictionary says; every heading shows whole.
    void gridAlignsAsTheDictionary()
    {
        TestDb db;
        MessageRecorder messages;
        member("0000000001", "张三", "优惠卡", 10);
        cardBill("0000000001", "2026-03-01", 45.5);
        for (bool summary : {false, true}) {
            const std::unique_ptr<MemberQueryWindow> w = queryWindow(summary);
            w->resize(960, 500);
            w->show();
            QVERIFY(w->find());
            const QSqlRecord rec = w->result()->record();
            auto align = [&](const char* field) {
                const QModelIndex i = w->result()->index(0, rec.indexOf(QLatin1String(field)));
                return Qt::Alignment(i.data(Qt::TextAlignmentRole).toInt()) &
                       Qt::AlignHorizontal_Mask;
            };
            const QStringList right =
                summary ? QStringList{"yk", "zk", "jelj", "jslj"} : QStringList{"je", "dj"};
            for (const QString& f : right)
                QCOMPARE(align(f.toLatin1()), Qt::AlignRight);
            QCOMPARE(align("khao"), Qt::AlignLeft);
            QCOMPARE(align("yhm"), Qt::AlignLeft);
            QCOMPARE(align("xb"), Qt::AlignHCenter);

            QHeaderView* head = w->grid()->horizontalHeader();
            const QFontMetrics fm(head->font());
            for (int c = 0; c < rec.count(); ++c) {
                if (w->grid()->isColumnHidden(c))
                    continue;
                const QString text = w->result()->headerData(c, Qt::Horizontal).toString();
                QVERIFY2(head->sectionSize(c) >= fm.horizontalAdvance(text) + 4, qPrintable(text));
            }
        }
    }

    // The grid shows an amount as stored, not cut to six digits ("123457", "1.23457e+06").
    void largeAmountsShowWhole()
    {
        TestDb db;
        MessageRecorder messages;
        member("0000000001", "张三", "优惠卡", 1234567.25);
        cardBill("0000000001", "2026-03-01", 123456.5);
        for (bool summary : {false, true}) {
            const std::unique_ptr<MemberQueryWindow> w = queryWindow(summary);
            QVERIFY(w->find());
            const QSqlRecord rec = w->result()->record();
            const QModelIndex i =
                w->result()->index(0, rec.indexOf(QLatin1String(summary ? "yk" : "je")));
            auto* delegate = qobject_cast<QStyledItemDelegate*>(w->grid()->itemDelegate());
            QVERIFY(delegate);
            QCOMPARE(delegate->displayText(i.data(), w->grid()->locale()),
                     QString(summary ? "1234567.25" : "123456.5"));
        }
    }

    // A refused row runs nothing: the rows before it alone would find more than was asked.
    void refusedRowFindsNothing()
    {
        TestDb db;
        MessageRecorder messages;
        member("0000000001", "张三", "优惠卡", 10);
        member("0000000002", "李四", "优惠卡", 20);
        FrmHYxfHz w;
        setRow(&w, 0, "卡类型", "like", "%");
        setRow(&w, 1, "余款", "=", "2O");
        QVERIFY(!w.find());
        QCOMPARE(messages.texts(), QStringList{"请输入数字"});
        QCOMPARE(child<QLineEdit>(&w, "Text4")->text(), QString("klx like '%'"));
        QVERIFY(!w.result());
        QVERIFY(!child<QAction>(&w, "print")->isEnabled());
    }

    // Both entries are open to an operator with 查询 E and F alone, each opens its one window,
    // and "exit" closes it.
    void entriesOpenWithTheirRights()
    {
        DeskFixture d;
        d.db.exec("INSERT INTO czyzd(czy_name, czy_pass, sys_tag, zk, zhda, fjda, zwcl, xtgl) "
                  "VALUES('li', NULL, 0, 0, '', '', '', 'EF')");
        Form_menu* desk = d.login(QString(), "li");
        QVERIFY(desk);
        QVERIFY(!desk->action("find_1")->isEnabled());
        for (const char* entry : {"find_5", "find_6"}) {
            QVERIFY(desk->action(entry)->isEnabled());
            desk->action(entry)->trigger();
            desk->action(entry)->trigger();
        }
        for (const char* name : {"FrmHYxfFind", "FrmHYxfHz"}) {
            QCOMPARE(Form_main::instance()->findChildren<MemberQueryWindow*>(name).size(), 1);
            QWidget* w = Form_main::instance()->findSubWindow(name);
            QVERIFY(w);
            QCOMPARE(w->windowTitle(), QString(qobject_cast<FrmHYxfHz*>(w) ? "会员消费汇总查询列表"
                                                                           : "会员消费查询列表"));
            child<QAction>(w, "exit")->trigger();
            flushDeletes();
            QVERIFY(!Form_main::instance()->findSubWindow(name));
        }
        QVERIFY2(d.messages.messages.isEmpty(), qPrintable(d.messages.lastText()));
    }

    // The condition keys build the text into Text4 and run nothing; the joining word follows
    // its choice, and is offered only while its row has a value.
    void conditionKeysAndJoiningWords()
    {
        TestDb db;
        MessageRecorder messages;
        FrmHYxfHz w;
        auto* choice = child<QComboBox>(&w, "Combljtj_1");
        QVERIFY(!choice->isEnabled());
        setRow(&w, 0, "姓名", "=", "A");
        setRow(&w, 1, "余款", "=", "5");
        QVERIFY(choice->isEnabled());
        choice->setCurrentIndex(1);
        emit choice->activated(1);
        QCOMPARE(child<QLineEdit>(&w, "Txttj_1")->text(), QString("or"));
        child<QLineEdit>(&w, "txtsj_1")->clear();
        QVERIFY(!choice->isEnabled());
        setRow(&w, 2, "折扣", ">", "1");
        child<QPushButton>(&w, "cmdview")->click();
        QCOMPARE(child<QLineEdit>(&w, "Text4")->text(), QString("yhm='A' or zk>1"));
        QCOMPARE(child<QLineEdit>(&w, "txtsj_0")->text(), QString());
        QVERIFY(!w.result());
        // A refused first row builds nothing and keeps the boxes.
        setRow(&w, 0, "开户日期", "=", "2026-02-30");
        child<QPushButton>(&w, "Cmdprint")->click();
        QCOMPARE(messages.texts(), QStringList{"日期输入错误"});
        QCOMPARE(child<QLineEdit>(&w, "Text4")->text(), QString());
        QCOMPARE(child<QLineEdit>(&w, "txtsj_0")->text(), QString("2026-02-30"));
    }

    // The detail window brings the bill columns up to date once, in one transaction: a file
    // that has them already is left as it is, and a failure leaves no half upgrade.
    void dictionaryUpgrade()
    {
        TestDb db;
        MessageRecorder messages;
        const QString shipped = dictionaryRows("hyxf");
        QVERIFY(!shipped.contains(":ksrc:"));
        // A failure at the last statement: nothing of the upgrade stays.
        db.exec("CREATE TRIGGER fail BEFORE UPDATE ON pr_codedict WHEN new.colm_code='rc' "
                "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        {
            FrmHYxfFind w;
        }
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY(messages.lastText().contains("disk full"));
        QCOMPARE(dictionaryRows("hyxf"), shipped);
        db.exec("DROP TRIGGER fail");

        {
            FrmHYxfFind w;
        }
        const QString upgraded = dictionaryRows("hyxf");
        QVERIFY(upgraded.contains("40:ksrc:开始时间:DATETIME:9:1:-"));
        QVERIFY(upgraded.contains("45:jsrc:结束时间:DATETIME:9:1:-"));
        QVERIFY(upgraded.contains("50:sc:时长:CHAR:4:1:-"));
        QVERIFY(upgraded.contains("30:sfzh:手机号:CHAR:7:"));
        QVERIFY(upgraded.contains("70:je:金额:MON:4:1:1"));
        QVERIFY(upgraded.contains("20:yhm:姓名:CHAR:4:"));
        QVERIFY(upgraded.contains("80:rc:结帐日期:DATE:6:"));
        // Once the start column is there, nothing is written again.
        db.exec("UPDATE pr_codedict SET colm_cd=9 WHERE table_code='hyxf' AND colm_code='je'");
        const QString edited = dictionaryRows("hyxf");
        {
            FrmHYxfFind w;
        }
        QCOMPARE(dictionaryRows("hyxf"), edited);
        QVERIFY(messages.messages.size() == 1);
    }

    // Grid captions match the bound field without regard to case; a code without rows leaves
    // the grid alone.
    void gridCaptions_()
    {
        QList<DictColumn> dict(2);
        dict[0].code = "khao";
        dict[0].name = "卡号";
        dict[0].width = 9;
        dict[1].code = "je";
        dict[1].name = "金额";
        dict[1].width = 4;
        const auto c = gridCaptions(dict, {"KHAO", "mm", "Je"});
        QCOMPARE(c.size(), 3);
        QVERIFY(c[0].shown && !c[1].shown && c[2].shown);
        QCOMPARE(c[0].caption, QString("卡号"));
        QCOMPARE(c[0].widthTwips, 1350);
        QCOMPARE(c[2].widthTwips, 600);
        QVERIFY(gridCaptions({}, {"khao"}).isEmpty());
    }

    // The report's columns from the printable rows: side by side at 180 twips a unit, aligned
    // by their mark, at most 30; values formatted by type.
    void reportLayout()
    {
        QList<DictColumn> rows;
        const int widths[] = {9, 4, 7};
        const char* aligns[] = {"r", "x", "C"};
        for (int i = 0; i < 3; ++i) {
            DictColumn d;
            d.tableName = "会员消费";
            d.code = QString("c%1").arg(i);
            d.name = QString("列%1").arg(i);
            d.width = widths[i];
            d.align = QString(aligns[i]).toUpper();
            rows << d;
        }
        DictReportLayout l = dictionaryReportLayout(rows);
        QCOMPARE(l.title, QString("会员消费"));
        QCOMPARE(l.columns.size(), 3);
        QCOMPARE(l.columns[1].left, 1620);
        QCOMPARE(l.columns[2].left, 2340);
        QCOMPARE(l.columns[2].left + l.columns[2].width, 3600);
        QCOMPARE(int(l.columns[0].align), int(Qt::AlignRight));
        QCOMPARE(int(l.columns[1].align), int(Qt::AlignLeft));
        QCOMPARE(int(l.columns[2].align), int(Qt::AlignHCenter));
        while (rows.size() < 31)
            rows << rows.first();
        QCOMPARE(dictionaryReportLayout(rows).columns.size(), 30);
    }

    // A report value by its column type: INT and MON "#####0.00", BFL "#####0.00%", halves away
    // from zero on the decimal figure; DATETIME to the minute; other types as they are.
    void reportValues_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << QVariant(5) << "int"
                               << "5.00";
        QTest::newRow("half of a fen") << QVariant(0.125) << "MON"
                                       << "0.13";
        QTest::newRow("half below in binary") << QVariant(2.665) << "MON"
                                              << "2.67";
        QTest::newRow("negative half") << QVariant(-1.005) << "MON"
                                       << "-1.01";
        QTest::newRow("not a half") << QVariant(10.1249) << "INT"
                                    << "10.12";
        QTest::newRow("stored as text") << QVariant("2.675") << "MON"
                                        << "2.68";
        QTest::newRow("percent") << QVariant(0.125) << "BFL"
                                 << "12.50%";
        QTest::newRow("percent half") << QVariant(0.00125) << "bfl"
                                      << "0.13%";
        QTest::newRow("null") << QVariant() << "MON"
                              << "";
        QTest::newRow("date and time") << QVariant("2026-03-02 09:05:07") << "DATETIME"
                                       << "2026-03-02 09:05";
        QTest::newRow("no format") << QVariant(42.125) << "CHAR"
                                   << "42.125";
    }
    void reportValues()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, type);
        QFETCH(QString, text);
        QCOMPARE(dictValueText(value, type), text);
    }

    // The printed summary shows a balance on a half rounded away from zero, as the report's
    // format does, and the column's sum as it is.
    void printedBalanceOnAHalf()
    {
        TestDb db;
        MessageRecorder messages;
        member("0000000001", "张三", "优惠卡", 2.665);
        member("0000000002", "李四", "优惠卡", 0.125);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("halves.pdf");
        FrmHYxfHz w;
        printSummary(w, pdf);
        QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.lastText()));
        const QStringList lines = pdfLines(pdf);
        const QStringList zhang = lines.filter("张三"), li = lines.filter("李四");
        QCOMPARE(zhang.size(), 1);
        QCOMPARE(li.size(), 1);
        QVERIFY2(zhang[0].contains(" 2.67 "), qPrintable(zhang[0]));
        QVERIFY2(li[0].contains(" 0.13 "), qPrintable(li[0]));
        const QStringList total = lines.filter("合 计");
        QCOMPARE(total.size(), 1);
        QVERIFY2(total[0].contains(" 2.79"), qPrintable(total[0]));
    }

    // 31 printable rows print 30 columns without a message; a report laid out after a wider one
    // carries none of its columns.
    void thirtyOnePrintableRows()
    {
        TestDb db;
        MessageRecorder messages;
        member("0000000001", "张三", "优惠卡", 10);
        db.exec("DELETE FROM pr_codedict WHERE table_code='hyxflj'");
        for (int i = 1; i <= 31; ++i)
            db.exec("INSERT INTO pr_codedict(xh, table_code, table_name, colm_code, colm_name, "
                    "colm_type, colm_cd, can_show, sum_tag, colm_dq) VALUES(?, 'hyxflj', '宽表', "
                    "?, ?, 'CHAR', 3, '1', '0', 'L')",
                    {i, i == 1 ? QString("yhm") : QString("f%1").arg(i), QString("C%1").arg(i)});
        QTemporaryDir dir;
        const QString pdf = dir.filePath("wide.pdf");
        FrmHYxfHz w;
        printSummary(w, pdf);
        QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.lastText()));
        const QString text = pdfText(pdf);
        QVERIFY(text.contains("宽表"));
        QVERIFY(text.contains("张三"));
        const ReportTable wide =
            dictionaryReport(dictionaryReportLayout(dictionaryColumns(DictCode::summary, true)),
                             *w.result(), QDate(2026, 3, 2));
        QCOMPARE(wide.columns.size(), 30);
        QCOMPARE(wide.columns.last().caption, QString("C30"));

        db.exec("DELETE FROM pr_codedict WHERE table_code='hyxflj' AND xh > 2");
        const ReportTable narrow =
            dictionaryReport(dictionaryReportLayout(dictionaryColumns(DictCode::summary, true)),
                             *w.result(), QDate(2026, 3, 2));
        QCOMPARE(narrow.columns.size(), 2);
        QCOMPARE(narrow.rows.value(0).values, (QVariantList{"张三", ""}));
    }

    // The member queries read the bill history through its indexes, on a file without
    // statistics, whenever the condition names an indexed column.
    void plansUseIndexes_data()
    {
        QTest::addColumn<QStringList>("condition"); // caption, operator, value, ...
        QTest::addColumn<QString>("index");
        QTest::newRow("card") << QStringList{"卡号", "=", "0000000001"} << "waimxd_khao";
        QTest::newRow("days") << QStringList{"结帐日期", ">=", "2026-3-1",
                                             "结帐日期", "<=", "2026-3-2"}
                              << "waimxd_period";
        QTest::newRow("operator") << QStringList{"操作员", "=", "system"} << "waimxd_day";
        QTest::newRow("table") << QStringList{"台号", "=", "3"} << "waimxd_member";
        QTest::newRow("name") << QStringList{"姓名", "like", "张%"} << "waimxd_khao";
        QTest::newRow("kind") << QStringList{"卡类型", "=", "优惠卡"} << "waimxd_khao";
        QTest::newRow("none") << QStringList{} << "waimxd_khao";
    }
    void plansUseIndexes()
    {
        QFETCH(QStringList, condition);
        QFETCH(QString, index);
        TestDb db;
        QVERIFY(!tableExists("sqlite_stat1"));
        QList<ConditionRow> rows;
        for (int i = 0; i + 2 < condition.size(); i += 3)
            rows << ConditionRow{condition[i], condition[i + 1], condition[i + 2], "and"};
        const BuiltCondition b = buildCondition(rows, dictionaryColumns(DictCode::detailFields));
        QVERIFY(b.outcome.isOk());
        const QString p = plan(memberQuerySql(MemberQuery::Detail, b.where), b.values);
        QVERIFY2(!p.contains("SCAN waimxd"), qPrintable(p));
        QVERIFY2(p.contains("waimxd USING INDEX " + index) ||
                     p.contains("waimxd USING COVERING INDEX " + index),
                 qPrintable(p));
    }

    // A day at the front desk with member cards: the detail window's rows and amounts for a
    // card, and the summary's accumulated amounts, equal the stored bills, on screen and on the
    // printed report; "print" prints what the grid shows.
    void hallPlayedThroughTheDesk()
    {
        DeskFixture d;
        session().yyDate = QDate(2026, 3, 2);
        d.db.exec("INSERT INTO user_lb(khao, yhm, klx, yk, zk, xb, sfzh) VALUES"
                  "('8001', '张三', '优惠卡', 500, 0, '男', '1'), "
                  "('8002', '李四', '优惠卡', 500, 0, '女', '2')");
        Form_menu* desk = d.open();
        if (desk->printOn())
            desk->action("menu_yygl_6")->trigger();
        auto play = [&](int zhao, const char* card, const char* start, const char* end) {
            d.clock.set(dt(start));
            QComboBox* c = desk->DataCombo1();
            c->setCurrentIndex(c->findText(QString::number(zhao)));
            emit c->activated(c->currentIndex());
            desk->Txtkhao()->setText(QString::fromLatin1(card));
            desk->Txtyj()->setText("0");
            desk->Txttx()->setText("0");
            desk->action("js")->trigger();
            d.clock.set(dt(end));
            emit c->activated(c->currentIndex());
            desk->Txtkhao()->setText(QString::fromLatin1(card));
            desk->action("jz")->trigger();
        };
        play(1, "8001", "2026-03-02 10:00:00", "2026-03-02 11:25:00");
        play(2, "8002", "2026-03-02 10:30:00", "2026-03-02 12:00:00");
        play(3, "8001", "2026-03-02 13:00:00", "2026-03-02 14:10:00");
        play(4, "", "2026-03-02 13:00:00", "2026-03-02 15:00:00");
        QVERIFY2(d.messages.messages.isEmpty(), qPrintable(d.messages.lastText()));

        // Independently from the stored rows: card 8001's bills and their sum.
        const QStringList ids =
            strings("SELECT id FROM waimxd WHERE khao='8001' AND jsrc IS NOT NULL ORDER BY id");
        QCOMPARE(ids.size(), 2);
        Money sum;
        for (const QString& je : strings("SELECT je FROM waimxd WHERE khao='8001'"))
            sum += Money::fromVariant(je);
        QVERIFY(!sum.isZero());

        desk->action("find_5")->trigger();
        auto* w = qobject_cast<FrmHYxfFind*>(Form_main::instance()->findSubWindow("FrmHYxfFind"));
        QVERIFY(w);
        setRow(w, 0, "卡号", "=", "8001");
        child<QAction>(w, "find")->trigger();
        QStringList shownIds = column(w->result(), "id");
        shownIds.sort();
        QCOMPARE(shownIds, ids);
        Money shown;
        for (const QString& je : column(w->result(), "je"))
            shown += Money::fromVariant(je);
        QCOMPARE(shown, sum);

        // "print" after the find prints the two rows on the grid, with their sum.
        QTemporaryDir dir;
        const QString pdf = dir.filePath("detail.pdf");
        setSystemPrinterPdfTarget(pdf);
        DialogAnswerer answer([](QDialog*) { return int(QDialog::Accepted); });
        child<QAction>(w, "print")->trigger();
        setSystemPrinterPdfTarget({});
        QCOMPARE(answer.seen, QStringList{"QPrintDialog"});
        // The preview stays open beside the query, captioned with the report's title.
        child<QAction>(w, "printview")->trigger();
        QCOMPARE(answer.seen, QStringList{"QPrintDialog"});
        auto* preview =
            qobject_cast<ReportPreview*>(Form_main::instance()->findSubWindow("ReportMod"));
        QVERIFY(preview);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(preview->parentWidget()->windowTitle(), preview->report().title);
        QVERIFY(preview->report().title.startsWith("会员消费"));
        const QStringList lines = pdfLines(pdf);
        QVERIFY2(lines.contains("会员消费"), qPrintable(lines.join('\n')));
        QCOMPARE(lines.filter("张三").size(), 2);
        QVERIFY(lines.filter("李四").isEmpty());
        const QStringList total = lines.filter("合 计");
        QCOMPARE(total.size(), 1);
        QVERIFY2(total[0].endsWith(" " + sum.toText()), qPrintable(total[0]));

        // The summary: each card's accumulated amount is the sum of its settled bills.
        desk->action("find_6")->trigger();
        auto* hz = qobject_cast<FrmHYxfHz*>(Form_main::instance()->findSubWindow("FrmHYxfHz"));
        QVERIFY(hz);
        setRow(hz, 3, "卡类型", "=", "优惠卡");
        QVERIFY(hz->find());
        const QStringList cards = column(hz->result(), "khao");
        const QStringList jelj = column(hz->result(), "jelj");
        QCOMPARE(cards, (QStringList{"8001", "8002"}));
        Money all;
        for (int i = 0; i < cards.size(); ++i) {
            Money bills;
            for (const QString& je : strings("SELECT je FROM waimxd WHERE khao=?", {cards[i]}))
                bills += Money::fromVariant(je);
            QCOMPARE(Money::fromVariant(jelj[i]), bills);
            all += bills;
        }
        const QString pdf2 = dir.filePath("summary.pdf");
        setSystemPrinterPdfTarget(pdf2);
        child<QAction>(hz, "print")->trigger();
        setSystemPrinterPdfTarget({});
        const QStringList total2 = pdfLines(pdf2).filter("合 计");
        QCOMPARE(total2.size(), 1);
        QVERIFY2(total2[0].contains(" " + all.toText()), qPrintable(total2[0]));
        // A condition typed since the last find is found first, and its rows are printed.
        setRow(hz, 0, "卡号", "=", "8002");
        const QString pdf3 = dir.filePath("one.pdf");
        setSystemPrinterPdfTarget(pdf3);
        child<QAction>(hz, "print")->trigger();
        setSystemPrinterPdfTarget({});
        QCOMPARE(column(hz->result(), "khao"), QStringList{"8002"});
        const QStringList one = pdfLines(pdf3);
        QCOMPARE(one.filter("李四").size(), 1);
        QVERIFY(one.filter("张三").isEmpty());
        QVERIFY(d.messages.messages.isEmpty());
    }

    // A query window left open over the day holds no statement between the cashier's actions:
    // the settlements of the desk go into the file as they come and the log stays under its
    // bound. Scrolled on, the grid shows every row once, a bill written meanwhile on a card
    // already shown neither repeating a row nor hiding one.
    void openWindowKeepsTheLogBounded_data()
    {
        QTest::addColumn<bool>("detail");
        QTest::newRow("summary") << false;
        QTest::newRow("detail") << true;
    }
    void openWindowKeepsTheLogBounded()
    {
        QFETCH(bool, detail);
        TestDb db;
        MessageRecorder messages;
        {
            Transaction t;
            for (int i = 1; i <= 600; ++i) {
                const QString card = QStringLiteral("%1").arg(i, 10, 10, QLatin1Char('0'));
                member(card, QStringLiteral("会员%1").arg(i), "优惠卡", 100);
                cardBill(card, "2026-03-01", 20 + i % 7);
            }
            QVERIFY(t.commit());
        }
        const QStringList all =
            strings(detail ? "SELECT waimxd.id FROM user_lb JOIN waimxd ON user_lb.khao = "
                             "waimxd.khao ORDER BY user_lb.rowid, waimxd.id"
                           : "SELECT khao FROM user_lb ORDER BY rowid");
        QCOMPARE(all.size(), 600);
        const std::unique_ptr<MemberQueryWindow> w = queryWindow(!detail);
        QVERIFY(w->find());
        QVERIFY(w->result()->canFetchMore()); // a screenful read, not the whole list
        QCOMPARE(busyStatements(), 0);

        cardBill("0000000001", "2026-03-02", 99);
        const QString wal = db.path() + QStringLiteral("-wal");
        qint64 largest = 0;
        for (int round = 0; round < 120; ++round) {
            const QString t = QString::number(1 + round % 8);
            QVERIFY(TableCommands::openTable(OpenTableRequest::current(t, {}, {}, {}, {})).ok());
            QVERIFY(TableCommands::settle(SettleRequest::current(t, {}, {}, {}, {})).settle.ok());
            largest = std::max(largest, QFileInfo(wal).size());
            if (round == 60) // the cashier scrolls a page on
                w->result()->fetchMore();
        }
        QVERIFY2(largest <= logBoundBytes(), qPrintable(QString::number(largest)));
        QCOMPARE(busyStatements(), 0);
        QVERIFY(logCheckpointsWhole());
        QCOMPARE(column(w->result(), detail ? "id" : "khao"), all);
        QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.lastText()));
    }
};

QTEST_MAIN(TestMemberQueries)
#include "tst_memberqueries.moc"
