#pragma once
// The end of the cashier's day: the shift statement of one operator and the daily report of all
// operators (their lines and totals, computed once and shown, printed and sent as a ticket from
// that one result), and the shift close and the day close that move the reconciliation mark.

#include "foundation/Money.h"
#include "foundation/Outcome.h"
#include "printing/BandReport.h"
#include "printing/ReportTable.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace velk {

// The lines and totals of a statement. The table's columns are rcl, zhao, sc1, dj, je, id; dj and
// je are Money columns shown in their shortest text.
struct Statement {
    ReportTable table;
    // Null when no row was summed: the box stays empty.
    std::optional<Money> tableFee; // Text2
    std::optional<Money> other;    // Text1
    // Ok, or the database error that left the statement incomplete (then it has no lines).
    Outcome outcome;

    bool ok() const { return outcome.isOk(); }
    QString tableFeeText() const { return tableFee ? tableFee->toText() : QString(); }
    QString otherText() const { return other ? other->toText() : QString(); }
    // An empty total counts as 0; a negative goods total is subtracted, not dropped.
    Money total() const { return tableFee.value_or(Money()) + other.value_or(Money()); }
    QString totalText() const { return total().toText(); }
};

// The operator's settled bills and the goods the operator settled on the business date (goods
// count on the day they were paid, whatever day they were sold), with the operator's table-fee
// and goods totals of that date.
Statement shiftStatement(const QString& czyName, const QDate& yyDate);

// Every operator's settled bills of a business date (or, with a range, settled from `from` to
// `to`, both included), and the goods paid on goodsDate; the table-fee total is the sum of the
// listed bills ("0" when none).
Statement dailyReport(const QDate& goodsDate);
Statement dailyReport(const QDate& goodsDate, const QDateTime& from, const QDateTime& to);

// The operator's settled bill and goods rows of every date go from mark "1" to "2"; one
// transaction: on an error nothing is marked. The notice is the success message.
Outcome closeShift(const QString& czyName);
// Every settled row with mark "2" goes to "3", of every operator and date; one transaction.
Outcome closeDay();

// The ticket lines: the shift statement's with the operator line, the daily report's without.
enum class StatementKind { Shift, Day };
QStringList statementTicket(const Statement& s, StatementKind kind, const QString& coName,
                            const QDate& yyDate, const QTime& now, const QString& czyName);

// The printed report: title, the operator, the five columns and the three totals under them.
BandReport statementReport(const Statement& s, const QString& operatorName);

// Prints the ticket on LPT1; false with the reason when the port does not open or a line was
// not taken.
bool printStatementTicket(const QStringList& lines, QString* error);

} // namespace velk
