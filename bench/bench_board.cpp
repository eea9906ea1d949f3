// The board's full refresh on a hall of 48 tables with years of settled history and a dozen
// tables in use. Prints the median time of a refresh beside its floor measured in the same run:
// the same two statements through Qt SQL, prepared once, their rows read and nothing else.
//
//   bench_board [years]      (default 5)

#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Parameters.h"
#include "frontdesk/Board.h"

#include "BenchFloor.h"
#include "BenchHall.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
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
    pinLocalTimeZone();
    QCoreApplication app(argc, argv);
    const int years = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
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
    if (!buildHall(years))
        return 1;
    std::printf("hall of %d years built in %.1f s: %d tables, %d bill rows (%d open), %d sales rows\n",
                years, build.elapsed() / 1000.0,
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

    // The floor: the refresh's two statements, prepared once, every value read.
    QSqlQuery bills(dbConn()), tables(dbConn());
    bills.prepare(QStringLiteral("SELECT id, zhao, ksrc, dj, dj1, khao FROM waimxd WHERE jsrc IS NULL ORDER BY id"));
    tables.prepare(QStringLiteral("SELECT zhao, tx FROM zhdy"));
    const double floor = bench::timeMedian(runs, [&] {
        for (QSqlQuery* q : {&bills, &tables}) {
            q->exec();
            while (q->next())
                for (int c = 0; c < q->record().count(); ++c)
                    q->value(c);
        }
    });
    bench::printRatio("full board refresh", median(full), "its statements", floor);

    board.fullRefresh(Clock::now());
    std::printf("row 24: %s | %s | %s | %s\n",
                qPrintable(board.text(board.rowOfTable(24), ColStart)),
                qPrintable(board.text(board.rowOfTable(24), ColDuration)),
                qPrintable(board.text(board.rowOfTable(24), ColCard)),
                qPrintable(board.text(board.rowOfTable(24), ColReminder)));
    closeDatabase();
    return 0;
}
