/*
 * Keeps the front desk's table board in step with the open bills. An open bill is a table's first
 * row of waimxd that has no end time; its start is turned into a wall-clock minute, and its start,
 * rate, elapsed time, card, state and reminder are written into board rows built from zhdy. load()
 * must run before any refresh, because both refreshes only update rows that already exist.
 * fullRefresh walks every row against one read of all open bills, while refreshRow reads a single
 * table. Each row change is reported through rowChanged so a view can repaint it, and
 * readBoardList gives the same figures for the side list without touching the board.
 */
#include "frontdesk/Board.h"

#include "charging/Rates.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Upgrades.h"
#include "foundation/VbText.h"

#include <QSet>
#include <QSqlQuery>
#include <algorithm>

namespace velk {

QColor boardInUseColor() { return QColor(0xFF, 0xC0, 0xC0); }
QColor boardFreeColor() { return QColor(0xFD, 0xFB, 0xE3); }
QColor BoardRow::color() const { return inUse ? boardInUseColor() : boardFreeColor(); }

namespace {

// The column order fixes the indexes billFrom reads, 0 for id through 5 for khao, so both
// open-bill queries must keep selecting exactly this list.
const char* const kOpenBillColumns = "id, zhao, ksrc, dj, dj1, khao";

OpenBill billFrom(const QSqlQuery& q)
{
    // Builds an OpenBill from the current row of a query that selects kOpenBillColumns. The start
    // text is tried first as stored wall-clock figures, then as a database date-time, and
    // otherwise is kept as it stands.
    OpenBill b;
    b.id = q.value(0).toLongLong();
    b.zhao = q.value(1).toInt();
    b.ksrc = q.value(2).toString();
    // Read as wall-clock figures: a local-time conversion per bill and refresh is the dearest
    // part of the board.
    QDate day;
    QTime time;
    // When the stored text reads directly, the grid shows it unchanged. When only fromDbDateTime
    // parses it, the grid shows the re-formatted toDbDateTime form. Otherwise the grid shows the
    // raw text and startMinute stays empty.
    if (readStoredDateTime(b.ksrc, day, time)) {
        b.startShown = b.ksrc;
    } else if (const QDateTime start = fromDbDateTime(b.ksrc); start.isValid()) {
        day = start.date();
        time = start.time();
        b.startShown = toDbDateTime(start);
    } else {
        b.startShown = b.ksrc;
    }
    // Without a valid day, startMinute stays empty and elapsed() reports 0 minutes for this bill.
    if (day.isValid())
        b.startMinute = wallMinute(day, time);
    b.dj = q.value(3).toDouble();
    b.dj1 = q.value(4).toDouble();
    b.khao = q.value(5).toString();
    return b;
}

// For example, a start minute of 1000 and a now minute of 1065 give 65. A now minute of 990 gives
// 0 rather than -10.
qint64 elapsed(const OpenBill& b, qint64 nowMinute)
{
    // A clock behind the bill's start (set back, or another desk's ahead) shows no time yet.
    return b.startMinute ? std::max<qint64>(0, nowMinute - *b.startMinute) : 0;
}

qint64 minuteOf(const QDateTime& now) { return wallMinute(now.date(), now.time()); }

// Pads the magnitude to two digits and puts the sign in front: 5 gives "05", -5 gives "-05" and
// 123 gives "123".
QString twoDigits(qint64 n)
{
    const QString digits = QString::number(n < 0 ? -n : n).rightJustified(2, QLatin1Char('0'));
    return n < 0 ? QStringLiteral("-") + digits : digits;
}

} // namespace

// The query is ordered by id, so each table keeps its lowest-id open row and later open rows of
// the same table are skipped by the contains check. The error is copied before any row is read,
// and a failed read yields an empty hash.
QHash<int, OpenBill> readOpenBills(QSqlError* error)
{
    QHash<int, OpenBill> bills;
    bills.reserve(64);
    static const QString sql =
        QStringLiteral("SELECT %1 FROM waimxd WHERE jsrc IS NULL ORDER BY id")
            .arg(QLatin1String(kOpenBillColumns));
    CachedQuery q(sql);
    // The error is copied even when it is invalid, so a caller's earlier error is overwritten with
    // no-error.
    if (error)
        *error = q.lastError();
    while (q.next()) {
        const int zhao = q.value(1).toInt();
        if (!bills.contains(zhao))
            bills.emplace(zhao, billFrom(q.query()));
    }
    return bills;
}

// Returns the same row that readOpenBills keeps for the table, because ORDER BY id LIMIT 1 picks
// the lowest id.
std::optional<OpenBill> readOpenBill(int zhao, QSqlError* error)
{
    static const QString sql =
        QStringLiteral("SELECT %1 FROM waimxd WHERE jsrc IS NULL AND zhao=? ORDER BY id LIMIT 1")
            .arg(QLatin1String(kOpenBillColumns));
    CachedQuery q(sql, {zhao});
    if (error)
        *error = q.lastError();
    if (q.next())
        return billFrom(q.query());
    return std::nullopt;
}

// Hours and minutes truncate toward zero (integer division and remainder).
QString paddedDuration(qint64 minutes)
{
    // For example, 125 minutes gives "2:05" and 1500 minutes gives "25:00".
    return QString::number(minutes / 60) + QLatin1Char(':') + twoDigits(minutes % 60);
}
QString plainDuration(qint64 minutes)
{
    // For example, 125 minutes gives "2:5" and 60 minutes gives "1:0".
    return QString::number(minutes / 60) + QLatin1Char(':') + QString::number(minutes % 60);
}

QString singleText(double value)
{
    // The value is first narrowed to float, so the board shows what single precision holds. For
    // example, 12.0 gives "12", 12.5 gives "12.5" and 0.1 gives "0.1", because seven significant
    // digits drop the float's extra ones. Values below 1 always take the general form.
    const float f = float(value);
    // Whole figures of up to seven digits print as the integer: the general form is dear, and
    // the board prints a rate per table at every refresh.
    if (f >= 1.0f && f < 1e7f && f == float(qint64(f)))
        return QString::number(qint64(f));
    return QString::number(double(f), 'g', 7);
}

QString startText(const OpenBill& bill) { return bill.startShown; }

Reminder reminderFor(const QVariant& tx, qint64 elapsedMinutes)
{
    // A Null tx reads as 0 and gives "0", not due. With tx 60 and 45 elapsed minutes the result is
    // "60", not due. With 60 elapsed minutes the result is due, because equality counts as
    // reached.
    const float minutes = tx.isNull() ? 0.0f : float(tx.toDouble());
    if (minutes == 0.0f)
        return {QStringLiteral("0"), false};
    if (minutes > float(elapsedMinutes))
        return {singleText(minutes), false};
    return {singleText(minutes) + QStringLiteral(" 分钟已到"), true};
}

void Board::load()
{
    ensureZhdyReminderColumn();
    // The desk's settlements write the date goods are paid on.
    ensureGoodsMoneyDate();
    // The rows are rebuilt from scratch, so every billId returns to 0 and every cell except the
    // table and name is empty until the next refresh. Grid row i+1 is the i-th table by zhao.
    m_rows.clear();
    CachedQuery q(QStringLiteral("SELECT zhao, mc, sybj FROM zhdy ORDER BY zhao"));
    while (q.next()) {
        BoardRow r;
        r.zhao = q.value(0).toInt();
        r.cell[ColTable] = q.value(0).toString();
        r.cell[ColName] = q.value(1).toString();
        // Any nonzero sybj marks the row in use, which sets its picture and colour until a refresh
        // repaints it.
        r.inUse = q.value(2).toLongLong() != 0;
        m_rows << r;
    }
}

// Matches on the leading number of the table cell rather than on r.zhao, so a table cell rewritten
// through setText changes which row is found. The result is the 1-based grid row.
int Board::rowOfTable(int zhao) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (int(leadingNumber(m_rows[i].cell[ColTable])) == zhao)
            return i + 1;
    return 0;
}

