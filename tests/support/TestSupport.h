#pragma once
// What every test needs, without widgets: a fresh database from the shipped schema, a fake
// clock, a recorder of messages with scripted answers. Window tests add WindowSupport.h.

#include "foundation/Clock.h"
#include "foundation/Messages.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class QSqlDatabase;

namespace velk::test {

// A new database made from the shipped schema and seed in its own temporary folder, opened as
// dbConn, with the session set to it and the parameters loaded. Closed and removed at the end.
class TestDb {
public:
    explicit TestDb(bool seed = true);
    ~TestDb();
    QString path() const { return m_path; }
    QString folder() const { return m_dir.path(); }
    bool ok() const { return m_ok; }
    // Runs a statement on dbConn and fails the test when it does not run.
    void exec(const QString& sql, const QVariantList& values = {});
    // Reloads the parameters after a test changed stcs rows.
    void reloadParameters();

private:
    QTemporaryDir m_dir;
    QString m_path;
    bool m_ok = false;
};

struct RecordedMessage {
    MsgIcon icon;
    QString text;
    QString title;
    bool question = false;
    bool answer = false;
};

// Keeps every message; answers questions from a script (then from defaultAnswer).
class MessageRecorder : public MessageSink {
public:
    MessageRecorder();           // installs itself
    ~MessageRecorder() override; // restores message boxes

    void show(MsgIcon icon, const QString& text, const QString& title) override;
    bool ask(const QString& text, const QString& title, MsgIcon icon) override;

    void answerNext(bool yes) { m_answers << yes; }
    QList<RecordedMessage> messages;
    bool defaultAnswer = true;
    // Called for each message (a test may act while the "box" is shown).
    std::function<void(const RecordedMessage&)> onMessage;

    QStringList texts() const;
    QString lastText() const { return messages.isEmpty() ? QString() : messages.last().text; }
    bool contains(const QString& text) const { return texts().contains(text); }
    void clear() { messages.clear(); }

private:
    QList<bool> m_answers;
};

// Fixes the clock for the life of the object.
class FakeClock {
public:
    explicit FakeClock(const QDateTime& start);
    ~FakeClock();
    void set(const QDateTime& t) { Clock::setFixed(t); }
    void advance(qint64 seconds) { Clock::advance(seconds); }
    void advanceMinutes(qint64 minutes) { Clock::advance(minutes * 60); }
};

// Records endProgram() calls instead of quitting.
class EndRecorder {
public:
    EndRecorder();
    ~EndRecorder();
    static int count();
};

QDateTime dt(const char* text); // "yyyy-MM-dd HH:mm:ss" or "yyyy-MM-dd HH:mm"

// The rows of a query on dbConn, each as its values joined by "|": Null reads "NULL" and a
// stored password hash "<hash>" (its salt differs on every run).
QStringList sqlRows(const QString& sql, const QVariantList& values = {});

// The pages a connection has read from its file since it opened (SQLite's cache misses): what
// its statements cost, however fast or busy the machine. -1 when db is not an SQLite connection.
qint64 pagesRead(const QSqlDatabase& db);

// Statements of dbConn begun and not yet run to their end: each holds the log back.
int busyStatements();

// Whether a passive checkpoint folds the whole log into the file (no reader holds it back).
bool logCheckpointsWhole();

// What TestDb does first when the test drives windows (the frame as window host, the message
// boxes); WindowSupport sets it.
void setWindowLayerSetup(void (*setup)());

} // namespace velk::test
