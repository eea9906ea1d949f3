// One report table on screen and on paper: the model shows it, the band report prints it, and
// the printed PDF reads back with the texts the model shows.
#include "foundation/Database.h"
#include "foundation/LazyQueryModel.h"
#include "printing/ReportTableModel.h"
#include "printing/ui/BandRenderer.h"
#include "support/PdfText.h"
#include "support/TestSupport.h"

#include <QFont>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace velk;
using namespace velk::test;

namespace {

using Col = ReportTableColumn;
using Row = ReportTableRow;

// Money::parse turns decimal text into a Money whose units() is an integer count; the ValueRole
// checks below show "2.665" becoming 26650, so one whole is 10000 units.
qint64 units(const char* text) { return Money::parse(QString::fromUtf8(text))->units(); }

// Goods sold, grouped by kind with subtotals, and a totals row; quantity and amount under one
// heading.
ReportTable salesTable()
{
    ReportTable t;
    t.title = QStringLiteral("商品销售汇总");
    t.headerLines = {QStringLiteral("日期 2026-03-01 至 2026-03-02")};
    t.footerLines = {QStringLiteral("制表 system")};
    // Count and amount share the group caption "销售": the model returns it through GroupRole, and
    // the printed report has it as a line of its own.
    t.columns = {
        {"name", QStringLiteral("商品名称"), Col::Kind::Text, 4, 2, Qt::AlignLeft, {}},
        {"count", QStringLiteral("数量"), Col::Kind::Number, 2, 0, Qt::AlignRight,
         QStringLiteral("销售")},
        {"amount", QStringLiteral("金额"), Col::Kind::Money, 2, 2, Qt::AlignRight,
         QStringLiteral("销售")},
        {"rc", QStringLiteral("日期"), Col::Kind::Date, 3, 2, Qt::AlignLeft, {}},
    };
    // The date column holds a QDate in two rows and plain text in the last detail row; the model
    // shows both as "2026-03-02".
    t.rows = {
        {{QStringLiteral("饮料"), {}, {}, {}}, Row::Kind::GroupHeading},
        {{QStringLiteral("可乐"), 2.0, units("7"), QDate(2026, 3, 1)}, Row::Kind::Detail},
        // Half a cent rounds away from zero on screen and on paper alike.
        {{QStringLiteral("雪碧"), 1.0, units("2.665"), QDate(2026, 3, 2)}, Row::Kind::Detail},
        {{QStringLiteral("小计"), 3.0, units("9.665"), {}}, Row::Kind::Subtotal},
        {{QStringLiteral("香烟"), 1.0, units("15.5"), QStringLiteral("2026-03-02")},
         Row::Kind::Detail},
    };
    // One total per column, with QVariant() where a column has none; the model appends these as a
    // sixth row and puts "合计" in its first cell.
    t.totals = {QVariant(), 4.0, units("25.165"), QVariant()};
    return t;
}

QStringList rowTexts(const ReportTableModel& m, int row)
{
    QStringList cells;
    for (int c = 0; c < m.columnCount(); ++c)
        cells << m.data(m.index(row, c)).toString();
    return cells;
}

// A row as pdftotext gives it back: its texts one blank apart.
QString printedLine(const QStringList& cells)
{
    QStringList shown;
    // Empty cells print nothing, so they are dropped: the group heading row gives just "饮料", and
    // the totals row gives "合计 4 25.17".
    for (const QString& c : cells)
        if (!c.isEmpty())
            shown << c;
    return shown.join(' ');
}

bool bold(const ReportTableModel& m, int row)
{
    // Reads the font from the first column only; the tests expect the group heading, the subtotal
    // and the totals rows to be bold.
    return m.data(m.index(row, 0), Qt::FontRole).value<QFont>().bold();
}

} // namespace

