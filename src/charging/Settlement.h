#pragma once
#include "foundation/Messages.h"
#include "foundation/Money.h"
#include "foundation/Outcome.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlError>
#include <QString>
#include <QVariant>
#include <optional>

namespace velk {

// What the front desk hands to the settlement: the texts of its boxes, the operator, the
// business date and the moment of settling.
struct SettleRequest {
    QString table;        // DataCombo1
    QString card;         // Txtkhao; empty when no card
    QString password;     // Txtpassword
    QString discount;     // Txtzk, in tenths (8 = 80 % charged)
    QString deposit;      // Txtyj; the bill's deposit when the table has none recorded
    QString operatorName; // czyName
    QDate businessDate;   // yyDate
    QDateTime now;        // the clock, read once
    qint64 billId = 0;    // the open bill the desk settles; 0: the table's first open bill

    // A request with the operator, business date and now taken from the session and the clock,
    // naming the table's open bill of this moment.
    static SettleRequest current(const QString& table, const QString& card, const QString& password,
                                 const QString& discount, const QString& deposit);
};

// One goods line of the table as settled (amount after the member or non-member reduction).
struct SettledGoodsLine {
    qint64 id = 0;
    QString name; // wlcode
    double count = 0;
    double price = 0;
    Money amount;
};

// One bill row as written by the settlement.
struct SettledBillRow {
    qint64 id = 0;
    bool inserted = false; // the second segment's new row
    QString ksrc;
    QString jsrc;
    double sc = 0;
    QString sc1;
    double dj = 0;
    double dj1 = 0;
    double je = 0;
    double je1 = 0;
    QVariant fkfs; // Null when the card kind has no payment kind
};

// What a settlement did: its amounts, the board cells of the table, the goods lines and bill
// rows it wrote, and what the front desk does next. The front desk's boxes are its own affair.
struct SettleResult {
    enum class Status {
        Settled,
        NoOpenBill,   // nothing written
        NotATable,    // the table text is not a number: nothing happens
        CardRefused,  // rolled back; message (information)
        BalanceShort, // rolled back; message (exclamation)
        DbError       // rolled back; error for the database-error form
    };
    Status status = Status::NotATable;
    bool ok() const { return status == Status::Settled; }
    qint64 billId = 0; // the bill settled

    QString message; // the refusal text, exactly as to be shown
    MsgIcon messageIcon = MsgIcon::Information;
    QSqlError error; // for DbError
    // The refusal or error to show; ok for the other states.
    Outcome outcome() const;

    int table = 0; // the settled table
    QString card;  // its card, "" without one
    // The time charge, once computed (a refused stored-value debit has one too).
    std::optional<Money> charge;
    Money goodsTotal; // the table's goods after their reductions
    Money grandTotal; // charge and goods
    // The card's own discount when the card has one: it replaces the typed one.
    std::optional<QString> cardDiscount;
    QString discount; // the discount the bill shows
    Money deposit;    // the settled table's deposit

    QString cardKind;         // "现金" without a card
    bool storedValue = false; // a stored-value card was debited
    Money balanceAfter;       // its yk after the debit

    // Board row of the table (FlGrid): column 1 start, 2 end, 3 time used, 5 charge.
    QString startText;
    QString boardEnd;
    QString boardUsed;
    QString boardCharge;

    QList<SettledGoodsLine> goods; // for printing
    QList<SettledBillRow> rows;    // bill rows written
    bool lampOff = false;          // send the lamp-off command for the table

    // The text forms of the amounts, as the boxes, the board and the bill show them.
    std::optional<QString> chargeText() const;
    QString goodsText() const;
    QString totalText() const;
};

// Settles the open bill of the request's table in one transaction: charge, bill rows, member
// totals, stored-value debit, goods rows and table release. On any refusal or error nothing
// is written and the table stays open. A named bill that is no longer open on the table
// (settled or moved by another desk) is NoOpenBill.
SettleResult settleTable(const SettleRequest& request);

// The time used from start to end as the board shows it: hours ":" minutes in two digits.
QString boardDuration(const QDateTime& start, const QDateTime& end);

// The single-segment and split charge of a bill, without the database: exposed for the tests
// of the rules and the benchmark.
struct ChargeInput {
    QDateTime start;
    QDateTime end;
    double startRate = 0; // whole units already
    double currentRate = 0;
    std::optional<QDateTime> boundary; // start of the current period, when the bill crosses one
    double zdxffz = 0;
    double zxjffz = 0;
    qint64 freeMinutes = 5;
    int minChargeMode = 0;
    int precision = 0;
    double discount = 0; // in tenths; applied when strictly between 0 and 10
};
struct ChargeSegment {
    qint64 h = 0;
    qint64 m = 0;
    double amount = 0;
};
struct ChargeOutput {
    bool split = false;
    ChargeSegment first; // the whole bill when not split
    ChargeSegment second;
    double total = 0;
};
ChargeOutput computeCharge(const ChargeInput& in);

} // namespace velk
