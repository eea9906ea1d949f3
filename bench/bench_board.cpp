// The board's full refresh on a hall of 48 tables with five years of settled history and a dozen
// tables in use. Prints the median time of a refresh.

#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Parameters.h"
#include "frontdesk/Board.h"

#include "BenchHall.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace velk;
using velk::bench::buildHall;

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.db"));
    QString error;
    if (!createDatabase(path, &error) || !openDatabase(path, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    LoadSystemParameters();

    QElapsedTimer build;
    build.start();
    if (!buildHall())
        return 1;
    runSql(QStringLiteral("ANALYZE"));
    std::printf("hall built in %.1f s: %d tables, %d bill rows (%d open), %d sales rows\n",
                build.elapsed() / 1000.0,
                scalar(QStringLiteral("SELECT count(*) FROM zhdy")).toInt(),
                scalar(QStringLiteral("SELECT count(*) FROM waimxd")).toInt(),
                scalar(QStringLiteral("SELECT count(*) FROM waimxd WHERE jsrc IS NULL")).toInt(),
                scalar(QStringLiteral("SELECT count(*) FROM ckv_zc")).toInt());

    Clock::setFixed(QDateTime(QDate(2026, 12, 1), QTime(0, 30)));
    Board board;
    board.load();
    const int runs = 200;
    std::vector<double> full, row, list;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        board.fullRefresh(Clock::now());
        full.push_back(t.nsecsElapsed() / 1e6);

        t.restart();
        board.refreshRow(board.rowOfTable(24), 24, QStringLiteral("0"), false, Clock::now());
        row.push_back(t.nsecsElapsed() / 1e6);

        t.restart();
        const QList<BoardListItem> items = readBoardList(Clock::now());
        list.push_back(t.nsecsElapsed() / 1e6);
        if (items.size() != 48)
            return 1;
    }
    std::printf("full board refresh: median %.3f ms over %d runs (min %.3f, max %.3f)\n",
                median(full), runs, *std::min_element(full.begin(), full.end()),
                *std::max_element(full.begin(), full.end()));
    std::printf("one-row refresh:    median %.3f ms\n", median(row));
    std::printf("board list read:    median %.3f ms\n", median(list));
    board.fullRefresh(Clock::now());
    std::printf("row 24: %s | %s | %s | %s\n",
                qPrintable(board.text(board.rowOfTable(24), ColStart)),
                qPrintable(board.text(board.rowOfTable(24), ColDuration)),
                qPrintable(board.text(board.rowOfTable(24), ColCard)),
                qPrintable(board.text(board.rowOfTable(24), ColReminder)));
    closeDatabase();
    return 0;
}