class TestReportTable : public QObject {
    Q_OBJECT
private slots:
    void modelShowsTheTable()
    {
        ReportTableModel m(salesTable());
        QCOMPARE(m.columnCount(), 4);
        QCOMPARE(m.rowCount(), 6); // five rows and the totals
        QStringList heads, groups;
        for (int c = 0; c < 4; ++c) {
            heads << m.headerData(c, Qt::Horizontal).toString();
            groups << m.headerData(c, Qt::Horizontal, ReportTableModel::GroupRole).toString();
        }
        QCOMPARE(heads, (QStringList{"商品名称", "数量", "金额", "日期"}));
        QCOMPARE(groups, (QStringList{"", "销售", "销售", ""}));

        QCOMPARE(rowTexts(m, 0), (QStringList{"饮料", "", "", ""}));
        QCOMPARE(rowTexts(m, 1), (QStringList{"可乐", "2", "7.00", "2026-03-01"}));
        // The amount is held exactly as 26650 units, so the half cent becomes 2.67 instead of
        // suffering the binary error of the double 2.665.
        QCOMPARE(rowTexts(m, 2), (QStringList{"雪碧", "1", "2.67", "2026-03-02"}));
        QCOMPARE(rowTexts(m, 3), (QStringList{"小计", "3", "9.67", ""}));
        QCOMPARE(rowTexts(m, 4), (QStringList{"香烟", "1", "15.50", "2026-03-02"}));
        // The totals row comes from t.totals, not from a sum of the rows: 4.0 shows as "4" and
        // 251650 units as "25.17".
        QCOMPARE(rowTexts(m, 5), (QStringList{"合计", "4", "25.17", ""}));
        QVERIFY(m.isTotalsRow(5));
        QVERIFY(!m.isTotalsRow(4));

        QCOMPARE(
            QList<bool>({bold(m, 0), bold(m, 1), bold(m, 2), bold(m, 3), bold(m, 4), bold(m, 5)}),
            QList<bool>({true, false, false, true, false, true}));
        QCOMPARE(m.data(m.index(1, 2), Qt::TextAlignmentRole).value<Qt::Alignment>(),
                 Qt::AlignRight | Qt::AlignVCenter);
        QCOMPARE(m.data(m.index(1, 0), Qt::TextAlignmentRole).value<Qt::Alignment>(),
                 Qt::AlignLeft | Qt::AlignVCenter);
        QCOMPARE(m.data(m.index(2, 2), ReportTableModel::ValueRole).toLongLong(), qint64(26650));
        QCOMPARE(m.data(m.index(5, 2), ReportTableModel::ValueRole).toLongLong(), qint64(251650));
        // Row 6 lies past the totals row, so data returns an invalid QVariant and not an empty
        // string.
        QVERIFY(!m.data(m.index(6, 0)).isValid());
    }

    void tableWithoutTotalsHasNoTotalsRow()
    {
        ReportTable t = salesTable();
        t.totals.clear();
        // A default model has no rows until setTable is called.
        ReportTableModel m;
        QCOMPARE(m.rowCount(), 0);
        m.setTable(t);
        QCOMPARE(m.rowCount(), 5);
        // Without totals the model has only the five given rows, so index 5 is out of range and is
        // not a totals row.
        QVERIFY(!m.isTotalsRow(5));
        QVERIFY(reportTableBand(t).totals.isEmpty());
    }

    void printedIsWhatIsShown()
    {
        const ReportTableModel m(salesTable());
        const BandReport band = reportTableBand(m.table());
        // Only the group heading (0) and the subtotal (3) are listed; the totals row is not among
        // them, because the band keeps its totals in a separate field.
        QCOMPARE(band.boldRows, (QList<int>{0, 3}));
        QTemporaryDir dir;
        const QString pdf = dir.filePath("sales.pdf");
        QString why;
        // If the PDF cannot be written, why receives the reason and the failure message shows it.
        QVERIFY2(bandReportToPdf(band, pdf, &why), qPrintable(why));
        const QStringList lines = pdfLines(pdf);
        const QString all = lines.join('\n');
        QCOMPARE(lines.value(0), QStringLiteral("商品销售汇总"));
        QVERIFY2(lines.contains("日期 2026-03-01 至 2026-03-02"), qPrintable(all));
        QVERIFY2(lines.contains("销售"), qPrintable(all));
        QStringList heads;
        for (int c = 0; c < m.columnCount(); ++c)
            heads << m.headerData(c, Qt::Horizontal).toString();
        QVERIFY2(lines.contains(printedLine(heads)), qPrintable(all));
        // Every row the model shows is one printed line, in the same order.
        qsizetype at = lines.indexOf(printedLine(heads));
        for (int r = 0; r < m.rowCount(); ++r) {
            const QString want = printedLine(rowTexts(m, r));
            const qsizetype found = lines.indexOf(want, at + 1);
            QVERIFY2(found > at, qPrintable(want + " in:\n" + all));
            at = found;
        }
        QVERIFY2(lines.contains("制表 system"), qPrintable(all));
    }

    // A long table runs over pages; no row is lost or printed twice at a page break.
    void longTableKeepsEveryRow()
    {
        // The totals are kept from salesTable while the rows are replaced, so the printed totals
        // line must still read "合计 4 25.17": totals are printed as given, not summed.
        ReportTable t = salesTable();
        t.rows.clear();
        for (int i = 1; i <= 150; ++i)
            t.rows << Row{{QStringLiteral("商品%1").arg(i), double(i), qint64(i) * 1001, {}},
                          Row::Kind::Detail};
        const ReportTableModel m(t);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("long.pdf");
        QVERIFY(bandReportToPdf(reportTableBand(t), pdf));
        // pdfText separates pages with form feeds; at least two of them means the table ran onto
        // more than one page.
        QVERIFY(pdfText(pdf).count('\f') >= 2);
        const QStringList lines = pdfLines(pdf);
        for (int r = 0; r < m.rowCount(); ++r)
            QCOMPARE(lines.count(printedLine(rowTexts(m, r))), qsizetype(1));
        QCOMPARE(lines.filter(QRegularExpression("^合计 ")), QStringList{"合计 4 25.17"});
    }

