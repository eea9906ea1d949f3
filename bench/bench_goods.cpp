// The goods catalogue on 5,000 goods (and 20,000 stock-in rows): the window opened, a find by
// code range and by name, and one row saved. Prints the median of each.

#include "BenchHall.h"
#include "foundation/Database.h"
#include "foundation/Messages.h"
#include "foundation/Parameters.h"
#include "foundation/Session.h"
#include "membersgoods/ui/Form_spbmdy.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace velk;

namespace {

// Expects a non-empty vector. With an even count it takes the upper of the two middle values: the
// 30 runs below give the 16th smallest (index 15).
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Messages would stop the run: any message is a failure here.
struct FailOnMessage : MessageSink {
    int count = 0;
    void show(MsgIcon, const QString& text, const QString&) override
    {
        ++count;
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    // Answers no to every question, so a save that asks something does not go ahead, and the
    // question still counts as a message.
    bool ask(const QString& text, const QString& title, MsgIcon icon) override
    {
        show(icon, text, title);
        return false;
    }
};

bool build()
{
    // Both inserts share one transaction, and commit() is only reached when both succeed.
    Transaction t;
    // Codes of three characters from 0-9 and A-Z: 000, 001, ... 3V7.
    const bool ok =
        runSql(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 4999) "
            "INSERT INTO spzd (headcode, name, spjm, spdw, spdj, sp_max, sp_mix, point_h, zzbj) "
            "SELECT substr('0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ', i / 1296 + 1, 1) || "
            "substr('0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ', i / 36 % 36 + 1, 1) || "
            "substr('0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ', i % 36 + 1, 1), "
            "'商品' || i, 'SP' || i, '瓶', 5 + i % 20, 1, 0.5, 1, 1 FROM n")) &&
        runSql(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
            "INSERT INTO ckv_sr (dj_id, rc, wlcode, \"count\", price, amount, czyname) "
            "SELECT i, date('2024-01-01', '+' || (i / 20) || ' days'), '商品' || (i * 7 % 3000), "
            "10, 3, 30, 'system' FROM n"));
    return ok && t.commit();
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
    FailOnMessage sink;
    Messages::setSink(&sink);
    if (!build())
        return 1;
    std::printf("catalogue: %d goods, %d stock-in rows\n",
                scalar(QStringLiteral("SELECT count(*) FROM spzd")).toInt(),
                scalar(QStringLiteral("SELECT count(*) FROM ckv_sr")).toInt());

    const int runs = 30;
    std::vector<double> open, range, name, save;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        // The timing covers construction, show() and one pass of the event loop. The window must
        // then hold the whole catalogue of 5,000 rows.
        auto* w = new Form_spbmdy;
        w->show();
        QApplication::processEvents();
        open.push_back(t.nsecsElapsed() / 1e6);
        if (w->cursor()->count() != 5000)
            return 1;

        GoodsSearch s;
        s.codeFrom = QStringLiteral("100");
        s.codeTo = QStringLiteral("1ZZ");
        QVariantList values;
        // The condition and its bound values are built before the timer restarts, so only the
        // query and its event pass are measured.
        QString cond = s.condition(&values);
        t.restart();
        w->controller()->setQuery(catalogueSql(cond), values, 0);
        QApplication::processEvents();
        range.push_back(t.nsecsElapsed() / 1e6);
        if (w->cursor()->count() != 1296)
            return 1;

        s = GoodsSearch();
        // The name differs on each run, from 商品1000 upward, and must match exactly one row.
        s.name = QStringLiteral("商品%1").arg(1000 + i);
        values.clear();
        cond = s.condition(&values);
        t.restart();
        w->controller()->setQuery(catalogueSql(cond), values, 0);
        QApplication::processEvents();
        name.push_back(t.nsecsElapsed() / 1e6);
        if (w->cursor()->count() != 1)
            return 1;

        // Back on the whole catalogue, one row's price changed and saved.
        w->controller()->setQuery(catalogueSql(), {}, 2500 + i);
        w->runKey(QStringLiteral("Edit"));
        // A value that changes on each run, so that every save writes a new value into the edited
        // field.
        w->findChild<QLineEdit*>(QStringLiteral("Text1_15"))->setText(QString::number(7 + i));
        t.restart();
        w->runKey(QStringLiteral("Save"));
        QApplication::processEvents();
        save.push_back(t.nsecsElapsed() / 1e6);
        // A good save leaves the controller browsing again with no message raised.
        if (!w->controller()->browsing() || sink.count)
            return 1;
        delete w;
    }
    std::printf("catalogue opened:     median %.2f ms over %d runs\n", median(open), runs);
    std::printf("find by code range:   median %.2f ms (1,296 rows)\n", median(range));
    std::printf("find by name:         median %.2f ms\n", median(name));
    std::printf("save one row:         median %.2f ms\n", median(save));
    return 0;
}
