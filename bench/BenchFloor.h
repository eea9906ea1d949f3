#pragma once
// The floors a bench sets its figure beside, measured in the same run on the same file: one
// fsync'd commit of a few rows, and statements run through Qt SQL with nothing around them.

#include "foundation/Database.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace velk::bench {

inline double medianOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Median milliseconds of fn over runs.
inline double timeMedian(int runs, const std::function<void()>& fn)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        fn();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    return medianOf(ms);
}

// One write transaction of three rows, committed with the file's synchronous setting. once()
// times one; a bench interleaves it with its own work so that both meet the same disk.
class CommitFloor {
public:
    CommitFloor()
    {
        runSql(QStringLiteral("CREATE TABLE IF NOT EXISTS bench_floor(a INTEGER, b TEXT, c REAL)"));
        m_ins = QSqlQuery(dbConn());
        m_ins.prepare(QStringLiteral("INSERT INTO bench_floor VALUES(?, ?, ?)"));
    }
    double once()
    {
        QElapsedTimer timer;
        timer.start();
        Transaction t;
        for (int i = 0; i < 3; ++i) {
            m_ins.addBindValue(++m_n);
            m_ins.addBindValue(QStringLiteral("2026-12-01 09:00:00"));
            m_ins.addBindValue(30.5);
            m_ins.exec();
        }
        t.commit();
        return timer.nsecsElapsed() / 1e6;
    }

private:
    QSqlQuery m_ins;
    int m_n = 0;
};

inline double commitFloor(int runs)
{
    CommitFloor floor;
    return timeMedian(runs, [&] { floor.once(); });
}

inline void printRatio(const char* what, double figure, const char* floorName, double floor)
{
    std::printf("%-28s %8.3f ms   floor (%s) %8.3f ms   ratio %5.2f\n", what, figure, floorName,
                floor, floor > 0 ? figure / floor : 0.0);
}

} // namespace velk::bench