QString Board::text(int r, int c) const
{
    // A row or column out of range gives an empty string.
    return hasRow(r) && c >= 0 && c < kBoardCols ? m_rows[r - 1].cell[c] : QString();
}

void Board::setText(int r, int c, const QString& text)
{
    // Out-of-range writes change nothing and report no change.
    if (!hasRow(r) || c < 0 || c >= kBoardCols)
        return;
    m_rows[r - 1].cell[c] = text;
    changed(r);
}

QList<int> Board::tables() const
{
    QList<int> t;
    for (const BoardRow& r : m_rows)
        t << r.zhao;
    return t;
}

// Leaves the start, end, duration, rate and card texts as they are, and reports no change; callers
// clear texts and call changed() themselves.
void Board::showFree(BoardRow& row)
{
    row.billId = 0;
    row.cell[ColState].clear();
    row.cell[ColReminder].clear();
    row.inUse = false;
}

void Board::changed(int r)
{
    if (rowChanged)
        rowChanged(r);
}

QSqlError Board::fullRefresh(const QDateTime& now, const DueHandler& onDue)
{
    QSqlError error;
    const QHash<int, OpenBill> bills = readOpenBills(&error);
    // Returning before any row is touched leaves the board exactly as it was when the bills cannot
    // be read.
    if (error.isValid())
        return error;
    QHash<int, QVariant> reminders;
    // The reminder minutes are only needed for tables in use, so with no open bills zhdy is not
    // read again.
    if (!bills.isEmpty()) {
        CachedQuery q(QStringLiteral("SELECT zhao, tx FROM zhdy"));
        if (q.lastError().isValid())
            return q.lastError();
        while (q.next())
            reminders.insert(q.value(0).toInt(), q.value(1));
    }

    // These are the ids of bills that are still open under any table. A row whose billId is among
    // them, but which has no bill under its own table, lost its bill to another table.
    QSet<qint64> openIds;
    for (const OpenBill& b : bills)
        openIds.insert(b.id);

    // Every row is measured against the same minute, even when a reminder question keeps the loop
    // waiting.
    const qint64 nowMinute = minuteOf(now);
    // The row count is taken once: a settle asked for inside the loop does not change it.
    const int n = rowCount();
    for (int i = 1; i <= n; ++i) {
        // The table number is taken from the cell text, the same way rowOfTable does it.
        const int zhao = int(leadingNumber(m_rows[i - 1].cell[ColTable]));
        const auto it = bills.constFind(zhao);
        if (it == bills.constEnd()) {
            BoardRow& r = m_rows[i - 1];
            // A bill that went to another table leaves nothing behind; a settled one's texts
            // stay for the cashier to read.
            if (r.billId != 0 && openIds.contains(r.billId))
                for (int c = ColStart; c <= ColCard; ++c)
                    r.cell[c].clear();
            showFree(r);
            changed(i);
            continue;
        }
        const OpenBill& bill = *it;
        const qint64 minutes = elapsed(bill, nowMinute);
        {
            // The texts are written before the due handler runs, so a question shown for this
            // table sees current figures.
            BoardRow& r = m_rows[i - 1];
            r.cell[ColStart] = startText(bill);
            r.cell[ColEnd].clear();
            r.cell[ColRate] = singleText(bill.dj1);
            r.cell[ColDuration] = paddedDuration(minutes);
            // The bill's own card, also when it has none: a previous guest's card must not stay.
            r.cell[ColCard] = bill.khao;
            r.cell[ColState] = QStringLiteral("使用");
            r.billId = bill.id;
        }
        // A table missing from zhdy gives a Null QVariant, which reminderFor treats as no
        // reminder.
        const Reminder rem = reminderFor(reminders.value(zhao), minutes);
        if (rem.due && onDue) {
            // The row is reported before the question, so the view shows the new texts while the
            // operator decides.
            changed(i);
            // The reminder and in-use colour are still written when the bill stays open, for
            // example after the operator declines.
            if (onDue(i, zhao, rem.text) && !readOpenBill(zhao))
                continue; // settled from the question: the settle has painted the row
        }
        // The row is looked up again because the handler may have run a settle that rewrote the
        // board.
        BoardRow& r = m_rows[i - 1];
        r.cell[ColReminder] = rem.text;
        r.inUse = true;
        changed(i);
    }
    return {};
}

