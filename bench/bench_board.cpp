// The board's full refresh on halls of 1, 5 and 20 years with a dozen tables in use, beside its
// floor measured in the same run: the refresh's two statements prepared once through Qt SQL, their
// rows read. Prints both medians and their ratio, and the one-row refresh and list read.
//
//   bench_board [years...]
//   bench_board --refreshes N [years]   only N refreshes between two marker lines on stderr,
//                                       for counting system calls (strace -e trace=newfstatat,write)

#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Parameters.h"
#include "frontdesk/Board.h"

#include "BenchFloor.h"
#include "BenchHall.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <unistd.h>

using namespace velk;

namespace {

// The refresh's statements as Qt SQL runs them at best: prepared once, rows read forward, every
// value taken.
class BoardFloor
{
public:
    BoardFloor()
    {
        m_bills = QSqlQuery(dbConn());
        m_tables = QSqlQuery(dbConn());
        m_bills.setForwardOnly(true);
        m_tables.setForwardOnly(true);
        m_bills.prepare(QStringLiteral("SELECT id, zhao, ksrc, dj, dj1, khao FROM waimxd WHERE jsrc IS NULL ORDER BY id"));
        m_tables.prepare(QStringLiteral("SELECT zhao, tx FROM zhdy"));
    }
    int run()
    {
        int seen = 0;
        m_bills.exec();
        while (m_bills.next()) {
            for (int c = 0; c < 6; ++c)
                seen += m_bills.value(c).isValid();
        }
        m_bills.finish();
        m_tables.exec();
        while (m_tables.next())
            seen += m_tables.value(0).isValid() + m_tables.value(1).isValid();
        m_tables.finish();
        return seen;
    }

private:
    QSqlQuery m_bills, m_tables;
};

void marker(const char* text)
{
    const ssize_t n = ::write(2, text, std::strlen(text));
    (void)n;
}

bool openHall(int years, const QString& path)
{
    if (!bench::openHall(years, path))
        return false;
    LoadSystemParameters();
    Clock::setFixed(QDateTime(QDate(2026, 12, 1), QTime(0, 30)));
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    pinLocalTimeZone(); // as the program's main() does
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.db"));

    if (argc > 2 && std::strcmp(argv[1], "--refreshes") == 0) {
        const int n = std::atoi(argv[2]);
        const std::vector<int> years = bench::yearCounts(argc, argv, 3);
        if (!openHall(years.front(), path))
            return 1;
        Board board;
        board.load();
        board.fullRefresh(Clock::now());
        marker("refreshes begin\n");
        for (int i = 0; i < n; ++i)
            board.fullRefresh(Clock::now());
        marker("refreshes end\n");
        closeDatabase();
        return 0;
    }

    std::printf("%5s %9s %12s %12s %7s %12s %12s\n", "years", "bills", "refresh ms", "floor ms", "ratio",
                "one-row ms", "list ms");
    for (const int years : bench::yearCounts(argc, argv)) {
        if (!openHall(years, path))
            return 1;
        const long long bills = scalar(QStringLiteral("SELECT count(*) FROM waimxd")).toLongLong();
        std::vector<double> full, floor, row, list;
        {
            BoardFloor bare;
            Board board;
            board.load();
            for (int i = 0; i < 20; ++i) { // warm the caches and the statements
                bare.run();
                board.fullRefresh(Clock::now());
            }
            const int runs = 500;
            for (int i = 0; i < runs; ++i) {
                QElapsedTimer t;
                t.start();
                if (bare.run() == 0)
                    return 1;
                floor.push_back(t.nsecsElapsed() / 1e6);

                t.restart();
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
            board.fullRefresh(Clock::now());
            if (board.text(board.rowOfTable(24), ColDuration) != QStringLiteral("5:48"))
                std::fprintf(stderr, "row 24 reads %s\n", qPrintable(board.text(board.rowOfTable(24), ColDuration)));
        }
        const double refresh = bench::medianOf(full), bare = bench::medianOf(floor);
        std::printf("%5d %9lld %12.4f %12.4f %7.2f %12.4f %12.4f\n", years, bills, refresh, bare, refresh / bare,
                    bench::medianOf(row), bench::medianOf(list));
        std::fflush(stdout);
        closeDatabase();
    }
    std::printf("ratio: the full refresh over its two statements prepared once through Qt SQL (goal: at most 2)\n");
    return 0;
}
