#pragma once
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>

namespace velk {

// The one connection of the run, named "dbConn".
QSqlDatabase dbConn();
QString dbConnectionName();

// Opens path read-write as dbConn; never creates a file. Fails, with the reason in *error, when
// the path is missing, is not a file, or is not a velk database.
bool openDatabase(const QString& path, QString* error);
void closeDatabase();

// Creates a new database file at path from the shipped schema and seed (owner-only access).
bool createDatabase(const QString& path, QString* error);

// True when the file opens as an SQLite database holding velk's tables.
bool isVelkDatabase(const QString& path, QString* error = nullptr);

// Runs every statement of an SQL script on db, in one transaction.
bool runScript(QSqlDatabase db, const QString& script, QString* error);
QString shippedSchema();
QString shippedSeed();

// Prepares and runs sql with its values bound in order. Returns the active query; check
// q.lastError() or use ok().
QSqlQuery execSql(const QString& sql, const QVariantList& values = {});
// As execSql, and true when it ran; the error goes to *error when given.
bool runSql(const QString& sql, const QVariantList& values = {}, QSqlError* error = nullptr);
// First column of the first row, or an invalid QVariant.
QVariant scalar(const QString& sql, const QVariantList& values = {});

// A statement of dbConn prepared once per connection: the first use of a text prepares it, later
// uses run it again with new values. It is reset when the object goes, so that an unfinished read
// does not hold the file's snapshot. A text still held by a caller is not shared: a nested use
// gets a statement of its own. Rows are read forward only. runSql and scalar go through it.
class SqlStatement {
public:
    explicit SqlStatement(const QString& sql, const QVariantList& values = {});
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    bool next() { return m_query->next(); }
    QVariant value(int index) const { return m_query->value(index); }
    QSqlError lastError() const { return m_query->lastError(); }
    QVariant lastInsertId() const { return m_query->lastInsertId(); }
    int numRowsAffected() const { return m_query->numRowsAffected(); }
    QSqlQuery& query() { return *m_query; }

    struct Slot;

private:
    std::shared_ptr<Slot> m_slot;
    QSqlQuery m_own;
    QSqlQuery* m_query = nullptr;
};

// Told of every statement run through execSql, runSql, scalar and SqlStatement, with its values
// (for tests that look at what a command runs). An empty function stops it.
using StatementObserver = std::function<void(const QString& sql, const QVariantList& values)>;
void setStatementObserver(StatementObserver observer);

bool tableExists(const QString& table);
bool columnExists(const QString& table, const QString& column);

// SQLite's busy or locked: another desk held the file past the busy timeout.
bool isBusyError(const QSqlError& error);
// SQLite's full disk (or a full file).
bool isDiskFullError(const QSqlError& error);
// Checkpoints and truncates the write-ahead log; true when it all went into the file.
bool checkpointAfterFullDisk();

// A write transaction on dbConn, begun IMMEDIATE: rolls back unless committed.
class Transaction {
public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    bool ok() const { return m_open; }
    bool commit();
    void rollback();
    QSqlError lastError() const { return m_error; }

private:
    bool m_open = false;
    QSqlError m_error;
};

} // namespace velk
