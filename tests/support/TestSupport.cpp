/*
 * Sets up each test's surroundings. TestDb runs any window-layer setup first, then builds the
 * database in its temporary folder, opens it as the connection execSql uses, resets the session
 * and loads parameters once the database opened. The recorders and the fake clock hook into the
 * program when constructed and unhook when destroyed. The remaining helpers read rows and SQLite
 * state from that connection.
 */
#include "support/TestSupport.h"

#include "foundation/Database.h"
#include "foundation/Parameters.h"
#include "foundation/Passwords.h"
#include "foundation/Session.h"
#include "foundation/Startup.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <sqlite3.h>

namespace velk::test {

namespace {
// The pointer lives in a function-local static, so setWindowLayerSetup and TestDb share one value
// however early either is called.
void (*&windowLayerSetup())()
{
    static void (*setup)() = nullptr;
    return setup;
}
} // namespace

void setWindowLayerSetup(void (*setup)()) { windowLayerSetup() = setup; }

TestDb::TestDb(bool seed)
{
    if (windowLayerSetup())
        windowLayerSetup()();
    m_path = m_dir.filePath(QStringLiteral("velk-test.db"));
    QString error;
    if (seed) {
        m_ok = createDatabase(m_path, &error);
    } else {
        // Schema only.
        const QString name = QStringLiteral("velk-test-create");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(m_path);
            m_ok = db.open() && runScript(db, shippedSchema(), &error);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    if (m_ok)
        m_ok = openDatabase(m_path, &error);
    if (!m_ok)
        qWarning("TestDb: %s", qPrintable(error));
    // The session is reset even when the database failed, so every test starts from the same
    // operator, date, shift and full rights.
    Session& s = session();
    s = Session{};
    s.dbFolder = m_dir.path() + QLatin1Char('/');
    s.dbFile = QStringLiteral("velk-test.db");
    s.dbPath = m_path;
    s.czyName = QStringLiteral("system");
    s.yyDate = Clock::today();
    s.bcName = QStringLiteral("早班");
    s.czyAdmin = true;
    for (const char* field : {"zhda", "fjda", "zwcl", "xtgl"})
        s.rights.insert(QString::fromLatin1(field), QStringLiteral("ABCDEFGHIJ")); // as seeded
    if (m_ok)
        LoadSystemParameters();
}

TestDb::~TestDb() { closeDatabase(); }

void TestDb::exec(const QString& sql, const QVariantList& values)
{
    QSqlQuery q = execSql(sql, values);
    if (q.lastError().isValid())
        QFAIL(qPrintable(QStringLiteral("SQL failed: %1: %2").arg(sql, q.lastError().text())));
}

void TestDb::reloadParameters() { LoadSystemParameters(); }

MessageRecorder::MessageRecorder() { Messages::setSink(this); }
MessageRecorder::~MessageRecorder()
{
    if (Messages::sink() == this)
        Messages::setSink(nullptr);
}

void MessageRecorder::show(MsgIcon icon, const QString& text, const QString& title)
{
    messages << RecordedMessage{icon, text, title, false, false};
    if (onMessage)
        onMessage(messages.last());
}

bool MessageRecorder::ask(const QString& text, const QString& title, MsgIcon icon)
{
    // Scripted answers are used up in order, then defaultAnswer applies: after answerNext(false),
    // the first question gets false and the next gets true by default.
    const bool yes = m_answers.isEmpty() ? defaultAnswer : m_answers.takeFirst();
    messages << RecordedMessage{icon, text, title, true, yes};
    if (onMessage)
        onMessage(messages.last());
    return yes;
}

QStringList MessageRecorder::texts() const
{
    QStringList t;
    for (const auto& m : messages)
        t << m.text;
    return t;
}

FakeClock::FakeClock(const QDateTime& start) { Clock::setFixed(start); }
FakeClock::~FakeClock() { Clock::useSystem(); }

namespace {
int& endCount()
{
    static int n = 0;
    return n;
}
void recordEnd() { ++endCount(); }
} // namespace

EndRecorder::EndRecorder()
{
    // The count is a single static, so constructing a recorder zeroes any count kept so far.
    endCount() = 0;
    setEndProgramHandler(&recordEnd);
}
EndRecorder::~EndRecorder() { setEndProgramHandler(nullptr); }
int EndRecorder::count() { return endCount(); }

QDateTime dt(const char* text)
{
    const QString s = QString::fromLatin1(text);
    QDateTime d = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // For "2026-03-02 10:00", the first format fails and the second gives 10:00:00. A text
    // matching neither returns an invalid QDateTime.
    if (!d.isValid())
        d = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm"));
    return d;
}

QStringList sqlRows(const QString& sql, const QVariantList& values)
{
    QStringList out;
    QSqlQuery q = execSql(sql, values);
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i) {
            const QVariant v = q.value(i);
            cells << (v.isNull()                     ? QStringLiteral("NULL")
                      : isPasswordHash(v.toString()) ? QStringLiteral("<hash>")
                                                     : v.toString());
        }
        out << cells.join('|');
    }
    return out;
}

qint64 pagesRead(const QSqlDatabase& db)
{
    // The handle's type name is checked before the cast, so a non-SQLite driver yields -1.
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return -1;
    sqlite3* handle = *static_cast<sqlite3* const*>(h.constData());
    int misses = 0;
    int highest = 0;
    // The reset flag is 0, so misses add up from the opening of the connection.
    if (!handle ||
        sqlite3_db_status(handle, SQLITE_DBSTATUS_CACHE_MISS, &misses, &highest, 0) != SQLITE_OK)
        return -1;
    return misses;
}

int busyStatements()
{
    int busy = 0;
    // Walks every prepared statement on the connection and counts those stepped but not yet reset
    // or finished.
    const QVariant v = dbConn().driver()->handle();
    if (auto* db = *static_cast<sqlite3* const*>(v.constData()))
        for (sqlite3_stmt* s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s))
            busy += sqlite3_stmt_busy(s) ? 1 : 0;
    return busy;
}

bool logCheckpointsWhole()
{
    QSqlQuery q = execSql(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
    // The checkpoint row holds the busy flag, the log frames and the frames copied. The log counts
    // as whole when nothing was busy and every frame was copied.
    return q.next() && q.value(0).toInt() == 0 && q.value(2).toInt() == q.value(1).toInt();
}

} // namespace velk::test
