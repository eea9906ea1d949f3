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

// What the front desk hands to the settlement: its boxes read once into typed values, the
// operator, the business date and the moment of settling.
struct SettleRequest {
    std::optional<int> table; // DataCombo1; empty when the box holds no table number
    QString card;             // Txtkhao; empty when no card
    QString password;         // Txtpassword
    double discount = 0;      // Txtzk, in tenths (8 = 80 % charged)
    QString discountText;     // Txtzk as typed: the bill shows it so
    Money deposit;            // Txtyj; the bill's deposit when the table has none recorded
    QString operatorName;     // czyName
    QDate businessDate;       // yyDate
    QDateTime now;            // the clock, read once
    qint64 billId = 0;        // the open bill the desk settles; 0: the table's first open bill

    // A request read from the texts of the front desk's boxes, with the operator, business date
    // and now taken from the session and the clock, naming the table's open bill of this moment.
    static SettleRequest current(const QString& table, const QString& card, const QString& password,
                                 const QString& discount, const QString& deposit);
};

// One goods line of the table as settled (amount after the member or non-member reduction).
struct SettledGoodsLine {
    qint64 id = 0;
    QString name; // wlcode
    double count = 0;
    Money price;
    Money amount;
};

// One bill row as written by the settlement. je1, the non-member figure beside the charge, is
// a single-precision product of rate and hours as the stored bills hold it (more than four
// decimals), so it stays a figure rather than an amount.
struct SettledBillRow {
    qint64 id = 0;
    bool inserted = false; // the second segment's new row
    QString ksrc;
    QString jsrc;
    double sc = 0;
    QString sc1;
    Money dj;
    Money dj1;
    Money je;
    double je1 = 0;
    QVariant fkfs; // Null when the card kind has no payment kind
};

// The bill of a settled table, as the board, the boxes and every printed layout show it.
struct SettledBill {
    int table = 0;
    QString card;      // "" without one
    QString startText; // as stored, "yyyy-MM-dd HH:mm:ss"
    QString endText;   // the moment of settling, same form
    qint64 minutes = 0;
    Money rate; // the rate the bill started with, whole units
    // The time charge, once computed (a refused stored-value debit has one too).
    std::optional<Money> tableAmount;
    QList<SettledGoodsLine> goods; // for printing
    Money goodsTotal;              // the table's goods after their reductions
    QString discount;              // the discount the bill shows
    Money total;                   // charge and goods
    Money deposit;                 // the settled table's deposit
    QString cardKind;              // "现金" without a card
    // A stored-value card's balance after the debit; empty when no card was debited.
    std::optional<Money> balance;

    // The time used as the board shows it: hours ":" minutes in two digits.
    QString timeUsedText() const;
};

// What a settlement did: its bill, the bill rows it wrote, and what the front desk does next.
// The front desk's boxes are its own affair.
struct SettleResult {
    enum class Status {
        Settled,
        NoOpenBill,   // nothing written
        NotATable,    // the table text is not a number: nothing happens
        CardRefused,  // rolled back; message (information)
        BalanceShort, // rolled back; message (exclamation)
        ClockBehind,  // the bill starts after now; nothing written; message (critical)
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

    SettledBill bill;
    // The card's own discount when the card has one: it replaces the typed one.
    std::optional<QString> cardDiscount;
    QList<SettledBillRow> rows; // bill rows written
    bool lampOff = false;       // send the lamp-off command for the table

    // The text forms of the amounts, as the boxes, the board and the bill show them.
    std::optional<QString> chargeText() const;
    QString goodsText() const;
    QString totalText() const;
    // Board row of the table (FlGrid): column 2 end, 3 time used, 5 charge.
    QString boardEnd() const { return bill.endText; }
    QString boardUsed() const { return bill.timeUsedText(); }
    QString boardCharge() const { return chargeText().value_or(QString()); }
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
    Money amount;
};
struct ChargeOutput {
    bool split = false;
    ChargeSegment first; // the whole bill when not split
    ChargeSegment second;
    Money total;
};
ChargeOutput computeCharge(const ChargeInput& in);

} // namespace velk
