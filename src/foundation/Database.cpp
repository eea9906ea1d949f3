#include "foundation/Database.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QUrl>

static void initResources() { Q_INIT_RESOURCE(resources); }

namespace velk {

QString dbConnectionName() { return QStringLiteral("dbConn"); }

QSqlDatabase dbConn() { return QSqlDatabase::database(dbConnectionName(), false); }

namespace {

QString readResource(const QString& name)
{
    initResources();
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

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
            if (!cur.trimmed().isEmpty())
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

void applyPragmas(QSqlDatabase db)
{
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    q.exec(QStringLiteral("PRAGMA synchronous=FULL"));
    q.exec(QStringLiteral("PRAGMA busy_timeout=5000"));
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

} // namespace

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
    closeDatabase();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), dbConnectionName());
        db.setDatabaseName(uriFor(fi.absoluteFilePath(), "rw"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
        if (!db.open() || !hasVelkTables(db)) {
            if (error)
                *error = QStringLiteral("不是本系统的数据库：%1 %2").arg(path, db.lastError().text()).trimmed();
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
        ok = db.open() && hasVelkTables(db);
        if (!ok && error)
            *error = QStringLiteral("不是本系统的数据库：%1").arg(path);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

QSqlQuery execSql(const QString& sql, const QVariantList& values)
{
    QSqlQuery q(dbConn());
    if (!q.prepare(sql))
        return q;
    for (const QVariant& v : values)
        q.addBindValue(v);
    q.exec();
    return q;
}

bool runSql(const QString& sql, const QVariantList& values, QSqlError* error)
{
    QSqlQuery q = execSql(sql, values);
    const bool ok = !q.lastError().isValid();
    if (!ok && error)
        *error = q.lastError();
    return ok;
}

QVariant scalar(const QString& sql, const QVariantList& values)
{
    QSqlQuery q = execSql(sql, values);
    if (q.next())
        return q.value(0);
    return {};
}

bool tableExists(const QString& table)
{
    return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type IN ('table','view') "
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

Transaction::Transaction()
{
    QSqlDatabase db = dbConn();
    m_open = db.transaction();
    if (!m_open)
        m_error = db.lastError();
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
    QSqlDatabase db = dbConn();
    if (!db.commit()) {
        m_error = db.lastError();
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
    dbConn().rollback();
    m_open = false;
}

} // namespace velk
