/*
 * Keeps the czyrzh log of which operator opened which window and when. OpenOperatorLog inserts a
 * row with init_time and no last_time. CloseOperatorLog stamps last_time on the matching open
 * rows. ReadOperatorLog lists only rows that have been closed, and ClearOperatorLog deletes only
 * those, so a window still open keeps its row.
 */
#include "foundation/OperatorLog.h"

#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Session.h"

#include <QDebug>
#include <QSqlQuery>

namespace velk {

bool OpenOperatorLog(const QString& caption)
{
    const QString now = toDbDateTime(Clock::now());
    const QVariant maxTag = scalar(QStringLiteral("SELECT max(tag) AS maxtag FROM czyrzh"));
    // The tag is one past the largest stored tag, and 0 when the table is empty and max gives
    // Null: with tags 0..4 stored, the new row gets 5.
    const qint64 tag = maxTag.isNull() ? 0 : maxTag.toLongLong() + 1;
    QSqlError err;
    if (!runSql(QStringLiteral("INSERT INTO czyrzh(tag,czyname,czyxm,init_time) VALUES(?,?,?,?)"),
                {tag, session().czyName, caption, now}, &err)) {
        qWarning() << "operator log not written:" << err.text();
        return false;
    }
    return true;
}

bool CloseOperatorLog(const QString& czyName, const QString& caption)
{
    QSqlError err;
    // Only rows still open match, so a row that is already closed keeps its first closing time.
    if (!runSql(QStringLiteral("UPDATE czyrzh SET last_time=? WHERE last_time IS NULL "
                               "AND czyname=? AND czyxm=?"),
                {toDbDateTime(Clock::now()), czyName.trimmed(), caption}, &err)) {
        qWarning() << "operator log not closed:" << err.text();
        return false;
    }
    return true;
}

namespace {
QString shownTime(const QVariant& stored)
{
    const QDateTime t = fromDbDateTime(stored.toString());
    // A time that fromDbDateTime cannot read is shown as it is stored rather than as an empty
    // cell.
    if (!t.isValid())
        return stored.toString();
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
} // namespace

QList<OperatorLogRow> ReadOperatorLog(const QString& name, const QDate& from)
{
    QString sql = QStringLiteral("SELECT tag,czyname,czyxm,init_time,last_time FROM czyrzh "
                                 "WHERE last_time IS NOT NULL");
    QVariantList values;
    // Each filter is appended only when given, with its bound value pushed in the same order as
    // its placeholder.
    if (!name.isEmpty()) {
        sql += QStringLiteral(" AND czyname=?");
        values << name;
    }
    if (from.isValid()) {
        sql += QStringLiteral(" AND init_time>=?");
        values << toDbDate(from);
    }
    // rowid order is insertion order, which is what "stored order" in the header means.
    sql += QStringLiteral(" ORDER BY rowid");
    CachedQuery q(sql, values);
    QList<OperatorLogRow> rows;
    while (q.next())
        rows << OperatorLogRow{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(),
                               shownTime(q.value(3)), shownTime(q.value(4))};
    return rows;
}

bool ClearOperatorLog()
{
    QSqlError err;
    if (!runSql(QStringLiteral("DELETE FROM czyrzh WHERE last_time IS NOT NULL"), {}, &err)) {
        qWarning() << "operator log not cleared:" << err.text();
        return false;
    }
    return true;
}

} // namespace velk
