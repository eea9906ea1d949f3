#include "foundation/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <sqlite3.h>

static void initResources() { Q_INIT_RESOURCE(resources); }

namespace velk {

QString dbConnectionName() { return QStringLiteral("dbConn"); }

QSqlDatabase dbConn() { return QSqlDatabase::database(dbConnectionName(), false); }

namespace {

// Under this the write-ahead log stays while no reader holds it back: half of it is folded into
// the file whenever it is passed, the rest is room for the commit that passes it.
constexpr qint64 kLogBoundBytes = 512 * 1024;

QString readResource(const QString& name)
{
    initResources();
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

void applyPragmas(QSqlDatabase db)
{
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    q.exec(QStringLiteral("PRAGMA synchronous=FULL"));
    q.exec(QStringLiteral("PRAGMA busy_timeout=5000"));
    // The log is folded into the file whenever it passes its bound and cut back to it when it
    // starts over, so a full disk needs only that little room freed for the desk to go on.
    q.exec(QStringLiteral("PRAGMA wal_autocheckpoint=%1").arg(kLogBoundBytes / 4096 / 2));
    q.exec(QStringLiteral("PRAGMA journal_size_limit=%1").arg(kLogBoundBytes / 2));
}

bool hasVelkTables(QSqlDatabase db)
{
    const QStringList tables = db.tables(QSql::Tables);
    for (const char* t : {"stcs", "czyzd", "zhdy", "waimxd"})
        if (!tables.contains(QString::fromLatin1(t), Qt::CaseInsensitive))
            return false;
    return true;
}

// The SQLite address of a file. The path is percent-encoded: a "#", "%" or "?" in a folder's
// name would otherwise end the path, and SQLite would open (and make) another file.
QString uriFor(const QString& path, const char* mode)
{
    return QString::fromLatin1(QUrl::fromLocalFile(path).toEncoded()) + QStringLiteral("?mode=") +
           QLatin1String(mode);
}

// Set when a write failed for lack of space: the rollback then checkpoints the log.
bool& diskFilled()
{
    static bool filled = false;
    return filled;
}

// Where the cashier finds a copy of the file: the newest backup beside it, if any.
QString backupHint(const QFileInfo& file)
{
    const QFileInfoList backups =
        file.absoluteDir().entryInfoList({QStringLiteral("data*.bak")}, QDir::Files, QDir::Time);
    if (backups.isEmpty())
        return QStringLiteral("请用这个数据库的备份文件（data*.bak）恢复。");
    return QStringLiteral("请用这个数据库的备份恢复，最近的备份是：%1")
        .arg(backups.first().absoluteFilePath());
}

QString foreignText(const QString& path)
{
    return QStringLiteral("不是本系统的数据库：%1").arg(path);
}

QString damagedText(const QFileInfo& file)
{
    return QStringLiteral("数据库文件已损坏：%1\n%2").arg(file.filePath(), backupHint(file));
}

// A file SQLite cannot read as a database: damaged when it still begins like one.
QString unreadableText(const QFileInfo& file)
{
    QFile f(file.filePath());
    if (f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3", 16))
        return damagedText(file);
    return foreignText(file.filePath());
}

// A statement that failed reading the file: the cause, as the cashier reads it.
QString readFailureText(const QFileInfo& fi, const QSqlError& e)
{
    const int code = e.nativeErrorCode().toInt() & 0xff;
    if (code == 26) // SQLITE_NOTADB
        return unreadableText(fi);
    if (code == 11) // SQLITE_CORRUPT
        return damagedText(fi);
    return QStringLiteral("无法读取数据库：%1 %2").arg(fi.filePath(), e.text());
}

// SQLite's check of every page of the file, or of one table and its indexes; empty when whole.
QString quickCheck(QSqlDatabase& db, const QFileInfo& fi, const QString& table = {})
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    const QString sql = table.isEmpty() ? QStringLiteral("PRAGMA quick_check")
                                        : QStringLiteral("PRAGMA quick_check(%1)").arg(table);
    if (!q.exec(sql))
        return readFailureText(fi, q.lastError());
    if (!q.next() || q.value(0).toString() != QStringLiteral("ok"))
        return damagedText(fi);
    return {};
}

// Opens the file of fi on db and checks it is a velk database; the cause in *error. The whole
// file is read only when asked: at start-up the header, the schema and the small tables the
// desk reads first are checked, which costs the same on a file of any age.
bool checkDatabaseFile(QSqlDatabase& db, const QFileInfo& fi, bool wholeFile, QString* error)
{
    auto fail = [&](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    if (!db.open())
        return fail(unreadableText(fi) + QLatin1Char(' ') + db.lastError().text());
    if (wholeFile) {
        if (const QString damage = quickCheck(db, fi); !damage.isEmpty())
            return fail(damage);
    } else {
        // Reading the schema checks the header: a file that is no database, or one cut
        // shorter than its header says, fails here.
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !q.next())
            return fail(readFailureText(fi, q.lastError()));
    }
    if (!hasVelkTables(db))
        return fail(foreignText(fi.filePath()));
    if (!wholeFile)
        for (const char* t : {"stcs", "czyzd", "zhdy"})
            if (const QString damage = quickCheck(db, fi, QLatin1String(t)); !damage.isEmpty())
                return fail(damage);
    return true;
}

} // namespace

// Splits a script into statements at semicolons outside quotes and comments.
QStringList splitStatements(const QString& script)
{
    QStringList out;
    QString cur;
    bool inSingle = false, inDouble = false, inComment = false;
    for (qsizetype i = 0; i < script.size(); ++i) {
        const QChar c = script[i];
        if (inComment) {
            if (c == QLatin1Char('\n'))
                inComment = false;
            continue;
        }
        if (!inSingle && !inDouble && c == QLatin1Char('-') && i + 1 < script.size() &&
            script[i + 1] == QLatin1Char('-')) {
            inComment = true;
            continue;
        }
        if (c == QLatin1Char('\'') && !inDouble)
            inSingle = !inSingle;
        else if (c == QLatin1Char('"') && !inSingle)
            inDouble = !inDouble;
        if (c == QLatin1Char(';') && !inSingle && !inDouble) {
            // A trigger's body holds statements of its own: it ends at END.
            const QString t = cur.trimmed();
            if (t.startsWith(QStringLiteral("CREATE TRIGGER"), Qt::CaseInsensitive) &&
                !t.endsWith(QStringLiteral("END"), Qt::CaseInsensitive)) {
                cur += c;
                continue;
            }
            if (!t.isEmpty())
                out << cur.trimmed();
            cur.clear();
            continue;
        }
        cur += c;
    }
    if (!cur.trimmed().isEmpty())
        out << cur.trimmed();
    return out;
}

struct CachedQuery::Entry {
    QSqlQuery query;
    bool busy = false;
};

namespace {
// The kept statements of dbConn, by their text; emptied when the connection closes.
QHash<QString, CachedQuery::Entry*>& statementCache()
{
    static QHash<QString, CachedQuery::Entry*> cache;
    return cache;
}

std::function<void(const QString&)>& statementObserver()
{
    static std::function<void(const QString&)> observer;
    return observer;
}

void clearStatementCache()
{
    qDeleteAll(statementCache());
    statementCache().clear();
}
} // namespace

void setStatementObserver(std::function<void(const QString& sql)> observer)
{
    statementObserver() = std::move(observer);
}

CachedQuery::CachedQuery(const QString& sql, const QVariantList& values)
{
    if (statementObserver())
        statementObserver()(sql);
    QHash<QString, Entry*>& cache = statementCache();
    Entry* e = cache.value(sql);
    if (!e) {
        QSqlQuery q(dbConn());
        // Rows are read once, in order: a forward-only query does not keep a copy of each.
        q.setForwardOnly(true);
        if (q.prepare(sql)) {
            e = new Entry{std::move(q), false};
            cache.insert(sql, e);
        }
    }
    if (e && !e->busy) {
        m_entry = e;
        e->busy = true;
        m_q = &e->query;
    } else {
        m_own = QSqlQuery(dbConn());
        m_own.setForwardOnly(true);
        m_own.prepare(sql);
        m_q = &m_own;
    }
    if (m_q->lastError().isValid())
        return; // the failed prepare is the error
    for (qsizetype i = 0; i < values.size(); ++i)
        m_q->bindValue(int(i), values.at(i));
    if (!m_q->exec() && isDiskFullError(m_q->lastError()))
        diskFilled() = true;
}

CachedQuery::~CachedQuery()
{
    if (!m_entry)
        return;
    if (m_entry->query.lastError().isValid()) {
        // The driver finalizes a statement that failed: prepare it afresh next time.
        QHash<QString, Entry*>& cache = statementCache();
        for (auto it = cache.begin(); it != cache.end(); ++it)
            if (it.value() == m_entry) {
                cache.erase(it);
                break;
            }
        delete m_entry;
        return;
    }
    m_entry->query.finish();
    m_entry->busy = false;
}

QString shippedSchema() { return readResource(QStringLiteral(":/db/schema.sql")); }
QString shippedSeed() { return readResource(QStringLiteral(":/db/seed.sql")); }

bool runScript(QSqlDatabase db, const QString& script, QString* error)
{
    if (!db.transaction()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    QSqlQuery q(db);
    for (const QString& st : splitStatements(script)) {
        if (st.startsWith(QStringLiteral("PRAGMA"), Qt::CaseInsensitive))
            continue; // run after the transaction
        if (!q.exec(st)) {
            if (error)
                *error = q.lastError().text() + QStringLiteral(": ") + st.left(80);
            db.rollback();
            return false;
        }
    }
    if (!db.commit()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    for (const QString& st : splitStatements(script))
        if (st.startsWith(QStringLiteral("PRAGMA"), Qt::CaseInsensitive))
            q.exec(st);
    return true;
}

bool openDatabase(const QString& path, QString* error)
{
    const QFileInfo fi(path);
    if (path.isEmpty() || !fi.exists() || !fi.isFile()) {
        if (error)
            *error = QStringLiteral("数据库文件不存在：%1").arg(path);
        return false;
    }
    // The log beside the file needs the folder writable too.
    if (!fi.isWritable() || !QFileInfo(fi.absolutePath()).isWritable()) {
        if (error)
            *error = QStringLiteral(
                         "数据库文件只读，无法写入：%1\n请让这个文件和它所在的文件夹可以写入。")
                         .arg(path);
        return false;
    }
    closeDatabase();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), dbConnectionName());
        db.setDatabaseName(uriFor(fi.absoluteFilePath(), "rw"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
        if (!checkDatabaseFile(db, QFileInfo(path), false, error)) {
            db.close();
        } else {
            applyPragmas(db);
            return true;
        }
    }
    QSqlDatabase::removeDatabase(dbConnectionName());
    return false;
}

void closeDatabase()
{
    clearStatementCache();
    if (!QSqlDatabase::contains(dbConnectionName()))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(dbConnectionName(), false);
        db.close();
    }
    QSqlDatabase::removeDatabase(dbConnectionName());
}

bool createDatabase(const QString& path, QString* error)
{
    if (QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("文件已存在：%1").arg(path);
        return false;
    }
    // Made empty and owner-only first: SQLite has no password to protect it.
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) {
            if (error)
                *error = f.errorString();
            return false;
        }
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    const QString name = QStringLiteral("velk-create");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            ok = runScript(db, shippedSchema(), error) && runScript(db, shippedSeed(), error);
            db.close();
        } else if (error) {
            *error = db.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (!ok)
        QFile::remove(path);
    return ok;
}

bool isVelkDatabase(const QString& path, QString* error)
{
    const QFileInfo fi(path);
    if (!fi.isFile()) {
        if (error)
            *error = QStringLiteral("数据库文件不存在：%1").arg(path);
        return false;
    }
    const QString name = QStringLiteral("velk-check");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(uriFor(fi.absoluteFilePath(), "ro"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY"));
        ok = checkDatabaseFile(db, QFileInfo(path), true, error);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

namespace {
// The connections of the whole-file checks now running, to be interrupted when the program ends.
struct RunningChecks {
    QMutex mutex;
    QList<sqlite3*> handles;
    bool stopped = false;
};
RunningChecks& runningChecks()
{
    static RunningChecks checks;
    return checks;
}
sqlite3* handleOf(const QSqlDatabase& db)
{
    const QVariant h = db.driver()->handle();
    return h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0
               ? *static_cast<sqlite3* const*>(h.constData())
               : nullptr;
}
} // namespace

bool checkWholeFile(const QString& path, const QString& connectionName, QString* error)
{
    const QFileInfo fi(path);
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(uriFor(fi.absoluteFilePath(), "ro"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            ok = false;
            if (error)
                *error = unreadableText(fi) + QLatin1Char(' ') + db.lastError().text();
        } else {
            sqlite3* handle = handleOf(db);
            bool run = true;
            {
                QMutexLocker lock(&runningChecks().mutex);
                run = !runningChecks().stopped;
                if (run && handle)
                    runningChecks().handles << handle;
            }
            if (run) {
                // The check reads every page once: a small cache is enough.
                QSqlQuery(db).exec(QStringLiteral("PRAGMA cache_size=-256"));
                QSqlQuery q(db);
                q.setForwardOnly(true);
                if (!q.exec(QStringLiteral("PRAGMA quick_check"))) {
                    // Interrupted as the program ends: nothing was found.
                    ok = (q.lastError().nativeErrorCode().toInt() & 0xff) == SQLITE_INTERRUPT;
                    if (!ok && error)
                        *error = readFailureText(fi, q.lastError());
                } else if (!q.next() || q.value(0).toString() != QStringLiteral("ok")) {
                    ok = false;
                    if (error)
                        *error = damagedText(fi);
                }
                q.finish();
            }
            QMutexLocker lock(&runningChecks().mutex);
            runningChecks().handles.removeAll(handle);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
    return ok;
}

void stopWholeFileChecks()
{
    QMutexLocker lock(&runningChecks().mutex);
    runningChecks().stopped = true;
    for (sqlite3* h : std::as_const(runningChecks().handles))
        sqlite3_interrupt(h);
}

QSqlQuery execSql(const QString& sql, const QVariantList& values)
{
    if (statementObserver())
        statementObserver()(sql);
    QSqlQuery q(dbConn());
    if (!q.prepare(sql))
        return q;
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec() && isDiskFullError(q.lastError()))
        diskFilled() = true;
    return q;
}

bool runSql(const QString& sql, const QVariantList& values, QSqlError* error)
{
    CachedQuery q(sql, values);
    const bool ok = !q.lastError().isValid();
    if (!ok && error)
        *error = q.lastError();
    return ok;
}

QVariant scalar(const QString& sql, const QVariantList& values)
{
    CachedQuery q(sql, values);
    if (q.next())
        return q.value(0);
    return {};
}

bool tableExists(const QString& table)
{
    return scalar(
               QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type IN ('table','view') "
                              "AND name=? COLLATE NOCASE"),
               {table})
               .toInt() > 0;
}

bool columnExists(const QString& table, const QString& column)
{
    static const QRegularExpression namePattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!namePattern.match(table).hasMatch())
        return false;
    const QSqlRecord rec = dbConn().record(table);
    return rec.indexOf(column) >= 0;
}

int declaredTextWidth(const QString& table, const QString& column)
{
    // Keyed by the file too: a new database (another file) may declare other widths.
    static QHash<QString, QHash<QString, int>> widths;
    const QString key = dbConn().databaseName() + QLatin1Char('\n') + table.toLower();
    auto it = widths.find(key);
    if (it == widths.end()) {
        // The width of a type with text affinity: CHAR(10), VARCHAR(50), TEXT(20) ...
        static const QRegularExpression width(
            QStringLiteral("(CHAR|TEXT|CLOB)\\w*\\s*\\(\\s*(\\d+)"),
            QRegularExpression::CaseInsensitiveOption);
        QSqlQuery q(dbConn());
        q.prepare(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"));
        q.addBindValue(table);
        if (!q.exec())
            return 0; // not remembered: the next window asks again
        QHash<QString, int> columns;
        while (q.next()) {
            const QRegularExpressionMatch m = width.match(q.value(1).toString());
            if (m.hasMatch())
                columns.insert(q.value(0).toString().toLower(), m.captured(2).toInt());
        }
        it = widths.insert(key, columns);
    }
    return it->value(column.toLower(), 0);
}

bool isBusyError(const QSqlError& error)
{
    const int code = error.nativeErrorCode().toInt() & 0xff;
    return code == 5 /* SQLITE_BUSY */ || code == 6 /* SQLITE_LOCKED */;
}

bool isDiskFullError(const QSqlError& error)
{
    return (error.nativeErrorCode().toInt() & 0xff) == 13; // SQLITE_FULL
}

bool checkpointAfterFullDisk()
{
    // The log holds what was committed before the disk filled; copying it into the file and
    // truncating it frees the room the next commit needs.
    QSqlQuery q(dbConn());
    return q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")) && q.next() &&
           q.value(0).toInt() == 0;
}

qint64 logBoundBytes() { return kLogBoundBytes; }

Transaction::Transaction()
{
    // IMMEDIATE takes the write lock at the start: a transaction that read first could not
    // wait for another desk and would fail at its first write.
    CachedQuery q(QStringLiteral("BEGIN IMMEDIATE"));
    m_open = !q.lastError().isValid();
    if (!m_open)
        m_error = q.lastError();
}

Transaction::~Transaction()
{
    if (m_open)
        rollback();
}

bool Transaction::commit()
{
    if (!m_open)
        return false;
    CachedQuery q(QStringLiteral("COMMIT"));
    if (q.lastError().isValid()) {
        m_error = q.lastError();
        if (isDiskFullError(m_error))
            diskFilled() = true;
        rollback();
        return false;
    }
    m_open = false;
    return true;
}

void Transaction::rollback()
{
    if (!m_open)
        return;
    QSqlQuery q(dbConn());
    q.exec(QStringLiteral("ROLLBACK"));
    m_open = false;
    if (diskFilled()) {
        diskFilled() = false;
        checkpointAfterFullDisk();
    }
}

} // namespace velk