    void lazyListFetchesAsNeeded()
    {
        TestDb db(false);
        db.exec("CREATE TABLE names(n INTEGER, t TEXT)");
        // All 3000 rows go in under one transaction; row 7 gets a text containing a quote, which
        // is used below.
        QVERIFY(dbConn().transaction());
        QSqlQuery q(dbConn());
        q.prepare("INSERT INTO names(n, t) VALUES(?, ?)");
        for (int i = 0; i < 3000; ++i) {
            q.addBindValue(i);
            q.addBindValue(i == 7 ? QStringLiteral("o'k") : QStringLiteral("x"));
            QVERIFY(q.exec());
        }
        QVERIFY(dbConn().commit());

        LazyQueryModel m;
        // With 10 bound, n runs from 10 to 2999, that is 2990 rows; only the first column is given
        // a caption, so the second shows its field name "t".
        QVERIFY(m.setBoundQuery("SELECT n, t FROM names WHERE n >= ? ORDER BY n", {10},
                                {QStringLiteral("编号")}));
        QCOMPARE(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("编号"));
        QCOMPARE(m.headerData(1, Qt::Horizontal).toString(), QStringLiteral("t"));
        // Only a first batch is read, so fewer rows are loaded and more can be fetched.
        QVERIFY(m.rowCount() < 2990);
        QVERIFY(m.canFetchMore());
        QCOMPARE(m.data(m.index(0, 0)).toInt(), 10);
        m.fetchAll();
        QCOMPARE(m.rowCount(), 2990);
        QCOMPARE(m.data(m.index(2989, 0)).toInt(), 2999);

        // Typed text is a value, never part of the statement.
        QVERIFY(m.setBoundQuery("SELECT n FROM names WHERE t = ?", {QStringLiteral("o'k")}));
        // The quote travels as a bound value, so only row 7 matches.
        QCOMPARE(m.rowCount(), 1);
        QCOMPARE(m.data(m.index(0, 0)).toInt(), 7);
        // In SQL, 'o''k' stores o'k; reload runs the same statement with the same values again and
        // now finds both rows.
        db.exec("INSERT INTO names(n, t) VALUES(5000, 'o''k')");
        QVERIFY(m.reload());
        QCOMPARE(m.rowCount(), 2);

        QSqlError error;
        // A statement that cannot run makes setBoundQuery return false and fill error, and the
        // model drops the rows of the previous query.
        QVERIFY(!m.setBoundQuery("SELECT nothing FROM nowhere", {}, {}, &error));
        QVERIFY(error.isValid());
        QCOMPARE(m.rowCount(), 0);
    }

    // A list on the screen holds no statement between its pages, so that writes meanwhile are
    // folded into the file. A keyed list goes on after its last key: rows of the pages read,
    // deleted meanwhile, hide no row of the next.
    void lazyListHoldsNoStatement_data()
    {
        QTest::addColumn<bool>("keyed");
        QTest::newRow("statement's order") << false;
        QTest::newRow("after the last key") << true;
    }
    void lazyListHoldsNoStatement()
    {
        QFETCH(bool, keyed);
        TestDb db(false);
        db.exec("CREATE TABLE names(n INTEGER, t TEXT)");
        db.exec("WITH RECURSIVE s(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM s WHERE i < 2999) "
                "INSERT INTO names(n, t) SELECT i, 'x' FROM s");

        LazyQueryModel m;
        QVERIFY(
            keyed ? m.setKeyedQuery("SELECT n, t, rowid AS k FROM names WHERE n >= ?", {"k"}, {10})
                  : m.setBoundQuery("SELECT n, t FROM names WHERE n >= ? ORDER BY n", {10}));
        QCOMPARE(m.columnCount(), 2);
        QCOMPARE(m.record().fieldName(1), QStringLiteral("t"));
        QVERIFY(m.canFetchMore());
        // No statement stays open after the first page has been read.
        QCOMPARE(busyStatements(), 0);
        for (int i = 0; i < 300; ++i)
            QVERIFY(runSql("UPDATE names SET t=? WHERE n=?", {QString::number(i), i}));
        if (keyed)
            QVERIFY(runSql("DELETE FROM names WHERE n < 20"));
        QVERIFY(logCheckpointsWhole());

        m.fetchMore();
        QCOMPARE(busyStatements(), 0);
        m.fetchAll();
        QVERIFY(!m.canFetchMore());
        QCOMPARE(busyStatements(), 0);
        // All 2990 rows arrive and row r holds 10 + r: no row is missing or repeated, and rows
        // already read stay even though they have since been deleted.
        QCOMPARE(m.rowCount(), 2990);
        for (int r = 0; r < m.rowCount(); ++r)
            QCOMPARE(m.data(m.index(r, 0)).toInt(), 10 + r);
    }
};

QTEST_MAIN(TestReportTable)
#include "tst_reporttable.moc"
