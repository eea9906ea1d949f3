#pragma once
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>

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

// True when the file opens as a whole SQLite database holding velk's tables; reads every page.
bool isVelkDatabase(const QString& path, QString* error = nullptr);

// Reads every page of the file at path on a read-only connection of the given name (any
// thread may run it with a name of its own); false, with the damage in *error, when not whole.
// A check interrupted by stopWholeFileChecks finds nothing.
bool checkWholeFile(const QString& path, const QString& connectionName, QString* error);
// Interrupts the whole-file checks running and refuses new ones (the program is ending).
void stopWholeFileChecks();

// Runs every statement of an SQL script on db, in one transaction.
bool runScript(QSqlDatabase db, const QString& script, QString* error);
QString shippedSchema();
// The statements of a script, split at semicolons outside quotes, comments and trigger bodies.
QStringList splitStatements(const QString& script);
QString shippedSeed();

// The one way the program runs a statement is CachedQuery below; runSql and scalar are its
// short forms for a statement whose rows are not read.

// As CachedQuery, and true when it ran; the error goes to *error when given.
bool runSql(const QString& sql, const QVariantList& values = {}, QSqlError* error = nullptr);
// As CachedQuery: the first column of the first row, or an invalid QVariant.
QVariant scalar(const QString& sql, const QVariantList& values = {});
// Prepares and runs sql with its values bound in order, uncached: a query its caller keeps
// beyond the scope (the tests' readers). Returns the active query; check q.lastError().
QSqlQuery execSql(const QString& sql, const QVariantList& values = {});

// A statement of dbConn prepared once per connection and kept: a local that runs it with values
// bound on construction, reads like a QSqlQuery, and resets the statement when it goes (so no
// read snapshot outlives it). The same text nested inside itself gets a statement of its own.
class CachedQuery {
public:
    explicit CachedQuery(const QString& sql, const QVariantList& values = {});
    ~CachedQuery();
    CachedQuery(const CachedQuery&) = delete;
    CachedQuery& operator=(const CachedQuery&) = delete;

    bool next() { return m_q->next(); }
    QVariant value(int i) const { return m_q->value(i); }
    QSqlError lastError() const { return m_q->lastError(); }
    QVariant lastInsertId() const { return m_q->lastInsertId(); }
    int numRowsAffected() const { return m_q->numRowsAffected(); }
    QSqlRecord record() const { return m_q->record(); }
    // Done with the rows before the end of the scope (a write follows on the same rows).
    void finish() { m_q->finish(); }
    QSqlQuery& query() { return *m_q; }

    struct Entry;

private:
    Entry* m_entry = nullptr;
    QSqlQuery m_own;
    QSqlQuery* m_q = nullptr;
};

// Sees the text of every statement run through CachedQuery, runSql, scalar and execSql (tests
// check their query plans); none when empty.
void setStatementObserver(std::function<void(const QString& sql)> observer);

bool tableExists(const QString& table);
bool columnExists(const QString& table, const QString& column);
// The width table.column declares ("TEXT(50)" holds 50 characters); 0 when it declares none, as
// in a file made before widths were declared. Read once per table and file.
int declaredTextWidth(const QString& table, const QString& column);

// SQLite's busy or locked: another desk held the file past the busy timeout.
bool isBusyError(const QSqlError& error);
// SQLite's full disk (or a full file).
bool isDiskFullError(const QSqlError& error);
// Checkpoints and truncates the write-ahead log; true when it all went into the file.
bool checkpointAfterFullDisk();
// The size the write-ahead log keeps under while no reader holds it back: what a full disk
// needs freed for the desk to commit again.
qint64 logBoundBytes();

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
