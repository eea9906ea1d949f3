/*
 * Turns a settled bill into its printed forms: a receipt-printer ticket, a page job and a banded
 * report. It also picks which forms a printer-type setting asks for. BillData is filled from the
 * parameters and session, then from the settlement. Each layout function only builds lines or
 * fields from it, and Zdprint alone writes a ticket to the port. Amounts are formatted through
 * vbCStr or vbStr, and a missing table or goods amount prints as empty text.
 */
#include "frontdesk/BillPrint.h"

#include "devices/ClsPrint.h"
#include "foundation/Clock.h"
#include "foundation/Money.h"
#include "foundation/Parameters.h"
#include "foundation/Session.h"
#include "foundation/VbText.h"

namespace velk {

namespace {

// "开始时间 09日14:05:00": the day of the month, "日", the time of day.
QString dayAndTime(const QString& dateTimeText)
{
    // This expects text shaped like yyyy-MM-dd HH:mm:ss: characters 8 and 9 are the day, and the
    // time starts at 11.
    return dateTimeText.mid(8, 2) + QStringLiteral("日") + dateTimeText.mid(11);
}

// A zero deposit counts as none given, which leaves the deposit and change lines off the page and
// report.
bool depositGiven(const BillData& bill) { return !bill.deposit.isZero(); }

QString amountText(Money amount) { return vbCStr(amount.toDouble()); }

} // namespace

BillData BillData::fromSession()
{
    BillData b;
    b.coName = params().coName;
    b.coAddress = params().coAddress;
    b.coTel = params().coTel;
    b.operatorName = session().czyName;
    return b;
}

BillData BillData::fromSettlement(const SettleResult& r)
{
    BillData b = fromSession();
    const SettledBill& bill = r.bill;
    // The table number prints as plain decimal digits.
    b.tableNo = QString::number(bill.table);
    b.cardNo = bill.card;
    b.discount = bill.discount;
    b.startText = bill.startText;
    b.endText = bill.endText;
    b.timeUsed = bill.timeUsedText();
    b.tableAmount = bill.tableAmount;
    // No goods leaves the goods figure out of the bill.
    if (!bill.goods.isEmpty())
        b.goodsAmount = bill.goodsTotal;
    b.total = bill.total;
    b.deposit = bill.deposit;
    for (const SettledGoodsLine& g : bill.goods)
        b.goods << BillGoodsLine{g.name, g.count, g.price, g.amount};
    return b;
}

QString billChange(const BillData& bill)
{
    // The goods amount reaches the change as a single-precision figure.
    const Money change = bill.deposit - bill.goodsAmount.value_or(Money()).throughSingle() -
                         bill.tableAmount.value_or(Money());
    return vbStr(change.toDouble());
}

QString billAmountText(const std::optional<Money>& amount)
{
    return amount ? amountText(*amount) : QString();
}

TicketJob ticketLayout(const BillData& bill, const QDateTime& now)
{
    TicketJob job;
    QStringList& l = job.lines;
    l << QStringLiteral("      ") + bill.coName + QStringLiteral(" 欢迎光临");
    l << QStringLiteral("营业员:") + bill.operatorName;
    l << QString(29, QLatin1Char('='));
    l << QStringLiteral("台 位 号 ") + bill.tableNo + QStringLiteral("  会员卡号") + bill.cardNo;
    l << QStringLiteral("开始时间 ") + dayAndTime(bill.startText);
    l << QStringLiteral("结束时间 ") + dayAndTime(bill.endText);
    l << QStringLiteral("所用时间 ") + bill.timeUsed;
    l << QStringLiteral("折扣率：") + bill.discount;
    l << QStringLiteral("台球消费 ") + billAmountText(bill.tableAmount) + QStringLiteral(" 元");
    // Goods lines and their total appear only when the settlement had goods, since fromSettlement
    // leaves goodsAmount empty otherwise.
    if (bill.goodsAmount) {
        for (const BillGoodsLine& g : bill.goods)
            l << g.name + QStringLiteral("  ") + vbCStr(g.count) + QStringLiteral("  ") +
                     amountText(g.amount) + QStringLiteral(" 元");
        l << QStringLiteral("商品消费:") + amountText(*bill.goodsAmount) + QStringLiteral(" 元");
    }
    l << QStringLiteral("合计:") + billAmountText(bill.total) + QStringLiteral("元");
    l << QString(30, QLatin1Char('='));
    l << QStringLiteral("电话:") + bill.coTel;
    l << QStringLiteral("地址:") + bill.coAddress;
    l << now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    for (int i = 0; i < 5; ++i)
        l << QStringLiteral(" ");
    return job;
}

qint16 correctedPageFontSize(qint16 size)
{
    // A size of 0 becomes 8 and anything above 11 becomes 11; other values, negative ones
    // included, pass unchanged.
    if (size == 0)
        return 8;
    if (size > 11)
        return 11;
    return size;
}

PageJob pageLayout(const BillData& bill, qint16 fontSize)
{
    PageJob job;
    job.fontSize = fontSize;
    QStringList& l = job.lines;
    l << bill.coName;
    l << QStringLiteral("欢迎光临");
    l << QStringLiteral("操作员") + bill.operatorName;
    l << QStringLiteral("台位") + bill.tableNo;
    l << QStringLiteral("会员卡号") + bill.cardNo;
    l << QStringLiteral("-------");
    // Only the hour and minute are kept, characters 11 to 15 of the time text, with blanks
    // trimmed.
    l << QStringLiteral("开始时间") + trimBlanks(bill.startText.mid(11, 5));
    l << QStringLiteral("结束时间") + trimBlanks(bill.endText.mid(11, 5));
    l << QStringLiteral("所用时间") + trimBlanks(bill.timeUsed);
    l << QStringLiteral("折扣") + bill.discount + QStringLiteral("台球消费") +
             billAmountText(bill.tableAmount) + QStringLiteral("元");
    if (depositGiven(bill)) {
        l << QStringLiteral("押金") + amountText(bill.deposit);
        l << QStringLiteral("找零") + billChange(bill);
    }
    // Only the last eight characters of the telephone number are printed.
    l << QStringLiteral("电话") + bill.coTel.right(8);
    // The printer's empty line, then four more, before the job ends.
    for (int i = 0; i < 5; ++i)
        l << QString();
    return job;
}

BandReport billReport(const BillData& bill, const QDateTime& now)
{
    BandReport r;
    r.title = bill.coName + QStringLiteral("欢迎光临");
    r.headerFields = {{QStringLiteral("台位号"), bill.tableNo},
                      {QStringLiteral("营业员"), bill.operatorName},
                      {QStringLiteral("会员卡号"), bill.cardNo},
                      {QStringLiteral("台位费："), QString()},
                      {QStringLiteral("名称"), QString()}};
    r.headerLines << QStringLiteral("开始时间 ") + dayAndTime(bill.startText) + QLatin1Char('\r') +
                         QStringLiteral("结束时间 ") + dayAndTime(bill.endText) +
                         QLatin1Char('\r') + QStringLiteral("所用时间 ") + bill.timeUsed +
                         QStringLiteral(" 折扣率:") + bill.discount + QLatin1Char('\r') +
                         QStringLiteral("台球消费 ") + billAmountText(bill.tableAmount) +
                         QStringLiteral(" 元");
    r.columns = {{QStringLiteral("商品名称"), 4, Qt::AlignLeft},
                 {QStringLiteral("数 量 "), 2, Qt::AlignRight},
                 {QStringLiteral("单价 "), 2, Qt::AlignRight},
                 {QStringLiteral("金额 "), 2, Qt::AlignRight}};
    // The goods subtotal is summed from the lines here, not taken from goodsAmount, so it is 0
    // when there are no goods.
    Money subtotal;
    for (const BillGoodsLine& g : bill.goods) {
        r.rows << QStringList{g.name, vbCStr(g.count), amountText(g.price), amountText(g.amount)};
        subtotal += g.amount;
    }
    r.totals = {QStringLiteral("商品小计:"), QString(), QString(), amountText(subtotal)};
    const QString total = billAmountText(bill.total);
    if (depositGiven(bill))
        r.footerLines << QStringLiteral("总计:") + total + QStringLiteral("押金:") +
                             amountText(bill.deposit) + QStringLiteral(" 找零:") + billChange(bill);
    else
        r.footerLines << QStringLiteral("总计:") + total;
    r.footerLines << QStringLiteral("电话:") + bill.coTel;
    r.footerLines << QStringLiteral("地址:") + bill.coAddress;
    // The right footer puts the time before the date.
    r.footerRight = now.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("  ") +
                    now.toString(QStringLiteral("yyyy-MM-dd"));
    return r;
}

Outcome Zdprint(const BillData& bill)
{
    const TicketJob job = ticketLayout(bill, Clock::now());
    ClsPrint printer;
    // If the port does not open, nothing is printed and the refusal names the device path.
    if (!printer.OpenPort(job.port))
        return Outcome::refused(
            QStringLiteral("小票打印机(LPT1 %1)无法打开，小票未打印。").arg(printer.devicePath()));
    printer.FontSizeBig(job.fontSize);
    printer.RowSpace(job.rowSpace);
    bool allWritten = true;
    for (const QString& line : job.lines)
        allWritten = printer.PrintStr(line) && allWritten; // a failed line does not stop the rest
    // The port is closed whether or not every line was written.
    printer.ClosePort();
    if (!allWritten)
        return Outcome::refused(QStringLiteral("小票打印机(LPT1 %1)写入失败，小票未打印完整。")
                                    .arg(printer.devicePath()));
    return Outcome::ok();
}

QList<BillLayout> billLayoutsFor(const QString& printerType)
{
    // Setting 1 gives the ticket, 2 the page, and 3 the ticket then the report; any other value,
    // empty included, gives the report alone.
    if (printerType == QLatin1String("1"))
        return {BillLayout::Ticket};
    if (printerType == QLatin1String("2"))
        return {BillLayout::Page};
    if (printerType == QLatin1String("3"))
        return {BillLayout::Ticket, BillLayout::Report};
    return {BillLayout::Report};
}

} // namespace velk
