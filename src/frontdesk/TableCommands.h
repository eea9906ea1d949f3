#pragma once
#include "charging/Settlement.h"
#include "charging/TableChecks.h"
#include "foundation/Messages.h"

#include <QDateTime>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <optional>

namespace velk {

// Outcome of a table command. The window shows message (when not empty) with messageIcon;
// a DbError is shown in the form each command gives for it (see each command).
struct TableCommandResult {
    enum class Status {
        Done,    // written and committed
        Nothing, // nothing to do and nothing shown
        Refused, // nothing written; show message
        DbError  // rolled back; nothing written
    };
    Status status = Status::Nothing;
    QString message;
    MsgIcon messageIcon = MsgIcon::Information;
    QSqlError error;
    bool ok() const { return status == Status::Done; }
};

// "js": the boxes of the front desk when the table is opened.
struct OpenTableRequest {
    QString table;    // DataCombo1
    QString card;     // Txtkhao
    QString password; // Txtpassword
    QString reminder; // Txttx, minutes
    QString deposit;  // Txtyj
    QString operatorName;
    QDateTime now;

    // With the operator and now from the session and the clock.
    static OpenTableRequest current(const QString& table, const QString& card,
                                    const QString& password, const QString& reminder,
                                    const QString& deposit);
};

struct OpenTableResult : TableCommandResult {
    QString txttx;                // the reminder box afterwards ("0" when it was empty)
    std::optional<QString> txtzk; // the discount box afterwards
    bool lampOn = false;          // switch the table's lamp on (kind 1)
    qint64 billId = 0;
    double dj = 0;  // member rate stored (non-member rate without a card)
    double dj1 = 0; // non-member rate stored
};

// What the transfer panel shows for the current table; show is false when the table has no
// open bill or no table is free (the panel then stays hidden).
struct TransferPanel {
    bool show = false;
    QString table;          // TextBox2
    QStringList freeTables; // Combozt, in table order
};

struct MoveResult : TableCommandResult {
    int lampOnTable = 0; // table whose lamp is to be switched on afterwards, 0 for none
};

// The table commands of the front desk, as logic: the window reads its boxes, calls these,
// then shows the message, switches the lamp and refreshes the board.
class TableCommands {
public:
    // Opens the table: a table with an open bill is left alone; a refused card writes nothing.
    // Marks it in use with its reminder and deposit and inserts the bill row (start from the
    // clock, rates at that moment) in one transaction. A DbError or an unknown table is shown
    // as message (description + "  " + number, exclamation).
    static OpenTableResult openTable(const OpenTableRequest& request);

    // "jz": not in use: nothing; discount refused: the check's message; otherwise the
    // settlement runs. settle holds its result when it ran. For an operator who may not
    // discount the request's discount counts as 0.
    struct SettleCommand {
        bool ran = false;
        DiscountCheck discount;
        SettleResult settle;
    };
    static SettleCommand settle(const SettleRequest& request);
    // The front desk's amount boxes after a settlement; a box whose optional is empty keeps
    // its text. A refused settlement leaves the discount box as the cashier typed it.
    struct SettleBoxes {
        std::optional<QString> txtmony;  // time charge
        std::optional<QString> txtCkvZc; // goods total
        std::optional<QString> txtHj;    // goods and time
        std::optional<QString> txtzk;    // discount
    };
    static SettleBoxes settleBoxes(const SettleResult& result);

    static TransferPanel transferPanel(const QString& currentTable);
    // "转入确认": moves the open bill, the unsettled goods, the deposit and the reminder to a
    // free table in one transaction. A DbError is shown with ShowDbError.
    static MoveResult transferTable(const QString& fromTable, const QString& toTable);

    // The other tables in use (frmzt's list).
    static QStringList exchangePartners(const QString& currentTable);
    // Exchanges the open bills of two tables in use, with their unsettled goods, deposits and
    // reminders, in one transaction. A DbError is shown with ShowDbError.
    static MoveResult exchangeTables(const QString& table, const QString& otherTable);

    // The message of a moved or exchanged bill.
    static QString movedMessage(int fromTable, int toTable);
};

} // namespace velk
