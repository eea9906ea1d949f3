#pragma once
// The floors a bench sets its figure beside, measured in the same run on the same file: one
// fsync'd commit of a few rows, through Qt SQL and through the SQLite C API (Qt SQL adds its own
// time, so its floor alone flatters a ratio), and statements run through Qt SQL with nothing
// around them.

#include "foundation/Database.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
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

// The same commit on the same file through a connection of the SQLite C API, in WAL mode with
// synchronous=FULL as the program's own.
class CApiCommitFloor {
public:
    CApiCommitFloor()
    {
        const QByteArray path = QFile::encodeName(dbConn().databaseName());
        if (sqlite3_open_v2(path.constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return;
        sqlite3_busy_timeout(m_db, 5000);
        sqlite3_exec(m_db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; CREATE TABLE IF NOT "
                     "EXISTS bench_floor_c(a INTEGER, b TEXT, c REAL)",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(m_db, "INSERT INTO bench_floor_c VALUES(?, ?, ?)", -1, &m_ins, nullptr);
    }
    ~CApiCommitFloor()
    {
        sqlite3_finalize(m_ins);
        sqlite3_close(m_db);
    }
    CApiCommitFloor(const CApiCommitFloor&) = delete;
    CApiCommitFloor& operator=(const CApiCommitFloor&) = delete;
    double once()
    {
        if (!m_ins)
            return 0;
        QElapsedTimer timer;
        timer.start();
        sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr);
        for (int i = 0; i < 3; ++i) {
            sqlite3_bind_int(m_ins, 1, ++m_n);
            sqlite3_bind_text(m_ins, 2, "2026-12-01 09:00:00", -1, SQLITE_STATIC);
            sqlite3_bind_double(m_ins, 3, 30.5);
            sqlite3_step(m_ins);
            sqlite3_reset(m_ins);
        }
        sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        return timer.nsecsElapsed() / 1e6;
    }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_ins = nullptr;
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
