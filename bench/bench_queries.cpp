// The member consumption queries on the five-year hall without statistics: the detail window's
// find over every card bill (its first screen, and every row read), and finds for one card, one
// day and one month, each with the rows it returned. Prints the medians.

#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/LazyQueryModel.h"
#include "foundation/Parameters.h"
#include "foundation/Session.h"
#include "reports/ui/FrmHYxfFind.h"

#include "BenchHall.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace velk;

namespace {

// Expects a non-empty vector. For an even count it takes the upper middle value.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void report(const char* what, int rows, const std::vector<double>& v)
{
    std::printf("%-38s %7d rows  median %9.3f ms over %zu runs (min %.3f, max %.3f)\n", what, rows,
                median(v), v.size(), *std::min_element(v.begin(), v.end()),
                *std::max_element(v.begin(), v.end()));
}

// Sets condition row i of the window.
void setRow(QWidget* w, int i, const QString& field, const QString& op, const QString& value)
{
    // If field is not among the combo's items, findText gives -1 and the combo is left with no
    // selection.
    auto* f = w->findChild<QComboBox*>(QStringLiteral("DataCombo1_%1").arg(i));
    f->setCurrentIndex(f->findText(field));
    w->findChild<QComboBox*>(QStringLiteral("Combo1_%1").arg(i))->setCurrentText(op);
    w->findChild<QLineEdit*>(QStringLiteral("txtsj_%1").arg(i))->setText(value);
}

// Fetches batch by batch until the model reports nothing more, then returns the total row count.
int readAll(LazyQueryModel* m)
{
    while (m->canFetchMore())
        m->fetchMore();
    return m->rowCount();
}

} // namespace

int main(int argc, char* argv[])
{
    bench::headlessWindows();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.db"));
    if (!bench::startFresh(path))
        return 1;
    Clock::setFixed(QDateTime(QDate(2026, 12, 1), QTime(9, 0)));

    QElapsedTimer build;
    build.start();
    // Five years by default. Its bills carry card numbers from printf('%010d', i % 3000) on every
    // fifth bill.
    if (!bench::buildHall())
        return 1;
    {
        // The cards the hall's bills were played on.
        Transaction t;
        // Creates cards 0000000000 to 0000002999, matching every card number the hall's bills use,
        // so the join counted below finds them.
        if (!bench::run(
                "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n "
                "WHERE i < 2999) "
                "INSERT INTO user_lb (khao, yhm, klx, yk, xb, sfzh) "
                "SELECT printf('%010d', i), '会员' || i, '优惠卡', 100, '男', '1' FROM n") ||
            !t.commit())
            return 1;
    }
    // No ANALYZE: a real file has no statistics.
    std::printf(
        "hall of %d bills (%d on cards) made in %.1f s\n",
        scalar(QStringLiteral("SELECT count(*) FROM waimxd")).toInt(),
        scalar(QStringLiteral("SELECT count(*) FROM waimxd JOIN user_lb USING(khao)")).toInt(),
        build.elapsed() / 1000.0);

    FrmHYxfFind w;
    w.show();
    struct Case {
        const char* what;
        const char* field;
        const char* op;
        const char* value;
        bool all; // read every row, not only the first screen
        int runs;
    };
    // The cases without a condition come first. setRow never clears a row, so a condition set by
    // an earlier case would stay on the window for every later one.
    const Case cases[] = {
        {"every card bill, first screen", nullptr, nullptr, nullptr, false, 30},
        {"every card bill, every row read", nullptr, nullptr, nullptr, true, 7},
        {"one card, every row read", "卡号", "=", "0000000100", true, 30},
        {"one day, every row read", "结帐日期", "=", "2025-06-15", true, 30},
        {"one month, every row read", "结帐日期", ">=", "2025-06-01", true, 30},
    };
    for (const Case& c : cases) {
        std::vector<double> times;
        int rows = 0;
        for (int i = 0; i < c.runs; ++i) {
            if (c.field) {
                setRow(&w, 0, QString::fromUtf8(c.field), QString::fromLatin1(c.op),
                       QString::fromLatin1(c.value));
                // The month case adds a second row, from 2025-06-01 to 2025-06-30, which bounds
                // the find to June 2025.
                if (QString::fromLatin1(c.what).startsWith(QLatin1String("one month")))
                    setRow(&w, 1, QStringLiteral("结帐日期"), QStringLiteral("<="),
                           QStringLiteral("2025-06-30"));
            }
            QElapsedTimer t;
            t.start();
            // A find that returns false is treated as one that found no rows, and the bench stops.
            if (!w.find()) {
                std::fprintf(stderr, "%s: no rows\n", c.what);
                return 1;
            }
            // Without all, rows is what the model holds right after the find, its first screen.
            // With all, every row is fetched inside the timing.
            rows = c.all ? readAll(w.result()) : w.result()->rowCount();
            // The grid is painted on each run, so its painting is part of every timing.
            w.grid()->viewport()->grab();
            times.push_back(t.nsecsElapsed() / 1e6);
        }
        report(c.what, rows, times);
    }
    return 0;
}
