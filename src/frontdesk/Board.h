#pragma once
#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSqlError>
#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <optional>

namespace velk {

// The table board below the front desk window: one row per hall table, with the texts of the
// grid's ten columns, and whether the row shows the in-use picture and colour.

constexpr int kBoardCols = 10;

// Grid columns.
enum BoardCol {
    ColTable = 0,
    ColStart = 1,
    ColEnd = 2,
    ColDuration = 3,
    ColRate = 4,
    ColAmount = 5,
    ColCard = 6,
    ColState = 7,
    ColName = 8,
    ColReminder = 9
};

struct BoardRow {
    int zhao = 0;
    std::array<QString, kBoardCols> cell;
    bool inUse = false; // picture 2 on a light red row; else picture 1 on a pale cream row
    qint64 billId = 0;  // the open bill the row shows
    int picture() const { return inUse ? 2 : 1; }
    QColor color() const;
};

QColor boardInUseColor(); // light red (0xC0C0FF read blue-green-red)
QColor boardFreeColor();  // 0xE3FBFD

// The open bill of a table: its first row of waimxd without an end time.
struct OpenBill {
    qint64 id = 0;
    int zhao = 0;
    QString ksrc;      // stored text
    QString startShown; // the start as the grid shows it
    // The start's wall-clock minute (see wallMinute); none when the text holds no time.
    std::optional<qint64> startMinute;
    double dj = 0;
    double dj1 = 0;
    QString khao;
};

// The first open bill of every table in one read. A failed read sets *error.
QHash<int, OpenBill> readOpenBills(QSqlError* error = nullptr);
std::optional<OpenBill> readOpenBill(int zhao, QSqlError* error = nullptr);

// "h:mm" of the full refresh (65 minutes: "1:05") and "h:m" of the one-row refresh and the list
// (65 minutes: "1:5"). Hours are not wrapped at a day.
QString paddedDuration(qint64 minutes);
QString plainDuration(qint64 minutes);
// A single-precision figure as the board prints it: up to seven digits, no trailing zeros.
QString singleText(double value);
// The start time as the grid shows it.
QString startText(const OpenBill& bill);

// The reminder column of a table in use: "0" without reminder minutes, the minutes while they
// have not passed, the minutes and " 分钟已到" once they have.
struct Reminder {
    QString text;
    bool due = false;
};
Reminder reminderFor(const QVariant& tx, qint64 elapsedMinutes);

class Board
{
public:
    // Builds the rows from the hall tables in table order (pictures by their in-use mark).
    // The rows stay fixed until the board is loaded again.
    void load();

    int rowCount() const { return int(m_rows.size()); } // grid rows without the header
    // Grid rows count from 1; row 0 is the header.
    const BoardRow& row(int r) const { return m_rows[r - 1]; }
    bool hasRow(int r) const { return r >= 1 && r <= rowCount(); }
    int rowOfTable(int zhao) const; // 0 when the table has no row
    QString text(int r, int c) const;
    void setText(int r, int c, const QString& text);
    QList<int> tables() const;

    // Called for a due table during the full refresh, after the row's texts are written and
    // before its reminder and colour are. Returns true when it may have changed the table (the
    // operator was asked); the row is then painted from the table's real state.
    using DueHandler = std::function<bool(int row, int zhao, const QString& reminderText)>;

    // Full refresh from the open bills and the clock. When the bills cannot be read the rows
    // stay as they were and the error is returned.
    QSqlError fullRefresh(const QDateTime& now, const DueHandler& onDue = {});
    // One row, for table zhao; a table in use shows txText as its reminder.
    QSqlError refreshRow(int r, int zhao, const QString& txText, bool clearOnSettle,
                         const QDateTime& now);

    // Told after a row changed, so that a view can repaint it.
    std::function<void(int row)> rowChanged;

private:
    void changed(int r);
    static void showFree(BoardRow& row);
    QList<BoardRow> m_rows;
};

// One line of the board list, as the front desk fills it when it loads.
struct BoardListItem {
    int zhao = 0;
    bool sybj = false; // the table's in-use mark
    bool open = false; // it has an open bill
    QString start;
    QString duration; // plain form
    QString rate;     // member rate dj
    QString card;
};
QList<BoardListItem> readBoardList(const QDateTime& now);

} // namespace velk
