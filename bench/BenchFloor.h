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

// One write transaction of three rows, committed with the file's synchronous setting.
inline double commitFloor(int runs)
{
    runSql(QStringLiteral("CREATE TABLE IF NOT EXISTS bench_floor(a INTEGER, b TEXT, c REAL)"));
    QSqlQuery ins(dbConn());
    ins.prepare(QStringLiteral("INSERT INTO bench_floor VALUES(?, ?, ?)"));
    int n = 0;
    return timeMedian(runs, [&] {
        Transaction t;
        for (int i = 0; i < 3; ++i) {
            ins.addBindValue(++n);
            ins.addBindValue(QStringLiteral("2026-12-01 09:00:00"));
            ins.addBindValue(30.5);
            ins.exec();
        }
        t.commit();
    });
}

inline void printRatio(const char* what, double figure, const char* floorName, double floor)
{
    std::printf("%-28s %8.3f ms   floor (%s) %8.3f ms   ratio %5.2f\n", what, figure, floorName, floor,
                floor > 0 ? figure / floor : 0.0);
}

} // namespace velk::bench
