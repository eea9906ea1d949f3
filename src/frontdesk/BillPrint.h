#pragma once
#include "charging/Settlement.h"
#include "foundation/Money.h"
#include "foundation/Outcome.h"
#include "printing/BandReport.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace velk {

// One goods row of the settled table, as stored after the settlement lowered its amount.
struct BillGoodsLine {
    QString name; // wlcode
    double count = 0;
    Money price;
    Money amount;
};

// What a settled table's bill shows: its texts printed as they are, its amounts as amounts.
struct BillData {
    QString coName, coAddress, coTel; // fromSession() fills them
    QString operatorName;             // czyName
    QString tableNo;                  // DataCombo1
    QString cardNo;                   // Txtkhao, "" without a card
    QString discount;                 // Txtzk, as entered
    QString startText;                // board column 1, "yyyy-MM-dd HH:mm:ss"
    QString endText;                  // board column 2, same form
    QString timeUsed;                 // board column 3, as the board shows it
    std::optional<Money> tableAmount; // Txtmony
    std::optional<Money> goodsAmount; // TxtCkv_zc, empty when no goods were sold
    std::optional<Money> total;       // TxtHj
    Money deposit;                    // Txtyj
    QList<BillGoodsLine> goods;       // the table's goods rows settled with the bill

    // A bill with the company lines of the parameters and the logged-in operator.
    static BillData fromSession();
    // The bill of a settlement: its own table, card, times, amounts, goods and deposit.
    static BillData fromSettlement(const SettleResult& settled);
};

// The change the guest gets: deposit less goods amount (as the single-precision figure the
// settlement hands over) less table amount, in the Str() form (" 57.5", "-10").
QString billChange(const BillData& bill);
// The printed form of an amount of the bill ("30", "12.5"); an empty one prints as nothing.
QString billAmountText(const std::optional<Money>& amount);

// Layouts as data.
struct TicketJob {
    QString port = QStringLiteral("1");
    qint16 fontSize = 2;
    int rowSpace = 2;
    QStringList lines;
};
TicketJob ticketLayout(const BillData& bill, const QDateTime& now);

// The page font size from printer2FontSize: 0 gives 8, above 11 gives 11.
qint16 correctedPageFontSize(qint16 printer2FontSize);
struct PageJob {
    qint16 fontSize = 8;
    QStringList lines; // the trailing blank lines included
};
PageJob pageLayout(const BillData& bill, qint16 fontSize);

BandReport billReport(const BillData& bill, const QDateTime& now);

// The ticket on the ticket printer (LPT1). Refused, with the reason, when the port cannot be
// opened or a line could not be written.
Outcome Zdprint(const BillData& bill);
// Which layouts a printerType prints, in order (exact text: " 1" and "" are the report).
enum class BillLayout { Ticket, Page, Report };
QList<BillLayout> billLayoutsFor(const QString& printerType);

} // namespace velk