QSqlError Board::refreshRow(int r, int zhao, const QString& txText, bool clearOnSettle,
                            const QDateTime& now)
{
    // A row out of range returns no error and leaves the board unchanged.
    if (!hasRow(r))
        return {};
    QSqlError error;
    const std::optional<OpenBill> bill = readOpenBill(zhao, &error);
    if (error.isValid())
        return error;
    BoardRow& row = m_rows[r - 1];
    // This uses the caller's clearOnSettle choice, not the open-bill check fullRefresh applies, to
    // decide whether a freed row keeps its last texts.
    if (!bill) {
        if (clearOnSettle)
            for (int c = ColStart; c <= ColCard; ++c)
                row.cell[c].clear();
        showFree(row);
    } else {
        row.cell[ColStart] = startText(*bill);
        row.cell[ColEnd].clear();
        row.cell[ColRate] = singleText(bill->dj1);
        // Uses the plain "h:m" form, unlike fullRefresh's padded one. The reminder column shows
        // the caller's txText rather than zhdy.tx.
        row.cell[ColDuration] = plainDuration(elapsed(*bill, minuteOf(now)));
        row.cell[ColCard] = bill->khao;
        row.cell[ColAmount].clear();
        row.cell[ColState] = QStringLiteral("使用");
        row.cell[ColReminder] = txText;
        row.inUse = true;
        row.billId = bill->id;
    }
    changed(r);
    return {};
}

// Open-bill read errors are not reported here, and a failed read shows every table as having no
// open bill. The list shows the rate dj while the grid shows dj1.
QList<BoardListItem> readBoardList(const QDateTime& now)
{
    const QHash<int, OpenBill> bills = readOpenBills();
    const qint64 nowMinute = minuteOf(now);
    QList<BoardListItem> items;
    CachedQuery q(QStringLiteral("SELECT zhao, sybj FROM zhdy ORDER BY zhao"));
    while (q.next()) {
        BoardListItem item;
        item.zhao = q.value(0).toInt();
        item.sybj = q.value(1).toLongLong() != 0;
        const auto it = bills.constFind(item.zhao);
        if (it != bills.constEnd()) {
            item.open = true;
            item.start = startText(*it);
            item.duration = plainDuration(elapsed(*it, nowMinute));
            item.rate = singleText(it->dj);
            item.card = it->khao;
        }
        items << item;
    }
    return items;
}

} // namespace velk
